// GPU copies of the engine's textures.
//
// Each engine Texture gets one SDL texture, made the first time it is drawn and filled whole.
// Afterwards it is written only when the Texture's revision moved on, and then only its dirty
// rectangle (one SDL_UpdateTexture of that region, straight from the Texture's pixels), after
// which the Texture's dirty rectangle is cleared. Entries of Textures that no longer exist are
// dropped by prune().
//
// Costs: get() is a hash lookup, plus the upload of the changed region when there is one;
// prune() is O(entries).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace ov {

class Texture;

class TextureCache {
 public:
  // Upload counts, for tests and the frame statistics.
  struct Stats {
    uint64_t created = 0;         // SDL textures made
    uint64_t uploads = 0;         // SDL_UpdateTexture calls
    uint64_t uploadedPixels = 0;  // pixels those calls sent
  };

  // `log` receives one line per problem (a texture the renderer refuses).
  TextureCache(SDL_Renderer* renderer, std::function<void(const std::string&)> log);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The SDL texture showing `texture` now, or nullptr when the renderer refuses it (reported
  // once, not tried again).
  SDL_Texture* get(const std::shared_ptr<Texture>& texture);
  // The same, and whether every pixel of it is opaque (false when refused).
  SDL_Texture* get(const std::shared_ptr<Texture>& texture, bool& opaque);
  // Forgets the textures that were destroyed.
  void prune();
  // Destroys every SDL texture (before the renderer goes).
  void clear();

  size_t size() const { return entries_.size(); }
  const Stats& stats() const { return stats_; }

 private:
  struct Entry {
    std::weak_ptr<Texture> owner;
    SDL_Texture* gpu = nullptr;  // nullptr: refused
    uint64_t revision = 0;
    bool opaque = false;  // every pixel's alpha is 255
  };
  void create(const std::shared_ptr<Texture>& texture, Entry& e);
  void upload(Texture& texture, Entry& e);

  SDL_Renderer* renderer_;
  std::function<void(const std::string&)> log_;
  std::unordered_map<const Texture*, Entry> entries_;
  Stats stats_;
};

}  // namespace ov
