// A World with the Http subsystem and one component that owns the requests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/world.h"
#include "engine/net/http.h"
#include "engine/net/register.h"

namespace ov::test {

class Owner : public Behaviour {};

class NetWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    w.device().setEcho(false);
    registerNet(w);
    owner = &w.create("owner").addComponent<Owner>();
  }

  // Starts a text request whose result lands in the returned slot.
  std::shared_ptr<std::optional<HttpTextResult>> getText(const std::string& url,
                                                         Component* by = nullptr) {
    auto slot = std::make_shared<std::optional<HttpTextResult>>();
    Http::getText(by ? *by : *owner, url, [slot](HttpTextResult r) { *slot = std::move(r); });
    return slot;
  }
  // Starts a status-only request (a probe) whose result lands in the returned slot.
  std::shared_ptr<std::optional<HttpTextResult>> getStatus(const std::string& url) {
    auto slot = std::make_shared<std::optional<HttpTextResult>>();
    Http::getStatus(*owner, url, [slot](HttpTextResult r) { *slot = std::move(r); });
    return slot;
  }
  std::shared_ptr<std::optional<HttpImageResult>> getImage(const std::string& url) {
    auto slot = std::make_shared<std::optional<HttpImageResult>>();
    Http::getImage(*owner, url, [slot](HttpImageResult r) { *slot = std::move(r); });
    return slot;
  }

  // Steps frames of 1/60 s until `done` holds; false after 10 s of real time.
  bool pumpUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      w.frame(1 / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  template <class Slot>
  bool pumpFor(const Slot& slot) {
    return pumpUntil([&] { return slot->has_value(); });
  }

  World w;
  Owner* owner = nullptr;
};

}  // namespace ov::test
