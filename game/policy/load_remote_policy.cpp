/*
 * Downloads two text records, the main one at start and the end one 3 s later, splits each at '|'
 * and passes the items to this object's fields and to two promotion loaders. Items are applied in
 * a fixed order that differs from their order in the record. The first item that cannot be read
 * ends the work on that record, and whatever was applied before it stays. A failed request is
 * logged and changes no field.
 */
#include "game/policy/load_remote_policy.h"

#include "engine/core/log_text.h"
#include "engine/net/http.h"
#include "game/policy/record_text.h"
#include "game/promotion/load_ads_in_app.h"
#include "game/promotion/load_xml_image.h"

namespace ov {

namespace {
constexpr float kEndRecordAfter = 3;  // seconds from start to the end record's request
}

void LoadRemotePolicy::describe(Describe<LoadRemotePolicy>& d) {
  d.field("LinkServer", &LoadRemotePolicy::LinkServer);
  d.field("LinkServerForEnd", &LoadRemotePolicy::LinkServerForEnd);
  d.field("loadTime", &LoadRemotePolicy::loadTime);
  d.field("showTime", &LoadRemotePolicy::showTime);
  d.field("caseToUse", &LoadRemotePolicy::caseToUse);
  d.field("BtPrivacyShow", &LoadRemotePolicy::BtPrivacyShow);
  d.field("PolicyShow", &LoadRemotePolicy::PolicyShow);
  d.method("RequestFromServer", &LoadRemotePolicy::RequestFromServer);
  d.method("RequestFromServer2", &LoadRemotePolicy::RequestFromServer2);
  d.method("delayEndDownload", &LoadRemotePolicy::delayEndDownload);
}

// Finds the instance through the object name "LoadAdsApp". The result is null when no such object
// is found or it lacks this behaviour, so callers must test it.
LoadRemotePolicy* LoadRemotePolicy::Of(World& world) {
  GameObject* o = world.find("LoadAdsApp");
  return o ? o->getComponent<LoadRemotePolicy>() : nullptr;
}

void LoadRemotePolicy::onCreate() {
  // Keeps the object, and with it the values taken from the records, across scene loads.
  gameObject().setSurvivesLoads(true);
  // A link that is already set wins; the config fills only an empty one.
  if (LinkServer.empty()) LinkServer = world().config().text("publisher.mainRecordUrl");
  if (LinkServerForEnd.empty()) LinkServerForEnd = world().config().text("publisher.endRecordUrl");
}

void LoadRemotePolicy::onStart() {
  RequestFromServer();
  // Repeating in form only: the first run of delayEndDownload cancels the repetition, so the end
  // record is requested once.
  invokeRepeating("delayEndDownload", kEndRecordAfter, kEndRecordAfter);
}

void LoadRemotePolicy::RequestFromServer() {
  if (!fetchableAddress(LinkServer)) {
    world().log("main record: skipped address '" + logText(LinkServer) + "' (only http and https)");
    return;
  }
  Http::getText(*this, LinkServer, [this](const HttpTextResult& r) {
    if (r.ok)
      ParseDataServer(r.text);
    else
      world().log("main record: " + logText(r.error));
  });
}

void LoadRemotePolicy::RequestFromServer2() {
  if (!fetchableAddress(LinkServerForEnd)) {
    world().log("end record: skipped address '" + logText(LinkServerForEnd) +
                "' (only http and https)");
    return;
  }
  Http::getText(*this, LinkServerForEnd, [this](const HttpTextResult& r) {
    if (r.ok)
      ParseDataServerEnd(r.text);
    else
      world().log("end record: " + logText(r.error));
  });
}

void LoadRemotePolicy::delayEndDownload() {
  // Without this a new request for the end record would go out every 3 s.
  cancelInvokes();
  RequestFromServer2();
  world().log("DOWNLOAD END");
}

// Writes `out` only on success, and on failure logs the item's index and label. The index is used
// as it is, so callers first compare items.size() with the highest index they read.
bool LoadRemotePolicy::value(const std::vector<std::string>& items, size_t at, const char* what,
                             std::string& out, const char* record) {
  std::optional<std::string> v = recordValue(items[at]);
  if (!v) {
    world().log(std::string(record) + ": item " + std::to_string(at) + " (" + what +
                ") has no '=', the rest is not applied");
    return false;
  }
  out = *v;
  return true;
}

// Works in two stages with a log line for each kind of failure: value() cuts out the text, then
// recordNumber turns it into an integer. `out` is untouched when the result is false.
bool LoadRemotePolicy::number(const std::vector<std::string>& items, size_t at, const char* what,
                              int32_t& out) {
  std::string v;
  if (!value(items, at, what, v)) return false;
  std::optional<int32_t> n = recordNumber(v);
  if (!n) {
    world().log("main record: item " + std::to_string(at) + " (" + what + ") '" + logText(v) +
                "' is not a number, the rest is not applied");
    return false;
  }
  out = *n;
  return true;
}

// Returns `used` in every case and logs only when it differs from `given`. For example, given 45
// and used 30 for loadTime logs "loadTime 45 is outside 0..30 s, using 30".
int32_t LoadRemotePolicy::taken(int32_t given, int32_t used, const char* what, const char* why) {
  if (used != given)
    world().log("main record: " + std::string(what) + " " + std::to_string(given) + " " + why +
                ", using " + std::to_string(used));
  return used;
}

// Goes through the main record in three stages: the numbers in items 2 to 4, the promotion items
// 8, 7, 5 and 6, then the switches in items 0 and 1. An unreadable item 7, for example, leaves the
// new loading values in place but neither promotion loader is called and both switches keep their
// old state.
void LoadRemotePolicy::ParseDataServer(const std::string& data) {
  World& w = world();
  // The record's own line, cut and escaped; a body that is not text is never written out.
  if (isPlainText(data))
    w.log(logText(data));
  else
    w.log("main record: " + std::to_string(data.size()) + " bytes that are not text (not logged)");
  std::vector<std::string> items = splitText(data, "|");
  // Five items are the least that hold index 4. A record of six passes here, sets the three
  // numbers and stops at the test for nine, which index 8 needs.
  if (items.size() < 5) {
    w.log("main record: " + std::to_string(items.size()) + " items, nothing applied");
    return;
  }
  int32_t n = 0;
  if (!number(items, 2, "caseToUse", n)) return;
  caseToUse = n;
  if (!number(items, 3, "loadTime", n)) return;
  loadTime = taken(n, recordLoadTime(n), "loadTime", "is outside 0..30 s");
  if (!number(items, 4, "showTime", n)) return;
  showTime = taken(n, recordShowTime(n), "showTime", "is below 0 s");
  if (items.size() < 9) {
    w.log("main record: " + std::to_string(items.size()) +
          " items, only the loading screen is applied");
    return;
  }
  std::string a, b;
  // Both texts are read before the loader is looked up, so it never receives half a pair. A
  // missing loader skips only its own pair, and the items after it are still applied.
  if (!value(items, 8, "promotion picture", a) || !value(items, 7, "promotion store id", b)) return;
  if (LoadXmlImage* x = LoadXmlImage::Of(w))
    x->ParseDataServer(a, b);
  else
    w.log("main record: no LoadXmlImage on LoadAdsApp, promotion picture skipped");
  if (!value(items, 5, "zone AC store ids", a) || !value(items, 6, "zone AC sheet", b)) return;
  if (LoadAdsInApp* l = LoadAdsInApp::Of(w))
    l->ParseDataServer(a, b);
  else
    w.log("main record: no LoadAdsInApp on LoadAdsApp, zone AC skipped");
  if (!value(items, 0, "privacy button", a)) return;
  // Stored before item 1 is read, so an unreadable item 1 still leaves the new privacy button
  // setting in force.
  BtPrivacyShow = recordSwitch(a) ? ParentsControl::On : ParentsControl::Off;
  if (!value(items, 1, "policy popup", a)) return;
  PolicyShow = recordSwitch(a) ? PolicyControl::On : PolicyControl::Off;
}

// Needs four items and changes no field of this class: items 3 and 2 go to LoadXmlImage, then
// items 0 and 1 to LoadAdsInApp. If item 0 or 1 is unreadable, the promotion picture has already
// been handed over.
void LoadRemotePolicy::ParseDataServerEnd(const std::string& data) {
  World& w = world();
  std::vector<std::string> items = splitText(data, "|");
  if (items.size() < 4) {
    w.log("end record: " + std::to_string(items.size()) + " items, nothing applied");
    return;
  }
  std::string a, b;
  if (!value(items, 3, "promotion picture", a, "end record") ||
      !value(items, 2, "promotion store id", b, "end record"))
    return;
  if (LoadXmlImage* x = LoadXmlImage::Of(w))
    x->ParseDataServerEnd(a, b);
  else
    w.log("end record: no LoadXmlImage on LoadAdsApp, promotion picture skipped");
  if (!value(items, 0, "zone ACEnd store ids", a, "end record") ||
      !value(items, 1, "zone ACEnd sheet", b, "end record"))
    return;
  if (LoadAdsInApp* l = LoadAdsInApp::Of(w))
    l->ParseDataServerEnd(a, b);
  else
    w.log("end record: no LoadAdsInApp on LoadAdsApp, zone ACEnd skipped");
}

}  // namespace ov
