// The command line's paths are checked before anything reads them.
#include "app/option_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/app.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

// Builds one real example of each kind of path in a fresh temporary folder, then runs a table of
// options against them and compares the full error text.
TEST(OptionPaths, EachOptionWantsAFileOrAFolderThatIsThere) {
  std::string tmpl = (fs::temp_directory_path() / "ov_paths_XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and tmpl holds the real
  // folder name only after this call.
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path root = tmpl;
  fs::create_directories(root / "folder");
  std::ofstream(root / "file.json") << "{}";
  // A FIFO exists but is neither file nor folder, and opening one to read would block until a
  // writer came.
  ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
  fs::create_symlink(root / "file.json", root / "link.json");
  const std::string r = root.string();
  // The member pointer lets one table cover several options, with a single field set in each case.
  // The link case expects links to be followed, and "file.json/x" expects a path below a plain
  // file to count as missing.
  struct Case {
    std::string AppOptions::*field;
    std::string path;
    std::string error;  // "" when fine
  } cases[] = {
      {&AppOptions::config, r + "/file.json", ""},
      {&AppOptions::config, r + "/link.json", ""},
      {&AppOptions::config, r + "/none.json", "--config " + r + "/none.json: no such file"},
      {&AppOptions::config, r + "/folder", "--config " + r + "/folder: a folder, not a file"},
      {&AppOptions::config, r + "/fifo", "--config " + r + "/fifo: a FIFO, not a file"},
      {&AppOptions::config, r + "/file.json/x", "--config " + r + "/file.json/x: no such file"},
      {&AppOptions::scenario, r + "/folder", "--scenario " + r + "/folder: a folder, not a file"},
      {&AppOptions::content, r + "/folder", ""},
      {&AppOptions::content, r + "/none", "--content " + r + "/none: no such folder"},
      {&AppOptions::content, r + "/file.json",
       "--content " + r + "/file.json: a file, not a folder"},
      {&AppOptions::dataDir, r + "/folder", ""},
      {&AppOptions::dataDir, r + "/none", "--data-dir " + r + "/none: no such folder"},
      {&AppOptions::dataDir, r + "/fifo", "--data-dir " + r + "/fifo: a FIFO, not a folder"},
      {&AppOptions::dataDir, "/dev/null", "--data-dir /dev/null: a device, not a folder"},
  };
  for (const Case& c : cases) {
    AppOptions o;
    o.*c.field = c.path;
    std::string err;
    // The result must be true exactly when no error is expected, and the next check also wants err
    // left empty then.
    EXPECT_EQ(checkOptionPaths(o, err), c.error.empty()) << c.path << ": " << err;
    EXPECT_EQ(err, c.error) << c.path;
  }
  AppOptions none;  // nothing named: nothing to check
  std::string err;
  EXPECT_TRUE(checkOptionPaths(none, err));
  fs::remove_all(root);
}

}  // namespace
}  // namespace ov::test
