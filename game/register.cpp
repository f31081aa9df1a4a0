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
#include "game/scenes/button_control.h"
#include "game/scenes/check_active.h"
#include "game/scenes/loading.h"
#include "game/scenes/lock_badge.h"
#include "game/treatments/active_to_play.h"
#include "game/treatments/choose_hoa.h"
#include "game/treatments/chuabenh.h"
#include "game/treatments/clear_tannhan.h"
#include "game/treatments/control1.h"
#include "game/treatments/drap_item.h"
#include "game/treatments/jump_eff.h"
#include "game/treatments/nanmun.h"
#include "game/treatments/show_eff_jump.h"
#include "game/treatments/show_popup.h"
#include "game/treatments/xonghoi.h"

namespace ov {

void registerGame(World& world) {
  Registry& r = world.registry();
  // scenes
  r.add<ButtonControl>("ButtonControl");
  r.add<CheckActive>("CheckActive");
  r.add<Loading>("Loading");
  r.add<LockBadge>("LockBadge");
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
  // treatments: skin and steam
  r.add<Nanmun>("Nanmun");
  r.add<Chuabenh>("Chuabenh");
  r.add<ClearTannhan>("ClearTannhan");
  r.add<Xonghoi>("Xonghoi");
  r.add<JumpEff>("JumpEff");
  r.add<ShowEffJump>("ShowEffJump");
  // motion
  r.add<TweenManager>("TweenManager");
  r.add<TweenPress>("TweenPress");
  r.add<TweenPress2>("TweenPress2");
  r.add<TweenScrollEff>("TweenScrollEff");
  // ads
  r.add<MyAdsManager>("MyAdsManager");
}

}  // namespace ov
