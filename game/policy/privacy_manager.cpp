/*
 * The notice frame depends on a stored setting, while the popup is switched on and off by button
 * number and stores nothing. onStart reads the setting that button 1 writes, so an acknowledged
 * notice stays hidden the next time a scene starts.
 */
#include "game/policy/privacy_manager.h"

namespace ov {

void PrivacyManager::describe(Describe<PrivacyManager>& d) {
  d.field("popPrivacy", &PrivacyManager::popPrivacy);
  d.field("framePrivacy", &PrivacyManager::framePrivacy);
  d.method("TriggerButtons", &PrivacyManager::TriggerButtons);
}

void PrivacyManager::onStart() {
  // Any stored value other than 1 leaves the frame showing.
  if (GameObject* f = framePrivacy.get())
    f->setActive(world().settings().getInt("PrivacyFrame") != 1);
}

void PrivacyManager::TriggerButtons(int but) {
  switch (but) {
    case 0:
      if (GameObject* p = popPrivacy.get()) p->setActive(true);
      break;
    case 1:
      world().settings().setInt("PrivacyFrame", 1);
      if (GameObject* f = framePrivacy.get()) f->setActive(false);
      break;
    case 2:
      if (GameObject* p = popPrivacy.get()) p->setActive(false);
      break;
    default:
      break;
  }
}

}  // namespace ov
