#include "engine/xml/register.h"

namespace ov {

void registerXml(World&) {}

}  // namespace ov
