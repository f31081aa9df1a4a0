// A record of one drawn frame, for the floor benchmark (bench/floor): the window's size, the
// letterbox clip and every picture in drawing order, with each texture's pixels as a PNG.
//
// Folder layout:
//   frame.txt   "window W H", "clip X Y W H", then one line per picture:
//               "picture FILE SX SY SW SH DX DY DW DH ANGLE MIRRORED R G B A"
//               (the source rectangle in rows from the top, the destination before rotation
//               in window pixels, degrees clockwise, 0/1, colour and alpha modulation 0-255)
//   N.png       the pixels of the N-th distinct texture, rows from the top
//
// Costs: one PNG encode per distinct texture; meant for a one-off run, not for play.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/scene_drawer.h"

namespace ov {

// Writes the record into `dir` (made when missing); false with a message in `err`.
bool writeFrameRecord(const std::string& dir, int width, int height, const SDL_Rect& clip,
                      const std::vector<DrawnPicture>& pictures, std::string& err);

}  // namespace ov
