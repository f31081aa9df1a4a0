// The desktop front end's entry point.
#pragma once

#include "engine/core/launch.h"

namespace ov {

class World;

// Runs the game in a window until it is closed or the game quits: opens the window (size
// from options, else config "window.width" x "window.height", else 540 x 900), plugs in the
// desktop's device services (open URL, reachability), opens options.scene or the first scene,
// then runs frames capped at the display's rate (frame_pacer.h). With options.screenshot
// it writes a PNG of the window options.screenshotAfter seconds after start and exits; with
// options.runFor it exits that many seconds after start and prints "frames N" on stdout; with
// options.recordFrame it writes the first frame's record (frame_record.h) and exits. Each
// time in options.backAt presses the back key once (in the first frame at or after it).
// Calls world.shutdown() before it returns. Returns the process exit code: 0, or 1 (with a
// message on stderr) when there is no display, the scene is refused or the screenshot cannot
// be written.
// `processEnds`: the caller ends the process right after (main): the sound device and SDL are
// left for the exit to close (FrontEnd::leaveForExit), which saves the wait for the audio
// thread.
int runDesktop(World& world, const AppOptions& options, bool processEnds = false);

}  // namespace ov
