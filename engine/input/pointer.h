// The pointer as behaviours read it for themselves each frame (a dragged tool does its own
// containment test): position in world units and the button's edges. Each call reads
// World::input(), which the platform fills before the frame; none tests the time scale.
#pragma once

#include "engine/core/math.h"

namespace ov {

class World;

// The pointer in world units through the main camera (Camera::main; the reference camera
// at the origin when the scene has none). z is the camera's z. One name lookup.
Vec3 worldPointer(World& world);
// The primary pointer went down / went up in this frame, or is down now.
bool pointerWentDown(World& world);
bool pointerWentUp(World& world);
bool pointerHeld(World& world);

}  // namespace ov
