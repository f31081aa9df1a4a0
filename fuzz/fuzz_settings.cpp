// Fuzzes the stored settings reader: whatever it accepts is written back (as flush writes it)
// and read again unchanged. The file handling around it (setting aside, atomic writes) is
// covered by the unit tests; this harness stays in memory to run fast.
#include <cstdlib>
#include <string>

#include "engine/core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ov;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, int32_t> values, again;
  std::string why;
  if (!Settings::parse(text, values, why)) {
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (!Settings::parse(Settings::format(values), again, why) || again != values) std::abort();
  return 0;
}
