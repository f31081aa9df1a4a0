// Voisen: the shower head. While it is held, water runs: its water effect shows and the
// running-water clip loops on its own audio source. It is dragged by its DrapItem and woken
// by its ActiveToPlay like any tool; its wash area (Box, a ClearBubble) does the washing.
//
//   - press over its collider while the game runs: effWater activated, then PlayAudio();
//   - PlayAudio(): with "IsSound" 0 and a clip, the source gets audio_xanuoc, volume 1, loop
//     on, and plays from the start;
//   - release of a touch that began over it, at any time scale (the quit dialog's pause
//     included): Box.Check cleared, effWater deactivated, the source stopped.
//
// Choices of this class: the release never tests the time scale, so a shower let go while
// the game is paused does not keep running water; a muted or empty clip leaves the water
// effect showing in silence; a missing source or effect is skipped.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"

namespace ov {

class ClearBubble;

class Voisen : public Behaviour {
 public:
  std::shared_ptr<AudioClip> audio_xanuoc;  // the running-water clip, may be empty
  Handle<GameObject> effWater;              // the water effect, shown while held
  Handle<ClearBubble> Box;                  // the wash area, may be empty

  static void describe(Describe<Voisen>& d);

  // Water on (see above).
  void onPress() override;
  // Water off (see above).
  void onRelease() override;

  // Starts the looping water clip (the mute rule above).
  void PlayAudio();
};

}  // namespace ov
