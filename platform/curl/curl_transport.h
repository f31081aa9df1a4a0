// The desktop HTTP transport: libcurl's multi interface, polled once a frame.
//
// No threads of our own: poll() runs curl_multi_perform and collects finished transfers; it
// never blocks (name lookups run in libcurl's own resolver). Every transfer is GET with:
//   - only http and https, on the first address and on every redirect
//   - the address policy (engine/net/address_policy.h) on the address each connection is
//     about to reach, checked when its socket would open (CURLOPT_OPENSOCKETFUNCTION), so a
//     name that resolves to a refused address is refused too and nothing is sent there; and
//     on every request of the transfer, the first and each redirect hop, once its connection
//     is made or reused (CURLOPT_PREREQFUNCTION): its address again, and no user info in the
//     hop's address. The transfer fails with the policy's reason ("address 169.254.169.254
//     is link-local: never connected to")
//   - no proxy from the environment (so the address checked is the address reached)
//   - certificates and host names verified
//   - at most 5 redirects
//   - the request's connect time limit and overall time limit
//   - the request's size cap: a declared larger body is refused at once, and a body that
//     grows past the cap aborts the transfer ("body larger than N bytes")
//   - a status-only transfer (a probe) ends at the first byte of the final response's body,
//     so a long or endless page costs its headers; the result carries the status, no body
// At most `maxConnectionsPerHost` transfers to one host (scheme, name and port) at a time
// (0: no limit). Further transfers wait here, in start order, and are handed to libcurl when
// one to their host ends; the time limit of a waiting transfer counts from its start, and
// one that runs out while waiting fails with "timed out after 30 s waiting for a connection
// to http://HOST:PORT (6 already in flight there)". A transfer handed over late gets what is left
// of its time limit (and at most its connect limit of that to connect). Costs: start is one easy
// handle; a poll is one poll() over the transfers' sockets, plus one curl_multi_perform when a
// socket is ready or a timer is due (nothing when idle).
//
// libcurl is opened by the first CurlHttpTransport (curl_library.h), not linked: when it
// cannot be, every transfer fails with the reason ("cannot start a transfer (cannot load
// libcurl.so.4: ...)").
#pragma once

#include <curl/curl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/transport.h"
#include "platform/curl/curl_library.h"

namespace ov {

class CurlHttpTransport : public HttpTransport {
 public:
  explicit CurlHttpTransport(int maxConnectionsPerHost = 6);
  ~CurlHttpTransport() override;
  CurlHttpTransport(const CurlHttpTransport&) = delete;
  CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

  void start(HttpTransferId id, const HttpTransferRequest& request) override;
  void poll(float realDelta, std::vector<HttpTransferResult>& done) override;
  void cancel(HttpTransferId id) override;

  size_t inFlight() const { return transfers_.size(); }

 private:
  struct Transfer;
  static size_t onBody(char* data, size_t size, size_t count, void* user);
  static curl_socket_t onOpenSocket(void* user, curlsocktype purpose, curl_sockaddr* address);
  static int onRequest(void* user, char* primaryIp, char* localIp, int primaryPort, int localPort);
  bool configure(CURL* easy, const HttpTransferRequest& request, Transfer& t) const;
  void finish(Transfer& t, int code, std::vector<HttpTransferResult>& done);
  void release(Transfer& t);
  int busy(const std::string& host) const;  // transfers to `host` handed to libcurl
  // Hands a transfer to libcurl (false with the transfer reported failed).
  bool launch(Transfer& t);
  // Fails waiting transfers whose time is up, then launches waiting ones that have room.
  void serviceQueue(std::vector<HttpTransferResult>& done);

  std::shared_ptr<const CurlLibrary> lib_;  // nullptr: libcurl could not be loaded
  std::string loadError_;
  CURLM* multi_ = nullptr;
  int maxPerHost_ = 0;
  std::map<HttpTransferId, std::unique_ptr<Transfer>> transfers_;  // running and waiting
  std::vector<HttpTransferId> waiting_;                            // in start order
  std::map<std::string, int> running_;                             // per host
  std::vector<HttpTransferResult> failed_;  // could not start; reported by the next poll
  bool kick_ = false;                       // a transfer was added since the last perform
};

}  // namespace ov
