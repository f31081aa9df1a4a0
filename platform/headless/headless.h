// The headless platform: no window, no sound, a fixed frame time, scripted input.
#pragma once

#include <functional>
#include <string>

#include "engine/core/launch.h"

namespace ov {

class World;

// Frame time of a headless run.
constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Opens the first scene (or options.scene), then either runs options.scenario or steps
// options.frames frames (-1: until something asks to quit, at most 10 minutes of game).
// Returns the process exit code: 0 on success, 1 when the scene or the scenario failed.
// `rebuild` sets up a fresh World like the first one (the scenario line `restart`).
int runHeadless(World& world, const AppOptions& options,
                std::function<bool(World&, std::string&)> rebuild = {});

}  // namespace ov
