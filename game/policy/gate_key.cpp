/*
 * Climbs from the key's own object through its parents and gives the digit to the first
 * ParentalGate found.
 */
#include "game/policy/gate_key.h"

#include "game/policy/parental_gate.h"

namespace ov {

void GateKey::describe(Describe<GateKey>& d) {
  d.field("digit", &GateKey::digit);
}

void GateKey::onPress() {
  for (GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* gate = o->getComponent<ParentalGate>()) {
      gate->Press(digit);
      return;
    }
}

}  // namespace ov
