// The browser's HTTP transport: emscripten_fetch (the page's XMLHttpRequest), polled once a
// frame.
//
// The browser runs the transfers and calls back between frames on the main thread; poll()
// hands over what finished and enforces the limits the browser cannot be told:
//   1. A transfer is GET, only to http and https (checked again here), with no user name,
//      password or credentials mode: cookies of other sites are never sent. (Cookies of the
//      page's own site are the browser's own business and cannot be switched off.)
//   2. The overall time limit goes to the browser (the request's timeout); the connect limit is
//      counted here: no response headers `connectTimeout` seconds after the start aborts it.
//   3. The size cap: a declared or received length over `maxBytes` aborts the transfer at the
//      next poll ("body larger than N bytes"); a finished body over it is refused the same way.
//   4. Redirects are followed by the browser (http and https only; the browser's own limit).
//   5. A status-only transfer (a probe) is done at the first poll after the final response's
//      headers are in: it is reported with that status and closed, its body never kept and no
//      size cap applied. (The browser hands the headers over when it has them, except that it
//      holds them while it sniffs the type of a plain-text or untyped body.)
//   6. The address policy (engine/net/address_policy.h), as far as a page can apply it: an
//      address with user info, and a host written as an address literal the policy refuses
//      (169.254.169.254, 0x7f.1, [::1] ... loopback and private ones unless the request allows
//      them), fail at start. What a name resolves to and where a redirect leads, the page
//      cannot see: the browser resolves and follows them and decides what a page may reach.
//      It refuses to let a page read an answer from another site that does not allow it
//      (CORS: a router or a metadata service sends no such permission, so nothing of their
//      answer reaches the game), an http request from an https page (mixed content) and,
//      depending on the browser, requests from public pages to private and loopback
//      addresses (Chromium's Private Network Access). Redirects to addresses with user info
//      are refused by the browser's fetch for cross-site requests.
// A fetch is closed only from poll(), cancel() or the destructor, never inside the browser's
// callbacks (the fetch library still reads the record after it calls them back).
// Costs: start is one XMLHttpRequest; a poll is a walk over the transfers in flight.
#pragma once

#include <emscripten/fetch.h>

#include <map>
#include <string>
#include <vector>

#include "engine/net/transport.h"

namespace ov {

class FetchHttpTransport : public HttpTransport {
 public:
  FetchHttpTransport() = default;
  ~FetchHttpTransport() override;
  FetchHttpTransport(const FetchHttpTransport&) = delete;
  FetchHttpTransport& operator=(const FetchHttpTransport&) = delete;

  void start(HttpTransferId id, const HttpTransferRequest& request) override;
  void poll(float realDelta, std::vector<HttpTransferResult>& done) override;
  void cancel(HttpTransferId id) override;

  size_t inFlight() const { return transfers_.size(); }

 private:
  struct Transfer {
    HttpTransferId id = 0;
    size_t maxBytes = 0;
    bool statusOnly = false;  // done as soon as the headers are in; the body is dropped
    float connectTimeout = 0;
    float age = 0;          // seconds since start, counted by poll()
    bool answered = false;  // response headers came (a status)
    bool finished = false;  // a callback came; the result is in `result`
    HttpTransferResult result;
  };
  static void onSuccess(emscripten_fetch_t* fetch);
  static void onError(emscripten_fetch_t* fetch);
  static void onProgress(emscripten_fetch_t* fetch);  // also on each ready-state change
  void finish(emscripten_fetch_t* fetch, bool ok);
  // Forgets the transfer, closes it and hands `r` on as its result.
  void closeWith(emscripten_fetch_t* fetch, HttpTransferResult r,
                 std::vector<HttpTransferResult>& done);
  // closeWith() with `why` as the error.
  void abort(emscripten_fetch_t* fetch, std::string why, std::vector<HttpTransferResult>& done);

  std::map<emscripten_fetch_t*, Transfer> transfers_;
  std::vector<HttpTransferResult> failed_;  // could not start; reported by the next poll
};

}  // namespace ov
