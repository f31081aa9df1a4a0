// SaveImg: the moment of the photo. Save(), run by name from the scene data, hides the photo
// frame (Khunghih), so the picture shows the character alone. No image is written anywhere.
// A frame already hidden, or none set, changes nothing.
#pragma once

#include "engine/core/world.h"

namespace ov {

class SaveImg : public Behaviour {
 public:
  Handle<GameObject> Khunghih;  // the photo frame, may be empty

  static void describe(Describe<SaveImg>& d);

  // Deactivates Khunghih.
  void Save();
};

}  // namespace ov
