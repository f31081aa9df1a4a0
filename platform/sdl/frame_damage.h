// Where a frame differs from the one before it, from the two frames' lists (scene_drawer.h).
//
// A change of output size, letterbox, backdrop or adverts (or no frame before) damages the
// whole output. Otherwise the pictures of the two lists are matched in order, equal to equal
// (DrawItem::operator==, which holds everything that decides a picture's pixels), each picture
// of the new list to the first equal one after the last match, looked for among the next
// kLookAhead pictures of the old list. What stays unmatched on either side (a picture that
// moved, turned, changed its tint, texture or the texture's pixels, appeared, went, or changed
// places in the drawing order) damages its bounds. The matched pictures are the same pictures
// in the same order, so a pixel outside every damaged rectangle is covered by the same
// pictures drawn the same way in both frames: it is the same pixel. The matching is greedy,
// so it may damage more than the least that could be found, never less.
//
// The damaged rectangles are then merged: overlapping ones into one, and at most kMaxRects in
// all (the pair whose union adds the least area is merged first), each drawn once.
//
// Costs: O(n) in the pictures of both lists for the match (O(n * kLookAhead) at worst), and
// O(k * kMaxRects^2) for k damaged pictures; allocates the output.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/sdl/scene_drawer.h"

namespace ov {

constexpr int kLookAhead = 64;
constexpr int kMaxRects = 8;

// The rectangles of `now` to draw again over `before` (empty: nothing changed).
std::vector<SDL_Rect> frameDamage(const FrameList& before, const FrameList& now);

// Adds `r` to a set of at most kMaxRects rectangles that do not overlap, merging as above.
void addDamage(std::vector<SDL_Rect>& rects, SDL_Rect r);

// The pixels the rectangles hold (they do not overlap).
long long damagedArea(const std::vector<SDL_Rect>& rects);

}  // namespace ov
