#include "game/register.h"

#include "engine/core/world.h"
#include "game/ads/my_ads_manager.h"
#include "game/audio/intro.h"
#include "game/audio/sound.h"
#include "game/audio/sound_setting.h"
#include "game/scenes/button_control.h"
#include "game/scenes/check_active.h"
#include "game/scenes/loading.h"
#include "game/scenes/lock_badge.h"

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
  // ads
  r.add<MyAdsManager>("MyAdsManager");
}

}  // namespace ov
