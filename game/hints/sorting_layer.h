// SortingLayer: puts an effect in its place in the drawing order and, when asked, ends it
// after a lifetime. Goes on an effect template (a prefab) so that each copy does it.
//
// Once, when its object is first active (onCreate):
//   1. with IsSortLayer: every renderer on the object itself (sprite renderers and particle
//      emitters alike) gets sorting order `layer` and sorting layer `layerName`, or
//      "Particle" when layerName is empty;
//   2. with IsDestroy: Kill is called by name timeLife seconds later; Kill destroys the
//      object.
//
// Choices of this class: renderers on child objects keep their own order (give them their
// own SortingLayer); a layer name the config does not know is drawn as "Default" by the
// renderer, which logs it once; Kill counts game time, so a pause holds the effect on
// screen.
#pragma once

#include <string>

#include "engine/core/world.h"

namespace ov {

class SortingLayer : public Behaviour {
 public:
  bool IsSortLayer = false;  // whether to set the drawing order
  std::string layerName;     // sorting layer; empty means "Particle"
  bool IsDestroy = false;    // whether the object ends after timeLife
  int layer = 0;             // sorting order within the layer
  float timeLife = 0;        // seconds until Kill, with IsDestroy

  static constexpr const char* kDefaultLayer = "Particle";  // used when layerName is empty

  static void describe(Describe<SortingLayer>& d);

  // Steps 1 and 2.
  void onCreate() override;
  // Destroys the object.
  void Kill();
};

}  // namespace ov
