/*
 * Turns a scene document into a tree of detached game objects, collecting errors as it goes
 * instead of stopping at the first. The work is done in two passes: the first creates objects and
 * components and notes ids and name paths, the second loads the component fields, which may refer
 * to objects anywhere in the document. Because the objects are not adopted by the world yet,
 * building them runs no activation callbacks. A single object and a prefab go through the same
 * build, the prefab only to validate it, since what it keeps is its JSON.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/world.h"

namespace ov {

namespace {

// A component made in the first pass whose fields wait for the second. The json pointer leads into
// the document, which must therefore outlive the builder's work.
struct PendingComponent {
  Component* component;
  const ClassInfo* info;
  const Json* json;
  std::string place;
};

class Builder {
 public:
  Builder(World& world, std::string label) : world_(world), label_(std::move(label)) {}

  void error(const std::string& place, const std::string& what) {
    errors.push_back(label_ + ": " + place + ": " + what);
  }

  std::shared_ptr<GameObject> root(const Json& j, size_t index) {
    place_ = "objects[" + std::to_string(index) + "]";
    path_.clear();
    return object(j, 1);
  }

  // Builds the object at `j`, whose place in the file is `place_` and whose parent's path of
  // names is `path_`; both grow while its children are built and shrink back after.
  std::shared_ptr<GameObject> object(const Json& j, int depth) {
    const std::string& place = place_;
    if (!j.is_object()) {
      error(place, "expected an object");
      return nullptr;
    }
    // Checked before anything is made, so the recursion ends here however deep the document goes.
    if (depth > kMaxSceneDepth) {
      error(place, "objects nested deeper than " + std::to_string(kMaxSceneDepth) + " levels");
      return nullptr;
    }
    std::string name = "GameObject";
    // The name is read ahead of the other keys because the path must be complete before any child
    // is built, whatever order the keys come in.
    if (auto it = j.find("name"); it != j.end()) {
      if (it->is_string())
        name = it->get<std::string>();
      else
        error(place + ".name", "expected text");
    }
    auto o = std::make_shared<GameObject>(world_, name);
    const size_t pathSize = path_.size();
    if (!path_.empty()) path_ += '/';
    path_ += name;
    paths_.emplace(path_, o.get());  // the first object with a path keeps it

    float v[3];
    // place_ is one string shared by the whole recursion. Cutting it back to this length turns
    // "objects[0].children[2]" into "objects[0]" again before the next key is handled.
    const size_t placeSize = place_.size();
    for (auto& item : j.items()) {
      const std::string& key = item.key();
      const Json& value = item.value();
      if (key == "name") continue;
      place_.resize(placeSize);
      auto at = [&] { return place_ + "." + key; };  // built only for a report
      if (key == "id") {
        if (!value.is_string() || value.get<std::string>().empty()) {
          // Ids must be unique in the document, unlike name paths, where a repeat is accepted and
          // the first object wins.
          error(at(), "expected a non-empty id");
        } else if (!ids_.emplace(value.get<std::string>(), o.get()).second) {
          error(at(), "duplicate id '" + value.get<std::string>() + "'");
        }
      } else if (key == "tag") {
        if (value.is_string())
          o->setTag(value.get<std::string>());
        else
          error(at(), "expected text");
      } else if (key == "active") {
        if (value.is_boolean())
          o->setActive(value.get<bool>());
        else
          error(at(), "expected true or false");
      } else if (key == "survivesLoads") {
        if (value.is_boolean())
          o->setSurvivesLoads(value.get<bool>());
        else
          error(at(), "expected true or false");
      } else if (key == "position" || key == "scale") {
        const bool scale = key == "scale";
        // vec leaves v[2] alone when only two numbers are given, so the default set here stands:
        // [2, 3] gives z = 0 as a position and z = 1 as a scale.
        v[0] = v[1] = 0;
        v[2] = scale ? 1 : 0;
        if (!vec(value, v)) {
          error(at(), "expected [x, y] or [x, y, z]");
        } else if (scale) {
          o->setLocalScale({v[0], v[1], v[2]});
        } else {
          o->setLocalPosition({v[0], v[1], v[2]});
        }
      } else if (key == "rotation") {
        if (float r = 0; jsonFloat(value, r))
          o->setLocalRotation(r);
        else
          error(at(), "expected a number of degrees");
      } else if (key == "components") {
        components(*o, value, at());
      } else if (key == "children") {
        if (!value.is_array()) {
          error(at(), "expected an array");
          continue;
        }
        bool deeper = false;
        for (size_t i = 0; i < value.size() && !deeper; ++i) {
          place_.resize(placeSize);
          place_ += ".children[" + std::to_string(i) + "]";
          auto child = object(value[i], depth + 1);
          deeper = depth + 1 > kMaxSceneDepth;  // one report for the level, not one a child
          if (!child) continue;
          // The transform in the file is already relative to the parent, so it must not be
          // recomputed to keep a world position.
          child->setParent(o.get(), false);
        }
      } else {
        error(at(), "unknown key");
      }
    }
    place_.resize(placeSize);
    path_.resize(pathSize);
    return o;
  }

  void components(GameObject& o, const Json& list, const std::string& place) {
    if (!list.is_array()) {
      error(place, "expected an array");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = place + "[" + std::to_string(i) + "]";
      const Json& c = list[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        error(at, "expected {\"type\": class name, fields...}");
        // A bad entry is skipped and the rest are still built, so that one load reports as many
        // errors as possible.
        continue;
      }
      const std::string type = c["type"].get<std::string>();
      const ClassInfo* info = world_.registry().find(type);
      if (!info) {
        error(at, "unknown class '" + type + "'");
        continue;
      }
      Component& comp = o.attach(info->make(), *info);
      if (auto it = c.find("enabled"); it != c.end()) {
        if (it->is_boolean())
          comp.setEnabled(it->get<bool>());
        else
          error(at + ".enabled", "expected true or false");
      }
      // Fields are not loaded here, since they may name objects that come later in the document.
      pending_.push_back({&comp, info, &c, at});
    }
  }

  // Needs all roots to be built first. A reference is tried as an id and then as a path of names
  // from the root, so an id hides an equal path.
  void fields() {
    LoadContext ctx{world_, [this](const std::string& ref) -> GameObject* {
                      if (auto it = ids_.find(ref); it != ids_.end()) return it->second;
                      if (auto it = paths_.find(ref); it != paths_.end()) return it->second;
                      return nullptr;
                    }};
    for (auto& p : pending_) {
      for (auto& [key, value] : p.json->items()) {
        // Both were dealt with when the component was made.
        if (key == "type" || key == "enabled") continue;
        const FieldInfo* f = p.info->field(key);
        if (!f) {
          error(p.place + "." + key, "unknown field of " + p.info->name);
          continue;
        }
        std::string err;
        if (!f->load(*p.component, value, ctx, err)) error(p.place + "." + key, err);
      }
      // The class's own check runs once the fields present in the document have been through
      // loading, so it can compare them with each other. It runs even if one of them failed.
      if (p.info->check)
        if (std::string why = p.info->check(*p.component); !why.empty()) error(p.place, why);
    }
  }

  std::vector<std::string> errors;

 private:
  static bool vec(const Json& j, float* v) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    for (size_t i = 0; i < j.size(); ++i) {
      if (!jsonFloat(j[i], v[i])) return false;
    }
    return true;
  }

  World& world_;
  std::string label_;
  std::string place_;  // the place of the object being built ("objects[0].children[2]")
  std::string path_;   // the names from its root to its parent ("Panel/Row")
  std::map<std::string, GameObject*> ids_;
  std::map<std::string, GameObject*> paths_;
  std::vector<PendingComponent> pending_;
};

}  // namespace

SceneBuild buildScene(World& world, const Json& doc, const std::string& label) {
  SceneBuild out;
  Builder b(world, label);
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    out.errors.push_back(label + ": expected {\"objects\": [...]}");
    return out;
  }
  // "objects" is the one key known at the top level; others are reported, but the build goes on to
  // find further errors.
  for (auto& [key, value] : doc.items())
    if (key != "objects") b.error(key, "unknown key");
  const Json& list = doc["objects"];
  for (size_t i = 0; i < list.size(); ++i) {
    auto o = b.root(list[i], i);
    if (o) out.roots.push_back(o);
  }
  // Must follow the loop above: only now does every id and path have its object.
  b.fields();
  out.errors = std::move(b.errors);
  if (!out.ok()) out.roots.clear();  // detached objects: freed with no callbacks
  return out;
}

SceneBuild buildObject(World& world, const Json& object, const std::string& label) {
  // Wrapped as a scene with one entry, so places in its error messages start with "objects[0]".
  Json doc = {{"objects", Json::array({object})}};
  return buildScene(world, doc, label);
}

std::shared_ptr<Prefab> AssetTraits<Prefab>::load(World& world, const std::string& file,
                                                  std::string& err) {
  Json doc;
  if (!readJsonFile(file, doc, err)) return nullptr;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() ||
      doc["objects"].size() != 1) {
    err = file + ": a prefab holds exactly one object in \"objects\"";
    return nullptr;
  }
  auto prefab = std::make_shared<Prefab>();
  // Copied out, because doc ends with this function while the prefab lives on.
  prefab->json = doc["objects"][0];
  prefab->file = std::filesystem::path(file).filename().string();
  // Validate by building once. A prefab met again while it is being validated contains
  // itself (directly or through others): every copy would hold another copy, so refuse it.
  auto& busy = world.prefabsInProgress();
  // The list works as a stack of the files being validated now. If a.json leads to b.json and that
  // back to a.json, the list holds a and b, and the message reads "a.json -> b.json -> a.json: a
  // prefab may not contain itself".
  if (std::find(busy.begin(), busy.end(), file) != busy.end()) {
    err.clear();
    for (auto it = std::find(busy.begin(), busy.end(), file); it != busy.end(); ++it)
      err += std::filesystem::path(*it).filename().string() + " -> ";
    err += prefab->file + ": a prefab may not contain itself";
    return nullptr;
  }
  // On the list only while its own build runs: prefabs loaded during that build find it there, and
  // once it is popped a second use elsewhere is not taken for a cycle.
  busy.push_back(file);
  // The objects built here are dropped when the function returns; only the errors matter.
  SceneBuild b = buildScene(world, doc, prefab->file);
  busy.pop_back();
  if (!b.ok()) {
    err.clear();
    // The caller gets a single string, so the errors are joined with "; ".
    for (auto& e : b.errors) err += (err.empty() ? "" : "; ") + e;
    return nullptr;
  }
  return prefab;
}

}  // namespace ov
