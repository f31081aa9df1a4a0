// Scenario scripts: the whole game driven headless from a small line-based language, for
// tests. The language is documented in docs/scenarios.md.
//
// A script runs top to bottom; the first failed expectation (or bad line) stops it with
// "<file>:<line>: <the line>" and what was seen, and the run exits non-zero.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ov {

class World;
class GameObject;

class ScenarioRunner {
 public:
  // Sets up a fresh World like the first one (config, content, modules, game, catalogue);
  // false with a message. Without one, `restart` fails.
  using Rebuild = std::function<bool(World&, std::string& err)>;

  explicit ScenarioRunner(World& world, Rebuild rebuild = {});

  // Runs a script file; 0 when every line passed, 1 otherwise.
  int runFile(const std::string& file);
  // Runs script text; `label` names it in messages.
  int runText(const std::string& text, const std::string& label);
  // The message of the failure, if any.
  const std::string& failure() const { return failure_; }
  // Fails the run ("frame limit of N reached") once it would step more than `frames` frames
  // in all; negative: no limit (the default). For fuzzing, where long waits are no fault.
  void setFrameLimit(long frames) { frameLimit_ = frames; }
  // No "passed"/"FAILED" line on stderr.
  void setQuiet(bool quiet) { quiet_ = quiet; }
  // Called after every frame the script steps (a window test draws each one there).
  void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }

 private:
  using Args = std::vector<std::string>;
  using Command = std::function<bool(const Args&, std::string& seen)>;

  void addCoreCommands();
  void addPointerCommands();
  void addExpectations();
  // scenario_lines.cpp: object state, components, fields, the log window, adverts, restart.
  void addStateLines();
  // autoplay.cpp: the random child player.
  void addAutoplay();
  // scenario_gate.cpp: `gate pass|fail|cancel`, the grown-up in front of the grown-up gate.
  void addGateLine();
  // scenario_clear.cpp: `expect clear NAME`, drawn inside the view and clear of the banner.
  void addClearLine();
  bool restart(std::string& seen);
  // Log lines since the last `mark` (all of the run's without one).
  std::vector<std::string> logSinceMark() const;
  // Steps frames; past the frame limit it steps nothing.
  void step(int frames);
  // True once the frame limit (if any) is used up: loops that step a frame at a time stop.
  bool frameLimitReached() const { return frameLimit_ >= 0 && framesRun_ >= frameLimit_; }
  void stepSeconds(float seconds);
  GameObject* anyNamed(const std::string& name) const;
  bool worldPoint(const Args& a, size_t at, Vec3& out, std::string& seen) const;
  void pointerTo(Vec3 world);

  World& world_;
  std::map<std::string, Command> commands_;
  std::map<std::string, Command> expectations_;
  std::string failure_;
  std::string baseDir_;
  Rebuild rebuild_;
  size_t mark_ = 0;                             // log lines before the last `mark`
  std::vector<std::vector<std::string>> http_;  // the `http` lines, replayed by `restart`
  long frameLimit_ = -1;                        // see setFrameLimit
  long framesRun_ = 0;                          // frames stepped so far
  bool quiet_ = false;
  std::function<void()> frameHook_;
};

// Splits a line into words; "double quotes" keep spaces; # starts a comment outside quotes.
std::vector<std::string> splitScenarioLine(const std::string& line);

}  // namespace ov
