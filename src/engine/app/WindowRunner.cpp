#include "engine/app/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/links/Links.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// A frame longer than this (a stall, a dragged window) counts as this long.
constexpr float kMaxFrameTime = 0.1f;

void NotifyFocus(Engine& engine, bool focused) {
  World& world = engine.GetWorld();
  std::vector<GameObject*> stack(world.Roots().begin(), world.Roots().end());
  std::vector<Component*> live;
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (const auto& c : o->Components())
      if (c->IsActiveAndEnabled()) live.push_back(c.get());
    for (GameObject* child : o->Children()) stack.push_back(child);
  }
  for (Component* c : live) c->OnApplicationFocus(focused);
}

}  // namespace

int RunWindow(Engine& engine) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(std::string("Cannot start the display: ") + SDL_GetError());
    return 1;
  }
  Links::SetOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
  const Vector2 screen = engine.Settings().screenSize;
  SDL_Window* window = SDL_CreateWindow("Updraft", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        static_cast<int>(screen.x * 0.625f), static_cast<int>(screen.y * 0.625f),
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!sdl) {
    Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  int status = 0;
  {
    Renderer renderer(sdl);
    std::vector<InputEvent> events;
    Uint64 last = SDL_GetPerformanceCounter();
    bool focused = true;
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    while (!engine.QuitRequested()) {
      int ww = 0, wh = 0;
      SDL_GetRendererOutputSize(sdl, &ww, &wh);
      int winW = 0, winH = 0;
      SDL_GetWindowSize(window, &winW, &winH);
      const float dpi = winW > 0 ? static_cast<float>(ww) / static_cast<float>(winW) : 1.0f;
      auto toScreen = [&](float px, float py) { return renderer.WindowToScreen({px * dpi, py * dpi}, screen, ww, wh); };

      events.clear();
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        switch (e.type) {
          case SDL_QUIT:
            engine.RequestQuit();
            break;
          case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
              events.push_back({InputEvent::Kind::PointerDown, toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            break;
          case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
              events.push_back({InputEvent::Kind::PointerUp, toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            break;
          case SDL_MOUSEMOTION:
            events.push_back({InputEvent::Kind::PointerMove, toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            break;
          case SDL_FINGERDOWN:
            if (!fingerDown) {
              fingerDown = true;
              finger = e.tfinger.fingerId;
              events.push_back({InputEvent::Kind::PointerDown, toScreen(e.tfinger.x * static_cast<float>(winW), e.tfinger.y * static_cast<float>(winH))});
            }
            break;
          case SDL_FINGERMOTION:
            if (fingerDown && e.tfinger.fingerId == finger)
              events.push_back({InputEvent::Kind::PointerMove, toScreen(e.tfinger.x * static_cast<float>(winW), e.tfinger.y * static_cast<float>(winH))});
            break;
          case SDL_FINGERUP:
            if (fingerDown && e.tfinger.fingerId == finger) {
              fingerDown = false;
              events.push_back({InputEvent::Kind::PointerUp, toScreen(e.tfinger.x * static_cast<float>(winW), e.tfinger.y * static_cast<float>(winH))});
            }
            break;
          case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
              if (!e.key.repeat) events.push_back({InputEvent::Kind::Back, {}});
            break;
          case SDL_CONTROLLERDEVICEADDED:
            // Opened so that vibration can reach it as a rumble; SDL closes it at shutdown.
            if (SDL_IsGameController(e.cdevice.which)) SDL_GameControllerOpen(e.cdevice.which);
            break;
          case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused) {
              focused = false;
              NotifyFocus(engine, false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused) {
              focused = true;
              NotifyFocus(engine, true);
            }
            break;
          default:
            break;
        }
      }
      const Uint64 now = SDL_GetPerformanceCounter();
      const float dt = std::min(kMaxFrameTime, static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency()));
      last = now;
      if (!focused) {
        // The game stands still while the player is elsewhere; the window keeps its last picture.
        renderer.Draw(engine, ww, wh);
        SDL_RenderPresent(sdl);
        SDL_WaitEventTimeout(nullptr, 100);
        continue;
      }
      engine.RunFrame(dt, events);
      renderer.Draw(engine, ww, wh);
      SDL_RenderPresent(sdl);
    }
  }
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}

}  // namespace engine
