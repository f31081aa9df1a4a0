#include "game/face_mask/clear_matla.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/face_mask/paint.h"
#include "game/tools/drap_item.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

constexpr Vec3 kHome{0, -3, 0};
constexpr Vec3 kFace{0, 1, 0};  // the 20 x 20 picture's centre: pixel (10, 10)

// A tool whose brush works at its own centre (Tip), the object it wakes, a water effect and
// two groups. The picture is made in code (PaintTest's way) after these, so that a stamp sees
// the tool where the finger put it in the same frame.
constexpr const char* kTool = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "BGScreen", "components": [
    {"type": "AudioSource"}, {"type": "SoundEffect", "audio_DoneAction": ["sounds/done_1.wav"]}]},
  {"name": "Water", "active": false},
  {"name": "Gr1", "components": [{"type": "TweenManager", "posNew": [-8, 0]}], "children": [
    {"name": "Next", "components": [
      {"type": "BoxCollider2D", "size": [1, 1], "enabled": false}, {"type": "ActiveToPlay"}]},
    {"name": "Tool", "position": [0, -3], "components": [
      {"type": "SpriteRenderer", "sortingOrder": 5},
      {"type": "BoxCollider2D", "size": [1.4, 1.4], "isTrigger": true},
      {"type": "AudioSource"},
      {"type": "DrapItem", "positionDefaultToUse": [0, -3]},
      {"type": "ClearMatla", "MyPaint": null, "PositionBegin": "Gr1/Tool/Tip", "Next": "Gr1/Next",
       "Particles": "prefabs/flower_sparkle.json", "RectPaint_Width": 10,
       "RectPaint_Height": 10, "myType": 0, "effWater": "Water", "CurrentGR": "Gr1",
       "NextGr": "Gr2", "audioeff": "sounds/rub.wav", "IsLoopSound": true}],
     "children": [{"name": "Tip"}]}]},
  {"name": "Gr2", "active": false}]})";

// Pointer positions whose stamp (brush 10) lands on a given centre pixel of the picture.
Vec3 pixelCentre(int cx, int cy) {
  // Half a pixel past the wanted offset, so that truncation is safe from rounding.
  auto off = [](int c) { return (c - 10 + (c >= 10 ? 0.5f : -0.5f)) / 100.0f; };
  return {kFace.x + off(cx), kFace.y + off(cy), 0};
}

class ClearMatlaTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    addClickSound();
  }
  // The level with a Draw (0) or Clear (1) tool; a Draw tool paints a cleared picture.
  void make(int type, bool finishGr = false) {
    build(kTool);
    auto picture = Texture::create(20, 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) picture->setPixel(x, y, {0.5f, 0.9f, 0.6f, 1});
    GameObject& mask = w().create("Mask");
    mask.setPosition(kFace);
    mask.addComponent<SpriteRenderer>().sprite = Sprite::whole(picture);
    Paint& p = mask.addComponent<Paint>();
    p.ClearAwake = type == 0;
    tool().MyPaint = p.handle<Paint>();
    tool().myType = static_cast<ClearMatla::PaintType>(type);
    tool().TargetTexture = picture;
    tool().FinishGr = finishGr;
    step();
    stopClick();
  }
  // The level with a tool of `type` over a 20 x 20 picture of which the first `coloured`
  // pixels are fully coloured and the rest transparent, its CountPixels then set to `count`:
  // the coverage reads coloured x 100 / count from the first frame on.
  void makeMeasured(int type, int coloured, int count) {
    build(kTool);
    auto picture = Texture::create(20, 20);
    for (int i = 0; i < 400; ++i)
      picture->setPixel(i % 20, i / 20, {0.5f, 0.9f, 0.6f, i < coloured ? 1.0f : 0.0f});
    GameObject& mask = w().create("Mask");
    mask.setPosition(kFace);
    mask.addComponent<SpriteRenderer>().sprite = Sprite::whole(picture);
    Paint& p = mask.addComponent<Paint>();
    tool().MyPaint = p.handle<Paint>();
    tool().myType = static_cast<ClearMatla::PaintType>(type);
    tool().TargetTexture = picture;
    step();
    p.CountPixels = count;
    stopClick();
  }
  ClearMatla& tool() { return *named("Tool").getComponent<ClearMatla>(); }
  Paint& paint() { return *named("Mask").getComponent<Paint>(); }
  bool nextAwake() { return named("Next").getComponent<Collider>()->enabled(); }
  bool toolCollider() { return named("Tool").getComponent<Collider>()->enabled(); }
  float coverage() { return paint().CheckPixel(); }
  // The running count is the recount, whenever a test looks.
  void expectCountExact() {
    EXPECT_EQ(paint().colouredPixels(), MaskCanvas::countFullyColoured(*paint().texture));
  }
  // The four quadrants of the picture, one stamp each.
  void rubQuadrants(int n = 4) {
    const Vec3 q[] = {pixelCentre(5, 5), pixelCentre(15, 5), pixelCentre(5, 15),
                      pixelCentre(15, 15)};
    for (int i = 0; i < n; ++i) moveTo(q[i]);
  }
};

