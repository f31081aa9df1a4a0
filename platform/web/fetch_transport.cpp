#include "platform/web/fetch_transport.h"

#include <cstring>

#include "engine/net/address_policy.h"

namespace ov {

namespace {

// rfind from position 0 can match only at index 0, so this is a prefix test that does not search
// the rest of the address.
bool httpOrHttps(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

std::string overCap(size_t maxBytes) {
  return "body larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

FetchHttpTransport::~FetchHttpTransport() {
  auto all = std::move(transfers_);
  // A moved-from map is only promised to be valid, not empty, hence the explicit clear.
  transfers_.clear();  // the abort's error callback finds nothing
  for (auto& [fetch, t] : all) emscripten_fetch_close(fetch);
}

void FetchHttpTransport::start(HttpTransferId id, const HttpTransferRequest& r) {
  if (!httpOrHttps(r.url)) {
    failed_.push_back({id, 0, {}, "only http and https addresses can be fetched"});
    return;
  }
  // What the page can judge itself: user info and a host written as an address. Names and
  // redirect hops are the browser's (see the header).
  AddressPolicy policy;
  policy.allowLocal = r.allowLocalAddresses;
  if (std::string why = policy.refusalForUrl(r.url); !why.empty()) {
    failed_.push_back({id, 0, {}, why});
    return;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = r.timeout > 0 ? static_cast<unsigned long>(r.timeout * 1000) : 0;
  attr.withCredentials = false;
  attr.userData = this;
  attr.onsuccess = &onSuccess;
  attr.onerror = &onError;
  attr.onprogress = &onProgress;
  attr.onreadystatechange = &onProgress;
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, r.url.c_str());
  if (!fetch) {
    failed_.push_back({id, 0, {}, "cannot start a transfer (fetch)"});
    return;
  }
  Transfer t;
  t.id = id;
  t.maxBytes = r.maxBytes;
  t.statusOnly = r.statusOnly;
  t.connectTimeout = r.connectTimeout;
  transfers_[fetch] = std::move(t);
}

void FetchHttpTransport::onSuccess(emscripten_fetch_t* fetch) {
  static_cast<FetchHttpTransport*>(fetch->userData)->finish(fetch, true);
}

void FetchHttpTransport::onError(emscripten_fetch_t* fetch) {
  static_cast<FetchHttpTransport*>(fetch->userData)->finish(fetch, false);
}

void FetchHttpTransport::onProgress(emscripten_fetch_t* fetch) {
  // The record's status is written once the response headers are in (its readyState field
  // is not kept up to date by this fetch library); poll() reads the sizes.
  auto* self = static_cast<FetchHttpTransport*>(fetch->userData);
  auto it = self->transfers_.find(fetch);
  // Never reset to false: once an answer is seen, poll() stops applying the connect limit to this
  // transfer.
  if (it != self->transfers_.end() && fetch->status != 0) it->second.answered = true;
}

void FetchHttpTransport::finish(emscripten_fetch_t* fetch, bool ok) {
  auto it = transfers_.find(fetch);
  if (it == transfers_.end() || it->second.finished) return;  // cancelled or aborted
  Transfer& t = it->second;
  t.finished = true;
  t.result.id = t.id;
  if (t.statusOnly && fetch->status != 0) {
    t.result.status = fetch->status;  // the headers were all it waited for
  } else if (ok && fetch->numBytes > t.maxBytes) {
    t.result.error = overCap(t.maxBytes);
  } else if (ok) {
    t.result.status = fetch->status;
    t.result.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  } else if (fetch->status == 0) {
    // The browser tells no more (its status text here is a placeholder, not the cause).
    t.result.error = "transfer failed (refused, unreachable, blocked by the browser or timed out)";
  } else {
    // An HTTP error status is still an exchange: the Http subsystem judges the status.
    t.result.status = fetch->status;
    if (fetch->numBytes > t.maxBytes)
      t.result.error = overCap(t.maxBytes);
    else if (fetch->data)
      t.result.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  }
}

void FetchHttpTransport::closeWith(emscripten_fetch_t* fetch, HttpTransferResult r,
                                   std::vector<HttpTransferResult>& done) {
  transfers_.erase(fetch);  // before close: its error callback then finds nothing
  emscripten_fetch_close(fetch);
  done.push_back(std::move(r));
}

void FetchHttpTransport::abort(emscripten_fetch_t* fetch, std::string why,
                               std::vector<HttpTransferResult>& done) {
  HttpTransferResult r;
  r.id = transfers_.at(fetch).id;
  r.error = std::move(why);
  closeWith(fetch, std::move(r), done);
}

void FetchHttpTransport::poll(float realDelta, std::vector<HttpTransferResult>& done) {
  for (auto& f : failed_) done.push_back(std::move(f));
  failed_.clear();
  std::vector<emscripten_fetch_t*> all;
  all.reserve(transfers_.size());
  for (auto& [fetch, t] : transfers_) all.push_back(fetch);
  for (emscripten_fetch_t* fetch : all) {
    Transfer& t = transfers_.at(fetch);
    if (t.finished) {
      closeWith(fetch, std::move(t.result), done);
      continue;
    }
    t.age += realDelta;
    const uint64_t received = fetch->dataOffset + fetch->numBytes;
    if (t.statusOnly && t.answered) {
      HttpTransferResult r;
      r.id = t.id;
      r.status = fetch->status;
      closeWith(fetch, std::move(r), done);
    } else if (!t.statusOnly && (fetch->totalBytes > t.maxBytes || received > t.maxBytes)) {
      abort(fetch, overCap(t.maxBytes), done);
    } else if (!t.answered && t.connectTimeout > 0 && t.age > t.connectTimeout) {
      abort(fetch, "no answer within the connect time limit", done);
    }
  }
}

// The map is keyed by fetch, so the id has to be searched for. A result already waiting for poll()
// is dropped too; an unknown id changes nothing.
void FetchHttpTransport::cancel(HttpTransferId id) {
  for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
    if (it->second.id == id) {
      emscripten_fetch_t* fetch = it->first;
      transfers_.erase(it);  // before close: its error callback then finds nothing
      emscripten_fetch_close(fetch);
      return;
    }
  }
  // A request refused in start() has no fetch, only an entry here.
  for (auto f = failed_.begin(); f != failed_.end(); ++f) {
    if (f->id == id) {
      failed_.erase(f);
      return;
    }
  }
}

}  // namespace ov
