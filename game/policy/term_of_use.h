// TermOfUse: a terms popup ("TermOfUse1", "TermOfUse2"; the back key closes them, "TermOfUse2"
// first). Its buttons call:
//   - OpenLinkHome(): with npt QUIL, the privacy page (config "publisher.privacyUrl") in the
//     browser, through the grown-up gate; an address that is not https (or http on the
//     loopback sample publisher) opens nothing (logged);
//   - PressOK(): loads "HomeLoading";
//   - ClosePopup(): deactivates the popup; DestroyPopup(): destroys it.
#pragma once

#include <cstdint>

#include "engine/core/world.h"

namespace ov {

class TermOfUse : public Behaviour {
 public:
  enum class NPT : int32_t { QUIL = 0 };

  NPT npt = NPT::QUIL;  // variant of the popup

  static void describe(Describe<TermOfUse>& d);

  void OpenLinkHome();
  void PressOK();
  void ClosePopup();
  void DestroyPopup();
};

}  // namespace ov