TEST_F(ClearMatlaTest, LiftingBeforeTheThresholdKeepsThePictureAndTheNextPressGoesOn) {
  make(0);
  EXPECT_EQ(coverage(), 0);
  press(kHome);
  EXPECT_TRUE(tool().check);
  EXPECT_EQ(paint().myType, Paint::PaintType::Draw);
  EXPECT_EQ(paint().RectPaint_Width, 10);
  EXPECT_EQ(paint().TargetBegin.get(), named("Tool").findChild("Tip"));
  EXPECT_EQ(playing("Tool"), "rub");
  EXPECT_TRUE(named("Tool").getComponent<AudioSource>()->loop());
  EXPECT_TRUE(named("Water").activeSelf());
  EXPECT_TRUE(clicked());

  rubQuadrants(1);
  EXPECT_FLOAT_EQ(coverage(), 25);
  release();
  EXPECT_EQ(paint().myType, Paint::PaintType::Default);
  EXPECT_TRUE(w().device().logged("25"));
  EXPECT_FALSE(tool().check);
  EXPECT_FALSE(named("Water").activeSelf());
  EXPECT_EQ(playing("Tool"), "");
  stepSeconds(1.1f);  // home again, the picture as far as it was rubbed
  EXPECT_FLOAT_EQ(coverage(), 25);
  EXPECT_FALSE(nextAwake());

  press(kHome);
  rubQuadrants(3);
  EXPECT_FLOAT_EQ(coverage(), 75);
  expectCountExact();
  release();
  EXPECT_TRUE(w().device().logged("75"));
}

TEST_F(ClearMatlaTest, PaintingFinishesUnderTheFingerAndTheBrushWorksUntilTheLift) {
  make(0);
  tool().RectPaint_Width = tool().RectPaint_Height = 200;  // 2 units: the whole picture
  press(kHome);
  EXPECT_EQ(coverage(), 0);
  moveTo(kFace);
  EXPECT_FLOAT_EQ(coverage(), 100);
  EXPECT_FALSE(nextAwake());
  step();  // the test after the stamp: the finish, while the finger is still down
  EXPECT_FALSE(tool().check);
  EXPECT_TRUE(nextAwake());
  EXPECT_FALSE(toolCollider());
  EXPECT_FALSE(named("Tool").getComponent<DrapItem>()->moving);
  EXPECT_EQ(playing("BGScreen"), "done_1");
  EXPECT_TRUE(exists("FlowerSparkle"));
  EXPECT_EQ(paint().myType, Paint::PaintType::Draw);  // still painting under the tip ...

  paint().ClearAll();
  step();  // ... on its way home, which starts over the picture
  EXPECT_GT(coverage(), 0);
  expectCountExact();
  release();
  EXPECT_EQ(paint().myType, Paint::PaintType::Default);
  stepSeconds(1);
  EXPECT_TRUE(named("Tool").position().sqrDistance2D(kHome) < 1e-6f);
  EXPECT_FALSE(toolCollider());  // inert until something wakes it
}

// Picture 400 pixels: three quadrants leave 100, a shifted stamp 10 (2.5 %), and one more 2
// (0.5 %): the rest is wiped at once and Next wakes 1.1 s later.
TEST_F(ClearMatlaTest, ClearingEndsAtTwoPercentWipesTheRestAndWakesNextLater) {
  make(1);
  EXPECT_FLOAT_EQ(coverage(), 100);
  press(kHome);
  EXPECT_EQ(paint().myType, Paint::PaintType::Clear);
  rubQuadrants(3);
  moveTo(pixelCentre(15, 16));
  step();
  EXPECT_FLOAT_EQ(coverage(), 2.5f);
  EXPECT_TRUE(tool().check);
  moveTo(pixelCentre(13, 6));
  EXPECT_FLOAT_EQ(coverage(), 0.5f);
  EXPECT_GT(paint().texture->getPixel(19, 10).a, 0);
  step();
  EXPECT_FALSE(tool().check);
  EXPECT_EQ(coverage(), 0);
  EXPECT_EQ(paint().texture->getPixel(19, 10).a, 0);
  EXPECT_FALSE(named("Water").activeSelf());
  EXPECT_EQ(playing("Tool"), "");
  EXPECT_EQ(playing("BGScreen"), "done_1");
  EXPECT_FALSE(toolCollider());
  expectCountExact();

  release();
  stepSeconds(1);
  EXPECT_FALSE(nextAwake());
  step(2);  // 1.1 s
  EXPECT_TRUE(nextAwake());
  EXPECT_FALSE(named("Gr2").activeSelf());
}

