// A bare SDL2 program, the yardstick of the window benchmarks: it opens a 540 x 960 window with
// SDL's software renderer, as the window build does where the only GL is a software one (or with
// `--accelerated` SDL's accelerated renderer with vsync, as the game's `--renderer accelerated`),
// and presents a plain frame at 60 Hz. It links SDL2 and nothing else; built with
// BARE_WITH_THE_GAMES_LIBRARIES (window_bare_sdl_libraries) it also loads the libraries the game
// links, Cairo, SDL2_ttf, SDL2_mixer, fontconfig and Box2D with all they need, and uses them as
// the game starts to: it finds the bold sans-serif face through fontconfig and opens it with
// SDL2_ttf (drawing one line of text), opens the audio device with SDL2_mixer as the game does, and
// draws once with Cairo: the floor those libraries set.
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
#include <fontconfig/fontconfig.h>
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
  if (!accelerated) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(
                                       window, -1, accelerated ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC
                                                               : SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) return 1;
#if defined(BARE_WITH_THE_GAMES_LIBRARIES)
  if (b2_version.major < 0) return 1;  // Box2D is loaded; the game's world is its own
  // The face the game draws its texts in, found as the game finds it.
  if (!FcInit()) return 1;
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:bold:scalable=true"));
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult found = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, wanted, &found);
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return 1;
  if (TTF_Init() != 0) return 1;
  TTF_Font* font = TTF_OpenFont(reinterpret_cast<const char*>(file), 48);
  FcPatternDestroy(match);
  FcPatternDestroy(wanted);
  if (!font) return 1;
  SDL_Surface* line = TTF_RenderUTF8_Blended(font, "Tap to start", SDL_Color{255, 255, 255, 255});
  SDL_Texture* text = line ? SDL_CreateTextureFromSurface(renderer, line) : nullptr;
  SDL_FreeSurface(line);
  // The audio device opened as the game opens it (SDL's dummy driver where there is no device).
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 1, 1024) != 0)
    return 1;
  Mix_AllocateChannels(16);
  {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    cairo_t* cr = cairo_create(surface);
    cairo_arc(cr, 32, 32, 24, 0, 6.2831853);
    cairo_set_source_rgba(cr, 1, 0.8, 0.2, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
#endif
  const Uint64 start = SDL_GetTicks64();
  for (long n = 0; seconds > 0 ? SDL_GetTicks64() - start < seconds * 1000 : n < frames; ++n) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 20, 30, 60, 255);
    SDL_RenderClear(renderer);
#if defined(BARE_WITH_THE_GAMES_LIBRARIES)
    if (text) SDL_RenderCopy(renderer, text, nullptr, nullptr);
#endif
    SDL_RenderPresent(renderer);
    if (mark && n == 0)
      if (SDL_RWops* file = SDL_RWFromFile(mark, "w")) SDL_RWclose(file);
    if (seconds > 0) SDL_Delay(16);
  }
#if defined(BARE_WITH_THE_GAMES_LIBRARIES)
  Mix_CloseAudio();
  if (text) SDL_DestroyTexture(text);
  TTF_CloseFont(font);
  TTF_Quit();
#endif
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
