/*
 * Checks the craft's data from template to running game: which tuning values a component refuses
 * to do without, what the shipped game screen builds, what the state dump reports and how a
 * keyboard touch starts the run. The small tests put one template into a DataLibrary, move that
 * into a TestEngine and instantiate it; the larger ones load the shipped data directory and run
 * one frame before they look. Component types must be registered before templates are
 * instantiated, so each test starts with RegisterAll.
 */
#include <gtest/gtest.h>

#include "CraftWorld.h"
#include "engine/app/Application.h"
#include "engine/input/KeyboardPointer.h"
#include "engine/render/Camera.h"
#include "engine/runtime/StateDump.h"
#include "engine/scene/DataError.h"
#include "game/GameRegistration.h"
#include "game/session/GameManager.h"

namespace {

// Engine types first, then the game's. It runs again for every test in the same process, so
// registering a type a second time has to be harmless.
void RegisterAll() {
  engine::RegisterEngineComponents();
  game::RegisterGame();
}

// Takes one value at a time out of a complete Ship, so a failure names the value that was not
// demanded.
TEST(CraftData, AGliderTemplateMustGiveItsThreeTuningValues) {
  RegisterAll();
  // Three different numbers, so that a value read into the wrong field shows.
  const nlohmann::json complete = {{"type", "Ship"}, {"moveSpeed", 4}, {"strafeSpeed", 9}, {"timeToMove", 7}};
  for (const char* missing : {"", "moveSpeed", "strafeSpeed", "timeToMove"}) {
    SCOPED_TRACE(missing);
    nlohmann::json ship = complete;
    if (*missing) ship.erase(missing);
    engine::DataLibrary library;
    library.AddTemplate("G", {{"name", "G"}, {"components", {ship}}});
    testing_support::TestEngine e(std::move(library));
    // The library was moved into the engine, so the template has to be looked up there and no
    // longer in the local variable.
    const engine::Template* t = e->Library().FindTemplate("G");
    if (*missing) {
      // Adding the template is not what fails: the missing value comes to light when an object is
      // made from it. No ship exists then, hence the early continue.
      EXPECT_THROW(e->Instantiate(*t, {}), engine::DataError);
      continue;
    }
    game::Ship* s = e->Instantiate(*t, {})->GetComponent<game::Ship>();
    // glideBoosterSpeed is not in the data. It is worked out by the end of the first frame, here 2
    // * 4 = 8, so reading it before this frame would be too early.
    e.Frames(1);
    EXPECT_EQ(s->moveSpeed, 4.0f);
    EXPECT_EQ(s->strafeSpeed, 9.0f);
    EXPECT_EQ(s->timeToMove, 7.0f);
    EXPECT_EQ(s->glideBoosterSpeed, 8.0f) << "twice moveSpeed from the first frame";
    EXPECT_EQ(s->timerToRecover, 3.0f);
    EXPECT_FALSE(s->isHitGround);
  }
}

// Each type appears once complete and once with a single value left out, which ties the error to
// that value and not to the type.
TEST(CraftData, TheOtherTuningValuesWithoutDefaultsAreRequiredToo) {
  RegisterAll();
  struct Case {
    nlohmann::json component;
    bool ok;
  };
  const Case cases[] = {
      {{{"type", "GliderZoneManager"}, {"coolDownTime", 5}}, true},
      {{{"type", "GliderZoneManager"}}, false},
      {{{"type", "PlayerShip"}, {"moveSpeed", 1}, {"strafeSpeed", 1}, {"timeToMove", 1}}, true},
      {{{"type", "PlayerShip"}, {"moveSpeed", 1}, {"strafeSpeed", 1}}, false},
  };
  for (const Case& c : cases) {
    engine::DataLibrary library;
    library.AddTemplate("T", {{"name", "T"}, {"components", {c.component}}});
    testing_support::TestEngine e(std::move(library));
    const engine::Template* t = e->Library().FindTemplate("T");
    if (c.ok) {
      EXPECT_NO_THROW(e->Instantiate(*t, {})) << c.component.dump();
    } else {
      EXPECT_THROW(e->Instantiate(*t, {}), engine::DataError) << c.component.dump();
    }
  }
}

// The game screen as shipped: its craft, from the glider template, flies with its parts, and the
// camera found it on its first frame.
TEST(CraftData, TheGameScreenPlacesAFlyingCraftBelowTheCameraAndAGliderZone) {
  RegisterAll();
  engine::DataLibrary library;
  library.LoadDirectory(UPDRAFT_DATA_DIR);
  testing_support::TestEngine e(std::move(library));
  e->LoadNow("Game");
  // The links between objects, such as the camera's to its ship, are made during this frame and
  // not by the load.
  e.Frames(1);

  game::Ship* ship = game::Ship::Instance.Get();
  ASSERT_NE(ship, nullptr);
  engine::GameObject& craft = ship->GetGameObject();
  EXPECT_EQ(craft.Tag(), "Ship");
  EXPECT_EQ(craft.GetTransform().Position(), (engine::Vector3{0, -1.5f, 0}));
  EXPECT_GT(ship->moveSpeed, 0);
  EXPECT_GT(ship->strafeSpeed, 0);
  EXPECT_GT(ship->timeToMove, 0);
  EXPECT_NE(ship->boxCollider.Get(), nullptr);
  EXPECT_NE(ship->shipAudio.Get(), nullptr);
  EXPECT_NE(ship->shipRenderer.Get(), nullptr);
  EXPECT_NE(craft.GetComponent<game::ShipDistanceTracker>(), nullptr);
  const game::ShipRotation* banking = craft.GetComponentInChildren<game::ShipRotation>();
  ASSERT_NE(banking, nullptr);
  EXPECT_NE(&banking->GetGameObject(), &craft) << "the banking turns a visual child, never the craft";

  ASSERT_TRUE(game::CameraFollow::Instance);
  EXPECT_EQ(game::CameraFollow::Instance->ship.Get(), ship);
  EXPECT_TRUE(game::CameraFollow::Instance->GetGameObject().CompareTag("MainCamera"));
  // The camera that follows the craft must also be the one the engine takes as its main camera,
  // since positions on the screen are worked out through that one.
  EXPECT_EQ(engine::Camera::Main(), game::CameraFollow::Instance->GetGameObject().GetComponent<engine::Camera>());
  ASSERT_TRUE(game::GliderZoneManager::Instance);
  EXPECT_GT(game::GliderZoneManager::Instance->coolDownTime, 0);
}

// The dump has a section only for what exists, but a switched-off craft still exists. Absent and
// inactive are therefore checked separately.
TEST(CraftData, TheDumpReportsTheCraftCameraBankingAndZoneAndLeavesOutWhatIsAbsent) {
  RegisterAll();
  {
    // Lives in its own scope so that this engine is gone before CraftWorld makes another.
    testing_support::TestEngine bare;
    const nlohmann::json d = engine::StateDump::Build(*bare);
    for (const char* section : {"Ship", "CameraFollow", "ShipRotation", "GliderZoneManager"})
      EXPECT_FALSE(d.contains(section)) << section;
  }
  craft_test::CraftWorld w;
  w.Start();
  // A finger put down and moved sideways gives the craft a velocity and a bank to report. The zone
  // flag is set to true so that it differs from startRecovery, which would hide a mix-up if both
  // were false.
  w.Down(1);
  w.Move(2);
  w.zone->gliderZoneEnabled = true;
  w.Step();
  const nlohmann::json d = engine::StateDump::Build(w.Engine());
  const engine::Vector3 p = w.CraftPosition();
  EXPECT_EQ(d["Ship"]["position"], (nlohmann::json{p.x, p.y, p.z}));
  EXPECT_EQ(d["Ship"]["velocity"][1], w.ship->velocity.y);
  EXPECT_EQ(d["Ship"]["speed"], 10.0f);
  EXPECT_EQ(d["Ship"]["isHandDown"], true);
  EXPECT_EQ(d["Ship"]["isHitGround"], false);
  EXPECT_EQ(d["Ship"]["distanceTraveled"], w.ship->distanceTraveled);
  EXPECT_EQ(d["Ship"]["active"], true);
  EXPECT_EQ(d["CameraFollow"]["position"][1], w.CameraPosition().y);
  EXPECT_EQ(d["CameraFollow"]["velocity"][1], w.follow->velocity.y);
  EXPECT_EQ(d["ShipRotation"]["rotateAngle"], w.rotation->rotateAngle);
  // The drawn angle is the negative of rotateAngle: a bank of 10 would be reported as -10.
  EXPECT_EQ(d["ShipRotation"]["angleZ"], -w.rotation->rotateAngle);
  EXPECT_EQ(d["GliderZoneManager"]["gliderZoneEnabled"], true);
  EXPECT_EQ(d["GliderZoneManager"]["startRecovery"], false);
  EXPECT_EQ(d["GliderZoneManager"]["timerToCoolDown"], w.zone->timerToCoolDown);

  // Only the craft is switched off, and its banking must stay in the dump as well.
  w.craft->SetActive(false);
  const nlohmann::json off = engine::StateDump::Build(w.Engine());
  EXPECT_EQ(off["Ship"]["active"], false) << "a crashed craft is still reported";
  EXPECT_TRUE(off.contains("ShipRotation"));
}

}  // namespace

