/*
 * Detects a scene change by comparing the current "Main Camera" with a remembered handle. onCreate
 * stores the first camera, so that one is not dressed.
 */
#include "game/scenes/scene_dresser.h"

#include "game/scenes/full_screen.h"

namespace ov {

void SceneDresser::describe(Describe<SceneDresser>& d) {
  d.field("dialogPrefab", &SceneDresser::dialogPrefab);
  d.field("EnableBanner", &SceneDresser::EnableBanner);
}

void SceneDresser::onCreate() {
  gameObject().root().setSurvivesLoads(true);
  if (GameObject* cam = world().find("Main Camera")) camera_ = cam->handle();
}

void SceneDresser::onUpdate() {
  World& w = world();
  GameObject* cam = w.find("Main Camera");
  if (!cam || cam == camera_.get()) return;
  // Stored before the FullScreen test, so each new camera is examined once and not again every
  // frame.
  camera_ = cam->handle();
  if (cam->getComponent<FullScreen>()) return;
  FullScreen& f = cam->addComponent<FullScreen>();
  f.EnableBanner = EnableBanner;
  f.dialogPrefab = dialogPrefab;
}

}  // namespace ov
