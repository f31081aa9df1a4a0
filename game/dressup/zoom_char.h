// ZoomChar: zooms the character (or its holder) in for the photo and back out.
//
//   1. when the object is created: its world position is kept in posDf, the place to come
//      back to;
//   2. ZoomIn(): the local scale goes to (1, 1, 1) and the world position to the fixed
//      close-up place (-0.08, -2.5, 0) together, in 1 s, ease-out; "next" is called by name
//      1 s later and wakes NextItem (ActiveToPlay.Active), every time;
//   3. ZoomOut(): the local scale goes to (0.8, 0.8, 1) and the world position back to posDf
//      together, in 1 s, ease-out; nothing runs at the end.
//
// Choices of this class: a zoom replaces one still under way (its two tweens are stopped
// where they are and the new ones start from there), so a quick ZoomOut after ZoomIn ends
// zoomed out; the pending "next" is left alone, so NextItem still wakes 1 s after each
// ZoomIn. ZoomOut before any ZoomIn returns to posDf (no visible move) and scales to 0.8.
#pragma once

#include "engine/core/world.h"

namespace ov {

class ActiveToPlay;

class ZoomChar : public Behaviour {
 public:
  static constexpr float kTime = 1.0f;             // seconds of a zoom, and of the wait for next
  static constexpr Vec3 kClose{-0.08f, -2.5f, 0};  // world position zoomed in
  static constexpr Vec3 kScaleIn{1, 1, 1};         // local scale zoomed in
  static constexpr Vec3 kScaleOut{0.8f, 0.8f, 1};  // local scale zoomed out

  Handle<ActiveToPlay> NextItem;  // woken 1 s after each ZoomIn, may be empty
  Vec3 posDf;                     // world position at creation: where ZoomOut returns

  static void describe(Describe<ZoomChar>& d);

  // Records posDf.
  void onCreate() override;

  // Zooms in and calls "next" 1 s later (step 2).
  void ZoomIn();
  // Zooms back out to posDf (step 3).
  void ZoomOut();
  // Wakes NextItem; run by name 1 s after ZoomIn.
  void next();

 private:
  void zoomTo(Vec3 scale, Vec3 position);

  TweenId scaleTween_ = 0;     // the running zoom's scale tween, 0 when none
  TweenId positionTween_ = 0;  // the running zoom's position tween, 0 when none
};

}  // namespace ov
