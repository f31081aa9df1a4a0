// runDesktop end to end: a scene from a file, a screenshot, quitting, and no display.
#include "platform/sdl/desktop.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/camera/register.h"
#include "engine/core/world.h"
#include "engine/render/register.h"
#include "platform/sdl/front_end.h"
#include "sdl_test_support.h"

namespace ov {
namespace {

namespace fs = std::filesystem;

// Quits the game on its third frame; says when it is destroyed.
class Quitter : public Behaviour {
 public:
  void onUpdate() override {
    // The count goes up before the test, so quit() is called in the third update and frames_ stays
    // 3 unless another update follows.
    if (++frames_ == 3) world().device().quit();
  }
  // The count goes into the log because the component is gone by the time the test can look.
  void onDestroy() override { world().log("quitter destroyed after " + std::to_string(frames_)); }

 private:
  int frames_ = 0;
};

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's files; tests
    // within one process reuse the path, which TearDown empties.
    dir = fs::temp_directory_path() / ("ovelspire_desktop_" + std::to_string(getpid()));
    fs::create_directories(dir / "scenes");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before a scene is loaded.
    std::ofstream(dir / "scenes" / "sample.json") << R"({"objects": [
        {"name": "Main Camera", "components": [{"type": "Camera"}]}]})";
    std::ofstream(dir / "scenes" / "quitting.json") << R"({"objects": [
        {"name": "Main Camera", "components": [{"type": "Camera"}]},
        {"name": "q", "components": [{"type": "Quitter"}]}]})";
    world.device().setEcho(false);
    world.assets().setRoots({dir});
    registerCamera(world);
    registerRender(world);
    // The name must match the "type" in quitting.json, and be registered before that scene loads.
    world.registry().add<Quitter>("Quitter");
    world.setSceneFile("Sample", "scenes/sample.json");
    world.setSceneFile("Quitting", "scenes/quitting.json");
    options.scene = "Sample";
    options.windowWidth = 300;
    options.windowHeight = 400;
    test::useDrivers("dummy");
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
  World world;
  AppOptions options;
};

TEST_F(DesktopTest, ScreenshotIsWrittenAndTheRunEnds) {
  options.screenshot = (dir / "shot.png").string();
  // Sample holds no Quitter, so nothing in the scene itself ends this run.
  options.screenshotAfter = 0;
  ASSERT_EQ(runDesktop(world, options), 0);
  EXPECT_EQ(world.sceneName(), "Sample");
  SDL_Surface* s = IMG_Load(options.screenshot.c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  // EXPECT rather than ASSERT: a wrong size still reaches SDL_FreeSurface.
  EXPECT_EQ(s->w, 300);
  EXPECT_EQ(s->h, 400);
  SDL_FreeSurface(s);
}

TEST_F(DesktopTest, TheGameQuittingEndsTheLoopAndShutsTheWorldDown) {
  options.scene = "Quitting";
  ASSERT_EQ(runDesktop(world, options), 0);
  // A loop that ran one more update after quit() would log 4 here.
  EXPECT_TRUE(world.device().logged("quitter destroyed after 3"));
}

TEST_F(DesktopTest, ARefusedSceneIsExitCodeOne) {
  options.scene = "NoSuchScene";
  EXPECT_EQ(runDesktop(world, options), 1);
}

TEST_F(DesktopTest, NoDisplayIsAClearMessageAndExitCodeOne) {
  // Override priority outranks an SDL_VIDEODRIVER set in the environment as well as hints of
  // normal priority.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  testing::internal::CaptureStderr();
  EXPECT_EQ(runDesktop(world, options), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ovelspire: no display"), std::string::npos) << err;
}

}  // namespace
}  // namespace ov

namespace ov {
namespace {

TEST(DisplayTest, AScreenlessDriverCountsOnlyWhenAskedFor) {
  struct Case {
    const char* current;
    const char* requested;
    bool real;
  };
  // A driver without a screen is real only if the request names it, also inside a comma-separated
  // list: "dummy" passes with "x11,dummy" but not with "offscreen". An empty request counts like a
  // null one, and a null current driver is no display.
  const Case cases[] = {
      {"x11", nullptr, true},           {"wayland", "", true},
      {"offscreen", nullptr, false},    {"offscreen", "", false},
      {"offscreen", "offscreen", true}, {"dummy", "x11,dummy", true},
      {"dummy", "offscreen", false},    {nullptr, nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isRealDisplay(c.current, c.requested), c.real)
        << (c.current ? c.current : "(none)") << " asked "
        << (c.requested ? c.requested : "(nothing)");
}

}  // namespace
}  // namespace ov
