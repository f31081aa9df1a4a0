#include "engine/net/http.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/core/component.h"
#include "engine/core/config.h"
#include "engine/core/reserved_host.h"
#include "engine/core/world.h"

namespace ov {

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::char_traits<char>::length(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Empty when the address may be fetched, else why not.
std::string checkAddress(const std::string& url) {
  if (url.empty()) return "empty address";
  if (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://")) return "";
  return "unsupported address (only http and https): " + url;
}

// Checks a downloaded picture's header against the side cap; false with a reason in `err`.
bool checkPictureHeader(const std::string& bytes, int maxSide, int& w, int& h, std::string& err) {
  if (!pictureSize(bytes, w, h, err)) {
    err = "bad picture: " + err;
    return false;
  }
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
    err = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is outside 1.." +
          std::to_string(maxSide);
    return false;
  }
  return true;
}

// Decodes a picture whose header said w x h; any thread. False with a reason in `err`.
bool decodeChecked(ImageCodec& codec, const std::string& bytes, int w, int h, Image& out,
                   std::string& err) {
  std::string why;
  if (!codec.decode(bytes, out, why)) {
    err = "bad picture: " + why;
    return false;
  }
  if (out.width != w || out.height != h ||
      out.rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
    err = "bad picture: decoded size does not match its header";
    out = Image{};
    return false;
  }
  return true;
}

// A positive number from the config; `fallback` when absent, not a number or not positive.
double positive(const Config& config, const std::string& key, double fallback) {
  double v = config.get<double>(key, fallback);
  return v > 0 && v < 1e15 ? v : fallback;
}

}  // namespace

HttpLimits HttpLimits::fromConfig(const Config& config) {
  HttpLimits l;
  l.connectTimeout = float(positive(config, "http.connectTimeout", l.connectTimeout));
  l.timeout = float(positive(config, "http.timeout", l.timeout));
  l.maxTextBytes = size_t(positive(config, "http.maxTextBytes", double(l.maxTextBytes)));
  l.maxImageBytes = size_t(positive(config, "http.maxImageBytes", double(l.maxImageBytes)));
  l.maxImageSide = int(std::min(positive(config, "http.maxImageSide", l.maxImageSide), 1e6));
  return l;
}

Http::~Http() = default;

Http* Http::of(World& world) {
  return world.subsystem<Http>();
}

HttpRequestId Http::getText(Component& owner, const std::string& url, HttpTextCallback done) {
  Http* http = of(owner.world());
  if (!http) {
    owner.world().log("HTTP: no Http subsystem (registerNet) for " + url);
    return 0;
  }
  return http->begin(owner, url, false, std::move(done), nullptr);
}

HttpRequestId Http::getStatus(Component& owner, const std::string& url, HttpTextCallback done) {
  Http* http = of(owner.world());
  if (!http) {
    owner.world().log("HTTP: no Http subsystem (registerNet) for " + url);
    return 0;
  }
  return http->begin(owner, url, false, std::move(done), nullptr, true);
}

HttpRequestId Http::getImage(Component& owner, const std::string& url, HttpImageCallback done) {
  Http* http = of(owner.world());
  if (!http) {
    owner.world().log("HTTP: no Http subsystem (registerNet) for " + url);
    return 0;
  }
  return http->begin(owner, url, true, nullptr, std::move(done));
}

void Http::cancel(World& world, HttpRequestId id) {
  Http* http = of(world);
  if (!http) return;
  if (auto d = http->decoding_.find(id); d != http->decoding_.end()) {
    http->abandoned_.push_back(std::move(d->second.result));
    http->decoding_.erase(d);
    return;
  }
  auto it = http->requests_.find(id);
  if (it == http->requests_.end()) return;
  if (it->second.started && http->transport_) http->transport_->cancel(id);
  http->requests_.erase(it);
}

void Http::setBackgroundDecoding(World& world, bool background) {
  if (Http* http = of(world)) http->backgroundDecoding_ = background;
}

void Http::setTransport(World& world, std::unique_ptr<HttpTransport> transport) {
  Http* http = of(world);
  if (!http) {
    world.log("HTTP: no Http subsystem (registerNet) to take a transport");
    return;
  }
  for (auto& [id, r] : http->requests_) {
    if (!r.started) continue;
    if (http->transport_) http->transport_->cancel(id);
    r.started = false;
    http->failedEarly_.push_back({id, 0, {}, "transport replaced"});
  }
  http->transport_ = std::move(transport);
}

HttpRequestId Http::begin(Component& owner, const std::string& url, bool picture,
                          HttpTextCallback onText, HttpImageCallback onImage, bool statusOnly) {
  HttpRequestId id = nextId_++;
  Request r;
  r.owner = owner.handle();
  r.url = url;
  r.picture = picture;
  r.statusOnly = statusOnly;
  r.limits = HttpLimits::fromConfig(owner.world().config());
  r.onText = std::move(onText);
  r.onImage = std::move(onImage);
  if (std::string why = checkAddress(url); !why.empty()) {
    failedEarly_.push_back({id, 0, {}, why});
  } else if (owner.world().device().refusesReservedHosts() && hasReservedHost(url)) {
    failedEarly_.push_back(
        {id, 0, {}, "not requested: " + hostOf(url) + " is a reserved name that never resolves"});
  } else if (!transport_) {
    failedEarly_.push_back({id, 0, {}, "no HTTP transport"});
  } else {
    HttpTransferRequest t;
    t.url = url;
    t.connectTimeout = r.limits.connectTimeout;
    t.timeout = r.limits.timeout;
    t.maxBytes = picture ? r.limits.maxImageBytes : r.limits.maxTextBytes;
    t.statusOnly = statusOnly;
    transport_->start(id, t);
    r.started = true;
  }
  requests_.emplace(id, std::move(r));
  return id;
}

void Http::dropDeadOwners() {
  for (auto it = decoding_.begin(); it != decoding_.end();) {
    if (it->second.request.owner) {
      ++it;
      continue;
    }
    abandoned_.push_back(std::move(it->second.result));
    it = decoding_.erase(it);
  }
  for (auto it = requests_.begin(); it != requests_.end();) {
    if (it->second.owner) {
      ++it;
      continue;
    }
    if (it->second.started && transport_) transport_->cancel(it->first);
    it = requests_.erase(it);
  }
}

void Http::lateUpdate(World& world) {
  // Decodes of dropped requests are let go of once done, never waited for here.
  abandoned_.erase(std::remove_if(abandoned_.begin(), abandoned_.end(),
                                  [](std::future<Decoded>& f) {
                                    return f.wait_for(std::chrono::seconds(0)) ==
                                           std::future_status::ready;
                                  }),
                   abandoned_.end());
  if (requests_.empty() && decoding_.empty()) return;
  dropDeadOwners();
  finishDecodes();
  if (requests_.empty()) return;
  std::vector<HttpTransferResult> done;
  done.swap(failedEarly_);
  if (transport_) transport_->poll(world.time().realDelta, done);
  // One at a time: a callback may cancel, or destroy the owner of, a request later in `done`.
  for (auto& result : done) {
    auto it = requests_.find(result.id);
    if (it == requests_.end()) continue;
    Request request = std::move(it->second);
    requests_.erase(it);
    complete(world, result.id, request, result);
  }
}

void Http::finishDecodes() {
  // Completions may cancel other requests or destroy owners: collect the ready ids first.
  std::vector<HttpRequestId> ready;
  for (auto& [id, d] : decoding_)
    if (d.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      ready.push_back(id);
  for (HttpRequestId id : ready) {
    auto it = decoding_.find(id);
    if (it == decoding_.end()) continue;
    Decoding d = std::move(it->second);
    decoding_.erase(it);
    if (!d.request.owner) continue;
    Decoded decoded = d.result.get();
    HttpImageResult r;
    r.url = std::move(d.request.url);
    r.status = d.status;
    r.image = std::move(decoded.image);
    r.error = std::move(decoded.error);
    r.ok = r.error.empty();
    if (d.request.onImage) d.request.onImage(std::move(r));
  }
}

void Http::complete(World& world, HttpRequestId id, Request& request, HttpTransferResult& result) {
  if (!request.owner) return;
  std::string error = std::move(result.error);
  if (error.empty() && (result.status < 200 || result.status >= 300))
    error = "HTTP " + std::to_string(result.status);
  size_t cap = request.picture ? request.limits.maxImageBytes : request.limits.maxTextBytes;
  if (request.statusOnly)
    result.body.clear();  // never looked at, whatever a transport kept
  else if (error.empty() && result.body.size() > cap)
    error = "body larger than " + std::to_string(cap) + " bytes";

  if (!request.picture) {
    HttpTextResult r;
    r.ok = error.empty();
    r.url = std::move(request.url);
    r.status = result.status;
    if (r.ok) r.text = std::move(result.body);
    r.error = std::move(error);
    if (request.onText) request.onText(std::move(r));
    return;
  }
  int w = 0, h = 0;
  std::shared_ptr<ImageCodec> codec = world.sharedImageCodec();
  if (error.empty() && checkPictureHeader(result.body, request.limits.maxImageSide, w, h, error) &&
      !codec)
    error = "no picture decoder";
  if (error.empty() && backgroundDecoding_) {
    Decoding d;
    d.status = result.status;
    d.result = std::async(std::launch::async, [codec, bytes = std::move(result.body), w, h] {
      Decoded out;
      decodeChecked(*codec, bytes, w, h, out.image, out.error);
      return out;
    });
    d.request = std::move(request);
    decoding_.emplace(id, std::move(d));
    return;
  }
  HttpImageResult r;
  r.url = std::move(request.url);
  r.status = result.status;
  if (error.empty()) decodeChecked(*codec, result.body, w, h, r.image, error);
  r.ok = error.empty();
  r.error = std::move(error);
  if (request.onImage) request.onImage(std::move(r));
}

}  // namespace ov
