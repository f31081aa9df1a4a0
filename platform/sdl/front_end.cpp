/*
 * Runs the desktop window: starts SDL, turns its events into the world's input, and sends the
 * world's state to the screen and the sound device. In a frame, events come first so that the
 * world steps on fresh input, then sound and drawing follow the stepped world. Two fits of the
 * view are kept apart, pointerFit_ in window coordinates for events and drawFit_ in output pixels
 * for drawing, because they differ on a high-density screen. The mixer does not exist until
 * something was presented, so code that uses it must accept null.
 */
#include "platform/sdl/front_end.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/ads/ads.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "platform/sdl/scene_drawer.h"

namespace ov {

namespace {

int clampSide(int v) {
  return v < WindowOptions::kMinSide ? WindowOptions::kMinSide
                                     : (v > WindowOptions::kMaxSide ? WindowOptions::kMaxSide : v);
}

SDL_Rect clipOf(const WindowBox& b) {
  const int x0 = static_cast<int>(std::lround(b.x)), y0 = static_cast<int>(std::lround(b.y));
  const int x1 = static_cast<int>(std::lround(b.x + b.w));
  const int y1 = static_cast<int>(std::lround(b.y + b.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

bool isRealDisplay(const char* current, const char* requested) {
  if (!current) return false;
  const std::string d = current;
  if (d != "offscreen" && d != "dummy") return true;
  // A driver without a screen only when it was asked for by name.
  const std::string asked = requested ? requested : "";
  // Found anywhere in the list: "x11,offscreen" accepts a fall back to offscreen.
  return asked.find(d) != std::string::npos;
}

std::unique_ptr<FrontEnd> FrontEnd::open(World& world, const WindowOptions& options,
                                         std::string& err) {
  std::unique_ptr<FrontEnd> fe(new FrontEnd(world));
  // A failed create() may leave SDL started or a window open; the destructor, run as fe goes,
  // releases just what was made.
  if (!fe->create(options, err)) return nullptr;
  return fe;
}

bool FrontEnd::create(const WindowOptions& o, std::string& err) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    err = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // Set before the other steps, so that a failure in one of them still ends in SDL_Quit.
  sdlStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!isRealDisplay(driver, SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
    err = std::string("no display (SDL found only its '") + (driver ? driver : "") +
          "' video driver; set DISPLAY, or SDL_VIDEODRIVER=offscreen to run without a screen)";
    return false;
  }
  // SDL reads this hint when a texture is created, so it has to be set before the first one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             clampSide(o.width), clampSide(o.height),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    err = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  const Uint32 sync = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | sync);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    err = std::string("no renderer: ") + SDL_GetError();
    return false;
  }
  SDL_GetRendererInfo(renderer_, &info_);
  // Without a request for vsync the flag is cleared, so vsync() does not report it whatever the
  // renderer claims.
  if (!o.vsync) info_.flags &= ~static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC);
  textures_ =
      std::make_unique<TextureCache>(renderer_, [this](const std::string& l) { world_.log(l); });
  // softwareRenderer() reads info_, which must be filled by now.
  canvas_ = std::make_unique<FrameCanvas>(renderer_, !softwareRenderer());
  const char* report = std::getenv("OVELSPIRE_REPORT_PRESENT");
  reportPresent_ = report && std::string(report) == "1";
  // The sound device opens after the first present (present()): the first frame draws without
  // it, and opening one can take long on some systems.
  soundWanted_ = o.sound;
  return true;
}

// The canvas and the cache go before the renderer, since destroying a renderer frees its textures
// and theirs would then be released too late. The renderer goes before its window, and SDL last.
// Each step copes with a create() that stopped halfway.
FrontEnd::~FrontEnd() {
  mixer_.reset();
  canvas_.reset();
  textures_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_ && !leaveForExit_) SDL_Quit();
}

// Also keeps a later present() from opening the sound device.
void FrontEnd::leaveForExit() {
  leaveForExit_ = true;
  if (mixer_) mixer_->leaveDeviceOpen();
}

// The size, the fit and the advert layout are taken once, so all events of one poll are mapped
// alike. After a close the loop still empties the queue.
bool FrontEnd::pollEvents() {
  InputState& in = world_.input();
  pointerState_.beginFrame(in);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  pointerFit_ = fitView(world_, static_cast<float>(ww), static_cast<float>(wh));
  const AdLayout ads = layoutAds(Ads::testNetwork(world_), pointerFit_.box);
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT ||
        (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
      open = false;
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
      canvas_->exposed();
    } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
      // The kept picture may be lost, so it is both drawn whole by the next update and shown even
      // if no picture changed.
      canvas_->invalidate();
      canvas_->exposed();
    } else if (isBackKey(e)) {
      in.backDown = true;
    } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
      toggleFullscreen();
    } else if (auto p =
                   pointerSource_.translate(e, static_cast<float>(ww), static_cast<float>(wh))) {
      handlePointer(*p, ads);
    }
  }
  return open;
}

