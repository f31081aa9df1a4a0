/*
 * Picks a button's tile by comparing one list entry with what the item's object shows, afresh on
 * each call, so no state is kept between frames.
 */
#include "game/dressup/worn_mark.h"

#include "engine/render/sprite_renderer.h"
#include "game/dressup/item_manager.h"

namespace ov {

namespace {
bool samePicture(const std::shared_ptr<Sprite>& a, const std::shared_ptr<Sprite>& b) {
  if (a == b) return true;
  // Two Sprite objects cut from the same rectangle of one texture match; one null and one set do
  // not.
  return a && b && a->texture() == b->texture() && a->rect() == b->rect();
}
}  // namespace

void WornMark::describe(Describe<WornMark>& d) {
  d.field("Item", &WornMark::Item);
  d.field("Picture", &WornMark::Picture);
  d.field("Worn", &WornMark::Worn);
  d.field("NotWorn", &WornMark::NotWorn);
}

bool WornMark::worn() const {
  const ItemManager* item = Item.get();
  if (!item || Picture < 0 || static_cast<size_t>(Picture) >= item->imgs.size()) return false;
  const GameObject& o = item->gameObject();
  const auto& picture = item->imgs[static_cast<size_t>(Picture)];
  // Two empty entries cannot be told apart here: a hidden item matches either.
  if (!picture) return !o.activeSelf();
  const auto* r = o.getComponent<SpriteRenderer>();
  return o.activeSelf() && r && samePicture(r->sprite, picture);
}

void WornMark::refresh() {
  auto* own = gameObject().getComponent<SpriteRenderer>();
  if (!own) return;
  const auto& tile = worn() ? Worn : NotWorn;
  if (tile) own->sprite = tile;
}

void WornMark::onEnable() {
  refresh();
}

void WornMark::onUpdate() {
  refresh();
}

}  // namespace ov
