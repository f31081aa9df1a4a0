#include "tools/record/record_check.h"

#include <algorithm>
#include <map>

#include "engine/net/address_policy.h"
#include "game/policy/record_text.h"
#include "game/promotion/load_ads_in_app.h"
#include "game/promotion/store_link.h"
#include "game/promotion/zone_b_feed.h"

namespace ov::record {

namespace {

bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Looks at both ends only; white space inside a value is not reported. The empty test comes first
// because front() and back() are undefined on an empty string.
bool hasSurroundingSpace(const std::string& v) {
  return !v.empty() && (blank(v.front()) || blank(v.back()));
}

// A value shown so that white space and line breaks can be seen.
std::string shown(const std::string& v) {
  std::string out = "'";
  for (char c : v) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out + "'";
}

// What the game does with a store id that is not a package name (store_link.h); "" when it
// is one.
std::string storeIdProblem(const std::string& id) {
  if (id.empty()) return "an empty store id";
  if (validStoreId(id)) return "";
  return shown(id) +
         " is not a store id (segments of a letter and then letters, digits or '_', two or "
         "more, joined by '.', at most 255 characters): the game opens nothing for it";
}

// What the game refuses of an address before asking for it (user info, a literal link-local,
// unspecified or multicast address); "" when nothing.
std::string addressProblem(const std::string& url) {
  AddressPolicy anyConfig;
  anyConfig.allowLocal = true;
  const std::string why = anyConfig.refusalForUrl(url);
  return why.empty() ? "" : why + ": the game never fetches it";
}

// How the game requests an address the policy lets through: loopback and private addresses
// only under "http.allowLocalAddresses" (config/local.json), never in the shipped game.
std::string requestedAs(const std::string& url) {
  if (AddressPolicy{}.refusalForUrl(url).empty()) return "    -> requested";
  return "    -> requested only where http.allowLocalAddresses is on (config/local.json), "
         "never by the shipped game: a local or private address";
}

enum class ItemType { Switch, Case, LoadTime, ShowTime, StoreIds, Address, StoreId };

struct ItemRule {
  const char* name;
  ItemType type;
};

class Checker {
 public:
  explicit Checker(Report& r) : r_(r) {}

  void line(const std::string& s) { r_.lines.push_back(s); }
  // Records the fault twice: with its place in `problems`, and indented in `lines`, directly below
  // the item it belongs to.
  void problem(const std::string& where, const std::string& what) {
    r_.problems.push_back(where + ": " + what);
    line("    PROBLEM: " + what);
  }

