/*
 * Implements the parts of class descriptions that need no template: lookups of classes, fields and
 * methods, conversion of call arguments, and reading of scene JSON into the basic field types.
 * Lookups answer null for an unknown name. Field loaders assign their output only once the whole
 * value has passed its checks, so a refused value leaves the field as it was and puts the reason
 * in err.
 */
#include "engine/core/describe.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace ov {

std::string fieldNumberText(double v) {
  char b[64];
  // %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", 1234567 gives
  // "1.23457e+06".
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

const FieldInfo* ClassInfo::field(const std::string& n) const {
  // Searched in the order of description, so the first of two fields with one name wins.
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* ClassInfo::method(const std::string& n) const {
  auto it = methods.find(n);
  return it == methods.end() ? nullptr : &it->second;
}

const ClassInfo* Registry::find(const std::string& name) const {
  auto it = byName_.find(name);
  // Each ClassInfo sits in its own unique_ptr, so the pointer stays valid while more classes are
  // added.
  return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// Method wrappers read their argument with std::get, which throws on another alternative, so out
// must end up holding exactly the type of the kind. On false, out is untouched.
bool convertArg(const Value& v, ArgKind kind, Value& out) {
  switch (kind) {
    case ArgKind::None:
      // A method without a parameter accepts any value and drops it.
      out = {};
      return true;
    case ArgKind::Int:
      if (auto* i = std::get_if<int>(&v)) return out = *i, true;
      if (auto* b = std::get_if<bool>(&v)) return out = int(*b), true;
      // The cast cuts toward zero: 2.9 becomes 2 and -2.9 becomes -2.
      if (auto* f = std::get_if<float>(&v)) return out = int(*f), true;
      return false;
    case ArgKind::Float:
      if (auto* f = std::get_if<float>(&v)) return out = *f, true;
      if (auto* i = std::get_if<int>(&v)) return out = float(*i), true;
      return false;
    case ArgKind::Bool:
      if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
      if (auto* i = std::get_if<int>(&v)) return out = (*i != 0), true;
      return false;
    case ArgKind::Text:
      if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
      return false;
    case ArgKind::Object:
      if (auto* h = std::get_if<Handle<GameObject>>(&v)) return out = *h, true;
      // A call without an argument reaches an object method as an empty handle.
      if (std::holds_alternative<std::monostate>(v)) return out = Handle<GameObject>(), true;
      return false;
  }
  return false;
}

std::string describeValue(const Value& v) {
  struct V {
    std::string operator()(std::monostate) const { return "no argument"; }
    std::string operator()(int i) const { return "integer " + std::to_string(i); }
    std::string operator()(float f) const { return "float " + std::to_string(f); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(const std::string& s) const { return "text '" + s + "'"; }
    std::string operator()(const Handle<GameObject>& h) const {
      return h ? "object '" + h->name() + "'" : "no object";
    }
  };
  return std::visit(V{}, v);
}

// ---- basic field traits ----

bool FieldTraits<int>::load(int& out, const Json& j, LoadContext&, std::string& err) {
  // 2.0 is a float to the JSON library, so it is refused here just as 2.5 is.
  if (j.is_number_integer()) {
    const auto v = j.get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
      err = "integer out of range";
      return false;
    }
    out = static_cast<int>(v);
    return true;
  }
  if (j.is_boolean()) {
    out = j.get<bool>() ? 1 : 0;
    return true;
  }
  err = "expected an integer";
  return false;
}

bool jsonFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  // Tested as a double before narrowing: 1e39 is finite there but lies past the float maximum of
  // about 3.4e38.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(v);
  return true;
}

bool FieldTraits<float>::load(float& out, const Json& j, LoadContext&, std::string& err) {
  // Tested apart from jsonFloat so that text and an oversized number get different reasons.
  if (!j.is_number()) {
    err = "expected a number";
    return false;
  }
  if (!jsonFloat(j, out)) {
    err = "expected a finite number";
    return false;
  }
  return true;
}

bool FieldTraits<bool>::load(bool& out, const Json& j, LoadContext&, std::string& err) {
  if (j.is_boolean()) {
    out = j.get<bool>();
    return true;
  }
  // The integers 0 and 1 pass as bools; 2 and 1.0 do not.
  if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) {
    out = j.get<long long>() == 1;
    return true;
  }
  err = "expected true or false";
  return false;
}

bool FieldTraits<std::string>::load(std::string& out, const Json& j, LoadContext&,
                                    std::string& err) {
  if (!j.is_string()) {
    err = "expected text";
    return false;
  }
  out = j.get<std::string>();
  return true;
}

namespace {
// The caller's array needs room for max floats. Entries past the end of the JSON array keep what
// the caller put there, which is how optional last numbers get their defaults.
bool numbers(const Json& j, size_t min, size_t max, float* out, std::string& err) {
  if (!j.is_array() || j.size() < min || j.size() > max) {
    err = "expected an array of " + std::to_string(min) +
          (min == max ? "" : " to " + std::to_string(max)) + " numbers";
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!jsonFloat(j[i], out[i])) {
      err = "expected a finite number at [" + std::to_string(i) + "]";
      return false;
    }
  }
  return true;
}
}  // namespace

bool FieldTraits<Vec3>::load(Vec3& out, const Json& j, LoadContext&, std::string& err) {
  float v[3] = {0, 0, 0};
  // [1, 2] is accepted and leaves z at 0.
  if (!numbers(j, 2, 3, v, err)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool FieldTraits<Color>::load(Color& out, const Json& j, LoadContext&, std::string& err) {
  float v[4] = {1, 1, 1, 1};
  // [1, 0, 0] is accepted and leaves the fourth number at 1.
  if (!numbers(j, 3, 4, v, err)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool FieldTraits<Handle<GameObject>>::load(Handle<GameObject>& out, const Json& j, LoadContext& ctx,
                                           std::string& err) {
  // An explicit null is a valid empty reference, while a text that resolves to nothing is an
  // error. Component references load through this function too, then look for their component on
  // the object found.
  if (j.is_null()) {
    out = {};
    return true;
  }
  if (!j.is_string()) {
    err = "expected an object id or path";
    return false;
  }
  GameObject* o = ctx.resolve(j.get<std::string>());
  if (!o) {
    err = "no object '" + j.get<std::string>() + "'";
    return false;
  }
  out = o->handle();
  return true;
}

}  // namespace ov
