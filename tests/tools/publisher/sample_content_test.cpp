// The sample publisher files are in the formats the game reads, and config/local.json is
// config/default.json with every address pointed at the sample server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/net/http.h"
#include "engine/xml/xml.h"
#include "tools/publisher/static_site.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = OVELSPIRE_SOURCE_ROOT;
const fs::path kSite = kSource / "content" / "publisher";
const std::string kServer = "http://127.0.0.1:8089";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

// The value of a record item: between the first and the second "=".
std::string value(const std::string& item) {
  auto parts = split(item, '=');
  return parts.size() > 1 ? parts[1] : "";
}

// An address of the sample server naming a picture in the site; its size in `w`, `h`.
void expectSitePicture(const std::string& address, int& w, int& h) {
  ASSERT_EQ(address.rfind(kServer + "/", 0), 0u) << address;
  fs::path file;
  ASSERT_EQ(publisher::resolveRequestPath(kSite, address.substr(kServer.size()), file),
            publisher::Lookup::Found)
      << address;
  std::string err;
  ASSERT_TRUE(pictureSize(readFile(file), w, h, err)) << address << ": " << err;
}

void expectFourStoreIds(const std::string& text) {
  auto ids = split(text, ',');
  ASSERT_EQ(ids.size(), 4u) << text;
  for (auto& id : ids) EXPECT_EQ(id.rfind("com.ovelspire.sample.", 0), 0u) << id;
}

void expectSheet(const std::string& address) {
  int w = 0, h = 0;
  expectSitePicture(address, w, h);
  EXPECT_TRUE(w % 2 == 0 && h % 2 == 0) << address << " is " << w << "x" << h;
}

TEST(SampleContent, MainRecordHasItsNineItems) {
  std::string text = readFile(kSite / "records" / "main.txt");
  EXPECT_EQ(text.find_first_of(" \r\n\t"), std::string::npos) << "white space would be kept";
  auto items = split(text, '|');
  ASSERT_EQ(items.size(), 9u);
  for (auto& item : items) EXPECT_EQ(split(item, '=').size(), 2u) << item;
  EXPECT_EQ(value(items[0]), "on");
  EXPECT_EQ(value(items[1]), "on");
  for (int i : {2, 3, 4}) EXPECT_NO_THROW((void)std::stoi(value(items[i]))) << items[i];
  expectFourStoreIds(value(items[5]));
  expectSheet(value(items[6]));
  EXPECT_EQ(value(items[7]).rfind("com.ovelspire.sample.", 0), 0u);
  int w = 0, h = 0;
  expectSitePicture(value(items[8]), w, h);
}

TEST(SampleContent, EndRecordHasItsFourItems) {
  std::string text = readFile(kSite / "records" / "end.txt");
  EXPECT_EQ(text.find_first_of(" \r\n\t"), std::string::npos) << "white space would be kept";
  auto items = split(text, '|');
  ASSERT_EQ(items.size(), 4u);
  expectFourStoreIds(value(items[0]));
  expectSheet(value(items[1]));
  EXPECT_EQ(value(items[2]).rfind("com.ovelspire.sample.", 0), 0u);
  int w = 0, h = 0;
  expectSitePicture(value(items[3]), w, h);
}

TEST(SampleContent, ZoneBFeedReadsByPosition) {
  std::string text = readFile(kSite / "feeds" / "zone_b.xml");
  EXPECT_LT(text.size(), 1000u);
  std::string err;
  auto doc = XmlDocument::parse(text, err);
  ASSERT_TRUE(doc) << err;
  ASSERT_EQ(doc->childCount(), 2u);  // the declaration, then the root
  XmlNode root = doc->child(1);
  expectFourStoreIds(root.child(0).text());
  expectSheet(root.child(1).text());
}

// Walks both configs side by side: the same keys, equal values, except that every http(s)
// address of local.json names a file of the sample site, and that local.json lets requests
// reach loopback addresses (the sample server) where the shipped config does not.
void compare(const nlohmann::json& shipped, const nlohmann::json& local, const std::string& at) {
  ASSERT_EQ(shipped.type(), local.type()) << at;
  if (at == "http.allowLocalAddresses.") {
    EXPECT_EQ(shipped, false);
    EXPECT_EQ(local, true);
    return;
  }
  if (shipped.is_object()) {
    for (auto& [k, v] : shipped.items()) {
      ASSERT_TRUE(local.contains(k)) << "local.json lacks " << at + k;
      compare(v, local[k], at + k + ".");
    }
    for (auto& [k, v] : local.items())
      EXPECT_TRUE(shipped.contains(k)) << "local.json has extra " << at + k;
    return;
  }
  bool address = shipped.is_string() && (shipped.get<std::string>().rfind("http://", 0) == 0 ||
                                         shipped.get<std::string>().rfind("https://", 0) == 0);
  if (!address) {
    EXPECT_EQ(shipped, local) << at;
    return;
  }
  std::string url = local.get<std::string>();
  ASSERT_EQ(url.rfind(kServer + "/", 0), 0u) << at << " = " << url;
  fs::path file;
  // an address with a query names the file before its "?"
  const std::string path = url.substr(kServer.size());
  EXPECT_EQ(publisher::resolveRequestPath(kSite, path.substr(0, path.find('?')), file),
            publisher::Lookup::Found)
      << at << " = " << url;
}

TEST(SampleContent, LocalConfigIsTheDefaultPointedAtTheSampleServer) {
  auto load = [](const char* name) {
    return nlohmann::json::parse(readFile(kSource / "config" / name), nullptr, true, true);
  };
  compare(load("default.json"), load("local.json"), "");
  // The game's own store id, the one its store links name.
  for (const char* name : {"default.json", "local.json"})
    EXPECT_EQ(load(name)["game"]["storeId"], "com.Tavrenix.Ovelspire") << name;
}

}  // namespace
}  // namespace ov::test