  // Checks one item; false when the game stops applying the record at it.
  bool item(const std::vector<std::string>& items, size_t at, const ItemRule& rule) {
    const std::string where = "item " + std::to_string(at) + " (" + rule.name + ")";
    const std::string& raw = items[at];
    line("  " + where + ": " + shown(raw));
    std::optional<std::string> v = recordValue(raw);
    if (!v) {
      problem(where, "no '=': the game stops applying the record here");
      return false;
    }
    values_[at] = *v;
    if (std::count(raw.begin(), raw.end(), '=') > 1)
      problem(where, "a second '=': the value is cut there and reads " + shown(*v));
    const bool number = rule.type == ItemType::Case || rule.type == ItemType::LoadTime ||
                        rule.type == ItemType::ShowTime;
    if (hasSurroundingSpace(*v) && !number)
      problem(where, "white space around the value is kept: " + shown(*v));
    switch (rule.type) {
      case ItemType::Switch:
        line("    -> " + std::string(recordSwitch(*v) ? "On" : "Off"));
        if (*v != "on" && *v != "off")
          problem(where, shown(*v) + " is not exactly \"on\" or \"off\": the game reads Off");
        return true;
      case ItemType::Case:
      case ItemType::LoadTime:
      case ItemType::ShowTime: {
        std::optional<int32_t> n = recordNumber(*v);
        if (!n) {
          problem(where, shown(*v) + " is not a number: the game stops applying the record here");
          return false;
        }
        if (rule.type == ItemType::Case) {
          line("    -> case " + std::to_string(*n));
          if (*n < 1 || *n > 3)
            problem(where, "case " + std::to_string(*n) +
                               " does not exist: the loading screen runs case 2");
        } else if (rule.type == ItemType::LoadTime) {
          loadTime_ = recordLoadTime(*n);
          line("    -> " + std::to_string(*loadTime_) + " s");
          if (*loadTime_ != *n)
            problem(where, std::to_string(*n) + " s is outside 0..30 s: the game uses " +
                               std::to_string(*loadTime_) + " s");
        } else {
          const int32_t used = recordShowTime(*n);
          line("    -> " + std::to_string(used) + " s" +
               (loadTime_ && used > *loadTime_
                    ? " (past the loading time: case 2 shows no interstitial)"
                    : ""));
          if (used != *n)
            problem(where, std::to_string(*n) + " s is below 0 s: the game uses " +
                               std::to_string(used) + " s");
        }
        return true;
      }
      case ItemType::StoreIds: {
        // The ids as the zone's download takes them: cut at a "###" (the sheet does not
        // matter for that), the rest standing in for the sheet address.
        std::string taken, asSheet;
        LoadAdsInApp::takenFromHandOff(*v, "", taken, asSheet);
        if (taken != *v)
          problem(where, "'###' inside the value: the game takes the store ids " + shown(taken) +
                             " and requests the sheet " + shown(asSheet));
        std::vector<std::string> ids = splitText(taken, ",");
        line("    -> " + std::to_string(ids.size()) + " store ids");
        if (ids.size() != 4)
          problem(where, std::to_string(ids.size()) + " store ids where the sheet holds 4");
        for (auto& id : ids)
          if (std::string p = storeIdProblem(id); !p.empty()) problem(where, p);
        return true;
      }
      case ItemType::Address:
        if (!fetchableAddress(*v))
          problem(where, shown(*v) + " is not an http or https address: never requested");
        else if (std::string p = addressProblem(*v); !p.empty())
          problem(where, p);
        else
          line(requestedAs(*v));
        return true;
      case ItemType::StoreId:
        line("    -> store id");
        if (std::string p = storeIdProblem(*v); !p.empty()) problem(where, p);
        return true;
    }
    return true;
  }

  // The zone hand-off of the ids at `idsAt` and the sheet at `sheetAt` (both checked): the
  // game joins them with "###" and splits them again, so a "###" inside the sheet address
  // cuts it there (one inside the ids is named with them).
  void handOff(size_t idsAt, size_t sheetAt, const ItemRule* rules) {
    auto ids = values_.find(idsAt), sheet = values_.find(sheetAt);
    if (ids == values_.end() || sheet == values_.end()) return;
    if (ids->second.find("###") != std::string::npos) return;
    std::string takenIds, takenSheet;
    LoadAdsInApp::takenFromHandOff(ids->second, sheet->second, takenIds, takenSheet);
    if (takenSheet == sheet->second) return;
    problem("item " + std::to_string(sheetAt) + " (" + rules[sheetAt].name + ")",
            "'###' inside the value: the game requests the sheet " + shown(takenSheet));
  }

  void notApplied(const std::vector<std::string>& items, const std::vector<size_t>& order,
                  size_t from, const ItemRule* rules) {
    for (size_t k = from; k < order.size(); ++k)
      line("  item " + std::to_string(order[k]) + " (" + rules[order[k]].name +
           "): not applied, the game stopped before it");
    (void)items;
  }

