// A folder served as static files over HTTP, without ever leaving the folder.
//
// Request paths are the decoded paths the HTTP server hands over ("/records/main.txt").
// A path is refused (403) when any of its segments is "..", starts with "." (hidden files)
// or holds a backslash or NUL, and when the file it names, symlinks followed, lies outside
// the root. A folder is served as its index.html. Costs: a lookup is one canonical-path
// resolution; a file is read whole per request (the sample files are small).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace httplib {
class Server;
}

namespace ov::publisher {

enum class Lookup { Found, NotFound, Refused };

// The file under `root` that `requestPath` names, in `file`.
Lookup resolveRequestPath(const std::filesystem::path& root, const std::string& requestPath,
                          std::filesystem::path& file);

// The Content-Type for a file name (by extension; application/octet-stream when unknown).
std::string contentTypeFor(const std::filesystem::path& file);

// The address the sample files name in their text.
inline constexpr const char* kSampleOrigin = "http://127.0.0.1:8089";

// `body` with every kSampleOrigin replaced by `origin` (unchanged when `origin` is empty or
// the same). O(body).
std::string withOrigin(std::string body, const std::string& origin);

// Answers every GET (and HEAD) on `server` from `root`; `log` gets one line per request.
// With an `origin` ("http://127.0.0.1:9000"), the addresses of the sample server in .txt,
// .xml and .html files are rewritten to it, so the records and feeds name the server that
// actually serves them.
void serveFolder(httplib::Server& server, const std::filesystem::path& root,
                 std::function<void(const std::string&)> log, const std::string& origin = "");

}  // namespace ov::publisher
