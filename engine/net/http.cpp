#include "engine/net/http.h"

#include <algorithm>
#include <cctype>

#include "engine/core/component.h"
#include "engine/core/config.h"
#include "engine/core/reserved_host.h"
#include "engine/core/world.h"
#include "engine/net/address_policy.h"

namespace ov {

namespace {

// Only s is lowered, so prefix must be given in lower case.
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
  if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://"))
    return "unsupported address (only http and https): " + url;
  if (hasUserInfo(url)) return kUserInfoRefused;
  return "";
}

// "16 MiB", "2.5 MiB", "48 KiB": a size for a reason.
std::string sizeText(size_t bytes) {
  if (bytes < (size_t(1) << 20)) return std::to_string((bytes + 512) >> 10) + " KiB";
  const size_t tenths = (bytes * 10 + (size_t(1) << 19)) >> 20;
  return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") +
         " MiB";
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

// A positive number from the config; `fallback` when absent, not a number or not positive.
double positive(const Config& config, const std::string& key, double fallback) {
  double v = config.get<double>(key, fallback);
  // NaN fails the comparison and infinity fails the upper bound, so both give the fallback, as do
  // 0 and negative numbers.
  return v > 0 && v < 1e15 ? v : fallback;
}

}  // namespace

HttpLimits HttpLimits::fromConfig(const Config& config) {
  HttpLimits l;
  l.connectTimeout = float(positive(config, "http.connectTimeout", l.connectTimeout));
  l.timeout = float(positive(config, "http.timeout", l.timeout));
  l.maxTextBytes = size_t(positive(config, "http.maxTextBytes", double(l.maxTextBytes)));
  l.maxImageBytes = size_t(positive(config, "http.maxImageBytes", double(l.maxImageBytes)));
  l.maxImageSide = int(std::min<double>(positive(config, "http.maxImageSide", l.maxImageSide),
                                        HttpLimits::kMaxImageSide));
  l.pictureBudget = size_t(std::min<double>(
      positive(config, "http.pictureBudget", double(l.pictureBudget)), double(kMaxPictureBudget)));
  l.allowLocalAddresses = config.get<bool>("http.allowLocalAddresses", false);
  return l;
}

// A future from std::async with launch::async blocks in its destructor until its task ends, so
// destroying decoding_ and abandoned_ waits for the decodes still running.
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
    http->dropDecode(d);
    return;
  }
  auto it = http->requests_.find(id);
  if (it == http->requests_.end()) return;
  if (it->second.started && http->transport_) http->transport_->cancel(id);
  http->requests_.erase(it);
}

void Http::dropDecode(std::map<HttpRequestId, Decoding>::iterator it) {
  // The budget comes back when the decoder reports the job: its pixels may exist till then.
  abandoned_[it->first] = it->second.reserved;
  decoder_.cancel(it->first);
  decoding_.erase(it);
}

bool Http::reserve(size_t bytes, int w, int h, const HttpLimits& limits, std::string& err) {
  const size_t left = limits.pictureBudget - std::min(limits.pictureBudget, pictureBytes_);
  if (bytes > left) {
    err = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels needs " +
          sizeText(bytes) + " decoded, over the budget for downloaded pictures (" +
          sizeText(limits.pictureBudget) + " a run, " + sizeText(left) + " left)";
    return false;
  }
  pictureBytes_ += bytes;
  return true;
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
    // A request not started already has its failure queued, and a second one is not wanted.
    // Clearing started below keeps a later cancel from passing the old id to the new transport.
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
    t.allowLocalAddresses = r.limits.allowLocalAddresses;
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
    auto dead = it++;
    dropDecode(dead);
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
  if (requests_.empty() && decoding_.empty() && abandoned_.empty()) return;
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
  std::vector<PictureDecoder::Done> finished;
  decoder_.collect(finished);
  // One at a time: a completion may cancel other requests or destroy owners.
  for (PictureDecoder::Done& done : finished) {
    if (auto a = abandoned_.find(done.id); a != abandoned_.end()) {
      giveBack(a->second);
      abandoned_.erase(a);
      continue;
    }
    auto it = decoding_.find(done.id);
    if (it == decoding_.end()) continue;
    Decoding d = std::move(it->second);
    decoding_.erase(it);
    if (!done.error.empty() || !d.request.owner) giveBack(d.reserved);
    if (!d.request.owner) continue;
    HttpImageResult r;
    r.url = std::move(d.request.url);
    r.status = d.status;
    r.image = std::move(done.image);
    r.error = std::move(done.error);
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
  const size_t bytes = size_t(w) * size_t(h) * 4;
  if (error.empty()) reserve(bytes, w, h, request.limits, error);
  if (!error.empty()) {
    HttpImageResult r;
    r.url = std::move(request.url);
    r.status = result.status;
    r.error = std::move(error);
    if (request.onImage) request.onImage(std::move(r));
    return;
  }
  PictureDecoder::Job job{id, std::move(codec), std::move(result.body), w, h};
  if (backgroundDecoding_) {
    Decoding d;
    d.status = result.status;
    d.reserved = bytes;
    d.request = std::move(request);
    decoding_.emplace(id, std::move(d));
    decoder_.submit(std::move(job));
    return;
  }
  PictureDecoder::Done done = PictureDecoder::run(std::move(job));
  if (!done.error.empty()) giveBack(bytes);
  HttpImageResult r;
  r.url = std::move(request.url);
  r.status = result.status;
  r.image = std::move(done.image);
  r.error = std::move(done.error);
  r.ok = r.error.empty();
  if (request.onImage) request.onImage(std::move(r));
}

}  // namespace ov
