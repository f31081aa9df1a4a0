// The browser build's entry point: the game's frames driven by the browser.
#pragma once

#include <memory>

#include "engine/core/launch.h"

namespace ov {

class World;

// Opens the canvas window (FrontEnd, sized by the page), plugs in the browser's device
// services, opens options.scene or the first scene and hands the frame loop to the browser
// (emscripten_set_main_loop: one frame per animation frame, real time between frames). Each
// frame is pollEvents, world.frame(dt), mix, draw, present, then the settings are written
// through to the browser's storage when they were saved (SettingsSync), and the page's body
// gets the scene's name in data-scene whenever it changes.
// When the game quits, the loop stops, the world shuts down, the settings are synced and the
// page's Module.ovelspireQuit() shows its start screen again.
// Returns at once (0) once the loop is handed over, or 1 when the window or the scene fails.
int runWeb(std::unique_ptr<World> world, const AppOptions& options);

}  // namespace ov
