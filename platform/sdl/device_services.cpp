/*
 * Connects world.device() to the operating system: an opener for addresses, a reachability probe
 * and a random seed. The probe handed over is probeInterfaces() wrapped by cachedReachability(),
 * so frequent questions do not each list the interfaces. The opener turns "market:" links into web
 * pages before SDL sees them.
 */
#include "platform/sdl/device_services.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <memory>
#include <optional>
#include <random>

#include "engine/core/world.h"
#include "platform/sdl/store_web_page.h"

namespace ov {

void installDesktopDevice(World& world) {
  // The opener keeps a reference to the world, which must outlive every call to it.
  world.device().setURLOpener([&world](const std::string& url) {
    std::string target = url;
    if (url.rfind("market:", 0) == 0) {
      const auto page = storeWebPage(world.config(), url);
      if (!page) {
        world.log("store link " + url.substr(0, 300) +
                  ": no store web page for it, nothing opened");
        return;
      }
      world.log("store link " + url + ": no store app on the desktop, opening " + *page);
      target = *page;
    }
    if (SDL_OpenURL(target.c_str()) != 0)
      world.log("could not open " + target + ": " + SDL_GetError());
  });
  world.device().setReachabilityProbe(cachedReachability());
  // A fixed seed serves tests; on the desktop each run draws differently (the grown-up gate's
  // numbers, particles).
  world.device().seed(std::random_device{}());
}

Reachability probeInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::None;
  Reachability r = Reachability::None;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    // getifaddrs() may list an interface without an address, and reading its family would then
    // dereference null.
    if (!i->ifa_addr) continue;
    const int family = i->ifa_addr->sa_family;
    const unsigned flags = i->ifa_flags;
    if ((family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
        !(flags & IFF_LOOPBACK)) {
      r = Reachability::Some;
      break;
    }
  }
  freeifaddrs(list);
  return r;
}

std::function<Reachability()> cachedReachability(std::chrono::milliseconds interval,
                                                 std::function<Reachability()> probe) {
  using Clock = std::chrono::steady_clock;
  struct Cache {
    std::function<Reachability()> probe;
    std::chrono::milliseconds interval;
    std::optional<Clock::time_point> asked;
    Reachability last = Reachability::None;
  };
  // Copies of a std::function copy its captures, so the cache is shared by pointer to give them
  // all one last answer.
  auto cache = std::make_shared<Cache>(Cache{std::move(probe), interval, std::nullopt});
  return [cache] {
    const auto now = Clock::now();
    // An empty `asked` makes the first call probe. With 1000 ms, a probe at 0 answers calls up to
    // 999 and the call at 1000 probes again.
    if (!cache->asked || now - *cache->asked >= cache->interval) {
      cache->last = cache->probe ? cache->probe() : Reachability::None;
      cache->asked = now;
    }
    return cache->last;
  };
}

}  // namespace ov
