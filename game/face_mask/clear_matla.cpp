/*
 * Turns press and release of a tool into modes of a Paint, then watches that picture's coverage to
 * decide when the step is over. A press arms check, and onUpdate polls Paint::CheckPixel only
 * while it is set; an enabled release or either finish disarms it. A Draw finish wakes Next at
 * once, whereas a Clear finish goes on through the delayed CheckFinishMyGr.
 */
#include "game/face_mask/clear_matla.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "game/common/moves.h"
#include "game/common/mute.h"
#include "game/face_mask/paint.h"
#include "game/tools/active_to_play.h"

namespace ov {

namespace {
constexpr float kDrawDone = 99;  // percent painted that ends a Draw step
constexpr float kClearDone = 2;  // percent left that ends a Clear step
constexpr float kGroupDelay = 1.1f;

// The coverage as the log shows it: a plain number ("37.5", "100").
std::string plainNumber(float v) {
  std::string s = std::to_string(v);
  // std::to_string writes six decimals: 37.5 arrives as "37.500000" and loses five zeros, 100 as
  // "100.000000" and loses six zeros, then the point.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}
}  // namespace

void ClearMatla::describe(Describe<ClearMatla>& d) {
  d.field("MyPaint", &ClearMatla::MyPaint);
  d.field("PositionBegin", &ClearMatla::PositionBegin);
  d.field("Next", &ClearMatla::Next);
  d.field("Particles", &ClearMatla::Particles);
  d.field("RectPaint_Width", &ClearMatla::RectPaint_Width);
  d.field("RectPaint_Height", &ClearMatla::RectPaint_Height);
  d.field("myType", &ClearMatla::myType);
  d.field("TargetTexture", &ClearMatla::TargetTexture);
  d.field("FinishGr", &ClearMatla::FinishGr);
  d.field("effWater", &ClearMatla::effWater);
  d.field("CurrentGR", &ClearMatla::CurrentGR);
  d.field("NextGr", &ClearMatla::NextGr);
  d.field("check", &ClearMatla::check);
  d.field("audioeff", &ClearMatla::audioeff);
  d.field("IsLoopSound", &ClearMatla::IsLoopSound);
  // finishClear passes this same string to invoke, so the two must change together.
  d.method("CheckFinishMyGr", &ClearMatla::CheckFinishMyGr);
}

void ClearMatla::onPress() {
  World& w = world();
  if (paused(w)) return;
  playClick(w);
  if (!enabled()) return;
  if (Paint* paint = MyPaint.get()) {
    paint->SetTargetBegin(PositionBegin.get());
    paint->RectPaint_Width = RectPaint_Width;
    paint->RectPaint_Height = RectPaint_Height;
    if (myType == PaintType::Draw) {
      paint->myType = Paint::PaintType::Draw;
      paint->TargetTexture = TargetTexture;
    } else {
      paint->myType = Paint::PaintType::Clear;
    }
  }
  check = true;
  PlayAudioEff();
  setWater(true);
}

void ClearMatla::onRelease() {
  // Comes before the enabled test, so a looping sound does not outlast the hold when the tool was
  // disabled meanwhile.
  stopSound();
  if (!enabled()) return;
  if (Paint* paint = MyPaint.get()) {
    paint->myType = Paint::PaintType::Default;
    world().log(plainNumber(paint->CheckPixel()));
  }
  check = false;
  setWater(false);
}

void ClearMatla::onUpdate() {
  if (paused(world()) || !check) return;
  Paint* paint = MyPaint.get();
  if (!paint) return;
  // Coverage is a percentage of CountPixels: with 2000 counted, 1980 coloured pixels end a Draw
  // step and 40 end a Clear step. A count of 0 reads as 0 %, which ends a Clear step on its first
  // checked frame and a Draw step never.
  if (myType == PaintType::Draw && paint->CheckPixel() >= kDrawDone)
    finishDraw();
  else if (myType != PaintType::Draw && paint->CheckPixel() <= kClearDone)
    finishClear();
}

// Unlike finishClear, leaves the rubbing sound and the water to onRelease.
void ClearMatla::finishDraw() {
  spawnParticles();
  playStepDone(world());
  sendToolHome(&gameObject());
  // Coverage can still pass on the next frame, so without this the finish would repeat while the
  // tool is held.
  check = false;
  if (ActiveToPlay* next = Next.get()) next->Active();
}

void ClearMatla::finishClear() {
  setWater(false);
  stopSound();
  playStepDone(world());
  spawnParticles();
  sendToolHome(&gameObject());
  check = false;
  if (Paint* paint = MyPaint.get()) paint->ClearAll();
  invoke("CheckFinishMyGr", kGroupDelay);
}

void ClearMatla::CheckFinishMyGr() {
  if (paused(world())) return;
  // Next and the group switch exclude each other here; a Draw step does not read FinishGr.
  if (!FinishGr) {
    if (ActiveToPlay* next = Next.get()) next->Active();
    return;
  }
  switchGroup(CurrentGR.get(), NextGr.get());
}

void ClearMatla::PlayAudioEff() {
  World& w = world();
  if (paused(w) || !soundOn(w) || !audioeff) return;
  auto* source = gameObject().getComponent<AudioSource>();
  if (!source) return;
  source->setClip(audioeff);
  source->setLoop(IsLoopSound);
  source->play();
}

void ClearMatla::stopSound() {
  if (auto* source = gameObject().getComponent<AudioSource>()) source->stop();
}

void ClearMatla::spawnParticles() {
  spawnEffect(world(), Particles.get(), gameObject().position());
}

void ClearMatla::setWater(bool on) {
  if (GameObject* water = effWater.get()) water->setActive(on);
}

}  // namespace ov
