// The World: every object of the running game, the services behaviours reach, and the frame.
//
// One frame (World::frame), in this order:
//   1. input: the platform has filled input() before the call
//   2. onStart for components that became live and have not started
//   3. fixed steps of config "engine.fixedStep" (0.02 s) of game time, at most 8 a frame,
//      each handed to every Subsystem::fixedStep (physics)
//   4. Subsystem::pointerEvents (pointer over colliders; no time-scale test)
//   5. onUpdate of every live, started component, objects in scene (creation) order
//   6. tweens (with their completions), then due named calls, then Subsystem::lateUpdate
//      (animators, emitters, audio, finished requests). Tweens and calls share one clock: a
//      tween and a call of the same length started at the same moment end in the same frame,
//      and the call sees the tween's target
//   7. the requested scene load, if any
//   8. destroyed objects freed; stored settings flushed if they changed (Settings::flushDue:
//      at most once every quarter second)
//   9. drawing is the platform's, after frame() returns
//
// Finds see active objects only and use name and tag indexes (O(log n) per find). Destroying
// an object removes it from finds and callbacks at once; its memory is freed in phase 8.
// Copies of templates keep their template's name.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/config.h"
#include "engine/core/describe.h"
#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/core/image.h"
#include "engine/core/input_state.h"
#include "engine/core/scheduler.h"
#include "engine/core/settings.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"

namespace ov {

class Prefab;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Registry& registry() { return registry_; }
  AssetStore& assets() { return assets_; }
  Settings& settings() { return settings_; }
  Device& device() { return device_; }
  Config& config() { return config_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  Tweens& tweens() { return tweens_; }
  InputState& input() { return input_; }
  void log(const std::string& line) { device_.log(line); }
  // The platform's picture decoder; nullptr until one is plugged in.
  ImageCodec* imageCodec() const { return imageCodec_.get(); }
  // The codec itself, for work that may outlive the World's own use of it (decode threads).
  std::shared_ptr<ImageCodec> sharedImageCodec() const { return imageCodec_; }
  void setImageCodec(std::shared_ptr<ImageCodec> c) { imageCodec_ = std::move(c); }

  // ---- objects ----
  // A new, empty, active object at the scene root (or under `parent`).
  GameObject& create(const std::string& name, GameObject* parent = nullptr);
  // Takes in a tree built detached (scene loader, copies): numbers it, indexes it and runs the
  // activation callbacks of whatever is active in the hierarchy.
  void adopt(const std::shared_ptr<GameObject>& root, GameObject* parent = nullptr);
  void destroy(GameObject& object);
  void destroy(Component& component);

  GameObject* find(const std::string& name) const;
  GameObject* findWithTag(const std::string& tag) const;
  std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
  // Every live object, active or not, in scene order.
  std::vector<GameObject*> objects() const;
  size_t objectCount() const { return all_.size(); }

  // A copy of a template object (active or not) with its whole subtree. It stands at the
  // template's world position and rotation unless others are given; references into the
  // template's own hierarchy point into the copy.
  GameObject* instantiate(GameObject& tmpl, std::optional<Vec3> position = std::nullopt,
                          std::optional<float> rotation = std::nullopt,
                          GameObject* parent = nullptr);
  // A copy of a prefab file's object.
  GameObject* instantiate(const Prefab& prefab, std::optional<Vec3> position = std::nullopt,
                          std::optional<float> rotation = std::nullopt,
                          GameObject* parent = nullptr);

  // ---- named calls and messages ----
  // Runs the described method `name` on every component of `object` that has one. Inactive or
  // destroyed objects receive nothing. With `required` and no receiver, one log line names
  // the missing receiver. True when some component answered.
  bool sendMessage(GameObject& object, const std::string& name, const Value& arg = {},
                   bool required = true);
  // Runs one component's described method; false (with a log line for a bad argument) when
  // it has none or the argument does not fit.
  bool callMethod(Component& component, const std::string& name, const Value& arg = {});

  // ---- scenes ----
  // Reads scenes/catalogue.json (scene name -> file) of every asset root that has one; an
  // entry of an earlier root replaces one of the same name from a later root, so an extra
  // content folder adds its scenes to the game's and its own entries win.
  bool loadCatalogue(std::string& err);
  void setSceneFile(const std::string& name, const std::string& path) { catalogue_[name] = path; }
  bool hasScene(const std::string& name) const { return catalogue_.count(name) != 0; }
  // Asks for a scene load at phase 7 of this frame (the last request wins).
  void loadScene(const std::string& name);
  // Loads now: destroys every object that does not survive loads and builds the new scene.
  // A scene file with any bad entry is refused whole: errors are logged, nothing changes.
  bool loadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  const std::string& pendingScene() const { return pendingScene_; }

  // ---- the frame ----
  void addSubsystem(std::unique_ptr<Subsystem> s) { subsystems_.push_back(std::move(s)); }
  template <class S>
  S* subsystem() const {
    for (auto& s : subsystems_)
      if (auto* p = dynamic_cast<S*>(s.get())) return p;
    return nullptr;
  }
  void frame(float realDelta);
  // Destroys every object (onDisable, onDestroy) and flushes the settings.
  void shutdown();

  // State that lives for the whole run (one World is one run): one T per World, made on first
  // use, kept across scene loads, destroyed with the World. For the few class-level bodies of
  // game state (the adverts of a run, the promotion catalogue) without process globals.
  template <class T>
  T& runState() {
    auto& slot = runState_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *std::static_pointer_cast<T>(slot);
  }

  // The scene loader's guard against prefabs that contain themselves: the files being
  // validated, outermost first.
  std::vector<std::string>& prefabsInProgress() { return prefabsInProgress_; }

 private:
  friend class GameObject;
  friend class Component;
  void activate(GameObject& o);
  void deactivate(GameObject& o);
  void goLive(Component& c);
  void goDead(Component& c);
  void markDestroyed(GameObject& o, std::vector<GameObject*>& out);
  void index(GameObject& o);
  void unindex(GameObject& o);
  void renamed(GameObject& o, const std::string& oldName, const std::string& oldTag);
  void runStarts();
  void runUpdates();
  void purge();
  void numberTree(GameObject& o);
  std::shared_ptr<GameObject> cloneTree(GameObject& src, GameObject* parent,
                                        std::map<GameObject*, GameObject*>& objects,
                                        std::map<Component*, Component*>& components);

  Registry registry_;
  AssetStore assets_;
  Settings settings_;
  Device device_;
  Config config_;
  Time time_;
  Scheduler scheduler_;
  Tweens tweens_;
  InputState input_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::shared_ptr<ImageCodec> imageCodec_;

  std::vector<std::shared_ptr<GameObject>> all_;  // scene order; owns every live object
  std::unordered_map<std::string, std::map<uint64_t, GameObject*>> byName_, byTag_;
  std::vector<std::weak_ptr<Component>> startQueue_;
  uint64_t nextSerial_ = 1;
  bool needPurge_ = false;
  double fixedAccumulator_ = 0;

  std::map<std::string, std::string> catalogue_;
  std::string sceneName_;
  std::string pendingScene_;
  std::vector<std::string> prefabsInProgress_;
  std::map<std::type_index, std::shared_ptr<void>> runState_;
};

template <class T>
T& GameObject::addComponent() {
  const ClassInfo* info = world_->registry().find(typeid(T));
  if (!info) {
    world_->registry().template add<T>(typeid(T).name());
    info = world_->registry().find(typeid(T));
  }
  return static_cast<T&>(attach(info->make(), *info));
}

}  // namespace ov
