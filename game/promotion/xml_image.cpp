/*
 * Shows a downloaded promotion picture, or deactivates its object at creation when it cannot. A
 * tap closes it and opens the store page.
 */
#include "game/promotion/xml_image.h"

#include "engine/render/sprite_renderer.h"
#include "game/promotion/load_xml_image.h"
#include "game/promotion/store_link.h"
#include "game/promotion/test_connect.h"

namespace ov {

void XmlImage::describe(Describe<XmlImage>& d) {
  d.field("myXmlImage", &XmlImage::myXmlImage);
  d.field("isFirst", &XmlImage::isFirst);
  d.method("gotoLink", &XmlImage::gotoLink);
  d.method("DestroyXmlImage", &XmlImage::DestroyXmlImage);
}

std::string XmlImage::chosenId() const {
  const LoadXmlImage* l = loadXmlImage.get();
  if (!l || !(isFirst ? l->mySprite : l->mySpriteEnd)) return {};
  return isFirst ? l->GooglePlayId : l->GooglePlayIdEnd;
}

void XmlImage::onCreate() {
  World& w = world();
  if (auto* l = LoadXmlImage::Of(w)) loadXmlImage = l->handle<LoadXmlImage>();
  TestConnect* t = TestConnect::Of(w);
  if (t) Testconnect = t->handle<TestConnect>();
  // The order matters: a missing t is caught before it is used, and InternetConnect may clear
  // Connected, so it runs before Connected is read.
  if (!t || !t->InternetConnect() || !t->Connected || chosenId().empty()) {
    gameObject().setActive(false);
    return;
  }
  // A non-empty chosenId has already shown that the loader and the chosen sprite exist, so neither
  // is tested again.
  if (auto* r = myXmlImage.get())
    r->sprite = isFirst ? loadXmlImage.get()->mySprite : loadXmlImage.get()->mySpriteEnd;
}

void XmlImage::gotoLink() {
  const std::string id = chosenId();
  // Without an id the popup stays open. A malformed id still closes it, and openStorePage then
  // only logs.
  if (id.empty()) return;
  world().destroy(gameObject());
  openStorePage(world(), id);
}

void XmlImage::DestroyXmlImage() {
  world().destroy(gameObject());
}

}  // namespace ov
