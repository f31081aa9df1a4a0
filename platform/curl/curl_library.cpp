/*
 * Opens libcurl with dlopen and fills a table of typed function pointers, one dlsym lookup per
 * entry. The first load runs open under a once_flag and keeps the table or the failure text in
 * statics, which later calls read.
 */
#include "platform/curl/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace ov {

namespace {

// F is deduced from the table's field, so the pointer takes the type declared there. dlsym matches
// the name alone: a field with the wrong signature would still be filled.
template <typename F>
bool find(void* lib, const char* name, F& out, std::string& err) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  if (!out) err = std::string(CurlLibrary::kSoname) + " has no " + name;
  return out != nullptr;
}

std::shared_ptr<const CurlLibrary> open(std::string& err) {
  // RTLD_NOW binds the library's own undefined functions here, so an unresolved one fails the load
  // instead of a later call.
  void* lib = dlopen(CurlLibrary::kSoname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!lib) {
    const char* why = dlerror();
    err = std::string("cannot load ") + CurlLibrary::kSoname + ": " + (why ? why : "not found");
    return nullptr;
  }
  auto t = std::make_shared<CurlLibrary>();
  // The chain stops at the first missing name, so err keeps that name and no later lookup
  // overwrites it.
  const bool ok =
      find(lib, "curl_global_init", t->global_init, err) &&
      find(lib, "curl_global_cleanup", t->global_cleanup, err) &&
      find(lib, "curl_multi_init", t->multi_init, err) &&
      find(lib, "curl_multi_cleanup", t->multi_cleanup, err) &&
      find(lib, "curl_multi_setopt", t->multi_setopt, err) &&
      find(lib, "curl_multi_add_handle", t->multi_add_handle, err) &&
      find(lib, "curl_multi_remove_handle", t->multi_remove_handle, err) &&
      find(lib, "curl_multi_perform", t->multi_perform, err) &&
      find(lib, "curl_multi_poll", t->multi_poll, err) &&
      find(lib, "curl_multi_timeout", t->multi_timeout, err) &&
      find(lib, "curl_multi_info_read", t->multi_info_read, err) &&
      find(lib, "curl_easy_init", t->easy_init, err) &&
      find(lib, "curl_easy_cleanup", t->easy_cleanup, err) &&
      find(lib, "curl_easy_setopt", t->easy_setopt, err) &&
      find(lib, "curl_easy_getinfo", t->easy_getinfo, err) &&
      find(lib, "curl_easy_strerror", t->easy_strerror, err) &&
      find(lib, "curl_url", t->url, err) && find(lib, "curl_url_cleanup", t->url_cleanup, err) &&
      find(lib, "curl_url_set", t->url_set, err) && find(lib, "curl_url_get", t->url_get, err) &&
      find(lib, "curl_free", t->free, err);
  if (!ok) return nullptr;  // the library stays mapped (RTLD_NODELETE): harmless
  return t;
}

}  // namespace

std::shared_ptr<const CurlLibrary> CurlLibrary::load(std::string& err) {
  // Loaded once per process, as a linked library would be; the table never changes after.
  static std::once_flag once;
  static std::shared_ptr<const CurlLibrary> table;
  static std::string reason;
  // A failed open also counts as the one run: later calls get the same reason and do not try
  // again.
  std::call_once(once, [] { table = open(reason); });
  if (!table) err = reason;
  return table;
}

}  // namespace ov
