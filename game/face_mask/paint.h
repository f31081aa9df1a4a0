// Paint: the picture of a face-mask step, laid over the character's face, that a brush paints
// on or wipes off pixel by pixel, and that measures how much of it is covered.
//
// When created it takes its renderer's own copy of the texture it draws
// (SpriteRenderer::ownTexture: the loaded picture stays as shipped, so every start of a level
// begins from it) and counts the copy's fully coloured pixels
// into CountPixels; before the first frame, with ClearAwake, it clears the picture
// (ClearAll), so the count is the picture's before clearing.
//
// Every frame while the game runs (nothing while the time scale is 0), in mode myType:
//   Draw:    one stamp of PaintTexture(TargetBegin): the brush's pixels copied from
//            TargetTexture (nothing without one);
//   Clear:   one stamp of ClearTexure(TargetBegin): the brush's pixels made transparent;
//   Default: nothing.
// A stamp:
//   1. the brush centre is TargetBegin's world position, or the pointer's when it is empty;
//   2. (dx, dy) = centre - this object's world position, z ignored;
//   3. centre pixel cx = trunc(100 dx) + trunc(width / 2), cy = trunc(100 dy) + trunc(height
//      / 2): 100 pixels a unit, the picture centred on the object, unscaled and unrotated;
//      trunc drops the fraction towards zero, so dx = -0.004 is column offset 0;
//   4. columns cx - trunc(W / 2) up to but not including cx + trunc(W / 2), rows likewise
//      with H (W, H = RectPaint_Width, RectPaint_Height): an odd size loses one pixel, width 5
//      covers 4 columns; columns outer, rows inner;
//   5. the pixels are written (MaskCanvas), the changed rectangle is marked for upload and the
//      picture is set as the renderer's material texture.
//
// Choices of this class: brush pixels outside the picture are neither read nor written (the
// rectangle is clipped to the picture first; a TargetTexture of another size is read clamped
// to its edges). The coverage is a running count that every write keeps (MaskCanvas), so
// CheckPixel() is O(1), a stamp is O(brush) and an upload sends the stamped rectangle only;
// the value equals a full recount at every moment. A picture with no fully coloured pixel at
// creation (CountPixels 0) has no coverage: CheckPixel() returns 0 and logs one line.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "game/face_mask/mask_canvas.h"

namespace ov {

class Paint : public Behaviour {
 public:
  enum class PaintType : int32_t { Draw = 0, Clear = 1, Default = 2 };

  bool ClearAwake = false;                 // ClearAll() before the first frame
  std::shared_ptr<Texture> TargetTexture;  // the source a Draw stamp copies, may be empty
  std::shared_ptr<Texture> texture;        // the picture being changed: this object's own copy
  PaintType myType = PaintType::Default;   // what every frame does; set by the driver
  int RectPaint_Width = 0;                 // brush width in pixels
  int RectPaint_Height = 0;                // brush height in pixels
  int CountPixels = 0;                     // fully coloured pixels at creation (+ scene value)
  Handle<GameObject> TargetBegin;          // what the brush follows; empty: the pointer

  static void describe(Describe<Paint>& d);

  // Takes the own copy of the sprite's texture and adds its fully coloured pixels to
  // CountPixels. O(w h).
  void onCreate() override;
  // ClearAll() when ClearAwake.
  void onStart() override;
  // One stamp in the current mode (see above).
  void onUpdate() override;

  void SetTargetBegin(GameObject* target);
  void SetTargetTexture(std::shared_ptr<Texture> target);
  // Every pixel's alpha := 0, colours kept; uploaded and shown. O(w h).
  void ClearAll();
  // Does nothing.
  void FillAll();
  // Coverage in percent: fully coloured pixels now x 100 / CountPixels, in single precision.
  // O(1).
  float CheckPixel();
  // One Draw stamp under `target` (the pointer when null).
  void PaintTexture(GameObject* target);
  // One Clear stamp under `target` (the pointer when null).
  void ClearTexure(GameObject* target);

  // The brush rectangle for a centre in world units, before clipping (steps 2 to 4).
  PixelRect brushAt(Vec3 centre) const;
  // Fully coloured pixels now (the running count). O(1).
  int colouredPixels() const { return canvas_.coloured(); }

 private:
  Vec3 brushCentre(GameObject* target);
  void show();

  MaskCanvas canvas_;           // `texture` with its running count
  bool warnedNoCount_ = false;  // the CountPixels 0 line was logged
};

}  // namespace ov
