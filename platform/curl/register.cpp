#include "platform/curl/register.h"

#include <memory>

#include "engine/net/http.h"
#include "platform/curl/curl_transport.h"
#include "platform/curl/deferred_transport.h"

namespace ov {

void useCurlTransport(World& world) {
  // libcurl is opened after the first frame, when the first transfer goes out.
  Http::setTransport(world, std::make_unique<DeferredTransport>(
                                [] { return std::make_unique<CurlHttpTransport>(); }));
}

}  // namespace ov
