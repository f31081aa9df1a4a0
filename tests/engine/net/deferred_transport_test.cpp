// The late start of the desktop's network stack: transfers asked for in the first frame wait
// one poll, then reach the real transport in order with their ids; a run that asks for none
// never makes it; a held transfer that is cancelled never reaches it.
#include "platform/curl/deferred_transport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// Records what reaches it and finishes every transfer at its next poll.
struct Recorder : HttpTransport {
  std::vector<std::string>* calls;
  std::vector<HttpTransferId> running;
  explicit Recorder(std::vector<std::string>* c) : calls(c) {}
  void start(HttpTransferId id, const HttpTransferRequest& r) override {
    calls->push_back("start " + std::to_string(id) + " " + r.url);
    running.push_back(id);
  }
  void poll(float, std::vector<HttpTransferResult>& done) override {
    calls->push_back("poll");
    for (HttpTransferId id : running) done.push_back({id, 200, "ok", ""});
    running.clear();
  }
  void cancel(HttpTransferId id) override { calls->push_back("cancel " + std::to_string(id)); }
};

HttpTransferRequest at(const std::string& url) {
  HttpTransferRequest r;
  r.url = url;
  return r;
}

struct DeferredTransportTest : ::testing::Test {
  std::vector<std::string> calls;
  int made = 0;
  DeferredTransport t{[this] {
    ++made;
    calls.push_back("made");
    return std::make_unique<Recorder>(&calls);
  }};
};

TEST_F(DeferredTransportTest, FirstFrameTransfersWaitOnePollThenGoInOrder) {
  std::vector<HttpTransferResult> done;
  t.start(1, at("https://a/probe"));
  t.start(2, at("https://a/record"));
  t.poll(0.016f, done);  // the first frame: nothing made yet
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(done.empty());
  t.poll(0.016f, done);  // after the first present
  EXPECT_EQ(calls, (std::vector<std::string>{"made", "start 1 https://a/probe",
                                             "start 2 https://a/record", "poll"}));
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].id, 1u);
  EXPECT_EQ(done[1].id, 2u);
  // Later transfers and cancels go straight through.
  t.start(3, at("https://a/picture"));
  t.cancel(3);
  EXPECT_EQ(calls.back(), "cancel 3");
  EXPECT_EQ(made, 1);
}

TEST_F(DeferredTransportTest, NoTransferNoNetworkStackAndCancelledOnesNeverStart) {
  std::vector<HttpTransferResult> done;
  for (int i = 0; i < 10; ++i) t.poll(0.016f, done);
  EXPECT_EQ(made, 0) << "nothing asked for: libcurl is never opened";
  t.start(7, at("https://a/x"));
  t.start(8, at("https://a/y"));
  t.cancel(7);
  t.poll(0.016f, done);
  EXPECT_EQ(calls, (std::vector<std::string>{"made", "start 8 https://a/y", "poll"}));
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].id, 8u);
}

TEST(DeferredTransport, NoRealTransportFailsTheHeldTransfersWithAReason) {
  DeferredTransport t([] { return std::unique_ptr<HttpTransport>(); });
  std::vector<HttpTransferResult> done;
  t.start(1, at("https://a/probe"));
  t.poll(0.016f, done);
  t.poll(0.016f, done);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].status, 0);
  EXPECT_EQ(done[0].error, "no network transport");
}

}  // namespace
}  // namespace ov
