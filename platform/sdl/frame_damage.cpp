/*
 * Works out which rectangles of a frame must be drawn again, as a small set that does not overlap.
 * frameDamage() walks the two picture lists in step and hands the bounds of whatever found no
 * partner to addDamage(), which keeps the set disjoint and short. That disjointness is what lets
 * damagedArea() simply add up the areas.
 */
#include "platform/sdl/frame_damage.h"

#include <algorithm>

namespace ov {

namespace {

long long area(const SDL_Rect& r) {
  return static_cast<long long>(r.w) * r.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u{};
  SDL_UnionRect(&a, &b, &u);
  return u;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

// An empty rectangle is dropped. The scan restarts after each merge because the grown rectangle
// may now meet one that was already passed over.
void addDamage(std::vector<SDL_Rect>& rects, SDL_Rect r) {
  if (r.w <= 0 || r.h <= 0) return;
  // Swallow every rectangle it overlaps, again and again as it grows.
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < rects.size(); ++i)
      if (SDL_HasIntersection(&rects[i], &r)) {
        r = unite(r, rects[i]);
        rects.erase(rects.begin() + static_cast<long>(i));
        grew = true;
        break;
      }
  }
  rects.push_back(r);
  while (rects.size() > static_cast<size_t>(kMaxRects)) {
    size_t bi = 0, bj = 1;
    // -1 means no pair yet; a real cost cannot be negative, as the rectangles do not overlap. Two
    // 10x10 squares with a gap of 10 between them unite to 30x10, costing 300 - 100 - 100 = 100.
    long long best = -1;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const long long extra = area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
        if (best < 0 || extra < best) {
          best = extra;
          bi = i;
          bj = j;
        }
      }
    const SDL_Rect u = unite(rects[bi], rects[bj]);
    // bj is the larger index, so erasing it first leaves bi pointing at the right element.
    rects.erase(rects.begin() + static_cast<long>(bj));
    rects.erase(rects.begin() + static_cast<long>(bi));
    // Two rectangles went and at most one comes back, so the nested call ends with a shorter list.
    addDamage(rects, u);  // the union may overlap others
  }
}

long long damagedArea(const std::vector<SDL_Rect>& rects) {
  long long n = 0;
  for (const SDL_Rect& r : rects) n += area(r);
  return n;
}

std::vector<SDL_Rect> frameDamage(const FrameList& before, const FrameList& now) {
  std::vector<SDL_Rect> out;
  const SDL_Rect whole{0, 0, now.width, now.height};
  if (!before.valid || !now.valid || before.width != now.width || before.height != now.height ||
      !sameRect(before.clip, now.clip) || !(before.backdrop == now.backdrop) ||
      !sameAds(before.ads, now.ads)) {
    addDamage(out, whole);
    return out;
  }
  const std::vector<DrawItem>& a = before.items;
  const std::vector<DrawItem>& b = now.items;
  size_t next = 0;  // the first old picture not yet passed
  // With old A B C and new A C, A matches and next becomes 1; C is found at 2, so B's bounds are
  // damaged and next becomes 3. A new picture without a match leaves next alone, so the old ones
  // can still be matched by those after it. One that moved damages both places: the new bounds
  // here, the old ones when they are passed over.
  for (const DrawItem& item : b) {
    size_t found = a.size();
    const size_t end = std::min(a.size(), next + static_cast<size_t>(kLookAhead));
    for (size_t j = next; j < end; ++j)
      if (a[j] == item) {
        found = j;
        break;
      }
    if (found == a.size()) {
      addDamage(out, item.bounds);  // new, or changed
      continue;
    }
    for (size_t j = next; j < found; ++j) addDamage(out, a[j].bounds);  // gone, or changed
    next = found + 1;
  }
  for (size_t j = next; j < a.size(); ++j) addDamage(out, a[j].bounds);
  return out;
}

}  // namespace ov
