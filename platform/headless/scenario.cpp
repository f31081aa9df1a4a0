/*
 * Drives the world from a script, one line at a time. The constructor fills two tables, one from a
 * line's first word to a command, the other from the word after `expect` to a check. runText
 * splits each line, looks up its handler and stops at the first one that returns false, with the
 * text the handler left in `seen` as the reason. Commands change input, settings or the fake
 * services; where time has to pass they go through step, which runs fixed frames and then clears
 * the one-frame input flags. The checks here read the world and step nothing.
 */
#include "platform/headless/scenario.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "engine/ads/ads.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/camera.h"
#include "engine/core/json_file.h"
#include "engine/core/world.h"
#include "engine/net/fake_http.h"
#include "engine/net/http.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "platform/headless/headless.h"
#include "platform/headless/scenario_text.h"

namespace ov {

// Walks the line once, gathering characters in `cur` until a blank outside quotes ends the word.
// Quotes may open in the middle of a word and are dropped: ab"c d"e is the single word `abc de`.
// There is no escape for a quote inside quotes.
std::vector<std::string> splitScenarioLine(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  // `any` records that the word had quotes, so "" counts as an empty word, while a run of several
  // blanks adds nothing.
  bool quoted = false, any = false;
  for (char c : line) {
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else {
        cur += c;
      }
    } else if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == '#') {
      // A # ends the line even inside a word: `wait 1#x` gives `wait` and `1`.
      break;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (any || !cur.empty()) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
    }
  }
  // The last word has no blank after it, so it is stored here. A quote left open runs to the end
  // of the line and its text is kept.
  if (any || !cur.empty()) out.push_back(cur);
  return out;
}

namespace {
using scenario_text::fmt;
using scenario_text::joined;
using scenario_text::kInt32Max;
using scenario_text::kInt32Min;
using scenario_text::kMaxWait;
using scenario_text::number;
using scenario_text::wholeInt;
using scenario_text::wholeNumber;
// Frame counts stop at kMaxFrames, waits at kMaxWait, settings at 32 bits, seeds at 0..2^32-1.
constexpr double kMaxFrames = 1e7;  // frames one line may step (46 hours of game time)
// Far past any test's need; a scale near the float limit made game time infinite.
constexpr double kMaxTimeScale = 100;
// The run's fake HTTP transport, or nullptr when it talks to the network.
FakeHttpTransport* fakeHttp(World& world) {
  // Having no Http at all and having a transport of another kind both end as nullptr, so callers
  // need only one test.
  Http* http = Http::of(world);
  return http ? dynamic_cast<FakeHttpTransport*>(http->transport()) : nullptr;
}
// Clip names of the playing audio sources on an object and below it.
std::vector<std::string> playingClips(GameObject& root) {
  // Walks the tree with its own stack, so names come out in no useful order, and a clip playing on
  // two sources is listed twice. Inactive objects are visited as well; only isPlaying decides.
  std::vector<std::string> out;
  std::vector<GameObject*> todo{&root};
  while (!todo.empty()) {
    GameObject* g = todo.back();
    todo.pop_back();
    for (auto* s : g->getComponents<AudioSource>())
      if (s->isPlaying() && s->clip()) out.push_back(s->clip()->name());
    for (auto* k : g->children()) todo.push_back(k);
  }
  return out;
}
// Leaves z out, as the position and scale checks compare only x and y.
std::string fmt(Vec3 v) {
  return "(" + fmt(v.x) + ", " + fmt(v.y) + ")";
}
}  // namespace

// The handlers capture `this`, so a copied runner would hold handlers that still act on the first
// one. Filling a name a second time replaces the earlier handler, which makes the order of these
// calls matter if two of them share a name.
ScenarioRunner::ScenarioRunner(World& world, Rebuild rebuild)
    : world_(world), rebuild_(std::move(rebuild)) {
  addCoreCommands();
  addPointerCommands();
  addExpectations();
  addStateLines();
  addAutoplay();
  addGateLine();
  addClearLine();
}

