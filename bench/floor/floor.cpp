// The same-work floor: a plain SDL2 program, no engine, that draws the pictures of one frame
// recorded by the game (`ovelspire --record-frame DIR`, platform/sdl/frame_record.h) at the
// same places and sizes, the naive way: a texture per picture, linear scaling, blending on
// for every picture, the whole window cleared to black each frame. It runs at most 60 frames
// a second (vsync when the driver gives it, else a sleep) for the given seconds. It prints
// "presented" as soon as its first frame is presented (bench_floor_compare times the start
// by it), then at the end "frames N" and "cpu C": the process's CPU seconds (every thread,
// user + system) over the frame loop alone.
//
//   bench_floor DIR SECONDS
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec +
         u.ru_stime.tv_usec / 1e6;
}

struct Picture {
  SDL_Texture* texture = nullptr;
  SDL_Rect src{};
  SDL_FRect dst{};
  double angle = 0;
  bool mirrored = false;
  int r = 255, g = 255, b = 255, a = 255;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_floor DIR SECONDS\n");
    return 2;
  }
  const std::string dir = argv[1];
  const double seconds = std::atof(argv[2]);
  std::ifstream in(dir + "/frame.txt");
  if (!in) {
    std::fprintf(stderr, "bench_floor: cannot read %s/frame.txt\n", dir.c_str());
    return 1;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  int width = 540, height = 900;
  SDL_Rect clip{};
  struct Line {
    std::string file;
    Picture p;
  };
  std::vector<Line> lines;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string kind;
    ls >> kind;
    if (kind == "window") {
      ls >> width >> height;
    } else if (kind == "clip") {
      ls >> clip.x >> clip.y >> clip.w >> clip.h;
    } else if (kind == "picture") {
      Line l;
      int mirrored = 0;
      ls >> l.file >> l.p.src.x >> l.p.src.y >> l.p.src.w >> l.p.src.h >> l.p.dst.x >> l.p.dst.y >>
          l.p.dst.w >> l.p.dst.h >> l.p.angle >> mirrored >> l.p.r >> l.p.g >> l.p.b >> l.p.a;
      l.p.mirrored = mirrored != 0;
      if (!ls) {
        std::fprintf(stderr, "bench_floor: bad line: %s\n", line.c_str());
        return 1;
      }
      lines.push_back(l);
    }
  }
  SDL_Window* window =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
             : nullptr;
  if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "bench_floor: %s\n", SDL_GetError());
    return 1;
  }
  // A texture per picture file.
  std::map<std::string, SDL_Texture*> textures;
  std::vector<Picture> pictures;
  for (Line& l : lines) {
    SDL_Texture*& t = textures[l.file];
    if (!t) {
      t = IMG_LoadTexture(renderer, (dir + "/" + l.file).c_str());
      if (!t) {
        std::fprintf(stderr, "bench_floor: %s: %s\n", l.file.c_str(), IMG_GetError());
        return 1;
      }
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    l.p.texture = t;
    pictures.push_back(l.p);
  }
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 start = SDL_GetPerformanceCounter();
  const double cpuStart = cpuSeconds();
  long frames = 0;
  bool open = true;
  while (open && (SDL_GetPerformanceCounter() - start) / frequency < seconds) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) open = false;
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderSetClipRect(renderer, &clip);
    for (const Picture& p : pictures) {
      SDL_SetTextureColorMod(p.texture, static_cast<Uint8>(p.r), static_cast<Uint8>(p.g),
                             static_cast<Uint8>(p.b));
      SDL_SetTextureAlphaMod(p.texture, static_cast<Uint8>(p.a));
      SDL_RenderCopyExF(renderer, p.texture, &p.src, &p.dst, p.angle, nullptr,
                        p.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
    SDL_RenderPresent(renderer);
    if (frames == 0) {
      std::printf("presented\n");
      std::fflush(stdout);
    }
    ++frames;
    const double spent = (SDL_GetPerformanceCounter() - frameStart) / frequency;
    if (spent < 1.0 / 60 - 0.001) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
  }
  std::printf("frames %ld\ncpu %.4f\n", frames, cpuSeconds() - cpuStart);
  for (auto& [name, t] : textures) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
