// ShowPopup: a timed popup. From its first frame it grows to (0.9, 0.9, 1) in 0.6 s and shows
// its Panel at 0.2 s; when grown it plays audio_popup, then after `time` either closes or
// plays audio_popup2 and closes `time2` later. Closing hides the Panel, stops the popup's
// audio source and shrinks it to (0, 0, 1) in 1 s; then NextItem's object is activated and
// woken (ActiveToPlay.Active) and the popup destroys itself. Clips obey the mute rule; the
// timeline is the same in silence. Runs once.
//
// In the scene data, what must shrink with the box (the tool shown, the hand, the star) is a
// child of the popup itself, so it stays visible until the box is gone; Panel holds only
// what shows while the popup is open (a glow), since the closing hides it first.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"

namespace ov {

class ActiveToPlay;

class ShowPopup : public Behaviour {
 public:
  std::shared_ptr<AudioClip> audio_popup;   // first clip, may be empty
  std::shared_ptr<AudioClip> audio_popup2;  // second clip; empty: one clip only
  float time = 0;                           // first clip to second clip, or to the closing
  float time2 = 0;                          // second clip to the closing
  Handle<ActiveToPlay> NextItem;            // woken when the popup is gone, may be empty
  Handle<GameObject> Panel;                 // shown while open, may be empty

  static void describe(Describe<ShowPopup>& d);

  // t = 0: the growth (then PlayAudio) and ShowPanel after 0.2 s.
  void onStart() override;

  // Activates Panel.
  void ShowPanel();
  // At full size: the first clip, then PlayAudio2 or ClosePopup after `time`.
  void PlayAudio();
  // The second clip, then ClosePopup after `time2`.
  void PlayAudio2();
  // Hides Panel, stops the source, shrinks away (then Next).
  void ClosePopup();
  // Activates and wakes NextItem, then destroys the popup.
  void Next();

 private:
  void playOnce(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace ov
