// The dress-up: the child picks clothes and accessories by group, zooms in and takes a photo.
//
// CloseCapture: closes the capture view after the photo and brings the level's buttons back.
//
// CloseCap(), run by name from the scene data, only while the game runs (time scale not 0):
//   1. Panel deactivated, when set;
//   2. the click through "BG";
//   3. gr (the capture view) deactivated;
//   4. gr_button (the button group) activated.
// While the game is paused it does nothing at all.
#pragma once

#include "engine/core/world.h"

namespace ov {

class CloseCapture : public Behaviour {
 public:
  Handle<GameObject> gr;         // the capture view, hidden on closing
  Handle<GameObject> gr_button;  // the level's button group, shown on closing
  Handle<GameObject> Panel;      // an extra panel hidden on closing, may be empty

  static void describe(Describe<CloseCapture>& d);

  // Closes the capture view (see above).
  void CloseCap();
};

}  // namespace ov
