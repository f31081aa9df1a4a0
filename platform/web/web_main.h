// The browser build's entry point: the game's frames driven by the browser.
#pragma once

#include <memory>

#include "engine/core/launch.h"

namespace ov {

class World;

// Opens the canvas window (FrontEnd, sized by the page), plugs in the browser's device
// services, opens options.scene or the first scene and hands the frame loop to the browser
// (emscripten_set_main_loop: one frame per animation frame, real time between frames).
//
// One frame:
//   1. one call into the page (Module.ovelspirePage, index.html): the frame count goes out;
//      back comes whether the tab is hidden, whether the browser's back was pressed (the
//      page counts its back presses; one is taken a frame) and whether other tabs stored
//      settings (pre.js);
//   2. a hidden tab draws nothing and its game stands still (the page also suspends the
//      sound); the time while hidden is not game time;
//   3. the pixel budget (canvas_budget.h) counts the frame; when its ratio changes (or the
//      screen's density does), SDL is told the new ratio as the screen's density
//      (library_pixels.js) and resizes the canvas to its CSS size times it;
//   4. pollEvents, then the browser's back as the back key (InputState::backDown);
//   5. other tabs' settings are taken in (SettingsSync::adopt), world.frame(dt), mix, draw,
//      present, and the settings changed in the frame go to the browser's storage
//      (SettingsSync::after);
//   6. the page's body follows the game: data-scene (the scene's name), data-paused ("1"
//      while the time scale is 0: the quit dialog) and data-pixel-ratio (the budget's ratio).
// When the game quits, the loop stops, the world shuts down, the settings are handed over and
// the page's Module.ovelspireQuit() takes the page's way out.
// Returns at once (0) once the loop is handed over, or 1 when the window or the scene fails.
int runWeb(std::unique_ptr<World> world, const AppOptions& options);

}  // namespace ov