TEST_F(ClearMatlaTest, AClearStepThatEndsTheGroupSwitchesGroupsLater) {
  make(7, true);  // any value but Draw wipes
  press(kHome);
  EXPECT_EQ(paint().myType, Paint::PaintType::Clear);
  rubQuadrants();
  step();
  EXPECT_FALSE(tool().check);
  release();
  stepSeconds(1.125f);
  EXPECT_FALSE(nextAwake());
  EXPECT_TRUE(named("Gr2").activeSelf());
  stepSeconds(1.1f);
  EXPECT_FALSE(exists("Gr1"));
}

// The thresholds exactly: 99 % painted finishes a Draw step and 98 % does not; 2 % left
// finishes a Clear step and 2.04 % (8 of 392) does not. The brush works at home, off the
// picture, so the coverage stays what the picture starts with.
TEST_F(ClearMatlaTest, TheThresholdsAreNinetyNinePercentPaintedAndTwoPercentLeft) {
  struct Case {
    const char* what;
    int type, coloured, count;
    bool finishes;
  } cases[] = {
      {"Draw at 99 %", 0, 396, 400, true},  {"Draw at 98 %", 0, 392, 400, false},
      {"Clear at 2 %", 1, 8, 400, true},    {"Clear at 2.04 %", 1, 8, 392, false},
      {"Clear at 1.75 %", 1, 7, 400, true}, {"Draw at 100 %", 0, 400, 400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    makeMeasured(c.type, c.coloured, c.count);
    press(kHome);
    step();
    EXPECT_EQ(!tool().check, c.finishes);
    EXPECT_EQ(!toolCollider(), c.finishes);
    EXPECT_EQ(playing("BGScreen") == "done_1", c.finishes);
    release();
  }
}

// While the time scale is 0 a threshold reached finishes nothing, and the group step called
// by name does nothing; both go on when the game runs again.
TEST_F(ClearMatlaTest, APausedGameFinishesNothing) {
  makeMeasured(0, 396, 404);  // 98.02 %: pressed, no finish
  press(kHome);
  ASSERT_TRUE(tool().check);
  w().time().timeScale = 0;
  paint().CountPixels = 400;  // 99 % now
  step(5);
  EXPECT_TRUE(tool().check);
  EXPECT_FALSE(nextAwake());
  w().time().timeScale = 1;
  step();
  EXPECT_FALSE(tool().check);
  EXPECT_TRUE(nextAwake());

  tool().FinishGr = true;  // the group switch, which has no time-scale test of its own
  w().time().timeScale = 0;
  tool().CheckFinishMyGr();
  EXPECT_FALSE(named("Gr2").activeSelf());
  w().time().timeScale = 1;
  tool().CheckFinishMyGr();
  EXPECT_TRUE(named("Gr2").activeSelf());
}

TEST_F(ClearMatlaTest, EachToolFinishesOnlyByItsOwnThreshold) {
  make(0);  // painting at 0 %
  press(kHome);
  moveTo({2, 2});
  step(3);
  EXPECT_TRUE(tool().check);
  release();

  w().destroy(named("Gr1"));
  w().destroy(named("Mask"));
  step();
  make(1);  // wiping at 100 %
  press(kHome);
  moveTo({2, 2});
  step(3);
  EXPECT_TRUE(tool().check);
  EXPECT_FALSE(nextAwake());
  release();
}

// Pointer callbacks reach a disabled ClearMatla too: its press only clicks, its release only
// stops the sound.
TEST_F(ClearMatlaTest, ADisabledToolOnlyClicksAndStopsTheSound) {
  make(1);
  named("Tool").getComponent<DrapItem>()->setEnabled(false);  // so the click is ClearMatla's
  tool().setEnabled(false);
  press(kHome);
  EXPECT_TRUE(clicked());
  EXPECT_FALSE(tool().check);
  EXPECT_EQ(paint().myType, Paint::PaintType::Default);
  EXPECT_EQ(playing("Tool"), "");
  EXPECT_FALSE(named("Water").activeSelf());

  paint().myType = Paint::PaintType::Clear;
  auto* source = named("Tool").getComponent<AudioSource>();
  source->setClip(tool().audioeff);
  source->play();
  w().device().clearLog();
  release();
  EXPECT_EQ(playing("Tool"), "");
  EXPECT_EQ(paint().myType, Paint::PaintType::Clear);
  EXPECT_TRUE(w().device().logLines().empty());
}

TEST_F(ClearMatlaTest, MutedRubbingIsSilentAndAPausedPressDoesNothing) {
  make(0);
  w().settings().setInt("IsSound", 1);
  press(kHome);
  EXPECT_TRUE(tool().check);
  EXPECT_EQ(playing("Tool"), "");
  release();
  w().settings().setInt("IsSound", 0);
  stepSeconds(1.1f);

  w().time().timeScale = 0;
  press(kHome);
  EXPECT_FALSE(tool().check);
  EXPECT_FALSE(clicked());
  EXPECT_EQ(paint().myType, Paint::PaintType::Default);
}

}  // namespace
}  // namespace ov::test
