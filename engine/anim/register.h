// The animation module's set-up.
#pragma once

namespace ov {

class World;

// Registers "Animator" and adds the AnimationSystem. Call once per World, after
// registerRender (clips animate SpriteRenderers).
void registerAnim(World& world);

}  // namespace ov
