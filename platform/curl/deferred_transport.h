// A transport that starts its real one late: not before the program's second frame, and only
// once a transfer is asked for.
//
// The desktop's network stack (libcurl and its libraries) is opened by the first
// CurlHttpTransport made (curl_library.h); made at start-up, it would delay the first frame,
// which draws without it. This transport takes the transfers of the first frame (the publisher's
// probe and records are asked for as the first scene starts) and holds them; at its second
// poll, one frame later (the desktop presents the first frame in between), it makes the real
// transport with `make` and hands them over in the order they came, keeping their ids. Later
// transfers go straight through. A run that never asks for a transfer never makes it.
// A held transfer that is cancelled is simply dropped; its time limits count from the
// hand-over.
//
// Costs: O(1) a call until the hand-over (which starts the held transfers), then the real
// transport's own.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/net/transport.h"

namespace ov {

class DeferredTransport : public HttpTransport {
 public:
  using Make = std::function<std::unique_ptr<HttpTransport>()>;
  // Polls before the real transport may be made (1: from the second poll on).
  explicit DeferredTransport(Make make, int holdPolls = 1)
      : make_(std::move(make)), holdPolls_(holdPolls) {}

  void start(HttpTransferId id, const HttpTransferRequest& request) override;
  void poll(float realDelta, std::vector<HttpTransferResult>& done) override;
  void cancel(HttpTransferId id) override;

 private:
  Make make_;
  int holdPolls_;
  int polls_ = 0;
  std::unique_ptr<HttpTransport> real_;
  std::vector<std::pair<HttpTransferId, HttpTransferRequest>> held_;
};

}  // namespace ov
