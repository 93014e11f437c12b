/*
 * Feeds a parsed script into a run as input events. BeforeFrame carries out commands, which queue
 * their input, and then polls the queue into the frame's events; AfterFrame counts the wait down.
 * The two must be called in pairs around a frame, since a wait ends only through AfterFrame. A
 * command that fails while running sets the status to 1 and the script goes on.
 */
#include "engine/app/ScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/app/StateDump.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Widget.h"

namespace engine {

ScriptPlayer::ScriptPlayer(Engine& engine, std::vector<ScriptCommand> script, int fps, Screenshot screenshot)
    : engine_(engine), script_(std::move(script)), fps_(fps), screenshot_(std::move(screenshot)) {}

// Looks at the whole script, including commands already carried out, and counts `focus in` as well
// as `focus out`.
bool ScriptPlayer::MovesFocus() const {
  return std::any_of(script_.begin(), script_.end(),
                     [](const ScriptCommand& c) { return c.kind == ScriptCommand::Kind::Focus; });
}

void ScriptPlayer::BeforeFrame(PlatformEvents& out) {
  // `next_` moves on before the command runs, so a waiting command is not repeated. With `frames
  // 2` the count goes 2, 1, 0 over two frames, and the third BeforeFrame takes the next command.
  // The poll below runs during a wait too, so events still queued can go out.
  while (framesToWait_ == 0 && next_ < script_.size())
    if (!Execute(script_[next_++])) break;
  events_.Poll(engine_.GetDisplay(), out);
}

void ScriptPlayer::AfterFrame() {
  if (framesToWait_ > 0) --framesToWait_;
}

bool ScriptPlayer::Execute(const ScriptCommand& c) {
  const Vector2 size = engine_.GetDisplay().ReferenceSize();
  const Vector2 point{c.point.x * size.x, c.point.y * size.y};
  switch (c.kind) {
    case ScriptCommand::Kind::Wait:
      // Rounded to the nearest frame: at 60 fps 0.01 s is 0.6 and waits one frame, while 0.005 s
      // is 0.3 and does not wait.
      framesToWait_ = std::llround(c.seconds * fps_);
      return framesToWait_ == 0;
    case ScriptCommand::Kind::Frames:
      framesToWait_ = c.frames;
      return framesToWait_ == 0;
    case ScriptCommand::Kind::Down:
      events_.Push({InputEvent::Kind::PointerDown, point});
      return true;
    case ScriptCommand::Kind::Move:
      events_.Push({InputEvent::Kind::PointerMove, point});
      return true;
    case ScriptCommand::Kind::Up:
      // The script gives no place for a release, so it happens where the engine's input has the
      // pointer.
      events_.Push({InputEvent::Kind::PointerUp, engine_.GetInput().pointerPosition});
      return true;
    case ScriptCommand::Kind::Key:
      // ParseScript lets only three names through, so the last branch is "escape".
      if (c.name == "f11")
        events_.PushFullscreenToggle();
      else if (c.name == "m")
        events_.PushMuteKey();
      else
        events_.Push({InputEvent::Kind::Back, {}});
      return true;
    case ScriptCommand::Kind::Focus:
      events_.PushFocus(c.name == "in" ? PlatformEvents::Focus::Gained : PlatformEvents::Focus::Lost);
      return true;
    case ScriptCommand::Kind::Dump:
      // Written before the coming frame runs, so input queued just ahead of it does not show yet.
      if (!StateDump::Write(engine_, c.name)) status_ = 1;
      return true;
    case ScriptCommand::Kind::Screenshot:
      if (!screenshot_ || !screenshot_(c.name)) status_ = 1;
      return true;
    case ScriptCommand::Kind::Type: {
      if (!InputField::TypingTarget(engine_.GetWorld())) {
        Log::Error("script line " + std::to_string(c.line) + ": no input field has the focus or is the only active one");
        status_ = 1;
        return true;
      }
      // Typed text reaches the field with the next frame, as a window's typing does.
      events_.PushTyping(c.name);
      return true;
    }
    case ScriptCommand::Kind::Tap: {
      const std::optional<Vector2> at = TapPoint(engine_, c.name, c.index);
      if (!at) {
        Log::Error("script line " + std::to_string(c.line) + ": nothing active is called or carries '" + Printable(c.name) +
                   "' (match " + std::to_string(c.index) + ")");
        status_ = 1;
        return true;
      }
      // Ends this batch: the next command is carried out after one more frame has run.
      events_.PushTap(*at);
      framesToWait_ = 1;
      return false;
    }
  }
  return true;
}

// Walks the active objects until the wanted match; the callback returns true to go on and false to
// stop. An object that fits both by name and by component counts once.
std::optional<Vector2> ScriptPlayer::TapPoint(Engine& engine, const std::string& name, int index) {
  std::optional<Vector2> point;
  int seen = 0;
  engine.GetWorld().ForEachActive([&](GameObject& o) {
    if (o.Name() != name && !o.GetComponent(name)) return true;
    // Only matches get this far, so `seen` numbers them from 0: for index 1 the first match
    // compares 0 and is passed over, the second compares 1 and is taken. A match that is no
    // widget, with no main camera, leaves the point empty.
    if (seen++ != index) return true;
    if (const Widget* w = o.GetComponent<Widget>()) point = w->Centre();
    else if (const Camera* cam = Camera::Main()) point = cam->WorldToScreenPoint(o.GetTransform().Position());
    return false;
  });
  return point;
}

}  // namespace engine
