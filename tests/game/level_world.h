// A game World for the level behaviours: frames of exactly 1/16 s (so that 1 s is 16 frames
// with no rounding), pointer helpers for presses that last several frames, a "BG" object whose
// click can be heard, and a Receiver behaviour that journals the named calls it gets.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "game/audio/sound.h"
#include "tests/game/spine/game_world.h"

namespace ov::test {

// Answers "Ping" and records the game time of every call.
class Receiver : public Behaviour {
 public:
  std::vector<double> pings;
  static void describe(Describe<Receiver>& d) { d.method("Ping", &Receiver::Ping); }
  void Ping() { pings.push_back(world().time().time); }
};

class LevelWorld : public GameWorld {
 protected:
  static constexpr float kDt = 1.0f / 16;

  void SetUp() override {
    GameWorld::SetUp();
    w().registry().add<Receiver>("Receiver");
  }
  void step(int n = 1) { frames(n, kDt); }
  void stepSeconds(float s) { step(static_cast<int>(s / kDt + 0.5f)); }
  void pointAt(Vec3 at) {
    w().input().pointerScreen = Camera::mainProjection(w()).worldToScreen(at);
  }
  // The pointer goes down at `at` (one frame).
  void press(Vec3 at) {
    pointAt(at);
    w().input().pointerDown = w().input().pointerHeld = true;
    step();
  }
  // The held pointer moves to `at` (one frame).
  void moveTo(Vec3 at) {
    pointAt(at);
    step();
  }
  // The pointer goes up where it is (one frame).
  void release() {
    w().input().pointerUp = true;
    w().input().pointerHeld = false;
    step();
  }
  // A "BG" object with the click sound, its start-up call to leave for "Home" dropped.
  void addClickSound() {
    build(R"({"objects": [{"name": "BG", "components": [
      {"type": "Sound", "audioClick": "BG/Click"}], "children": [
      {"name": "Click", "components": [{"type": "AudioSource", "clip": "sounds/click.wav"}]}]}]})");
    step();
    named("BG").getComponent<Sound>()->cancelInvokes();
  }
  bool clicked() {
    return named("BG").findChild("Click")->getComponent<AudioSource>()->isPlaying();
  }
  void stopClick() { named("BG").findChild("Click")->getComponent<AudioSource>()->stop(); }
  // The name of the clip that the object's audio source plays, "" when it plays nothing.
  std::string playing(const std::string& object) {
    auto* s = named(object).getComponent<AudioSource>();
    return s && s->isPlaying() && s->clip() ? s->clip()->name() : "";
  }
  // Tells every component of `at` of a contact with `other`'s collider as physics steps do: a
  // begin, then `stays` stays. Physics stands still while the time scale is 0, so a paused test
  // delivers contacts this way to show that a behaviour tests the time scale itself.
  void deliverContact(GameObject& at, GameObject& other, int stays = 1) {
    Collider* c = other.getComponent<Collider>();
    if (!c) return;
    for (size_t k = 0; k < at.componentCount(); ++k) at.componentAt(k)->onContactBegin(*c);
    for (int i = 0; i < stays; ++i)
      for (size_t k = 0; k < at.componentCount(); ++k) at.componentAt(k)->onContactStay(*c);
  }
  bool exists(const std::string& name) {
    for (GameObject* o : w().objects())
      if (o->name() == name) return true;
    return false;
  }
};

}  // namespace ov::test