 private:
  Report& r_;
  std::map<size_t, std::string> values_;  // the value of every item checked, by position
  std::optional<int32_t> loadTime_;       // the loading time taken, once item 3 has been read
};

const ItemRule kMain[] = {
    {"privacy button switch", ItemType::Switch},
    {"policy popup switch", ItemType::Switch},
    {"loading-screen case", ItemType::Case},
    {"loading time", ItemType::LoadTime},
    {"show time", ItemType::ShowTime},
    {"zone AC store ids", ItemType::StoreIds},
    {"zone AC sheet", ItemType::Address},
    {"promotion picture's store id", ItemType::StoreId},
    {"promotion picture", ItemType::Address},
};
const ItemRule kEnd[] = {
    {"zone ACEnd store ids", ItemType::StoreIds},
    {"zone ACEnd sheet", ItemType::Address},
    {"second promotion picture's store id", ItemType::StoreId},
    {"second promotion picture", ItemType::Address},
};

// Items in the order the game applies them, and the count each stage needs.
void checkRecord(const std::string& text, const ItemRule* rules, size_t count,
                 const std::vector<std::vector<size_t>>& stages, const std::vector<size_t>& needed,
                 size_t idsAt, size_t sheetAt, Report& r) {
  Checker c(r);
  std::vector<std::string> items = splitText(text, "|");
  c.line(std::string(kindName(r.kind)) + ": " + std::to_string(items.size()) + " items");
  std::vector<size_t> order;
  for (auto& s : stages) order.insert(order.end(), s.begin(), s.end());
  size_t done = 0;
  for (size_t s = 0; s < stages.size(); ++s) {
    if (items.size() < needed[s]) {
      c.problem("record", std::to_string(items.size()) +
                              " items: the game applies the rest only with " +
                              std::to_string(needed[s]) + " items");
      c.notApplied(items, order, done, rules);
      return;
    }
    for (size_t at : stages[s]) {
      if (!c.item(items, at, rules[at])) {
        c.notApplied(items, order, done + 1, rules);
        return;
      }
      if (at == sheetAt) c.handOff(idsAt, sheetAt, rules);
      ++done;
    }
  }
  for (size_t at = count; at < items.size(); ++at)
    c.problem("item " + std::to_string(at), shown(items[at]) + " is past the last item: ignored");
}

void checkFeed(const std::string& text, Report& r) {
  Checker c(r);
  c.line("zone B feed: " + std::to_string(characterCount(text)) + " characters (" +
         std::to_string(text.size()) + " bytes)");
  std::string err;
  std::optional<ZoneBFeed> feed = readZoneBFeed(text, err);
  if (!feed) {
    c.problem("document", err + ": the game drops the feed");
    return;
  }
  c.line("  child 0, store ids: " + std::to_string(feed->ids.size()));
  for (size_t i = 0; i < feed->ids.size(); ++i) {
    const std::string& id = feed->ids[i];
    std::string where = "id " + std::to_string(i);
    c.line("    " + where + ": " + shown(id) +
           (i < 4 ? " -> quarter " + std::to_string(i) : " -> no entry (past the fourth)"));
    if (i >= 4) c.problem(where, "only four ids get an entry");
    if (std::string p = storeIdProblem(id); !p.empty()) c.problem(where, p);
    if (hasSurroundingSpace(id)) c.problem(where, "white space around the id is kept");
  }
  if (feed->ids.size() < 4)
    c.problem("store ids", std::to_string(feed->ids.size()) + " ids where the sheet holds 4");
  if (!feed->sheet) {
    c.problem("sheet", "the root has no child 1: zone B is sized but stays empty");
    return;
  }
  c.line("  child 1, sheet: " + shown(*feed->sheet));
  if (*feed->sheet == "NONE")
    c.problem("sheet", "\"NONE\": zone B is sized but stays empty");
  else if (!fetchableAddress(*feed->sheet))
    c.problem("sheet", "not an http or https address: never requested, zone B stays empty");
  else if (std::string p = addressProblem(*feed->sheet); !p.empty())
    c.problem("sheet", p + ", zone B stays empty");
  else
    c.line(requestedAs(*feed->sheet) + ", cut into four quarters");
}

}  // namespace

Kind guessKind(const std::string& text) {
  // Skips a UTF-8 byte order mark and leading white space, so that a feed is still recognised by
  // its '<'.
  size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (i < text.size() && blank(text[i])) ++i;
  if (i < text.size() && text[i] == '<') return Kind::Feed;
  // Counts items without checking them: four give an end record, five a main record. A main record
  // cut down to four items is therefore guessed as an end record unless the caller names the kind.
  return splitText(text, "|").size() >= 5 ? Kind::Main : Kind::End;
}

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Main:
      return "main record";
    case Kind::End:
      return "end record";
    case Kind::Feed:
      return "zone B feed";
  }
  return "";
}

Report check(const std::string& text, Kind kind) {
  Report r;
  r.kind = kind;
  if (kind == Kind::Main)
    checkRecord(text, kMain, 9, {{2, 3, 4}, {8, 7, 5, 6, 0, 1}}, {5, 9}, 5, 6, r);
  else if (kind == Kind::End)
    checkRecord(text, kEnd, 4, {{3, 2, 0, 1}}, {4}, 0, 1, r);
  else
    checkFeed(text, r);
  if (r.ok())
    r.lines.push_back("the game takes everything as written");
  else
    r.lines.push_back("first problem: " + r.problems.front());
  return r;
}

}  // namespace ov::record
