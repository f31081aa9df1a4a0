// Scenario line `gate pass|fail|cancel`: plays the grown-up in front of the open grown-up gate
// (the object "ParentalGate"), through the pointer only: pass taps the keys of its `answer` in
// order, fail taps one key that is not the next digit, cancel taps its close button.
#include "engine/core/world.h"
#include "platform/headless/scenario.h"

namespace ov {

void ScenarioRunner::addGateLine() {
  commands_["gate"] = [this](const Args& a, std::string& seen) {
    if (a.size() != 2 || (a[1] != "pass" && a[1] != "fail" && a[1] != "cancel"))
      return seen = "usage: gate pass|fail|cancel", false;
    GameObject* gate = world_.find("ParentalGate");
    if (!gate) return seen = "no grown-up gate is open", false;
    std::string answer;
    for (size_t i = 0; i < gate->componentCount(); ++i) {
      Component* c = gate->componentAt(i);
      if (const FieldInfo* f = c->classInfo().field("answer"); f && f->text) answer = f->text(*c);
    }
    if (answer.size() >= 2 && answer.front() == '"') answer = answer.substr(1, answer.size() - 2);
    std::vector<std::string> keys;
    if (a[1] == "cancel") {
      keys.push_back("Cancel");
    } else if (a[1] == "fail") {
      const char wrong = answer.empty() || answer[0] != '0' ? '0' : '1';
      keys.push_back(std::string("Key") + wrong);
    } else {
      if (answer.empty()) return seen = "the gate has no answer", false;
      for (char d : answer) keys.push_back(std::string("Key") + d);
    }
    for (const auto& k : keys) {
      GameObject* key = gate->findChild(k);
      if (!key) return seen = "the gate has no '" + k + "'", false;
      pointerTo(key->position());
      world_.input().pointerDown = world_.input().pointerHeld = true;
      step(1);
      world_.input().pointerUp = true;
      world_.input().pointerHeld = false;
      step(1);
    }
    return true;
  };
}

}  // namespace ov
