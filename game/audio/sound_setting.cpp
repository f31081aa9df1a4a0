/*
 * Keeps the button's picture, the stored mute setting and the music in step. Start-up only picks
 * the picture from the setting; a click goes through Setting, which changes all three. A missing
 * renderer or "BG" object skips its part, and the setting still flips.
 */
#include "game/audio/sound_setting.h"

#include "game/audio/sound.h"
#include "game/common/mute.h"

namespace ov {

void SoundSetting::describe(Describe<SoundSetting>& d) {
  d.field("sprite_music", &SoundSetting::sprite_music);
  d.field("sprite_nomusic", &SoundSetting::sprite_nomusic);
  d.method("Setting", &SoundSetting::Setting);
}

void SoundSetting::onStart() {
  if (auto* r = gameObject().getComponent<SpriteRenderer>()) render = r->handle<SpriteRenderer>();
  show(soundOn(world()) ? sprite_music : sprite_nomusic);
}

void SoundSetting::onPointerEnter() {
  gameObject().setLocalScale({1.1f, 1.1f, 1});
}
void SoundSetting::onPointerExit() {
  gameObject().setLocalScale({1, 1, 1});
}
void SoundSetting::onClick() {
  Setting();
}

void SoundSetting::show(const std::shared_ptr<Sprite>& s) {
  if (render) render->sprite = s;
}

void SoundSetting::Setting() {
  World& w = world();
  Sound* bg = Sound::find(w);
  if (!soundOn(w)) {
    show(sprite_music);
    // Stored before the music call, because PlayAudioBG reads the setting and would stay silent on
    // the old value.
    w.settings().setInt("IsSound", 0);
    if (bg) bg->PlayAudioBG();
  } else {
    // Played before the setting changes, because PlayAudioClick would find the game muted
    // afterwards.
    if (bg) bg->PlayAudioClick();
    show(sprite_nomusic);
    w.settings().setInt("IsSound", 1);
    if (bg) bg->TurnoffSoundBG();
  }
}

}  // namespace ov
