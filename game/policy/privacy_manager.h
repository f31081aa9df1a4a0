// PrivacyManager: the privacy notice frame, shown until the player acknowledges it once (the
// stored key "PrivacyFrame" = 1 keeps it away in every later scene and run), and the privacy
// popup that buttons open and close.
//
//   - before its first frame: framePrivacy active unless "PrivacyFrame" reads 1;
//   - TriggerButtons(0): popPrivacy on; (1): "PrivacyFrame" := 1, then framePrivacy off;
//     (2): popPrivacy off; any other value: nothing.
// The buttons reach TriggerButtons by message with their own argument (MessageButton).
#pragma once

#include "engine/core/world.h"

namespace ov {

class PrivacyManager : public Behaviour {
 public:
  static void describe(Describe<PrivacyManager>& d);

  void onStart() override;
  void TriggerButtons(int but);

 private:
  Handle<GameObject> popPrivacy;    // the privacy popup
  Handle<GameObject> framePrivacy;  // the notice frame shown until acknowledged
};

}  // namespace ov
