/*
 * Edits a UTF-8 text by whole code points and works out when its caret shows. The focus is one
 * static reference shared by the fields, so pressing one takes it from another. Focus changes and
 * edits just clear blinkFrom_; the next Update starts the blink again from its own time.
 */
#include "engine/ui/InputField.h"

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentConfig.h"

namespace engine {
namespace {

// The length of the valid UTF-8 sequence at the start of `s`, or 0 when it is not one.
std::size_t SequenceLength(std::string_view s) {
  // Needs a non-empty `s`. Lead bytes from 0x80 to 0xC1 or above 0xF4 give 0, as does a sequence
  // cut off by the end of `s`.
  const auto lead = static_cast<unsigned char>(s[0]);
  const std::size_t n = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (n == 0 || n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return 0;
  return n;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so the pair C3 A9 counts once.
std::size_t CodePoints(std::string_view s) {
  std::size_t count = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

void InputField::Configure(ComponentConfig& config) {
  Text::Configure(config);
  config.Field("interactable", interactable);
  config.Field("characterLimit", characterLimit);
  if (characterLimit < 0) config.Fail("characterLimit", "expected 0 (no limit) or more");
}

void InputField::OnPointerDown() {
  if (!interactable) return;
  focused_ = ComponentRef<InputField>(this);
  blinkFrom_.reset();
}

bool InputField::HasFocus() const { return focused_.Get() == this; }

bool InputField::Type(std::string_view utf8) {
  if (!interactable) return false;
  std::size_t count = CodePoints(text);
  while (!utf8.empty()) {
    const std::size_t n = SequenceLength(utf8);
    if (n == 0) {
      // Drops a single byte, so that reading can pick up at the very next one.
      utf8.remove_prefix(1);
      continue;
    }
    const auto c = static_cast<unsigned char>(utf8[0]);
    const bool control = n == 1 && (c < 0x20 || c == 0x7F);
    if (!control) {
      // With a limit of 16 and 15 code points held, typing "ab" adds the "a" and stops.
      if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
      text.append(utf8.substr(0, n));
      ++count;
      blinkFrom_.reset();
    }
    utf8.remove_prefix(n);
  }
  return true;
}

bool InputField::Backspace() {
  if (!interactable) return false;
  // Pops continuation bytes until another kind of byte has gone: 61 C3 A9 loses A9, then C3, and
  // keeps 61.
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.back());
    text.pop_back();
    blinkFrom_.reset();
    if ((c & 0xC0) != 0x80) break;
  }
  return true;
}

void InputField::Update() {
  const double now = Time::UnscaledTime();
  if (!blinkFrom_) blinkFrom_ = now;
  const bool target = interactable && (HasFocus() || TypingTarget(GetGameObject().GetWorld()) == this);
  // On for the first half of each one-second cycle: 1.3 s after the start leaves 0.3, shown; 1.7 s
  // leaves 0.7, hidden.
  caretShown_ = target && std::fmod(now - *blinkFrom_, 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
}

InputField* InputField::TypingTarget(World& world) {
  // The focus is shared across worlds, so a field focused in another world must not take this
  // one's typing.
  if (InputField* f = focused_.Get(); f && &f->GetGameObject().GetWorld() == &world && f->IsActiveAndEnabled()) return f;
  std::vector<InputField*> active;
  for (GameObject* root : world.Roots()) root->GetComponentsInChildren<InputField>(active);
  std::erase_if(active, [](const InputField* f) { return !f->Enabled(); });
  return active.size() == 1 ? active.front() : nullptr;
}

}  // namespace engine
