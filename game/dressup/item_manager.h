// ItemManager: one piece of the character's look in the dress-up level (hair, a dress,
// shoes, an accessory), shown as one of its pictures and remembered across runs.
//
// The choice is stored under the item object's own name (its key, in the one key space of
// the stored settings, so the loader refuses an item named like a fixed key: "IsSound",
// "Scene", "PrivacyFrame", "UnlockLevel" and digits). Picture numbers run from 0 to
// imgs.size() - 1; an empty entry means wearing nothing and hides the item object.
//
//   1. once when the object is created (restore): v = the stored value (0 when absent). For
//      0 the scene look stays. Otherwise entry v is shown and the object activated, unless
//      the entry is empty. `index` keeps its scene value, so the first AutoChange counts on
//      from that value, not from v;
//   2. ChangeItem(n): `index` := n; the object activated; entry n shown, or for an empty
//      entry the object deactivated; n stored; the effect spawned at the item (no rotation);
//      the step-done sound through "BGScreen";
//   3. AutoChange(): `index` + 1, or 0 after the last picture (a single picture stays at 0),
//      then as ChangeItem from "the object activated" on.
//
// Choices of this class: a stored value outside the picture numbers (a settings file from a
// version with other pictures, a hand-edited file) is logged and changes nothing; a number
// outside the list given to ChangeItem is logged and changes nothing at all (no store, no
// effect, no sound), as is AutoChange on an item with no pictures. AutoChange from any
// negative `index` (only a scene value can be one) restarts at 0: the plain rule ("+ 1 below
// the last picture, else 0") gives 0 from -1 as well, but from -2 or below it would name no
// picture (-1, -2 ...), so the item would show nothing that could be stored back as a choice;
// restarting at 0 is the one answer that is a picture for every negative value. An `index` at
// or past the last picture wraps to 0, as the rule says. GetSprite() outside the list gives
// nullptr.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"

namespace ov {

class SpriteRenderer;

class ItemManager : public Behaviour {
 public:
  std::vector<std::shared_ptr<Sprite>> imgs;  // the pictures; null entries mean "nothing"
  Handle<SpriteRenderer> render;              // the object's own renderer, fetched when needed
  std::shared_ptr<Prefab> eff;                // spawned at the item on every change, may be empty
  int index = 0;                              // picture of the last change; scene value before

  static void describe(Describe<ItemManager>& d);

  // The restore (step 1).
  void onCreate() override;

  // Shows picture `size` and stores it (step 2).
  void ChangeItem(int size);
  // Shows the next picture, wrapping to 0, and stores it (step 3).
  void AutoChange();
  // Entry `index` of imgs; nullptr for an empty entry or an index outside the list.
  std::shared_ptr<Sprite> GetSprite() const;

  // True for names that are fixed stored keys ("IsSound", "Scene", "PrivacyFrame",
  // "UnlockLevel" followed by one or more digits).
  static bool isFixedKey(const std::string& name);

 private:
  bool inList(int n) const { return n >= 0 && static_cast<size_t>(n) < imgs.size(); }
  void show(int n);  // steps 2-6 of a change, for a number in the list
  SpriteRenderer* fetchRenderer();
};

}  // namespace ov
