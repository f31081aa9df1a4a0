/*
 * Runs the opening of the game and then stays alive as the shared music and click player. Start-up
 * plays one sound and schedules NextScreen, which starts the music and leaves for "Home". Later
 * callers reach the object by its name through find. The play methods check the mute setting at
 * each call, while stopping the music does not.
 */
#include "game/audio/sound.h"

#include "engine/camera/camera.h"
#include "game/common/mute.h"

namespace ov {

void Sound::describe(Describe<Sound>& d) {
  d.field("audioBG", &Sound::audioBG);
  d.field("soundBG", &Sound::soundBG);
  d.field("audioClick", &Sound::audioClick);
  d.field("audio_NPT", &Sound::audio_NPT);
  d.field("audio_beatuful", &Sound::audio_beatuful);
  d.field("particlesTouch", &Sound::particlesTouch);
  d.method("NextScreen", &Sound::NextScreen);
  d.method("PlayAudioClick", &Sound::PlayAudioClick);
  d.method("PlayAudioBG", &Sound::PlayAudioBG);
  d.method("SetMusicBG", &Sound::SetMusicBG);
  d.method("PlayAudioBeautyful", &Sound::PlayAudioBeautyful);
  d.method("TurnoffSoundBG", &Sound::TurnoffSoundBG);
}

void Sound::onCreate() {
  // NextScreen loads another scene; without this the object would go with the old one, and the
  // music and find("BG") with it.
  gameObject().setSurvivesLoads(true);
}

void Sound::onStart() {
  if (soundOn(world()) && audio_NPT) audio_NPT->play();
  invoke("NextScreen", 5);
}

void Sound::onUpdate() {
  World& w = world();
  if (paused(w) || !w.input().pointerDown) return;
  const Vec3 at = Camera::mainProjection(w).screenToWorld(w.input().pointerScreen);
  if (!particlesTouch) return;
  // Only x and y come from the projected press; z is set to 0 so the copy lies in that plane.
  w.instantiate(*particlesTouch, Vec3{at.x, at.y, 0}, 0.0f);
}

void Sound::NextScreen() {
  PlayAudioBG();
  world().loadScene("Home");
}

void Sound::PlayAudioClick() {
  if (soundOn(world()) && audioClick) audioClick->play();
}

void Sound::PlayAudioBG() {
  if (soundOn(world()) && audioBG) audioBG->play();
}

void Sound::SetMusicBG(int index) {
  // Callers keep index inside soundBG; one outside is logged and changes nothing.
  if (index < 0 || static_cast<size_t>(index) >= soundBG.size()) {
    world().log("Sound.SetMusicBG: no track " + std::to_string(index));
    return;
  }
  // The clip is swapped even while muted, so the next PlayAudioBG after unmuting starts the new
  // track.
  if (audioBG) audioBG->setClip(soundBG[static_cast<size_t>(index)]);
  PlayAudioBG();
}

void Sound::PlayAudioBeautyful() {
  // A request during playback is dropped, so repeated calls do not restart the sound.
  if (soundOn(world()) && audio_beatuful && !audio_beatuful->isPlaying()) audio_beatuful->play();
}

void Sound::TurnoffSoundBG() {
  if (audioBG) audioBG->stop();
}

Sound* Sound::find(World& world) {
  GameObject* bg = world.find("BG");
  return bg ? bg->getComponent<Sound>() : nullptr;
}

void Sound::click(World& world) {
  if (Sound* s = find(world)) s->PlayAudioClick();
}

}  // namespace ov
