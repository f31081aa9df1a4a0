// Where two frames' lists differ (frame_damage.h), without a window: a table of changes with
// the pixels that must be damaged and those that must not, and the merging of many damaged
// rectangles into at most kMaxRects that still cover them all.
#include "platform/sdl/frame_damage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

// Checks the damage between two frame lists by probing single pixels. The first test copies a
// four-item frame, applies one change to the copy and asks which points the returned rectangles
// cover. The second feeds sixty rectangles to addDamage one by one and checks the list it keeps.
// Items get bounds one pixel wider than their target on each side: an item at 100, 100 fills 100
// to 119 and has bounds from 99 to 120.
DrawItem item(int serial, int x, int y, int w = 20, int h = 20) {
  DrawItem i;
  i.serial = static_cast<uint64_t>(serial);
  i.revision = 1;
  i.from = {0, 0, w, h};
  i.to = {float(x), float(y), float(w), float(h)};
  i.center = {w / 2.0f, h / 2.0f};
  i.bounds = {x - 1, y - 1, w + 2, h + 2};
  return i;
}

FrameList frame(std::vector<DrawItem> items) {
  FrameList f;
  f.width = 300;
  f.height = 500;
  f.clip = {0, 0, 300, 500};
  f.items = std::move(items);
  f.valid = true;
  return f;
}

// Right and bottom edges are exclusive: a rectangle at x = 0 with width 300 covers 299 but not
// 300.
bool covered(const std::vector<SDL_Rect>& rects, int x, int y) {
  for (const SDL_Rect& r : rects)
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  return false;
}

TEST(FrameDamage, EachChangeDamagesWhereThePictureWasAndIsAndNothingElse) {
  // Items 2 and 3 share the pixels 110 to 119 in both directions, so 115, 115 lies in both while
  // 105, 105 lies in item 2 but not in item 3. Item 1 spans the frame beneath them and stays the
  // same in each case.
  const FrameList before =
      frame({item(1, 0, 0, 300, 500), item(2, 100, 100), item(3, 110, 110), item(4, 200, 300)});
  struct Case {
    const char* what;
    std::function<void(FrameList&)> change;
    std::vector<std::pair<int, int>> damaged, untouched;
  };
  const Case cases[] = {
      {"nothing", [](FrameList&) {}, {}, {{105, 105}, {205, 305}}},
      {"a picture moved",
       [](FrameList& f) { f.items[3] = item(4, 240, 400); },
       {{205, 305}, {245, 405}},
       {{105, 105}, {150, 50}}},
      {"its tint", [](FrameList& f) { f.items[1].a = 128; }, {{105, 105}}, {{205, 305}}},
      {"its texture's pixels",
       [](FrameList& f) { f.items[2].revision = 2; },
       {{115, 115}},
       {{205, 305}}},
      {"a texture made anew",
       [](FrameList& f) { f.items[1].serial = 9; },
       {{105, 105}},
       {{205, 305}}},
      {"two overlapping pictures swap places in the order",
       [](FrameList& f) { std::swap(f.items[1], f.items[2]); },
       {{115, 115}},  // where they overlap: the order decides it
       {{205, 305}}},
      {"a picture goes",
       [](FrameList& f) { f.items.erase(f.items.begin() + 3); },
       {{205, 305}},
       {{105, 105}}},
      {"a picture comes",
       [](FrameList& f) { f.items.push_back(item(5, 20, 450)); },
       {{25, 455}},
       {{105, 105}, {205, 305}}},
      {"the backdrop", [](FrameList& f) { f.backdrop.covered = true; }, {{0, 0}, {299, 499}}, {}},
      {"the letterbox",
       [](FrameList& f) {
         // The probe at 150, 250 is inside both the old and the new clip, so damaging just the two
         // strips that changed would fail.
         f.clip = {0, 10, 300, 480};
       },
       {{150, 250}},
       {}},
      {"the adverts", [](FrameList& f) { f.ads.banner = true; }, {{150, 250}}, {}},
  };
  for (const Case& c : cases) {
    // A fresh copy per case keeps one change from leaking into the next.
    FrameList now = before;
    c.change(now);
    const std::vector<SDL_Rect> d = frameDamage(before, now);
    EXPECT_LE(d.size(), static_cast<size_t>(kMaxRects)) << c.what;
    for (auto [x, y] : c.damaged) EXPECT_TRUE(covered(d, x, y)) << c.what << ": " << x << ", " << y;
    for (auto [x, y] : c.untouched)
      EXPECT_FALSE(covered(d, x, y)) << c.what << ": " << x << ", " << y;
  }
  FrameList none;  // no frame before: all of it
  EXPECT_TRUE(covered(frameDamage(none, before), 299, 499));
}

TEST(FrameDamage, ManyRectanglesMergeIntoFewThatCoverThemAllWithoutOverlapping) {
  std::vector<SDL_Rect> rects, added;
  for (int i = 0; i < 60; ++i) {
    // The remainders keep each rectangle inside 300 x 500. For i = 8 it is 16, 424 with size 11 x
    // 7.
    const SDL_Rect r{(i * 37) % 280, (i * 53) % 480, 8 + i % 5, 6 + i % 7};
    added.push_back(r);
    addDamage(rects, r);
    // Checked after each addition, since the limit must hold throughout and not just at the end.
    ASSERT_LE(rects.size(), static_cast<size_t>(kMaxRects));
  }
  for (const SDL_Rect& r : added)
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) ASSERT_TRUE(covered(rects, x, y)) << x << ", " << y;
  // Rectangles that merely share an edge do not count as intersecting.
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j)
      EXPECT_FALSE(SDL_HasIntersection(&rects[i], &rects[j])) << i << " and " << j;
  // A rectangle inside one already there adds nothing.
  const std::vector<SDL_Rect> was = rects;
  // The area is compared as well as the count, because a rectangle that grew would leave the count
  // unchanged.
  addDamage(rects, {rects[0].x, rects[0].y, 1, 1});
  EXPECT_EQ(rects.size(), was.size());
  EXPECT_EQ(damagedArea(rects), damagedArea(was));
}

}  // namespace
}  // namespace ov
