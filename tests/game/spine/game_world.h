// A World set up as the game runs it (engine modules, game classes, content folders), with
// settings in memory and fake HTTP, plus helpers to build objects from inline scene JSON.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app.h"
#include "engine/camera/camera.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov::test {

class GameWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    AppOptions o;
    o.headless = true;
    o.testRun = true;
    std::string err;
    world = makeWorld(o, err);
    ASSERT_TRUE(world) << err;
    world->device().setEcho(false);
  }
  World& w() { return *world; }
  // Builds and adopts the objects of an inline scene; fails the test on a bad entry.
  void build(const std::string& json) {
    Json doc;
    std::string err;
    ASSERT_TRUE(parseJsonText(json, doc, err)) << err;
    SceneBuild b = buildScene(w(), doc, "inline.json");
    for (auto& e : b.errors) ADD_FAILURE() << e;
    for (auto& r : b.roots) w().adopt(r);
  }
  void frames(int n, float dt = 1 / 60.f) {
    for (int i = 0; i < n; ++i) {
      w().frame(dt);
      w().input().pointerDown = w().input().pointerUp = false;
    }
  }
  // A press and release at a world point, one frame each.
  void tap(Vec3 at) {
    w().input().pointerScreen = Camera::mainProjection(w()).worldToScreen(at);
    w().input().pointerDown = w().input().pointerHeld = true;
    frames(1);
    w().input().pointerUp = true;
    w().input().pointerHeld = false;
    frames(1);
  }
  GameObject& named(const std::string& n) {
    GameObject* o = w().find(n);
    if (!o)
      for (GameObject* g : w().objects())
        if (g->name() == n) o = g;
    EXPECT_NE(o, nullptr) << n;
    return *o;
  }
  std::unique_ptr<World> world;
};

}  // namespace ov::test
