#include "platform/sdl/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cmath>
#include <unordered_set>

namespace ov {

namespace {

int mixVolume(float v) {
  if (!(v > 0)) return 0;
  return static_cast<int>(std::lround(SDL_min(v, 1.0f) * MIX_MAX_VOLUME));
}

// Pauses one playing channel so that it stays paused. SDL_mixer records a pause as the tick
// count at that moment and reads a record of 0 as "not paused", so a pause made while
// SDL_GetTicks() reads 0 (the first millisecond after SDL starts, or the wrap of the 32-bit
// count) would not hold: the channel would go on playing. Such a pause is made again once the
// count has moved on.
void holdChannel(int index) {
  Mix_Pause(index);
  while (Mix_Playing(index) && !Mix_Paused(index)) {
    SDL_Delay(1);
    Mix_Pause(index);
  }
}

}  // namespace

Mixer::Mixer(std::function<void(const std::string&)> log) : log_(std::move(log)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (log_) log_(std::string("no sound: ") + SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
    if (log_) log_(std::string("no sound: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int channels = 2;
  Mix_QuerySpec(&frequency_, &format_, &channels);
  deviceChannels_ = channels;
  allocated_ = Mix_AllocateChannels(kFirstChannels);
  busy_.assign(static_cast<size_t>(allocated_), false);
  open_ = true;
}

Mixer::~Mixer() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [id, c] : channels_)
    if (c.part) Mix_FreeChunk(c.part);
  channels_.clear();
  for (auto& [key, clip] : clips_)
    if (clip->chunk) Mix_FreeChunk(clip->chunk);
  clips_.clear();
  // Left open, the device mixes silence until the process ends: every channel was halted
  // under the audio lock above, so nothing freed here is read again.
  if (leaveOpen_) return;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int Mixer::channelOf(uint64_t voiceId) const {
  auto it = channels_.find(voiceId);
  return it == channels_.end() ? -1 : it->second.index;
}

void Mixer::sync(const std::vector<Voice>& voices, bool paused) {
  if (!open_) return;
  std::unordered_set<uint64_t> live;
  live.reserve(voices.size());
  for (const Voice& v : voices) live.insert(v.id);
  for (auto it = channels_.begin(); it != channels_.end();) {
    if (live.count(it->first)) {
      ++it;
    } else {
      stop(it->second);
      it = channels_.erase(it);
    }
  }
  if (paused != paused_) {
    if (paused) {
      for (auto& [id, c] : channels_) holdChannel(c.index);
    } else {
      Mix_Resume(-1);
    }
    paused_ = paused;
  }
  for (const Voice& v : voices) {
    auto it = channels_.find(v.id);
    if (it == channels_.end()) {
      start(v, paused);
      continue;
    }
    Channel& c = it->second;
    const int volume = mixVolume(v.volume);
    if (volume != c.volume) {
      c.volume = volume;
      Mix_Volume(c.index, volume);
    }
    // A looping voice that began part-way through its clip goes on with the whole clip.
    if (c.loop && !Mix_Playing(c.index) && c.clip->chunk) {
      if (c.part) Mix_FreeChunk(c.part);
      c.part = nullptr;
      Mix_PlayChannel(c.index, c.clip->chunk, -1);
      if (paused) holdChannel(c.index);
    }
  }
  if (++syncs_ % 120 == 0) prune();
}

void Mixer::start(const Voice& v, bool paused) {
  Clip* clip = clipFor(v.clip);
  if (!clip || !clip->chunk) return;
  const int index = freeChannel();
  if (index < 0) return;
  Channel c;
  c.index = index;
  c.clip = clip;
  c.loop = v.loop;
  c.volume = mixVolume(v.volume);
  Mix_Volume(index, c.volume);

  const size_t frameBytes = static_cast<size_t>(deviceChannels_) * SDL_AUDIO_BITSIZE(format_) / 8;
  const size_t frames = clip->pcm.size() / frameBytes;
  double position = v.position;
  const double length = static_cast<double>(frames) / frequency_;
  if (v.loop && length > 0) position = std::fmod(position, length);
  const size_t skip = position > kJoinLate ? static_cast<size_t>(position * frequency_) : 0;
  if (skip >= frames) return;  // a voice at its very end: nothing left to hear
  if (skip > 0) {
    c.part = Mix_QuickLoad_RAW(clip->pcm.data() + skip * frameBytes,
                               static_cast<Uint32>((frames - skip) * frameBytes));
    if (!c.part) return;
    Mix_PlayChannel(index, c.part, 0);
  } else {
    Mix_PlayChannel(index, clip->chunk, v.loop ? -1 : 0);
  }
  if (paused) holdChannel(index);
  busy_[static_cast<size_t>(index)] = true;
  channels_[v.id] = c;
}

void Mixer::stop(Channel& c) {
  Mix_HaltChannel(c.index);
  if (c.part) Mix_FreeChunk(c.part);
  c.part = nullptr;
  busy_[static_cast<size_t>(c.index)] = false;
}

int Mixer::freeChannel() {
  for (size_t i = 0; i < busy_.size(); ++i)
    if (!busy_[i]) return static_cast<int>(i);
  if (allocated_ >= kMaxChannels) return -1;
  const int more = SDL_min(allocated_ * 2, kMaxChannels);
  allocated_ = Mix_AllocateChannels(more);
  busy_.resize(static_cast<size_t>(allocated_), false);
  return freeChannel();
}

Mixer::Clip* Mixer::clipFor(const std::shared_ptr<AudioClip>& clip) {
  if (!clip) return nullptr;
  auto& slot = clips_[clip.get()];
  if (slot && slot->owner.lock() == clip) return slot.get();
  // New, or a new clip at the address of one that is gone (whose voices have all ended, so
  // no channel plays it).
  if (slot && slot->chunk) Mix_FreeChunk(slot->chunk);
  slot = std::make_unique<Clip>();
  slot->owner = clip;
  if (!convert(*clip, *slot) && log_)
    log_("sound '" + clip->name() + "' not played: " + SDL_GetError());
  return slot.get();
}

bool Mixer::convert(const AudioClip& clip, Clip& out) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.sampleRate(),
                        format_, static_cast<Uint8>(deviceChannels_), frequency_) < 0)
    return false;
  const size_t bytes = clip.samples().size() * sizeof(int16_t);
  if (bytes == 0) return false;
  if (bytes * static_cast<size_t>(cvt.len_mult) > static_cast<size_t>(INT_MAX)) {
    SDL_SetError("too long to convert");
    return false;
  }
  out.pcm.resize(bytes * static_cast<size_t>(cvt.len_mult));
  SDL_memcpy(out.pcm.data(), clip.samples().data(), bytes);
  cvt.buf = out.pcm.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
  out.pcm.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
  out.pcm.shrink_to_fit();
  out.chunk = Mix_QuickLoad_RAW(out.pcm.data(), static_cast<Uint32>(out.pcm.size()));
  return out.chunk != nullptr;
}

void Mixer::prune() {
  for (auto it = clips_.begin(); it != clips_.end();) {
    bool inUse = false;
    for (auto& [id, c] : channels_) inUse |= c.clip == it->second.get();
    if (it->second->owner.expired() && !inUse) {
      if (it->second->chunk) Mix_FreeChunk(it->second->chunk);
      it = clips_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ov
