// Class descriptions: one per component class, serving the scene loader, template copies,
// named calls and messages alike.
//
//   void Chuabenh::describe(Describe<Chuabenh>& d) {
//     d.field("Parent", &Chuabenh::Parent);
//     d.method("NextGr", &Chuabenh::NextGr);
//   }
//   registry.add<Chuabenh>("Chuabenh");
//
// Field types: int, float, bool, std::string, Vec3, Color, enums (stored as integers),
// std::vector of any of these, Handle<GameObject>, Handle<SomeComponent>, and assets held as
// std::shared_ptr<Asset> for every Asset type with an AssetTraits specialisation (assets.h).
// Methods take no argument or one of int, float, bool, std::string, GameObject*.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace ov {

using Json = nlohmann::json;

// A method argument: none, integer, float, bool, text or an object.
using Value = std::variant<std::monostate, int, float, bool, std::string, Handle<GameObject>>;

// What the scene loader hands to a field while it reads one value.
struct LoadContext {
  World& world;
  // Resolves an object reference (an id in the file, or a path of names from a root of the
  // file); nullptr when it names nothing.
  std::function<GameObject*(const std::string&)> resolve;
};

// What a template copy hands to a field: maps objects and components of the template's own
// hierarchy to their copies and leaves everything else as it is.
struct CopyContext {
  std::function<GameObject*(GameObject*)> object;
  std::function<Component*(Component*)> component;
};

// How one field type is read from scene JSON and copied. Specialised below and in assets.h.
template <class F, class Enable = void>
struct FieldTraits;

struct FieldInfo {
  std::string name;
  std::string type;
  // Reads the JSON value into the field; false with a reason in `error` when it does not fit.
  std::function<bool(Component&, const Json&, LoadContext&, std::string& error)> load;
  std::function<void(Component& dst, const Component& src, CopyContext&)> copy;
  // The field's value as text (fieldText below), for tests and scenario expectations.
  std::function<std::string(const Component&)> text;
  // For an object or component reference: the object it names (nullptr when empty); unset
  // for other field types.
  std::function<GameObject*(const Component&)> object;
};

// A field value as text: numbers in %g form, bools "true"/"false", texts as they are, vectors
// and colours as their numbers joined by commas ("1,0.5,0"), enums as their integer, arrays
// as their items joined by ";", object and component references as the object's name,
// assets with a name (sprites, pictures, clips) as that name, else "set"; an empty reference
// or asset is "null". A field type it does not know reads "(unreadable)".
std::string fieldNumberText(double v);
template <class F>
std::string fieldText(const F& v) {
  if constexpr (std::is_same_v<F, bool>) {
    return v ? "true" : "false";
  } else if constexpr (std::is_enum_v<F>) {
    return std::to_string(static_cast<long long>(v));
  } else if constexpr (std::is_arithmetic_v<F>) {
    return fieldNumberText(double(v));
  } else if constexpr (std::is_same_v<F, std::string>) {
    return v;
  } else if constexpr (std::is_same_v<F, Vec3>) {
    return fieldNumberText(v.x) + "," + fieldNumberText(v.y) + "," + fieldNumberText(v.z);
  } else if constexpr (std::is_same_v<F, Color>) {
    return fieldNumberText(v.r) + "," + fieldNumberText(v.g) + "," + fieldNumberText(v.b) + "," +
           fieldNumberText(v.a);
  } else if constexpr (requires {
                         v.begin();
                         v.end();
                         typename F::value_type;
                       }) {
    std::string out;
    bool first = true;
    for (const auto& item : v) {
      out += (first ? "" : ";") + fieldText(item);
      first = false;
    }
    return out;
  } else if constexpr (requires {
                         v.get();
                         v.weak();
                       }) {  // Handle<GameObject or component>
    auto* p = v.get();
    if (!p) return "null";
    if constexpr (requires { p->name(); }) {
      return p->name();
    } else {
      return p->gameObject().name();
    }
  } else if constexpr (requires {
                         v.get();
                         v.use_count();
                       }) {  // std::shared_ptr<asset>
    if (!v) return "null";
    if constexpr (requires { std::string(v->name()); }) {
      return std::string(v->name());
    } else {
      return "set";
    }
  } else {
    return "(unreadable)";
  }
}

