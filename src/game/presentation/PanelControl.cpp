/*
 * Polls the two page buttons every frame, swaps the pages and tints their indicators to match. The
 * buttons' pressed flags are only read here, so the visibility of the pages is the one thing that
 * stops a held button from flipping again.
 */
#include "game/presentation/PanelControl.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/ui/Widget.h"
#include "game/presentation/NextPanel.h"
#include "game/presentation/PreviousPanel.h"

namespace game {
namespace {

constexpr engine::Color kLit{1, 1, 1, 1};
constexpr engine::Color kDim{0.5f, 0.5f, 0.5f, 1};

// An unset page counts as hidden, so its branch in Update is skipped.
bool Visible(const engine::ObjectRef& page) {
  const engine::GameObject* o = page.Get();
  return o && o->ActiveInHierarchy();
}

void SetActive(const engine::ObjectRef& page, bool active) {
  if (engine::GameObject* o = page.Get()) o->SetActive(active);
}

void Tint(const engine::ComponentRef<engine::Image>& image, engine::Color c) {
  if (engine::Image* i = image.Get()) i->color = c;
}

}  // namespace

void PanelControl::Configure(engine::ComponentConfig& config) {
  config.Field("nextPanel", nextPanel);
  config.Field("previousPanel", previousPanel);
  config.Field("panelOne", panelOne);
  config.Field("panelTwo", panelTwo);
  config.Field("panelOneImg", panelOneImg);
  config.Field("panelTwoImg", panelTwoImg);
}

void PanelControl::Update() {
  const NextPanel* next = nextPanel.Get();
  const PreviousPanel* previous = previousPanel.Get();
  const bool nextHeld = next && next->isPressed;
  const bool previousHeld = previous && previous->isPressed;
  if (Visible(panelOne)) {
    if (nextHeld) {
      SetActive(panelOne, false);
      SetActive(panelTwo, true);
      Tint(panelOneImg, kDim);
      Tint(panelTwoImg, kLit);
    }
    // With both buttons held on page one, the flip to page two has just been made; this return
    // keeps the block below from looking at it in the same frame.
    if (previousHeld) return;
  }
  // Tested after the step above, so a page it has just shown counts.
  if (Visible(panelTwo)) {
    // Next wins on page two as well: with both buttons held the page stays, and it flips back only
    // once next is released while previous is still down.
    if (nextHeld) return;
    if (previousHeld) {
      SetActive(panelTwo, false);
      SetActive(panelOne, true);
      Tint(panelOneImg, kLit);
      Tint(panelTwoImg, kDim);
    }
  }
}

}  // namespace game
