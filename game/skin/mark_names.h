// The marks that the contact treatments look for on the face, and the small steps they share:
// reading a mark's number from its name, fading its sprite, destroying its hint.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace ov {

inline constexpr const char* kPimpleName = "vetbenh";  // "vetbenh1" ... "vetbenh5"
inline constexpr const char* kPimpleTag = "vetbenh";
inline constexpr const char* kRedMarkName = "vetdo";  // "vetdo1" ... "vetdo5"
inline constexpr const char* kRedMarkTag = "vetdo";
inline constexpr int kMarksPerStep = 5;

// i for a name that is `prefix` followed by the single digit i (1 ... 5), else 0. O(length).
int markNumber(const std::string& name, const std::string& prefix);

// Lowers the alpha of the object's sprite colour by `step` (red, green and blue kept). True
// when the alpha is then at most `goneAt`; false, and nothing changed, without a renderer.
bool fadeSprite(GameObject& object, float step, float goneAt);

// Destroys hint i (entry i - 1) when the entry exists and still names a live object.
void destroyHint(World& world, const std::vector<Handle<GameObject>>& hints, int i);

}  // namespace ov
