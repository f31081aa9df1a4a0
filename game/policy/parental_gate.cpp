/*
 * Puts a three-digit check between a request to leave the game and the device call that opens the
 * address. openOutside copies the gate from its prefab and stores the address on it; key presses
 * then compare digits one by one with the text drawn at creation. A pass, a failure and a cancel
 * all end in close, which logs the outcome and destroys the object.
 */
#include "game/policy/parental_gate.h"

#include "engine/core/scene_loader.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/moves.h"

namespace ov {

namespace {
const char* const kGatePrefab = "prefabs/parental_gate.json";
}

void openOutside(World& world, const std::string& url) {
  if (!world.config().get<bool>("parentalGate", true)) {
    world.device().openURL(url);
    return;
  }
  if (ParentalGate::Of(world)) {
    world.log("parental gate: already open");
    return;
  }
  std::string err;
  auto prefab = world.assets().get<Prefab>(world, kGatePrefab, err);
  GameObject* g = prefab ? world.instantiate(*prefab) : nullptr;
  ParentalGate* gate = g ? g->getComponent<ParentalGate>() : nullptr;
  if (!gate) {
    world.log("parental gate: cannot be shown (" + (err.empty() ? "no ParentalGate" : err) +
              "); nothing opened");
    // A copy without the component could never be answered or closed through it, so it is removed.
    if (g) world.destroy(*g);
    return;
  }
  gate->url = url;
}

void ParentalGate::describe(Describe<ParentalGate>& d) {
  d.field("Words", &ParentalGate::Words);
  d.field("WordSprites", &ParentalGate::WordSprites);
  d.field("Ticks", &ParentalGate::Ticks);
  d.field("url", &ParentalGate::url);
  d.field("answer", &ParentalGate::answer);
  d.field("entered", &ParentalGate::entered);
  d.method("Press", &ParentalGate::Press);
  d.method("Cancel", &ParentalGate::Cancel);
}

ParentalGate* ParentalGate::Of(World& world) {
  // Found by object name, so the prefab's object must bear this name or openOutside would stack a
  // second gate.
  GameObject* o = world.find("ParentalGate");
  return o ? o->getComponent<ParentalGate>() : nullptr;
}

void ParentalGate::onCreate() {
  answer.clear();
  entered = 0;
  for (size_t i = 0; i < 3; ++i) {
    const int d = world().device().randomInt(0, 10);
    // Appended even when the word slot or sprite is missing, so answer still gets three digits.
    answer += static_cast<char>('0' + d);
    GameObject* slot = i < Words.size() ? Words[i].get() : nullptr;
    auto* r = slot ? slot->getComponent<SpriteRenderer>() : nullptr;
    if (r && static_cast<size_t>(d) < WordSprites.size()) r->sprite = WordSprites[d];
  }
  for (const Handle<GameObject>& tick : Ticks)
    if (GameObject* t = tick.get()) t->setActive(false);
}

void ParentalGate::Press(int digit) {
  if (gameObject().destroyed()) return;
  playClick(world());
  if (digit < 0 || digit > 9) {
    Cancel();
    return;
  }
  // The length test comes first and guards the index. With answer "724" and entered 1, only digit
  // 2 matches.
  if (entered >= static_cast<int>(answer.size()) || answer[entered] != '0' + digit) {
    close("failed");
    return;
  }
  if (static_cast<size_t>(entered) < Ticks.size())
    if (GameObject* tick = Ticks[entered].get()) tick->setActive(true);
  if (++entered < static_cast<int>(answer.size())) return;
  // Copied before close, since url belongs to the object being destroyed.
  const std::string target = url;
  close("passed");
  if (!target.empty()) world().device().openURL(target);
}

void ParentalGate::Cancel() {
  if (!gameObject().destroyed()) close("cancelled");
}

void ParentalGate::close(const char* how) {
  world().log(std::string("parental gate: ") + how);
  world().destroy(gameObject());
}

}  // namespace ov
