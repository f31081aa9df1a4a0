// The paths named on the command line, checked before anything reads them, so that a typo or
// a wrong kind of file is said plainly instead of being taken without a word:
//   --config FILE     an existing regular file (or a link to one)
//   --scenario FILE   the same
//   --content DIR     an existing folder
//   --data-dir DIR    an existing folder (the default data folder is made when first written;
//                     one named on purpose must be there, so a mistyped one is not made)
// A missing path, a folder where a file is expected, a file where a folder is expected, a
// FIFO, a socket or a device: false with a message naming the option and the path
// ("--content /tmp/x: no such folder"). main() prints it and exits with status 2, as for any
// other bad option. Costs: one stat a path.
#pragma once

#include <string>

namespace ov {

struct AppOptions;

bool checkOptionPaths(const AppOptions& options, std::string& err);

}  // namespace ov
