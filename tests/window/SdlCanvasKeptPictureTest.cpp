// A canvas that keeps its picture between frames and paints again only where it changed must show,
// frame after frame, exactly what a canvas painting every frame whole shows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/sdl/SdlCanvas.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/MaterialRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/DataLibrary.h"
#include "engine/ui/Widget.h"
#include "support/TestEngine.h"

namespace {

engine::DataLibrary WithADotLook() {
  engine::DataLibrary library;
  library.AddTemplate("Dot", {{"name", "Dot"},
                              {"components", {{{"type", "ShapeRenderer"}, {"shape", "circle"}, {"radius", 0.5}}}}});
  return library;
}

// A software renderer over a surface of its own, as the window's.
struct Target {
  Target(int width, int height) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) sdl = SDL_CreateSoftwareRenderer(surface);
  }
  ~Target() {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
};

// The first pixel where the two pictures differ, or an empty text.
std::string FirstDifference(const SDL_Surface* a, const SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y) {
    const auto* rowA = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
    const auto* rowB = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
    if (std::memcmp(rowA, rowB, static_cast<std::size_t>(a->w) * 4) == 0) continue;
    for (int x = 0; x < a->w; ++x)
      if (std::memcmp(rowA + x * 4, rowB + x * 4, 4) != 0) return std::to_string(x) + ", " + std::to_string(y);
  }
  return {};
}

// A screen where a bit of everything moves or changes: a backdrop gradient, falling stars, a
// turning shape, a sliding shape, a counter, a panel that comes and goes, two buttons tinted from
// one shared look and a shape that moves in front of another; in windows of the reference shape
// and of others (bars at the sides or above and below).
TEST(SdlCanvasKeptPictureTest, EachFrameShowsWhatAWholePaintingShows) {
  struct Window {
    int width, height;
  };
  for (const Window window : {Window{360, 640}, Window{300, 640}, Window{360, 500}}) {
    SCOPED_TRACE(std::to_string(window.width) + " x " + std::to_string(window.height));
    testing_support::TestEngine engine(WithADotLook());
    engine::World& world = engine.World();
    engine::GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    camera->background = {0.1f, 0.1f, 0.3f, 1};
    auto material = std::make_shared<engine::Material>();
    material->top = {0.05f, 0.1f, 0.3f, 1};
    material->bottom = {0.3f, 0.2f, 0.5f, 1};
    world.CreateObject("Backdrop")->AddComponent<engine::MaterialRenderer>()->material = material;
    engine::GameObject* stars = world.CreateObject("Stars");
    auto* emitter = stars->AddComponent<engine::ParticleEmitter>();
    emitter->rate = 20;
    emitter->startSpeed = 3;
    emitter->size = 0.12f;
    emitter->repeat = true;
    engine::GameObject* turning = world.CreateObject("Turning");
    auto* blade = turning->AddComponent<engine::ShapeRenderer>();
    blade->size = {2, 0.4f};
    blade->color = {1, 0.5f, 0.2f, 1};
    turning->GetTransform().SetPosition({-1, 2, 0});
    engine::GameObject* sliding = world.CreateObject("Sliding");
    auto* puck = sliding->AddComponent<engine::ShapeRenderer>();
    puck->shape = engine::ShapeRenderer::Shape::Circle;
    puck->radius = 0.6f;
    puck->color = {0.2f, 1, 0.4f, 0.8f};
    puck->sortingOrder = 2;
    engine::GameObject* still = world.CreateObject("Still");
    auto* block = still->AddComponent<engine::ShapeRenderer>();
    block->size = {1.5f, 1.5f};
    block->color = {0.9f, 0.9f, 1, 1};
    block->sortingOrder = 1;
    still->GetTransform().SetPosition({0, -2, 0});
    auto* counter = world.CreateObject("Counter")->AddComponent<engine::Text>();
    counter->x = 200;
    counter->y = 100;
    counter->width = 320;
    counter->height = 80;
    counter->color = {1, 1, 1, 1};
    counter->shadowColor = {0, 0, 0, 0.5f};
    engine::GameObject* panelObject = world.CreateObject("Panel");
    auto* panel = panelObject->AddComponent<engine::Image>();
    panel->x = 60;
    panel->y = 900;
    panel->width = 600;
    panel->height = 150;
    panel->cornerRadius = 32;
    panel->color = {0.1f, 0.1f, 0.25f, 0.85f};
    panel->outlineColor = {0.3f, 0.4f, 0.7f, 1};
    panel->outlineWidth = 3;
    std::vector<engine::Image*> buttons;
    for (float x : {40.0f, 480.0f}) {
      auto* button = world.CreateObject("Button")->AddComponent<engine::Image>();
      button->x = x;
      button->y = 1100;
      button->width = 200;
      button->height = 120;
      button->sprite = "Dot";
      buttons.push_back(button);
    }

    Target kept(window.width, window.height), whole(window.width, window.height);
    ASSERT_NE(kept.sdl, nullptr) << SDL_GetError();
    ASSERT_NE(whole.sdl, nullptr) << SDL_GetError();
    engine->GetDisplay().SetOutput(window.width, window.height);
    engine::SdlCanvas keptCanvas(kept.sdl, engine->GetDisplay()), wholeCanvas(whole.sdl, engine->GetDisplay());
    keptCanvas.SetKeepsPicture(true);
    engine::Renderer keptRenderer, wholeRenderer;
    for (int frame = 0; frame < 90; ++frame) {
      engine->RunFrame(1.0f / 60);
      turning->GetTransform().SetLocalEulerAngles({0, 0, static_cast<float>(frame) * 7});
      // The puck comes to rest over the block, which later comes in front of it.
      sliding->GetTransform().SetPosition({-3 + static_cast<float>(std::min(frame, 40)) * 0.07f, -2.2f, 0});
      counter->text = std::to_string(frame / 10 * 37);
      panelObject->SetActive(frame % 30 < 20);
      buttons[0]->color = frame % 20 < 10 ? engine::Color{1, 0.3f, 0.3f, 1} : engine::Color{0.3f, 0.3f, 1, 1};
      buttons[1]->color = {0.3f, 1, 0.3f, 1};
      if (frame == 45) block->sortingOrder = 3;
      keptRenderer.Draw(world, keptCanvas);
      SDL_RenderPresent(kept.sdl);
      wholeRenderer.Draw(world, wholeCanvas);
      SDL_RenderPresent(whole.sdl);
      const std::string differs = FirstDifference(kept.surface, whole.surface);
      ASSERT_TRUE(differs.empty()) << "frame " << frame << ": the pictures differ at " << differs;
    }
  }
}

}  // namespace
