#include "platform/headless/scenario.h"

namespace ov {

void ScenarioRunner::addAutoplay() {}

}  // namespace ov
