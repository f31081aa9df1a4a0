// Sound: the music, the click of every tap, the sounds of each step and the sound on/off button the
// child taps.
//
// intro: plays its object's audio source once, 1.5 s (real time) after its first frame,
// whatever the mute setting says.
#pragma once

#include "engine/core/world.h"

namespace ov {

class intro : public Behaviour {
 public:
  void onStart() override;
};

}  // namespace ov
