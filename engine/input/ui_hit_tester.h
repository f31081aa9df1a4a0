// UIHitTester: marks an object of the on-screen interface for the pointer dispatcher.
//
// Field "blocksRaycasts" (default true). While the hit tester is enabled on an active object
// and blocksRaycasts is false, PointerDispatch skips that object's colliders when it looks
// for the topmost collider under the pointer: the pointer falls through to whatever lies
// below (presses, releases, clicks, enter and exit alike). A blocking hit tester, or a
// disabled one, changes nothing: the object's colliders take the pointer as any other.
// Colliders' own containment tests (Collider::contains) ignore hit testers.
#pragma once

#include "engine/core/describe.h"

namespace ov {

class UIHitTester : public Component {
 public:
  bool blocksRaycasts = true;

  static void describe(Describe<UIHitTester>& d) {
    d.field("blocksRaycasts", &UIHitTester::blocksRaycasts);
  }
};

}  // namespace ov
