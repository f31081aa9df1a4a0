/*
 * Turns each frame's list of voices into a table of slots for the audio callback to play from.
 * sync() drops voices that are gone, updates or starts the others, and hands a copy of the table
 * over only when something differs. Slots hold raw pointers into the converted samples, so prune()
 * frees a clip only after the callback has moved past the last table naming it. The lock covers
 * just the handed-over copy and the counts; the rest belongs to one side or the other.
 */
#include "platform/sdl/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_set>

namespace ov {

namespace {

// Keeps gains in 0..1: 1.7 gives 1, -0.2 gives 0. sync() compares the results, so a NaN must not
// get through: it would differ from itself on every call.
float gainOf(float volume) {
  if (!(volume > 0)) return 0;  // NaN too
  return std::min(volume, 1.0f);
}

}  // namespace

Mixer::Mixer(std::function<void(const std::string&)> log) : log_(std::move(log)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (log_) log_(std::string("no sound: ") + SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kFrequency;
  want.format = AUDIO_S16SYS;
  want.channels = VoiceMix::kChannels;
  want.samples = kBufferFrames;
  want.callback = &Mixer::fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Format and channels are fixed (SDL converts when the hardware wants others); the rate is
  // the device's own, so that clips are resampled once here and not on every buffer.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    if (log_) log_(std::string("no sound: ") + SDL_GetError());
    // Balances the init above here, since the destructor returns early when no device is open.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  frequency_ = have.freq > 0 ? have.freq : kFrequency;
  SDL_PauseAudioDevice(device_, 0);
}

Mixer::~Mixer() {
  if (!open()) return;
  if (leaveOpen_) {
    // SDL calls the callback under the device's lock and skips it while the device is
    // paused: once this returns, nothing reads this mixer again and the device mixes
    // silence until the process ends. No wait for the audio thread.
    SDL_PauseAudioDevice(device_, 1);
    return;
  }
  // Has to finish before the members are destroyed: until then the callback may read mix_ and the
  // clips' samples.
  SDL_CloseAudioDevice(device_);  // waits for the audio thread
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL Mixer::fill(void* self, Uint8* stream, int len) {
  Mixer& m = *static_cast<Mixer*>(self);
  {
    std::lock_guard<std::mutex> hold(m.lock_);
    // Several hand-overs may fall between two buffers; only the newest is taken, so going from 5
    // to 7 skips table 6.
    if (m.adopted_ != m.handedCount_) {
      m.mix_.take(m.handed_, m.handedPaused_);
      m.adopted_ = m.handedCount_;
    }
  }
  const size_t frames =
      static_cast<size_t>(len > 0 ? len : 0) / (sizeof(int16_t) * VoiceMix::kChannels);
  m.mix_.mix(reinterpret_cast<int16_t*>(stream), frames);
}

int Mixer::channelOf(uint64_t voiceId) const {
  auto it = channels_.find(voiceId);
  return it == channels_.end() ? -1 : it->second;
}

bool Mixer::caughtUp() const {
  std::lock_guard<std::mutex> hold(lock_);
  return adopted_ == handedCount_;
}

void Mixer::sync(const std::vector<Voice>& voices, bool paused) {
  if (!open()) return;
  std::unordered_set<uint64_t> live;
  live.reserve(voices.size());
  for (const Voice& v : voices) live.insert(v.id);
  // Stopping comes before starting, so that a channel freed here can take a new voice in the same
  // call.
  for (auto it = channels_.begin(); it != channels_.end();) {
    if (live.count(it->first)) {
      ++it;
      continue;
    }
    const auto ch = static_cast<size_t>(it->second);
    table_[ch] = VoiceMix::Slot{};
    tableClips_[ch] = nullptr;
    changed_ = true;
    it = channels_.erase(it);
  }
  if (paused != paused_) {
    paused_ = paused;
    changed_ = true;
  }
  for (const Voice& v : voices) {
    auto it = channels_.find(v.id);
    if (it == channels_.end()) {
      // A voice that finds no free channel stays out of channels_, so each later sync() that lists
      // it tries again from its position by then.
      start(v);
      continue;
    }
    VoiceMix::Slot& s = table_[static_cast<size_t>(it->second)];
    const float gain = gainOf(v.volume);
    if (gain != s.gain || v.loop != s.loop) {
      s.gain = gain;
      s.loop = v.loop;
      changed_ = true;
    }
  }
  if (changed_) handOver();
  if (++syncs_ % 120 == 0) prune();
}

void Mixer::start(const Voice& v) {
  Clip* clip = clipFor(v.clip);
  if (!clip || clip->pcm.empty()) return;
  const int ch = freeChannel();
  if (ch < 0) return;
  const size_t frames = clip->pcm.size() / VoiceMix::kChannels;
  double position = v.position;
  const double length = static_cast<double>(frames) / frequency_;
  // Wraps a loop's position into the clip: 5.5 s into a 2 s clip joins at 1.5 s, frame 72000 at 48
  // kHz. Without looping, that position is past the end and the voice is not started.
  if (v.loop && length > 0) position = std::fmod(position, length);
  const size_t skip = position > kJoinLate ? static_cast<size_t>(position * frequency_) : 0;
  if (skip >= frames) return;  // a voice at its very end: nothing left to hear
  table_[static_cast<size_t>(ch)] =
      VoiceMix::Slot{v.id, clip->pcm.data(), frames, skip, gainOf(v.volume), v.loop};
  tableClips_[static_cast<size_t>(ch)] = clip;
  channels_[v.id] = ch;
  changed_ = true;
}

int Mixer::freeChannel() const {
  for (size_t i = 0; i < tableClips_.size(); ++i)
    if (!tableClips_[i]) return static_cast<int>(i);
  return -1;
}

void Mixer::handOver() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    handed_ = table_;
    handedPaused_ = paused_;
    ++handedCount_;
  }
  for (Clip* c : tableClips_)
    if (c) c->lastHanded = handedCount_;
  changed_ = false;
}

Mixer::Clip* Mixer::clipFor(const std::shared_ptr<AudioClip>& clip) {
  if (!clip) return nullptr;
  auto& slot = clips_[clip.get()];
  // The address alone does not identify a clip, so the owner is compared too. A clip that failed
  // to convert is also found here, with empty pcm, and is neither converted nor logged again.
  if (slot && slot->owner.lock() == clip) return slot.get();
  // A new clip at the address of one that is gone: the old samples may still be read by the
  // callback until it takes a table without them.
  if (slot) retired_.push_back(std::move(slot));
  slot = std::make_unique<Clip>();
  slot->owner = clip;
  if (!convert(*clip, *slot) && log_)
    log_("sound '" + clip->name() + "' not played: " + SDL_GetError());
  return slot.get();
}

bool Mixer::convert(const AudioClip& clip, Clip& out) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.sampleRate(),
                        AUDIO_S16SYS, VoiceMix::kChannels, frequency_) < 0)
    return false;
  const size_t bytes = clip.samples().size() * sizeof(int16_t);
  if (bytes == 0) {
    SDL_SetError("no samples");
    return false;
  }
  if (bytes * static_cast<size_t>(cvt.len_mult) > static_cast<size_t>(INT_MAX)) {
    SDL_SetError("too long to convert");
    return false;
  }
  std::vector<int16_t> pcm((bytes * static_cast<size_t>(cvt.len_mult) + 1) / sizeof(int16_t));
  SDL_memcpy(pcm.data(), clip.samples().data(), bytes);
  cvt.buf = reinterpret_cast<Uint8*>(pcm.data());
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
  const size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes;
  const size_t frameBytes = sizeof(int16_t) * VoiceMix::kChannels;
  // Keeps whole frames only: 4098 bytes at 4 a frame give 1024 frames, 2048 samples.
  pcm.resize(converted / frameBytes * VoiceMix::kChannels);
  pcm.shrink_to_fit();
  out.pcm = std::move(pcm);
  if (out.pcm.empty()) SDL_SetError("no samples");
  return !out.pcm.empty();
}

bool Mixer::inTable(const Clip* clip) const {
  return std::find(tableClips_.begin(), tableClips_.end(), clip) != tableClips_.end();
}

// A clip last named in table 5 may go once the callback has adopted 6 or later; at 5 it may still
// be reading the samples. A lastHanded of 0 means that no handed-over table named it.
bool Mixer::releasable(const Clip& clip, uint64_t adopted) const {
  return !inTable(&clip) && (clip.lastHanded == 0 || clip.lastHanded < adopted);
}

void Mixer::prune() {
  uint64_t adopted = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    adopted = adopted_;
  }
  for (auto it = clips_.begin(); it != clips_.end();) {
    // An idle clip whose owner still lives is kept, so playing it again needs no conversion.
    if (it->second->owner.expired() && releasable(*it->second, adopted)) {
      it = clips_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(retired_, [&](const std::unique_ptr<Clip>& c) { return releasable(*c, adopted); });
}

}  // namespace ov