// All stepping ends up here, so framesRun_ adds up over the whole run and not per line. At the
// limit it returns without a word; runText notices after the handler is done.
void ScenarioRunner::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (frameLimitReached()) return;
    ++framesRun_;
    world_.frame(kHeadlessFrame);
    // These flags mean "happened in this frame", so they are cleared after each one; otherwise a
    // single press would be seen again in every later frame. pointerHeld is left alone, since it
    // lasts until an `up`. The frame hook runs after the clearing.
    world_.input().pointerDown = world_.input().pointerUp = world_.input().backDown = false;
    if (frameHook_) frameHook_();
  }
}

void ScenarioRunner::stepSeconds(float seconds) {
  // Rounds up to whole frames: 0.51 s is 30.6 frames and steps 31. The small amount taken off
  // keeps a quotient a hair above a whole number, such as 30.00001, from costing an extra frame. 0
  // s steps nothing.
  step(static_cast<int>(std::ceil(seconds / kHeadlessFrame - 1e-4)));
}

// An object by name (active first, then inactive), or by a path "Parent/Child" from an object
// of the first name.
GameObject* ScenarioRunner::anyNamed(const std::string& name) const {
  // Only the first slash is cut here: for "A/B/C" the object A is looked up by name and "B/C" is
  // left to findChild. A name with a slash is therefore read as a path and never as a plain name.
  if (auto slash = name.find('/'); slash != std::string::npos) {
    GameObject* top = anyNamed(name.substr(0, slash));
    return top ? top->findChild(name.substr(slash + 1)) : nullptr;
  }
  if (GameObject* o = world_.find(name)) return o;
  // Reached only when find has no match; of several objects with the same name, the first in the
  // world's list is taken.
  for (GameObject* o : world_.objects())
    if (o->name() == name) return o;
  return nullptr;
}

// A command gets all the words of its line, so a[0] is its own name and a command with one
// argument tests for size 2.
void ScenarioRunner::addCoreCommands() {
  auto& c = commands_;
  c["start"] = [this](const Args&, std::string& seen) {
    // The comma form used throughout stores the message in `seen` and then returns false.
    if (!openFirstScene(world_, "")) return seen = "the first scene was refused", false;
    return true;
  };
  c["load"] = [this](const Args& a, std::string& seen) {
    if (a.size() != 2) return seen = "usage: load SCENE", false;
    if (!world_.loadSceneNow(a[1])) return seen = "scene '" + a[1] + "' was refused", false;
    return true;
  };
  c["frames"] = [this](const Args& a, std::string& seen) {
    double n;
    if (a.size() != 2 || !wholeNumber(a[1], 0, kMaxFrames, n))
      return seen = "usage: frames N", false;
    // The bound kMaxFrames was checked above, so the cast to int cannot overflow.
    step(static_cast<int>(n));
    return true;
  };
  c["wait"] = [this](const Args& a, std::string& seen) {
    double s;
    if (a.size() != 2 || !number(a[1], s) || s < 0 || s > kMaxWait)
      return seen = "usage: wait SECONDS", false;
    stepSeconds(static_cast<float>(s));
    return true;
  };
  // Scales the world's own clock only. The frame time passed to the world stays 1/60 s, so `wait
  // 1` steps 60 frames at every time scale.
  c["timescale"] = [this](const Args& a, std::string& seen) {
    double s;
    if (a.size() != 2 || !number(a[1], s) || s < 0 || s > kMaxTimeScale)
      return seen = "usage: timescale X (0 to 100)", false;
    world_.time().timeScale = static_cast<float>(s);
    return true;
  };
  c["setting"] = [this](const Args& a, std::string& seen) {
    double v;
    // A double holds each 32-bit whole number exactly, so after this range check the cast below
    // neither overflows nor loses digits.
    if (a.size() != 3 || !wholeNumber(a[2], kInt32Min, kInt32Max, v))
      return seen = "usage: setting KEY VALUE", false;
    world_.settings().setInt(a[1], static_cast<int32_t>(v));
    return true;
  };
  c["reachability"] = [this](const Args& a, std::string& seen) {
    if (a.size() != 2 || (a[1] != "none" && a[1] != "some"))
      return seen = "usage: reachability none|some", false;
    world_.device().setReachability(a[1] == "none" ? Reachability::None : Reachability::Some);
    return true;
  };
  c["seed"] = [this](const Args& a, std::string& seen) {
    double v;
    if (a.size() != 2 || !wholeNumber(a[1], 0, scenario_text::kMaxSeed, v))
      return seen = "usage: seed N", false;
    world_.device().seed(static_cast<uint32_t>(v));
    return true;
  };
  c["message"] = [this](const Args& a, std::string& seen) {
    if (a.size() < 3) return seen = "usage: message OBJECT METHOD [INT]", false;
    // Uses find and not anyNamed: where other lines also accept an inactive object, this one
    // fails.
    GameObject* o = world_.find(a[1]);
    if (!o) return seen = "no active object '" + a[1] + "'", false;
    double v;
    Value arg;
    if (a.size() > 3 && wholeNumber(a[3], kInt32Min, kInt32Max, v)) arg = static_cast<int>(v);
    // No frame is stepped, so whatever the message sets going over time needs a `wait` or `frames`
    // line after it.
    world_.sendMessage(*o, a[2], arg, true);
    return true;
  };
}

