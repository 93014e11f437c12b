#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {

class World;

// A text the player can type into: drawn like a Text, holding UTF-8 in `text`. A press on it gives it
// the focus. Typing (the window's text input, the headless `type` command) goes to the focused field,
// or to the only active one when none has the focus. A field that is not interactable keeps its text.
// The field typing would reach shows a caret at its insertion point, the end of its text: blinking,
// starting on whenever the field takes the focus or its text changes, so that it never vanishes
// under the player's typing.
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
  // Whether the caret is drawn in this frame (set by the frame's Update, in unscaled time).
  bool CaretShown() const { return caretShown_; }
  // Seconds the caret is on, and then off, in each blink.
  static constexpr double kCaretBlinkSeconds = 0.5;

  // Where typing goes in `world`: the focused field if it is live, else the only active field;
  // nullptr when there is none or more than one without the focus.
  static InputField* TypingTarget(World& world);

 protected:
  void Update() override;

 private:
  static inline ComponentRef<InputField> focused_;
  std::optional<double> blinkFrom_;  // when the current blink began; none: at the next Update
  bool caretShown_ = false;
};

}  // namespace engine
