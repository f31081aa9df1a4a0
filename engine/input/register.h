// Registers the input module with a World: the "UIHitTester" component class and the
// PointerDispatch subsystem; calling it again changes nothing. Registers the camera and
// physics modules too, which pointer events need; the render module (drawing order) is set
// up on its own.
#pragma once

namespace ov {

class World;

void registerInput(World& world);

}  // namespace ov
