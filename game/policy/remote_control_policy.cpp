/*
 * onCreate finds the record loader and the connection probe on one object, keeps handles to both
 * and sets the first state of the button and the popup. onUpdate then keeps only the button in
 * step with them, so a later change of PolicyShow does not move the popup. ShowPopup works apart
 * from both.
 */
#include "game/policy/remote_control_policy.h"

#include "game/policy/load_remote_policy.h"
#include "game/promotion/test_connect.h"

namespace ov {

void RemoteControlPolicy::describe(Describe<RemoteControlPolicy>& d) {
  d.field("BtPrivacy", &RemoteControlPolicy::BtPrivacy);
  d.field("PopUpPolicy_destroy", &RemoteControlPolicy::PopUpPolicy_destroy);
  d.field("PopUpPolicy2_dontDestroy", &RemoteControlPolicy::PopUpPolicy2_dontDestroy);
  d.method("ShowPopup", &RemoteControlPolicy::ShowPopup);
}

void RemoteControlPolicy::onCreate() {
  GameObject* app = world().find("LoadAdsApp");
  LoadRemotePolicy* rc = app ? app->getComponent<LoadRemotePolicy>() : nullptr;
  // The member TestConnect hides the type of the same name inside this class, hence the `class`
  // keyword.
  class TestConnect* tc = app ? app->getComponent<class TestConnect>() : nullptr;
  // Leaving here keeps both handles empty, which also makes onUpdate return early on every frame.
  if (!rc || !tc) return;
  RemoteCtrl = rc->handle<LoadRemotePolicy>();
  TestConnect = tc->handle<class TestConnect>();
  if (GameObject* b = BtPrivacy.get())
    b->setActive(rc->BtPrivacyShow == LoadRemotePolicy::ParentsControl::On);
  if (GameObject* p = PopUpPolicy_destroy.get())
    p->setActive(rc->PolicyShow == LoadRemotePolicy::PolicyControl::On);
}

void RemoteControlPolicy::onUpdate() {
  LoadRemotePolicy* rc = RemoteCtrl.get();
  class TestConnect* tc = TestConnect.get();
  GameObject* b = BtPrivacy.get();
  if (!rc || !tc || !b) return;
  const bool show = rc->BtPrivacyShow == LoadRemotePolicy::ParentsControl::On;
  // InternetConnect() runs before the flag is read because it can force Connected off.
  if (!tc->InternetConnect() || !tc->Connected) {
    if (b->activeInHierarchy()) b->setActive(false);
    return;
  }
  if (show && !b->activeSelf()) b->setActive(true);
  if (!show && b->activeSelf()) b->setActive(false);
}

void RemoteControlPolicy::ShowPopup() {
  if (GameObject* p = PopUpPolicy2_dontDestroy.get()) p->setActive(true);
}

}  // namespace ov
