/*
 * Checks the ways of reaching a component later or by name: deferred and repeating calls,
 * messages, and tweens with a completion callback. Calls and tweens advance on game time as
 * World::frame runs, so the tests count frames, stop timeScale, or destroy objects midway and then
 * look at the Recorder's counters. The OneClock test builds its own worlds to compare a tween with
 * a call at several frame rates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "recorder.h"

namespace ov::test {
namespace {

constexpr float kFrame = 0.1f;

class Calls : public ::testing::Test {
 protected:
  void SetUp() override {
    prepare(w);
    o = &w.create("o");
    r = &o->addComponent<Recorder>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.frame(kFrame);
  }
  World w;
  GameObject* o;
  Recorder* r;
};

TEST_F(Calls, DeferredCallRunsOnceOnGameTimeAndStandsStillAtTimeScaleZero) {
  // The delay falls between the second frame (0.2 s) and the third (0.3 s), so rounding in the
  // summed time cannot shift the result.
  r->invoke("Hit", 0.25f);
  frames(2);  // 0.2 s
  EXPECT_EQ(r->hits, 0);
  EXPECT_TRUE(r->isInvoking("Hit"));
  w.time().timeScale = 0;
  frames(50);
  EXPECT_EQ(r->hits, 0);
  w.time().timeScale = 1;
  frames(1);  // 0.3 s
  EXPECT_EQ(r->hits, 1);
  frames(5);
  EXPECT_EQ(r->hits, 1);
  EXPECT_FALSE(r->isInvoking());
}

TEST_F(Calls, RepeatingCallFirstAfterDelayThenEveryInterval) {
  r->invokeRepeating("Hit", 0.5f, 0.3f);
  struct Step {
    int frames;
    int hits;
  } steps[] = {{4, 0}, {1, 1}, {2, 1}, {1, 2}, {3, 3}, {3, 4}};
  for (auto s : steps) {
    frames(s.frames);
    EXPECT_EQ(r->hits, s.hits) << "at game time " << w.time().time;
  }
}

TEST_F(Calls, CancelAndDestructionDropPendingCalls) {
  r->invoke("Hit", 0.1f);
  r->invokeRepeating("Hit", 0.1f, 0.1f);
  r->cancelInvokes();
  EXPECT_FALSE(r->isInvoking());
  frames(3);
  EXPECT_EQ(r->hits, 0);

  // The journal lives outside the recorder, so it can still be read once the recorder is gone.
  Journal j;
  r->journal = &j;
  r->invoke("Hit", 0.1f);
  w.destroy(*o);  // r is freed at the end of this frame: only the journal tells
  frames(3);
  EXPECT_EQ(j.joined(), "r:disable r:destroy");
  EXPECT_EQ(w.scheduler().size(), 0u);
}

TEST_F(Calls, PendingCallsStillRunWhileDisabledOrInactive) {
  r->invoke("Hit", 0.1f);
  r->setEnabled(false);
  o->setActive(false);
  frames(2);
  EXPECT_EQ(r->hits, 1);
}

TEST_F(Calls, UnknownInvokedMethodIsLogged) {
  r->invoke("Nope", 0);
  frames(1);
  EXPECT_TRUE(w.device().logged("invoke: Recorder has no method 'Nope'"));
}

TEST_F(Calls, MessagesReachEveryReceiverOfAnActiveObject) {
  Recorder& second = o->addComponent<Recorder>();
  second.setEnabled(false);  // disabled behaviours still get messages
  EXPECT_TRUE(w.sendMessage(*o, "HitWith", 7));
  EXPECT_EQ(r->lastArg, 7);
  EXPECT_EQ(second.lastArg, 7);

  // The last argument asks for a log line when there is no receiver. The two calls use different
  // names so that the log shows which of them wrote.
  EXPECT_FALSE(w.sendMessage(*o, "Missing", {}, true));
  EXPECT_FALSE(w.sendMessage(*o, "Missing2", {}, false));
  EXPECT_TRUE(w.device().logged("SendMessage Missing has no receiver on 'o'"));
  for (auto& l : w.device().logLines()) EXPECT_EQ(l.find("Missing2"), std::string::npos);

  o->setActive(false);
  EXPECT_FALSE(w.sendMessage(*o, "Hit"));
  // The one hit is from HitWith above; the message to the inactive object added none.
  EXPECT_EQ(r->hits, 1);
}

TEST_F(Calls, MessageArgumentsConvertOrAreRefused) {
  EXPECT_TRUE(w.sendMessage(*o, "HitWith", 2.9f));
  EXPECT_EQ(r->lastArg, 2);
  // The result is true because a receiver was found, even though it refused the argument and kept
  // its old value.
  EXPECT_TRUE(w.sendMessage(*o, "HitWith", std::string("x")));
  EXPECT_EQ(r->lastArg, 2);
  EXPECT_TRUE(w.device().logged("Recorder.HitWith: cannot take text 'x'"));
  EXPECT_TRUE(w.sendMessage(*o, "Hit", 5));  // a method with no argument ignores one
  // HitWith with 2.9 and Hit count; the refused text does not.
  EXPECT_EQ(r->hits, 2);
}

TEST_F(Calls, TweenReachesItsExactTargetAndCompletesAtItsDuration) {
  o->setPosition({1, 1, 0});
  int done = 0;
  w.tweens().start(
      *o, TweenProperty::WorldPosition, {3, -1, 0}, 1.0f, [&] { ++done; }, r->handle());
  frames(5);
  const Vec3 mid = o->position();
  EXPECT_NEAR(mid.x, 1 + 2 * 0.75f, 1e-4);  // ease-out: 0.5 of the time, 0.75 of the way
  EXPECT_EQ(done, 0);
  w.time().timeScale = 0;
  frames(10);
  EXPECT_EQ(o->position(), mid);
  w.time().timeScale = 1;
  // The target must be met exactly, with no tolerance, and the callback must run just once.
  frames(5);
  EXPECT_EQ(o->position(), (Vec3{3, -1, 0}));
  EXPECT_EQ(done, 1);
  frames(3);
  EXPECT_EQ(done, 1);
}

// A tween and a named call of the same length, started together in a frame (as a behaviour
// does it in onUpdate), end in the same frame: both count from that frame's game time.
TEST(OneClock, TweenAndCallOfOneSecondEndInTheSameFrame) {
  // Counts its own updates in `frame` and notes in which one things happen; -1 means not yet.
  // Setting `go` starts one tween and one call in the next update.
  struct Starter : Behaviour {
    bool go = false;
    int frame = -1, tweenEnd = -1, callEnd = -1, started = -1;
    Vec3 scaleAtCall;
    static void describe(Describe<Starter>& d) { d.method("Called", &Starter::Called); }
    void onUpdate() override {
      ++frame;
      if (!go) return;
      go = false;
      started = frame;
      world().tweens().start(
          gameObject(), TweenProperty::LocalScale, {2, 2, 2}, 1.0f, [this] { tweenEnd = frame; },
          handle());
      invoke("Called", 1.0f);
    }
    void Called() {
      callEnd = frame;
      scaleAtCall = gameObject().localScale();
    }
  };
  // One second takes 60 frames at 60 fps and 12 at 12 fps. At 7 fps it takes 10, since a frame of
  // 0.143 s counts as only 0.1 s.
  for (float fps : {60.0f, 12.0f, 7.0f}) {
    World w;
    prepare(w);
    w.registry().add<Starter>("Starter");
    GameObject& o = w.create("o");
    auto& s = o.addComponent<Starter>();
    // Moves game time away from zero, so that a start counted from zero instead of the current
    // frame would show.
    for (int i = 0; i < 5; ++i) w.frame(1 / fps);
    s.go = true;
    for (int i = 0; i < 3 * int(fps); ++i) {
      w.frame(1 / fps);
      // In the frame that starts the tween, the scale must not have moved yet.
      if (s.frame == s.started) {
        EXPECT_EQ(o.localScale(), (Vec3{1, 1, 1})) << fps;
      }
    }
    EXPECT_EQ(s.tweenEnd, s.callEnd) << "at " << fps << " fps";
    // 7 fps frames are longer than the clamp: each counts 0.1 s of game time.
    const float step = std::min(1 / fps, Time::kMaxFrame);
    EXPECT_EQ(s.callEnd - s.started, int(std::lround(1 / step))) << "at " << fps << " fps";
    EXPECT_EQ(s.scaleAtCall, (Vec3{2, 2, 2})) << "the call sees the tween's end";
  }
}

TEST_F(Calls, TweenOfDestroyedObjectOrOwnerEndsSilently) {
  GameObject& other = w.create("other");
  int done = 0;
  // This tween has no owner and loses its target; the next keeps its target and loses its owner.
  // Neither callback may run.
  w.tweens().start(other, TweenProperty::LocalScale, {2, 2, 2}, 0.3f, [&] { ++done; });
  w.tweens().start(
      *o, TweenProperty::LocalPosition, {2, 2, 2}, 0.3f, [&] { ++done; }, r->handle());
  frames(1);
  w.destroy(other);
  // Only the component goes, so the tween on `o` runs on to its end without the callback.
  w.destroy(*r);
  frames(5);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(w.tweens().size(), 0u);
  EXPECT_EQ(o->localPosition(), (Vec3{2, 2, 2}));  // the object itself still moved
}

}  // namespace
}  // namespace ov::test
