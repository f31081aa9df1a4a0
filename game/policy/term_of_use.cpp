/*
 * The popup's buttons land here, and each method acts by itself with no order between them.
 * OpenLinkHome checks the configured address before passing it to openOutside, which decides
 * whether a gate is shown first.
 */
#include "game/policy/term_of_use.h"

#include "game/policy/parental_gate.h"

namespace ov {

namespace {
bool startsWith(const std::string& s, const char* p) {
  // Searching backwards from position 0 can match only at the start, so the rest of the text is
  // not scanned.
  return s.rfind(p, 0) == 0;
}
}  // namespace

void TermOfUse::describe(Describe<TermOfUse>& d) {
  d.field("npt", &TermOfUse::npt);
  d.method("OpenLinkHome", &TermOfUse::OpenLinkHome);
  d.method("PressOK", &TermOfUse::PressOK);
  d.method("ClosePopup", &TermOfUse::ClosePopup);
  d.method("DestroyPopup", &TermOfUse::DestroyPopup);
}

void TermOfUse::OpenLinkHome() {
  if (npt != NPT::QUIL) return;
  const std::string url = world().config().text("publisher.privacyUrl");
  // The loopback forms include the character after the host, so a longer host name that begins
  // with the same digits does not match.
  if (!startsWith(url, "https://") && !startsWith(url, "http://127.0.0.1:") &&
      !startsWith(url, "http://127.0.0.1/")) {
    world().log("privacy page: not an https address '" + url.substr(0, 80) + "'");
    return;
  }
  openOutside(world(), url);
}

void TermOfUse::PressOK() {
  world().loadScene("HomeLoading");
}

void TermOfUse::ClosePopup() {
  gameObject().setActive(false);
}

void TermOfUse::DestroyPopup() {
  world().destroy(gameObject());
}

}  // namespace ov
