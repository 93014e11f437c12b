#include "engine/app/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/app/StateDump.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widget.h"

namespace engine {

HeadlessRunner::HeadlessRunner(Engine& engine, const RunOptions& options, std::vector<ScriptCommand> script)
    : engine_(engine), options_(options), script_(std::move(script)), frameTime_(1.0f / static_cast<float>(options.fps)) {}

int HeadlessRunner::Run() {
  std::optional<long long> limit;
  if (options_.frames) limit = *options_.frames;
  if (options_.seconds) limit = std::llround(*options_.seconds * options_.fps);
  if (!limit && !options_.script) limit = 10LL * options_.fps;

  const auto start = std::chrono::steady_clock::now();
  while (!engine_.QuitRequested()) {
    while (framesToWait_ == 0 && next_ < script_.size())
      if (!Execute(script_[next_++])) break;
    const bool scriptDone = next_ >= script_.size() && framesToWait_ == 0;
    if (limit ? frame_ >= *limit : scriptDone && events_.Empty()) break;
    Frame();
    if (options_.realtime) {
      const auto due = start + std::chrono::duration<double>(frame_ * static_cast<double>(frameTime_));
      std::this_thread::sleep_until(due);
    }
  }
  if (options_.dump && !StateDump::Write(engine_, options_.dump->string())) status_ = 1;
  return status_;
}

void HeadlessRunner::Frame() {
  frameEvents_.Clear();
  events_.Poll(engine_.GetDisplay(), frameEvents_);
  engine_.RunFrame(frameTime_, frameEvents_.input);
  ++frame_;
  if (framesToWait_ > 0) --framesToWait_;
}

bool HeadlessRunner::Execute(const ScriptCommand& c) {
  const Vector2 size = engine_.GetDisplay().ReferenceSize();
  const Vector2 point{c.point.x * size.x, c.point.y * size.y};
  switch (c.kind) {
    case ScriptCommand::Kind::Wait:
      framesToWait_ = std::llround(c.seconds * options_.fps);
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
      events_.Push({InputEvent::Kind::PointerUp, engine_.GetInput().pointerPosition});
      return true;
    case ScriptCommand::Kind::Key:
      events_.Push({InputEvent::Kind::Back, {}});
      return true;
    case ScriptCommand::Kind::Dump:
      if (!StateDump::Write(engine_, c.name)) status_ = 1;
      return true;
    case ScriptCommand::Kind::Tap: {
      const std::optional<Vector2> at = TapPoint(c.name, c.index);
      if (!at) {
        Log::Error("script line " + std::to_string(c.line) + ": nothing active is called or carries '" +
                   Printable(c.name) +
                   "' (match " + std::to_string(c.index) + ")");
        status_ = 1;
        return true;
      }
      events_.PushTap(*at);
      framesToWait_ = 1;
      return false;
    }
  }
  return true;
}

std::optional<Vector2> HeadlessRunner::TapPoint(const std::string& name, int index) {
  std::optional<Vector2> point;
  int seen = 0;
  engine_.GetWorld().ForEachActive([&](GameObject& o) {
    if (o.Name() != name && !o.GetComponent(name)) return true;
    if (seen++ != index) return true;
    if (const Widget* w = o.GetComponent<Widget>()) point = w->Centre();
    else if (const Camera* cam = Camera::Main()) point = cam->WorldToScreenPoint(o.GetTransform().Position());
    return false;
  });
  return point;
}

}  // namespace engine
