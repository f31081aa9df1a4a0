// The browser platform's own rules, in the browser. The fetch transport against
// web_test.mjs's server: a small body arrives, a 404 is an exchange, declared and undeclared
// bodies over the cap are refused, a server that never answers hits the connect limit, a body
// that trickles hits the overall limit, only http and https start, a cancelled transfer is
// never reported, addresses the address policy refuses in their written form never start;
// a status-only transfer (the probe) is done at the headers, with no body and
// no size cap. Also the addresses a new tab opens (store links as the store's web page) and
// the canvas pixel budget's steps. Prints "fetch test: ..." lines and sets document.title to
// "PASS" or "FAIL".
#include <emscripten.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "platform/web/canvas_budget.h"
#include "platform/web/fetch_transport.h"
#include "platform/web/web_device.h"

namespace {

struct Case {
  std::string path;  // on the page's own server; a full address when it has a scheme
  size_t maxBytes = 1000;
  float connectTimeout = 10, timeout = 10;
  int status = 0;           // expected status (0: an error expected)
  std::string body;         // expected body (status cases)
  std::string error;        // expected start of the error (error cases)
  bool statusOnly = false;  // a probe: done at the headers, no body, no size cap
  bool allowLocal = true;   // the page's server is on 127.0.0.1
};

struct Run {
  ov::FetchHttpTransport transport;
  std::map<ov::HttpTransferId, Case> open;
  ov::HttpTransferId cancelled = 0;
  double started = 0;
  double last = 0;  // emscripten_get_now() at the previous poll
  int failures = 0;
};

void check(Run& run, bool ok, const std::string& what) {
  std::printf("fetch test: %s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++run.failures;
}

void finish(Run& run) {
  emscripten_cancel_main_loop();
  const bool pass = run.failures == 0;
  std::printf("fetch test: %s\n", pass ? "PASS" : "FAIL");
  EM_ASM({ document.title = $0 ? 'PASS' : 'FAIL'; }, pass);
}

void frame(void* arg) {
  auto& run = *static_cast<Run*>(arg);
  std::vector<ov::HttpTransferResult> done;
  const double now = emscripten_get_now();
  run.transport.poll(static_cast<float>((now - run.last) / 1000), done);
  run.last = now;
  for (auto& r : done) {
    if (r.id == run.cancelled) {
      check(run, false, "a cancelled transfer was reported");
      continue;
    }
    auto it = run.open.find(r.id);
    if (it == run.open.end()) continue;
    const Case& c = it->second;
    const std::string got = std::string(c.statusOnly ? "status only: " : "") + "status " +
                            std::to_string(r.status) + " body '" + r.body.substr(0, 20) +
                            "' error '" + r.error + "' after " +
                            std::to_string(int(now - run.started)) + " ms";
    if (c.error.empty())
      check(run, r.error.empty() && r.status == c.status && r.body == c.body, c.path + ": " + got);
    else
      check(run, r.error.rfind(c.error, 0) == 0, c.path + ": " + got);
    run.open.erase(it);
  }
  if (run.open.empty()) return finish(run);
  if (emscripten_get_now() - run.started > 20000) {
    for (auto& [id, c] : run.open) check(run, false, c.path + ": never finished");
    finish(run);
  }
}

}  // namespace

int main() {
  auto* run = new Run;
  for (const char* url : {"https://example.org/", "http://a.b/c", "mailto:x@y.z", "market://x"})
    check(*run, ov::openableInBrowser(url), std::string("opens ") + url);
  for (const char* url : {"javascript:alert(1)", "JavaScript:x", "data:text/html,x", "blob:x",
                          "file:///etc/passwd", "about:blank", "no scheme", ":x"})
    check(*run, !ov::openableInBrowser(url), std::string("refuses ") + url);

  // A new tab's address: store links become the store's web page through the config's
  // patterns (as on the desktop), bad ones and unsafe addresses give none.
  ov::Config config;
  config.set("store.webDetailsPattern", "https://store.test/details?id={id}");
  config.set("store.webSearchPattern", "https://store.test/search?q={query}");
  const std::pair<const char*, const char*> tabs[] = {
      {"market://details?id=com.Tavrenix.Ovelspire",
       "https://store.test/details?id=com.Tavrenix.Ovelspire"},
      {"market://search?q=pub:Tavrenix", "https://store.test/search?q=pub:Tavrenix"},
      {"market://details?id=a&b=javascript:x", ""},
      {"market://other", ""},
      {"https://publisher.test/privacy.html", "https://publisher.test/privacy.html"},
      {"javascript:alert(1)", ""},
  };
  for (const auto& [url, want] : tabs) {
    std::string why;
    const auto got = ov::browserAddress(config, url, why);
    check(*run, got.value_or("") == want && (got || !why.empty()),
          std::string("new tab for ") + url + ": '" + got.value_or("") + "' " + why);
  }
  ov::Config plainHttp;
  plainHttp.set("store.webDetailsPattern", "http://store.test/details?id={id}");
  std::string why;
  check(*run, !ov::browserAddress(plainHttp, "market://details?id=com.a", why),
        "no store page through a pattern that is not https");

  // The pixel budget: at most 2x, steps of 0.8 after two slow windows, never below 1x (or the
  // screen's own density), one settling window after a step, long frames not counted.
  {
    auto windows = [](ov::CanvasBudget& b, int n, double ms) {
      for (int i = 0; i < n * ov::CanvasBudget::kWindow; ++i) b.frame(ms);
    };
    ov::CanvasBudget three(3);
    check(*run, three.ratio() == 2, "a 3x screen starts at 2x");
    windows(three, 10, 1000.0 / 60);
    check(*run, three.ratio() == 2, "60 frames a second keep 2x");
    windows(three, 1, 30);
    check(*run, three.ratio() == 2, "one slow window keeps 2x");
    windows(three, 1, 30);
    check(*run, three.ratio() == 1.6, "two slow windows step to 1.6x");
    windows(three, 1, 30);
    check(*run, three.ratio() == 1.6, "the window after a step is not judged");
    windows(three, 20, 30);
    check(*run, three.ratio() == 1, "slow frames go no lower than 1x");
    ov::CanvasBudget loads(2);
    windows(loads, 5, 400);
    check(*run, loads.ratio() == 2, "frames over 250 ms (loads) are not counted");
    // A few stalls a window (a picture decoded, a screenshot) are no slow screen; a steady 45
    // frames a second (one frame in three missed) is.
    ov::CanvasBudget stalls(2);
    for (int i = 0; i < 10 * ov::CanvasBudget::kWindow; ++i) stalls.frame(i % 12 == 0 ? 200 : 16.7);
    check(*run, stalls.ratio() == 2, "five stalls a window keep 2x");
    ov::CanvasBudget steady45(2);
    for (int i = 0; i < 2 * ov::CanvasBudget::kWindow; ++i)
      steady45.frame(i % 3 == 0 ? 33.3 : 16.7);
    check(*run, steady45.ratio() == 1.6, "a steady 45 frames a second steps down");
    ov::CanvasBudget low(0.75);
    windows(low, 5, 30);
    check(*run, low.ratio() == 0.75, "a screen under 1x keeps its own density");
    ov::CanvasBudget moved(2);
    windows(moved, 2, 30);
    moved.setDevicePixelRatio(3);
    check(*run, moved.ratio() == 1.6, "a new screen does not undo a step");
  }

  const std::vector<Case> cases = {
      {"/t/small", 1000, 10, 10, 200, "hello", ""},
      {"/t/missing", 1000, 10, 10, 404, "", ""},
      {"/t/big", 1000, 10, 10, 0, "", "body larger than 1000 bytes"},
      {"/t/big-chunked", 1000, 10, 10, 0, "", "body larger than 1000 bytes"},
      {"/t/hang", 1000, 1, 10, 0, "", "no answer within the connect time limit"},
      {"/t/trickle", 100000, 10, 1, 0, "", "transfer failed"},
      {"ftp://127.0.0.1/x", 1000, 10, 10, 0, "", "only http and https"},
      {"/t/big", 1000, 10, 10, 200, "", "", true},
      {"/t/trickle-page", 10, 10, 1, 200, "", "", true},
      {"/t/missing", 1000, 10, 10, 404, "", "", true},
      {"/t/hang", 1000, 1, 10, 0, "", "no answer within the connect time limit", true},
      {"http://169.254.169.254/latest/meta-data/", 1000, 10, 10, 0, "",
       "address 169.254.169.254 is link-local"},
      {"http://0x7f.1/t/small", 1000, 10, 10, 0, "", "address 127.0.0.1 is loopback", false, false},
      {"http://user:secret@127.0.0.1/t/small", 1000, 10, 10, 0, "", "an address with user info"},
  };
  const std::string origin = emscripten_run_script_string("location.origin");
  ov::HttpTransferId id = 1;
  for (const Case& c : cases) {
    ov::HttpTransferRequest r;
    r.url = c.path.find("://") == std::string::npos ? origin + c.path : c.path;
    r.maxBytes = c.maxBytes;
    r.connectTimeout = c.connectTimeout;
    r.timeout = c.timeout;
    r.statusOnly = c.statusOnly;
    r.allowLocalAddresses = c.allowLocal;
    run->open[id] = c;
    run->transport.start(id++, r);
  }
  ov::HttpTransferRequest hang;
  hang.url = origin + "/t/hang";
  hang.allowLocalAddresses = true;
  run->cancelled = id;
  run->transport.start(id, hang);
  run->transport.cancel(id);
  run->started = run->last = emscripten_get_now();
  emscripten_set_main_loop_arg(&frame, run, 0, false);
  return 0;
}
