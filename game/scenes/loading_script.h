// LoadingScript: the loading screen between a level button and its level. It plays the
// loading animation for loadTime seconds, fits an interstitial into that time and then opens
// the level through the level router. Its tuning (loadTime, showTime, caseToUse) is copied
// once, before its first frame, from LoadRemotePolicy on "LoadAdsApp" (5, 2, case 2 when that
// object is absent or no record has been applied); a record arriving later counts from the
// next loading screen.
//
// Start: banner hidden; tuning copied; the animator of "LoadingFront" off; then by caseToUse:
//   case 1 (interstitial first): "Canvas" hidden; with the show counter at most 3 the log
//     line "MyAdsManager.interstitial.IsLoaded()  True" (or "False"); a loaded interstitial
//     is shown and startCaseone follows by name 0.5 s later; otherwise startCaseone at once.
//     startCaseone: "Canvas" back, "animationShow <2 / loadTime>" logged, the animation on at
//     that speed, loadingCase every 1 s from 1 s: timeSpend (from 0) += 1, "timer <n>"
//     logged, and at loadTime the calls are cancelled and the level opens;
//   case 2 (count, interstitial from showTime on): the animation on at 2 / loadTime;
//     doLoadingCount at once, then every 1 s from 1 s (unless loadTime is 0): timeSpend
//     (from -1) += 1; at loadTime "Done Loading", calls cancelled, the level opens; then, in
//     the same call, from showTime on ShowInterStitial: with the counter at most 3 and a
//     loaded interstitial the calls are cancelled, the level opens and the interstitial is
//     shown over it. With loadTime 0 the first count ends it at once and the level is routed
//     again, or the interstitial shown, as at the end of any count;
//   case 3 (no animation): "Canvas" hidden, a loaded interstitial shown (counter at most 3),
//     the level opens at once.
// Both counts reach loadTime loadTime seconds after they begin. The calls count game time,
// so the quit dialog's pause holds the count.
//
// Choices of this class: a case other than 1, 2 or 3 would leave the child on this screen
// for ever: it is logged ("LoadingScript: no case <n>, running case 2") and case 2 runs. The
// animation speed divides by at least 1 s (a load time of 0 plays at the speed of 1 s), so
// no infinite speed reaches the animator. Numbers are logged like "0.4", "0.6666667" (up to
// seven significant digits). A missing "LoadingFront" or "Canvas" skips its step. The
// animation's own events never call into this class: it lives on its own object.
#pragma once

#include <cstdint>

#include "engine/core/world.h"

namespace ov {

class LoadingScript : public Behaviour {
 public:
  static void describe(Describe<LoadingScript>& d);

  void onStart() override;

  void docase1();
  void docase2();
  void docase3();
  void startCaseone();
  void loadingCase();
  void doLoadingCount();
  void ShowInterStitial();
  // The level router: "Scene" 0 ... 8 opens "Play0" ... "Play8".
  void Next();

  int32_t LoadTime() const { return loadTime; }
  int32_t ShowTime() const { return showTime; }
  int32_t CaseToUse() const { return caseToUse; }
  int32_t TimeSpend() const { return timeSpend; }

 private:
  bool interstitialLoaded();
  float animationSpeed() const;
  void startAnimation();

  int32_t loadTime = 5;            // seconds of the count
  int32_t showTime = 2;            // case 2: the count from which the interstitial may show
  int32_t caseToUse = 2;           // 1, 2 or 3
  int32_t timeSpend = -1;          // seconds counted so far
  Handle<GameObject> canvasPause;  // "Canvas", hidden while the case-1 interstitial is up
};

// "0.4" for 0.4f: the shortest form with up to seven significant digits.
std::string loadingNumber(float v);

}  // namespace ov
