// RemoteControlPolicy: shows the scene's privacy button and policy popup as the remote control
// record (LoadRemotePolicy of "LoadAdsApp") and the online flag (TestConnect) say.
//
// When created (nothing at all, now or later, without "LoadAdsApp"):
//   1. take LoadRemotePolicy as RemoteCtrl and TestConnect;
//   2. BtPrivacy active exactly when BtPrivacyShow is On;
//   3. PopUpPolicy_destroy, when set, active exactly when PolicyShow is On (decided once).
// Every frame, in this order:
//   1. InternetConnect() false (no network: the flag is forced off): BtPrivacy off if active;
//   2. else not Connected: BtPrivacy off if active;
//   3. Connected, BtPrivacyShow On, BtPrivacy inactive: on;
//   4. Connected, BtPrivacyShow Off, BtPrivacy active: off.
// So the button shows exactly while there is a network, the last probe succeeded and the
// record allows it. ShowPopup() (by name, from a button) activates PopUpPolicy2_dontDestroy.
#pragma once

#include "engine/core/world.h"

namespace ov {

class LoadRemotePolicy;
class TestConnect;

class RemoteControlPolicy : public Behaviour {
 public:
  Handle<GameObject> BtPrivacy;                 // the privacy button
  Handle<GameObject> PopUpPolicy_destroy;       // policy popup at scene start, may be empty
  Handle<GameObject> PopUpPolicy2_dontDestroy;  // policy popup on demand

  static void describe(Describe<RemoteControlPolicy>& d);

  void onCreate() override;
  void onUpdate() override;

 private:
  void ShowPopup();

  Handle<LoadRemotePolicy> RemoteCtrl;    // the record loader of "LoadAdsApp"
  Handle<class TestConnect> TestConnect;  // the probe of "LoadAdsApp"
};

}  // namespace ov
