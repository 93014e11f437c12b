#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Pressable.h"

namespace game {

// Resumes the run on a press of its button or on the back key. It sits on the pause panel, so it
// runs only while the panel is up: the panel shown by a back-key press becomes live in the next
// frame, and one press of the back key pauses while the next one resumes.
class Resume : public engine::Pressable {
  UPDRAFT_COMPONENT(Resume)
 public:
  engine::ObjectRef pausePanel;

  // Time scale 0 becomes 1 (any other scale is left alone); the pause panel is hidden.
  void ResumeGame();

  void OnPress() override { ResumeGame(); }
  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Update() override;
};

}  // namespace game
