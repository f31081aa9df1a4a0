/*
 * Turns a picture address into a named texture and reports success or failure through a single
 * callback.
 */
#include "game/promotion/picture_download.h"

#include "engine/core/world.h"
#include "engine/net/http.h"
#include "engine/render/texture.h"
#include "game/policy/record_text.h"

namespace ov {

std::string pictureNameFor(const std::string& url) {
  std::string path = url.substr(0, url.find_first_of("?#"));
  size_t slash = path.rfind('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  return file.substr(0, file.rfind('.'));
}

void downloadPicture(Component& owner, const std::string& url, PictureDone done) {
  if (!fetchableAddress(url)) {
    done(nullptr, "skipped address '" + url + "' (only http and https)");
    return;
  }
  std::string name = pictureNameFor(url);
  Http::getImage(owner, url, [done = std::move(done), name](HttpImageResult r) {
    if (!r.ok) return done(nullptr, r.error);
    std::shared_ptr<Texture> t = Texture::fromImage(std::move(r.image));
    if (!t) return done(nullptr, "picture cannot be a texture");
    t->setName(name);
    done(std::move(t), "");
  });
}

}  // namespace ov
