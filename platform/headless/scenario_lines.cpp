// Scenario lines about object state, components and their fields, the log window, the
// adverts a run made, and restarting the run (docs/scenarios.md).
#include <cmath>
#include <new>

#include "engine/ads/ads.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/net/fake_http.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "platform/headless/scenario.h"
#include "platform/headless/scenario_text.h"

namespace ov {

namespace {
using scenario_text::joined;
using scenario_text::number;
using scenario_text::wholeInt;

// The object's components whose registered class name is `type`.
std::vector<Component*> componentsNamed(GameObject& o, const std::string& type) {
  // The name must match exactly. Destroyed components can still sit in the object's list, so they
  // are skipped. The result keeps index order, and the expectations below use only its first
  // entry.
  std::vector<Component*> out;
  for (size_t i = 0; i < o.componentCount(); ++i) {
    Component* c = o.componentAt(i);
    if (!c->destroyed() && c->classInfo().name == type) out.push_back(c);
  }
  return out;
}

// Ends the failure messages with what the object does carry, for example "has A, B", leaving out
// destroyed components.
std::string componentList(GameObject& o) {
  std::string s;
  for (size_t i = 0; i < o.componentCount(); ++i)
    if (!o.componentAt(i)->destroyed())
      s += (s.empty() ? "" : ", ") + o.componentAt(i)->classInfo().name;
  return s.empty() ? "no components" : "has " + s;
}

// A field text cut into its parts: numbers of a vector or colour (","), items of an array (";").
std::vector<std::string> parts(const std::string& text) {
  // Starting with one empty part means the result is never empty: "" gives one empty part, "1,2"
  // gives "1" and "2", and "1;" gives "1" and "". The separators themselves are dropped, so the
  // comparison sees only the parts between them.
  std::vector<std::string> out{""};
  for (char c : text) {
    if (c == ',' || c == ';') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// Field text against the expected text: part by part, numbers within `tol`, the rest equal.
bool sameValue(const std::string& got, const std::string& want, double tol) {
  const auto g = parts(got), w = parts(want);
  if (g.size() != w.size()) return false;
  for (size_t i = 0; i < g.size(); ++i) {
    double a, b;
    // Both sides must read as numbers for the tolerance to apply, so "1" equals "1.0", and 0.5005
    // matches 0.5 within 0.001. number() refuses infinities and NaN, so those are compared as
    // text, like words.
    if (number(g[i], a) && number(w[i], b)) {
      if (std::fabs(a - b) > tol) return false;
    } else if (g[i] != w[i]) {
      return false;
    }
  }
  return true;
}
}  // namespace

std::vector<std::string> ScenarioRunner::logSinceMark() const {
  const auto& lines = world_.device().logLines();
  // The clamp keeps the range valid when the log holds fewer lines than the mark; the window is
  // then empty. With 12 lines at the mark and 15 now, the window is the last 3.
  const size_t from = std::min(mark_, lines.size());
  return {lines.begin() + static_cast<long>(from), lines.end()};
}

// Replaces the world with a fresh one while the runner and its commands stay. What has to survive
// is copied out first, and is put back only after rebuild_ has set up the new world.
bool ScenarioRunner::restart(std::string& seen) {
  if (!rebuild_) return seen = "this runner cannot make a fresh world", false;
  // Without a settings file the values live only in the world about to be destroyed, so they are
  // carried over by hand. With a file, the copy is not used.
  const bool inMemory = world_.settings().file().empty();
  const auto stored = world_.settings().values();
  const bool echo = world_.device().echo();
  world_.shutdown();  // a settings file is written here and read again by the new run
  World* at = &world_;
  // Building the new world in the same storage keeps its address, so the lambdas that reach it
  // through this runner go on working. Pointers to objects of the old world are dead from here on,
  // so nothing may hold one across a restart.
  at->~World();
  new (at) World();
  std::string err;
  if (!rebuild_(world_, err)) return seen = "the fresh world failed: " + err, false;
  world_.device().setEcho(echo);
  if (inMemory)
    for (const auto& [key, value] : stored) world_.settings().setInt(key, value);
  // The mark counted lines in the old world's log, so the window now starts at the beginning of
  // the new one.
  mark_ = 0;
  // Replaying goes through the wrapped "http" command, which appends every accepted line to http_
  // again. Looping over a copy and clearing the original keeps the loop's iterators valid and
  // stops the list from doubling at each restart.
  const auto answers = http_;
  http_.clear();
  for (const auto& line : answers)
    if (!commands_["http"](line, seen)) return false;
  return true;
}

// Run this after the basic "http", "banner" and "interstitial" entries are registered, because it
// copies and wraps them. A command receives its own name as a[0], so its first argument is a[1];
// an expectation receives only what follows its name, starting at a[0].
void ScenarioRunner::addStateLines() {
  auto& c = commands_;
  auto& e = expectations_;

  auto activation = [this](bool on) {
    return [this, on](const Args& a, std::string& seen) {
      if (a.size() != 2) return seen = "usage: activate|deactivate NAME", false;
      GameObject* o = anyNamed(a[1]);
      if (!o) return seen = "no object '" + a[1] + "'", false;
      o->setActive(on);
      return true;
    };
  };
  c["activate"] = activation(true);
  c["deactivate"] = activation(false);

  c["mark"] = [this](const Args& a, std::string& seen) {
    if (a.size() != 1) return seen = "usage: mark", false;
    // Stored as a line count, which is also the index of the first line logged afterwards.
    mark_ = world_.device().logLines().size();
    return true;
  };

  c["restart"] = [this](const Args& a, std::string& seen) {
    if (a.size() != 1) return seen = "usage: restart", false;
    return restart(seen);
  };

  // Keep every answered address, so that a restarted run gets the same answers.
  Command http = c["http"];
  // The earlier handler is captured by value because this assignment replaces it in the map. A
  // line it refuses is not kept, so a restart replays only answers that were accepted.
  c["http"] = [this, http](const Args& a, std::string& seen) {
    if (!http(a, seen)) return false;
    http_.push_back(a);
    return true;
  };

  e["order"] = [this](const Args& a, std::string& seen) {
    int n;
    // The size check comes first so that a[0] is read only when it exists. A non-null renderer
    // then implies two arguments, which makes reading a[1] below it valid.
    GameObject* o = a.size() == 2 ? anyNamed(a[0]) : nullptr;
    auto* r = o ? o->getComponent<SpriteRenderer>() : nullptr;
    if (!r || !wholeInt(a[1], n))
      return seen = "usage: expect order NAME N on an object with a sprite renderer", false;
    // The comma expression writes the actual value to `seen` and yields false, so a passing check
    // leaves `seen` alone. The other expectations use the same form.
    return r->sortingOrder == n ? true : (seen = std::to_string(r->sortingOrder), false);
  };
  e["layer"] = [this](const Args& a, std::string& seen) {
    GameObject* o = a.size() == 2 ? anyNamed(a[0]) : nullptr;
    auto* r = o ? o->getComponent<SpriteRenderer>() : nullptr;
    if (!r)
      return seen = "usage: expect layer NAME LAYER on an object with a sprite renderer", false;
    return r->sortingLayer() == a[1] ? true : (seen = "'" + r->sortingLayer() + "'", false);
  };

  auto enabledIs = [this](bool want) {
    return [this, want](const Args& a, std::string& seen) {
      if (a.size() != 2) return seen = "usage: expect enabled|disabled NAME COMPONENT", false;
      GameObject* o = anyNamed(a[0]);
      if (!o) return seen = "no object '" + a[0] + "'", false;
      auto found = componentsNamed(*o, a[1]);
      if (found.empty()) return seen = "no " + a[1] + " (" + componentList(*o) + ")", false;
      // With several components of the same name, the first one decides.
      return found[0]->enabled() == want
                 ? true
                 : (seen = found[0]->enabled() ? "enabled" : "disabled", false);
    };
  };
  e["enabled"] = enabledIs(true);
  e["disabled"] = enabledIs(false);

  // expect field NAME COMPONENT FIELD VALUE [TOL]
  e["field"] = [this](const Args& a, std::string& seen) {
    // The tolerance is absolute and applies to each number of the field separately.
    double tol = 1e-3;
    if (a.size() < 4 || a.size() > 5 || (a.size() == 5 && !number(a[4], tol)))
      return seen = "usage: expect field NAME COMPONENT FIELD VALUE [TOLERANCE]", false;
    GameObject* o = anyNamed(a[0]);
    if (!o) return seen = "no object '" + a[0] + "'", false;
    auto found = componentsNamed(*o, a[1]);
    if (found.empty()) return seen = "no " + a[1] + " (" + componentList(*o) + ")", false;
    const FieldInfo* f = found[0]->classInfo().field(a[2]);
    if (!f) {
      std::string names;
      for (auto& fi : found[0]->classInfo().fields) names += (names.empty() ? "" : ", ") + fi.name;
      return seen = a[1] + " has no field '" + a[2] + "' (fields: " + names + ")", false;
    }
    // A field with no text function gets a placeholder, so the mismatch message still has
    // something to show.
    const std::string got = f->text ? f->text(*found[0]) : "(unreadable)";
    return sameValue(got, a[3], tol) ? true : (seen = "'" + got + "'", false);
  };

  // expect coverage NAME PERCENT [TOL]: a mask picture's coverage as the game measures it:
  // the fully coloured pixels (red, green, blue and alpha all above 0) of the whole texture
  // it is drawn with, x 100 / the CountPixels field of the component on NAME that has one
  // (the picture's count at its creation), in single precision; 0 when that count is 0.
  e["coverage"] = [this](const Args& a, std::string& seen) {
    double want, tol = 1;
    GameObject* o = a.size() >= 2 ? anyNamed(a[0]) : nullptr;
    auto* r = o ? o->getComponent<SpriteRenderer>() : nullptr;
    if (!r || !number(a[1], want) || a.size() > 3 || (a.size() == 3 && !number(a[2], tol)))
      return seen = "usage: expect coverage NAME PERCENT [TOLERANCE] on a drawn object", false;
    const auto tex = r->materialTexture();
    if (!tex) return seen = "no picture", false;
    // -1 stands for "no count found yet", and the loop stops at the first component that yields a
    // count of 0 or more.
    double count = -1;
    for (size_t i = 0; i < o->componentCount() && count < 0; ++i) {
      Component* c = o->componentAt(i);
      const FieldInfo* f = c->destroyed() ? nullptr : c->classInfo().field("CountPixels");
      // number() writes its output even when it fails, and unreadable text would leave 0 there,
      // which is a valid count. Resetting to -1 lets the search go on to the next component.
      if (f && f->text && !number(f->text(*c), count)) count = -1;
    }
    if (count < 0)
      return seen = "no component with a CountPixels field (" + componentList(*o) + ")", false;
    const int coloured = countFullyColoured(*tex);  // as the mask counts itself
    // Converting to float before multiplying avoids int overflow, which would start above
    // 21,474,836 coloured pixels. For example, 250 coloured pixels against a count of 1000 give
    // 25. A count of 0 is handled apart to avoid dividing by zero.
    const float got =
        count == 0 ? 0.0f : static_cast<float>(coloured) * 100.0f / static_cast<float>(count);
    return std::fabs(got - want) <= tol ? true : (seen = scenario_text::fmt(got) + " %", false);
  };

  e["silent"] = [this](const Args& a, std::string& seen) {
    if (!a.empty()) return seen = "usage: expect silent", false;
    // Collects every playing source instead of stopping at the first, so one failure names them
    // all with their clips.
    std::string heard;
    for (GameObject* o : world_.objects())
      for (auto* s : o->getComponents<AudioSource>())
        if (s->isPlaying())
          heard += (heard.empty() ? "" : ", ") + o->name() + " " +
                   (s->clip() ? s->clip()->name() : std::string("(no clip)"));
    return heard.empty() ? true : (seen = "playing: " + heard, false);
  };

  // The log window: lines since the last `mark`.
  e["onlylog"] = [this](const Args& a, std::string& seen) {
    const std::string line = joined(a, 0);
    const auto window = logSinceMark();
    // An empty window fails, so the expectation cannot pass merely because nothing happened.
    // Repeats of the expected line are fine.
    if (window.empty()) return seen = "nothing logged since the mark", false;
    for (const auto& l : window)
      if (l != line) return seen = "also '" + l + "'", false;
    return true;
  };
  e["since-mark"] = [this](const Args& a, std::string& seen) {
    const auto window = logSinceMark();
    // Counts whole lines equal to the text, not lines that contain it.
    auto count = [&](const std::string& line) {
      size_t n = 0;
      for (const auto& l : window) n += l == line;
      return n;
    };
    if (a.size() >= 1 && a[0] == "log") {
      const size_t n = count(joined(a, 1));
      return n > 0 ? true
                   : (seen = "not among the " + std::to_string(window.size()) +
                             " lines since the mark",
                      false);
    }
    // Unlike `onlylog`, this passes on an empty window.
    if (a.size() >= 1 && a[0] == "nolog")
      return count(joined(a, 1)) == 0 ? true : (seen = "logged since the mark", false);
    int n;
    // The sign is checked before the conversion to size_t below, where a negative number would
    // turn huge; it gets the usage message instead. `logcount 2 door open` needs exactly two lines
    // reading "door open".
    if (a.size() >= 3 && a[0] == "logcount" && wholeInt(a[1], n) && n >= 0) {
      const size_t got = count(joined(a, 2));
      return got == size_t(n) ? true : (seen = std::to_string(got) + " times", false);
    }
    return seen = "usage: expect since-mark log|nolog TEXT... / logcount N TEXT...", false;
  };

  // expect banner created N / expect interstitial created N; the other forms as before.
  auto created = [this](const char* what, bool banner) {
    // Copied before the assignments below replace the entry, so forms other than `created` still
    // reach the earlier handler.
    Command before = expectations_[what];
    return [this, before, what, banner](const Args& a, std::string& seen) {
      if (a.empty() || a[0] != "created") return before(a, seen);
      // Asked for on every call, since a restart rebuilds the world.
      TestAdNetwork* net = Ads::testNetwork(world_);
      int n;
      if (!net || a.size() != 2 || !wholeInt(a[1], n))
        return seen = std::string("usage: expect ") + what + " created N (test network)", false;
      const int got = banner ? net->bannersCreated() : net->interstitialsCreated();
      return got == n ? true : (seen = std::to_string(got), false);
    };
  };
  e["banner"] = created("banner", true);
  e["interstitial"] = created("interstitial", false);
}

}  // namespace ov
