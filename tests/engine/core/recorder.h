// A behaviour that writes every callback it gets into a shared journal, for lifecycle tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov::test {

struct Journal {
  std::vector<std::string> lines;
  void add(const std::string& s) { lines.push_back(s); }
  // Puts one space between entries and none at the ends, so tests can compare a whole history with
  // a single string.
  std::string joined() const {
    std::string out;
    for (auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
  }
};

class Recorder : public Behaviour {
 public:
  // Not owned. While it is null, callbacks are dropped, and since it is not a described field a
  // test has to set it by hand.
  Journal* journal = nullptr;
  std::string label = "r";
  int hits = 0;
  int lastArg = 0;
  Handle<GameObject> target;
  std::vector<int> numbers;

  // Scene files can set only these fields, and invoke() finds the methods by the names given here.
  static void describe(Describe<Recorder>& d) {
    d.field("label", &Recorder::label);
    d.field("target", &Recorder::target);
    d.field("numbers", &Recorder::numbers);
    d.method("Hit", &Recorder::Hit);
    d.method("HitWith", &Recorder::HitWith);
  }
  void Hit() {
    ++hits;
    say("Hit");
  }
  void HitWith(int v) {
    ++hits;
    lastArg = v;
    say("HitWith" + std::to_string(v));
  }

  void onCreate() override { say("create"); }
  void onEnable() override { say("enable"); }
  void onStart() override { say("start"); }
  void onUpdate() override { say("update"); }
  void onDisable() override { say("disable"); }
  void onDestroy() override { say("destroy"); }

 private:
  // Entries read "label:what", for example "kid:start".
  void say(const std::string& what) {
    if (journal) journal->add(label + ":" + what);
  }
};

// A World with Recorder registered and log echo off.
inline void prepare(World& w) {
  // Registration has to come before any file that names "Recorder" is loaded.
  w.registry().add<Recorder>("Recorder");
  w.device().setEcho(false);
  w.settings().openInMemory();
}

}  // namespace ov::test