// The world point is turned into a screen point with the camera as it is now. If the camera moves
// later, the pointer stays at its place on the screen and not at the world point.
void ScenarioRunner::pointerTo(Vec3 world) {
  world_.input().pointerScreen = Camera::mainProjection(world_).worldToScreen(world);
}

// A point is "X Y", "X,Y" or the name of an object (its world position).
bool ScenarioRunner::worldPoint(const Args& a, size_t at, Vec3& out, std::string& seen) const {
  // Tries the forms in order: two number words, one word with a comma, then a name. `at` is the
  // index of the point's first word, and on failure `out` is left as it was.
  double x, y;
  if (at + 1 < a.size() && number(a[at], x) && number(a[at + 1], y)) {
    out = {float(x), float(y), 0};
    return true;
  }
  if (at >= a.size()) return seen = "a point is missing", false;
  const std::string& p = a[at];
  // "1.5,-2" is split at the comma into x 1.5 and y -2. If either half is no number the whole word
  // goes on to the name lookup, so an object with a comma in its name can still be found.
  if (auto comma = p.find(','); comma != std::string::npos && number(p.substr(0, comma), x) &&
                                number(p.substr(comma + 1), y)) {
    out = {float(x), float(y), 0};
    return true;
  }
  GameObject* o = anyNamed(p);
  if (!o) return seen = "no object '" + p + "'", false;
  // An object's point keeps its z, while a typed point has z 0.
  out = o->position();
  return true;
}

