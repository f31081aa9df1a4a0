// The shipped config names a reserved placeholder host for the publisher until the real one is
// set: a run on the network (desktop, browser) sends it nothing and opens none of its pages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/app.h"
#include "engine/core/launch.h"
#include "engine/core/world.h"
#include "engine/net/fake_http.h"
#include "engine/net/http.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

TEST(PlaceholderHost, ARunWithTheShippedConfigSendsNothingToThePublisherPlaceholder) {
  const fs::path data = fs::temp_directory_path() / ("ov_placeholder_" + std::to_string(getpid()));
  fs::remove_all(data);
  AppOptions o;  // not a test run: the network transport, as on the desktop
  o.headless = true;
  o.dataDir = data.string();
  std::string err;
  auto world = makeWorld(o, err);
  ASSERT_TRUE(world) << err;
  World& w = *world;
  w.device().setEcho(false);
  const std::string probe = w.config().text("publisher.probeUrl");
  ASSERT_EQ(probe, "https://publisher.ovelspire.example/");
  EXPECT_TRUE(w.device().refusesReservedHosts());
  // What would have gone out is recorded instead of sent.
  auto recorder = std::make_unique<FakeHttpTransport>();
  FakeHttpTransport* sent = recorder.get();
  Http::setTransport(w, std::move(recorder));

  ASSERT_TRUE(openFirstScene(w, ""));
  for (int i = 0; i < 8 * 60; ++i) w.frame(1 / 60.f);  // the start, Home, probes every 1.5 s
  EXPECT_EQ(w.sceneName(), "Home");
  EXPECT_TRUE(sent->requested().empty()) << sent->requested().front();
  w.device().openURL(w.config().text("publisher.privacyUrl"));
  EXPECT_TRUE(w.device().openedURLs().empty());

  // The rule is what kept them: without it the probe goes out within two seconds.
  w.device().setRefuseReservedHosts(false);
  for (int i = 0; i < 2 * 60; ++i) w.frame(1 / 60.f);
  EXPECT_FALSE(sent->requested().empty());
  w.shutdown();
  world.reset();
  fs::remove_all(data);
}

}  // namespace
}  // namespace ov::test
