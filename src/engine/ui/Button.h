#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Pressable.h"

namespace engine {

// Calls the methods of its click list when a press that began on its widget is released on it, while
// it is interactable. Each entry names an object, a component class on it and a registered method:
//   {"type": "Button", "onClick": [{"object": "Canvas/Pause", "component": "PauseButton", "method": "PauseGame"}]}
class Button : public Pressable {
  UPDRAFT_COMPONENT(Button)
 public:
  struct Call {
    ObjectRef object;
    std::string component;
    std::string method;
  };

  bool interactable = true;
  std::vector<Call> onClick;

  void Configure(ComponentConfig& config) override;
  void OnPress() override { pressed_ = interactable; }
  void OnRelease() override;
  // Runs the click list as a release on the button would.
  void Click();

 private:
  bool pressed_ = false;
};

}  // namespace engine
