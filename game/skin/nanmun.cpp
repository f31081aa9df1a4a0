/*
 * Converts pimples on contact and ends the step once a tag search finds none left. The tags
 * themselves are the progress record, so no count is kept. Contact only arms the test through
 * Check; the frame update does the search and the finish, and leaves the group switch to a delayed
 * call.
 */
#include "game/skin/nanmun.h"

#include <string>

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/moves.h"
#include "game/common/mute.h"
#include "game/skin/mark_names.h"

namespace ov {

namespace {
constexpr float kNextDelay = 1.1f;
}

void Nanmun::describe(Describe<Nanmun>& d) {
  d.field("Parent", &Nanmun::Parent);
  d.field("eff", &Nanmun::eff);
  d.field("Helps", &Nanmun::Helps);
  d.field("img_vetdo", &Nanmun::img_vetdo);
  d.field("CurrentGR", &Nanmun::CurrentGR);
  d.field("NextGR", &Nanmun::NextGR);
  d.field("Check", &Nanmun::Check);
  d.method("NextGr", &Nanmun::NextGr);
}

void Nanmun::onContactStay(Collider& other) {
  if (paused(world())) return;
  GameObject& pimple = other.gameObject();
  const int i = markNumber(pimple.name(), kPimpleName);
  if (i == 0) return;
  if (auto* r = pimple.getComponent<SpriteRenderer>(); r && img_vetdo) r->sprite = img_vetdo;
  destroyHint(world(), Helps, i);
  // The new name makes markNumber return 0 at the next contact; the new tag takes the object out
  // of onUpdate's search.
  pimple.setName(kRedMarkName + std::to_string(i));
  pimple.setTag(kRedMarkTag);
  Check = true;
}

void Nanmun::onUpdate() {
  World& w = world();
  if (paused(w) || !Check || w.findWithTag(kPimpleTag)) return;
  playStepDone(w);
  spawnEffect(w, eff.get());
  sendToolHome(Parent.get());
  // Without this the test would pass again next frame and repeat the finish.
  Check = false;
  invoke("NextGr", kNextDelay);
}

void Nanmun::NextGr() {
  switchGroup(CurrentGR.get(), NextGR.get());
}

}  // namespace ov