// A press taken by an advert holds the pointer: everything up to and including its release stays
// away from the world, even when dragged off the advert. Other events reach the world in screen
// coordinates of the fitted view.
void FrontEnd::handlePointer(const PointerEvent& p, const AdLayout& ads) {
  using Kind = PointerEvent::Kind;
  if (p.kind == Kind::Down && adPointer_.press(ads, p.at)) return;
  if (adPointer_.holding()) {
    if (p.kind == Kind::Up) adPointer_.release(Ads::testNetwork(world_), ads, p.at);
    return;
  }
  pointerState_.apply(p.kind, pointerFit_.toScreen(p.at), world_.input());
}

void FrontEnd::mix() {
  if (!mixer_) return;
  if (AudioSystem* audio = AudioSystem::of(world_)) mixer_->sync(audio->voices(), audio->paused());
}

void FrontEnd::draw() {
  // The textures the last frame replaced go now: until here its list could still be drawn.
  textures_->endFrame();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // A new output size (resize, full screen) gets a viewport of the whole output again, and
  // pictures are scaled afresh for it.
  if (w != outputW_ || h != outputH_) {
    // Scaled copies were made for the old size, so they are dropped before buildFrame() asks for
    // pictures.
    SDL_RenderSetViewport(renderer_, nullptr);
    textures_->dropScaledCopies();
    outputW_ = w;
    outputH_ = h;
  }
  drawFit_ = fitView(world_, static_cast<float>(w), static_cast<float>(h));
  clip_ = clipOf(drawFit_.box);
  const bool software = softwareRenderer();
  buildFrame(*textures_, world_, drawFit_, clip_, w, h,
             layoutAds(Ads::testNetwork(world_), drawFit_.box), !software, frame_, record_);
  // Recording serves one draw; the caller's vector is not touched by later ones.
  record_ = nullptr;
  drawn_ = static_cast<int>(frame_.items.size());
  canvas_->update(frame_);
  // Counted before the test, so the first prune comes with the 60th draw.
  if (++frames_ % 60 == 0) textures_->prune();
}

void FrontEnd::present() {
  // A still frame stops here, so the report and the sound device wait for a present that really
  // happened.
  if (!canvas_->present()) return;
  if (reportPresent_) {
    reportPresent_ = false;
    std::fputs("presented\n", stdout);
    // Output to a pipe is buffered, and a program waiting for the word would otherwise see it
    // late.
    std::fflush(stdout);
  }
  if (soundWanted_ && !mixer_ && !leaveForExit_)
    mixer_ = std::make_unique<Mixer>([this](const std::string& l) { world_.log(l); });
}

bool FrontEnd::frame(float dt) {
  // On a close the world is not stepped and nothing more is drawn.
  if (!pollEvents()) return false;
  world_.frame(dt);
  mix();
  draw();
  present();
  return true;
}

bool FrontEnd::readPixels(Image& out, std::string& err) {
  return canvas_->read(out, err);
}

bool FrontEnd::saveScreenshot(const std::string& file, std::string& err) {
  Image image;
  if (!readPixels(image, err)) return false;
  // The surface borrows image's pixels without copying them, so image must outlive it; freeing the
  // surface leaves them alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height,
                                                      32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    err = SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
  if (!ok) err = "cannot write " + file + ": " + IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}

void FrontEnd::toggleFullscreen() {
  // Asked of the window itself, so there is no flag of our own to fall out of step.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  // Saved before the switch, as afterwards the window would report its full-screen size.
  if (!full) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    world_.log(std::string("full screen: ") + SDL_GetError());
    return;
  }
  // Back in a window: not every video driver gives the window its size back, and the
  // renderer may keep the full-screen viewport; both are put back here.
  if (full && windowedW_ > 0 && windowedH_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
  SDL_RenderSetViewport(renderer_, nullptr);
}

}  // namespace ov
