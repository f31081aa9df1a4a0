// libcurl, opened when the first transfer needs it rather than when the program starts.
//
// The game does not link libcurl: its library and the ones it brings (TLS, HTTP/2, IDN, SSH,
// LDAP, Kerberos: 26 libraries on Debian) would be mapped and relocated before the first
// frame, which needs none of them. load() opens the shared library (kSoname, the ABI this
// code is built against) with dlopen, looks up the calls the transport makes and keeps them
// in a table; the library stays mapped for the rest of the process (RTLD_NODELETE), as a
// linked one would. A missing library or call gives a reason and no table; nothing crashes.
//
// Costs: the first load() maps the libraries (a few milliseconds); later ones share the table.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace ov {

struct CurlLibrary {
  static constexpr const char* kSoname = "libcurl.so.4";

  // The table, loaded on first use and kept for the process (one per process, like the
  // library itself); nullptr with the reason in `err` when it cannot be had.
  static std::shared_ptr<const CurlLibrary> load(std::string& err);

  CURLcode (*global_init)(long flags) = nullptr;
  void (*global_cleanup)() = nullptr;
  CURLM* (*multi_init)() = nullptr;
  CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
  CURLMcode (*multi_setopt)(CURLM*, CURLMoption, ...) = nullptr;
  CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
  CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd*, unsigned int, int, int*) = nullptr;
  CURLMcode (*multi_timeout)(CURLM*, long*) = nullptr;
  CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
  CURL* (*easy_init)() = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  CURLU* (*url)() = nullptr;
  void (*url_cleanup)(CURLU*) = nullptr;
  CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
  CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int) = nullptr;
  void (*free)(void*) = nullptr;
};

}  // namespace ov
