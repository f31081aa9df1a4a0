/*
 * Binds three scene fields and, on the first unpaused click, reaches both the tool's picture and
 * its ActiveToPlay through one renderer handle.
 */
#include "game/tools/show_eff_jump.h"

#include "engine/render/sprite_renderer.h"
#include "game/common/moves.h"
#include "game/common/mute.h"
#include "game/tools/active_to_play.h"

namespace ov {

void ShowEffJump::describe(Describe<ShowEffJump>& d) {
  d.field("NextItem", &ShowEffJump::NextItem);
  d.field("img", &ShowEffJump::img);
  d.field("myHelp", &ShowEffJump::myHelp);
}

void ShowEffJump::onClick() {
  World& w = world();
  if (paused(w)) return;
  playClick(w);
  if (IsHelp) return;
  IsHelp = true;
  if (SpriteRenderer* r = NextItem.get()) {
    // Assigned before Active runs, so code in there already sees the new sprite.
    if (img) r->sprite = img;
    if (auto* tool = r->gameObject().getComponent<ActiveToPlay>()) tool->Active();
  }
  if (GameObject* help = myHelp.get()) w.destroy(*help);
}

}  // namespace ov
