// Assets: files under the content folders, loaded once and shared.
//
// An asset path is relative to a content root ("art/ui/btn_play.png"). The store searches its
// roots in order: the source tree's content/ first, then the build's generated content/
// (rendered pictures, synthesised sounds). Paths that leave a root ("..", absolute paths) are
// refused. Every loaded asset is cached by type and path for the life of the World.
//
// A type becomes an asset type by specialising AssetTraits:
//   template <> struct AssetTraits<Texture> {
//     static const char* name() { return "picture"; }
//     static std::shared_ptr<Texture> load(World&, const std::string& file, std::string& err);
//   };
// after which std::shared_ptr<Texture> can be a described field (a path in scene JSON).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/describe.h"

namespace ov {

template <class A>
struct AssetTraits;

class AssetStore {
 public:
  void setRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }
  const std::vector<std::filesystem::path>& roots() const { return roots_; }

  // The file behind an asset path, or empty when it is unsafe or in no root.
  std::filesystem::path resolve(const std::string& path) const;

  // The asset at `path`, loaded on first use; nullptr with a reason in `err` on failure.
  // A failed load is not cached, so a file fixed on disk loads next time.
  template <class A>
  std::shared_ptr<A> get(World& world, const std::string& path, std::string& err) {
    auto key = std::make_pair(std::type_index(typeid(A)), path);
    if (auto it = cache_.find(key); it != cache_.end())
      return std::static_pointer_cast<A>(it->second);
    auto file = resolve(path);
    if (file.empty()) {
      err = std::string("no ") + AssetTraits<A>::name() + " file '" + path + "'";
      return nullptr;
    }
    auto asset = AssetTraits<A>::load(world, file.string(), err);
    if (asset) cache_[key] = asset;
    return asset;
  }
  // Drops every cached asset loaded from `path` (whatever its type), so the next get reads the
  // file again. Holders keep their copies. O(log n) per type.
  void forget(const std::string& path) {
    for (auto it = cache_.begin(); it != cache_.end();)
      it = it->first.second == path ? cache_.erase(it) : std::next(it);
  }
  // Puts an asset in the cache under a path (assets made in code, tests).
  template <class A>
  void put(const std::string& path, std::shared_ptr<A> asset) {
    cache_[std::make_pair(std::type_index(typeid(A)), path)] = std::move(asset);
  }

 private:
  std::vector<std::filesystem::path> roots_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
};

template <class A>
struct FieldTraits<std::shared_ptr<A>, std::void_t<decltype(AssetTraits<A>::name())>> {
  static const char* name() { return AssetTraits<A>::name(); }
  static bool load(std::shared_ptr<A>& out, const Json& j, LoadContext& ctx, std::string& err);
  static void copy(std::shared_ptr<A>& dst, const std::shared_ptr<A>& src, CopyContext&) {
    dst = src;
  }
};

// The World's asset store (defined in world.cpp, so that this header needs no World).
AssetStore& assetsOf(World& world);

template <class A>
bool FieldTraits<std::shared_ptr<A>, std::void_t<decltype(AssetTraits<A>::name())>>::load(
    std::shared_ptr<A>& out, const Json& j, LoadContext& ctx, std::string& err) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string()) {
    err = std::string("expected a path to a ") + name();
    return false;
  }
  out = assetsOf(ctx.world).template get<A>(ctx.world, j.get<std::string>(), err);
  return out != nullptr;
}

}  // namespace ov
