/*
 * Checks the catalogue of promoted games: three zones that are sized, filled by pushes and read by
 * getters, with all state kept per World. Zones AC and ACEnd hand out slot 0, while zone B picks a
 * random slot and works in pairs, so that two picks in a row differ. The zone B tests reseed the
 * device and set the pairing fields directly to reach a given point of a pair.
 */
#include "game/promotion/app_in_app_getter.h"

#include <set>

#include "engine/render/sprite.h"
#include "tests/game/promotion/promotion_world.h"

namespace ov::test {
namespace {

using Getter = AppInAppGetter;

class CatalogueTest : public PromotionWorld {
 protected:
  Getter::RunState& s() { return Getter::state(w()); }
  void fillZoneB(int n) {
    Getter::SetLengthGameZoneB(w(), n);
    for (int i = 0; i < n; ++i) Getter::PushGame_ZoneB(w(), "id" + std::to_string(i), nullptr);
  }
  // The slot a zone B pick came from (-1 for none).
  int pickB() {
    // Links made by fillZoneB() look like "id3", so the character at index 2 is the slot number.
    // This holds for up to ten entries.
    GameEntry e = Getter::GetGame_ZoneB(w());
    if (!e) return -1;
    return e->GetLink()[2] - '0';
  }
};

TEST_F(CatalogueTest, BeforeAnyFeedEveryGetterReturnsNoneAndZoneBPairingStaysPut) {
  EXPECT_EQ(Getter::GetGame_ZoneAC(w()), nullptr);
  EXPECT_EQ(Getter::GetGame_ZoneACEnd(w()), nullptr);
  // The odd number of calls matters: if an empty zone still flipped the pairing flag, three calls
  // would leave it at 1.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Getter::GetGame_ZoneB(w()), nullptr);
  EXPECT_EQ(s().checkForReapeat, 0);
  EXPECT_EQ(s().prevZoneUsed, 0);
}

TEST_F(CatalogueTest, TheCatalogueIsTheRunsStateNotTheProcesss) {
  Getter::SetLengthGameZoneAC(w(), 2);
  Getter::PushGame_ZoneAC(w(), "a,b,c,d", nullptr);
  // A second World must not see what was pushed into the first, so the catalogue cannot live in
  // plain static variables.
  World other;
  EXPECT_EQ(Getter::GetGame_ZoneAC(other), nullptr);
  EXPECT_EQ(Getter::GetGame_ZoneAC(w())->GetLink(), "a,b,c,d");
}

TEST_F(CatalogueTest, PushRuleAndResizing) {
  // Two slots, one push: slot 0 is handed out, slot 1 stays empty.
  Getter::SetLengthGameZoneAC(w(), 2);
  Getter::PushGame_ZoneAC(w(), "first", nullptr);
  ASSERT_NE(Getter::GetGame_ZoneAC(w()), nullptr);
  EXPECT_EQ(Getter::GetGame_ZoneAC(w())->GetLink(), "first");
  EXPECT_EQ(s().games_zoneAC[1], nullptr);
  // A full zone wraps to slot 0, the push after it goes to slot 1.
  Getter::PushGame_ZoneAC(w(), "second", nullptr);
  // With two slots, "second" goes to slot 1 and "third" wraps round to slot 0, which is the slot
  // the getter reads.
  Getter::PushGame_ZoneAC(w(), "third", nullptr);
  EXPECT_EQ(Getter::GetGame_ZoneAC(w())->GetLink(), "third");
  Getter::PushGame_ZoneAC(w(), "fourth", nullptr);
  EXPECT_EQ(s().games_zoneAC[1]->GetLink(), "fourth");
  // Sizing again keeps the counter: the next push lands in slot 1, slot 0 is empty.
  Getter::SetLengthGameZoneACEnd(w(), 2);
  Getter::PushGame_ZoneACEnd(w(), "x", nullptr);
  Getter::SetLengthGameZoneACEnd(w(), 2);
  Getter::PushGame_ZoneACEnd(w(), "y", nullptr);
  EXPECT_EQ(Getter::GetGame_ZoneACEnd(w()), nullptr);
  EXPECT_EQ(s().games_zoneACEnd[1]->GetLink(), "y");
  EXPECT_EQ(s().LengthZoneACEnd, 2);
}

TEST_F(CatalogueTest, AFailedDownloadsEntryIsHandedOutWithNothingToShow) {
  Getter::SetLengthGameZoneAC(w(), 2);
  // An empty link with no picture still takes a slot, so callers must check the picture and not
  // just the entry.
  Getter::PushGame_ZoneAC(w(), "", nullptr);
  GameEntry e = Getter::GetGame_ZoneAC(w());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetLink(), "");
  EXPECT_EQ(e->GetImage(), nullptr);
}

TEST_F(CatalogueTest, APushIntoAZoneNeverSizedKeepsNothing) {
  Getter::PushGame_ZoneB(w(), "lost", nullptr);
  EXPECT_EQ(Getter::GetGame_ZoneB(w()), nullptr);
  // A negative length is stored as 0.
  Getter::SetLengthGameZoneB(w(), -3);
  EXPECT_EQ(s().LengthZoneB, 0);
}

TEST_F(CatalogueTest, TheSecondPickOfAPairNeverRepeatsTheFirstForAnySeed) {
  fillZoneB(4);
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    w().device().seed(seed);
    // Clears the pairing flag so that the next pick counts as the first of a pair whatever the
    // previous seed left behind. After both picks the flag is back at 0 and prevZoneUsed still
    // holds the first slot.
    s().checkForReapeat = 0;
    int a = pickB(), b = pickB();
    ASSERT_NE(a, b) << "seed " << seed;
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(s().checkForReapeat, 0);
    EXPECT_EQ(s().prevZoneUsed, a);
  }
}

TEST_F(CatalogueTest, AfterAFirstPickOfThreeTheSecondIsZeroOneOrTwo) {
  fillZoneB(4);
  std::set<int> seen;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    w().device().seed(seed);
    // Puts the state where a first pick of slot 3 would leave it, so this one call is the second
    // pick.
    s().checkForReapeat = 1;
    s().prevZoneUsed = 3;
    int b = pickB();
    ASSERT_NE(b, 3);
    seen.insert(b);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(CatalogueTest, WithThreeEntriesAPickOfSlotThreeIsNone) {
  fillZoneB(3);
  bool sawNone = false;
  for (uint32_t seed = 1; seed <= 100 && !sawNone; ++seed) {
    w().device().seed(seed);
    // Index 3 is one past the last of three entries and must read as no entry. The index is
    // checked too, so a none with another cause does not count; the loop ends at the first seed
    // that shows it.
    sawNone = pickB() == -1 && s().indexGame_ZoneB == 3;
  }
  EXPECT_TRUE(sawNone);
}

}  // namespace
}  // namespace ov::test
