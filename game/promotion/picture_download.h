// One promotion picture fetched through the engine's HTTP client and made a texture: the
// move every promotion loader makes. The address must be http or https; anything else
// (file:, ftp:, a relative path, an empty text) is never requested: the callback runs at
// once with the error "skipped address '<url>' (only http and https)". Otherwise the callback runs
// when the download ends (frame phase 6, only while `owner` lives), with the texture or nullptr and
// the reason.
//
// A downloaded texture is named after the address's file name without its extension
// ("http://host/sheets/zone_ac.png" -> "zone_ac"); sprites cut from it take that name. The
// texture is shared by everything that shows it: code that changes its pixels works on its
// own copy (SpriteRenderer::ownTexture, Texture::clone). The callers log the failures.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ov {

class Component;
class Texture;

using PictureDone = std::function<void(std::shared_ptr<Texture> texture, const std::string& error)>;

void downloadPicture(Component& owner, const std::string& url, PictureDone done);

// "zone_ac" for "http://host/sheets/zone_ac.png?x"; "" when the address has no file name.
std::string pictureNameFor(const std::string& url);

}  // namespace ov
