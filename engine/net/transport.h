// The HTTP port: what a platform implements so that the engine can fetch addresses.
//
// A transport runs GET transfers and is polled once a frame from the main thread; it never
// blocks and starts no threads of its own (the libcurl one drives the multi interface). The
// engine's Http subsystem (http.h) owns the transport, gives every transfer its id, checks
// the address scheme and user info before a transfer starts and checks status, size and
// pictures after it ends, so a transport only has to move bytes within the limits it is
// handed, and keep to the address policy (address_policy.h): a transport that can see the
// addresses it connects to refuses, on the first request and on every redirect hop, a
// connection the policy refuses and a hop whose address has user info, and reports the
// policy's reason as the transfer's error. One that cannot see them (the browser's) says so
// in its header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ov {

using HttpTransferId = uint64_t;

// One GET transfer as the transport sees it.
struct HttpTransferRequest {
  std::string url;            // http:// or https:// (already checked)
  float connectTimeout = 10;  // seconds to establish the connection
  float timeout = 30;         // seconds for the whole transfer, redirects included
  size_t maxBytes = 1 << 20;  // the body may not be longer; abort the transfer once over
  // Only the final status is wanted (a probe): the transfer ends as soon as the final
  // response's status and headers are in, its body is never kept (read no further than the
  // transport must) and `maxBytes` does not apply. The result has the status and no body.
  bool statusOnly = false;
  bool allowLocalAddresses = false;  // AddressPolicy::allowLocal for this transfer
};

// A finished transfer. `error` empty means the exchange happened (whatever the status).
struct HttpTransferResult {
  HttpTransferId id = 0;
  int status = 0;     // the final HTTP status (after redirects); 0 when none arrived
  std::string body;   // the final response's body, as received
  std::string error;  // why the transfer failed: DNS, refused, timed out, over the size cap...
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Starts a transfer; never blocks. A transfer that cannot even start is reported as failed
  // by the next poll, never here.
  virtual void start(HttpTransferId id, const HttpTransferRequest& request) = 0;
  // Advances every transfer without blocking and appends the finished ones to `done`.
  // `realDelta` is the real time since the last poll (fakes count their delays with it).
  virtual void poll(float realDelta, std::vector<HttpTransferResult>& done) = 0;
  // Stops a transfer; its result is never reported. Unknown ids are ignored.
  virtual void cancel(HttpTransferId id) = 0;
};

}  // namespace ov
