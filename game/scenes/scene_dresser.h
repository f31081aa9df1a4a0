// SceneDresser: on a persistent object of the first scene. It gives every scene loaded later
// whose "Main Camera" carries no FullScreen one, with the quit dialog: the level scenes get
// their back key and pause without each level file repeating the dialog.
//
// Every frame: when the active "Main Camera" is another object than last frame (a scene load,
// also of the same scene) and carries no FullScreen:
//   a FullScreen is added to "Main Camera" with dialogPrefab := `dialogPrefab` and
//   EnableBanner := `EnableBanner`; its start, before the next frame, copies the dialog in.
// A scene whose camera has a FullScreen of its own is left exactly as its file has it.
//
// Choices of this class: the dressing happens in the first frame of the new scene, so the
// back key of that one frame is not seen; scenes opened without the first scene (a test that
// loads a level directly) are not dressed. Without the prefab the added FullScreen has no
// dialog (the back key then closes popups only).
#pragma once

#include <memory>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov {

class SceneDresser : public Behaviour {
 public:
  std::shared_ptr<Prefab> dialogPrefab;  // the quit dialog to copy into a scene
  bool EnableBanner = true;              // the added FullScreen's EnableBanner

  static void describe(Describe<SceneDresser>& d);

  void onCreate() override;
  void onUpdate() override;

 private:
  Handle<GameObject> camera_;  // the camera seen last frame
};

}  // namespace ov
