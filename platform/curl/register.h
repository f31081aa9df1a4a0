// The libcurl transport for desktop builds (curl_transport.h).
#pragma once

namespace ov {
class World;
// Plugs a CurlHttpTransport into the World's Http (registerNet must have run), made (and
// libcurl opened) after the first frame, once a transfer is asked for (deferred_transport.h).
void useCurlTransport(World& world);
}  // namespace ov
