// The primary pointer and the back key: from SDL events through the letterbox into the
// engine's input, one press or release a frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/register.h"
#include "engine/core/world.h"
#include "platform/sdl/front_end.h"
#include "platform/sdl/pointer_input.h"
#include "sdl_test_support.h"

namespace ov {
namespace {

using Kind = PointerEvent::Kind;

// ---- PointerState: frames of events ----

struct Step {
  std::vector<Kind> events;  // arriving before this frame's beginFrame... applied in it
  // Expected once the frame's events are applied. Held is already true in the frame of the press
  // and already false in the frame of the release.
  bool down, up, held;
};

// A frame has room for one press or one release; what does not fit waits, and a later beginFrame
// lets it out. That is why steps without events still expect flags: Down, Up, Down, Up in one
// frame takes four frames to play, and the fifth is idle.
TEST(PointerStateTest, OnePressOrReleaseAFrame) {
  struct Case {
    const char* what;
    std::vector<Step> frames;
  };
  const Case cases[] = {
      {"press, hold, release",
       {{{Kind::Down}, true, false, true},
        {{}, false, false, true},
        {{Kind::Up}, false, true, false},
        {{}, false, false, false}}},
      {"a click within one frame is a press, then a release",
       {{{Kind::Down, Kind::Up}, true, false, true},
        {{}, false, true, false},
        {{}, false, false, false}}},
      {"two clicks within one frame",
       {{{Kind::Down, Kind::Up, Kind::Down, Kind::Up}, true, false, true},
        {{}, false, true, false},
        {{}, true, false, true},
        {{}, false, true, false},
        {{}, false, false, false}}},
      {"a release with nothing held is only a move", {{{Kind::Up}, false, false, false}}},
      {"a second press while held changes nothing",
       {{{Kind::Down}, true, false, true}, {{Kind::Down}, false, false, true}}},
  };
  for (const Case& c : cases) {
    // New for each case, so a held pointer or a waiting event cannot carry over into the next one.
    PointerState state;
    InputState in;
    int frame = 0;
    for (const Step& s : c.frames) {
      // Comes before the frame's own events: it ends the last frame's press or release and lets a
      // waiting one in first, which keeps the order of arrival.
      state.beginFrame(in);
      for (Kind k : s.events) state.apply(k, {1, 2}, in);
      EXPECT_EQ(in.pointerDown, s.down) << c.what << ", frame " << frame;
      EXPECT_EQ(in.pointerUp, s.up) << c.what << ", frame " << frame;
      EXPECT_EQ(in.pointerHeld, s.held) << c.what << ", frame " << frame;
      ++frame;
    }
  }
}

TEST(PointerStateTest, PositionsFollowInOrder) {
  PointerState state;
  InputState in;
  state.beginFrame(in);
  state.apply(Kind::Down, {10, 10}, in);
  state.apply(Kind::Move, {20, 20}, in);
  state.apply(Kind::Up, {30, 30}, in);    // waits: a press already happened this frame
  state.apply(Kind::Move, {40, 40}, in);  // waits behind it
  state.apply(Kind::Move, {50, 50}, in);  // replaces the waiting move
  // The release at 30,30 is still waiting, so the moves behind it must not overtake it: the
  // pointer stays at the last move that was applied.
  EXPECT_EQ(in.pointerScreen, (Vec3{20, 20}));
  EXPECT_EQ(state.waiting(), 2u);
  state.beginFrame(in);
  EXPECT_TRUE(in.pointerUp);
  // The release and the move behind it both fit in this frame, because a move takes up no press or
  // release. The pointer therefore ends at 50,50 and not at 30,30.
  EXPECT_EQ(in.pointerScreen, (Vec3{50, 50}));
  EXPECT_EQ(state.waiting(), 0u);
}

// ---- PointerSource: which SDL events are the primary pointer ----

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's pixels.
// The touch device is the same for each finger here, so only the id tells them apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// One source runs through the whole table, so the order of the rows matters: finger 1 is the
// pointer from its press to its lift, fingers that land meanwhile are ignored, and only after the
// lift can finger 3 take over.
TEST(PointerSourceTest, LeftButtonAndFirstFingerOnly) {
  PointerSource source;
  struct Case {
    const char* what;
    SDL_Event event;
    bool primary;
    // The defaults only fill the rows that are refused, where kind and position are not compared.
    Kind kind = Kind::Move;
    float x = 0, y = 0;
  };
  const Case cases[] = {
      {"left button", mouseButton(SDL_MOUSEBUTTONDOWN, 5, 6), true, Kind::Down, 5, 6},
      {"right button", mouseButton(SDL_MOUSEBUTTONDOWN, 5, 6, SDL_BUTTON_RIGHT), false},
      {"mouse made up from a touch",
       mouseButton(SDL_MOUSEBUTTONDOWN, 5, 6, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), false},
      {"left button up", mouseButton(SDL_MOUSEBUTTONUP, 7, 8), true, Kind::Up, 7, 8},
      {"first finger", finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), true, Kind::Down, 100, 100},
      {"second finger", finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f), false},
      {"second finger moves", finger(SDL_FINGERMOTION, 2, 0.1f, 0.1f), false},
      {"first finger moves", finger(SDL_FINGERMOTION, 1, 0.25f, 0.5f), true, Kind::Move, 50, 200},
      {"second finger lifts", finger(SDL_FINGERUP, 2, 0.1f, 0.1f), false},
      {"first finger lifts", finger(SDL_FINGERUP, 1, 0.25f, 0.5f), true, Kind::Up, 50, 200},
      {"another finger is now the first", finger(SDL_FINGERDOWN, 3, 0, 0), true, Kind::Down, 0, 0},
  };
  for (const Case& c : cases) {
    // The window size turns finger fractions into pixels: 0.5, 0.25 of 200 x 400 is 100, 100.
    // Mouse positions are in pixels already and come through unchanged.
    const auto p = source.translate(c.event, 200, 400);
    ASSERT_EQ(p.has_value(), c.primary) << c.what;
    if (!p) continue;
    EXPECT_EQ(p->kind, c.kind) << c.what;
    EXPECT_FLOAT_EQ(p->at.x, c.x) << c.what;
    EXPECT_FLOAT_EQ(p->at.y, c.y) << c.what;
  }
}

