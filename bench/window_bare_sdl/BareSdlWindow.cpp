// A bare SDL2 program, the yardstick of the window benchmarks: it opens a 540 x 960 window with
// SDL's software renderer, as the window build does where the only GL is a software one (or with
// `--accelerated` SDL's accelerated renderer with vsync, as the game's `--renderer accelerated`),
// and presents a plain frame at 60 Hz. It links SDL2 and nothing else; built with
// BARE_WITH_THE_GAMES_LIBRARIES (window_bare_sdl_libraries) it also loads the libraries the game
// links, Cairo, SDL2_ttf, SDL2_mixer and Box2D with all they need, and does nothing with them: the
// floor they set.
//   window_bare_sdl --frames N     presents N frames and exits
//   window_bare_sdl --seconds S    presents for S seconds and exits
//   window_bare_sdl --accelerated ...
//   window_bare_sdl --mark FILE ...  creates FILE once the first frame is presented
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#if defined(BARE_WITH_THE_GAMES_LIBRARIES)
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <cairo.h>
#endif

int main(int argc, char** argv) {
  long frames = 1;
  double seconds = 0;
  bool accelerated = false;
  const char* mark = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--accelerated") == 0) accelerated = true;
    else if (std::strcmp(argv[i], "--mark") == 0 && i + 1 < argc) mark = argv[++i];
    else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atol(argv[++i]);
    else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atof(argv[++i]);
    else return 2;
  }
#if defined(BARE_WITH_THE_GAMES_LIBRARIES)
  // One call into each, so that the linker keeps them.
  if (!Mix_Linked_Version() || !TTF_Linked_Version() || cairo_version() <= 0 || b2_version.major < 0) return 1;
#endif
  if (!accelerated) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(
                                       window, -1, accelerated ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC
                                                               : SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) return 1;
  const Uint64 start = SDL_GetTicks64();
  for (long n = 0; seconds > 0 ? SDL_GetTicks64() - start < seconds * 1000 : n < frames; ++n) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 20, 30, 60, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (mark && n == 0)
      if (SDL_RWops* file = SDL_RWFromFile(mark, "w")) SDL_RWclose(file);
    if (seconds > 0) SDL_Delay(16);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
