/*
 * Steps whole World frames and checks what a ParticleEmitter lets out: how many particles, their
 * age, place and look, and when the emitter's object goes away. A test passes emitter fields as
 * JSON to make(), advances time with frames() and reads particles(). Gtest builds a new fixture,
 * and so a new World, for each test, but passes of a loop inside one test share it and must
 * destroy their emitter. A burst born in the first frame still has age 0 after it, so lifetimes
 * are counted from the following frame.
 */
#include "engine/fx/particle_emitter.h"

#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/register.h"
#include "engine/render/register.h"
#include "engine/render/texture.h"

namespace ov {
namespace {

constexpr float kFrame = 1 / 60.f;

// A World with effects; emitters are built from inline scene JSON at the origin.
class Emitters : public ::testing::Test {
 protected:
  void SetUp() override {
    w.device().setEcho(false);
    registerRender(w);
    registerFx(w);
    w.assets().put("art/spark.png", Texture::create(4, 4));
  }
  // An object "fx" at `position` with one emitter of these fields.
  ParticleEmitter& make(const std::string& fields, Vec3 position = {}) {
    // `fields` is pasted as it stands after the type, so it must be one or more JSON pairs,
    // separated by commas, with none at the end.
    Json doc = Json::parse(R"({"objects": [{"name": "fx", "components": [
        {"type": "ParticleEmitter", )" +
                           fields + "}]}]}");
    doc["objects"][0]["position"] = {position.x, position.y};
    SceneBuild b = buildScene(w, doc, "fx.json");
    // An EXPECT, because gtest's ASSERT macros return without a value and this function returns a
    // reference. If the build gave no roots, the at(0) below throws.
    EXPECT_TRUE(b.ok()) << (b.ok() ? "" : b.errors[0]);
    w.adopt(b.roots.at(0));
    return *b.roots[0]->getComponent<ParticleEmitter>();
  }
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) w.frame(dt);
  }

  World w;
};

TEST_F(Emitters, BurstComesWholeInTheFirstStepAtTheEmitter) {
  ParticleEmitter& e = make(R"("burst": 12, "rate": 0, "duration": 0)", {1, 2});
  EXPECT_TRUE(e.isEmitting());
  EXPECT_TRUE(e.particles().empty());
  frames(1);
  ASSERT_EQ(e.particles().size(), 12u);
  for (const Particle& p : e.particles()) {
    EXPECT_EQ(p.position, Vec3(1, 2));
    EXPECT_EQ(p.age, 0);
  }
  EXPECT_FALSE(e.isEmitting());
  frames(10);
  EXPECT_EQ(e.particles().size(), 12u);
}

TEST_F(Emitters, RateEmitsTheSameCountWhateverTheFrameLength) {
  for (float dt : {1 / 60.f, 1 / 25.f, 0.1f}) {
    SCOPED_TRACE(dt);
    ParticleEmitter& e = make(R"("rate": 30, "duration": 1, "lifetime": 10)");
    frames(1, dt);  // emission begins
    // Gives 60, 25 or 10 frames for the one second of emission, plus one to pass its end despite
    // rounding.
    frames(int(std::lround(1 / dt)) + 1, dt);
    EXPECT_EQ(e.particles().size(), 30u);
    EXPECT_FALSE(e.isEmitting());
    // Born one every 1/30 s: the ages step by that much.
    const auto& ps = e.particles();
    // At 0.1 s a frame, three births fall inside one step, so each particle must get its own age
    // and not that of the frame.
    EXPECT_NEAR(ps[0].age - ps[1].age, 1 / 30.f, 1e-4);
    w.destroy(e.gameObject());
  }
}

TEST_F(Emitters, ParticlesAgeOutAndFadeAndGrowOverTheirLife) {
  ParticleEmitter& e = make(R"("burst": 5, "rate": 0, "duration": 0, "lifetime": 0.5,
      "alphaStart": 1, "alphaEnd": 0, "sizeStart": 0.2, "sizeEnd": 1)");
  frames(1);
  // 15 frames are 0.25 s, half of the 0.5 s life: alpha is halfway from 1 to 0, and size is 0.2 +
  // 0.8 * 0.5 = 0.6.
  frames(15);
  ASSERT_EQ(e.particles().size(), 5u);
  EXPECT_NEAR(e.particles()[0].alpha, 0.5f, 1e-4);
  EXPECT_NEAR(e.particles()[0].size, 0.6f, 1e-4);
  // 29 frames of age are 0.483 s, just inside the lifetime; the two frames after that make 0.517
  // s, just past it.
  frames(14);
  EXPECT_EQ(e.particles().size(), 5u);
  frames(2);
  EXPECT_TRUE(e.particles().empty());
  EXPECT_FALSE(e.isAlive());
  EXPECT_TRUE(w.find("fx")) << "not told to destroy itself";
}

