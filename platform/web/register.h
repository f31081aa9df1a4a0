// The browser's HTTP transport (fetch_transport.h) for the web build.
#pragma once

namespace ov {
class World;
// Plugs a FetchHttpTransport into the World's Http (registerNet must have run).
void useFetchTransport(World& world);
}  // namespace ov
