#include "game/common/moves.h"

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "game/audio/sound.h"
#include "game/audio/sound_effect.h"
#include "game/motion/tween_manager.h"
#include "game/treatments/drap_item.h"

namespace ov {

void playClick(World& world) {
  Sound::click(world);
}

void playStepDone(World& world) {
  SoundEffect::finishAction(world);
}

void sendToolHome(DrapItem* tool) {
  if (!tool) return;
  tool->StopMove();
  tool->SetPosDefault(false);
}

void sendToolHome(GameObject* tool) {
  if (tool) sendToolHome(tool->getComponent<DrapItem>());
}

void switchGroup(GameObject* finished, GameObject* next) {
  if (finished)
    if (auto* slide = finished->getComponent<TweenManager>()) slide->MoveToNewPosition(true);
  if (next) next->setActive(true);
}

GameObject* copyEffect(World& world, const std::shared_ptr<Prefab>& eff) {
  return eff ? world.instantiate(*eff) : nullptr;
}

GameObject* copyEffect(World& world, const std::shared_ptr<Prefab>& eff, Vec3 at) {
  return eff ? world.instantiate(*eff, at, 0.0f) : nullptr;
}

}  // namespace ov
