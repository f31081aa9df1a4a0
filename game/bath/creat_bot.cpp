/*
 * Places, replaces and counts the soap bubbles, then closes the soap step. Contacts with points
 * create or remove bubbles, and onUpdate counts the tagged ones separately, so no counter has to
 * follow each change. finishStep sets CreatEff to stop the counting and FinishHelp to let later
 * releases hide the soap again.
 */
#include "game/bath/creat_bot.h"

#include <string>

#include "engine/physics/collider.h"
#include "game/common/moves.h"
#include "game/common/mute.h"
#include "game/tools/active_to_play.h"
#include "game/tools/drap_item.h"

namespace ov {

namespace {
const std::string kPoint = "BotPos";
const std::string kBubbleTag = "bubbleTag";
constexpr double kSamePlace = 1e-10;  // squared distance below which two positions are equal

// The limit applies to the squared distance: points 0.000005 apart give 2.5e-11 and match, points
// 0.001 apart give 1e-6 and do not.
bool samePlace(Vec3 a, Vec3 b) {
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return dx * dx + dy * dy + dz * dz < kSamePlace;
}

// The name is where a bubble's kind is kept: kind 2 gives "bubble2", which a later contact
// compares with the current soap.
std::string bubbleName(int kind) {
  return "bubble" + std::to_string(kind);
}
}  // namespace

void CreatBot::describe(Describe<CreatBot>& d) {
  d.field("indexBot", &CreatBot::indexBot);
  d.field("boteff", &CreatBot::boteff);
  d.field("eff", &CreatBot::eff);
  d.field("FinishHelp", &CreatBot::FinishHelp);
  d.field("Voisen", &CreatBot::Voisen);
  d.field("CreatEff", &CreatBot::CreatEff);
  d.method("SetIndex", &CreatBot::SetIndex);
}

void CreatBot::SetIndex(int index) {
  indexBot = index;
}

GameObject* CreatBot::GetBubbleInPos(Vec3 pos) const {
  for (GameObject* bubble : world().findAllWithTag(kBubbleTag))
    if (samePlace(bubble->position(), pos)) return bubble;
  return nullptr;
}

void CreatBot::onContactBegin(Collider& other) {
  GameObject& point = other.gameObject();
  if (point.name() != kPoint) return;
  const Vec3 p = point.position();
  World& w = world();
  if (GameObject* bubble = GetBubbleInPos(p)) {
    if (bubble->name() != bubbleName(indexBot)) w.destroy(*bubble);
    // Returning for either kind means one contact never both removes and places a bubble.
    return;
  }
  // The range tests must come before the indexing. With three templates, -1 and 3 both end in the
  // log line.
  if (indexBot < 0 || size_t(indexBot) >= boteff.size() || !boteff[size_t(indexBot)]) {
    w.log("CreatBot: no bubble template " + std::to_string(indexBot));
    return;
  }
  if (GameObject* bubble = w.instantiate(*boteff[size_t(indexBot)], p, 0.0f)) {
    bubble->setName(bubbleName(indexBot));
    // GetBubbleInPos and the count in onUpdate both find bubbles by this tag; without it the point
    // would look empty.
    bubble->setTag(kBubbleTag);
  }
}

void CreatBot::onUpdate() {
  World& w = world();
  if (paused(w) || CreatEff) return;
  // The count must match exactly: 25 or 27 bubbles leave the step open.
  if (w.findAllWithTag(kBubbleTag).size() != kBubbles) return;
  finishStep();
}

void CreatBot::finishStep() {
  World& w = world();
  playStepDone(w);
  CreatEff = true;
  spawnEffect(w, eff.get());
  if (ActiveToPlay* shower = Voisen.get()) shower->Active();
  DrapItem* tool = gameObject().getComponent<DrapItem>();
  sendToolHome(tool);  // the hints are not touched on the way home, so they can go after
  if (tool) tool->Help1 = tool->Help2 = {};
  if (auto* wake = gameObject().getComponent<ActiveToPlay>()) wake->Help = {};
  gameObject().setActive(false);
  FinishHelp = true;
}

void CreatBot::onRelease() {
  if (FinishHelp) hideSoap();
}

void CreatBot::hideSoap() {
  sendToolHome(&gameObject());
  gameObject().setActive(false);
}

}  // namespace ov
