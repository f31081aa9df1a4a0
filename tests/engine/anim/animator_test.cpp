/*
 * Tests the Animator, which plays the clip whose value matches the integer "state" and, as clip
 * time advances, fires events and sets the object's transform, colour alpha and sprite. Each test
 * builds a scene from JSON with make(), steps frames of 1/16 s and compares the result with values
 * worked out from the clip time. Events call methods on the Listener beside the Animator, which
 * records them. The base fixture supplies the World, the scene building and the asset files.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/anim/register.h"
#include "tests/engine/render/picture_world.h"

namespace ov::test {
namespace {

// 1/16 s: exact in binary, so 16 frames are exactly one second of clip time at speed 1.
constexpr float kFrame = 0.0625f;

// Receives animation events.
class Listener : public Behaviour {
 public:
  int hits = 0;
  std::vector<int> args;
  int switchTo = -1;
  // Clips name their methods as text, so an event can reach only what is registered here.
  static void describe(Describe<Listener>& d) {
    d.method("Hit", &Listener::Hit);
    d.method("Got", &Listener::Got);
    d.method("Switch", &Listener::Switch);
  }
  void Hit() { ++hits; }
  void Got(int v) { args.push_back(v); }
  // Changes the state from inside an event, while the Animator is still working through the frame.
  void Switch() { gameObject().getComponent<Animator>()->setInteger("state", switchTo); }
};

class Animators : public PictureWorld {
 protected:
  void SetUp() override {
    PictureWorld::SetUp();
    registerAnim(w);
    // The type has to be registered before make() builds a scene that names it.
    w.registry().add<Listener>("Listener");
  }
  // One object "a" with a SpriteRenderer, a Listener and an Animator with these states.
  void make(const std::string& states, const std::string& animatorExtra = "") {
    // Put in place before the build, because the scene's SpriteRenderer names this picture.
    w.assets().put<Texture>("art/white.png", Texture::create(4, 4));
    const std::string errors = build(R"({"objects": [{"name": "a", "position": [0, 0, 3],
        "components": [{"type": "SpriteRenderer", "sprite": "art/white.png",
                        "color": [0.2, 0.4, 0.6, 1]},
                       {"type": "Listener"},
                       {"type": "Animator", "states": )" +
                                     states + animatorExtra + "}]}]}");
    // An ASSERT only leaves make(), not the test that called it, so a failed build leaves the
    // pointers below as they were.
    ASSERT_EQ(errors, "");
    o = w.find("a");
    anim = o->getComponent<Animator>();
    listener = o->getComponent<Listener>();
    renderer = o->getComponent<SpriteRenderer>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.frame(kFrame);
  }
  GameObject* o = nullptr;
  Animator* anim = nullptr;
  Listener* listener = nullptr;
  SpriteRenderer* renderer = nullptr;
};

const char* kLoopWithEvent = R"([{"value": 0, "clip": {"length": 1, "loop": true,
    "events": [{"time": 0.5, "method": "Hit"}]}}])";

// The event sits at 0.5 s of a 1 s loop. At speed 1, 7 frames reach 0.4375 s and miss it, 8 reach
// 0.5 and hit it, and 24 reach 1.5 for the second hit. At speed 2, 32 frames cover four passes.
// Speed 0 and negative speeds fire nothing.
TEST_F(Animators, EventFiresOncePerPassAtThePlaybackSpeed) {
  struct Case {
    float speed;
    int frames;
    int hits;
  } cases[] = {
      {1, 7, 0},  {1, 8, 1},     {1, 23, 1},    {1, 24, 2},  {1, 160, 10}, {2, 4, 1},
      {2, 32, 4}, {0.5f, 15, 0}, {0.5f, 16, 1}, {0, 100, 0}, {-1, 100, 0},
  };
  for (const Case& c : cases) {
    // Each case starts in an emptied world, with a new Animator at clip time 0 and a Listener that
    // has counted nothing.
    w.shutdown();
    make(kLoopWithEvent);
    anim->speed = c.speed;
    frames(c.frames);
    EXPECT_EQ(listener->hits, c.hits) << "speed " << c.speed << ", " << c.frames << " frames";
  }
}

TEST_F(Animators, EventsAtTheStartAndEndOfAPass) {
  make(R"([{"value": 0, "clip": {"length": 1, "loop": true, "events": [
             {"time": 0, "method": "Got", "arg": 0}, {"time": 1, "method": "Got", "arg": 1}]}},
           {"value": 1, "clip": {"length": 1, "events": [
             {"time": 0, "method": "Got", "arg": 10}, {"time": 1, "method": "Got", "arg": 11}]}}])");
  // The first frame moves the clip from 0 to 0.0625 s and must include the event at exactly 0.
  frames(1);
  EXPECT_EQ(listener->args, (std::vector<int>{0}));
  frames(15);  // clip time 1.0: the end of pass 1 and the start of pass 2 coincide
  EXPECT_EQ(listener->args, (std::vector<int>{0, 1, 0}));
  listener->args.clear();
  anim->setInteger("state", 1);  // does not loop: each event once, ever
  // 2.5 s, well past the end of the 1 s clip, so a repeated end event would show.
  frames(40);
  EXPECT_EQ(listener->args, (std::vector<int>{10, 11}));
  EXPECT_TRUE(anim->finished());
}

// One frame of 0.0625 s spans 6.25 passes of this 0.01 s clip, so a frame has to fire several
// events and carry the part pass over. The event lies mid-pass: the 100th falls at 0.995 s and the
// next at 1.005 s, which keeps rounding at 1 s from changing the count.
TEST_F(Animators, AFastLoopFiresEveryPass) {
  make(R"([{"value": 0, "clip": {"length": 0.01, "loop": true,
             "events": [{"time": 0.005, "method": "Hit"}]}}])");
  frames(16);  // 100 passes in 16 frames
  EXPECT_EQ(listener->hits, 100);
}

TEST_F(Animators, TimeScaleZeroAndDisablingHoldTheClip) {
  make(kLoopWithEvent);
  frames(4);  // 0.25 s
  w.time().timeScale = 0;
  // 50 frames are more than 3 s, so a clip that kept running would have fired.
  frames(50);
  EXPECT_EQ(listener->hits, 0);
  EXPECT_FLOAT_EQ(anim->clipTime(), 0.25f);
  w.time().timeScale = 1;
  anim->setEnabled(false);
  frames(50);
  EXPECT_EQ(listener->hits, 0);
  EXPECT_FLOAT_EQ(anim->clipTime(), 0.25f);
  // The object goes inactive before the Animator is enabled again, so no frame runs with both on.
  o->setActive(false);
  anim->setEnabled(true);
  frames(50);  // an inactive object holds too
  EXPECT_EQ(listener->hits, 0);
  o->setActive(true);
  frames(4);  // 0.5 s: the event is reached from where the clip stood
  EXPECT_EQ(listener->hits, 1);
}

TEST_F(Animators, StateSwitchesToTheClipOfTheNewValueFromItsStart) {
  make(R"([{"value": 1, "clip": {"length": 1, "loop": true,
              "position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [1, 0]}]}},
           {"value": 2, "clip": {"length": 1, "loop": true, "name": "two",
              "position": [{"time": 0, "value": [0, 5]}, {"time": 1, "value": [0, 6]}]}}])");
  frames(4);  // "state" is 0 and has no clip: nothing plays
  EXPECT_EQ(anim->currentClip(), nullptr);
  EXPECT_EQ(o->localPosition(), (Vec3{0, 0, 3}));
  anim->setInteger("state", 1);
  // 4 frames are 0.25 s, a quarter of the way from x 0 to 1.
  frames(4);
  EXPECT_NEAR(o->localPosition().x, 0.25f, 1e-6);
  EXPECT_EQ(o->localPosition().z, 3);  // [x, y] keys keep the object's z
  anim->setInteger("state", 2);
  // The clip changes inside setInteger(), before any frame has run.
  EXPECT_EQ(anim->currentClip()->name, "two");
  frames(2);
  EXPECT_NEAR(o->localPosition().y, 5.125f, 1e-6);
  anim->setInteger("state", 9);  // no clip for 9: "two" keeps running
  frames(2);
  // 4 frames since "two" began: 0.25 s, so y is 5.25. Restarting at value 9 would have given
  // 5.125.
  EXPECT_NEAR(o->localPosition().y, 5.25f, 1e-6);
  anim->setInteger("state", 9);
  // What counts is the change of value from 9 to 2, not of clip: "two" is already playing and
  // still starts over, so one frame later y is 5.0625.
  anim->setInteger("state", 2);  // a new value again: restart
  frames(1);
  EXPECT_NEAR(o->localPosition().y, 5.0625f, 1e-6);
  anim->setInteger("state", 2);  // the same value: nothing happens
  frames(1);
  EXPECT_NEAR(o->localPosition().y, 5.125f, 1e-6);
  EXPECT_EQ(anim->getInteger("state"), 2);
  EXPECT_EQ(anim->getInteger("never set"), 0);
}

// No frame runs before the Animator is disabled, so clip 0 never fires its event at time 0. Once
// enabled, only the clip of the newer state plays, from its start.
TEST_F(Animators, StateSetWhileDisabledPlaysOnceEnabled) {
  make(R"([{"value": 0, "clip": {"length": 1, "events": [{"time": 0, "method": "Got", "arg": 0}]}},
           {"value": 1, "clip": {"length": 1, "events": [{"time": 0, "method": "Got", "arg": 1}]}}])");
  anim->setEnabled(false);
  anim->setInteger("state", 1);
  frames(3);
  EXPECT_TRUE(listener->args.empty());
  anim->setEnabled(true);
  frames(1);
  EXPECT_EQ(listener->args, (std::vector<int>{1}));
}

// Both events of the first clip are due at 0.1 s and run in list order, so Switch comes before
// Hit. The rest of the old clip's events are dropped, and the new clip's event at 0 waits for the
// next frame.
TEST_F(Animators, AnEventThatSwitchesStateStopsTheRestOfThatFrame) {
  make(R"([{"value": 0, "clip": {"length": 1, "events": [
             {"time": 0.1, "method": "Switch"}, {"time": 0.1, "method": "Hit"}]}},
           {"value": 1, "clip": {"length": 1, "loop": true, "events": [
             {"time": 0, "method": "Got", "arg": 1}]}}])");
  listener->switchTo = 1;
  frames(2);  // 0.125: Switch runs, Hit does not
  EXPECT_EQ(listener->hits, 0);
  EXPECT_TRUE(listener->args.empty());
  frames(1);  // the new clip starts from 0 on the next frame
  EXPECT_EQ(listener->args, (std::vector<int>{1}));
}

// The clip gives no length, so it ends at its latest key, 1 s. The steps add up to 0.25, 0.5, 1
// and 2 s: alpha falls to 0.75, 0.5 and 0, then stays at 0 after the end.
TEST_F(Animators, AlphaInterpolatesAndLeavesTheColourAlone) {
  make(R"([{"value": 0, "clip": {"alpha": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}}])");
  struct Step {
    int frames;
    float alpha;
  } steps[] = {{4, 0.75f}, {4, 0.5f}, {8, 0.0f}, {16, 0.0f}};
  for (const Step& s : steps) {
    frames(s.frames);
    EXPECT_NEAR(renderer->color.a, s.alpha, 1e-6) << "at " << w.time().time;
    EXPECT_EQ(renderer->color.r, 0.2f);
    EXPECT_EQ(renderer->color.b, 0.6f);
  }
}

// Sprites do not blend: each key holds until the next. The steps add up to 1, 7, 8, 15, 16 and 24
// frames, checking just before and exactly on the keys at 0.5 and 1 s; frame 24 is 1.5 s, where
// the loop returns to f0.
TEST_F(Animators, SpriteFramesStepFromKeyToKey) {
  writePNG("art/sheet.png", gradient(64, 32));
  make(R"([{"value": 0, "clip": {"length": 1.5, "loop": true, "sprite": [
      {"time": 0, "value": {"texture": "art/sheet.png", "rect": [0, 0, 32, 32], "name": "f0"}},
      {"time": 0.5, "value": {"texture": "art/sheet.png", "rect": [32, 0, 32, 32], "name": "f1"}},
      {"time": 1, "value": "art/white.png"}]}}])");
  struct Step {
    int frames;
    const char* sprite;
  } steps[] = {{1, "f0"}, {6, "f0"}, {1, "f1"}, {7, "f1"}, {1, "white"}, {8, "f0"}};
  for (const Step& s : steps) {
    frames(s.frames);
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sprite->name(), s.sprite) << "at clip time " << anim->clipTime();
  }
}

TEST_F(Animators, TransformTracksInterpolateAndHoldTheLastPose) {
  make(R"([{"value": 0, "clip": {
      "scale": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 3, 4]}],
      "rotation": [{"time": 0.25, "value": 0}, {"time": 0.75, "value": 90}],
      "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 4, -2]}]}}])");
  frames(2);  // 0.125
  // A quarter of the way to the key at 0.5 s: 1 + 2 * 0.25 = 1.5.
  EXPECT_NEAR(o->localScale().y, 1.5f, 1e-6);
  EXPECT_EQ(o->localRotation(), 0);  // before its first key: the first value
  frames(6);                         // 0.5
  EXPECT_EQ(o->localScale(), (Vec3{2, 3, 4}));
  // Halfway between the keys at 0.25 and 0.75 s, hence 45 of 90 degrees.
  EXPECT_NEAR(o->localRotation(), 45, 1e-4);
  EXPECT_NEAR(o->localPosition().z, -1, 1e-6);  // [x, y, z] keys animate z
  // Now at 3 s, far past the last key of every track.
  frames(40);
  EXPECT_EQ(o->localPosition(), (Vec3{2, 4, -2}));
  EXPECT_EQ(o->localRotation(), 90);
}

TEST_F(Animators, LoadingSpeedStretchesATwoSecondClip) {
  // Speed 2 / 5 = 0.4: a two-second clip lasts five seconds of game time.
  make(R"([{"value": 0, "clip": {"length": 2, "events": [{"time": 2, "method": "Hit"}]}}])",
       R"(, "speed": 0.4)");
  // Each frame adds 0.0625 * 0.4 = 0.025 s of clip time: 79 frames reach 1.975 s and the 80th
  // reaches the event at 2 s.
  frames(79);
  EXPECT_EQ(listener->hits, 0);
  frames(1);
  EXPECT_EQ(listener->hits, 1);
}

TEST_F(Animators, ClipFilesLoadAsAssets) {
  // The leading comment is part of the test: clip files may contain them.
  writeText("anim/blink.json", R"(// a blink
      {"loop": true, "alpha": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}],
       "events": [{"time": 0.25, "method": "Got", "arg": 7}]})");
  make(R"([{"value": 0, "clip": "anim/blink.json"}])");
  ASSERT_NE(anim->clipFor(0), nullptr);
  EXPECT_EQ(anim->clipFor(0)->name, "blink");
  EXPECT_EQ(anim->clipFor(0)->length, 0.5f);  // the latest key
  // 1 s is two passes of the 0.5 s clip, so the event fires at 0.25 and again at 0.75 s.
  frames(16);
  EXPECT_EQ(listener->args, (std::vector<int>{7, 7}));
}

// Each case has one mistake, in a clip file, an inline clip or the state entry around it. The
// build must report the cause and where it lies, down to the key inside the clip.
TEST_F(Animators, BadClipsRefuseTheSceneWithTheirPlace) {
  writeText("anim/broken.json", R"({"loop": true, "alpha": [{"time": 0}]})");
  writeText("anim/notjson.json", "{ this is not json");
  struct Case {
    const char* states;
    const char* message;
  } cases[] = {
      {R"([{"value": 0, "clip": "anim/missing.json"}])", "no animation clip file"},
      {R"([{"value": 0, "clip": "anim/broken.json"}])", "broken.json: alpha[0].value: missing"},
      {R"([{"value": 0, "clip": "anim/notjson.json"}])", "notjson.json"},
      {R"([{"clip": "anim/broken.json"}])", "states: [0]: value: expected an integer"},
      {R"([{"value": 0, "clip": {"alpha": [{"time": -1, "value": 1}]}}])", "alpha[0].time"},
      {R"([{"value": 0, "clip": {"position": [{"time": 0, "value": [1]}]}}])",
       "position[0].value: expected [x, y] or [x, y, z]"},
      {R"([{"value": 0, "clip": {"length": 1, "events": [{"time": 2, "method": "Hit"}]}}])",
       "past the clip's length"},
      {R"([{"value": 0, "clip": {"events": [{"time": 0, "method": "Hit", "arg": [1]}]}}])",
       "events[0].arg"},
      {R"([{"value": 0, "clip": {"sprite": [{"time": 0, "value": "art/none.png"}]}}])",
       "sprite[0].value: no picture file"},
      {R"([{"value": 0, "clip": {"colour": []}}])", "unknown key 'colour'"},
      {R"([{"value": 0, "clip": 3}])", "clip:"},
      {R"([{"value": 0, "state": 1}])", "unknown key 'state'"},
  };
  for (const Case& c : cases) {
    w.assets().put<Texture>("art/white.png", Texture::create(4, 4));
    const std::string errors =
        build(std::string(
                  R"({"objects": [{"name": "a", "components": [{"type": "Animator", "states": )") +
              c.states + "}]}]}");
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.states << "\n  gave: " << errors;
    // The place in the scene is reported as well, even when the mistake is in a separate clip
    // file.
    EXPECT_NE(errors.find("components[0].states"), std::string::npos) << errors;
  }
}

TEST_F(Animators, CopiesShareClipsButPlayOnTheirOwn) {
  make(kLoopWithEvent);
  frames(4);
  // Copied while the original stands at 0.25 s; the checks below show that the copy begins at 0
  // instead of taking over that time.
  GameObject* copy = w.instantiate(*o, Vec3{1, 1, 0});
  ASSERT_NE(copy, nullptr);
  auto* copyAnim = copy->getComponent<Animator>();
  // The same pointer, not an equal clip: only the playback state is separate.
  EXPECT_EQ(copyAnim->clipFor(0), anim->clipFor(0));
  frames(4);  // original at 0.5 s, copy at 0.25 s
  EXPECT_EQ(listener->hits, 1);
  EXPECT_EQ(copy->getComponent<Listener>()->hits, 0);
  // The copy reaches 0.5 s, and the hit lands on its own Listener.
  frames(4);
  EXPECT_EQ(copy->getComponent<Listener>()->hits, 1);
}

}  // namespace
}  // namespace ov::test
