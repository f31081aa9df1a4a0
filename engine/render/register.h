// The render module's set-up.
#pragma once

namespace ov {

class World;

// Registers "SpriteRenderer" and adds the RenderSystem with the sorting layers of the World's
// config (read now: set the config first). Call once per World.
void registerRender(World& world);

}  // namespace ov
