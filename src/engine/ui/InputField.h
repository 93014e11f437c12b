#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {

class World;

// A text the player can type into: drawn like a Text, holding UTF-8 in `text`. A press on it gives it
// the focus. Typing (the window's text input, the headless `type` command) goes to the focused field,
// or to the only active one when none has the focus. A field that is not interactable keeps its text.
//
//   {"type": "InputField", "rect": [110, 560, 500, 80], "characterLimit": 16}
class InputField : public Text {
  UPDRAFT_COMPONENT(InputField)
 public:
  bool interactable = true;
  int characterLimit = 16;  // in code points; 0 for none

  void Configure(ComponentConfig& config) override;
  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override;

  // Appends what was typed, up to the limit; control characters and bytes that are not UTF-8 are
  // left out. Returns false, changing nothing, when the field is not interactable.
  bool Type(std::string_view utf8);
  // Removes the last code point; false when not interactable.
  bool Backspace();
  bool HasFocus() const;

  // Where typing goes in `world`: the focused field if it is live, else the only active field;
  // nullptr when there is none or more than one without the focus.
  static InputField* TypingTarget(World& world);

 private:
  static inline ComponentRef<InputField> focused_;
};

}  // namespace engine
