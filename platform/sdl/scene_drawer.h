// Drawing the game's sprites and particles with SDL's renderer.
//
// Every active, enabled sprite renderer of drawList() and every live particle of the FxSystem's
// emitters is drawn back to front in one order: sorting layer, then sorting order, then z
// (SortKey); renderers keep drawList's order among equal keys and particles come after the
// sprites of their key, oldest first.
//
// A sprite lands where the engine puts its corners (SpriteRenderer::corners: position, scale,
// rotation, pivot and flips, parents included) and is drawn with one SDL_RenderCopyExF: a
// rectangle of the right size at the corners' centre, rotated about that centre and mirrored
// when the corners are. Its colour and alpha tint it (colour and alpha modulation), straight
// alpha blending; an opaque texture (texture_cache.h) at full alpha is copied without
// blending, which gives the same pixels for less work.
//
// What an opaque picture hides is not drawn: the last sprite in the order that is opaque, at
// full alpha, upright, unmirrored and over the whole view (a background) is where drawing
// starts, and the window is not cleared first. The bars beside the view then take the colour
// of that sprite's edge (the mean of its outermost column or row of texels inside the view);
// with no such sprite the window is cleared to black, bars included. A renderer's material texture,
// when set, is drawn instead of the sprite's texture, with the sprite's rectangle cut from it
// (clipped to it). A particle is its emitter's sprite, scaled so that its larger side is the
// particle's size, turned by the particle's rotation and faded by the particle's alpha times the
// emitter colour's alpha.
//
// Costs: O(n log n) in sprites and emitters for the order, a backward pass for the covering
// sprite (a placement per sprite until it is found), then one SDL call per sprite or particle
// drawn, up to four for the bars, and the uploads of changed textures (TextureCache).
#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "platform/sdl/viewport.h"

namespace ov {

class World;
class Texture;
class TextureCache;

// SDL_RenderCopyExF's placement of one picture.
struct Placement {
  SDL_FRect dst{};        // before rotation, in window pixels
  double angle = 0;       // degrees clockwise on screen, about dst's centre
  bool mirrored = false;  // drawn with SDL_FLIP_VERTICAL (with the angle, any mirror image)
};

// Where a picture whose corners stand at these world points (the corner showing its
// lower-left pixel, then lower-right, upper-right, upper-left) is drawn. False when it has no
// area. Corners that are not a rectangle (a skewing parent) give the nearest rectangle.
bool placeCorners(const std::array<Vec3, 4>& corners, const ViewFit& fit, Placement& out);

// One picture as drawn, for a record of a frame (the floor benchmark draws the same).
struct DrawnPicture {
  std::shared_ptr<Texture> texture;
  SDL_Rect src{};                            // rows from the top of the texture's pixels
  Placement at;                              // where it went
  Uint8 r = 255, g = 255, b = 255, a = 255;  // colour and alpha modulation
};

// Draws the whole output of width x height pixels: the bars outside `clip` (the letterbox of
// `fit`), then every sprite and particle of `world` clipped to it, and leaves `clip` set.
// Returns the number of pictures drawn; each one is added to `record` when that is given.
int drawScene(SDL_Renderer* renderer, TextureCache& textures, World& world, const ViewFit& fit,
              const SDL_Rect& clip, int width, int height,
              std::vector<DrawnPicture>* record = nullptr);

}  // namespace ov
