/*
 * Draws a small scene into a fingerprint instead of onto a screen and compares the digests. One
 * test takes the digest of the untouched scene, then applies visible changes one at a time,
 * expecting a different digest after each and the first one again once it is undone. Renderer and
 * fingerprint are shared by all draws, so the digest must depend on the present picture and not on
 * what was drawn before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureFingerprint.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Widget.h"
#include "support/TestEngine.h"

namespace {

// A small scene: a camera, a sprite and a text.
class PictureFingerprintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* cam = e_.World().CreateObject("Camera");
    camera_ = cam->AddComponent<engine::Camera>();
    camera_->orthographicSize = 5;
    engine::GameObject* box = e_.World().CreateObject("Box");
    shape_ = box->AddComponent<engine::ShapeRenderer>();
    shape_->size = {1, 1};
    engine::GameObject* label = e_.World().CreateObject("Label");
    text_ = label->AddComponent<engine::Text>();
    text_->text = "Score 10";
    text_->fontSize = 30;
  }
  // The fingerprint stands in as the drawing target, and its value is read once the draw is
  // complete. Since the same object is used again, each draw has to start the digest afresh.
  std::uint64_t Print() {
    renderer_.Draw(e_.World(), print_);
    return print_.Value();
  }

  testing_support::TestEngine e_;
  engine::Camera* camera_ = nullptr;
  engine::ShapeRenderer* shape_ = nullptr;
  engine::Text* text_ = nullptr;
  engine::Renderer renderer_;
  engine::PictureFingerprint print_;
};

TEST_F(PictureFingerprintTest, TheSamePictureGivesTheSameDigestAndAnyVisibleChangeAnother) {
  const std::uint64_t first = Print();
  EXPECT_EQ(Print(), first) << "nothing changed";
  // Taken before any change, so that undoing restores the exact values; a guessed default could
  // differ in the last bit and give another digest.
  const engine::Color textColour = text_->color, background = camera_->background;
  const engine::Vector3 cameraAt = camera_->GetTransform().Position();

  // Each change carries its own undo, and an undo that left something behind would spoil every
  // later comparison with the first digest.
  struct Change {
    const char* what;
    std::function<void()> make, undo;
  };
  // The steps are small, such as 0.01 units, one degree or 0.01 of alpha, to show that the digest
  // does not round them away.
  const std::vector<Change> changes = {
      {"the sprite moves", [&] { shape_->GetTransform().SetPosition({0.01f, 0, 0}); },
       [&] { shape_->GetTransform().SetPosition({0, 0, 0}); }},
      {"the sprite turns", [&] { shape_->GetTransform().SetLocalEulerAngles({0, 0, 1}); },
       [&] { shape_->GetTransform().SetLocalEulerAngles({0, 0, 0}); }},
      {"the sprite fades", [&] { shape_->color.a = 0.99f; }, [&] { shape_->color.a = 1; }},
      {"the sprite's look", [&] { shape_->cornerRadius = 0.1f; }, [&] { shape_->cornerRadius = 0; }},
      {"the sprite is hidden", [&] { shape_->GetGameObject().SetActive(false); },
       [&] { shape_->GetGameObject().SetActive(true); }},
      {"the text", [&] { text_->text = "Score 11"; }, [&] { text_->text = "Score 10"; }},
      {"the text's colour", [&] { text_->color.g = 0.5f; }, [&] { text_->color = textColour; }},
      {"the camera's background", [&] { camera_->background.r = 0.5f; }, [&] { camera_->background = background; }},
      {"the camera moves", [&] { camera_->GetTransform().SetPosition(cameraAt + engine::Vector3{0, 0.01f, 0}); },
       [&] { camera_->GetTransform().SetPosition(cameraAt); }},
  };
  for (const Change& c : changes) {
    c.make();
    EXPECT_NE(Print(), first) << c.what;
    c.undo();
    EXPECT_EQ(Print(), first) << c.what << ", undone, is the first picture again";
  }
}

}  // namespace
