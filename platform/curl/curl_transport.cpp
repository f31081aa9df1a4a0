#include "platform/curl/curl_transport.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/net/address_policy.h"

namespace ov {

using Clock = std::chrono::steady_clock;

struct CurlHttpTransport::Transfer {
  HttpTransferId id = 0;
  CURL* easy = nullptr;
  HttpTransferRequest request;
  std::string host;  // "scheme://name:port", the key of the per-host cap
  Clock::time_point started;
  bool running = false;  // handed to libcurl
  size_t maxBytes = 0;
  bool statusOnly = false;  // ends at the first byte of the final response's body
  bool answered = false;    // a status-only transfer had its headers: cut there on purpose
  bool overCap = false;
  std::string body;
  char error[CURL_ERROR_SIZE] = {};
  AddressPolicy policy;
  std::string refused;  // why the policy refused an address or a hop (the last refusal)
  const CurlLibrary* lib = nullptr;  // the transport's libcurl, for its callbacks
};

namespace {

// At least 1 ms, because libcurl reads 0 as "use the default" or "no limit": 0.0004 s rounds to 0
// and becomes 1, while 2.5 s gives 2500.
long millis(double seconds) {
  return std::max(1L, std::lround(seconds * 1000.0));
}

// "http://name:port" of an address (the port filled in from the scheme); the address itself
// when libcurl cannot split it (the transfer then fails in libcurl with the reason).
std::string hostOf(const CurlLibrary& c, const std::string& url) {
  std::string key = url;
  CURLU* u = c.url();
  if (!u) return key;
  if (c.url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char *scheme = nullptr, *host = nullptr, *port = nullptr;
    c.url_get(u, CURLUPART_SCHEME, &scheme, 0);
    c.url_get(u, CURLUPART_HOST, &host, 0);
    c.url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT);
    if (scheme && host) key = std::string(scheme) + "://" + host + ":" + (port ? port : "");
    c.free(scheme);
    c.free(host);
    c.free(port);
  }
  c.url_cleanup(u);
  return key;
}

std::string seconds(double s) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", s);
  return b;
}

}  // namespace

curl_socket_t CurlHttpTransport::onOpenSocket(void* user, curlsocktype purpose,
                                              curl_sockaddr* address) {
  auto* t = static_cast<Transfer*>(user);
  if (purpose != CURLSOCKTYPE_IPCXN || !address) return CURL_SOCKET_BAD;
  IpAddress ip;
  if (address->family == AF_INET && address->addrlen >= sizeof(sockaddr_in)) {
    sockaddr_in a;
    std::memcpy(&a, &address->addr, sizeof a);
    ip.size = 4;
    std::memcpy(ip.bytes.data(), &a.sin_addr, 4);
  } else if (address->family == AF_INET6 && address->addrlen >= sizeof(sockaddr_in6)) {
    sockaddr_in6 a;
    std::memcpy(&a, &address->addr, sizeof a);
    ip.size = 16;
    std::memcpy(ip.bytes.data(), &a.sin6_addr, 16);
  } else {
    t->refused = "not an IP address: never connected to";
    return CURL_SOCKET_BAD;
  }
  // Refused here, before the connection is even tried: libcurl goes on with the name's next
  // address, if it has one, and fails the transfer when none is left.
  if (std::string why = t->policy.refusal(ip); !why.empty()) {
    t->refused = why;
    return CURL_SOCKET_BAD;
  }
  int type = address->socktype;
#ifdef SOCK_CLOEXEC
  type |= SOCK_CLOEXEC;
#endif
  return ::socket(address->family, type, address->protocol);
}

#if LIBCURL_VERSION_NUM >= 0x075000
int CurlHttpTransport::onRequest(void* user, char* primaryIp, char*, int, int) {
  auto* t = static_cast<Transfer*>(user);
  // Every request of the transfer, the first and each redirect hop, comes here once its
  // connection is made (new or reused) and before anything is sent.
  char* url = nullptr;
  t->lib->easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &url);
  if (url && hasUserInfo(url)) {
    t->refused = std::string("redirect refused: ") + kUserInfoRefused;
    return CURL_PREREQFUNC_ABORT;
  }
  if (std::string why = t->policy.refusal(std::string(primaryIp ? primaryIp : "")); !why.empty()) {
    t->refused = why;
    return CURL_PREREQFUNC_ABORT;
  }
  return CURL_PREREQFUNC_OK;
}
#endif

size_t CurlHttpTransport::onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->statusOnly) {
    // libcurl hands over the body of the final response only (not of a redirect it follows):
    // the headers are in, which is all a probe waits for.
    t->answered = true;
    return 0;  // ends the transfer (CURLE_WRITE_ERROR), read no further
  }
  if (t->body.size() + n > t->maxBytes) {
    t->overCap = true;
    return 0;  // aborts the transfer with CURLE_WRITE_ERROR
  }
  t->body.append(data, n);
  return n;
}

