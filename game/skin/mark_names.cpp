/*
 * Stateless helpers that link a mark to its hint through the single digit ending its name, with 0
 * as the answer for no match.
 */
#include "game/skin/mark_names.h"

#include "engine/render/sprite_renderer.h"

namespace ov {

int markNumber(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return 0;
  const char digit = name.back();
  // With kMarksPerStep at 5 the highest digit accepted is '5': "vetbenh5" gives 5, "vetbenh0" and
  // "vetbenh6" give 0.
  if (digit < '1' || digit > '0' + kMarksPerStep) return 0;
  return digit - '0';
}

bool fadeSprite(GameObject& object, float step, float goneAt) {
  auto* r = object.getComponent<SpriteRenderer>();
  if (!r) return false;
  r->color.a -= step;
  return r->color.a <= goneAt;
}

void destroyHint(World& world, const std::vector<Handle<GameObject>>& hints, int i) {
  if (i < 1 || static_cast<size_t>(i) > hints.size()) return;
  if (GameObject* hint = hints[i - 1].get()) world.destroy(*hint);
}

}  // namespace ov
