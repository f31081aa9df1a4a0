// The net module: HTTP for text and pictures (http.h) over a transport port (transport.h),
// with a table-driven fake (fake_http.h).
#pragma once

namespace ov {
class World;
// Adds the Http subsystem (without a transport: the app plugs one in with
// Http::setTransport). Calling it again adds nothing.
void registerNet(World& world);
}  // namespace ov
