// Registers the camera module with a World: the "Camera" component class. Calling it again
// changes nothing.
#pragma once

namespace ov {

class World;

void registerCamera(World& world);

}  // namespace ov
