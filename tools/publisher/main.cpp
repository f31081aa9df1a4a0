// ovelspire-publisher: the sample publisher server. Serves a folder (by default the source
// tree's content/publisher) as static files on 127.0.0.1. See README.md.
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/publisher/static_site.h"

namespace {

void usage() {
  std::printf(
      "usage: ovelspire-publisher [--port N] [--root DIR] [--quiet]\n"
      "  --port N    port on 127.0.0.1 (default 8089)\n"
      "  --root DIR  folder to serve (default %s/content/publisher)\n"
      "  --quiet     no line per request\n",
      OVELSPIRE_SOURCE_ROOT);
}

bool parsePort(const std::string& s, int& port) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || v < 1 || v > 65535) return false;
  port = int(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8089;
  std::filesystem::path root = OVELSPIRE_SOURCE_ROOT "/content/publisher";
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) {
      if (!parsePort(argv[++i], port)) {
        std::fprintf(stderr, "ovelspire-publisher: bad port '%s'\n", argv[i]);
        return 2;
      }
    } else if (a == "--root" && i + 1 < argc) {
      root = argv[++i];
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else {
      std::fprintf(stderr, "ovelspire-publisher: unknown argument '%s'\n", a.c_str());
      usage();
      return 2;
    }
  }
  if (!std::filesystem::is_directory(root)) {
    std::fprintf(stderr, "ovelspire-publisher: no folder %s\n", root.string().c_str());
    return 1;
  }
  httplib::Server server;
  server.set_tcp_nodelay(true);  // small answers go out at once, not after a delayed ack
  // On another port the records and feeds are rewritten to name this server.
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);
  ov::publisher::serveFolder(
      server, root,
      [quiet](const std::string& line) {
        if (quiet) return;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
      },
      origin);
  if (!server.bind_to_port("127.0.0.1", port)) {
    std::fprintf(stderr, "ovelspire-publisher: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("serving %s on http://127.0.0.1:%d/\n", root.string().c_str(), port);
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
