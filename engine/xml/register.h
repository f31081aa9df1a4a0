// The xml module: documents read by position (xml.h). It has no components or subsystem.
#pragma once

namespace ov {
class World;
// Nothing to register today; here so that every module is set up the same way.
void registerXml(World& world);
}  // namespace ov
