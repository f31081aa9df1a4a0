/*
 * Gathers the small shared actions that end a step: sounds, sending a tool home, changing groups
 * and copying an effect. Null arguments are accepted, so callers can pass the result of a handle's
 * get() unchecked.
 */
#include "game/common/moves.h"

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "game/audio/sound.h"
#include "game/audio/sound_effect.h"
#include "game/motion/tween_manager.h"
#include "game/tools/drap_item.h"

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
  // A missing DrapItem arrives as null in the other overload, which returns at once.
  if (tool) sendToolHome(tool->getComponent<DrapItem>());
}

void switchGroup(GameObject* finished, GameObject* next) {
  if (finished)
    if (auto* slide = finished->getComponent<TweenManager>()) slide->MoveToNewPosition(true);
  if (next) next->setActive(true);
}

GameObject* spawnEffect(World& world, const Prefab* effect, std::optional<Vec3> at) {
  if (!effect) return nullptr;
  if (at) return world.instantiate(*effect, at, 0.0f);
  return world.instantiate(*effect);
}

}  // namespace ov
