/*
 * Shows and hides one object that starts inactive and checks that its looping AudioSource starts
 * at each showing, unless IsSound is stored as 1, and stops at each hiding.
 */
#include "game/audio/play_when_shown.h"

#include "engine/audio/audio_source.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

constexpr const char* kPuffs = R"({"objects": [{"name": "Puffs", "active": false, "components": [
  {"type": "AudioSource", "clip": "sounds/water.wav", "loop": true},
  {"type": "PlayWhenShown"}]}]})";

class PlayWhenShownTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    build(kPuffs);
    step();
  }
  GameObject& puffs() { return named("Puffs"); }
  bool sounding() { return puffs().getComponent<AudioSource>()->isPlaying(); }
};

TEST_F(PlayWhenShownTest, PlaysEachTimeItIsShownAndStopsWhenHidden) {
  EXPECT_FALSE(sounding());
  // The second round proves that hiding leaves the component able to start the clip again.
  for (int round = 0; round < 2; ++round) {
    puffs().setActive(true);
    EXPECT_TRUE(sounding()) << round;
    puffs().setActive(false);
    EXPECT_FALSE(sounding()) << round;
  }
}

TEST_F(PlayWhenShownTest, StaysSilentWhileMutedAndReadsTheSettingAtEachShowing) {
  // Here 1 means muted and 0 means audible, the reverse of what the key suggests.
  w().settings().setInt("IsSound", 1);
  puffs().setActive(true);
  EXPECT_FALSE(sounding());
  puffs().setActive(false);
  w().settings().setInt("IsSound", 0);
  puffs().setActive(true);
  EXPECT_TRUE(sounding());
}

}  // namespace
}  // namespace ov::test
