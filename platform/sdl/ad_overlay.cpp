/*
 * Turns the test network's state into a layout, draws that layout, and decides which presses
 * belong to the adverts. layoutAds() works out the boxes once, and both drawAds() and AdPointer
 * use them, so the area that reacts is the area drawn. AdPointer remembers between press() and
 * release() who owns the pointer and whether it went down on the close button.
 */
#include "platform/sdl/ad_overlay.h"

#include <SDL.h>

#include "engine/ads/ad_network.h"
#include "engine/ads/networks.h"
#include "platform/sdl/bitmap_font.h"

namespace ov {

namespace {

SDL_FRect rectOf(const WindowBox& b) {
  return {b.x, b.y, b.w, b.h};
}

// Leaves the renderer's draw colour changed, so text drawn afterwards needs its own colour set
// first.
void fill(SDL_Renderer* r, const WindowBox& b, Uint8 red, Uint8 green, Uint8 blue, Uint8 a) {
  SDL_SetRenderDrawColor(r, red, green, blue, a);
  const SDL_FRect f = rectOf(b);
  SDL_RenderFillRectF(r, &f);
}

// A frame of `t` pixels inside b.
void frame(SDL_Renderer* r, const WindowBox& b, float t) {
  fill(r, {b.x, b.y, b.w, t}, 0, 0, 0, 255);
  fill(r, {b.x, b.y + b.h - t, b.w, t}, 0, 0, 0, 255);
  fill(r, {b.x, b.y, t, b.h}, 0, 0, 0, 255);
  fill(r, {b.x + b.w - t, b.y, t, b.h}, 0, 0, 0, 255);
}

// A bar of thickness t from (x0, y0) to (x1, y1), as two triangles.
void bar(SDL_Renderer* r, float x0, float y0, float x1, float y1, float t) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len = SDL_sqrtf(dx * dx + dy * dy);
  // A bar without length has no direction, and the next line would divide by zero.
  if (len <= 0) return;
  // (nx, ny) is the bar's normal, half a thickness long. From (0, 0) to (10, 0) with t = 4 it is
  // (0, 2), so the corners lie at y = 2 and y = -2.
  const float nx = -dy / len * t / 2, ny = dx / len * t / 2;
  const SDL_Color white{255, 255, 255, 255};
  const SDL_Vertex v[4] = {{{x0 + nx, y0 + ny}, white, {0, 0}},
                           {{x1 + nx, y1 + ny}, white, {0, 0}},
                           {{x1 - nx, y1 - ny}, white, {0, 0}},
                           {{x0 - nx, y0 - ny}, white, {0, 0}}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, nullptr, v, 4, order, 6);
}

void drawBanner(SDL_Renderer* r, const WindowBox& b) {
  fill(r, b, 255, 236, 140, 255);
  // A twenty-fifth of the height, but at least one pixel: 4 for a banner 100 high, 1 for one 20
  // high.
  frame(r, b, SDL_max(1.0f, b.h / 25));
  SDL_SetRenderDrawColor(r, 20, 20, 20, 255);
  drawTextCentred(r, "TEST AD", b.x + b.w / 2, b.y + b.h / 2, b.w * 0.6f, b.h * 0.55f);
}

void drawInterstitial(SDL_Renderer* r, const AdLayout& l) {
  const WindowBox& v = l.view;
  fill(r, v, 40, 60, 120, 255);
  const WindowBox panel{v.x + v.w * 0.08f, v.y + v.h * 0.3f, v.w * 0.84f, v.h * 0.4f};
  fill(r, panel, 255, 236, 140, 255);
  frame(r, panel, SDL_max(2.0f, v.w / 150));
  SDL_SetRenderDrawColor(r, 20, 20, 20, 255);
  drawTextCentred(r, "TEST AD", panel.x + panel.w / 2, panel.y + panel.h * 0.35f, panel.w * 0.8f,
                  panel.h * 0.3f);
  drawTextCentred(r, "FULL SCREEN", panel.x + panel.w / 2, panel.y + panel.h * 0.65f,
                  panel.w * 0.6f, panel.h * 0.1f);
  drawTextCentred(r, "TAP X TO CLOSE", panel.x + panel.w / 2, panel.y + panel.h * 0.82f,
                  panel.w * 0.6f, panel.h * 0.08f);
  const WindowBox& c = l.closeButton;
  // The slightly transparent button relies on the blend mode that drawAds() sets.
  fill(r, c, 20, 20, 20, 230);
  const float inset = c.w * 0.25f, t = SDL_max(2.0f, c.w * 0.12f);
  bar(r, c.x + inset, c.y + inset, c.x + c.w - inset, c.y + c.h - inset, t);
  bar(r, c.x + c.w - inset, c.y + inset, c.x + inset, c.y + c.h - inset, t);
}

}  // namespace

AdLayout layoutAds(const TestAdNetwork* network, const WindowBox& view) {
  AdLayout l;
  l.view = view;
  if (!network) return l;
  if (const BannerAd* b = network->visibleBanner()) {
    l.banner = true;
    // bannerRect() gets only the view's size, so the view's corner is added to place the banner in
    // the window.
    const AdRect r = bannerRect(b->size(), b->position(), view.w, view.h);
    l.bannerBox = {view.x + r.x, view.y + r.y, r.w, r.h};
  }
  if (network->showingInterstitial()) {
    l.interstitial = true;
    // Both sizes follow the view's width, even vertically. A view 500 wide at x = 0 gives side 60
    // and margin 15, so the button starts at x = 425.
    const float side = view.w * AdLayout::kCloseSize, margin = view.w * AdLayout::kCloseMargin;
    l.closeButton = {view.x + view.w - margin - side, view.y + margin, side, side};
  }
  return l;
}

void drawAds(SDL_Renderer* renderer, const AdLayout& layout) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  // The interstitial comes second so that it covers the banner.
  if (layout.banner) drawBanner(renderer, layout.bannerBox);
  if (layout.interstitial) drawInterstitial(renderer, layout);
}

bool AdPointer::press(const AdLayout& layout, WindowPoint p) {
  // Set on every press, so nothing is left over from an earlier one.
  onClose_ = layout.interstitial && layout.closeButton.contains(p.x, p.y);
  holding_ = layout.interstitial || (layout.banner && layout.bannerBox.contains(p.x, p.y));
  return holding_;
}

bool AdPointer::release(TestAdNetwork* network, const AdLayout& layout, WindowPoint p) {
  // The press went to the game, so its release does too.
  if (!holding_) return false;
  holding_ = false;
  // The layout is checked again because the interstitial may have gone since the press. Sliding
  // off the button cancels the close, but the release still counts as the adverts'.
  if (onClose_ && network && layout.interstitial && layout.closeButton.contains(p.x, p.y))
    network->closeInterstitial();
  onClose_ = false;
  return true;
}

}  // namespace ov
