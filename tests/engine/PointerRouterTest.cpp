/*
 * Checks which widget receives a pointer press and its release. Panel builds square images in the
 * world, Handler components note what reaches them in the shared presses list, and Tap sends a
 * press and a release through the engine in separate frames. The tests compare the whole list with
 * the expected one, so it has to be empty when a tap starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "support/TestEngine.h"

namespace {

std::vector<std::string> presses;

// Notes the pointer's arrivals as "NAME:down" and "NAME:up".
class Handler : public engine::Component {
  UPDRAFT_COMPONENT(Handler)
 public:
  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override { presses.push_back(GetGameObject().Name() + ":down"); }
  void OnPointerUp() override { presses.push_back(GetGameObject().Name() + ":up"); }
};

class PointerRouterTest : public ::testing::Test {
 protected:
  // The list is a global and would carry entries over from the test before.
  void SetUp() override { presses.clear(); }

  engine::Image* Panel(const std::string& name, float x, float y, float size, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = engine_.World().CreateObject(name, parent);
    auto* image = o->AddComponent<engine::Image>();
    image->x = x;
    image->y = y;
    image->width = image->height = size;
    return image;
  }
  void Tap(engine::Vector2 down, engine::Vector2 up) {
    engine_.Frames(1, 1.0f / 60, {{engine::InputEvent::Kind::PointerDown, down}});
    engine_.Frames(1, 1.0f / 60, {{engine::InputEvent::Kind::PointerUp, up}});
  }

  testing_support::TestEngine engine_;
};

TEST_F(PointerRouterTest, TheTopmostWidgetUnderThePointerGetsThePressAndItsRelease) {
  Panel("Back", 0, 0, 500)->GetGameObject().AddComponent<Handler>();
  Panel("Front", 100, 100, 100)->GetGameObject().AddComponent<Handler>();
  // Front spans 100 to 200, so the press at 150 lies over both panels and the release at 400 over
  // Back alone.
  Tap({150, 150}, {400, 400});
  EXPECT_EQ(presses, (std::vector<std::string>{"Front:down", "Front:up"})) << "the release goes where the press went";
  presses.clear();
  Tap({300, 300}, {300, 300});
  EXPECT_EQ(presses, (std::vector<std::string>{"Back:down", "Back:up"}));
}

TEST_F(PointerRouterTest, WidgetsThatAreNoTargetOrSwitchedOffLetThePressThrough) {
  Panel("Back", 0, 0, 500)->GetGameObject().AddComponent<Handler>();
  engine::Image* glass = Panel("Glass", 0, 0, 500);
  // Three panels lie above Back, each with its own handler, and each is passed over for a
  // different reason: not a raycast target, an inactive object, a disabled image.
  glass->raycastTarget = false;
  glass->GetGameObject().AddComponent<Handler>();
  engine::Image* hidden = Panel("Hidden", 0, 0, 500);
  hidden->GetGameObject().AddComponent<Handler>();
  hidden->GetGameObject().SetActive(false);
  engine::Image* disabled = Panel("Disabled", 0, 0, 500);
  disabled->GetGameObject().AddComponent<Handler>();
  disabled->SetEnabled(false);
  Tap({10, 10}, {10, 10});
  EXPECT_EQ(presses, (std::vector<std::string>{"Back:down", "Back:up"}));
}

TEST_F(PointerRouterTest, AHitWithoutAHandlerGoesToTheNearestParentWithOne) {
  engine::Image* row = Panel("Row", 0, 0, 500);
  row->GetGameObject().AddComponent<Handler>();
  engine::Image* icon = Panel("Icon", 10, 10, 50, &row->GetGameObject());
  // Neither Icon nor Glyph has a handler, so the press climbs the parents up to Row.
  Panel("Glyph", 10, 10, 20, &icon->GetGameObject());
  Tap({20, 20}, {20, 20});
  EXPECT_EQ(presses, (std::vector<std::string>{"Row:down", "Row:up"}));
  presses.clear();
  // The press at 600 misses Row, which ends at 500. The release is over Row but goes to nobody,
  // because no widget took the press.
  Tap({600, 600}, {20, 20});
  EXPECT_TRUE(presses.empty()) << "a press on nothing sends no release either";
}

}  // namespace
