// TestConnect: the game's one online flag. It lives on the persistent object "LoadAdsApp";
// everything online-only (promotion tiles and pictures, the privacy button, the quit dialog's
// promotion layout) reads `Connected` through TestConnect::Of(world).
//
// Every frame:
//   1. while `Tested` is set (a probe in flight, or waiting for its re-arm), nothing;
//   2. otherwise `Tested` is set and a GET for the probe address starts;
//   3. when it ends, `Connected` := it succeeded (any failure, an HTTP status outside 200-299
//      included, gives false), and "ActiveTest" is called by name 1.5 s later;
//   4. ActiveTest clears `Tested`, so the frame after it starts the next probe.
// So at most one probe exists at a time, probes are the request's own duration + 1.5 s + one
// frame apart, and the re-arm counts game time: while the time scale is 0 no probe starts and
// `Connected` keeps its last value.
//
// InternetConnect() asks the device's reachability: no network at all forces `Connected`
// false at once (and returns false); any network returns true and leaves the flag alone.
//
// Choices of this class: the probe address is the config setting "publisher.probeUrl" (the
// publisher's own page, never a third party's), read when the object is created; an empty or
// non-http(s) address makes every probe fail, so `Connected` stays false. The probe is a
// status-only GET (Http::getStatus): it ends as soon as the answer's status and headers are
// in and reads none of the page, so a page of any size, or one that never ends, counts as an
// answer, and the time the probe takes is bounded by the HTTP client's connect and overall
// limits ("http.connectTimeout", "http.timeout") on the headers alone; no limit of its own.
// Nothing is logged. The probe request belongs to this component: destroying it drops the
// request and the loop.
#pragma once

#include <string>

#include "engine/core/world.h"

namespace ov {

class TestConnect : public Behaviour {
 public:
  bool Connected = false;  // the last finished probe succeeded; starting value from scene data

  static void describe(Describe<TestConnect>& d);

  // The TestConnect of the active object "LoadAdsApp", or nullptr when there is none.
  static TestConnect* Of(World& world);
  // `Connected` of that component; false when it is absent (no probe: not online).
  static bool IsConnected(World& world);

  // Reads the probe address.
  void onCreate() override;
  // Steps 1 and 2 above.
  void onUpdate() override;

  // The device's reachability (see above).
  bool InternetConnect();

  const std::string& probeUrl() const { return probeUrl_; }

 private:
  // The re-arm, called by name 1.5 s after a probe ends.
  void ActiveTest();
  // Starts the probe request; its completion is step 3.
  void checkInternetConnection();

  bool Tested = false;    // a probe is in flight or waiting for its re-arm
  std::string probeUrl_;  // config "publisher.probeUrl"
};

}  // namespace ov
