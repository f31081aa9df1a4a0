#include "tools/record/fetch.h"

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/world.h"
#include "engine/net/http.h"
#include "engine/net/register.h"
#include "platform/curl/register.h"

namespace ov::record {

namespace {
class Fetcher : public Behaviour {};
}  // namespace

bool fetchText(const std::string& url, std::string& body, std::string& err, float limitSeconds) {
  World w;
  w.device().setEcho(false);
  // A publisher checks its staging server too, on its own machine or network: loopback and
  // private addresses are allowed here (link-local and the rest are refused as in the game).
  w.config().set("http.allowLocalAddresses", true);
  registerNet(w);
  useCurlTransport(w);
  auto& owner = w.create("checker").addComponent<Fetcher>();
  std::optional<HttpTextResult> result;
  Http::getText(owner, url, [&result](HttpTextResult r) { result = std::move(r); });
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int>(limitSeconds * 1000));
  while (!result && std::chrono::steady_clock::now() < deadline) {
    w.frame(1 / 60.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!result) return err = "no answer", false;
  if (!result->ok) return err = result->error, false;
  body = std::move(result->text);
  return true;
}

}  // namespace ov::record
