/*
 * Calls the register function of each engine module included here on the given World. setupWorld
 * runs it before registerGame. A new module needs both its include and a call in setupEngine.
 */
#include "app/setup.h"

#include "engine/ads/register.h"
#include "engine/anim/register.h"
#include "engine/audio/register.h"
#include "engine/camera/register.h"
#include "engine/core/world.h"
#include "engine/fx/register.h"
#include "engine/input/register.h"
#include "engine/net/register.h"
#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "engine/xml/register.h"

namespace ov {

void setupEngine(World& world) {
  registerCamera(world);
  registerRender(world);
  registerPhysics(world);
  registerInput(world);
  registerAnim(world);
  registerFx(world);
  registerAudio(world);
  registerNet(world);
  registerXml(world);
  registerAds(world);
}

}  // namespace ov
