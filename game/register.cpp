#include "game/register.h"

#include "engine/core/world.h"
#include "game/ads/my_ads_manager.h"
#include "game/audio/intro.h"
#include "game/audio/sound.h"
#include "game/audio/sound_effect.h"
#include "game/audio/sound_setting.h"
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
#include "game/scenes/scene_dresser.h"
#include "game/treatments/active_to_play.h"
#include "game/treatments/choose_hoa.h"
#include "game/treatments/control1.h"
#include "game/treatments/drap_item.h"
#include "game/treatments/show_popup.h"

namespace ov {

void registerGame(World& world) {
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
  r.add<SceneDresser>("SceneDresser");
  // audio
  r.add<Sound>("Sound");
  r.add<SoundSetting>("SoundSetting");
  r.add<intro>("intro");
  r.add<SoundEffect>("SoundEffect");
  // treatments
  r.add<DrapItem>("DrapItem");
  r.add<ActiveToPlay>("ActiveToPlay");
  r.add<Control1>("Control1");
  r.add<ShowPopup>("ShowPopup");
  r.add<ChooseHoa>("ChooseHoa");
  // motion
  r.add<TweenManager>("TweenManager");
  r.add<TweenPress>("TweenPress");
  r.add<TweenPress2>("TweenPress2");
  r.add<TweenScrollEff>("TweenScrollEff");
  // ads
  r.add<MyAdsManager>("MyAdsManager");
  // promotion
  r.add<TestConnect>("TestConnect");
  r.add<LoadAdsInApp>("LoadAdsInApp");
  r.add<LoadAdsInApp_ZoneB>("LoadAdsInApp_ZoneB");
  r.add<LoadXmlImage>("LoadXmlImage");
  // promotion: tiles
  r.add<AppInAppAds>("AppInAppAds");
  r.add<AppInAppAdsZoneB>("AppInAppAdsZoneB");
  r.add<XmlImage>("XmlImage");
  // policy
  r.add<LoadRemotePolicy>("LoadRemotePolicy");
  // policy: popups and the grown-up gate
  r.add<RemoteControlPolicy>("RemoteControlPolicy");
  r.add<PrivacyManager>("PrivacyManager");
  r.add<TermOfUse>("TermOfUse");
  r.add<MessageButton>("MessageButton");
  r.add<ParentalGate>("ParentalGate");
  r.add<GateKey>("GateKey");
}

}  // namespace ov
