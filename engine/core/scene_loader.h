// Scene and prefab files.
//
// A scene file is JSON (comments allowed):
//   {
//     "objects": [
//       { "name": "Tool", "id": "tool1", "tag": "Untagged", "active": true,
//         "position": [0, -3], "scale": [1, 1], "rotation": 0, "survivesLoads": false,
//         "components": [ { "type": "DrapItem", "enabled": true, "Target": "face" } ],
//         "children": [ ... ] }
//     ]
//   }
// Every key but "name" is optional. A component entry holds "type", optionally "enabled",
// and its described fields by name. A reference to an object is the "id" of an object in
// the same file or a path of names from one of its roots ("Panel/Button"); null leaves the
// field empty. Assets are paths under a content root. A prefab file has the same form with
// exactly one object in "objects".
//
// Building is all or nothing: every bad entry (unknown key, class or field, a value of the
// wrong type, a reference to nothing, a duplicate id, a missing asset, a component that its
// class's own check refuses: ClassInfo::check) is reported as
// "<file>: objects[4].components[2].Parent: <reason>" and nothing is built. Objects nest at
// most kMaxSceneDepth levels (a root is level 1); deeper ones are refused as a bad entry.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/describe.h"
#include "engine/core/json_file.h"

namespace ov {

class World;
class GameObject;

// A parsed, validated prefab file.
class Prefab {
 public:
  Json json;         // the file's single object
  std::string file;  // where it came from, for messages
};

template <>
struct AssetTraits<Prefab> {
  static const char* name() { return "prefab"; }
  static std::shared_ptr<Prefab> load(World& world, const std::string& file, std::string& err);
};

// No real scene nests objects this deep; the limit keeps the loader's recursion short.
constexpr int kMaxSceneDepth = 64;

struct SceneBuild {
  std::vector<std::shared_ptr<GameObject>> roots;
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

// Builds detached objects from a document with "objects"; `label` names the file in errors.
SceneBuild buildScene(World& world, const Json& doc, const std::string& label);
// Builds one detached object tree from a prefab's object.
SceneBuild buildObject(World& world, const Json& object, const std::string& label);

}  // namespace ov
