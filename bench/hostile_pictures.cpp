// The game's peak memory against a hostile publisher whose five picture addresses (both
// promotion pictures, both zone AC sheets, the zone B sheet) all serve a lying JPEG: a file of
// under 300 bytes whose header claims SIDE x SIDE pixels.
//
//   bench_hostile_pictures GAME [FRAMES [CONFIG]]
//
// Serves the records, the feed and the pictures from a server of its own on 127.0.0.1 (a free
// port), writes CONFIG (default: this tree's config/local.json; give another tree's to measure
// its game) pointed at it into a temporary folder, and runs
// `GAME --headless --config ... --data-dir ... --frames FRAMES` (default 36000, ten minutes of
// game time) four times: with pictures that claim 4096 x 4096 (refused on their header), with
// pictures that claim 2048 x 2048 (within the side cap: the budget and the decoder meet them),
// with true 2048 x 2048 PNGs of one colour (60 KB files that decode to 16 MiB each: the budget
// takes two) and, for comparison, with every picture address answering 404. For each run it
// prints the largest resident size of the game (ru_maxrss from wait4), the picture requests
// that reached the server and the game's log lines about pictures. Exits 1 when a run with
// pictures peaks at 100 MB or more, or when fewer than five picture requests arrived in a run.
#include <httplib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/codec/sdl_image_codec.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A real 8 x 6 JPEG with its frame header changed to claim side x side pixels.
std::string lyingJpeg(int side) {
  std::string b = readFile(OVELSPIRE_SOURCE_ROOT "/tests/engine/net/data/blue_8x6.jpg");
  const size_t sof = b.find("\xFF\xC0");
  if (sof == std::string::npos) return b;
  for (size_t at : {sof + 5, sof + 7}) {
    b[at] = static_cast<char>(side >> 8);
    b[at + 1] = static_cast<char>(side & 0xFF);
  }
  return b;
}

// A w x h PNG of one colour, as bytes.
std::string flatPng(const fs::path& dir, int w, int h) {
  ov::SdlImageCodec codec;
  ov::Image img{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 180)};
  std::string err;
  const fs::path file = dir / "flat.png";
  if (!codec.encodePNGFile(img, file.string(), err)) return "";
  return readFile(file);
}

struct Mode {
  const char* what;
  std::string body;  // empty: 404
  const char* type;
};

struct Run {
  long maxRssKb = 0;
  int status = -1;
  std::string log;
};

Run runGame(const std::vector<std::string>& args) {
  Run r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 2);  // the log goes to stderr
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.log.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  rusage u{};
  wait4(pid, &status, 0, &u);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.maxRssKb = u.ru_maxrss;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_hostile_pictures GAME [FRAMES [CONFIG]]\n");
    return 2;
  }
  const std::string game = fs::absolute(argv[1]).string();
  const std::string frames = argc > 2 ? argv[2] : "36000";
  const std::string configFile = argc > 3 ? argv[3] : OVELSPIRE_SOURCE_ROOT "/config/local.json";
  char tmpl[] = "/tmp/ovelspire-hostile.XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path dir = tmpl;
  fs::create_directories(dir / "data");

  httplib::Server server;
  std::atomic<int> pictures{0};
  const std::vector<Mode> modes = {
      {"lying JPEGs claiming 4096 x 4096", lyingJpeg(4096), "image/jpeg"},
      {"lying JPEGs claiming 2048 x 2048", lyingJpeg(2048), "image/jpeg"},
      {"true 2048 x 2048 PNGs", flatPng(dir, 2048, 2048), "image/png"},
      {"no pictures (404)", "", ""},
  };
  std::atomic<size_t> mode{0};
  const int port = server.bind_to_any_port("127.0.0.1");
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);
  const std::string ids = "com.hostile.one,com.hostile.two,com.hostile.three,com.hostile.four";
  server.Get("/", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("up", "text/plain");
  });
  server.Get("/records/main.txt", [&](const httplib::Request&, httplib::Response& r) {
    r.set_content("privacy=on|policy=off|case=2|loadTime=5|showTime=2|zoneAC=" + ids +
                      "|zoneACSheet=" + origin +
                      "/p/1.jpg|promoId=com.hostile.five|promoPicture=" + origin + "/p/2.jpg",
                  "text/plain");
  });
  server.Get("/records/end.txt", [&](const httplib::Request&, httplib::Response& r) {
    r.set_content("zoneACEnd=" + ids + "|zoneACEndSheet=" + origin +
                      "/p/3.jpg|promoEndId=com.hostile.six|promoEndPicture=" + origin + "/p/4.jpg",
                  "text/plain");
  });
  server.Get("/feeds/zone_b.xml", [&](const httplib::Request&, httplib::Response& r) {
    r.set_content("<?xml version=\"1.0\"?><p><i>" + ids + "</i><s>" + origin + "/p/5.jpg</s></p>",
                  "application/xml");
  });
  server.Get(R"(/p/(\d)\.jpg)", [&](const httplib::Request&, httplib::Response& r) {
    ++pictures;
    const Mode& m = modes[mode];
    if (m.body.empty()) {
      r.status = 404;
      return;
    }
    r.set_content(m.body, m.type);
  });
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // The sample server's config, pointed at this server.
  std::string config = readFile(configFile);
  if (config.empty()) {
    std::fprintf(stderr, "bench_hostile_pictures: cannot read %s\n", configFile.c_str());
    return 2;
  }
  for (size_t at; (at = config.find("127.0.0.1:8089")) != std::string::npos;)
    config.replace(at, 14, "127.0.0.1:" + std::to_string(port));
  std::ofstream(dir / "hostile.json") << config;

  int failures = 0;
  std::printf(
      "five picture addresses; lying JPEGs of %zu bytes, PNGs of %zu bytes; headless, "
      "%s frames\n",
      modes[0].body.size(), modes[2].body.size(), frames.c_str());
  for (size_t k = 0; k < modes.size(); ++k) {
    mode = k;
    pictures = 0;
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    const Run r = runGame({game, "--headless", "--config", (dir / "hostile.json").string(),
                           "--data-dir", (dir / "data").string(), "--frames", frames});
    const double mb = double(r.maxRssKb) * 1024 / 1e6;
    std::printf("\n%s: peak %.1f MB (%ld KiB), %d picture requests, exit %d\n", modes[k].what, mb,
                r.maxRssKb, pictures.load(), r.status);
    size_t from = 0;
    while (from < r.log.size()) {
      size_t end = r.log.find('\n', from);
      if (end == std::string::npos) end = r.log.size();
      const std::string line = r.log.substr(from, end - from);
      if (line.find("picture") != std::string::npos || line.find("sheet") != std::string::npos)
        std::printf("  %s\n", line.c_str());
      from = end + 1;
    }
    if (pictures < 5) {
      std::printf("  FAILED: only %d of the 5 pictures were asked for\n", pictures.load());
      ++failures;
    }
    if (!modes[k].body.empty() && mb >= 100) {
      std::printf("  FAILED: peak %.1f MB is 100 MB or more\n", mb);
      ++failures;
    }
  }
  server.stop();
  serving.join();
  fs::remove_all(dir);
  return failures ? 1 : 0;
}
