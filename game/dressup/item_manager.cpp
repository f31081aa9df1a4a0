/*
 * Shows one of several pictures on an object and stores the number under the object's name.
 * Creation restores a stored number without effect or sound. ChangeItem and AutoChange settle
 * `index` and hand it to show, which does the drawing, storing, effect and sound. Since show
 * indexes the list unchecked, both callers make sure the number is in range first.
 */
#include "game/dressup/item_manager.h"

#include <cctype>

#include "engine/render/sprite_renderer.h"
#include "game/common/moves.h"

namespace ov {

void ItemManager::describe(Describe<ItemManager>& d) {
  d.field("imgs", &ItemManager::imgs);
  d.field("eff", &ItemManager::eff);
  d.field("index", &ItemManager::index);
  d.method("ChangeItem", &ItemManager::ChangeItem);
  d.method("AutoChange", &ItemManager::AutoChange);
  d.check([](const ItemManager& item) -> std::string {
    const std::string& name = item.gameObject().name();
    if (!isFixedKey(name)) return "";
    return "an ItemManager object may not be named '" + name +
           "': its choice would be stored over that fixed key";
  });
}

bool ItemManager::isFixedKey(const std::string& name) {
  if (name == "IsSound" || name == "Scene" || name == "PrivacyFrame") return true;
  const std::string unlock = "UnlockLevel";
  // The prefix alone is not a fixed key, as at least one digit must follow: "UnlockLevel12" is
  // fixed, "UnlockLevel" and "UnlockLevel1a" are not.
  if (name.size() <= unlock.size() || name.compare(0, unlock.size(), unlock) != 0) return false;
  for (size_t i = unlock.size(); i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

SpriteRenderer* ItemManager::fetchRenderer() {
  // The handle is looked up again whenever it yields nothing, so show and onCreate need no set
  // order between them.
  if (!render.get())
    if (auto* own = gameObject().getComponent<SpriteRenderer>())
      render = own->handle<SpriteRenderer>();
  return render.get();
}

void ItemManager::onCreate() {
  const int v = world().settings().getInt(gameObject().name());
  // A missing key and a stored 0 read the same, so picture 0 is never applied here.
  if (v == 0) return;
  if (!inList(v)) {
    world().log("ItemManager: '" + gameObject().name() + "' has stored picture " +
                std::to_string(v) + " of " + std::to_string(imgs.size()) +
                "; the scene look stays");
    return;
  }
  SpriteRenderer* r = fetchRenderer();
  if (!imgs[static_cast<size_t>(v)]) return;
  if (r) r->sprite = imgs[static_cast<size_t>(v)];
  gameObject().setActive(true);
}

void ItemManager::ChangeItem(int size) {
  // Checked before `index` is written, so a refused number leaves GetSprite and the next
  // AutoChange unaffected.
  if (!inList(size)) {
    world().log("ItemManager.ChangeItem: '" + gameObject().name() + "' has no picture " +
                std::to_string(size) + " (" + std::to_string(imgs.size()) + " pictures)");
    return;
  }
  index = size;
  show(size);
}

void ItemManager::AutoChange() {
  if (imgs.empty()) {
    world().log("ItemManager.AutoChange: '" + gameObject().name() + "' has no pictures");
    return;
  }
  const int last = static_cast<int>(imgs.size()) - 1;
  // With four pictures `last` is 3: 2 goes to 3, 3 goes to 0, and a scene value of -1 or 7 also
  // goes to 0.
  index = index >= 0 && index < last ? index + 1 : 0;
  show(index);
}

std::shared_ptr<Sprite> ItemManager::GetSprite() const {
  return inList(index) ? imgs[static_cast<size_t>(index)] : nullptr;
}

void ItemManager::show(int n) {
  World& w = world();
  GameObject& me = gameObject();
  // An earlier empty entry may have hidden the object, so it is activated before a picture is set.
  me.setActive(true);
  SpriteRenderer* r = fetchRenderer();
  if (const auto& picture = imgs[static_cast<size_t>(n)]) {
    if (r) r->sprite = picture;
  } else {
    me.setActive(false);
  }
  // Stored for an empty entry too, so "nothing" is remembered as a choice.
  w.settings().setInt(me.name(), n);
  spawnEffect(w, eff.get(), me.position());
  playStepDone(w);
}

}  // namespace ov
