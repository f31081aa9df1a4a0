/*
 * Writes one frame's draw list as text plus one PNG per distinct texture. writeFrameRecord() walks
 * the pictures in drawing order and saves a texture through savePng() when it first meets it, so a
 * failure part way leaves the files written so far in the folder.
 */
#include "platform/sdl/frame_record.h"

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "engine/render/texture.h"

namespace ov {

namespace {

bool savePng(const Texture& t, const std::string& file, std::string& err) {
  // The surface borrows the texture's pixels instead of copying them, so freeing it leaves them
  // alone. SDL asks for a non-const pointer, though saving only reads.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(t.rgba().data()), t.width(),
                                         t.height(), 32, t.pitch(), SDL_PIXELFORMAT_RGBA32);
  if (!s) return err = SDL_GetError(), false;
  const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
  if (!ok) err = "cannot write " + file + ": " + IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace

bool writeFrameRecord(const std::string& dir, int width, int height, const SDL_Rect& clip,
                      const std::vector<DrawnPicture>& pictures, std::string& err) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return err = "cannot make " + dir + ": " + ec.message(), false;
  std::ofstream out(fs::path(dir) / "frame.txt");
  if (!out) return err = "cannot write " + dir + "/frame.txt", false;
  out << "window " << width << ' ' << height << '\n';
  out << "clip " << clip.x << ' ' << clip.y << ' ' << clip.w << ' ' << clip.h << '\n';
  std::unordered_map<const Texture*, std::string> files;
  for (const DrawnPicture& p : pictures) {
    // Keyed by the texture's address: pictures sharing one texture share its file. The entry is
    // already counted when the name is made, so the first is 1.png.
    auto [it, fresh] = files.try_emplace(p.texture.get());
    if (fresh) {
      it->second = std::to_string(files.size()) + ".png";
      if (!savePng(*p.texture, (fs::path(dir) / it->second).string(), err)) return false;
    }
    out << "picture " << it->second << ' ' << p.src.x << ' ' << p.src.y << ' ' << p.src.w << ' '
        << p.src.h << ' ' << p.at.dst.x << ' ' << p.at.dst.y << ' ' << p.at.dst.w << ' '
        << p.at.dst.h << ' ' << p.at.angle << ' ' << (p.at.mirrored ? 1 : 0) << ' ' << int(p.r)
        << ' ' << int(p.g) << ' ' << int(p.b) << ' ' << int(p.a) << '\n';
  }
  if (!out) return err = "cannot write " + dir + "/frame.txt", false;
  return true;
}

}  // namespace ov
