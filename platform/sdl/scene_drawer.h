// Drawing the game's sprites and particles with SDL's renderer, in two steps: a frame's list
// of pictures (buildFrame), then any rectangle of it drawn (drawFrameArea).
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
// Only the visible part of a picture is filled: it is drawn whole (the same rectangles, so the
// same sampling, to the bit) but clipped to the window pixels where its visible texels land
// (TextureCache's visible rectangle, which keeps one texel around them for the linear filter,
// placed like the picture and turned with it); a picture with no visible texel in its
// rectangle is not drawn at all. The pixels left out would only have blended fully
// transparent texels, which change nothing, so the frame is the same. (The software renderer
// samples a stretched copy anew when it is clipped: with `crop` false pictures are drawn
// unclipped.)
//
// What an opaque picture hides is not drawn: the last sprite in the order that is opaque, at
// full alpha, upright, unmirrored and over the whole view (a background) is where drawing
// starts, and the window is not cleared first. The bars beside the view then take the colour
// of that sprite's edge (the mean of its outermost column or row of texels inside the view);
// with no such sprite the window is cleared to black, bars included. A renderer's material texture,
// when set, is drawn instead of the sprite's texture, with the sprite's rectangle cut from it
// (clipped to it). A particle is its emitter's sprite, scaled so that its larger side is the
// particle's size, turned by the particle's rotation and faded by the particle's alpha times the
// emitter colour's alpha. The test ad network's adverts go over everything (ad_overlay.h).
//
// A frame's list holds everything that decides its pixels (the SDL texture and its contents'
// revision, rectangles, angle, centre, mirror, tint, blending; the backdrop; the adverts), so
// two lists that compare equal draw the same pixels, and frame_damage.h finds where two
// frames differ from their lists alone.
//
// Costs: buildFrame is O(n log n) in sprites and emitters for the order, a backward pass for
// the covering sprite (a placement per sprite until it is found), a placement per picture and
// the uploads of changed textures (TextureCache); drawFrameArea is one SDL call per picture
// whose bounds meet the area, up to four for the bars and a handful for the adverts.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "platform/sdl/ad_overlay.h"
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

// One picture as drawn, for a record of a frame (the floor benchmark draws the same): the
// whole source rectangle at its whole placement, as a naive drawing would draw it.
struct DrawnPicture {
  std::shared_ptr<Texture> texture;
  SDL_Rect src{};                            // rows from the top of the texture's pixels
  Placement at;                              // where it went
  Uint8 r = 255, g = 255, b = 255, a = 255;  // colour and alpha modulation
};

// One SDL_RenderCopyExF of a frame, with everything that decides its pixels.
struct DrawItem {
  SDL_Texture* gpu = nullptr;
  uint64_t serial = 0;    // TextureCache's number of that SDL texture (never reused)
  uint64_t revision = 0;  // its contents' revision
  SDL_Rect from{};        // source rectangle
  SDL_FRect to{};         // destination before rotation
  double angle = 0;
  SDL_FPoint center{};  // of the rotation, relative to `to`
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_Rect bounds{};     // the window pixels it can touch (the clip applied)
  bool clipped = false;  // drawn clipped to `bounds` (its visible part)

  // Equal items draw equal pixels.
  bool operator==(const DrawItem& o) const;
};

// What lies under the pictures: black, or bars in the colours of the covering sprite's edge.
struct Backdrop {
  bool covered = false;
  SDL_Rect bars[4]{};  // left, right, top, bottom (empty when absent)
  SDL_Color colours[4]{};
  bool operator==(const Backdrop& o) const;
};

// A whole frame as a list.
struct FrameList {
  int width = 0, height = 0;  // the output in pixels
  SDL_Rect clip{};            // the letterboxed view; pictures are clipped to it
  Backdrop backdrop;
  std::vector<DrawItem> items;  // back to front
  AdLayout ads;
  bool valid = false;  // false: nothing was built yet (any comparison finds it all changed)
};

// True when both lay out the same adverts.
bool sameAds(const AdLayout& a, const AdLayout& b);

// Builds the frame of width x height output pixels: `clip` is the letterbox of `fit`, `ads`
// the adverts over it. Uploads what changed in the textures drawn. Each picture a naive
// drawing would draw (the hidden ones included) is added to `record` when that is given.
void buildFrame(TextureCache& textures, World& world, const ViewFit& fit, const SDL_Rect& clip,
                int width, int height, const AdLayout& ads, bool crop, FrameList& out,
                std::vector<DrawnPicture>* record = nullptr);

// Draws the part of `frame` inside `area` into the renderer's current target: the backdrop,
// every picture whose bounds meet it, the adverts; every pixel of `area` is written. Leaves
// the clip rectangle unset. Returns the pictures drawn.
int drawFrameArea(SDL_Renderer* renderer, const FrameList& frame, const SDL_Rect& area);

}  // namespace ov
