// Every record and feed of the sample publisher goes through the checker: well-formed ones
// are taken as written, every variant with a fault in its text trips it, and every address they
// name is a file of the sample site unless the variant breaks it on purpose.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "tools/record/record_check.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;
const fs::path kSite = fs::path(OVELSPIRE_SOURCE_ROOT) / "content" / "publisher";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> texts() {
  std::vector<fs::path> out;
  for (const char* dir : {"records", "feeds"})
    for (auto& e : fs::directory_iterator(kSite / dir)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SampleVariants, TextFaultsTripTheCheckerAndWellFormedTextsPass) {
  // Well-formed texts; some name faulty pictures, which the checker does not download.
  const std::set<std::string> clean = {"main.txt",
                                       "end.txt",
                                       "end_failed_sheet.txt",
                                       "main_case1.txt",
                                       "main_case3.txt",
                                       "zone_b.xml",
                                       "zone_b_wide_characters.xml",
                                       "zone_b_odd_sheet.xml",
                                       "zone_b_failed_sheet.xml"};
  int variants = 0;
  for (const fs::path& p : texts()) {
    SCOPED_TRACE(p.filename().string());
    std::string text = readFile(p);
    record::Kind kind = p.extension() == ".xml"                      ? record::Kind::Feed
                        : p.filename().string().rfind("end", 0) == 0 ? record::Kind::End
                                                                     : record::Kind::Main;
    EXPECT_EQ(record::guessKind(text) == record::Kind::Feed, kind == record::Kind::Feed);
    record::Report r = record::check(text, kind);
    bool expectClean = clean.count(p.filename().string()) != 0;
    EXPECT_EQ(r.ok(), expectClean) << (r.ok() ? "no problem found" : r.problems.front());
    variants += !expectClean;
  }
  EXPECT_GE(variants, 12);
}

TEST(SampleVariants, TheirAddressesNameFilesOfTheSite) {
  // Addresses broken on purpose, after the game's cut at a second "=".
  const std::set<std::string> broken = {"/promo/main"};
  const std::regex address("http://127\\.0\\.0\\.1:8089(/[^|<\"?=]*)");
  for (const fs::path& p : texts()) {
    std::string text = readFile(p);
    for (std::sregex_iterator it(text.begin(), text.end(), address), end; it != end; ++it) {
      std::string path = (*it)[1];
      if (broken.count(path)) continue;
      EXPECT_TRUE(fs::is_regular_file(kSite / path.substr(1)) || path == "/")
          << p.filename() << " names " << path;
    }
  }
}

}  // namespace
}  // namespace ov::test
