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
// The sample publisher's files.
inline const std::string kSite = OVELSPIRE_SOURCE_ROOT "/content/publisher";

// The first scene's publisher objects.
inline constexpr const char* kPublisherScene = R"({"objects": [
  {"name": "LoadAdsApp", "components": [{"type": "TestConnect"}, {"type": "LoadRemotePolicy"},
    {"type": "LoadAdsInApp"}, {"type": "LoadXmlImage"}]},
  {"name": "LoadAdsZoneB", "components": [{"type": "LoadAdsInApp_ZoneB"}]}]})";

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
  // Log lines that start with `prefix`.
  int loggedStarting(const std::string& prefix) {
    int n = 0;
    for (auto& l : w().device().logLines()) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  // The index of the first request to `url`, -1 when none.
  int requestIndex(const std::string& url) {
    auto& r = fake().requested();
    for (size_t i = 0; i < r.size(); ++i)
      if (r[i] == url) return static_cast<int>(i);
    return -1;
  }
  // Answers a sample file under `path` ("sheets/zone_ac.png") at kHost + "/" + path.
  void serveSample(const std::string& path, float delay = 0) {
    fake().answerFile(kHost + "/" + path, kSite + "/" + path, delay);
  }
};

}  // namespace ov::test
