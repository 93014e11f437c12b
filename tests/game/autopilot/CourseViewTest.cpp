#include <cmath>

#include "engine/core/Time.h"
#include "game/autopilot/CourseView.h"
#include "game/world/WorldTestSupport.h"

namespace {

using engine::GameObject;
using nlohmann::json;

// A layered hazard as the obstacle templates draw one: outline, fill and glint on one object.
json Layered(const char* name, json position, const char* tag = "Hazard") {
  // Only the outline is the full 1.2 by 0.6, so a width of 1.2 identifies it, and a danger's
  // lowest point lies 0.3 under its position.
  return {{"name", name},
          {"tag", tag},
          {"position", position},
          {"components",
           {{{"type", "ShapeRenderer"}, {"shape", "box"}, {"size", {1.2, 0.6}}},
            {{"type", "ShapeRenderer"}, {"shape", "box"}, {"size", {1.0, 0.4}}},
            {{"type", "ShapeRenderer"}, {"shape", "box"}, {"size", {0.6, 0.1}}}}}};
}

class CourseViewTest : public world_testing::WorldTest {
 protected:
  // The window is fixed at 6 wide and 10 tall, so the danger at y = 9 and the gold at y = 7 are
  // out of view.
  void Look() { view_.Look(World(), {-3, -5}, {3, 5}, engine::Time::GameTime()); }
  game::CourseView view_;
};

TEST_F(CourseViewTest, SeesEachDangerInViewOnceByItsLargestLayerAndTheGold) {
  Boot({Layered("Ahead", {0.5, 2, 0}),
        Layered("Ledge", {-1, 3, 0}, "CrushingWallBeneath"),
        Layered("Scenery", {0, 1, 0}, "Untagged"),
        Layered("Beyond", {0, 9, 0}),
        {{"name", "Off"},
         {"active", false},
         {"tag", "Hazard"},
         {"components", json::array({{{"type", "ShapeRenderer"}, {"shape", "circle"}}})}},
        {{"name", "Coin"}, {"tag", "Gold"}, {"position", {1, 4, 0}}},
        {{"name", "FarCoin"}, {"tag", "Gold"}, {"position", {1, 7, 0}}}});
  Look();
  ASSERT_EQ(view_.Hazards().size(), 2u) << "the hazard and the ledge; not the scenery, the far one or the one off";
  for (const auto& shape : view_.Hazards()) {
    float minX = 1e9f, maxX = -1e9f;
    for (const auto p : shape.points) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    EXPECT_NEAR(maxX - minX, 1.2f, 1e-4) << "the outline layer";
    EXPECT_TRUE(shape.velocity.empty()) << "nothing is known of its motion at the first look";
  }
  ASSERT_EQ(view_.Gold().size(), 1u);
  EXPECT_FLOAT_EQ(view_.Gold()[0].y, 4);
}

TEST_F(CourseViewTest, ReadsSpeedsFromOneLookToTheNextButNotAcrossAJump) {
  Boot(json::array({Layered("Mover", {0, 2, 0})}));
  GameObject* mover = Find("Mover");
  Look();
  Frames(1);
  mover->GetTransform().SetPosition({0.05f, 2, 0});
  Look();
  ASSERT_EQ(view_.Hazards().size(), 1u);
  ASSERT_EQ(view_.Hazards()[0].velocity.size(), 4u);
  // 0.05 units in one frame of 1/60 s is 3 units a second, and each of the box's four corners has
  // its own velocity entry.
  EXPECT_NEAR(view_.Hazards()[0].velocity[0].x, 0.05f * 60, 0.01f);
  EXPECT_NEAR(view_.Hazards()[0].velocity[0].y, 0, 1e-4);

  // Off for a frame and placed anew, as a pooled copy is: no speed from the jump.
  mover->SetActive(false);
  Frames(1);
  // Taken while the object is off, so its next sighting has no look directly before it to measure
  // from. Measured across the gap, the move from x = 0.05 to -2 in two frames would read as about
  // 61 units a second.
  Look();
  EXPECT_TRUE(view_.Hazards().empty());
  mover->GetTransform().SetPosition({-2, 3, 0});
  mover->SetActive(true);
  Frames(1);
  Look();
  ASSERT_EQ(view_.Hazards().size(), 1u);
  EXPECT_TRUE(view_.Hazards()[0].velocity.empty());
}

// What a plan made at the look before could not have known: a danger come into view, placed anew,
// or seen to move for the first time; not one seen standing still before.
TEST_F(CourseViewTest, TellsFromWhereTheDangersNewToAPlanBegin) {
  Boot(json::array({Layered("Mover", {0, 2, 0}), Layered("Post", {1, 0, 0})}));
  GameObject* mover = Find("Mover");
  Look();
  EXPECT_FLOAT_EQ(view_.NewDangerFrom(), 0 - 0.3f) << "both new: from the lower one's lowest point";
  Frames(1);
  mover->GetTransform().SetPosition({0.05f, 2, 0});
  Look();
  // The first look could not tell that the mover moves, so it counts as new again, from 2 - 0.3 =
  // 1.7. If the post counted too, the answer would be -0.3.
  EXPECT_FLOAT_EQ(view_.NewDangerFrom(), 2 - 0.3f) << "the mover seen to move; the post still";
  Frames(1);
  mover->GetTransform().SetPosition({0.1f, 2, 0});
  Look();
  // Infinity means that no danger is new, so a mover whose speed was already known does not upset
  // an earlier plan.
  EXPECT_TRUE(std::isinf(view_.NewDangerFrom())) << "its motion known since the look before";

  mover->SetActive(false);
  Frames(1);
  Look();
  mover->GetTransform().SetPosition({-2, 3, 0});
  mover->SetActive(true);
  Frames(1);
  Look();
  EXPECT_FLOAT_EQ(view_.NewDangerFrom(), 3 - 0.3f) << "a copy placed anew";
}

// A danger counts as in view by its outline as drawn: turned, scaled (by its parents too) and moved
// by its shape's offset, however far outside the view the object's own place is. Each case sits
// beyond a different edge of the view (x -3 to 3, y -5 to 5), so one world holds them all.
TEST_F(CourseViewTest, SeesADangerByItsOutlineAsDrawnNotByItsPlace) {
  const auto danger = [](const char* name, json position, json shape, json more = json::object()) {
    json o = {{"name", name}, {"tag", "Hazard"}, {"position", position}, {"components", json::array({shape})}};
    o.update(more);
    return o;
  };
  struct Case {
    json object;
    engine::Vector2 drawnCentre;  // where its outline's middle is drawn
    bool seen;
  };
  const Case cases[] = {
      {danger("Upright", {0, 5.6, 0}, {{"type", "ShapeRenderer"}, {"shape", "box"}, {"size", {2, 0.2}}},
              {{"rotation", 90}}),
       {0, 5.6f}, true},
      {danger("Scaled", {3.6, 0, 0}, {{"type", "ShapeRenderer"}, {"shape", "circle"}, {"radius", 0.5}},
              {{"scale", {2, 2, 1}}}),
       {3.6f, 0}, true},
      {danger("Offset", {-5, 0, 0},
              {{"type", "ShapeRenderer"}, {"shape", "polygon"}, {"points", {{0, 0}, {1, 0}, {0, 1}}}, {"offset", {2.5, 0}}}),
       {-2.5f + 1.0f / 3, 1.0f / 3}, true},
      {{{"name", "Tall"},
        {"position", {0, -6, 0}},
        {"scale", {1, 3, 1}},
        {"children", json::array({danger("Child", {0, 0.4, 0}, {{"type", "ShapeRenderer"}, {"shape", "box"}, {"size", {1, 0.5}}})})}},
       {0, -4.8f}, true},
      {danger("Below", {0, -5.6, 0}, {{"type", "ShapeRenderer"}, {"shape", "circle"}, {"radius", 0.5}}), {0, -5.6f}, false},
      {danger("Beside", {3.4, 4, 0}, {{"type", "ShapeRenderer"}, {"shape", "box"}, {"size", {0.6, 0.6}}}), {3.4f, 4}, false},
  };
  json objects = json::array();
  for (const Case& c : cases) objects.push_back(c.object);
  Boot(objects);
  Look();
  std::size_t expected = 0;
  for (const Case& c : cases) {
    expected += c.seen ? 1 : 0;
    bool found = false;
    for (const auto& shape : view_.Hazards()) {
      engine::Vector2 mid{0, 0};
      for (const auto p : shape.points) mid = mid + p / static_cast<float>(shape.points.size());
      found = found || (std::fabs(mid.x - c.drawnCentre.x) < 0.05f && std::fabs(mid.y - c.drawnCentre.y) < 0.05f);
    }
    EXPECT_EQ(found, c.seen) << c.object.dump();
  }
  EXPECT_EQ(view_.Hazards().size(), expected);
}

}  // namespace
