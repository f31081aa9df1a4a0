// Fuzzes the scenario scripts: every line is split and run against the game (every class
// registered, the game's config) whose catalogue sends every scene name to a small stage of
// its own (fuzz/stage/: scene.json, with bg.json's BG added for "Start"), with a frame limit, so
// that a long but valid wait is no hang. The stage keeps a run to a few milliseconds: a real level
// costs tens of milliseconds to load (its sounds above all) and to play, time spent on content that
// the content harness covers rather than on the script's lines.
//
// One World serves every input: making one (registering every class, reading the config and
// catalogue) cost more than most scripts. After each input it is brought back to a new run's
// state: every object destroyed (persistent ones too), and a fresh device (log, random
// numbers, opened addresses, quit request), clock, named calls, tweens, input, settings in
// memory and fake HTTP. What carries over is the World's run state, the few bodies of game
// state that live for a whole run (the test ad network's fill mode). A `restart` line makes a
// new World as in any scenario run.
#include "app/app.h"
#include "engine/core/json_file.h"
#include "engine/net/fake_http.h"
#include "engine/net/http.h"
#include "fuzz_support.h"
#include "platform/headless/scenario.h"

namespace {

namespace fs = std::filesystem;

constexpr long kFrameLimit = 120;  // two seconds of game time at 60 fps, in all
constexpr int kRestartLimit = 2;   // fresh worlds a script may ask for (each costs a World)
constexpr int kLoadLimit = 4;      // `start` and `load` lines run; the script ends before a fifth

// The script up to its first line past kLoadLimit scene loads: each load builds the stage
// again, and a mutated script may hold hundreds of them.
std::string cutAtLoadLimit(const std::string& text) {
  int loads = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const auto words = ov::splitScenarioLine(text.substr(at, end - at));
    if (!words.empty() && (words[0] == "start" || words[0] == "load") && ++loads > kLoadLimit)
      return text.substr(0, at);
    at = end + 1;
  }
  return text;
}

void writeText(const fs::path& file, const std::string& text) {
  ov::fuzz::writeFile(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A mono 16-bit WAV of a short falling tone.
std::string beepWav() {
  const int rate = 8000, samples = 400;
  std::string pcm;
  for (int i = 0; i < samples; ++i) {
    const int16_t v = static_cast<int16_t>(((i / 8) % 2 ? 1 : -1) * (4000 - 8 * i));
    pcm += static_cast<char>(v & 0xff);
    pcm += static_cast<char>((v >> 8) & 0xff);
  }
  auto u32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  auto u16 = [](uint16_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
  };
  return "RIFF" + u32(36 + static_cast<uint32_t>(pcm.size())) + "WAVEfmt " + u32(16) + u16(1) +
         u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" +
         u32(static_cast<uint32_t>(pcm.size())) + pcm;
}

// Writes the stage into the scratch folder (searched before the game's content) once per
// process: the scenes, their picture and sound, and a catalogue that names every scene of the
// game's catalogue with a stage file.
void writeStage() {
  static const bool done = [] {
    const fs::path root = ov::fuzz::scratch();
    const fs::path source = OVELSPIRE_FUZZ_SOURCE_ROOT;
    // The first scene is the stage with the persistent BG after its camera.
    nlohmann::json scene, bg;
    std::string err;
    if (!ov::readJsonFile((source / "fuzz" / "stage" / "scene.json").string(), scene, err) ||
        !ov::readJsonFile((source / "fuzz" / "stage" / "bg.json").string(), bg, err)) {
      std::fprintf(stderr, "fuzz: cannot read the stage: %s\n", err.c_str());
      std::abort();
    }
    writeText(root / "stage" / "scene.json", scene.dump());
    scene["objects"].insert(scene["objects"].begin() + 1, bg);
    writeText(root / "stage" / "start.json", scene.dump());
    writeText(root / "stage" / "beep.wav", beepWav());

    ov::Image dot;
    dot.width = dot.height = 4;
    dot.rgba.assign(4 * 4 * 4, 255);
    for (size_t i = 0; i < dot.rgba.size(); i += 4) dot.rgba[i + 1] = 128;
    auto world = ov::fuzz::gameWorld();  // for its picture codec
    if (!world->imageCodec()->encodePNGFile(dot, (root / "stage" / "dot.png").string(), err)) {
      std::fprintf(stderr, "fuzz: cannot write the stage's picture: %s\n", err.c_str());
      std::abort();
    }

    nlohmann::json game;
    if (!ov::readJsonFile((source / "content" / "scenes" / "catalogue.json").string(), game, err)) {
      std::fprintf(stderr, "fuzz: cannot read the game's catalogue: %s\n", err.c_str());
      std::abort();
    }
    nlohmann::json stage;
    for (auto& [name, file] : game["scenes"].items())
      stage["scenes"][name] = name == "Start" ? "stage/start.json" : "stage/scene.json";
    writeText(root / "scenes" / "catalogue.json", stage.dump());
    return true;
  }();
  (void)done;
}

ov::AppOptions stageOptions() {
  ov::AppOptions o;
  o.headless = true;
  o.testRun = true;
  o.content = ov::fuzz::scratch().string();
  return o;
}

// Brings `w` back to the state of a World just made (see the top of this file).
void freshRun(ov::World& w, bool echo) {
  using namespace ov;
  w.shutdown();
  const bool developmentBuild = w.device().isDevelopmentBuild();
  w.device() = Device();
  w.device().setDevelopmentBuild(developmentBuild);
  w.device().setEcho(echo);
  w.time() = Time();
  w.scheduler() = Scheduler();
  w.tweens() = Tweens();
  w.input() = InputState();
  w.settings().openInMemory();
  Http::setTransport(w, std::make_unique<FakeHttpTransport>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ov;
  const std::string text = cutAtLoadLimit(std::string(reinterpret_cast<const char*>(data), size));
  writeStage();
  // OVELSPIRE_FUZZ_VERBOSE=1 prints each run's log and result line, to see what an input does.
  static const bool verbose = std::getenv("OVELSPIRE_FUZZ_VERBOSE") != nullptr;
  static std::unique_ptr<World> world;
  static bool usable = false;  // false after a restart failed half-way: make a new World
  if (!world || !usable) {
    std::string err;
    world = makeWorld(stageOptions(), err);
    if (!world) {
      std::fprintf(stderr, "fuzz: cannot make the stage's World: %s\n", err.c_str());
      std::abort();
    }
    world->device().setEcho(verbose);
  }
  usable = true;
  int restarts = 0;
  ScenarioRunner runner(*world, [&restarts](World& w, std::string& e) {
    // Past the limit the line fails and the run ends on the fresh, empty World.
    if (++restarts > kRestartLimit) {
      usable = false;
      return e = "restart limit of " + std::to_string(kRestartLimit) + " reached", false;
    }
    if (!setupWorld(w, stageOptions(), e)) return usable = false;
    w.device().setEcho(verbose);
    return true;
  });
  runner.setFrameLimit(kFrameLimit);
  runner.setQuiet(!verbose);
  runner.runText(text, "fuzz.scn");
  // Reset now rather than before the next input, so that what this input allocated is freed
  // within it (libFuzzer's leak check compares each input's allocations and frees).
  if (usable) freshRun(*world, verbose);
  return 0;
}
