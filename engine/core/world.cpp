/*
 * Owns the game objects, indexes the active ones by name and tag, and drives the frame. Copied and
 * loaded trees are built detached and enter through adopt, which numbers the whole tree before
 * activation runs any callback. Destroying sets flags and runs callbacks at once, but the objects
 * stay in memory until purge, near the end of the frame, so loops and raw pointers in use during
 * the frame stay valid. A requested scene change also waits until the frame's other callbacks are
 * done.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/scene_loader.h"

namespace ov {

AssetStore& assetsOf(World& world) {
  return world.assets();
}

World::World() = default;

World::~World() {
  // No callbacks at teardown of the C++ object: shutdown() is the orderly end.
  all_.clear();
}

// ---- objects ----

GameObject& World::create(const std::string& name, GameObject* parent) {
  auto o = std::make_shared<GameObject>(*this, name);
  adopt(o, parent);
  return *o;
}

// Numbers parents before children: a root given 7 with two leaf children makes them 8 and 9. The
// indexes sort by this serial, so it also decides which object find returns.
void World::numberTree(GameObject& o) {
  o.serial_ = nextSerial_++;
  o.adopted_ = true;
  all_.push_back(o.shared_from_this());
  for (auto& c : o.children_) numberTree(*c);
}

void World::adopt(const std::shared_ptr<GameObject>& root, GameObject* parent) {
  // A tree enters once; a second adopt would give it new serials and list it twice in all_.
  if (!root || root->adopted_) return;
  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(root);
  }
  // Numbering must come before activation, because index files each object under its serial_.
  numberTree(*root);
  // Under an inactive parent the tree is only numbered; its onCreate and onEnable calls wait until
  // it is activated.
  if (root->activeInHierarchy()) activate(*root);
}

void World::goLive(Component& c) {
  if (c.live_ || c.destroyed_) return;
  c.live_ = true;
  // A component disabled and enabled again before its start is queued twice; runStarts skips the
  // second entry because started_ is set by then.
  if (!c.started_) startQueue_.push_back(c.weak_from_this());
  c.onEnable();
}

void World::goDead(Component& c) {
  if (!c.live_) return;
  // Cleared before the callback, so a nested goDead on the same component returns at once.
  c.live_ = false;
  c.onDisable();
}

void World::activate(GameObject& o) {
  if (o.destroyed_ || !o.active_) return;
  // Indexed before the callbacks, so a component can find its own object in onCreate.
  index(o);
  // Copies: a callback may add or destroy components and children.
  auto comps = o.components_;
  for (auto& c : comps) {
    // Tested for each component, since an earlier callback may have destroyed or deactivated the
    // object.
    if (c->destroyed_ || o.destroyed_ || !o.activeInHierarchy()) continue;
    if (!c->created_) {
      // Set before the call, so onCreate runs once even if it leads back into activate. Disabled
      // components get onCreate too; only onEnable depends on enabled_.
      c->created_ = true;
      c->onCreate();
    }
    // onCreate may have disabled or destroyed the component, so its state is read again. One
    // component's onEnable runs before the next one's onCreate.
    if (c->enabled_ && !c->destroyed_ && o.activeInHierarchy()) goLive(*c);
  }
  auto kids = o.children_;
  for (auto& k : kids)
    if (!k->destroyed_ && k->active_ && o.activeInHierarchy()) activate(*k);
}

void World::deactivate(GameObject& o) {
  if (o.destroyed_) return;
  unindex(o);
  auto comps = o.components_;
  for (auto& c : comps)
    if (!c->destroyed_) goDead(*c);
  // A child that is itself inactive is skipped along with its subtree: it is already out of the
  // indexes and its components are not live.
  auto kids = o.children_;
  for (auto& k : kids)
    if (!k->destroyed_ && k->active_) deactivate(*k);
}

void World::markDestroyed(GameObject& o, std::vector<GameObject*>& out) {
  if (o.destroyed_) return;
  if (o.adopted_) unindex(o);
  o.destroyed_ = true;
  out.push_back(&o);
  for (auto& k : o.children_) markDestroyed(*k, out);
}

void World::destroy(GameObject& object) {
  if (object.destroyed_) return;
  // Holds the object through its own callbacks, even if they drop other references to it.
  auto keep = object.shared_from_this();
  // Every object of the subtree leaves finds at once; then callbacks run, parents first.
  std::vector<GameObject*> gone;
  markDestroyed(object, gone);
  needPurge_ = true;
  for (GameObject* o : gone) {
    auto comps = o->components_;
    for (auto& c : comps) {
      // A callback of an earlier component may already have destroyed this one, with its callbacks
      // run there.
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->live_) {
        c->live_ = false;
        c->onDisable();
      }
      // onDestroy pairs with onCreate: a component whose object was never activated gets neither.
      if (c->created_) c->onDestroy();
    }
  }
}

void World::destroy(Component& c) {
  if (c.destroyed_) return;
  auto keep = c.shared_from_this();
  c.destroyed_ = true;
  needPurge_ = true;
  if (c.live_) {
    c.live_ = false;
    c.onDisable();
  }
  if (c.created_) c.onDestroy();
}

void World::index(GameObject& o) {
  byName_[o.name_][o.serial_] = &o;
  byTag_[o.tag_][o.serial_] = &o;
}

namespace {
using Index = std::unordered_map<std::string, std::map<uint64_t, GameObject*>>;
void dropFrom(Index& index, const std::string& key, uint64_t serial) {
  auto it = index.find(key);
  if (it == index.end()) return;
  it->second.erase(serial);
  // Empty inner maps are dropped, so names no longer in use do not pile up.
  if (it->second.empty()) index.erase(it);
}
}  // namespace

void World::unindex(GameObject& o) {
  dropFrom(byName_, o.name_, o.serial_);
  dropFrom(byTag_, o.tag_, o.serial_);
}

// Runs after name_ and tag_ have changed. The old strings are passed in because unindex would look
// under the new ones.
void World::renamed(GameObject& o, const std::string& oldName, const std::string& oldTag) {
  // Inactive objects are not indexed; activate files them under whatever name they have by then.
  if (o.destroyed_ || !o.activeInHierarchy()) return;
  dropFrom(byName_, oldName, o.serial_);
  dropFrom(byTag_, oldTag, o.serial_);
  index(o);
}

GameObject* World::find(const std::string& name) const {
  auto it = byName_.find(name);
  // The inner map is ordered by serial, so begin() is the earliest numbered active object of that
  // name.
  return it == byName_.end() || it->second.empty() ? nullptr : it->second.begin()->second;
}

GameObject* World::findWithTag(const std::string& tag) const {
  auto it = byTag_.find(tag);
  return it == byTag_.end() || it->second.empty() ? nullptr : it->second.begin()->second;
}

std::vector<GameObject*> World::findAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return out;
  out.reserve(it->second.size());
  for (auto& kv : it->second) out.push_back(kv.second);
  return out;
}

// Inactive objects are included; destroyed ones still waiting for purge are not.
std::vector<GameObject*> World::objects() const {
  std::vector<GameObject*> out;
  out.reserve(all_.size());
  for (auto& o : all_)
    if (!o->destroyed_) out.push_back(o.get());
  return out;
}

// ---- copies ----

namespace {
// Gives a detached copy the world placement asked for, in the space of the parent it is
// about to get.
void placeCopy(GameObject& root, Vec3 position, float rotation, Vec3 scale, GameObject* parent) {
  if (!parent) {
    root.setLocalPosition(position);
    root.setLocalRotation(rotation);
    root.setLocalScale(scale);
    return;
  }
  // A world scale of 3 under a parent scale of 2 gives a local 1.5. A parent scale of 0 cannot be
  // divided out, so the 3 is used as it is.
  auto div = [](float a, float b) { return b == 0 ? a : a / b; };
  const Vec3 ps = parent->worldScale();
  root.setLocalPosition(parent->inverseTransformPoint(position));
  root.setLocalRotation(rotation - parent->rotation());
  root.setLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
}
}  // namespace

// Copies structure and placement only, and records which copy belongs to which source. Described
// fields must wait, since a field may refer to an object not cloned yet.
std::shared_ptr<GameObject> World::cloneTree(GameObject& src, GameObject* parent,
                                             std::map<GameObject*, GameObject*>& objects,
                                             std::map<Component*, Component*>& components) {
  auto o = std::make_shared<GameObject>(*this, src.name_);
  o->tag_ = src.tag_;
  o->active_ = src.active_;
  o->localPosition_ = src.localPosition_;
  o->localScale_ = src.localScale_;
  o->localRotation_ = src.localRotation_;
  o->parent_ = parent;
  objects[&src] = o.get();
  for (auto& c : src.components_) {
    if (c->destroyed_) continue;
    auto copy = c->info_->make();
    copy->object_ = o.get();
    copy->info_ = c->info_;
    copy->enabled_ = c->enabled_;
    components[c.get()] = copy.get();
    o->components_.push_back(std::move(copy));
  }
  for (auto& k : src.children_)
    if (!k->destroyed_) o->children_.push_back(cloneTree(*k, o.get(), objects, components));
  return o;
}

GameObject* World::instantiate(GameObject& tmpl, std::optional<Vec3> position,
                               std::optional<float> rotation, GameObject* parent) {
  if (tmpl.destroyed_) return nullptr;
  std::map<GameObject*, GameObject*> objects;
  std::map<Component*, Component*> components;
  auto root = cloneTree(tmpl, nullptr, objects, components);
  // A reference into the copied tree is redirected to its counterpart in the copy; a reference to
  // anything outside the tree is kept.
  CopyContext ctx{[&](GameObject* o) {
                    auto it = objects.find(o);
                    return it == objects.end() ? o : it->second;
                  },
                  [&](Component* c) {
                    auto it = components.find(c);
                    return it == components.end() ? c : it->second;
                  }};
  for (auto& [from, to] : components)
    for (auto& f : from->info_->fields) f.copy(*to, *from, ctx);
  // The template's world scale is passed, so the copy keeps its size under a different parent.
  // Placement and fields are done before adopt runs callbacks that may read them.
  placeCopy(*root, position.value_or(tmpl.position()), rotation.value_or(tmpl.rotation()),
            tmpl.worldScale(), parent);
  adopt(root, parent);
  return root.get();
}

GameObject* World::instantiate(const Prefab& prefab, std::optional<Vec3> position,
                               std::optional<float> rotation, GameObject* parent) {
  SceneBuild b = buildObject(*this, prefab.json, prefab.file);
  if (!b.ok() || b.roots.size() != 1) {
    for (auto& e : b.errors) log(e);
    return nullptr;
  }
  auto root = b.roots[0];
  // The prefab root's own position, rotation and scale are taken as world values, even when a
  // parent is given.
  placeCopy(*root, position.value_or(root->localPosition_), rotation.value_or(root->localRotation_),
            root->localScale_, parent);
  adopt(root, parent);
  return root.get();
}

// ---- named calls and messages ----

bool World::callMethod(Component& c, const std::string& name, const Value& arg) {
  const MethodInfo* m = c.info_ ? c.info_->method(name) : nullptr;
  if (!m) return false;
  Value converted;
  if (!convertArg(arg, m->arg, converted)) {
    log(c.info_->name + "." + name + ": cannot take " + describeValue(arg));
    // True although nothing was called: false is kept for a missing method, so the scheduler does
    // not log that as well.
    return true;
  }
  // The method may destroy its own component; this keeps it alive until the call returns.
  auto keep = c.shared_from_this();
  m->call(c, converted);
  return true;
}

bool World::sendMessage(GameObject& object, const std::string& name, const Value& arg,
                        bool required) {
  // An inactive target gives false without a log line, even when an answer is required.
  if (object.destroyed_ || !object.activeInHierarchy()) return false;
  auto keep = object.shared_from_this();
  auto comps = object.components_;
  bool answered = false;
  for (auto& c : comps) {
    // Only destroyed components are passed over; disabled ones still receive the message.
    if (c->destroyed_) continue;
    if (callMethod(*c, name, arg)) answered = true;
  }
  if (!answered && required)
    log("SendMessage " + name + " has no receiver on '" + object.name_ + "'");
  return answered;
}

// ---- scenes ----

bool World::loadCatalogue(std::string& err) {
  // Every content folder may hold a catalogue; the later folders are read first, so that an
  // entry of an earlier folder (an extra --content folder comes first) wins.
  bool any = false;
  const auto& roots = assets_.roots();
  for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
    const std::filesystem::path file = *root / "scenes" / "catalogue.json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    any = true;
    Json j;
    if (!readJsonFile(file.string(), j, err)) return false;
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_object()) {
      err = file.string() + ": expected {\"scenes\": {name: file, ...}}";
      return false;
    }
    for (auto& [name, path] : j["scenes"].items()) {
      if (!path.is_string()) {
        err = file.string() + ": scenes." + name + ": expected a file path";
        return false;
      }
      // Later reads overwrite: if folders A and B, in that order, both name "Menu", B is read
      // first and A's path stays.
      catalogue_[name] = path.get<std::string>();
    }
  }
  if (!any) err = "no scenes/catalogue.json in the content folders";
  return any;
}

void World::loadScene(const std::string& name) {
  // Only noted here; frame loads it after the late updates. The last request in a frame wins, and
  // an empty name counts as none.
  pendingScene_ = name;
}

bool World::loadSceneNow(const std::string& name) {
  auto it = catalogue_.find(name);
  if (it == catalogue_.end()) {
    log("scene: no scene named '" + name + "'");
    return false;
  }
  const std::string& path = it->second;
  auto file = assets_.resolve(path);
  Json doc;
  std::string err;
  if (file.empty()) {
    log("scene '" + name + "': no file '" + path + "'");
    return false;
  }
  if (!readJsonFile(file.string(), doc, err)) {
    log("scene '" + name + "': " + err);
    return false;
  }
  // The new scene is built completely while detached, so a refused one leaves the current scene
  // untouched.
  SceneBuild b = buildScene(*this, doc, file.filename().string());
  if (!b.ok()) {
    for (auto& e : b.errors) log(e);
    log("scene '" + name + "' refused: " + std::to_string(b.errors.size()) + " bad entr" +
        (b.errors.size() == 1 ? "y" : "ies"));
    return false;
  }
  for (auto& s : subsystems_) s->beforeSceneLoad(*this);
  // A copy, because callbacks run by destroy may create objects and so grow all_.
  auto current = all_;
  // Only roots are tested, and destroy takes their children along: survives_ on a child does not
  // save it from its root's end.
  for (auto& o : current)
    if (!o->destroyed_ && !o->parent_ && !o->survives_) destroy(*o);
  // Changed after the old objects' callbacks and before the new objects' first ones.
  sceneName_ = name;
  for (auto& r : b.roots) adopt(r);
  return true;
}

// ---- the frame ----

void World::runStarts() {
  // Taken out whole, so a component that goes live during an onStart waits for the next frame.
  auto queue = std::move(startQueue_);
  startQueue_.clear();
  for (auto& w : queue) {
    auto c = w.lock();
    // A component disabled before its turn is dropped here without a start; goLive queues it again
    // because started_ is still false.
    if (!c || c->destroyed_ || c->started_ || !c->live_) continue;
    c->started_ = true;
    c->onStart();
  }
}

void World::runUpdates() {
  // Objects created during the updates lie beyond count and wait for the next frame. The loop goes
  // by index because such a creation may reallocate all_.
  const size_t count = all_.size();
  for (size_t i = 0; i < count && i < all_.size(); ++i) {
    GameObject* o = all_[i].get();
    if (o->destroyed_) continue;
    auto keep = all_[i];
    // Components added by an onUpdate are likewise left for the next frame.
    const size_t n = o->components_.size();
    for (size_t k = 0; k < n && k < o->components_.size(); ++k) {
      auto c = o->components_[k];
      if (c->live_ && c->started_ && !c->destroyed_) c->onUpdate();
    }
  }
}

// Must run outside the loops over objects and components, since it erases from the vectors they
// walk. Destroyed children leave their parents' lists before all_ drops them.
void World::purge() {
  if (!needPurge_) return;
  needPurge_ = false;
  for (auto& o : all_) {
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed_; }), cs.end());
    auto& ks = o->children_;
    ks.erase(std::remove_if(ks.begin(), ks.end(), [](auto& k) { return k->destroyed_; }), ks.end());
  }
  all_.erase(std::remove_if(all_.begin(), all_.end(), [](auto& o) { return o->destroyed_; }),
             all_.end());
}

void World::frame(float realDelta) {
  if (!(realDelta >= 0)) realDelta = 0;  // also catches NaN
  // A stall of 2 s counts as 0.1 s, in real time as well as in game time.
  time_.realDelta = std::min(realDelta, Time::kMaxFrame);
  time_.delta = time_.realDelta * time_.timeScale;
  time_.realTime += time_.realDelta;
  time_.time += time_.delta;
  ++time_.frame;
  // Set before any callback of this frame, so a tween started in one begins at this frame's time.
  tweens_.setClock(time_.time);

  runStarts();

  const float step = config_.get<float>("engine.fixedStep", 0.02f);
  if (step > 0 && time_.delta > 0) {
    fixedAccumulator_ += time_.delta;
    int steps = 0;
    // With a step of 0.02, a delta of 0.05 runs two steps and carries 0.01 over. The 1e-9 keeps
    // rounding from delaying a step that is due.
    while (fixedAccumulator_ + 1e-9 >= step && steps < 8) {
      fixedAccumulator_ -= step;
      ++steps;
      for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->fixedStep(*this, step);
    }
    // Time beyond the eight steps is cut to one step at most, so a backlog cannot grow. With a
    // step of 0.01 and a delta of 0.1, the 0.02 left over becomes 0.01.
    if (steps == 8) fixedAccumulator_ = std::min<double>(fixedAccumulator_, step);
  }

  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->pointerEvents(*this);
  runUpdates();

  // Tweens first: a call due in the frame a tween ends sees the tween's target.
  tweens_.advanceTo(time_.time);
  scheduler_.run(*this, time_.time);
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->lateUpdate(*this);

  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    // Cleared before loading, so a loadScene call from the new scene's callbacks is kept for the
    // next frame.
    pendingScene_.clear();
    loadSceneNow(name);
  }

  // After the scene change, so the old scene's objects are released in the same frame.
  purge();
  // Uses real time, so changes are still saved while timeScale is 0.
  settings_.flushDue(time_.realTime);
}

void World::shutdown() {
  auto current = all_;
  // Unlike a scene change, this also destroys roots marked as surviving.
  for (auto& o : current)
    if (!o->destroyed_ && !o->parent_) destroy(*o);
  purge();
  // Comes last, so settings changed in onDisable or onDestroy are written too.
  settings_.flush();
}

}  // namespace ov
