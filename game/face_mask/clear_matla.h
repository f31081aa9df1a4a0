// The face mask: the child rubs a mask on with a brush and, after a rest, rubs it off again.
//
// ClearMatla: turns a draggable tool (DrapItem on the same object) into the brush of a
// face-mask step. While the finger holds the tool, MyPaint paints the mask on (myType Draw)
// or wipes it off (Clear) under PositionBegin, the rubbing sound plays and effWater shows; the
// step ends at 99 % painted or at 2 % left.
//
// Press over the tool's collider:
//   1. nothing while the time scale is 0;
//   2. the click through "BG";
//   3. a disabled ClearMatla stops here;
//   4. MyPaint gets PositionBegin (SetTargetBegin), the brush size, and its mode: Draw with
//      TargetTexture for a Draw tool, Clear for any other value;
//   5. `check` set, the rubbing sound started (PlayAudioEff), effWater shown.
// Release after that press:
//   1. the tool's audio source stopped, even when this behaviour is disabled;
//   2. a disabled ClearMatla stops here;
//   3. MyPaint back to Default (the picture stops changing), its coverage written to the log
//      as a plain number, `check` cleared, effWater hidden.
// Every frame while the game runs and `check` is set:
//   1. Draw tool at 99 % or more: the Particles copy at the tool, the step-done sound, the
//      tool sent home (StopMove, SetPosDefault false), `check` cleared, Next.Active();
//   2. otherwise (coverage measured again) Clear tool at 2 % or less: effWater hidden, the
//      sound stopped, the step-done sound, the Particles copy, the tool sent home, `check`
//      cleared, MyPaint.ClearAll() (the rest vanishes at once), CheckFinishMyGr in 1.1 s.
// CheckFinishMyGr (by name; nothing while the time scale is 0): Next.Active(), or with
// FinishGr the group switch from CurrentGR to NextGr.
//
// The thresholds are asymmetric on purpose: a Draw tool never finishes by wiping, nor a Clear
// tool by painting. The finish does not touch MyPaint's mode: until the finger is lifted the
// brush keeps working under PositionBegin while the tool glides home.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/texture.h"

namespace ov {

class ActiveToPlay;
class Paint;

class ClearMatla : public Behaviour {
 public:
  enum class PaintType : int32_t { Draw = 0, Clear = 1 };

  Handle<Paint> MyPaint;                   // the picture painted or wiped
  Handle<GameObject> PositionBegin;        // the point the brush works under; empty: pointer
  Handle<ActiveToPlay> Next;               // woken after the step
  std::shared_ptr<Prefab> Particles;       // finish effect at the tool, may be empty
  int RectPaint_Width = 0;                 // brush width in pixels, handed to MyPaint
  int RectPaint_Height = 0;                // brush height in pixels
  PaintType myType = PaintType::Draw;      // Draw paints on; any other value wipes off
  std::shared_ptr<Texture> TargetTexture;  // the mask picture a Draw tool copies in
  bool FinishGr = false;                   // a finished Clear step switches groups
  Handle<GameObject> effWater;             // shown while rubbing, may be empty
  Handle<GameObject> CurrentGR;            // this step's group, with a TweenManager
  Handle<GameObject> NextGr;               // the group activated by the switch
  bool check = false;                      // finger down and step not finished
  std::shared_ptr<AudioClip> audioeff;     // the rubbing sound, may be empty
  bool IsLoopSound = false;                // whether the rubbing sound loops

  static void describe(Describe<ClearMatla>& d);

  void onPress() override;
  void onRelease() override;
  // The coverage test (see above).
  void onUpdate() override;

  // The end of a Clear step, 1.1 s after it (see above).
  void CheckFinishMyGr();

 private:
  void PlayAudioEff();
  void stopSound();
  void spawnParticles();
  void setWater(bool on);
  void finishDraw();
  void finishClear();
};

}  // namespace ov
