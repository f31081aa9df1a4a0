// ShowEffJump: a one-shot wake button that also dresses the tool. A click (press and release
// over its collider) while the game runs:
//   1. plays the click through "BG";
//   2. the first time only: IsHelp set, NextItem's sprite := img, the ActiveToPlay on
//      NextItem's object woken (Active), myHelp destroyed when set.
// Later clicks only play the click. Nothing at all while the time scale is 0.
//
// Choices of this class: an empty img leaves the tool's picture as it is; NextItem without an
// ActiveToPlay on its object only gets the picture; an empty NextItem still latches.
#pragma once

#include <memory>

#include "engine/core/world.h"
#include "engine/render/sprite.h"

namespace ov {

class SpriteRenderer;

class ShowEffJump : public Behaviour {
 public:
  Handle<SpriteRenderer> NextItem;  // the tool's renderer; its object carries the ActiveToPlay
  std::shared_ptr<Sprite> img;      // the picture given to the tool at the first click
  bool IsHelp = false;              // latched by the first click; not scene data
  Handle<GameObject> myHelp;        // the button's hint, removed at the first click; may be empty

  static void describe(Describe<ShowEffJump>& d);

  void onClick() override;
};

}  // namespace ov
