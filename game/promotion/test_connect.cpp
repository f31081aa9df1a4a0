/*
 * Repeats a connection probe without a loop of its own: onUpdate starts a request, its completion
 * schedules ActiveTest, and that clears Tested for a later onUpdate.
 */
#include "game/promotion/test_connect.h"

#include "engine/net/http.h"

namespace ov {

namespace {
constexpr float kReArmDelay = 1.5f;  // seconds from a probe's end to the next one's re-arm
}

void TestConnect::describe(Describe<TestConnect>& d) {
  d.field("Connected", &TestConnect::Connected);
  // The delayed call passes this name as text, so the two spellings must stay equal.
  d.method("ActiveTest", &TestConnect::ActiveTest);
}

TestConnect* TestConnect::Of(World& world) {
  GameObject* o = world.find("LoadAdsApp");
  return o ? o->getComponent<TestConnect>() : nullptr;
}

bool TestConnect::IsConnected(World& world) {
  TestConnect* t = Of(world);
  return t && t->Connected;
}

void TestConnect::onCreate() {
  probeUrl_ = world().config().text("publisher.probeUrl");
}

void TestConnect::onUpdate() {
  if (Tested) return;
  Tested = true;
  checkInternetConnection();
}

bool TestConnect::InternetConnect() {
  if (world().device().reachability() == Reachability::None) {
    Connected = false;
    return false;
  }
  return true;
}

void TestConnect::ActiveTest() {
  Tested = false;
}

void TestConnect::checkInternetConnection() {
  Http::getStatus(*this, probeUrl_, [this](const HttpTextResult& r) {
    Connected = r.ok;
    // Scheduled after failures too; otherwise the first failed probe would be the last and a
    // returning connection would go unnoticed.
    invoke("ActiveTest", kReArmDelay);
  });
}

}  // namespace ov