void ScenarioRunner::addPointerCommands() {
  auto& c = commands_;
  c["down"] = [this](const Args& a, std::string& seen) {
    Vec3 p;
    if (!worldPoint(a, 1, p, seen)) return false;
    // The pointer is placed before the frame runs, so the press is seen at its new place.
    // pointerHeld stays true after this line, which turns later `move` lines into a drag until
    // `up`.
    pointerTo(p);
    world_.input().pointerDown = world_.input().pointerHeld = true;
    step(1);
    return true;
  };
  c["move"] = [this](const Args& a, std::string& seen) {
    Vec3 p;
    if (!worldPoint(a, 1, p, seen)) return false;
    // Leaves the flags alone: after `down` this drags, without it the pointer moves with nothing
    // held.
    pointerTo(p);
    step(1);
    return true;
  };
  c["up"] = [this](const Args& a, std::string& seen) {
    Vec3 p;
    // With no point given, the pointer goes up where it last was.
    if (a.size() > 1) {
      if (!worldPoint(a, 1, p, seen)) return false;
      pointerTo(p);
    }
    world_.input().pointerUp = true;
    world_.input().pointerHeld = false;
    step(1);
    return true;
  };
  c["tap"] = [this](const Args& a, std::string& seen) {
    Vec3 p;
    if (!worldPoint(a, 1, p, seen)) return false;
    pointerTo(p);
    // Press and release take a frame each, so the game sees the pointer go down and held in one
    // frame and go up in the next.
    world_.input().pointerDown = world_.input().pointerHeld = true;
    step(1);
    world_.input().pointerUp = true;
    world_.input().pointerHeld = false;
    step(1);
    return true;
  };
  // drag P1 P2 ... over SECONDS: down at P1, along the path at an even speed, up at the end.
  c["drag"] = [this](const Args& a, std::string& seen) {
    double seconds;
    // The shortest valid line has five words: `drag`, two points, `over` and the seconds. The test
    // on the size comes first, so that the indexing from the end stays in range.
    if (a.size() < 5 || a[a.size() - 2] != "over" || !number(a.back(), seconds) || seconds < 0 ||
        seconds > kMaxWait)
      return seen = "usage: drag POINT POINT... over SECONDS (a point: X,Y or a name)", false;
    std::vector<Vec3> path;
    for (size_t i = 1; i + 2 < a.size(); ++i) {
      Vec3 p;
      // Each word is resolved alone, so a point here must be "X,Y" or a name; X and Y as two
      // separate words would be read as two points.
      if (!worldPoint(Args{a[i]}, 0, p, seen)) return false;
      path.push_back(p);
    }
    if (path.size() < 2) return seen = "a drag needs two points at least", false;
    // along[i] is the length of the path from its start to point i: for (0,0), (3,0), (3,4) it
    // holds 0, 3, 7. This gives an even speed however the points are spaced.
    std::vector<float> along{0};
    for (size_t i = 1; i < path.size(); ++i)
      along.push_back(along.back() + std::sqrt(path[i].sqrDistance2D(path[i - 1])));
    pointerTo(path[0]);
    world_.input().pointerDown = world_.input().pointerHeld = true;
    step(1);
    // At least one frame, so `over 0` jumps to the end in one move instead of dividing by zero
    // below.
    const int frames = std::max(1, int(std::ceil(seconds / kHeadlessFrame - 1e-4)));
    // Frame f puts the pointer at f/frames of the length. On the path 0, 3, 7 with 7 frames, f = 5
    // gives d = 5, which lies in the second segment at t = (5 - 3) / 4 = 0.5, the point (3,2). The
    // limit is tested here because step would do nothing and the loop would go on for no use.
    for (int f = 1; f <= frames && !frameLimitReached(); ++f) {
      const float d = along.back() * float(f) / float(frames);
      size_t seg = 1;
      while (seg + 1 < path.size() && along[seg] < d) ++seg;
      const float len = along[seg] - along[seg - 1];
      // A segment between two equal points has length 0; t = 1 then takes its end and avoids 0/0,
      // as when all the points coincide.
      const float t = len > 0 ? (d - along[seg - 1]) / len : 1;
      pointerTo(lerp(path[seg - 1], path[seg], t));
      step(1);
    }
    // The release has a frame of its own at the last point, so a drag over 0.5 s takes 32 frames:
    // one down, 30 moving, one up.
    world_.input().pointerUp = true;
    world_.input().pointerHeld = false;
    step(1);
    return true;
  };
  c["back"] = [this](const Args&, std::string&) {
    world_.input().backDown = true;
    step(1);
    return true;
  };
  // http text|file|error|status URL VALUE... [delay SECONDS]: the fake transport's answer.
  c["http"] = [this](const Args& in, std::string& seen) {
    FakeHttpTransport* fake = fakeHttp(world_);
    if (!fake) return seen = "the run has no fake HTTP transport", false;
    // Copied because the optional `delay S` ending is cut off, after which the forms below can
    // count and join words without knowing about it.
    Args a = in;
    double delay = 0;
    // The ending is recognised by the last word but one. A body that happens to have `delay` there
    // must be in quotes, which make it a single word.
    if (a.size() >= 2 && a[a.size() - 2] == "delay") {
      if (!number(a.back(), delay) || delay < 0) return seen = "bad delay", false;
      a.resize(a.size() - 2);
    }
    if (a.size() < 4) return seen = "usage: http text|file|error|status URL VALUE [delay S]", false;
    const std::string& url = a[2];
    if (a[1] == "text") {
      fake->answerText(url, joined(a, 3), float(delay));
    } else if (a[1] == "file") {
      std::filesystem::path p = a[3];
      // A relative name is looked for beside the script first and then through the assets.
      // baseDir_ is set by runFile; with script text alone it is empty, and the first try is
      // relative to the working directory.
      if (p.is_relative()) {
        auto fromScript = std::filesystem::path(baseDir_) / p;
        auto fromContent = world_.assets().resolve(a[3]);
        std::error_code ec;  // a name the system refuses (too long, say) is no file here
        p = std::filesystem::exists(fromScript, ec) ? fromScript : fromContent;
      }
      fake->answerFile(url, p.string(), float(delay));
    } else if (a[1] == "error") {
      fake->answerError(url, joined(a, 3), float(delay));
    } else if (a[1] == "status") {
      double code;
      if (!wholeNumber(a[3], 0, 999, code))
        return seen = "usage: http status URL CODE [BODY]", false;
      fake->answerStatus(url, int(code), joined(a, 4), float(delay));
    } else {
      return seen = "usage: http text|file|error|status URL VALUE [delay S]", false;
    }
    return true;
  };
  c["ads"] = [this](const Args& a, std::string& seen) {
    TestAdNetwork* net = Ads::testNetwork(world_);
    if (!net) return seen = "the test ad network is not running", false;
    if (a.size() != 2) return seen = "usage: ads fill|fail|close", false;
    // `fill` and `fail` pass without reporting what they changed, while `close` fails when no
    // interstitial shows. None of the three steps a frame.
    if (a[1] == "fill") {
      net->fillNow();
    } else if (a[1] == "fail") {
      net->failNextLoad();
    } else if (a[1] == "close") {
      if (!net->closeInterstitial()) return seen = "no interstitial on screen", false;
    } else {
      return seen = "usage: ads fill|fail|close", false;
    }
    return true;
  };
}

