// Whether this build can start threads: every desktop build can; a browser build only when it
// is compiled with pthreads. Workers that would run on a thread of their own do their work in
// the calling thread where this is false.
#pragma once

namespace ov {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

}  // namespace ov
