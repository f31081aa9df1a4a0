/*
 * Gives the World's Http a newly made libcurl transport and its ownership.
 */
#include "platform/curl/register.h"

#include <memory>

#include "engine/net/http.h"
#include "platform/curl/curl_transport.h"

namespace ov {

void useCurlTransport(World& world) {
  Http::setTransport(world, std::make_unique<CurlHttpTransport>());
}

}  // namespace ov
