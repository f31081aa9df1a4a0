// The one-shot wake buttons: the first click wakes the tool (and for ShowEffJump dresses it)
// and removes the button's hint; later clicks only click; a paused click does nothing.
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "game/tools/jump_eff.h"
#include "game/tools/show_eff_jump.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

constexpr Vec3 kButton{0, -3};

// The tool's Active() sets "state" to its StateAction 3 when `activeAnimator`, and leaves the
// animator alone otherwise.
std::string level(const std::string& button, bool activeAnimator = true) {
  return R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "ButtonHint"},
  {"name": "Tool", "position": [0, 1], "components": [
    {"type": "SpriteRenderer", "sprite": "art/level/tool_sponge.png"},
    {"type": "BoxCollider2D", "size": [1, 1], "enabled": false},
    {"type": "Animator"}, {"type": "ActiveToPlay", "ActiveAnimator": )" +
         std::string(activeAnimator ? "true" : "false") + R"(, "StateAction": 3}]},
  {"name": "Button", "position": [0, -3], "components": [
    {"type": "CircleCollider2D", "radius": 0.7, "isTrigger": true}, )" +
         button + "]}]}";
}

class WakeButtons : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    addClickSound();
  }
  bool woken() { return named("Tool").getComponent<Collider>()->enabled(); }
  int state() { return named("Tool").getComponent<Animator>()->getInteger("state"); }
  std::string sprite() { return named("Tool").getComponent<SpriteRenderer>()->sprite->name(); }
  void click() {
    stopClick();
    tap(kButton);
  }
};

TEST_F(WakeButtons, TheFirstClickWakesTheToolAndLaterOnesOnlyClick) {
  constexpr const char* kJump = R"({"type": "JumpEff", "myHelp": "ButtonHint", "ani": "Tool"})";
  struct Case {
    const char* what;
    const char* button;
    bool activeAnimator;
    int stateAfter;  // JumpEff sets 1, then Active() sets StateAction when ActiveAnimator
    const char* spriteAfter;
  };
  const Case cases[] = {
      {"JumpEff", kJump, true, 3, "tool_sponge"},
      {"JumpEff, the tool's Active() leaves its animator", kJump, false, 1, "tool_sponge"},
      {"ShowEffJump",
       R"({"type": "ShowEffJump", "NextItem": "Tool", "img": "art/level/tool_steamer.png",
           "myHelp": "ButtonHint"})",
       true, 3, "tool_steamer"},
  };
  for (const Case& c : cases) {
    SetUp();
    build(level(c.button, c.activeAnimator));
    step();

    w().time().timeScale = 0;  // paused: nothing, not even the click
    click();
    EXPECT_FALSE(clicked()) << c.what;
    EXPECT_FALSE(woken()) << c.what;
    EXPECT_TRUE(exists("ButtonHint")) << c.what;
    w().time().timeScale = 1;

    click();
    EXPECT_TRUE(clicked()) << c.what;
    EXPECT_TRUE(woken()) << c.what;
    EXPECT_EQ(state(), c.stateAfter) << c.what;
    EXPECT_EQ(sprite(), c.spriteAfter) << c.what;
    EXPECT_FALSE(exists("ButtonHint")) << c.what;

    // put the tool back to sleep and dress it otherwise: a second click only clicks
    named("Tool").getComponent<Collider>()->setEnabled(false);
    named("Tool").getComponent<Animator>()->setInteger("state", 0);
    std::string err;
    named("Tool").getComponent<SpriteRenderer>()->sprite =
        Sprite::whole(w().assets().get<Texture>(w(), "art/level/tool_cream.png", err));
    click();
    EXPECT_TRUE(clicked()) << c.what;
    EXPECT_FALSE(woken()) << c.what;
    EXPECT_EQ(state(), 0) << c.what;
    EXPECT_EQ(sprite(), "tool_cream") << c.what;
  }
}

TEST_F(WakeButtons, EmptyReferencesStillLatchTheButton) {
  build(level(R"({"type": "JumpEff", "myHelp": null, "ani": null},
                 {"type": "ShowEffJump", "NextItem": null, "img": null, "myHelp": null})"));
  step();
  click();
  EXPECT_TRUE(clicked());
  EXPECT_TRUE(named("Button").getComponent<JumpEff>()->IsHelp);
  EXPECT_TRUE(named("Button").getComponent<ShowEffJump>()->IsHelp);
  EXPECT_FALSE(woken());
}

}  // namespace
}  // namespace ov::test
