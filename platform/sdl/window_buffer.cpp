/*
 * Finds out what the current OpenGL context's window system offers for the back buffer and wraps
 * it in a WindowBuffer. forRenderer() picks GLX or EGL, and that class's make() looks up the
 * calls, checks for a current context and reads the extension list before it builds an object. The
 * objects store function pointers but no display or surface: each call asks for the current ones,
 * so the window's context must be current whenever age() or show() runs.
 */
#include "platform/sdl/window_buffer.h"

#include <cstring>
#include <string>

namespace ov {

namespace {

// True when the space-separated list holds `name` as a whole word.
bool listed(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  // A match inside a longer name is passed over and the search goes on one character later, so
  // "GLX_EXT_buffer_age" isn't found in "GLX_EXT_buffer_age2". Reading p[n] stays within the
  // string, at worst on its terminator.
  for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

template <typename F>
F proc(const char* name) {
  // Nothing checks the signature: F must match the real function's parameters and calling
  // convention.
  return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// GLX: glXQueryDrawable(display, drawable, GLX_BACK_BUFFER_AGE_EXT, &age) and
// glXCopySubBufferMESA(display, drawable, x, y, w, h) (y up from the window's bottom).
class GlxBuffer : public WindowBuffer {
 public:
  using GetDisplay = void* (*)();
  using GetDrawable = unsigned long (*)();
  using QueryDrawable = void (*)(void*, unsigned long, int, unsigned int*);
  using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
  static constexpr int kBackBufferAge = 0x20F4;

  static std::unique_ptr<WindowBuffer> make() {
    using GetContext = void* (*)();
    using QueryContext = int (*)(void*, void*, int, int*);
    using QueryExtensions = const char* (*)(void*, int);
    constexpr int kScreen = 0x800C;
    auto getDisplay = proc<GetDisplay>("glXGetCurrentDisplay");
    auto getDrawable = proc<GetDrawable>("glXGetCurrentDrawable");
    auto getContext = proc<GetContext>("glXGetCurrentContext");
    auto queryContext = proc<QueryContext>("glXQueryContext");
    auto extensions = proc<QueryExtensions>("glXQueryExtensionsString");
    auto query = proc<QueryDrawable>("glXQueryDrawable");
    if (!getDisplay || !getDrawable || !getContext || !queryContext || !extensions || !query)
      return nullptr;
    void* display = getDisplay();
    void* context = getContext();
    if (!display || !context || !getDrawable()) return nullptr;
    int screen = 0;
    // glXQueryContext returns 0 on success. The screen is needed because GLX lists its extensions
    // per screen.
    if (queryContext(display, context, kScreen, &screen) != 0) return nullptr;
    const char* list = extensions(display, screen);
    const bool ages = listed(list, "GLX_EXT_buffer_age");
    // The list is consulted before the lookup because GLX may return a non-null address even for a
    // function the driver doesn't support.
    auto copy = listed(list, "GLX_MESA_copy_sub_buffer")
                    ? proc<CopySubBuffer>("glXCopySubBufferMESA")
                    : nullptr;
    // Either ability is enough for an object; the missing one is marked by a null pointer that
    // age() or show() tests.
    if (!ages && !copy) return nullptr;
    auto a = std::make_unique<GlxBuffer>();
    a->getDisplay_ = getDisplay;
    a->getDrawable_ = getDrawable;
    // glXQueryDrawable itself was found above, but without the extension it must not be asked for
    // the age, so it is dropped here.
    a->query_ = ages ? query : nullptr;
    a->copy_ = copy;
    return a;
  }
  bool showsRegions() const override { return copy_ != nullptr; }
  void show(SDL_Renderer* renderer, const std::vector<SDL_Rect>& rects, int height) override {
    SDL_RenderFlush(renderer);
    void* display = getDisplay_();
    const unsigned long drawable = getDrawable_();
    if (!copy_ || !display || !drawable) return;
    // Turns a top-down y into GLX's bottom-up one: in a window 600 high, a rectangle at y 100 and
    // 50 high starts at 600 - 100 - 50 = 450.
    for (const SDL_Rect& r : rects) copy_(display, drawable, r.x, height - r.y - r.h, r.w, r.h);
  }
  int age() override {
    if (!query_) return 0;
    void* display = getDisplay_();
    const unsigned long drawable = getDrawable_();
    if (!display || !drawable) return 0;
    // Starts at 0, so a query that writes nothing reads as an unknown age.
    unsigned int age = 0;
    query_(display, drawable, kBackBufferAge, &age);
    return static_cast<int>(age);
  }

 private:
  GetDisplay getDisplay_ = nullptr;
  GetDrawable getDrawable_ = nullptr;
  QueryDrawable query_ = nullptr;
  CopySubBuffer copy_ = nullptr;
};

// EGL: eglQuerySurface(display, surface, EGL_BUFFER_AGE_EXT, &age).
class EglBuffer : public WindowBuffer {
 public:
  using GetDisplay = void* (*)();
  using GetSurface = void* (*)(int);
  using QuerySurface = unsigned (*)(void*, void*, int, int*);
  static constexpr int kDraw = 0x3059, kBufferAge = 0x313D, kExtensions = 0x3055;

  static std::unique_ptr<WindowBuffer> make() {
    using QueryString = const char* (*)(void*, int);
    auto getDisplay = proc<GetDisplay>("eglGetCurrentDisplay");
    auto getSurface = proc<GetSurface>("eglGetCurrentSurface");
    auto queryString = proc<QueryString>("eglQueryString");
    auto query = proc<QuerySurface>("eglQuerySurface");
    if (!getDisplay || !getSurface || !queryString || !query) return nullptr;
    void* display = getDisplay();
    if (!display || !getSurface(kDraw)) return nullptr;
    // A failed query gives a null list, which listed() treats as holding nothing. Age is all this
    // class offers, so without the extension there is no object.
    if (!listed(queryString(display, kExtensions), "EGL_EXT_buffer_age")) return nullptr;
    auto a = std::make_unique<EglBuffer>();
    a->getDisplay_ = getDisplay;
    a->getSurface_ = getSurface;
    a->query_ = query;
    return a;
  }
  int age() override {
    void* display = getDisplay_();
    void* surface = getSurface_(kDraw);
    int age = 0;
    // eglQuerySurface returns false on failure, and that too is reported as 0, which makes the
    // caller rely on nothing in the buffer.
    if (!display || !surface || !query_(display, surface, kBufferAge, &age)) return 0;
    return age;
  }

 private:
  GetDisplay getDisplay_ = nullptr;
  GetSurface getSurface_ = nullptr;
  QuerySurface query_ = nullptr;
};

}  // namespace

std::unique_ptr<WindowBuffer> WindowBuffer::forRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return nullptr;
  const std::string name = info.name;
  // Other SDL renderers don't draw through an OpenGL context whose window system could be asked.
  if (name != "opengl" && name != "opengles2") return nullptr;
  if (!SDL_GL_GetCurrentContext()) return nullptr;
  // The result may be null, which falls through to EGL. On X11 a null from GlxBuffer::make() is
  // final, with no second try through EGL.
  const char* driver = SDL_GetCurrentVideoDriver();
  // On X11 the context is GLX's (SDL's default there): asking for EGL's calls through it
  // would give stubs, not EGL.
  if (driver && std::string(driver) == "x11") return GlxBuffer::make();
  return EglBuffer::make();
}

}  // namespace ov
