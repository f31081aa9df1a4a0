// The test ad network's adverts on screen: a banner across the top (or bottom) of the view and
// the full-screen interstitial with its close button, each plainly labelled "TEST AD".
//
// The test network draws nothing itself (engine/ads/networks.h); the front end asks it each
// frame what is showing, draws that over the game, and routes the pointer: while an
// interstitial shows it takes every press, and a tap on its close button (press and release
// both on the button) calls closeInterstitial(). A press on the banner is the banner's too.
// Presses the adverts take never reach the game, nor does their release.
//
// Costs: layout and hit tests are a few comparisons; drawing is a handful of SDL calls.
#pragma once

#include "platform/sdl/viewport.h"

struct SDL_Renderer;

namespace ov {

class TestAdNetwork;

// Where the adverts on screen stand, in the pixels of the box they were laid out in.
struct AdLayout {
  bool banner = false;
  WindowBox bannerBox;
  bool interstitial = false;
  WindowBox closeButton;
  WindowBox view;  // the whole view, which the interstitial covers

  // The close button's side and its distance from the view's corner, in view widths.
  static constexpr float kCloseSize = 0.12f;
  static constexpr float kCloseMargin = 0.03f;
};

// What `network` shows (nullptr: nothing) laid out over the letterboxed `view`; the banner
// in the rectangle of engine/ads bannerRect(), scaled to the view's box.
AdLayout layoutAds(const TestAdNetwork* network, const WindowBox& view);

// Draws the layout's adverts, clipped to nothing: call it after the game's sprites.
void drawAds(SDL_Renderer* renderer, const AdLayout& layout);

// The pointer's way through the adverts.
class AdPointer {
 public:
  // A press at p (in the layout's pixels): true when the adverts take it.
  bool press(const AdLayout& layout, WindowPoint p);
  // The matching release: true when the press was the adverts'. A tap on the close button
  // closes the interstitial.
  bool release(TestAdNetwork* network, const AdLayout& layout, WindowPoint p);
  // True between a press the adverts took and its release (moves belong to them too).
  bool holding() const { return holding_; }

 private:
  bool holding_ = false;
  bool onClose_ = false;
};

}  // namespace ov
