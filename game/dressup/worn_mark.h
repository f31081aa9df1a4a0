// WornMark: a picture button of the dress-up wardrobe that shows whether its picture is the
// one the character wears, by the tile it sits on (a plain tile, or the marked one).
//
// Each frame while its object is active, and when it becomes enabled (so a row shown by a tap
// is right in its first drawn frame):
//   1. the picture is worn when `Item`'s entry `Picture` is what the item shows: for a picture,
//      the item object is active (its own flag) and its renderer draws that picture (the same
//      sprite, or the same rectangle of the same texture); for an empty entry ("nothing"), the
//      item object is inactive;
//   2. the button's own renderer shows `Worn` when it is, else `NotWorn`.
// It reads what is drawn rather than the stored choice, so a restored choice, a change by any
// button and a choice the restore ignored are all shown as they are seen.
//
// Choices of this class: an empty `Item`, or a `Picture` outside the item's list, marks
// nothing (the button shows `NotWorn`); an empty `Worn` or `NotWorn` leaves the renderer's
// picture as it is in that case. O(1) a frame.
#pragma once

#include <memory>

#include "engine/core/world.h"
#include "engine/render/sprite.h"

namespace ov {

class ItemManager;

class WornMark : public Behaviour {
 public:
  Handle<ItemManager> Item;         // the piece of the look this button changes
  int Picture = 0;                  // its picture number in the item's list
  std::shared_ptr<Sprite> Worn;     // the button's tile while that picture is worn
  std::shared_ptr<Sprite> NotWorn;  // its tile otherwise

  static void describe(Describe<WornMark>& d);

  void onEnable() override;
  void onUpdate() override;

  // Step 1: true while the item shows picture `Picture`.
  bool worn() const;

 private:
  void refresh();
};

}  // namespace ov
