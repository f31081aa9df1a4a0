// The game against its same-work floor on one scene, run in turn A B A B ...:
//
//   bench_floor_compare GAME FLOOR SCENE [SECONDS [RUNS [WxH]]]
//
// First the game records the scene's first frame (--record-frame) into a temporary folder;
// then each run starts the game (--scene SCENE --run-for SECONDS) and the floor program on
// that record for the same time, one after the other. Each process's CPU time (user + system,
// from wait4) is divided by the frames it printed. Prints each pair, then the medians of the
// game's and the floor's CPU per frame and of the pairwise ratio game / floor.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Run {
  double cpu = 0;  // seconds
  long frames = 0;
  int status = -1;
};

// Runs argv, reading its stdout for "frames N".
Run run(const std::vector<std::string>& args) {
  Run r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  const pid_t pid = fork();
  if (pid == 0) {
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
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
  close(fds[0]);
  int status = 0;
  rusage u{};
  wait4(pid, &status, 0, &u);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.cpu =
      u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
  if (const auto at = out.rfind("frames "); at != std::string::npos)
    r.frames = std::atol(out.c_str() + at + 7);
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_floor_compare GAME FLOOR SCENE [SECONDS [RUNS [WxH]]]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const std::string game = fs::absolute(argv[1]), floor = fs::absolute(argv[2]), scene = argv[3];
  const std::string seconds = argc > 4 ? argv[4] : "10";
  const int runs = argc > 5 ? std::atoi(argv[5]) : 5;
  const std::string window = argc > 6 ? argv[6] : "540x900";
  char tmpl[] = "/tmp/ovelspire-floor.XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::string tmp = tmpl, record = tmp + "/frame", data = tmp + "/data";
  const std::vector<std::string> common = {"--scene", scene,        "--window",
                                           window,    "--data-dir", data};
  std::vector<std::string> rec = {game, "--record-frame", record};
  rec.insert(rec.end(), common.begin(), common.end());
  if (run(rec).status != 0) {
    std::fprintf(stderr, "bench_floor_compare: the game could not record %s\n", scene.c_str());
    return 1;
  }
  std::vector<std::string> play = {game, "--run-for", seconds};
  play.insert(play.end(), common.begin(), common.end());
  const std::vector<std::string> bare = {floor, record, seconds};
  std::vector<double> g, f, ratio;
  std::printf("scene %s, %s, %s s a run, %d runs, game and floor in turn\n", scene.c_str(),
              window.c_str(), seconds.c_str(), runs);
  for (int i = 0; i < runs; ++i) {
    const Run a = run(play), b = run(bare);
    if (a.status != 0 || b.status != 0 || a.frames <= 0 || b.frames <= 0) {
      std::fprintf(stderr, "bench_floor_compare: run %d failed (game %d, floor %d)\n", i, a.status,
                   b.status);
      return 1;
    }
    const double ga = a.cpu / a.frames * 1000, fb = b.cpu / b.frames * 1000;
    g.push_back(ga);
    f.push_back(fb);
    ratio.push_back(ga / fb);
    std::printf(
        "  run %d: game %.2f ms/frame (%ld frames), floor %.2f ms/frame (%ld frames), "
        "ratio %.2f\n",
        i + 1, ga, a.frames, fb, b.frames, ga / fb);
  }
  std::printf("median: game %.2f ms CPU/frame, floor %.2f ms CPU/frame, ratio %.2f\n", median(g),
              median(f), median(ratio));
  fs::remove_all(tmp);
  return 0;
}
