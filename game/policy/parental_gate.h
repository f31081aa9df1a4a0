// ParentalGate: the grown-up check before the game opens anything outside itself (a store
// page, the more-games search, the privacy page). A young child cannot read; a parent can.
//
// openOutside(world, url):
//   1. config "parentalGate" false: the address opens at once (device().openURL), as if there
//      were no gate;
//   2. a gate is already open: nothing (logged), the first request stays;
//   3. otherwise the prefab "prefabs/parental_gate.json" is copied over the scene, holding the
//      address. Without the prefab nothing opens (logged): the gate fails closed.
//
// The gate, from its creation:
//   1. three digits are drawn from the World's random numbers (0..9 each, repeats allowed) and
//      shown as words ("seven", "two", "four") on Words[0..2], from WordSprites[digit]; the
//      three Ticks are hidden;
//   2. Press(d) from its keypad (GateKey): every key plays the click through "BG"; the next
//      digit in order moves the count on and shows the tick of its word (Ticks[i], a mark
//      without words that the key was taken); after the third the gate closes, "parental
//      gate: passed" is logged and the address opens; a wrong digit closes it with
//      "parental gate: failed" and nothing opens;
//   3. Cancel() (its close button, the back key through FullScreen) closes it with
//      "parental gate: cancelled"; nothing opens.
// Closing destroys the gate's object. The gate tests no time scale, so it works over the
// paused quit dialog; its shade's collider sits above every other UI, so taps meant for it
// never reach a button behind it.
//
// Choices of this class: words rather than pictures (a reading adult passes, a child who knows
// digits by sight does not); a new set of digits each time; one wrong digit ends the try (the
// child gets no second guess, the parent just opens it again). `answer` holds the digits as
// text so a test can play the parent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace ov {

class Sprite;

// Opens `url` outside the game, through the gate when config "parentalGate" is on.
void openOutside(World& world, const std::string& url);

class ParentalGate : public Behaviour {
 public:
  std::vector<Handle<GameObject>> Words;             // the three word slots, left to right
  std::vector<std::shared_ptr<Sprite>> WordSprites;  // "zero" ... "nine"
  std::vector<Handle<GameObject>> Ticks;             // one per word, shown once it is entered
  std::string url;                                   // what opens when the gate is passed
  std::string answer;                                // the three digits, e.g. "724"
  int entered = 0;                                   // digits entered right so far

  static void describe(Describe<ParentalGate>& d);
  // The ParentalGate of the active object "ParentalGate", or nullptr.
  static ParentalGate* Of(World& world);

  // Draws the digits, shows their words and hides the ticks.
  void onCreate() override;
  // A keypad digit (0..9; any other value cancels).
  void Press(int digit);
  void Cancel();

 private:
  void close(const char* how);
};

}  // namespace ov
