// LoadRemotePolicy: the publisher's remote control records, on the persistent object
// "LoadAdsApp". The main record tunes the loading screen (LoadingScript copies loadTime,
// showTime and caseToUse at each start), sets the privacy button and policy popup switches
// (read by the policy popups) and hands two downloads to LoadXmlImage and LoadAdsInApp; the
// end record hands two more.
//
// Record text: split on every "|" into items (empty ones count), read by position only; an
// item's value lies between its first and second "=" (record_text.h); numbers are decimal
// 32-bit integers, switches are On only for exactly "on". The body is used untrimmed.
//
// Start (once a run; the object survives scene loads from its creation):
//   1. RequestFromServer(): GET LinkServer (the main record);
//   2. "delayEndDownload" repeating every 3 s from 3 s; it first cancels every pending call
//      of this behaviour, so it runs once, 3 s after start, whether the main record has
//      arrived, is still on its way or has failed: RequestFromServer2() (GET
//      LinkServerForEnd), then the log line "DOWNLOAD END".
// A failed request changes nothing and is not retried; it logs one line with its reason
// ("main record: HTTP 500", "end record: timed out after 30 s", "main record: address
// 169.254.169.254 is link-local: never connected to"), so a publisher can see why a record
// did not arrive.
//
// Main record (ParseDataServer), in stages; a stage that fails stops the rest, and the
// stages before it stay applied:
//   1. the whole text to the log, as one line: cut after 500 characters with its length,
//      control characters and bytes that are not UTF-8 escaped (engine/core/log_text.h); a
//      body that is not text (NULs, other controls, bytes that are not UTF-8: a picture, say)
//      is not written out, "main record: N bytes that are not text (not logged)" instead;
//   2. fewer than 5 items: stop;
//   3. caseToUse := item 2, loadTime := item 3, showTime := item 4 (numbers);
//   4. fewer than 9 items: stop;
//   5. LoadXmlImage.ParseDataServer(item 8, item 7);
//   6. LoadAdsInApp.ParseDataServer(item 5, item 6);
//   7. BtPrivacyShow := item 0, PolicyShow := item 1 (switches).
// An item without "=" where a value is needed, or a number that is not one, is a failing
// stage. End record (ParseDataServerEnd), not logged: fewer than 4 items stops; else
// LoadXmlImage.ParseDataServerEnd(item 3, item 2), LoadAdsInApp.ParseDataServerEnd(item 0,
// item 1).
//
// Choices of this class: empty LinkServer / LinkServerForEnd take the config settings
// "publisher.mainRecordUrl" / "publisher.endRecordUrl"; an address that is not http or https
// is never requested (logged). A loadTime outside 0..30 s would stall the child on the
// loading screen: it is clamped into that range, and a negative showTime reads as 0, each with
// a log line (record_text.h); a showTime past loadTime is kept (case 2 then shows no
// interstitial: the count ends first). caseToUse is kept as
// given (LoadingScript says what it does with an unknown case). A stage whose hand-off
// component is missing on "LoadAdsApp" is skipped with a log line and the next stage runs.
// Every stopped stage is logged ("main record: ..."), so a publisher can see why.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace ov {

class LoadRemotePolicy : public Behaviour {
 public:
  enum class ParentsControl : int32_t { Off = 0, On = 1 };
  enum class PolicyControl : int32_t { Off = 0, On = 1 };

  std::string LinkServer;        // the main record's address; empty: config
  std::string LinkServerForEnd;  // the end record's address; empty: config
  int32_t loadTime = 5;          // loading-screen seconds (main item 3)
  int32_t showTime = 2;          // second from which the case-2 interstitial may show (item 4)
  int32_t caseToUse = 2;         // loading-screen case, 1..3 (main item 2)
  ParentsControl BtPrivacyShow = ParentsControl::Off;  // privacy button allowed (item 0)
  PolicyControl PolicyShow = PolicyControl::On;        // policy popup shown (item 1)

  static void describe(Describe<LoadRemotePolicy>& d);

  // The LoadRemotePolicy of the active object "LoadAdsApp", or nullptr.
  static LoadRemotePolicy* Of(World& world);

  void onCreate() override;
  void onStart() override;

  void RequestFromServer();
  void RequestFromServer2();

 private:
  // Apply a main / end record text (the request completions call them).
  void ParseDataServer(const std::string& data);
  void ParseDataServerEnd(const std::string& data);
  void delayEndDownload();
  // A number item for the stage `what`; false (logged) when it has no value or no number.
  bool number(const std::vector<std::string>& items, size_t at, const char* what, int32_t& out);
  // A value for the stage `what`; false (logged) when the item has no "=".
  bool value(const std::vector<std::string>& items, size_t at, const char* what, std::string& out,
             const char* record = "main record");
  // `used` (a clamped `given`), with a log line saying `why` when the two differ.
  int32_t taken(int32_t given, int32_t used, const char* what, const char* why);
};

}  // namespace ov