// ---- Through SDL's event queue into the World ----

class PointerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.device().setEcho(false);
    registerCamera(world);
    test::useDrivers("dummy");
    WindowOptions o;
    o.width = 800;  // the 0.6 view: 600 x 1000 at x = 100, one window pixel a screen pixel
    o.height = 1000;
    o.vsync = false;
    o.sound = false;
    std::string err;
    fe = FrontEnd::open(world, o, err);
    ASSERT_TRUE(fe) << err;
  }

  // SDL copies the event into its queue, so the local one may go. It returns 1 when the event was
  // queued, 0 when a filter dropped it and a negative number on an error.
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  // Declared before the front end, so it is destroyed after it: the front end was opened on this
  // world.
  World world;
  std::unique_ptr<FrontEnd> fe;
};

// Follows a press from window to screen to world. For the lower right, 550,900 loses the 100 pixel
// bar and gives 450,900; that is 150 right of and 400 below the centre 300,500, so 1.5 and -4
// units at 100 pixels a unit, and with the camera at 2,1 the world point is 3.5,-3. A press in the
// bar is not clamped: x = 50 gives -50.
TEST_F(PointerWindowTest, PressesMapThroughTheLetterboxToTheWorld) {
  GameObject& cam = world.create("Main Camera");
  cam.addComponent<Camera>();
  cam.setPosition({2, 1, -10});
  struct Case {
    const char* what;
    int x, y;
    Vec3 screen;
    Vec3 worldAt;  // x, y only
  };
  const Case cases[] = {
      {"centre", 400, 500, {300, 500}, {2, 1}},
      {"view's top-left corner", 100, 0, {0, 0}, {-1, 6}},
      {"lower right", 550, 900, {450, 900}, {3.5f, -3}},
      {"in the left bar", 50, 500, {-50, 500}, {-1.5f, 1}},
  };
  for (const Case& c : cases) {
    push(mouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y));
    // Queued together with the press, but it shows only at the second pollEvents, since a frame
    // takes one of the two.
    push(mouseButton(SDL_MOUSEBUTTONUP, c.x, c.y));
    ASSERT_TRUE(fe->pollEvents());
    const InputState& in = world.input();
    EXPECT_TRUE(in.pointerDown) << c.what;
    EXPECT_TRUE(in.pointerHeld) << c.what;
    EXPECT_FLOAT_EQ(in.pointerScreen.x, c.screen.x) << c.what;
    EXPECT_FLOAT_EQ(in.pointerScreen.y, c.screen.y) << c.what;
    const Vec3 w = Camera::mainProjection(world).screenToWorld(in.pointerScreen);
    EXPECT_NEAR(w.x, c.worldAt.x, 1e-4) << c.what;
    EXPECT_NEAR(w.y, c.worldAt.y, 1e-4) << c.what;
    // Also lets the release through, so the next case starts with nothing held.
    ASSERT_TRUE(fe->pollEvents());
    EXPECT_TRUE(world.input().pointerUp) << c.what;
    EXPECT_FALSE(world.input().pointerHeld) << c.what;
  }
}