// Sets every option of a safe GET; false when libcurl refused one.
bool CurlHttpTransport::configure(CURL* e, const HttpTransferRequest& r, Transfer& t) const {
  bool ok = true;
  auto set = [&ok](CURLcode c) { ok = ok && c == CURLE_OK; };
  set(lib_->easy_setopt(e, CURLOPT_URL, r.url.c_str()));
  set(lib_->easy_setopt(e, CURLOPT_HTTPGET, 1L));
#if LIBCURL_VERSION_NUM >= 0x075500
  set(lib_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(lib_->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
#else
  set(lib_->easy_setopt(e, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
  set(lib_->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
#endif
  set(lib_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
  set(lib_->easy_setopt(e, CURLOPT_MAXREDIRS, 5L));
  set(lib_->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
  set(lib_->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
  // What is left of the time limits, for a transfer that waited for its host.
  const double waited = std::chrono::duration<double>(Clock::now() - t.started).count();
  const double left = std::max(0.001, double(r.timeout) - waited);
  set(lib_->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                        millis(std::min(double(r.connectTimeout), left))));
  set(lib_->easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(left)));
  if (!r.statusOnly) set(lib_->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(r.maxBytes)));
  set(lib_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
  set(lib_->easy_setopt(e, CURLOPT_USERAGENT, "Ovelspire/0.1"));
  set(lib_->easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody));
  set(lib_->easy_setopt(e, CURLOPT_WRITEDATA, &t));
  set(lib_->easy_setopt(e, CURLOPT_ERRORBUFFER, t.error));
  set(lib_->easy_setopt(e, CURLOPT_PRIVATE, &t));
  // The address policy, on the address each connection reaches and on every hop. Proxies
  // from the environment are not used: the address checked is the address connected to.
  set(lib_->easy_setopt(e, CURLOPT_PROXY, ""));
  set(lib_->easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &onOpenSocket));
  set(lib_->easy_setopt(e, CURLOPT_OPENSOCKETDATA, &t));
#if LIBCURL_VERSION_NUM >= 0x075000
  set(lib_->easy_setopt(e, CURLOPT_PREREQFUNCTION, &onRequest));
  set(lib_->easy_setopt(e, CURLOPT_PREREQDATA, &t));
#endif
  return ok;
}

CurlHttpTransport::CurlHttpTransport(int maxConnectionsPerHost) {
  maxPerHost_ = std::max(0, maxConnectionsPerHost);
  lib_ = CurlLibrary::load(loadError_);
  if (!lib_) return;
  lib_->global_init(CURL_GLOBAL_DEFAULT);
  multi_ = lib_->multi_init();
  if (multi_ && maxConnectionsPerHost > 0)
    lib_->multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, long(maxConnectionsPerHost));
}

CurlHttpTransport::~CurlHttpTransport() {
  for (auto& [id, t] : transfers_) release(*t);
  transfers_.clear();
  if (!lib_) return;
  if (multi_) lib_->multi_cleanup(multi_);
  lib_->global_cleanup();
}

void CurlHttpTransport::start(HttpTransferId id, const HttpTransferRequest& request) {
  if (!multi_) {
    failed_.push_back({id,
                       0,
                       {},
                       lib_ ? "cannot start a transfer (libcurl)"
                            : "cannot start a transfer (" + loadError_ + ")"});
    return;
  }
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->request = request;
  t->host = hostOf(*lib_, request.url);
  t->lib = lib_.get();
  t->started = Clock::now();
  t->maxBytes = request.maxBytes;
  t->statusOnly = request.statusOnly;
  t->policy.allowLocal = request.allowLocalAddresses;
  Transfer& ref = *t;
  transfers_[id] = std::move(t);
  if (maxPerHost_ > 0 && busy(ref.host) >= maxPerHost_) {
    waiting_.push_back(id);
    return;
  }
  if (!launch(ref)) transfers_.erase(id);
}

int CurlHttpTransport::busy(const std::string& host) const {
  auto it = running_.find(host);
  return it == running_.end() ? 0 : it->second;
}

bool CurlHttpTransport::launch(Transfer& t) {
  t.easy = lib_->easy_init();
  if (!t.easy) {
    failed_.push_back({t.id, 0, {}, "cannot start a transfer (libcurl)"});
    return false;
  }
  if (!configure(t.easy, t.request, t)) {
    lib_->easy_cleanup(t.easy);
    t.easy = nullptr;
    failed_.push_back({t.id, 0, {}, "libcurl refused the transfer's options"});
    return false;
  }
  if (lib_->multi_add_handle(multi_, t.easy) != CURLM_OK) {
    lib_->easy_cleanup(t.easy);
    t.easy = nullptr;
    failed_.push_back({t.id, 0, {}, "cannot start a transfer (libcurl multi)"});
    return false;
  }
  t.running = true;
  ++running_[t.host];
  kick_ = true;
  return true;
}

// Walks the queue in order of arrival; a host at its cap does not hold up transfers to other
// hosts.
void CurlHttpTransport::serviceQueue(std::vector<HttpTransferResult>& done) {
  const auto now = Clock::now();
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    auto found = transfers_.find(*it);
    if (found == transfers_.end()) {
      it = waiting_.erase(it);
      continue;
    }
    Transfer& t = *found->second;
    const double waited = std::chrono::duration<double>(now - t.started).count();
    const int inFlight = busy(t.host);
    if (waited >= t.request.timeout) {
      done.push_back({t.id,
                      0,
                      {},
                      "timed out after " + seconds(t.request.timeout) +
                          " s waiting for a connection to " + t.host + " (" +
                          std::to_string(inFlight) + " already in flight there)"});
      transfers_.erase(found);
      it = waiting_.erase(it);
    } else if (inFlight < maxPerHost_) {
      it = waiting_.erase(it);
      // A launch raises the host count at once: with a cap of 2, one in flight and two waiting,
      // the first starts and the second stays. A failure here is delivered by the next poll, as
      // this one has already emptied failed_.
      if (!launch(t)) transfers_.erase(t.id);
    } else {
      ++it;
    }
  }
}

void CurlHttpTransport::poll(float, std::vector<HttpTransferResult>& done) {
  if (!failed_.empty()) {
    for (auto& f : failed_) done.push_back(std::move(f));
    failed_.clear();
  }
  if (transfers_.empty()) return;
  if (!waiting_.empty()) serviceQueue(done);
  // One poll() over every socket; the transfers are driven only when a socket is ready or
  // one of libcurl's timers (time limits, new transfers, resolver) is due.
  int ready = 0;
  lib_->multi_poll(multi_, nullptr, 0, 0, &ready);
  long due = -1;
  lib_->multi_timeout(multi_, &due);
  if (ready == 0 && due != 0 && !kick_) return;
  kick_ = false;
  int running = 0;
  lib_->multi_perform(multi_, &running);
  int queued = 0;
  while (CURLMsg* m = lib_->multi_info_read(multi_, &queued)) {
    if (m->msg != CURLMSG_DONE) continue;
    void* user = nullptr;
    lib_->easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &user);
    auto* t = static_cast<Transfer*>(user);
    CURLcode code = m->data.result;  // read before the message is invalidated
    HttpTransferId id = t->id;
    finish(*t, code, done);
    transfers_.erase(id);
  }
  if (!waiting_.empty()) serviceQueue(done);  // room left by the transfers that ended
}

void CurlHttpTransport::finish(Transfer& t, int code, std::vector<HttpTransferResult>& done) {
  HttpTransferResult r;
  r.id = t.id;
  long status = 0;
  lib_->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  auto c = static_cast<CURLcode>(code);
  if (t.answered || (t.statusOnly && c == CURLE_OK)) {
    r.status = int(status);  // cut after the headers on purpose, or a body-less answer
  } else if (t.overCap || c == CURLE_FILESIZE_EXCEEDED) {
    r.error = "body larger than " + std::to_string(t.maxBytes) + " bytes";
  } else if (c != CURLE_OK && !t.refused.empty()) {
    r.error = t.refused;
  } else if (c != CURLE_OK) {
    r.error = lib_->easy_strerror(c);
    if (t.error[0]) r.error += std::string(": ") + t.error;
  } else {
    r.status = int(status);
    r.body = std::move(t.body);
  }
  release(t);
  done.push_back(std::move(r));
}

// A cancelled transfer yields no result, even when its failure was already stored.
void CurlHttpTransport::cancel(HttpTransferId id) {
  auto it = transfers_.find(id);
  if (it != transfers_.end()) {
    release(*it->second);
    transfers_.erase(it);
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), id), waiting_.end());
    return;  // a waiting transfer that now has room starts at the next poll
  }
  for (auto f = failed_.begin(); f != failed_.end(); ++f) {
    if (f->id == id) {
      failed_.erase(f);
      return;
    }
  }
}

void CurlHttpTransport::release(Transfer& t) {
  if (t.running) {
    t.running = false;
    if (--running_[t.host] <= 0) running_.erase(t.host);
  }
  if (!t.easy) return;
  lib_->multi_remove_handle(multi_, t.easy);
  lib_->easy_cleanup(t.easy);
  t.easy = nullptr;
}

}  // namespace ov
