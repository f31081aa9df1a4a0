// The libcurl transport for desktop builds (curl_transport.h).
#pragma once

namespace ov {
class World;
// Plugs a CurlHttpTransport into the World's Http (registerNet must have run).
void useCurlTransport(World& world);
}  // namespace ov
