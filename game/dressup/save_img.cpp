/*
 * Hides the object in Khunghih when Save is called by name; an empty handle is passed over.
 */
#include "game/dressup/save_img.h"

namespace ov {

void SaveImg::describe(Describe<SaveImg>& d) {
  d.field("Khunghih", &SaveImg::Khunghih);
  d.method("Save", &SaveImg::Save);
}

void SaveImg::Save() {
  if (GameObject* frame = Khunghih.get()) frame->setActive(false);
}

}  // namespace ov