// A check gets only the words after its name, so a[0] is its first argument, unlike in a command.
// Bad usage fails the line just as a false result does.
void ScenarioRunner::addExpectations() {
  auto& e = expectations_;
  e["exists"] = [this](const Args& a, std::string& seen) {
    if (a.size() != 1) return seen = "usage: expect exists NAME", false;
    return anyNamed(a[0]) ? true : (seen = "no object '" + a[0] + "'", false);
  };
  e["missing"] = [this](const Args& a, std::string& seen) {
    if (a.size() != 1) return seen = "usage: expect missing NAME", false;
    // An inactive object still counts as existing, since anyNamed finds it too; `inactive` is the
    // check for a hidden one.
    return !anyNamed(a[0]) ? true : (seen = "'" + a[0] + "' exists", false);
  };
  e["active"] = [this](const Args& a, std::string& seen) {
    GameObject* o = a.size() == 1 ? anyNamed(a[0]) : nullptr;
    if (!o) return seen = "no object", false;
    return o->activeInHierarchy() ? true : (seen = "inactive", false);
  };
  e["inactive"] = [this](const Args& a, std::string& seen) {
    GameObject* o = a.size() == 1 ? anyNamed(a[0]) : nullptr;
    // The object has to exist, so a mistyped name fails here instead of passing as inactive.
    if (!o) return seen = "no object", false;
    return !o->activeInHierarchy() ? true : (seen = "active", false);
  };
  // Makes both the `position` and the `scale` check. `scale` is captured by value because the
  // parameter is gone by the time the check runs. Position is in world space, scale is the
  // object's local one.
  auto vec = [this](bool scale) {
    return [this, scale](const Args& a, std::string& seen) {
      double x, y, tol = 0.01;
      if (a.size() < 3 || !number(a[1], x) || !number(a[2], y) ||
          (a.size() > 3 && !number(a[3], tol)))
        return seen = "usage: expect position|scale NAME X Y [TOLERANCE]", false;
      GameObject* o = anyNamed(a[0]);
      if (!o) return seen = "no object '" + a[0] + "'", false;
      const Vec3 v = scale ? o->localScale() : o->position();
      // Each axis is compared on its own, and a difference equal to the tolerance passes. With the
      // default 0.01, an x of 1.005 meets an expected 1, and 1.02 does not.
      if (std::fabs(v.x - x) > tol || std::fabs(v.y - y) > tol) return seen = fmt(v), false;
      return true;
    };
  };
  e["position"] = vec(false);
  e["scale"] = vec(true);
  e["log"] = [this](const Args& a, std::string& seen) {
    const std::string line = joined(a, 0);
    if (world_.device().logged(line)) return true;
    seen = "not in the log (" + std::to_string(world_.device().logLines().size()) + " lines)";
    return false;
  };
  e["nolog"] = [this](const Args& a, std::string& seen) {
    const std::string line = joined(a, 0);
    return !world_.device().logged(line) ? true : (seen = "logged", false);
  };
  e["logcount"] = [this](const Args& a, std::string& seen) {
    double n;
    if (a.size() < 2 || !wholeNumber(a[0], 0, 1e9, n))
      return seen = "usage: expect logcount N LINE", false;
    const std::string line = joined(a, 1);
    size_t count = 0;
    // Counts the log lines equal to the whole text; a line that merely contains it does not count.
    // N may be 0, which asks that the line was not logged.
    for (auto& l : world_.device().logLines()) count += l == line;
    return count == size_t(n) ? true : (seen = std::to_string(count) + " times", false);
  };
  e["opened"] = [this](const Args& a, std::string& seen) {
    if (a.size() != 1) return seen = "usage: expect opened URL", false;
    // A match anywhere in the list will do, so the URL need not be the latest; the failure message
    // names the latest.
    for (auto& u : world_.device().openedURLs())
      if (u == a[0]) return true;
    seen = world_.device().openedURLs().empty()
               ? "nothing opened"
               : "last opened " + world_.device().openedURLs().back();
    return false;
  };
  e["scene"] = [this](const Args& a, std::string& seen) {
    if (a.size() != 1) return seen = "usage: expect scene NAME", false;
    return world_.sceneName() == a[0] ? true : (seen = "'" + world_.sceneName() + "'", false);
  };
  e["timescale"] = [this](const Args& a, std::string& seen) {
    double v;
    if (a.size() != 1 || !number(a[0], v)) return seen = "usage: expect timescale X", false;
    // timeScale is a float and v a double: 0.3 stored as a float differs from 0.3 by about 1e-8,
    // so an exact comparison would fail.
    return std::fabs(world_.time().timeScale - v) < 1e-6
               ? true
               : (seen = fmt(world_.time().timeScale), false);
  };
  e["setting"] = [this](const Args& a, std::string& seen) {
    double v;
    if (a.size() != 2 || !wholeNumber(a[1], kInt32Min, kInt32Max, v))
      return seen = "usage: expect setting KEY VALUE", false;
    const int32_t got = world_.settings().getInt(a[0]);
    return got == static_cast<int32_t>(v) ? true : (seen = std::to_string(got), false);
  };
  e["sprite"] = [this](const Args& a, std::string& seen) {
    GameObject* o = a.size() == 2 ? anyNamed(a[0]) : nullptr;
    auto* r = o ? o->getComponent<SpriteRenderer>() : nullptr;
    if (!r)
      return seen = a.size() == 2 ? "no sprite renderer" : "usage: expect sprite NAME SPRITE",
             false;
    // A renderer with no picture reads as "(none)", so `expect sprite NAME (none)` checks for
    // that.
    const std::string got = r->sprite ? r->sprite->name() : "(none)";
    return got == a[1] ? true : (seen = "'" + got + "'", false);
  };
  e["alpha"] = [this](const Args& a, std::string& seen) {
    double v, tol = 0.01;
    GameObject* o = a.size() >= 2 ? anyNamed(a[0]) : nullptr;
    auto* r = o ? o->getComponent<SpriteRenderer>() : nullptr;
    // The test of `r` comes first: it is null when there are fewer than two words, so a[1] is not
    // read then.
    if (!r || !number(a[1], v) || (a.size() > 2 && !number(a[2], tol)))
      return seen = "usage: expect alpha NAME A [TOLERANCE] on an object with a sprite", false;
    return std::fabs(r->color.a - v) <= tol ? true : (seen = fmt(r->color.a), false);
  };
  e["state"] = [this](const Args& a, std::string& seen) {
    int v;
    GameObject* o = a.size() == 2 ? anyNamed(a[0]) : nullptr;
    auto* an = o ? o->getComponent<Animator>() : nullptr;
    if (!an || !wholeInt(a[1], v))
      return seen = "usage: expect state NAME N on an animated object", false;
    // Reads the animator's integer parameter called "state", not the name of the animation state
    // it is in.
    const int got = an->getInteger("state");
    return got == v ? true : (seen = std::to_string(got), false);
  };
  e["collider"] = [this](const Args& a, std::string& seen) {
    GameObject* o = a.size() == 2 ? anyNamed(a[0]) : nullptr;
    auto* c = o ? o->getComponent<Collider>() : nullptr;
    if (!c || (a[1] != "enabled" && a[1] != "disabled"))
      return seen = "usage: expect collider NAME enabled|disabled on an object with a collider",
             false;
    const bool want = a[1] == "enabled";
    return c->enabled() == want ? true : (seen = c->enabled() ? "enabled" : "disabled", false);
  };
  // An audio source on the object or below it playing the named clip.
  e["playing"] = [this](const Args& a, std::string& seen) {
    GameObject* o = a.size() == 2 ? anyNamed(a[0]) : nullptr;
    if (!o) return seen = "usage: expect playing NAME CLIP", false;
    const std::vector<std::string> heard = playingClips(*o);
    for (auto& h : heard)
      if (h == a[1]) return true;
    seen = heard.empty() ? "nothing playing" : "playing " + joined(heard, 0);
    return false;
  };
  e["notplaying"] = [this](const Args& a, std::string& seen) {
    GameObject* o = a.size() == 2 ? anyNamed(a[0]) : nullptr;
    if (!o) return seen = "usage: expect notplaying NAME CLIP", false;
    // Only the named clip is ruled out; other clips may play on the object or below it.
    for (auto& h : playingClips(*o))
      if (h == a[1]) return seen = "playing", false;
    return true;
  };
  e["banner"] = [this](const Args& a, std::string& seen) {
    TestAdNetwork* net = Ads::testNetwork(world_);
    if (!net || a.size() != 1)
      return seen = "usage: expect banner shown|hidden (test network)", false;
    const bool shown = net->visibleBanner() != nullptr;
    return shown == (a[0] == "shown") ? true : (seen = shown ? "shown" : "hidden", false);
  };
  e["interstitial"] = [this](const Args& a, std::string& seen) {
    TestAdNetwork* net = Ads::testNetwork(world_);
    if (!net || a.size() != 1)
      return seen = "usage: expect interstitial showing|none (test network)", false;
    const bool showing = net->showingInterstitial() != nullptr;
    return showing == (a[0] == "showing") ? true : (seen = showing ? "showing" : "none", false);
  };
  e["adloads"] = [this](const Args& a, std::string& seen) {
    TestAdNetwork* net = Ads::testNetwork(world_);
    double n;
    if (!net || a.size() != 1 || !wholeNumber(a[0], 0, 1e9, n))
      return seen = "usage: expect adloads N", false;
    return net->loadsStarted() == int(n) ? true
                                         : (seen = std::to_string(net->loadsStarted()), false);
  };
  e["paused"] = [this](const Args& a, std::string& seen) {
    AudioSystem* audio = AudioSystem::of(world_);
    if (!audio || a.size() != 1 || (a[0] != "on" && a[0] != "off"))
      return seen = "usage: expect paused on|off", false;
    return audio->paused() == (a[0] == "on") ? true
                                             : (seen = audio->paused() ? "on" : "off", false);
  };
  e["requested"] = [this](const Args& a, std::string& seen) {
    FakeHttpTransport* fake = fakeHttp(world_);
    // Needs the fake transport, since it is the fake's own list of requests that is searched.
    if (!fake || a.size() != 1) return seen = "usage: expect requested URL (fake transport)", false;
    for (auto& u : fake->requested())
      if (u == a[0]) return true;
    return seen = std::to_string(fake->requested().size()) + " other requests", false;
  };
  e["quit"] = [this](const Args&, std::string& seen) {
    return world_.device().quitRequested() ? true : (seen = "no quit requested", false);
  };
}