TEST_F(Emitters, ParticlesFlyInWorldSpaceUnderGravity) {
  ParticleEmitter& e = make(R"("burst": 1, "rate": 0, "duration": 0, "lifetime": 5,
      "direction": 0, "spread": 0, "speedMin": 2, "speedMax": 2, "gravity": 10)",
                            {1, 0});
  e.gameObject().setRotation(90);  // the direction turns with the emitter: straight up
  frames(1);
  e.gameObject().setPosition({-3, -3});  // born particles do not follow
  frames(30);
  ASSERT_EQ(e.particles().size(), 1u);
  const Particle& p = e.particles()[0];
  EXPECT_NEAR(p.position.x, 1, 1e-4);
  // v*t - g*t^2/2 at 0.5 s: 1 - 1.25 = -0.25. Plain Euler steps at 60 frames a second would be off
  // by about 0.04, far outside the tolerance.
  EXPECT_NEAR(p.position.y, 2 * 0.5f - 5 * 0.25f, 1e-3);
  // The speed upward is now 2 - 10 * 0.5 = -3, so the particle falls, yet it keeps the rotation it
  // was born with.
  EXPECT_FLOAT_EQ(p.rotation, 90);
}

TEST_F(Emitters, DestroyWhenDoneRemovesTheObjectAfterTheLastParticle) {
  // A 0.2 s lifetime is 12 frames, and the 0.5 s of emission in "rate" adds 30. Both rows allow
  // two frames more, and the check below gives one frame either way.
  const struct {
    const char* label;
    const char* fields;
    int framesToDestroy;  // -1: never within 2 s
  } cases[] = {
      {"burst", R"("burst": 3, "duration": 0, "lifetime": 0.2, "destroyWhenDone": true)", 14},
      {"rate", R"("rate": 10, "duration": 0.5, "lifetime": 0.2, "destroyWhenDone": true)", 44},
      {"nothing lives", R"("burst": 3, "duration": 0, "lifetime": -1, "destroyWhenDone": true)", 1},
      {"looping", R"("burst": 3, "duration": 0.3, "loop": true, "lifetime": 0.2,
          "destroyWhenDone": true)",
       -1},
      {"not asked", R"("burst": 3, "duration": 0, "lifetime": 0.2)", -1},
      {"never played", R"("burst": 3, "duration": 0, "lifetime": 0.2, "destroyWhenDone": true,
          "playOnAwake": false)",
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A handle and not a reference, since the object may be destroyed during the loop; it then
    // tests false.
    Handle<GameObject> fx = make(c.fields).gameObject().handle();
    int n = 0;
    while (fx && n < 120) {
      w.frame(kFrame);
      ++n;
    }
    if (c.framesToDestroy < 0) {
      EXPECT_TRUE(fx);
      w.destroy(*fx.get());
    } else {
      EXPECT_FALSE(fx);
      EXPECT_NEAR(n, c.framesToDestroy, 1);
    }
    // Lets the destruction take effect before the next case makes another "fx".
    w.frame(kFrame);
  }
}

TEST_F(Emitters, StoppedEmissionLetsParticlesRunOutThenDestroys) {
  ParticleEmitter& e = make(R"("rate": 60, "duration": 10, "lifetime": 0.25,
      "destroyWhenDone": true)");
  Handle<GameObject> fx = e.gameObject().handle();
  frames(30);
  EXPECT_GT(e.particles().size(), 10u);
  EXPECT_TRUE(w.callMethod(e, "stop"));
  // The lifetime is 15 frames, so 14 frames after the stop the newest particle still holds the
  // object; two more let it go, long before the 10 s duration ends.
  frames(14);
  EXPECT_TRUE(fx);
  frames(2);
  EXPECT_FALSE(fx);
}

TEST_F(Emitters, TimeScaleZeroHoldsEmissionAndParticles) {
  ParticleEmitter& e = make(R"("burst": 4, "rate": 20, "duration": 1, "lifetime": 1,
      "spread": 360, "speedMin": 1, "speedMax": 2)");
  w.time().timeScale = 0;
  frames(20);
  EXPECT_TRUE(e.particles().empty()) << "the burst waits too";
  w.time().timeScale = 1;
  frames(10);
  // A copy, since the emitter's own vector is what the next frames could change. The comparison
  // below is exact: a step of no time must not move anything.
  const std::vector<Particle> before = e.particles();
  w.time().timeScale = 0;
  frames(60);
  ASSERT_EQ(e.particles().size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(e.particles()[i].position, before[i].position);
    EXPECT_EQ(e.particles()[i].age, before[i].age);
  }
}