namespace {

// Keyboard play on the game screen as shipped: the craft tells where it is, and the touch that the
// hold key makes there lands on the start area, so Space starts the run.
TEST(CraftData, AKeyboardTouchAtTheCraftStartsTheRun) {
  RegisterAll();
  engine::DataLibrary library;
  library.LoadDirectory(UPDRAFT_DATA_DIR);
  testing_support::TestEngine e(std::move(library));
  e->LoadNow("Game");
  // The anchor is read after one frame, as it is the craft that supplies it.
  e.Frames(1);
  const std::optional<engine::Vector2> anchor = e->GetInput().pointerAnchor;
  ASSERT_TRUE(anchor.has_value()) << "the craft tells keyboard play where it is";
  // Works the same point out independently through the main camera; anchor and projection must
  // agree to a thousandth of a screen unit.
  const engine::Vector2 seen = engine::Camera::Main()->WorldToScreenPoint(game::Ship::Instance->GetTransform().Position());
  EXPECT_NEAR(anchor->x, seen.x, 1e-3f);
  EXPECT_NEAR(anchor->y, seen.y, 1e-3f);

  engine::KeyboardPointer keys;
  std::vector<engine::InputEvent> frame;
  // This only writes the touch into the frame's event list. The run must still be waiting
  // afterwards, and starts when the engine runs a frame with those events.
  keys.Step({true, 0}, anchor, false, 1.0f / 60, e->GetDisplay().ReferenceSize(), frame);
  ASSERT_FALSE(game::GameManager::Instance->hasGameStarted);
  e.Frames(1, 1.0f / 60, frame);
  EXPECT_TRUE(game::GameManager::Instance->hasGameStarted);
}

}  // namespace
