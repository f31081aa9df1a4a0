/*
 * Queues transfers in held_ until a poll() gets a real_ from make_; from then on calls are
 * forwarded and held_ stays empty.
 */
#include "platform/curl/deferred_transport.h"

#include <algorithm>

namespace ov {

void DeferredTransport::start(HttpTransferId id, const HttpTransferRequest& request) {
  if (real_) {
    real_->start(id, request);
    return;
  }
  held_.emplace_back(id, request);
}

void DeferredTransport::poll(float realDelta, std::vector<HttpTransferResult>& done) {
  // Stops counting at holdPolls_ + 1: with 1, the first poll gives 1 and holds, the second gives 2
  // and passes.
  if (polls_ <= holdPolls_) ++polls_;
  if (!real_) {
    if (held_.empty() || polls_ <= holdPolls_) return;
    real_ = make_ ? make_() : nullptr;
    // real_ stays null, so a later start() is held again and the next poll retries make_.
    if (!real_) {
      for (auto& [id, request] : held_) done.push_back({id, 0, {}, "no network transport"});
      held_.clear();
      return;
    }
    for (auto& [id, request] : held_) real_->start(id, request);
    held_.clear();
  }
  real_->poll(realDelta, done);
}

void DeferredTransport::cancel(HttpTransferId id) {
  if (real_) {
    real_->cancel(id);
    return;
  }
  held_.erase(
      std::remove_if(held_.begin(), held_.end(), [id](const auto& h) { return h.first == id; }),
      held_.end());
}

}  // namespace ov