TEST_F(Emitters, LoopingRepeatsTheBurstEveryCycle) {
  // The lifetime of 10 s outlasts the test, so the count is the sum of the bursts: 4 at the start,
  // 8 more by the end.
  ParticleEmitter& e = make(R"("burst": 4, "rate": 0, "duration": 0.5, "loop": true,
      "lifetime": 10)");
  frames(1);
  EXPECT_EQ(e.particles().size(), 4u);
  frames(61);  // 1.017 s: bursts at 0.5 and 1.0
  EXPECT_EQ(e.particles().size(), 12u);
  EXPECT_TRUE(e.isEmitting());
}

TEST_F(Emitters, AFixedSeedRepeatsARunExactly) {
  // Each run has its own World, so the seed set on its device is the only thing that differs
  // between runs. The fields not set here, such as the rate, keep their defaults.
  auto run = [](uint32_t seed) {
    World world;
    world.device().setEcho(false);
    registerFx(world);
    world.device().seed(seed);
    auto& e = world.create("fx").addComponent<ParticleEmitter>();
    e.burst = 20;
    e.spread = 360;
    e.speedMin = 1;
    e.speedMax = 3;
    e.gravity = 2;
    for (int i = 0; i < 20; ++i) world.frame(kFrame);
    std::vector<Vec3> out;
    for (const Particle& p : e.particles()) out.push_back(p.position);
    return out;
  };
  const auto a = run(7);
  EXPECT_EQ(a.size(), 20u + 3u);  // the burst, then 10 a second for 19 frames
  EXPECT_EQ(a, run(7));
  EXPECT_NE(a, run(8));
}

TEST_F(Emitters, CapsAndBadValuesStayBounded) {
  // Without the cap a single step would have to make a billion particles.
  ParticleEmitter& flood = make(R"("rate": 1e12, "burst": 1000000000, "duration": 5,
      "maxParticles": 50, "lifetime": 1)");
  frames(3);
  EXPECT_EQ(flood.particles().size(), 50u);
  w.destroy(flood.gameObject());
  ParticleEmitter& odd = make(R"("rate": -5, "burst": -3, "lifetime": 1, "sizeStart": -1,
      "alphaStart": 7, "spread": 9000)");
  frames(3);
  EXPECT_TRUE(odd.particles().empty());
  // A negative rate and burst count as none, so one particle is asked for by hand to see the start
  // values: size -1 is held at 0 and alpha 7 at 1.
  odd.burst = 1;
  odd.play();
  frames(1);
  ASSERT_EQ(odd.particles().size(), 1u);
  EXPECT_EQ(odd.particles()[0].size, 0);
  EXPECT_EQ(odd.particles()[0].alpha, 1);
}

TEST_F(Emitters, PlayOnAwakeDisableAndCopiesOfATemplate) {
  ParticleEmitter& e = make(R"("burst": 3, "duration": 0, "playOnAwake": false,
      "sortingLayer": "Particle", "sortingOrder": 4, "sprite": "art/spark.png")");
  EXPECT_FALSE(e.isEmitting());
  EXPECT_TRUE(e.sprite);
  frames(2);
  EXPECT_TRUE(e.particles().empty());
  EXPECT_TRUE(w.callMethod(e, "play"));
  frames(1);
  EXPECT_EQ(e.particles().size(), 3u);
  // Layer "Particle" ranks 1, one above "Default"; the 4 is the sortingOrder from the JSON.
  EXPECT_EQ(e.sortKey(), (SortKey{1, 4, 0}));
  ASSERT_EQ(FxSystem::of(w)->emitters().size(), 1u);

  // Deactivating drops the live particles at once, with no frame in between, and takes the emitter
  // off the system's list.
  e.gameObject().setActive(false);
  EXPECT_TRUE(e.particles().empty());
  EXPECT_TRUE(FxSystem::of(w)->emitters().empty());

  // A copy (a touch effect made where the finger is) keeps the fields and emits there.
  GameObject* copy = w.instantiate(e.gameObject(), Vec3(2, 3));
  ASSERT_TRUE(copy);
  // The template is inactive by now and has playOnAwake off, so the copy is switched on and played
  // by hand.
  copy->setActive(true);
  auto* ce = copy->getComponent<ParticleEmitter>();
  EXPECT_EQ(ce->sprite, e.sprite);
  ce->play();
  frames(1);
  ASSERT_EQ(ce->particles().size(), 3u);
  EXPECT_EQ(ce->particles()[0].position, Vec3(2, 3));
}

}  // namespace
}  // namespace ov
