// The text of a local file for the checker, read with the bounds the game puts on a text it
// fetches (engine/net/http.h): at most `maxBytes` (the game's text cap, 1 MiB by default) and
// at most `limitSeconds` of real time (its overall time limit, 30 s). What the game would
// refuse is refused here too, with the reason in `err`:
//   - a folder ("is a folder"), or anything that cannot be opened;
//   - more than `maxBytes` bytes: reading stops one byte past the cap, so an endless source
//     (/dev/zero, a pipe that never ends) costs at most that much;
//   - no end within `limitSeconds`: a FIFO or a terminal is read as its data comes, and one
//     that stays silent (no writer, a writer that never closes) stops at the limit.
// Regular files, FIFOs, /dev/stdin and other character devices are all read the same way.
// Costs: O(bytes read), one poll() per chunk; blocks at most `limitSeconds`.
#pragma once

#include <cstddef>
#include <string>

namespace ov::record {

bool readFileText(const std::string& path, std::string& text, std::string& err,
                  size_t maxBytes = size_t(1) << 20, float limitSeconds = 30);

}  // namespace ov::record