int ScenarioRunner::runFile(const std::string& file) {
  std::string text, err;
  if (!readTextFile(file, kMaxTextFileBytes, text, err)) {
    failure_ = file + ": " + err;
    std::fprintf(stderr, "%s\n", failure_.c_str());
    return 1;
  }
  // Must be set before runText, because `http file` lines look for their files relative to it.
  baseDir_ = std::filesystem::path(file).parent_path().string();
  return runText(text, file);
}

// Nothing is reset at the start: a second call on the same runner goes on with the same world and
// the same count of frames against the limit.
int ScenarioRunner::runText(const std::string& text, const std::string& label) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines are counted too, so the number in a message is the line's place in
    // the script, from 1.
    ++number;
    Args words = splitScenarioLine(line);
    if (words.empty()) continue;
    std::string seen;
    bool ok = false;
    if (words[0] == "expect") {
      if (words.size() < 2) {
        seen = "expect what?";
      } else if (auto it = expectations_.find(words[1]); it == expectations_.end()) {
        seen = "unknown expectation '" + words[1] + "'";
      } else {
        ok = it->second(Args(words.begin() + 2, words.end()), seen);
      }
    } else if (auto it = commands_.find(words[0]); it == commands_.end()) {
      seen = "unknown command '" + words[0] + "'";
    } else {
      ok = it->second(words, seen);
    }
    // A handler whose frames were cut short still returns true, because step stops silently, so
    // the pass is turned into a failure here. A handler that failed by itself keeps its own
    // message.
    if (ok && frameLimitReached()) {
      ok = false;
      seen = "frame limit of " + std::to_string(frameLimit_) + " reached";
    }
    if (!ok) {
      std::string trimmed = line;
      // getline leaves the \r of a Windows line ending, which would spoil the message.
      while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == ' '))
        trimmed.pop_back();
      // For a third line `wait x` in a.txt this gives "a.txt:3: wait x" and, on the next line,
      // "seen: usage: wait SECONDS".
      failure_ = label + ":" + std::to_string(number) + ": " + trimmed + "\n  seen: " + seen;
      if (!quiet_) std::fprintf(stderr, "FAILED %s\n", failure_.c_str());
      return 1;
    }
  }
  if (!quiet_) std::fprintf(stderr, "passed %s\n", label.c_str());
  return 0;
}

}  // namespace ov
