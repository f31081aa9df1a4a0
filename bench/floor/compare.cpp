// The game against its same-work floor, run in turn A B A B ...:
//
//   bench_floor_compare GAME FLOOR SCENE [SECONDS [RUNS [WxH]]]
//   bench_floor_compare RUNNER FLOOR SCRIPT.scn [SECONDS [RUNS [WxH]]]
//
// A scene: first the game records the scene's first frame (--record-frame) into a temporary
// folder; then each run starts the game (--scene SCENE --run-for SECONDS) and the floor on
// that record for the same time, one after the other. Each process's CPU time (user +
// system, every thread, from wait4) over its run is set beside the other's: both run the
// same wall time, so the ratio of CPU seconds is what the game costs against the floor
// (frames that change nothing cost the game almost nothing, so CPU per frame alone would
// mislead). Also timed: launch to first present, from the fork to the "presented" line
// each prints at its first present (the game with OVELSPIRE_REPORT_PRESENT=1).
//
// A script (a .scn file): RUNNER is bench_window_script, which plays the script in the
// game's window in real time; its busy moment (the shower running) is recorded for the floor,
// then each run measures the game's CPU seconds over SECONDS of that moment and the floor's
// over SECONDS of drawing the recorded frame (its frame loop alone: start-up left out on
// both sides).
//
// Prints each pair, then the medians of each figure and of the pairwise ratios.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Run {
  double cpu = 0;         // seconds, the whole process (wait4)
  double loopCpu = -1;    // seconds, its own "cpu C" line (-1: none)
  double wall = 0;        // seconds from fork to exit
  double presented = -1;  // seconds from fork to its "presented" line (-1: none)
  long frames = 0;
  int status = -1;
};

double monotonic() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// A number after `key ` on the last line that has it, or `otherwise`.
double field(const std::string& out, const std::string& key, double otherwise) {
  const std::string k = key + " ";
  size_t at = out.rfind(k);
  while (at != std::string::npos && at > 0 && out[at - 1] != '\n' && out[at - 1] != ' ')
    at = out.rfind(k, at - 1);
  return at == std::string::npos ? otherwise : std::atof(out.c_str() + at + k.size());
}

// Runs argv, reading its stdout.
Run run(const std::vector<std::string>& args) {
  Run r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  const double start = monotonic();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    setenv("OVELSPIRE_REPORT_PRESENT", "1", 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
    out.append(buf, n);
    if (r.presented < 0 && out.find("presented\n") != std::string::npos)
      r.presented = monotonic() - start;
  }
  close(fds[0]);
  int status = 0;
  rusage u{};
  wait4(pid, &status, 0, &u);
  r.wall = monotonic() - start;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.cpu =
      u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
  r.frames = static_cast<long>(field(out, "frames", 0));
  r.loopCpu = field(out, "cpu", -1);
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
    std::fprintf(stderr,
                 "usage: bench_floor_compare GAME FLOOR SCENE [SECONDS [RUNS [WxH]]]\n"
                 "       bench_floor_compare RUNNER FLOOR SCRIPT.scn [SECONDS [RUNS [WxH]]]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const std::string game = fs::absolute(argv[1]), floor = fs::absolute(argv[2]);
  std::string scene = argv[3];
  const bool scripted = scene.size() > 4 && scene.compare(scene.size() - 4, 4, ".scn") == 0;
  if (scripted) scene = fs::absolute(scene);
  const std::string seconds = argc > 4 ? argv[4] : "10";
  const int runs = argc > 5 ? std::atoi(argv[5]) : 5;
  const std::string window = argc > 6 ? argv[6] : "540x900";
  char tmpl[] = "/tmp/ovelspire-floor.XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::string tmp = tmpl, record = tmp + "/frame", data = tmp + "/data";
  fs::create_directories(data);  // the game takes only a folder that exists
  std::vector<std::string> rec, play;
  if (scripted) {
    rec = {game, scene, window, data, "--record", record};
    play = {game, scene, window, data, "--measure", seconds};
  } else {
    const std::vector<std::string> common = {"--scene", scene,        "--window",
                                             window,    "--data-dir", data};
    rec = {game, "--record-frame", record};
    rec.insert(rec.end(), common.begin(), common.end());
    play = {game, "--run-for", seconds};
    play.insert(play.end(), common.begin(), common.end());
  }
  if (run(rec).status != 0) {
    std::fprintf(stderr, "bench_floor_compare: the game could not record %s\n", scene.c_str());
    return 1;
  }
  const std::vector<std::string> bare = {floor, record, seconds};
  std::vector<double> gc, fc, ratio, gf, ff, gp, fp, pratio;
  std::printf("%s %s, %s, %s s a run, %d runs, game and floor in turn\n",
              scripted ? "script" : "scene", fs::path(scene).filename().c_str(), window.c_str(),
              seconds.c_str(), runs);
  for (int i = 0; i < runs; ++i) {
    const Run a = run(play), b = run(bare);
    if (a.status != 0 || b.status != 0 || a.frames <= 0 || b.frames <= 0 ||
        (scripted && (a.loopCpu < 0 || b.loopCpu < 0))) {
      std::fprintf(stderr, "bench_floor_compare: run %d failed (game %d, floor %d)\n", i, a.status,
                   b.status);
      return 1;
    }
    // Scripted: the measured moment on both sides; a scene: each whole process.
    const double ca = scripted ? a.loopCpu : a.cpu, cb = scripted ? b.loopCpu : b.cpu;
    gc.push_back(ca);
    fc.push_back(cb);
    ratio.push_back(ca / cb);
    gf.push_back(ca / a.frames * 1000);
    ff.push_back(cb / b.frames * 1000);
    std::printf(
        "  run %d: CPU game %.3f s (%ld frames, %.2f ms a frame), floor %.3f s (%ld frames, "
        "%.2f ms a frame), ratio %.2f",
        i + 1, ca, a.frames, gf.back(), cb, b.frames, ff.back(), ca / cb);
    if (!scripted) std::printf("; wall %.2f s / %.2f s", a.wall, b.wall);
    if (!scripted && a.presented > 0 && b.presented > 0) {
      gp.push_back(a.presented * 1000);
      fp.push_back(b.presented * 1000);
      pratio.push_back(a.presented / b.presented);
      std::printf("; first present %.0f ms / %.0f ms, ratio %.2f", gp.back(), fp.back(),
                  pratio.back());
    }
    std::printf("\n");
  }
  std::printf("median: CPU game %.3f s, floor %.3f s, ratio %.2f (%.2f / %.2f ms a frame)\n",
              median(gc), median(fc), median(ratio), median(gf), median(ff));
  if (!gp.empty())
    std::printf("median: first present game %.0f ms, floor %.0f ms, ratio %.2f\n", median(gp),
                median(fp), median(pratio));
  fs::remove_all(tmp);
  return 0;
}
