// The fetch transport's rules against web_test.mjs's server, in the browser: a small body
// arrives, a 404 is an exchange, declared and undeclared bodies over the cap are refused, a
// server that never answers hits the connect limit, a body that trickles hits the overall
// limit, only http and https start, a cancelled transfer is never reported; a status-only
// transfer (the probe) is done at the headers, with no body and no size cap. Also the
// addresses a new tab may open. Prints "fetch test: ..." lines and sets document.title to
// "PASS" or "FAIL".
#include <emscripten.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    run->open[id] = c;
    run->transport.start(id++, r);
  }
  ov::HttpTransferRequest hang;
  hang.url = origin + "/t/hang";
  run->cancelled = id;
  run->transport.start(id, hang);
  run->transport.cancel(id);
  run->started = run->last = emscripten_get_now();
  emscripten_set_main_loop_arg(&frame, run, 0, false);
  return 0;
}
