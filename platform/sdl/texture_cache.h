// GPU copies of the engine's textures.
//
// Each engine Texture gets one SDL texture, made the first time it is drawn and filled whole.
// Afterwards it is written only when the Texture's revision moved on, and then only its dirty
// rectangle (one SDL_UpdateTexture of that region, straight from the Texture's pixels), after
// which the Texture's dirty rectangle is cleared. Entries of Textures that no longer exist are
// dropped by prune().
//
// Copies at the window's pixel scale: scaledView(texture, dst, at) gives a copy of a whole texture
// resampled once on the CPU for the window rectangle `dst` (bilinear, sampled where the GPU's
// linear filter samples for that rectangle: the pixels whose centres lie inside it, texel
// centres, edges clamped), to be drawn afterwards 1:1 at the whole-pixel rectangle `at` with
// nearest sampling, which costs a software GL driver far less per pixel than resampling every
// frame. A copy is made only for a texture that has never changed since it was made and only
// once the same size and sub-pixel offset were asked for twice in a row (a tweened or sliding
// sprite is left alone); a new size makes a new copy, and after kMaxRescales copies a texture
// gets no more until dropScaledCopies() (the window's size changed) starts every count afresh.
//
// Visible texels: each SDL texture knows the rectangle of its texels that are not fully
// transparent, widened by one texel on each side (what the linear filter reads next to them),
// found when it is made and widened by what each upload brings (it never shrinks); a copy at
// the window's scale knows its own, exactly (it is drawn with nearest sampling). Drawing only
// that part of a picture (scene_drawer.h) gives the same pixels and fills none of the rest.
// Every SDL texture gets a serial number, never reused, so a frame list can tell a texture
// made anew at a freed address from the old one.
//
// Costs: get() is a hash lookup, plus the upload of the changed region when there is one (and
// a scan of its alpha); a texture's creation scans its alpha once; prune() is O(entries).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;

namespace ov {

class Texture;

class TextureCache {
 public:
  // Upload counts, for tests and the frame statistics.
  struct Stats {
    uint64_t created = 0;         // SDL textures made
    uint64_t uploads = 0;         // SDL_UpdateTexture calls
    uint64_t uploadedPixels = 0;  // pixels those calls sent
    uint64_t rescales = 0;        // copies at the window's scale made
  };

  // `log` receives one line per problem (a texture the renderer refuses).
  TextureCache(SDL_Renderer* renderer, std::function<void(const std::string&)> log);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // One SDL texture as the drawing code sees it.
  struct View {
    SDL_Texture* gpu = nullptr;  // nullptr: refused, or no copy
    bool opaque = false;         // every pixel's alpha is 255
    uint64_t serial = 0;         // this SDL texture's number
    uint64_t revision = 0;       // its contents' revision (the Texture's, 0 for a copy)
    int visX = 0, visY = 0, visW = 0, visH = 0;  // visible texels, rows from the top
  };

  // The SDL texture showing `texture` now, or nullptr when the renderer refuses it (reported
  // once, not tried again).
  SDL_Texture* get(const std::shared_ptr<Texture>& texture);
  // The same, and whether every pixel of it is opaque (false when refused).
  SDL_Texture* get(const std::shared_ptr<Texture>& texture, bool& opaque);
  // The same, with its serial, revision and visible texels.
  View view(const std::shared_ptr<Texture>& texture);
  // A copy of the whole of `texture` resampled for the window rectangle `dst`, to be drawn 1:1
  // at `at`, with the copy's serial and visible pixels; View::gpu is nullptr when there is no
  // copy (yet): then draw get()'s texture into `dst`.
  View scaledView(const std::shared_ptr<Texture>& texture, const SDL_FRect& dst, SDL_Rect& at);
  // Frees every copy at the window's scale and starts their counts afresh (a new window size).
  void dropScaledCopies();
  // Forgets the textures that were destroyed.
  void prune();
  // Destroys the SDL textures replaced during the frame (a copy at a new scale, a texture made
  // anew): until then what get() and scaledView() gave out in the frame stays drawable. Call it
  // before the next frame's first get().
  void endFrame();
  // Destroys every SDL texture (before the renderer goes).
  void clear();

  size_t size() const { return entries_.size(); }
  const Stats& stats() const { return stats_; }

 private:
  struct Entry {
    std::weak_ptr<Texture> owner;
    SDL_Texture* gpu = nullptr;  // nullptr: refused
    uint64_t serial = 0;
    uint64_t revision = 0;
    int vis[4] = {0, 0, 0, 0};         // visible texels x, y, w, h (rows from the top)
    bool opaque = false;               // every pixel's alpha is 255
    bool changed = false;              // written since it was made: no scaled copies
    SDL_Texture* scaledGpu = nullptr;  // the copy at the window's scale
    uint64_t scaledSerial = 0;
    int scaledVis[4] = {0, 0, 0, 0};  // its visible pixels
    float scaledKey[4] = {};          // its rectangle's size and sub-pixel offset
    float askedKey[4] = {};           // the same asked for last
    int rescales = 0;                 // copies made so far
  };
  static constexpr int kMaxRescales = 4;
  void create(const std::shared_ptr<Texture>& texture, Entry& e);
  void retire(SDL_Texture* gpu);
  SDL_Texture* copyAtScale(const std::shared_ptr<Texture>& texture, const SDL_FRect& dst,
                           SDL_Rect& at);
  void upload(Texture& texture, Entry& e);

  SDL_Renderer* renderer_;
  std::function<void(const std::string&)> log_;
  std::unordered_map<const Texture*, Entry> entries_;
  Stats stats_;
  uint64_t nextSerial_ = 1;
  std::vector<SDL_Texture*> retired_;  // destroyed at endFrame()
};

}  // namespace ov
