// The per-frame cost of HTTP polling: 50 small requests in flight over libcurl against a
// server on 127.0.0.1 started here, against an idle poll, a full round trip of 50 requests,
// and the fake transport.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/world.h"
#include "engine/net/fake_http.h"
#include "engine/net/http.h"
#include "engine/net/register.h"
#include "platform/curl/curl_transport.h"

namespace {

using namespace ov;

constexpr int kRequests = 50;

class Owner : public Behaviour {};

// A server with a pool big enough to hold every request at once.
class Server {
 public:
  Server() {
    server_.new_task_queue = [] { return new httplib::ThreadPool(kRequests + 8); };
    server_.set_tcp_nodelay(true);
    server_.Get("/small", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("privacy=on|policy=on|case=2", "text/plain");
    });
    server_.Get("/held", [this](const httplib::Request&, httplib::Response& r) {
      std::unique_lock<std::mutex> lock(mutex_);
      ++held_;
      cv_.notify_all();
      cv_.wait_for(lock, std::chrono::seconds(120), [this] { return released_; });
      r.set_content("late", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Server() {
    release();
    server_.stop();
    thread_.join();
  }
  void hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = false;
    held_ = 0;
  }
  // Requests that reached the held handler so far.
  int held() {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
  }
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
  }
  std::string url(const char* path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool released_ = true;
  int held_ = 0;
};

struct NetWorld {
  World world;
  Owner* owner;
  Http* http;
  explicit NetWorld(std::unique_ptr<HttpTransport> transport) {
    world.device().setEcho(false);
    registerNet(world);
    Http::setTransport(world, std::move(transport));
    owner = &world.create("owner").addComponent<Owner>();
    http = Http::of(world);
  }
  void start(const std::string& url, int n, int* done = nullptr) {
    for (int i = 0; i < n; ++i)
      Http::getText(*owner, url, [done](HttpTextResult) {
        if (done) ++*done;
      });
  }
};

void BM_CurlPollIdle(benchmark::State& state) {
  NetWorld n(std::make_unique<CurlHttpTransport>());
  for (auto _ : state) n.http->lateUpdate(n.world);
}
BENCHMARK(BM_CurlPollIdle);

// Arg: libcurl's connections per host (0: one per request). With a cap, the requests beyond
// it wait inside libcurl; without, every request holds its own open connection.
void BM_CurlPoll50InFlight(benchmark::State& state) {
  Server server;
  server.hold();
  const int perHost = int(state.range(0));
  NetWorld n(std::make_unique<CurlHttpTransport>(perHost));
  n.start(server.url("/held"), kRequests);
  // Measure once every connection is open and its request sent (the server's listen backlog
  // makes a burst of connections retry, so this can take a few seconds).
  const int expected = perHost > 0 ? std::min(perHost, kRequests) : kRequests;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (server.held() < expected && std::chrono::steady_clock::now() < deadline) {
    n.http->lateUpdate(n.world);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (auto _ : state) n.http->lateUpdate(n.world);
  state.counters["in_flight"] = double(n.http->inFlight());
  state.counters["at_server"] = double(server.held());
  server.release();
  Http::setTransport(n.world, nullptr);  // closes the connections before the server stops
}
BENCHMARK(BM_CurlPoll50InFlight)->Arg(6)->Arg(0);

// Starting 50 requests and polling (one frame per poll, no sleeping) until all are in. Arg as
// above; without a cap the burst of 50 connections overflows the server's listen backlog.
void BM_CurlRoundTrip50Small(benchmark::State& state) {
  Server server;
  NetWorld n(std::make_unique<CurlHttpTransport>(int(state.range(0))));
  long polls = 0;
  for (auto _ : state) {
    int done = 0;
    n.start(server.url("/small"), kRequests, &done);
    while (done < kRequests) {
      n.http->lateUpdate(n.world);
      ++polls;
    }
  }
  state.counters["polls_per_batch"] = double(polls) / double(state.iterations());
  Http::setTransport(n.world, nullptr);
}
BENCHMARK(BM_CurlRoundTrip50Small)->Arg(6)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FakePoll50InFlight(benchmark::State& state) {
  auto fake = std::make_unique<FakeHttpTransport>();
  fake->answerText("http://127.0.0.1/held", "late", 1e9f);
  NetWorld n(std::move(fake));
  n.world.config().set("http.timeout", 2e9);
  n.start("http://127.0.0.1/held", kRequests);
  for (auto _ : state) n.http->lateUpdate(n.world);
}
BENCHMARK(BM_FakePoll50InFlight);

}  // namespace

BENCHMARK_MAIN();
