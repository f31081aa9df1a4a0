/*
 * Feeds size a zone and push entries into it; tiles read them back as shared pointers. The zones
 * use the same three helpers, which work on whichever slots, length and counter they are given,
 * all held in the World's run state. Reading zone AC or ACEnd changes nothing, but a zone B read
 * moves the pair state, so the number and order of those calls matter.
 */
#include "game/promotion/app_in_app_getter.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/sprite.h"

namespace ov {

namespace {

void size(std::vector<GameEntry>& slots, int& lengthField, int length) {
  length = std::max(length, 0);
  // The length field and the vector size must stay equal, because push checks its index against
  // the field and then writes to the vector.
  lengthField = length;
  slots.assign(static_cast<size_t>(length), nullptr);
}

void push(std::vector<GameEntry>& slots, int length, int& counter, GameEntry entry) {
  // With length 2, pushes go to slots 0, 1, 0, 1: the third replaces the first entry and leaves
  // the counter at 1.
  if (counter < length) {
    slots[static_cast<size_t>(counter)] = std::move(entry);
    ++counter;
    return;
  }
  // Full (or never sized): start again at slot 0. A zone with no slots keeps nothing.
  counter = 0;
  if (!slots.empty()) slots[0] = std::move(entry);
  counter = 1;
}

GameEntry slot(const std::vector<GameEntry>& slots, int index) {
  // Zone B indexes run up to 3 whatever its size, so a zone of two slots gives nullptr for picks 2
  // and 3.
  if (index < 0 || static_cast<size_t>(index) >= slots.size()) return nullptr;
  return slots[static_cast<size_t>(index)];
}

}  // namespace

AppInAppGetter::RunState& AppInAppGetter::state(World& world) {
  return world.runState<RunState>();
}

void AppInAppGetter::SetLengthGameZoneAC(World& w, int length) {
  RunState& s = state(w);
  size(s.games_zoneAC, s.LengthZoneAC, length);
}

void AppInAppGetter::SetLengthGameZoneACEnd(World& w, int length) {
  RunState& s = state(w);
  size(s.games_zoneACEnd, s.LengthZoneACEnd, length);
}

void AppInAppGetter::SetLengthGameZoneB(World& w, int length) {
  RunState& s = state(w);
  size(s.games_zoneB, s.LengthZoneB, length);
}

void AppInAppGetter::PushGame_ZoneAC(World& w, std::string IdApp, std::shared_ptr<Sprite> img) {
  RunState& s = state(w);
  push(s.games_zoneAC, s.LengthZoneAC, s.CountGameIDPush_ZoneAC,
       std::make_shared<GameInit>(std::move(IdApp), std::move(img)));
}

void AppInAppGetter::PushGame_ZoneACEnd(World& w, std::string IdApp, std::shared_ptr<Sprite> img) {
  RunState& s = state(w);
  push(s.games_zoneACEnd, s.LengthZoneACEnd, s.CountGameIDPush_ZoneACEnd,
       std::make_shared<GameInit>(std::move(IdApp), std::move(img)));
}

void AppInAppGetter::PushGame_ZoneB(World& w, std::string IdApp, std::shared_ptr<Sprite> img) {
  RunState& s = state(w);
  push(s.games_zoneB, s.LengthZoneB, s.CountGameIDPush_ZoneB,
       std::make_shared<GameInit>(std::move(IdApp), std::move(img)));
}

GameEntry AppInAppGetter::GetGame_ZoneAC(World& w) {
  RunState& s = state(w);
  if (s.LengthZoneAC == 0) return nullptr;
  return slot(s.games_zoneAC, 0);
}

GameEntry AppInAppGetter::GetGame_ZoneACEnd(World& w) {
  return slot(state(w).games_zoneACEnd, 0);
}

GameEntry AppInAppGetter::GetGame_ZoneB(World& w) {
  RunState& s = state(w);
  if (s.LengthZoneB == 0) return nullptr;
  Device& d = w.device();
  // The upper bound is exclusive, so this draws 0 to 3.
  s.indexGame_ZoneB = d.randomInt(0, 4);
  ++s.checkForReapeat;
  // The counter reaches 2 on the second pick of a pair. If the first was 2 and this one is also 2,
  // it is drawn again from 0 to 2 until it gives 0 or 1. The narrower range still holds at least
  // two slots that differ from the first, so the loop can end. Slot 3 can come second only from
  // the draw above.
  if (s.checkForReapeat == 2) {
    s.checkForReapeat = 0;
    while (s.indexGame_ZoneB == s.prevZoneUsed) s.indexGame_ZoneB = d.randomInt(0, 3);
  } else {
    // The slot number is remembered, not the entry, so two slots holding the same app would still
    // count as different.
    s.prevZoneUsed = s.indexGame_ZoneB;
  }
  return slot(s.games_zoneB, s.indexGame_ZoneB);
}

}  // namespace ov
