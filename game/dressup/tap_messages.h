// TapMessages: the calls that a tap on a button of the dress-up level makes, as the scene
// data lists them (a picture button calls ChangeItem with its picture number, the camera
// button zooms in and slides the photo bar in, the shutter takes the photo, ...).
//
// On a click while the game runs (time scale not 0; nothing while paused), for each entry i
// of Methods in order:
//   1. the target is Targets[i] (an empty or missing entry: the button's own object); the
//      argument is Args[i] when given (a method without a parameter ignores it);
//   2. with Delays[i] above 0 the call waits that long on game time, else it runs at once;
//   3. it runs on every component of the target that describes the method, whether the
//      object is active or not (a hidden item still hears ChangeItem); a target with no such
//      method gives one log line "TapMessages: no <method> on '<object>'".
//
// Choices of this class: calls of one tap that fall due together run in list order; the
// pending calls go with the button (a scene load drops them).
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace ov {

class TapMessages : public Behaviour {
 public:
  std::vector<Handle<GameObject>> Targets;  // receiver of each call; empty: this object
  std::vector<std::string> Methods;         // the calls, in order
  std::vector<int> Args;                    // integer argument of each call, when given
  std::vector<float> Delays;                // seconds before each call, 0 when not given

  static void describe(Describe<TapMessages>& d);

  // Steps 1 to 3 above.
  void onClick() override;

 private:
  // Runs the earliest waiting call; scheduled by name once for each call that waits.
  void SendDue();
  void send(size_t i);

  struct Waiting {
    double due;  // game time
    size_t entry;
  };
  std::vector<Waiting> waiting_;  // in due order, ties in list order
};

}  // namespace ov
