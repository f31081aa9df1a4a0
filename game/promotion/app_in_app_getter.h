// The promotion catalogue: the publisher's other apps that the game can advertise, in three
// zones that the feeds fill (LoadAdsInApp, LoadAdsInApp_ZoneB) and the promotion tiles read.
//
//   zone AC    (games_zoneAC)     four store ids as one text + the whole 2x2 sheet picture;
//                                 read by the cycling tiles whose isFirst is set
//   zone ACEnd (games_zoneACEnd)  the same, from the end record; the other cycling tiles
//   zone B     (games_zoneB)      one store id + one quarter of a sheet; the quit dialog's
//                                 two single tiles
//
// The catalogue is the run's state (World::runState, one World is one run), not a process
// global, so every operation takes the World. It makes no requests and draws nothing.
//
// Writers size a zone (SetLengthGameZone*) and then push. Push rule, per zone with its own
// counter c and length n: c < n stores in slot c and counts on; otherwise (full) the entry
// goes to slot 0 and c becomes 1. Sizing replaces the slots with n empty ones and leaves the
// counter where it was, so a second sizing after one push writes the next entry to slot 1.
//
// Readers: GetGame_ZoneAC / GetGame_ZoneACEnd hand out slot 0 (nullptr while the zone has no
// slots or slot 0 is empty). GetGame_ZoneB picks in pairs:
//   1. no zone B slots: nullptr, nothing changes;
//   2. index := random 0..3 (the zone is meant to hold four entries, one per quarter);
//   3. checkForReapeat += 1;
//   4. second pick of a pair (checkForReapeat == 2): checkForReapeat := 0 and, while index
//      equals the pair's first pick (prevZoneUsed), index := random 0..2;
//   5. first pick: prevZoneUsed := index;
//   6. the entry in slot index, nullptr when empty or beyond the slots.
// So the second of a pair never repeats the first; the pair position lasts for the run.
//
// Entries are shared, not copied: a reader gets the GameInit held in the slot and only reads
// it. Its picture's texture is shared too; a behaviour that would change a downloaded
// picture's pixels works on its own copy of the texture. Nothing is ever cleared.
// Costs: every operation O(1) except sizing, O(n).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ov {

class Sprite;
class World;

// One catalogue entry.
class GameInit {
 public:
  std::string link;                 // zones AC/ACEnd: the four ids as received; zone B: one id
  std::shared_ptr<Sprite> imgShow;  // the sheet (AC/ACEnd) or a quarter (B); null when failed

  GameInit() = default;
  GameInit(std::string linkNew, std::shared_ptr<Sprite> sprite)
      : link(std::move(linkNew)), imgShow(std::move(sprite)) {}

  const std::string& GetLink() const { return link; }
  const std::shared_ptr<Sprite>& GetImage() const { return imgShow; }
  void SetLink(std::string s) { link = std::move(s); }
  void SetImage(std::shared_ptr<Sprite> img) { imgShow = std::move(img); }
  void ShowInfo() const {}
};

using GameEntry = std::shared_ptr<GameInit>;  // nullptr: an empty slot or no entry

class AppInAppGetter {
 public:
  // The run's catalogue.
  struct RunState {
    std::vector<GameEntry> games_zoneAC;     // zone AC slots (none until sized)
    std::vector<GameEntry> games_zoneB;      // zone B slots
    std::vector<GameEntry> games_zoneACEnd;  // zone ACEnd slots
    int LengthZoneAC = 0;                    // slots of zone AC, 0 until sized
    int LengthZoneB = 0;                     // slots of zone B
    int LengthZoneACEnd = 0;                 // slots of zone ACEnd
    int CountGameIDPush_ZoneAC = 0;          // the slot the next zone AC push writes
    int CountGameIDPush_ZoneACEnd = 0;       // the same for zone ACEnd
    int CountGameIDPush_ZoneB = 0;           // the same for zone B
    int indexGame_ZoneB = 0;                 // slot of the latest zone B pick
    int checkForReapeat = 0;                 // 0 before a pair's first pick, 1 after it
    int prevZoneUsed = 0;                    // slot of the current pair's first pick
  };

  static RunState& state(World& world);

  // A negative length is taken as 0.
  static void SetLengthGameZoneAC(World& world, int length);
  static void SetLengthGameZoneACEnd(World& world, int length);
  static void SetLengthGameZoneB(World& world, int length);

  static void PushGame_ZoneAC(World& world, std::string IdApp, std::shared_ptr<Sprite> imgAds);
  static void PushGame_ZoneACEnd(World& world, std::string IdApp, std::shared_ptr<Sprite> imgAds);
  static void PushGame_ZoneB(World& world, std::string IdApp, std::shared_ptr<Sprite> imgAds);

  static GameEntry GetGame_ZoneAC(World& world);
  static GameEntry GetGame_ZoneACEnd(World& world);
  static GameEntry GetGame_ZoneB(World& world);
};

}  // namespace ov
