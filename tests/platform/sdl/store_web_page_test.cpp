// The desktop's web page for a store link: only well-formed ids and searches, only https.
#include "platform/sdl/store_web_page.h"

#include <gtest/gtest.h>

#include "engine/core/config.h"

namespace ov {
namespace {

// Builds a config holding just the two page patterns, {id} and {query} being the slots that the
// link's value fills.
Config storeConfig(const std::string& details, const std::string& search) {
  Config c;
  c.setJson({{"store", {{"webDetailsPattern", details}, {"webSearchPattern", search}}}});
  return c;
}

// An accepted link gives the pattern with its slot filled; nullopt marks a refusal. The refused
// values hold an ampersand, which would start a second parameter, a slash or a space, or are
// empty. The id of 256 letters has only plain characters, so it is its length that is refused.
TEST(StoreWebPage, MapsWellFormedLinksAndRefusesEverythingElse) {
  const Config c =
      storeConfig("https://store.test/apps/details?id={id}", "https://store.test/search?q={query}");
  struct Case {
    std::string link;
    std::optional<std::string> page;
  } cases[] = {
      {"market://details?id=com.ovelspire.sample.one",
       "https://store.test/apps/details?id=com.ovelspire.sample.one"},
      {"market://details?id=com.Tavrenix.Ovelspire_2",
       "https://store.test/apps/details?id=com.Tavrenix.Ovelspire_2"},
      {"market://search?q=pub:Tavrenix", "https://store.test/search?q=pub:Tavrenix"},
      {"market://details?id=", std::nullopt},
      {"market://details?id=com.x&redirect=file:///etc", std::nullopt},
      {"market://details?id=com.x/../../x", std::nullopt},
      {"market://details?id=com x", std::nullopt},
      {"market://details?id=" + std::string(256, 'a'), std::nullopt},
      {"market://search?q=a b", std::nullopt},
      {"market://other?id=com.x", std::nullopt},
      {"https://store.test/apps", std::nullopt},
  };
  for (const auto& k : cases) EXPECT_EQ(storeWebPage(c, k.link), k.page) << k.link;
}

// Here the pattern is at fault, not the link: plain http, a file path, and an https address
// without a slot.
TEST(StoreWebPage, APatternThatIsNotHttpsOrHasNoSlotGivesNoPage) {
  EXPECT_FALSE(
      storeWebPage(storeConfig("http://store.test/?id={id}", ""), "market://details?id=com.x"));
  EXPECT_FALSE(storeWebPage(storeConfig("file:///{id}", ""), "market://details?id=com.x"));
  EXPECT_FALSE(storeWebPage(storeConfig("https://store.test/", ""), "market://details?id=com.x"));
  // The search link is one the test above accepts, but a default config has no pattern to put it
  // in.
  EXPECT_FALSE(storeWebPage(Config{}, "market://search?q=pub:Tavrenix"));
}

}  // namespace
}  // namespace ov