enum class ArgKind { None, Int, Float, Bool, Text, Object };

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Value&)> call;
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::map<std::string, MethodInfo> methods;
  // The class's own test of a component the scene loader has just read (all its fields
  // set, its object named): "" when it is fine, else the reason. The loader reports the
  // reason at the component's place and refuses the scene. Empty for most classes.
  std::function<std::string(const Component&)> check;

  const FieldInfo* field(const std::string& n) const;
  const MethodInfo* method(const std::string& n) const;
};

// Converts a Value to a method's argument kind; false when it cannot.
bool convertArg(const Value& v, ArgKind kind, Value& out);
std::string describeValue(const Value& v);

template <class T>
class Describe {
 public:
  explicit Describe(ClassInfo& info) : info_(info) {}

  template <class F>
  Describe& field(const std::string& name, F T::*member) {
    FieldInfo f;
    f.name = name;
    f.type = FieldTraits<F>::name();
    f.load = [member](Component& c, const Json& j, LoadContext& ctx, std::string& err) {
      return FieldTraits<F>::load(static_cast<T&>(c).*member, j, ctx, err);
    };
    f.copy = [member](Component& dst, const Component& src, CopyContext& ctx) {
      FieldTraits<F>::copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, ctx);
    };
    f.text = [member](const Component& c) { return fieldText(static_cast<const T&>(c).*member); };
    if constexpr (requires(const F& v) {
                    v.get();
                    v.weak();
                  }) {
      f.object = [member](const Component& c) -> GameObject* {
        auto* p = (static_cast<const T&>(c).*member).get();
        if constexpr (std::is_base_of_v<GameObject, std::remove_cvref_t<decltype(*p)>>) {
          return p;
        } else {
          return p ? &p->gameObject() : nullptr;
        }
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // The loader's test of a freshly read component (see ClassInfo::check).
  Describe& check(std::function<std::string(const T&)> fn) {
    info_.check = [fn = std::move(fn)](const Component& c) { return fn(static_cast<const T&>(c)); };
    return *this;
  }

  Describe& method(const std::string& name, void (T::*fn)()) {
    return add(name, ArgKind::None,
               [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); });
  }
  Describe& method(const std::string& name, void (T::*fn)(int)) {
    return add(name, ArgKind::Int,
               [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<int>(v)); });
  }
  Describe& method(const std::string& name, void (T::*fn)(float)) {
    return add(name, ArgKind::Float, [fn](Component& c, const Value& v) {
      (static_cast<T&>(c).*fn)(std::get<float>(v));
    });
  }
  Describe& method(const std::string& name, void (T::*fn)(bool)) {
    return add(name, ArgKind::Bool,
               [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<bool>(v)); });
  }
  Describe& method(const std::string& name, void (T::*fn)(std::string)) {
    return add(name, ArgKind::Text, [fn](Component& c, const Value& v) {
      (static_cast<T&>(c).*fn)(std::get<std::string>(v));
    });
  }
  Describe& method(const std::string& name, void (T::*fn)(const std::string&)) {
    return add(name, ArgKind::Text, [fn](Component& c, const Value& v) {
      (static_cast<T&>(c).*fn)(std::get<std::string>(v));
    });
  }
  Describe& method(const std::string& name, void (T::*fn)(GameObject*)) {
    return add(name, ArgKind::Object, [fn](Component& c, const Value& v) {
      (static_cast<T&>(c).*fn)(std::get<Handle<GameObject>>(v).get());
    });
  }

 private:
  Describe& add(const std::string& name, ArgKind kind,
                std::function<void(Component&, const Value&)> call) {
    info_.methods[name] = MethodInfo{name, kind, std::move(call)};
    return *this;
  }
  ClassInfo& info_;
};

// Maps class names to descriptions and factories. One per World.
class Registry {
 public:
  // Registers T under `name`. A class or a name registered already is left as it is (its
  // description may be in use by live components).
  template <class T>
  void add(const std::string& name) {
    if (byName_.count(name) || byType_.count(typeid(T))) return;
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = typeid(T);
    info->make = [] { return std::make_shared<T>(); };
    if constexpr (requires(Describe<T> & d) { T::describe(d); }) {
      Describe<T> d(*info);
      T::describe(d);
    }
    byType_[info->type] = info.get();
    byName_[name] = std::move(info);
  }
  const ClassInfo* find(const std::string& name) const;
  const ClassInfo* find(std::type_index type) const;

