// Fuzzes the readers of content files: the bytes are read as a scene (or, holding one object,
// as a prefab file, which is built the same way and checked for containing itself), as an
// animation clip and, when they name scenes, as the scene catalogue; every class of the game
// is registered. Scenes are built detached (never adopted), so no behaviour runs and nothing
// piles up in the World between inputs; pictures the seeds name stay cached, as in the game.
#include "engine/anim/animation_clip.h"
#include "engine/core/scene_loader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ov;
  static std::unique_ptr<World> world = fuzz::gameWorld();
  World& w = *world;
  const auto input = fuzz::scratch() / "fuzz" / "input.json";
  fuzz::writeFile(input, data, size);

  Json doc;
  std::string err;
  if (!readJsonFile(input.string(), doc, err)) return 0;
  const Json* objects = doc.is_object() && doc.contains("objects") ? &doc["objects"] : nullptr;
  if (objects && objects->is_array() && objects->size() == 1) {
    w.assets().get<Prefab>(w, "fuzz/input.json", err);
    w.assets().forget("fuzz/input.json");
  } else {
    buildScene(w, doc, "input.json");
  }
  AnimationClip clip;
  clipFromJson(w, doc, clip, err);
  if (doc.is_object() && doc.contains("scenes")) {
    const auto catalogue = fuzz::scratch() / "scenes" / "catalogue.json";
    fuzz::writeFile(catalogue, data, size);
    w.loadCatalogue(err);
    std::filesystem::remove(catalogue);
  }
  return 0;
}
