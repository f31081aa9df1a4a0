// Fuzzes the stored settings reader: whatever it accepts is written back and read again
// unchanged, and whatever it refuses is set aside without a crash.
#include <cstdlib>

#include "engine/core/settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ov;
  namespace fs = std::filesystem;
  const fs::path dir = fuzz::scratch() / "settings";
  std::error_code ec;
  fs::remove_all(dir, ec);  // the .bad copies of the last input
  const fs::path file = dir / "settings.json";
  fuzz::writeFile(file, data, size);
  Settings s;
  s.open(file, [](const std::string&) {});
  const auto values = s.values();
  if (values.empty()) return 0;
  s.setInt("fuzz.marker", 1);
  if (!s.flush()) std::abort();
  Settings again;
  again.open(file, [](const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::abort();  // a file this reader wrote must read back
  });
  auto expected = values;
  expected["fuzz.marker"] = 1;
  if (again.values() != expected) std::abort();
  return 0;
}
