// The tools: the child picks a tool up, drags it over the face and lets go; the next tool wakes
// when its turn comes.
//
// ActiveToPlay: wakes the object of the next step of a level when its turn comes: its hint,
// its collider (so it can be picked up or pressed), its animation state and its wake-up
// sound. It also plays the object's fall sound, before the first frame when asked to and
// whenever Fall is called by name.
//
// Sounds go through the object's own audio source and play only while the game runs (time
// scale not 0), "IsSound" reads 0 and the clip is set: the clip is put on the source, looping
// off, and played from its beginning. Missing hint, collider, animator, source or clip are
// skipped silently.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"

namespace ov {

class ActiveToPlay : public Behaviour {
 public:
  Handle<GameObject> Help;               // hint shown by Active(), may be empty
  bool ActiveAnimator = false;           // whether Active() enables the animator and sets "state"
  int StateAction = 0;                   // the "state" Active() sets
  bool PlayAudioFallAwake = false;       // play the fall sound before the first frame
  std::shared_ptr<AudioClip> audiofall;  // the fall sound, may be empty
  std::shared_ptr<AudioClip> audio_active;  // the wake-up sound, may be empty
  Vec3 PosDefault;                          // world position at creation; recorded only

  static void describe(Describe<ActiveToPlay>& d);

  // Records PosDefault.
  void onCreate() override;
  // Plays the fall sound when PlayAudioFallAwake is set.
  void onStart() override;

  // Wakes the object: nothing at time scale 0; else activates Help, enables the collider,
  // with ActiveAnimator enables the animator and sets "state" to StateAction, and plays the
  // wake-up sound. It does not activate the object itself. Each call repeats every step.
  void Active();
  // Plays audiofall once (the sound rule above).
  void PlayAudioFallItem();
  // Plays audio_active once (the sound rule above).
  void PlayAudioActiveItem();
  // By name (animation events): PlayAudioFallItem() unless the time scale is 0.
  void Fall();

 private:
  void playOnce(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace ov
