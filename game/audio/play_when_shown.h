// PlayWhenShown: a looping effect sound that belongs to an object shown for a while (the
// steamer's puffs while it is held). Each time its object becomes active it plays the object's
// audio source, unless the player muted the game ("IsSound" read afresh then); each time the
// object goes inactive the source stops.
//
// Choices of this class: it is the mute-aware form of an audio source's "playOnAwake", which
// plays whatever the setting says; muting while the object is shown does not stop a sound
// already playing (like every other effect sound of the game). No pause test: the quit
// dialog's global audio pause holds the source.
//
// Costs: O(components of the object) once per activation.
#pragma once

#include "engine/core/world.h"

namespace ov {

class PlayWhenShown : public Behaviour {
 public:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace ov