 private:
  std::map<std::string, std::unique_ptr<ClassInfo>> byName_;
  std::map<std::type_index, const ClassInfo*> byType_;
};

// ---- field traits for the basic types ----

template <class F>
struct PlainCopy {
  static void copy(F& dst, const F& src, CopyContext&) { dst = src; }
};

// A JSON number that is finite as a float (1e300 is a double but not a float); false for
// anything else, `out` untouched.
bool jsonFloat(const Json& j, float& out);

template <>
struct FieldTraits<int> : PlainCopy<int> {
  static const char* name() { return "integer"; }
  static bool load(int& out, const Json& j, LoadContext&, std::string& err);
};
template <>
struct FieldTraits<float> : PlainCopy<float> {
  static const char* name() { return "float"; }
  static bool load(float& out, const Json& j, LoadContext&, std::string& err);
};
template <>
struct FieldTraits<bool> : PlainCopy<bool> {
  static const char* name() { return "bool"; }
  static bool load(bool& out, const Json& j, LoadContext&, std::string& err);
};
template <>
struct FieldTraits<std::string> : PlainCopy<std::string> {
  static const char* name() { return "text"; }
  static bool load(std::string& out, const Json& j, LoadContext&, std::string& err);
};
template <>
struct FieldTraits<Vec3> : PlainCopy<Vec3> {
  static const char* name() { return "vector"; }
  static bool load(Vec3& out, const Json& j, LoadContext&, std::string& err);
};
template <>
struct FieldTraits<Color> : PlainCopy<Color> {
  static const char* name() { return "colour"; }
  static bool load(Color& out, const Json& j, LoadContext&, std::string& err);
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
  static const char* name() { return "enum"; }
  static bool load(E& out, const Json& j, LoadContext& ctx, std::string& err) {
    int v = 0;
    if (!FieldTraits<int>::load(v, j, ctx, err)) return false;
    out = static_cast<E>(v);
    return true;
  }
};

template <class F>
struct FieldTraits<std::vector<F>> {
  static std::string name() { return std::string("array of ") + FieldTraits<F>::name(); }
  static bool load(std::vector<F>& out, const Json& j, LoadContext& ctx, std::string& err) {
    if (!j.is_array()) {
      err = "expected an array";
      return false;
    }
    std::vector<F> items(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!FieldTraits<F>::load(items[i], j[i], ctx, err)) {
        err = "[" + std::to_string(i) + "]: " + err;
        return false;
      }
    }
    out = std::move(items);
    return true;
  }
  static void copy(std::vector<F>& dst, const std::vector<F>& src, CopyContext& ctx) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<F>::copy(dst[i], src[i], ctx);
  }
};

template <>
struct FieldTraits<Handle<GameObject>> {
  static const char* name() { return "object"; }
  static bool load(Handle<GameObject>& out, const Json& j, LoadContext& ctx, std::string& err);
  static void copy(Handle<GameObject>& dst, const Handle<GameObject>& src, CopyContext& ctx) {
    GameObject* o = src.get();
    dst = o ? ctx.object(o)->handle() : Handle<GameObject>();
  }
};

// A reference to a component names its object; the field takes the first component of its
// type there. Naming an object without one is an error.
template <class C>
struct FieldTraits<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static const char* name() { return "component"; }
  static bool load(Handle<C>& out, const Json& j, LoadContext& ctx, std::string& err) {
    Handle<GameObject> o;
    if (!FieldTraits<Handle<GameObject>>::load(o, j, ctx, err)) return false;
    if (!o) {
      out = {};
      return true;
    }
    C* c = o->template getComponent<C>();
    if (!c) {
      err = "object '" + o->name() + "' has no component of this field's type";
      return false;
    }
    out = c->template handle<C>();
    return true;
  }
  static void copy(Handle<C>& dst, const Handle<C>& src, CopyContext& ctx) {
    C* c = src.get();
    if (!c) {
      dst = {};
      return;
    }
    auto* mapped = dynamic_cast<C*>(ctx.component(c));
    dst = mapped ? mapped->template handle<C>() : Handle<C>();
  }
};

}  // namespace ov
