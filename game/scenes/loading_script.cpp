/*
 * Runs the loading screen in one of three ways and hands over to the level router. onStart copies
 * the tuning and picks the case; cases 1 and 2 then count seconds in timeSpend through calls
 * scheduled by name, while case 3 routes at once. Whatever ends a count cancels the scheduled
 * calls before routing, so that a later tick does not open the level again.
 */
#include "game/scenes/loading_script.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/animator.h"
#include "game/ads/my_ads_manager.h"
#include "game/policy/load_remote_policy.h"
#include "game/scenes/level_router.h"

namespace ov {

std::string loadingNumber(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

void LoadingScript::describe(Describe<LoadingScript>& d) {
  d.method("docase1", &LoadingScript::docase1);
  d.method("docase2", &LoadingScript::docase2);
  d.method("docase3", &LoadingScript::docase3);
  d.method("startCaseone", &LoadingScript::startCaseone);
  d.method("loadingCase", &LoadingScript::loadingCase);
  d.method("doLoadingCount", &LoadingScript::doLoadingCount);
  d.method("ShowInterStitial", &LoadingScript::ShowInterStitial);
  d.method("Next", &LoadingScript::Next);
}

namespace {
Animator* frontAnimator(World& w) {
  GameObject* o = w.find("LoadingFront");
  return o ? o->getComponent<Animator>() : nullptr;
}
}  // namespace

void LoadingScript::onStart() {
  World& w = world();
  MyAdsManager::HideBanner(w);
  if (LoadRemotePolicy* p = LoadRemotePolicy::Of(w)) {
    loadTime = p->loadTime;
    showTime = p->showTime;
    caseToUse = p->caseToUse;
  }
  if (Animator* a = frontAnimator(w)) a->setEnabled(false);
  if (caseToUse < 1 || caseToUse > 3) {
    w.log("LoadingScript: no case " + std::to_string(caseToUse) + ", running case 2");
    caseToUse = 2;
  }
  if (caseToUse == 1) {
    timeSpend = 0;
    docase1();
  } else if (caseToUse == 2) {
    // Starts at -1 because docase2 counts once immediately, which brings it to 0 at second 0. Case
    // 1 starts at 0, as its first count comes a second later.
    timeSpend = -1;
    docase2();
  } else {
    timeSpend = -1;
    docase3();
  }
}

bool LoadingScript::interstitialLoaded() {
  auto& i = MyAdsManager::state(world()).interstitial;
  return i && i->isLoaded();
}

// A loadTime of 4 gives speed 0.5, and 0 is raised to 1 and gives 2.
float LoadingScript::animationSpeed() const {
  return 2.0f / static_cast<float>(std::max<int32_t>(loadTime, 1));
}

void LoadingScript::startAnimation() {
  if (Animator* a = frontAnimator(world())) {
    a->speed = animationSpeed();
    a->setEnabled(true);
  }
}

void LoadingScript::docase1() {
  World& w = world();
  GameObject* canvas = w.find("Canvas");
  // The handle is kept so that startCaseone can bring back this same object without searching for
  // it again.
  canvasPause = canvas ? canvas->handle() : Handle<GameObject>();
  if (canvas) canvas->setActive(false);
  if (MyAdsManager::GetNumAdsShow(w) <= 3) {
    bool loaded = interstitialLoaded();
    w.log(std::string("MyAdsManager.interstitial.IsLoaded()  ") + (loaded ? "True" : "False"));
    if (loaded) {
      invoke("startCaseone", 0.5f);
      MyAdsManager::ShowInterStitial(w);
      return;
    }
  }
  startCaseone();
}

void LoadingScript::startCaseone() {
  if (GameObject* c = canvasPause.get()) c->setActive(true);
  world().log("animationShow " + loadingNumber(animationSpeed()));
  startAnimation();
  invokeRepeating("loadingCase", 1, 1);
}

void LoadingScript::loadingCase() {
  ++timeSpend;
  world().log("timer " + std::to_string(timeSpend));
  // With loadTime 5 the level opens on the fifth call, 5 s after startCaseone. With 0 it still
  // takes the first call, at 1 s.
  if (timeSpend >= loadTime) {
    cancelInvokes();
    Next();
  }
}

void LoadingScript::docase2() {
  startAnimation();
  doLoadingCount();
  if (loadTime != 0) {
    invokeRepeating("doLoadingCount", 1, 1);
    return;
  }
  if (MyAdsManager::GetNumAdsShow(world()) > 3 || !interstitialLoaded()) {
    Next();
  } else {
    cancelInvokes();
    MyAdsManager::ShowInterStitial(world());
  }
}

// With loadTime 5 and showTime 2, the calls at 0 s and 1 s do nothing more than count. From 2 s
// on, each call tries the interstitial, and if none could be shown the count ends at 5 s.
void LoadingScript::doLoadingCount() {
  ++timeSpend;
  if (timeSpend >= loadTime) {
    world().log("Done Loading");
    cancelInvokes();
    Next();
  }
  if (timeSpend >= showTime) ShowInterStitial();
}

// Does nothing when the counter is above 3 or no interstitial is loaded, which leaves the count
// running, so the next tick can try again.
void LoadingScript::ShowInterStitial() {
  if (MyAdsManager::GetNumAdsShow(world()) <= 3 && interstitialLoaded()) {
    cancelInvokes();
    Next();
    MyAdsManager::ShowInterStitial(world());
  }
}

void LoadingScript::docase3() {
  World& w = world();
  if (GameObject* c = w.find("Canvas")) c->setActive(false);
  if (MyAdsManager::GetNumAdsShow(w) <= 3 && interstitialLoaded())
    MyAdsManager::ShowInterStitial(w);
  Next();
}

void LoadingScript::Next() {
  routeToLevel(world());
}

}  // namespace ov
