/*
 * Enters the game's component types in the world's registry, each under a text name. The calls are
 * independent of one another: none uses another's result, and the groups only help the reader. A
 * new component needs two edits here, the include that defines its type and an add call with its
 * name. The compiler does not compare the text with the type, so a misspelt name still builds.
 */
#include "game/register.h"

#include "engine/core/world.h"
#include "game/ads/my_ads_manager.h"
#include "game/audio/intro.h"
#include "game/audio/play_when_shown.h"
#include "game/audio/sound.h"
#include "game/audio/sound_effect.h"
#include "game/audio/sound_setting.h"
#include "game/bath/clear_bubble.h"
#include "game/bath/creat_bot.h"
#include "game/bath/creat_hand.h"
#include "game/bath/soap_destroy.h"
#include "game/bath/voisen.h"
#include "game/cucumber/creat_duachuot.h"
#include "game/cucumber/duachuot.h"
#include "game/dressup/close_capture.h"
#include "game/dressup/item_manager.h"
#include "game/dressup/move_eff.h"
#include "game/dressup/save_img.h"
#include "game/dressup/select_gr_play3.h"
#include "game/dressup/show_gr_item.h"
#include "game/dressup/tap_messages.h"
#include "game/dressup/worn_mark.h"
#include "game/dressup/zoom_char.h"
#include "game/face_mask/clear_matla.h"
#include "game/face_mask/paint.h"
#include "game/hair/clear_longmayroi.h"
#include "game/hair/clear_tocroi.h"
#include "game/hair/creat_eff_longmay.h"
#include "game/hints/may_move.h"
#include "game/hints/show_helps.h"
#include "game/hints/sorting_layer.h"
#include "game/motion/tween_manager.h"
#include "game/motion/tween_press.h"
#include "game/motion/tween_press2.h"
#include "game/motion/tween_scroll_eff.h"
#include "game/policy/gate_key.h"
#include "game/policy/load_remote_policy.h"
#include "game/policy/message_button.h"
#include "game/policy/parental_gate.h"
#include "game/policy/privacy_manager.h"
#include "game/policy/remote_control_policy.h"
#include "game/policy/term_of_use.h"
#include "game/promotion/app_in_app_ads.h"
#include "game/promotion/app_in_app_ads_zone_b.h"
#include "game/promotion/load_ads_in_app.h"
#include "game/promotion/load_ads_in_app_zone_b.h"
#include "game/promotion/load_xml_image.h"
#include "game/promotion/test_connect.h"
#include "game/promotion/xml_image.h"
#include "game/scenes/button_control.h"
#include "game/scenes/check_active.h"
#include "game/scenes/dialog_quit.h"
#include "game/scenes/full_screen.h"
#include "game/scenes/loading.h"
#include "game/scenes/loading_script.h"
#include "game/scenes/lock_badge.h"
#include "game/scenes/press_button_in_dialog_quit.h"
#include "game/skin/chuabenh.h"
#include "game/skin/clear_tannhan.h"
#include "game/skin/nanmun.h"
#include "game/steam/xonghoi.h"
#include "game/steps/choose_hoa.h"
#include "game/steps/control1.h"
#include "game/steps/show_popup.h"
#include "game/tools/active_to_play.h"
#include "game/tools/drap_item.h"
#include "game/tools/jump_eff.h"
#include "game/tools/show_eff_jump.h"

