/*
 * Makes a FetchHttpTransport and hands its ownership to the World's Http subsystem.
 */
#include "platform/web/register.h"

#include <memory>

#include "engine/net/http.h"
#include "platform/web/fetch_transport.h"

namespace ov {

void useFetchTransport(World& world) {
  Http::setTransport(world, std::make_unique<FetchHttpTransport>());
}

}  // namespace ov
