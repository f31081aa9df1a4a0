// The quit dialog is part of every scene's own file: a scene opened on its own (as with
// --scene, no first scene before it) has its back key, pause and dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app.h"
#include "engine/core/json_file.h"
#include "engine/core/world.h"
#include "platform/headless/scenario.h"

namespace ov {
namespace {

// Reads the scene files as plain JSON without building a World, so a camera is checked even in a
// scene that no other test opens.
TEST(QuitDialogEverywhere, EveryMainCameraOfTheSceneFilesCarriesAFullScreen) {
  int cameras = 0;
  const std::filesystem::path dir = OVELSPIRE_SOURCE_ROOT "/content/scenes";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    nlohmann::json doc;
    std::string err;
    ASSERT_TRUE(readJsonFile(entry.path().string(), doc, err)) << err;
    // A std::function, because the lambda calls itself to reach cameras nested under children at
    // any depth.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& objects) {
      if (!objects.is_array()) return;
      for (const auto& o : objects) {
        if (o.value("name", "") == "Main Camera") {
          ++cameras;
          bool full = false;
          // A camera without a components list gets an empty array here, and so fails the check
          // below instead of throwing.
          for (const auto& c : o.value("components", nlohmann::json::array()))
            full = full || c.value("type", "") == "FullScreen";
          EXPECT_TRUE(full) << entry.path().filename() << ": Main Camera has no FullScreen";
        }
        if (o.contains("children")) walk(o["children"]);
      }
    };
    if (doc.is_object() && doc.contains("objects")) walk(doc["objects"]);
  }
  // Keeps the test from passing on nothing, as when the folder holds no scenes or the cameras have
  // another name.
  EXPECT_GE(cameras, 15);
}

TEST(QuitDialogEverywhere, ALevelOpenedOnItsOwnPausesUnderItsDialog) {
  for (const char* scene : {"SelectScreen", "Play0", "Play1", "Play1b", "Play2", "Play3", "Play4",
                            "Play5", "Play6", "Play7", "Play8"}) {
    // Each scene gets a World of its own, so no object kept from an earlier scene can supply the
    // dialog.
    AppOptions o;
    o.headless = true;
    o.testRun = true;
    std::string err;
    std::unique_ptr<World> world = makeWorld(o, err);
    ASSERT_TRUE(world) << err;
    world->device().setEcho(false);
    ScenarioRunner r(*world);
    // The first back must open the dialog and stop time, the second close it and restore time to
    // 1. Any result but 0 fails, with the runner's own message.
    EXPECT_EQ(r.runText(std::string("load ") + scene +
                            "\nframes 2\nback\nexpect active DialogQuit\nexpect timescale 0\n"
                            "back\nexpect inactive DialogQuit\nexpect timescale 1\n",
                        "quit.scn"),
              0)
        << scene << ": " << r.failure();
    world->shutdown();
  }
}

}  // namespace
}  // namespace ov
