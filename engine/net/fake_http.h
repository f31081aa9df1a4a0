// A transport that answers from a table instead of the network: headless tests and the
// scenario runner.
//
//   auto fake = std::make_unique<FakeHttpTransport>();
//   fake->answerText("http://127.0.0.1:8089/records/main.txt", "a=on|b=on", 0.5f);
//   fake->answerFile("http://127.0.0.1:8089/sheets/zone_b.png", "tests/data/sheet.png");
//   fake->answerError("http://127.0.0.1:8089/gone.png", "refused");
//   Http::setTransport(world, std::move(fake));
//
// An answer is due `delay` seconds of polled time after its transfer starts; the frame in
// which a transfer starts counts (a delay of 0 answers in the same frame's phase 6). The
// answer is picked when the transfer starts, so changing the table later does not touch
// transfers in flight. Addresses match exactly (query included); an address with no answer
// fails with "no fake answer for <url>". A delay longer than the request's time limit fails
// with "timed out" at the limit, and a body longer than the request's cap fails as the real
// transport does. A status-only request (a probe) gets the status and no body, whatever the
// body's size (a file is not even read). Every started address is recorded. Costs: a poll is
// O(transfers).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/net/transport.h"

namespace ov {

class FakeHttpTransport : public HttpTransport {
 public:
  // Status 200 with `text` as the body.
  void answerText(const std::string& url, std::string text, float delay = 0);
  // Status 200 with the bytes of `file`, read when the answer is due (an unreadable file
  // fails with "cannot read <file>").
  void answerFile(const std::string& url, std::string file, float delay = 0);
  // A failed transfer with `reason` (as for no such host, refused, ...).
  void answerError(const std::string& url, std::string reason, float delay = 0);
  // Any status with a body (a 404 page, a 500).
  void answerStatus(const std::string& url, int status, std::string body, float delay = 0);

  // Every address started, in order; and every address cancelled.
  const std::vector<std::string>& requested() const { return requested_; }
  const std::vector<std::string>& cancelled() const { return cancelled_; }
  size_t inFlight() const { return transfers_.size(); }

  void start(HttpTransferId id, const HttpTransferRequest& request) override;
  void poll(float realDelta, std::vector<HttpTransferResult>& done) override;
  void cancel(HttpTransferId id) override;

 private:
  enum class Kind { Body, File, Error };
  struct Answer {
    Kind kind = Kind::Error;
    int status = 0;
    std::string data;  // body, file path or reason
    float delay = 0;
  };
  struct Transfer {
    HttpTransferId id;
    HttpTransferRequest request;
    Answer answer;
    double startedAt;
  };
  HttpTransferResult answer(const Transfer& t) const;

  std::map<std::string, Answer> answers_;
  std::vector<Transfer> transfers_;  // in start order
  std::vector<std::string> requested_, cancelled_;
  double clock_ = 0;  // polled time
};

}  // namespace ov
