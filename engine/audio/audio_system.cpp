/*
 * Keeps a list of handles to tracked audio sources and, on an unpaused late update, moves the
 * usable ones on by the frame's real time. Both this stepping and the mixer's voice list go
 * through sources(), which leaves out destroyed, disabled and inactive entries, so neither checks
 * handles itself.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace ov {

AudioSystem* AudioSystem::of(World& world) {
  return world.subsystem<AudioSystem>();
}

void AudioSystem::track(AudioSource& source) {
  // A source tracked twice would advance twice per frame and sound as two voices.
  for (auto& h : sources_)
    if (h.get() == &source) return;
  sources_.push_back(source.handle<AudioSource>());
}

void AudioSystem::untrack(AudioSource& source) {
  // A source being destroyed already reads as empty through its handle: drop those too.
  sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                [&](const Handle<AudioSource>& h) {
                                  AudioSource* s = h.get();
                                  return !s || s == &source;
                                }),
                 sources_.end());
}

std::vector<AudioSource*> AudioSystem::sources() const {
  std::vector<AudioSource*> out;
  for (auto& h : sources_)
    if (AudioSource* s = h.get(); s && s->isActiveAndEnabled()) out.push_back(s);
  return out;
}

std::vector<Voice> AudioSystem::voices() const {
  std::vector<Voice> out;
  for (AudioSource* s : sources())
    if (s->isPlaying() && !s->isWaiting())
      out.push_back(Voice{s->clip(), s->position(), s->volume(), s->loop(), s->voiceId()});
  return out;
}

void AudioSystem::lateUpdate(World& world) {
  // Returning before any advance holds positions and delay countdowns alike.
  if (paused_) return;
  const float dt = world.time().realDelta;
  for (AudioSource* s : sources()) s->advance(dt);
}

}  // namespace ov
