// HTTP GET for text and for decoded pictures, completed on the main thread.
//
//   Http::getText(*this, url, [this](const HttpTextResult& r) {
//     if (r.ok) apply(r.text); else world().log("record: " + logText(r.error));
//   });
//
// A request belongs to the component that made it (its owner). Its completion is a callback
// run in frame phase 6 (Subsystem::lateUpdate), never inside the call that started it, and
// only while the owner exists: when the owner is destroyed the request is dropped, its
// transfer cancelled, and the callback never runs. A disabled owner, or one on an inactive
// object, still gets its completion. So the callback may capture its owner's `this`; any
// other object it touches should be reached through a handle.
//
// Safe by default: only http and https addresses (redirects too, enforced by the transport);
// no address with user info ("http://user:pass@host/"); the address policy of
// address_policy.h on the address every request and every redirect hop connects to (link-local,
// unspecified and multicast addresses never; loopback and private ones only when the config
// allows them; applied by the transport); at most 5 redirects; a connect time limit and an
// overall time limit; a size cap for text and for pictures; a cap on picture width and height
// and a budget for the decoded size of all downloaded pictures of a run, both checked on the
// picture's header before it is decoded. The limits come from the config:
//   "http.connectTimeout"        seconds, default 10
//   "http.timeout"               seconds, default 30
//   "http.maxTextBytes"          default 1 MiB
//   "http.maxImageBytes"         default 8 MiB
//   "http.maxImageSide"          pixels, default and at most 2048
//   "http.pictureBudget"         bytes of decoded RGBA, default and at most 32 MiB
//   "http.allowLocalAddresses"   true lets requests reach loopback and private addresses
//                                (the sample publisher server); default false
// With the device's refuseReservedHosts on (desktop and browser runs, device.h), an address at
// a reserved host (reserved_host.h: the shipped config's placeholder publisher) fails at once
// with "not requested: ..." and no transfer is started.
// Every failure (no such host, refused, an address the policy refuses, HTTP status outside
// 200-299, timed out, over a cap or the budget, a bad picture, an unsupported address)
// completes the request with ok == false and a reason in `error`; nothing here throws, and the
// only log line is for a World without Http. The reason may quote the address or a server's
// words: callers log it through logText (engine/core/log_text.h).
//
// Pictures are PNG or JPEG, decoded with the World's ImageCodec (World::setImageCodec). The
// header (format, width and height within the cap, decoded size within what is left of the
// budget) is checked on the main thread when the bytes arrive; a picture that passes takes
// its width x height x 4 bytes from the budget, given back if its decode fails or its request
// is dropped, kept otherwise (downloaded pictures live for the run). The decoded pixels are
// the only copy: the compressed bytes are freed once decoded, and the pixels are handed to the
// callback to keep (Texture::fromImage takes them without a copy). The decode runs inline by
// default, so headless runs stay deterministic; with setBackgroundDecoding (the desktop game)
// it runs on the one long-lived worker thread of picture_decoder.h and the completion comes
// in the first frame after it is done: the frame loop never waits on a decode. A request whose
// owner goes away while its picture decodes is dropped at once; its decode finishes unseen.
//
// Costs: starting a request is O(log n); a frame polls the transport once, collects finished
// decodes and scans the requests in flight once for destroyed owners, O(n).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/image.h"
#include "engine/core/picture_size.h"
#include "engine/core/subsystem.h"
#include "engine/net/picture_decoder.h"
#include "engine/net/transport.h"

namespace ov {

class Component;
class Config;
class World;

using HttpRequestId = uint64_t;  // 0 is no request

struct HttpTextResult {
  bool ok = false;
  std::string url;
  int status = 0;     // HTTP status, 0 when no answer arrived
  std::string text;   // the body, as received (not trimmed)
  std::string error;  // why it failed, for the log ("HTTP 404", "timed out ...")
};

struct HttpImageResult {
  bool ok = false;
  std::string url;
  int status = 0;
  Image image;  // decoded RGBA pixels when ok
  std::string error;
};

using HttpTextCallback = std::function<void(HttpTextResult)>;
using HttpImageCallback = std::function<void(HttpImageResult)>;

// The limits a request runs under, read from the config when it starts.
struct HttpLimits {
  static constexpr int kMaxImageSide = 2048;                     // the most a config may give
  static constexpr size_t kMaxPictureBudget = size_t(32) << 20;  // likewise

