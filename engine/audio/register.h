// The audio module: AudioSource ("AudioSource") and the AudioSystem that advances sources and
// holds the global pause. Calling it again on the same World changes nothing.
#pragma once

namespace ov {

class World;

void registerAudio(World& world);

}  // namespace ov
