// SoundSetting: the sound on/off button. A click flips the stored "IsSound" and starts or
// stops the music; it works while the game is paused.
#pragma once

#include <memory>

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace ov {

class SoundSetting : public Behaviour {
 public:
  std::shared_ptr<Sprite> sprite_music;    // shown while sound is on
  std::shared_ptr<Sprite> sprite_nomusic;  // shown while sound is off

  static void describe(Describe<SoundSetting>& d);

  void onStart() override;
  void onPointerEnter() override;
  void onPointerExit() override;
  void onClick() override;

  // Off -> on: picture, "IsSound" = 0, music from its start (no click).
  // On -> off: the click first, picture, "IsSound" = 1, music stopped.
  void Setting();

 private:
  void show(const std::shared_ptr<Sprite>& s);
  Handle<SpriteRenderer> render;
};

}  // namespace ov
