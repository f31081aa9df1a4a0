#include "engine/net/fake_http.h"

#include <algorithm>

#include "engine/core/json_file.h"

namespace ov {

void FakeHttpTransport::answerText(const std::string& url, std::string text, float delay) {
  answers_[url] = Answer{Kind::Body, 200, std::move(text), delay};
}

void FakeHttpTransport::answerFile(const std::string& url, std::string file, float delay) {
  answers_[url] = Answer{Kind::File, 200, std::move(file), delay};
}

void FakeHttpTransport::answerError(const std::string& url, std::string reason, float delay) {
  answers_[url] = Answer{Kind::Error, 0, std::move(reason), delay};
}

void FakeHttpTransport::answerStatus(const std::string& url, int status, std::string body,
                                     float delay) {
  answers_[url] = Answer{Kind::Body, status, std::move(body), delay};
}

void FakeHttpTransport::start(HttpTransferId id, const HttpTransferRequest& request) {
  requested_.push_back(request.url);
  Transfer t{id, request, {}, clock_};
  if (auto it = answers_.find(request.url); it != answers_.end()) {
    t.answer = it->second;
  } else {
    t.answer = Answer{Kind::Error, 0, "no fake answer for " + request.url, 0};
  }
  transfers_.push_back(std::move(t));
}

HttpTransferResult FakeHttpTransport::answer(const Transfer& t) const {
  HttpTransferResult r;
  r.id = t.id;
  if (t.answer.delay > t.request.timeout) {
    r.error = "timed out after " + std::to_string(t.request.timeout) + " s";
    return r;
  }
  if (t.answer.kind == Kind::Error) {
    r.error = t.answer.data;
    return r;
  }
  if (t.request.statusOnly) {  // the headers are all a probe waits for
    r.status = t.answer.status;
    return r;
  }
  if (t.answer.kind == Kind::File) {
    // A regular file within the request's cap (a FIFO or /dev/zero is refused unread).
    std::string err;
    if (!readTextFile(t.answer.data, t.request.maxBytes, r.body, err)) {
      r.body.clear();
      r.error = err;
      return r;
    }
  } else {
    r.body = t.answer.data;
  }
  if (r.body.size() > t.request.maxBytes) {
    r.body.clear();
    r.error = "body larger than " + std::to_string(t.request.maxBytes) + " bytes";
    return r;
  }
  r.status = t.answer.status;
  return r;
}

void FakeHttpTransport::poll(float realDelta, std::vector<HttpTransferResult>& done) {
  clock_ += realDelta;
  auto due = [this](const Transfer& t) {
    double wait = std::min<double>(t.answer.delay, t.request.timeout);
    // Summed float steps can land just short of the delay; without the small tolerance such an
    // answer would slip to the next poll.
    return clock_ - t.startedAt >= wait - 1e-6;  // delays are floats
  };
  // The clock stands still between the two passes, so the transfers reported here are the ones
  // removed below.
  for (const Transfer& t : transfers_)
    if (due(t)) done.push_back(answer(t));
  transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(), due), transfers_.end());
}

void FakeHttpTransport::cancel(HttpTransferId id) {
  auto it = std::find_if(transfers_.begin(), transfers_.end(),
                         [id](const Transfer& t) { return t.id == id; });
  if (it == transfers_.end()) return;
  cancelled_.push_back(it->request.url);
  transfers_.erase(it);
}

}  // namespace ov
