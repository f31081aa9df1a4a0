#include "platform/curl/curl_transport.h"

#include <cmath>

namespace ov {

struct CurlHttpTransport::Transfer {
  HttpTransferId id = 0;
  CURL* easy = nullptr;
  size_t maxBytes = 0;
  bool overCap = false;
  std::string body;
  char error[CURL_ERROR_SIZE] = {};
};

namespace {

long millis(float seconds) {
  return std::lround(double(seconds) * 1000.0);
}

}  // namespace

size_t CurlHttpTransport::onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > t->maxBytes) {
    t->overCap = true;
    return 0;  // aborts the transfer with CURLE_WRITE_ERROR
  }
  t->body.append(data, n);
  return n;
}

// Sets every option of a safe GET; false when libcurl refused one.
bool CurlHttpTransport::configure(CURL* e, const HttpTransferRequest& r, Transfer& t) {
  bool ok = true;
  auto set = [&ok](CURLcode c) { ok = ok && c == CURLE_OK; };
  set(curl_easy_setopt(e, CURLOPT_URL, r.url.c_str()));
  set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
#if LIBCURL_VERSION_NUM >= 0x075500
  set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
#else
  set(curl_easy_setopt(e, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
  set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
#endif
  set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
  set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L));
  set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
  set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(r.connectTimeout)));
  set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(r.timeout)));
  set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(r.maxBytes)));
  set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(e, CURLOPT_USERAGENT, "Ovelspire/0.1"));
  set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody));
  set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
  set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error));
  set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));
  return ok;
}

CurlHttpTransport::CurlHttpTransport(int maxConnectionsPerHost) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  if (multi_ && maxConnectionsPerHost > 0)
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, long(maxConnectionsPerHost));
}

CurlHttpTransport::~CurlHttpTransport() {
  for (auto& [id, t] : transfers_) release(*t);
  transfers_.clear();
  if (multi_) curl_multi_cleanup(multi_);
  curl_global_cleanup();
}

void CurlHttpTransport::start(HttpTransferId id, const HttpTransferRequest& request) {
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->maxBytes = request.maxBytes;
  t->easy = multi_ ? curl_easy_init() : nullptr;
  if (!t->easy) {
    failed_.push_back({id, 0, {}, "cannot start a transfer (libcurl)"});
    return;
  }
  if (!configure(t->easy, request, *t)) {
    curl_easy_cleanup(t->easy);
    failed_.push_back({id, 0, {}, "libcurl refused the transfer's options"});
    return;
  }
  if (curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
    curl_easy_cleanup(t->easy);
    failed_.push_back({id, 0, {}, "cannot start a transfer (libcurl multi)"});
    return;
  }
  transfers_[id] = std::move(t);
  kick_ = true;
}

void CurlHttpTransport::poll(float, std::vector<HttpTransferResult>& done) {
  if (!failed_.empty()) {
    for (auto& f : failed_) done.push_back(std::move(f));
    failed_.clear();
  }
  if (transfers_.empty()) return;
  // One poll() over every socket; the transfers are driven only when a socket is ready or
  // one of libcurl's timers (time limits, new transfers, resolver) is due.
  int ready = 0;
  curl_multi_poll(multi_, nullptr, 0, 0, &ready);
  long due = -1;
  curl_multi_timeout(multi_, &due);
  if (ready == 0 && due != 0 && !kick_) return;
  kick_ = false;
  int running = 0;
  curl_multi_perform(multi_, &running);
  int queued = 0;
  while (CURLMsg* m = curl_multi_info_read(multi_, &queued)) {
    if (m->msg != CURLMSG_DONE) continue;
    void* user = nullptr;
    curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &user);
    auto* t = static_cast<Transfer*>(user);
    CURLcode code = m->data.result;  // read before the message is invalidated
    HttpTransferId id = t->id;
    finish(*t, code, done);
    transfers_.erase(id);
  }
}

void CurlHttpTransport::finish(Transfer& t, int code, std::vector<HttpTransferResult>& done) {
  HttpTransferResult r;
  r.id = t.id;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  auto c = static_cast<CURLcode>(code);
  if (t.overCap || c == CURLE_FILESIZE_EXCEEDED) {
    r.error = "body larger than " + std::to_string(t.maxBytes) + " bytes";
  } else if (c != CURLE_OK) {
    r.error = curl_easy_strerror(c);
    if (t.error[0]) r.error += std::string(": ") + t.error;
  } else {
    r.status = int(status);
    r.body = std::move(t.body);
  }
  release(t);
  done.push_back(std::move(r));
}

void CurlHttpTransport::cancel(HttpTransferId id) {
  auto it = transfers_.find(id);
  if (it != transfers_.end()) {
    release(*it->second);
    transfers_.erase(it);
    return;
  }
  for (auto f = failed_.begin(); f != failed_.end(); ++f) {
    if (f->id == id) {
      failed_.erase(f);
      return;
    }
  }
}

void CurlHttpTransport::release(Transfer& t) {
  if (!t.easy) return;
  curl_multi_remove_handle(multi_, t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
}

}  // namespace ov