namespace ov {

void registerGame(World& world) {
  // Held by reference so that the entries land in the world's own registry; a copy would be lost
  // when the function returns.
  Registry& r = world.registry();
  // scenes
  r.add<ButtonControl>("ButtonControl");
  r.add<CheckActive>("CheckActive");
  r.add<Loading>("Loading");
  r.add<LoadingScript>("LoadingScript");
  r.add<LockBadge>("LockBadge");
  // scenes: quit dialog and back key
  r.add<FullScreen>("FullScreen");
  r.add<DialogQuit>("DialogQuit");
  r.add<PressButtonInDialogQuit>("PressButtonInDialogQuit");
  // audio
  r.add<Sound>("Sound");
  r.add<SoundSetting>("SoundSetting");
  // The type itself is written in lower case and the text follows it exactly; "Intro" would be a
  // different name.
  r.add<intro>("intro");
  r.add<SoundEffect>("SoundEffect");
  r.add<PlayWhenShown>("PlayWhenShown");
  // treatments
  r.add<DrapItem>("DrapItem");
  // The groups follow the game's features, not the source folders: this type comes from
  // game/tools, the next three from game/steps.
  r.add<ActiveToPlay>("ActiveToPlay");
  r.add<Control1>("Control1");
  r.add<ShowPopup>("ShowPopup");
  r.add<ChooseHoa>("ChooseHoa");
  // treatments: bath (soap choice, bubbles, shower)
  r.add<CreatBot>("CreatBot");
  r.add<SoapDestroy>("SoapDestroy");
  r.add<Voisen>("Voisen");
  r.add<ClearBubble>("ClearBubble");
  r.add<CreatHand>("CreatHand");
  // treatments: skin and steam
  r.add<Nanmun>("Nanmun");
  r.add<Chuabenh>("Chuabenh");
  r.add<ClearTannhan>("ClearTannhan");
  r.add<Xonghoi>("Xonghoi");
  // JumpEff and the entry after it are declared under game/tools, although they are listed with
  // skin and steam.
  r.add<JumpEff>("JumpEff");
  r.add<ShowEffJump>("ShowEffJump");
  // treatments: hair and brows, hints and small effects
  r.add<ClearTocroi>("ClearTocroi");
  r.add<ClearLongmayroi>("ClearLongmayroi");
  r.add<CreatEffLongmay>("CreatEffLongmay");
  r.add<ShowHelps>("ShowHelps");
  r.add<MayMove>("MayMove");
  r.add<SortingLayer>("SortingLayer");
  // treatments: paint mask, mask tool, cucumber slices
  r.add<Paint>("Paint");
  r.add<ClearMatla>("ClearMatla");
  // Starts with a small c, unlike CreatBot and CreatHand, in both the type and the text.
  r.add<creatDuachuot>("creatDuachuot");
  r.add<Duachuot>("Duachuot");
  // dressup
  r.add<ItemManager>("ItemManager");
  r.add<ZoomChar>("ZoomChar");
  r.add<SaveImg>("SaveImg");
  r.add<CloseCapture>("CloseCapture");
  r.add<ShowGrItem>("ShowGrItem");
  // The underscore belongs to the name, though the header's file name has none at that place.
  r.add<SelectGr_Play3>("SelectGr_Play3");
  r.add<MoveEff>("MoveEff");
  r.add<TapMessages>("TapMessages");
  r.add<WornMark>("WornMark");
  // motion
  r.add<TweenManager>("TweenManager");
  r.add<TweenPress>("TweenPress");
  // A type of its own with its own header, not a second entry for TweenPress. Searching for the
  // shorter name finds both, so take care when renaming either.
  r.add<TweenPress2>("TweenPress2");
  r.add<TweenScrollEff>("TweenScrollEff");
  // ads
  r.add<MyAdsManager>("MyAdsManager");
  // promotion
  r.add<TestConnect>("TestConnect");
  // The component is called LoadAdsInApp, but the object its Of method searches for is
  // "LoadAdsApp". TestConnect and LoadXmlImage are looked up on that same object.
  r.add<LoadAdsInApp>("LoadAdsInApp");
  // Unlike LoadAdsInApp, which waits for a hand-off, this loader starts its own request in
  // onStart. Both have a method named ParseDataGame, but this one takes a text argument.
  r.add<LoadAdsInApp_ZoneB>("LoadAdsInApp_ZoneB");
  r.add<LoadXmlImage>("LoadXmlImage");
  // promotion: tiles
  r.add<AppInAppAds>("AppInAppAds");
  // Written without an underscore before ZoneB, unlike the loader LoadAdsInApp_ZoneB.
  r.add<AppInAppAdsZoneB>("AppInAppAdsZoneB");
  // XmlImage shows a picture and LoadXmlImage fetches it; the similar names stand for two
  // components that work together.
  r.add<XmlImage>("XmlImage");
  // policy
  r.add<LoadRemotePolicy>("LoadRemotePolicy");
  // policy: popups and the grown-up gate
  r.add<RemoteControlPolicy>("RemoteControlPolicy");
  r.add<PrivacyManager>("PrivacyManager");
  r.add<TermOfUse>("TermOfUse");
  r.add<MessageButton>("MessageButton");
  r.add<ParentalGate>("ParentalGate");
  // The name given here has to be unique among the entries if it is to stand for one type, and so
  // far no text in this function occurs twice.
  r.add<GateKey>("GateKey");
}

}  // namespace ov
