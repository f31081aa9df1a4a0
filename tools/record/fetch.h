// The text at an http(s) address, fetched through the game's own HTTP client (libcurl
// transport, the same limits and the same checks as in the game: a status outside 200-299,
// a redirect out of http, a body over the cap, a time-out and an address the address policy
// refuses are all failures), except that loopback and private addresses may be reached (the
// publisher's own staging server), as with "http.allowLocalAddresses" in config/local.json.
// Blocks until the answer, at most `limitSeconds` of real time.
#pragma once

#include <string>

namespace ov::record {

bool fetchText(const std::string& url, std::string& body, std::string& err,
               float limitSeconds = 40);

}  // namespace ov::record
