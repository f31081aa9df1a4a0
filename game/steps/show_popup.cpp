/*
 * Runs a popup as a chain in which each stage schedules the next, through a tween's end callback
 * or a delayed call by name. No update method or stage variable is involved, so a stage that
 * failed to schedule its successor would leave the popup standing.
 */
#include "game/steps/show_popup.h"

#include "engine/audio/audio_source.h"
#include "game/common/mute.h"
#include "game/tools/active_to_play.h"

namespace ov {

void ShowPopup::describe(Describe<ShowPopup>& d) {
  d.field("audio_popup", &ShowPopup::audio_popup);
  d.field("audio_popup2", &ShowPopup::audio_popup2);
  d.field("time", &ShowPopup::time);
  d.field("time2", &ShowPopup::time2);
  d.field("NextItem", &ShowPopup::NextItem);
  d.field("Panel", &ShowPopup::Panel);
  d.method("ShowPanel", &ShowPopup::ShowPanel);
  d.method("PlayAudio", &ShowPopup::PlayAudio);
  d.method("PlayAudio2", &ShowPopup::PlayAudio2);
  d.method("ClosePopup", &ShowPopup::ClosePopup);
  d.method("Next", &ShowPopup::Next);
}

void ShowPopup::onStart() {
  world().tweens().start(
      gameObject(), TweenProperty::LocalScale, {0.9f, 0.9f, 1}, 0.6f, [this] { PlayAudio(); },
      handle());
  // Runs beside the growth, so the panel appears a third of the way into it.
  invoke("ShowPanel", 0.2f);
}

void ShowPopup::playOnce(const std::shared_ptr<AudioClip>& clip) {
  if (!soundOn(world()) || !clip) return;
  auto* source = gameObject().getComponent<AudioSource>();
  if (!source) return;
  source->setClip(clip);
  source->setLoop(false);
  source->play();
}

void ShowPopup::ShowPanel() {
  if (GameObject* p = Panel.get()) p->setActive(true);
}

void ShowPopup::PlayAudio() {
  playOnce(audio_popup);
  // The delay counts from the start of the clip, not its end. With time 3 and time2 2, PlayAudio
  // runs at 0.6 s, PlayAudio2 at 3.6, ClosePopup at 5.6 and Next at 6.6.
  invoke(audio_popup2 ? "PlayAudio2" : "ClosePopup", time);
}

void ShowPopup::PlayAudio2() {
  playOnce(audio_popup2);
  invoke("ClosePopup", time2);
}

void ShowPopup::ClosePopup() {
  if (GameObject* p = Panel.get()) p->setActive(false);
  if (auto* source = gameObject().getComponent<AudioSource>()) source->stop();
  world().tweens().start(
      gameObject(), TweenProperty::LocalScale, {0, 0, 1}, 1, [this] { Next(); }, handle());
}

void ShowPopup::Next() {
  if (ActiveToPlay* next = NextItem.get()) {
    // Active() does not activate the object it wakes, so that is done first.
    next->gameObject().setActive(true);
    next->Active();
  }
  world().destroy(gameObject());
}

}  // namespace ov