// Takes off the bar, then undoes the half size: (200 - 50) / 0.5 = 300 and 125 / 0.5 = 250.
TEST_F(PointerWindowTest, ASmallerWindowScalesToTheSameScreenPixels) {
  SDL_SetWindowSize(fe->window(), 400, 500);  // the view: 300 x 500 at x = 50, half size
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 200, 125));
  ASSERT_TRUE(fe->pollEvents());
  EXPECT_FLOAT_EQ(world.input().pointerScreen.x, 300);
  EXPECT_FLOAT_EQ(world.input().pointerScreen.y, 250);
}

// Fractions are of the whole window, bars included: 0.5 x 800 = 400, less the bar of 100, is 300,
// and 0.25 x 1000 is 250. Later 0.625 x 800 - 100 = 400.
TEST_F(PointerWindowTest, TouchIsThePointerToo) {
  push(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  ASSERT_TRUE(fe->pollEvents());
  EXPECT_TRUE(world.input().pointerDown);
  EXPECT_FLOAT_EQ(world.input().pointerScreen.x, 300);
  EXPECT_FLOAT_EQ(world.input().pointerScreen.y, 250);
  push(finger(SDL_FINGERMOTION, 7, 0.625f, 0.5f));
  // The press was taken in the frame before, so this release need not wait and shares a frame with
  // the move.
  push(finger(SDL_FINGERUP, 7, 0.625f, 0.5f));
  ASSERT_TRUE(fe->pollEvents());
  EXPECT_TRUE(world.input().pointerUp);
  EXPECT_FLOAT_EQ(world.input().pointerScreen.x, 400);
  EXPECT_FLOAT_EQ(world.input().pointerScreen.y, 500);
}

// A key press; repeat marks the ones the system sends while a key is held down.
SDL_Event key(SDL_Keycode sym, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = code;
  return e;
}

TEST_F(PointerWindowTest, EscapeAndAndroidBackAreTheBackKey) {
  struct Case {
    const char* what;
    SDL_Event event;
    bool back;
  };
  const Case cases[] = {
      {"Escape", key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), true},
      {"AC_BACK", key(SDLK_AC_BACK, SDL_SCANCODE_AC_BACK), true},
      {"held Escape repeating", key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true), false},
      {"another key", key(SDLK_SPACE, SDL_SCANCODE_SPACE), false},
  };
  for (const Case& c : cases) {
    push(c.event);
    ASSERT_TRUE(fe->pollEvents());
    EXPECT_EQ(world.input().backDown, c.back) << c.what;
    // No key-up is sent, so the flag has to fall by itself at the next frame.
    ASSERT_TRUE(fe->pollEvents());
    EXPECT_FALSE(world.input().backDown) << c.what << ", next frame";
  }
}

// A false result from pollEvents is how the caller learns that the run is over.
TEST_F(PointerWindowTest, ClosingTheWindowEndsTheRun) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  push(e);
  EXPECT_FALSE(fe->pollEvents());
}

}  // namespace
}  // namespace ov
