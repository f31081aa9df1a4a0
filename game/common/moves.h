// Moves every level shares: the click, the step-done sound, an effect copy, a tool gliding home, a
// group switch.
//
// The moves that every behaviour of a level shares. Each finds what it needs afresh and
// skips what is missing (no object, no component) without a message.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace ov {

class DrapItem;
class GameObject;
class Prefab;
class World;

// The click sound through the persistent "BG" object (Sound.PlayAudioClick); silent when
// there is no "BG".
void playClick(World& world);

// The step-done sound through the level's "BGScreen" object
// (SoundEffect.PlayAudioFinishAction); silent when there is no "BGScreen".
void playStepDone(World& world);

// Ends a tool's step: StopMove(), then SetPosDefault(false). The tool glides home in 1 s,
// even from under the finger, and stays inert until its collider is enabled again (normally
// by ActiveToPlay.Active). The second form takes the DrapItem on `tool`.
void sendToolHome(DrapItem* tool);
void sendToolHome(GameObject* tool);

// The group switch: the finished group slides to its parking place with its TweenManager's
// MoveToNewPosition(true) and is destroyed when it arrives, 1 s later; the next group is
// activated at once, so it is in place while the old one slides away.
void switchGroup(GameObject* finished, GameObject* next);

// The effect copy: a copy of an effect template (a prefab file) where the template itself
// stands, or at `at` with no rotation. Nothing (nullptr) when `effect` is empty.
GameObject* spawnEffect(World& world, const Prefab* effect, std::optional<Vec3> at = std::nullopt);

}  // namespace ov