  float connectTimeout = 10;
  float timeout = 30;
  size_t maxTextBytes = 1 << 20;
  size_t maxImageBytes = 8 << 20;
  int maxImageSide = kMaxImageSide;
  size_t pictureBudget = kMaxPictureBudget;
  bool allowLocalAddresses = false;

  static HttpLimits fromConfig(const Config& config);
};

class Http : public Subsystem {
 public:
  Http() = default;
  ~Http() override;

  // The World's Http, or nullptr when registerNet did not run.
  static Http* of(World& world);

  // Starts a GET for text owned by `owner`. Returns the request's id, or 0 (with a log line)
  // when the World has no Http subsystem. Completion: see the header comment.
  static HttpRequestId getText(Component& owner, const std::string& url, HttpTextCallback done);
  // Starts a GET whose only answer is its final status, for a probe: the transfer ends when
  // the final response's status and headers are in, however long or endless its body, and
  // the body is never read into memory (HttpTextResult::text stays empty; no size cap
  // applies). ok for a status in 200-299, as for getText; the time limits apply as usual.
  static HttpRequestId getStatus(Component& owner, const std::string& url, HttpTextCallback done);
  // Starts a GET for a PNG or JPEG picture owned by `owner`.
  static HttpRequestId getImage(Component& owner, const std::string& url, HttpImageCallback done);
  // Drops a request at once: its transfer is cancelled and its callback never runs.
  static void cancel(World& world, HttpRequestId id);

  // Plugs in the transport (headless: FakeHttpTransport; desktop: the libcurl one). Requests
  // in flight on the old transport complete with the error "transport replaced". Without a
  // transport every request fails with "no HTTP transport".
  static void setTransport(World& world, std::unique_ptr<HttpTransport> transport);
  HttpTransport* transport() const { return transport_.get(); }

  // Decode downloaded pictures on a thread of their own (true) or inline in the frame that
  // receives them (false, the default).
  static void setBackgroundDecoding(World& world, bool background);

  // Requests started and not yet completed or dropped (pictures being decoded included).
  size_t inFlight() const { return requests_.size() + decoding_.size(); }
  // Bytes of the picture budget taken by the run's downloaded pictures (decoding ones too).
  size_t pictureBytes() const { return pictureBytes_; }
  // The worker that decodes in the background (tests).
  const PictureDecoder& decoder() const { return decoder_; }

  void lateUpdate(World& world) override;

 private:
  struct Request {
    Handle<Component> owner;
    std::string url;
    bool picture = false;
    bool statusOnly = false;
    HttpLimits limits;
    HttpTextCallback onText;
    HttpImageCallback onImage;
    bool started = false;  // handed to the transport
  };
  struct Decoding {
    Request request;
    int status = 0;
    size_t reserved = 0;  // bytes of the budget it holds
  };
  HttpRequestId begin(Component& owner, const std::string& url, bool picture,
                      HttpTextCallback onText, HttpImageCallback onImage, bool statusOnly = false);
  void dropDeadOwners();
  void complete(World& world, HttpRequestId id, Request& request, HttpTransferResult& result);
  void finishDecodes();
  void dropDecode(std::map<HttpRequestId, Decoding>::iterator it);
  // Takes `bytes` from the budget; false with the reason in `err` when too few are left.
  bool reserve(size_t bytes, int w, int h, const HttpLimits& limits, std::string& err);
  void giveBack(size_t bytes) { pictureBytes_ -= std::min(bytes, pictureBytes_); }

  std::unique_ptr<HttpTransport> transport_;
  std::map<HttpRequestId, Request> requests_;
  std::map<HttpRequestId, Decoding> decoding_;  // pictures on the decoder's thread
  std::map<HttpRequestId, size_t> abandoned_;   // dropped while decoding: bytes held
  size_t pictureBytes_ = 0;                     // see pictureBytes()
  bool backgroundDecoding_ = false;
  std::vector<HttpTransferResult> failedEarly_;  // refused before reaching the transport
  HttpRequestId nextId_ = 1;
  PictureDecoder decoder_;  // last: its thread ends before the rest goes
};

}  // namespace ov
