/*
 * Answers GET requests with files from one folder. A request path is checked segment by segment,
 * joined to the root, resolved with its symlinks and compared with the root before the file is
 * looked up; the result decides between 200, 403 and 404. Text files have the sample server's
 * address replaced before they are sent, while other files go out byte for byte. The handler keeps
 * no state between requests, so a changed file shows on the next one.
 */
#include "tools/publisher/static_site.h"

#include <httplib.h>

#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace ov::publisher {

namespace fs = std::filesystem;

namespace {

// True when `inner` is `outer` or lies below it (both canonical).
bool within(const fs::path& outer, const fs::path& inner) {
  // Compares whole path components, not characters: "/srv/site-old" is not within "/srv/site",
  // although the string starts the same.
  auto o = outer.begin(), i = inner.begin();
  for (; o != outer.end(); ++o, ++i)
    if (i == inner.end() || *o != *i) return false;
  return true;
}

bool safeSegment(const std::string& s) {
  if (s.empty()) return true;  // "//" or a trailing "/"
  // One test covers ".", ".." and hidden names. It has to run before the segments are joined,
  // because resolving the path would consume a "..".
  if (s[0] == '.') return false;
  return s.find('\\') == std::string::npos && s.find('\0') == std::string::npos;
}

}  // namespace

Lookup resolveRequestPath(const fs::path& root, const std::string& requestPath, fs::path& file) {
  if (requestPath.empty() || requestPath[0] != '/') return Lookup::Refused;
  fs::path rel;
  // Starts after the leading slash, since appending an absolute path with /= would replace the
  // base. "/a//b/" gives "a", "", "b" and "", and the empty segments are dropped.
  size_t start = 1;
  while (start <= requestPath.size()) {
    size_t slash = requestPath.find('/', start);
    if (slash == std::string::npos) slash = requestPath.size();
    std::string segment = requestPath.substr(start, slash - start);
    if (!safeSegment(segment)) return Lookup::Refused;
    if (!segment.empty()) rel /= segment;
    start = slash + 1;
  }
  std::error_code ec;
  fs::path base = fs::canonical(root, ec);
  if (ec) return Lookup::NotFound;
  // weakly_canonical accepts a path whose last parts do not exist, so a missing file gets as far
  // as the regular-file test and is reported as NotFound.
  fs::path target = fs::weakly_canonical(base / rel, ec);
  if (ec) return Lookup::NotFound;
  if (!within(base, target)) return Lookup::Refused;  // a symlink pointing out
  if (fs::is_directory(target, ec)) target /= "index.html";
  if (!fs::is_regular_file(target, ec)) return Lookup::NotFound;
  file = target;
  return Lookup::Found;
}

// Looks at the last extension only, with its dot and in its exact case: "a.PNG" is not in the
// table and gets the fallback type.
std::string contentTypeFor(const fs::path& file) {
  static const std::map<std::string, std::string> kTypes = {
      {".txt", "text/plain; charset=utf-8"},
      {".html", "text/html; charset=utf-8"},
      {".xml", "application/xml"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
  };
  auto it = kTypes.find(file.extension().string());
  return it != kTypes.end() ? it->second : "application/octet-stream";
}

std::string withOrigin(std::string body, const std::string& origin) {
  if (origin.empty() || origin == kSampleOrigin) return body;
  const std::string from = kSampleOrigin;
  // The search goes on behind the inserted text, so an origin that itself contained the sample
  // address would not be replaced again without end.
  for (size_t at = body.find(from); at != std::string::npos;
       at = body.find(from, at + origin.size()))
    body.replace(at, from.size(), origin);
  return body;
}

void serveFolder(httplib::Server& server, const fs::path& root,
                 std::function<void(const std::string&)> log, const std::string& origin) {
  // Captures by value, because the handler runs long after serveFolder has returned. The HTTP
  // library calls it from worker threads, so `log` must cope with overlapping calls.
  server.Get(".*", [root, log, origin](const httplib::Request& req, httplib::Response& res) {
    fs::path file;
    Lookup found = resolveRequestPath(root, req.path, file);
    std::ifstream in;
    if (found == Lookup::Found) {
      in.open(file, std::ios::binary);
      // A file that exists but cannot be opened is answered as 404, like a missing one.
      if (!in) found = Lookup::NotFound;
    }
    if (found == Lookup::Found) {
      std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::string ext = file.extension().string();
      if (ext == ".txt" || ext == ".xml" || ext == ".html")
        body = withOrigin(std::move(body), origin);
      res.status = 200;
      res.set_content(body, contentTypeFor(file));
    } else if (found == Lookup::Refused) {
      res.status = 403;
      res.set_content("refused: outside the served folder\n", "text/plain");
    } else {
      res.status = 404;
      res.set_content("not found\n", "text/plain");
    }
    if (log) log(req.method + " " + req.path + " " + std::to_string(res.status));
  });
}

}  // namespace ov::publisher
