/*
 * Keeps two independent pairs of store id and picture, each filled by its own hand-off. The id is
 * written immediately and the sprite only when the download ends, so a reader has to test the
 * sprite before using the pair.
 */
#include "game/promotion/load_xml_image.h"

#include "engine/core/log_text.h"
#include "engine/render/sprite.h"
#include "game/promotion/picture_download.h"

namespace ov {

void LoadXmlImage::describe(Describe<LoadXmlImage>& d) {
  d.field("GooglePlayId", &LoadXmlImage::GooglePlayId);
  d.field("mySprite", &LoadXmlImage::mySprite);
  d.field("mySpriteEnd", &LoadXmlImage::mySpriteEnd);
  d.field("GooglePlayIdEnd", &LoadXmlImage::GooglePlayIdEnd);
}

LoadXmlImage* LoadXmlImage::Of(World& world) {
  GameObject* o = world.find("LoadAdsApp");
  return o ? o->getComponent<LoadXmlImage>() : nullptr;
}

void LoadXmlImage::onCreate() {
  gameObject().setSurvivesLoads(true);
}

void LoadXmlImage::ParseDataServer(const std::string& parsedImageLink, const std::string& idTogo) {
  // An id without a picture is therefore a normal state, both during the download and after a
  // failed one.
  GooglePlayId = idTogo;
  downloadPicture(*this, parsedImageLink,
                  [this](std::shared_ptr<Texture> t, const std::string& error) {
                    if (!t) {
                      world().log("promotion picture: " + logText(error));
                      // mySprite is left untouched, so a picture from an earlier hand-off would
                      // stay, now beside the newer id.
                      return;
                    }
                    mySprite = Sprite::whole(std::move(t));
                  });
}

void LoadXmlImage::ParseDataServerEnd(const std::string& parsedImageLink,
                                      const std::string& idTogo) {
  // Separate fields let both downloads run at once and finish in either order.
  GooglePlayIdEnd = idTogo;
  downloadPicture(*this, parsedImageLink,
                  [this](std::shared_ptr<Texture> t, const std::string& error) {
                    if (!t) {
                      world().log("promotion picture: " + logText(error));
                      return;
                    }
                    mySpriteEnd = Sprite::whole(std::move(t));
                  });
}

}  // namespace ov
