/*
 * Passes a press on this object to the slice's ActiveToPlay, waking the slice that Duachuot then
 * moves.
 */
#include "game/cucumber/creat_duachuot.h"

#include "game/common/mute.h"
#include "game/tools/active_to_play.h"

namespace ov {

void creatDuachuot::describe(Describe<creatDuachuot>& d) {
  d.field("Duachuot", &creatDuachuot::Duachuot);
}

void creatDuachuot::onPress() {
  if (paused(world())) return;
  if (ActiveToPlay* slice = Duachuot.get()) slice->Active();
}

}  // namespace ov
