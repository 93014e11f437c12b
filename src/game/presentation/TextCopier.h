#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

// Mirrors the text of another text widget into the one on its own object, every frame.
class TextCopier : public engine::Component {
  UPDRAFT_COMPONENT(TextCopier)
 public:
  engine::ComponentRef<engine::Text> textToCopy;
  engine::ComponentRef<engine::Text> thisText;  // taken from its own object on the first frame

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
