// A game World for the publisher's data: frames of 1/16 s, the fake HTTP transport at hand,
// and the publisher's addresses set to fixed test values.
#pragma once

#include <string>

#include "engine/net/fake_http.h"
#include "engine/net/http.h"
#include "tests/game/level_world.h"

namespace ov::test {

inline const std::string kHost = "http://pub.test";
inline const std::string kProbe = kHost + "/";
inline const std::string kMain = kHost + "/records/main.txt";
inline const std::string kEnd = kHost + "/records/end.txt";
inline const std::string kFeed = kHost + "/feeds/zone_b.xml";

class PromotionWorld : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    w().config().set("publisher.probeUrl", kProbe);
    w().config().set("publisher.mainRecordUrl", kMain);
    w().config().set("publisher.endRecordUrl", kEnd);
    w().config().set("publisher.zoneBFeedUrl", kFeed);
  }
  FakeHttpTransport& fake() {
    return *dynamic_cast<FakeHttpTransport*>(Http::of(w())->transport());
  }
  // How many requests went to `url` so far.
  int requests(const std::string& url) {
    int n = 0;
    for (auto& u : fake().requested()) n += u == url;
    return n;
  }
  bool logged(const std::string& line) { return w().device().logged(line); }
};

}  // namespace ov::test
