// The device services of the desktop build: opening addresses and network reachability.
#pragma once

#include <chrono>
#include <functional>

#include "engine/core/device.h"

namespace ov {

class World;

// Plugs the desktop's services into world.device(): addresses open with the system's handler
// (SDL_OpenURL: the browser, a mail client; a failure is one log line; "market:" store links,
// which no desktop program handles, open the store's web page instead, logged, see
// store_web_page.h) and
// reachability is cachedReachability(); the random numbers get a seed of their own each run.
void installDesktopDevice(World& world);

// Some when a network interface other than loopback is up, running and has an IPv4 or IPv6
// address; None otherwise (also when the interfaces cannot be read). One getifaddrs call: a
// few microseconds to a millisecond.
Reachability probeInterfaces();

// A probe that calls `probe` at most once per `interval` and answers from the last result in
// between. Not thread-safe (the main thread asks).
std::function<Reachability()> cachedReachability(
    std::chrono::milliseconds interval = std::chrono::milliseconds(1000),
    std::function<Reachability()> probe = probeInterfaces);

}  // namespace ov
