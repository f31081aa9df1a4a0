// Reachability from the machine's interfaces, asked at most once per interval.
#include "platform/sdl/device_services.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace ov {
namespace {

TEST(ReachabilityTest, TheProbeIsAskedOncePerInterval) {
  int asked = 0;
  Reachability answer = Reachability::Some;
  auto probe = [&] {
    ++asked;
    return answer;
  };
  auto slow = cachedReachability(std::chrono::hours(1), probe);
  EXPECT_EQ(slow(), Reachability::Some);
  answer = Reachability::None;
  EXPECT_EQ(slow(), Reachability::Some);  // still the cached answer
  EXPECT_EQ(asked, 1);

  auto always = cachedReachability(std::chrono::milliseconds(0), probe);
  EXPECT_EQ(always(), Reachability::None);
  answer = Reachability::Some;
  EXPECT_EQ(always(), Reachability::Some);
  EXPECT_EQ(asked, 3);
}

TEST(ReachabilityTest, TheDesktopDeviceAnswersFromTheInterfaces) {
  World world;
  world.device().setEcho(false);
  installDesktopDevice(world);
  // Whatever this machine has, the device answers what the interfaces say.
  EXPECT_EQ(world.device().reachability(), probeInterfaces());
}

}  // namespace
}  // namespace ov
