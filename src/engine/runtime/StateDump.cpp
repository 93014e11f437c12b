/*
 * Builds a JSON report from an engine's screen, clocks, preferences and error lines, plus sections
 * registered by name, and writes it to a file. The sections are callbacks in one map shared by the
 * whole program, and Build calls them afresh each time, so a registration is not tied to one
 * engine.
 */
#include "engine/runtime/StateDump.h"

#include <fstream>
#include <map>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/storage/PreferenceStore.h"

namespace engine {
namespace {

std::map<std::string, StateDump::Section>& Sections() {
  static std::map<std::string, StateDump::Section> sections;
  return sections;
}

}  // namespace

// Registering a name again replaces its earlier section.
void StateDump::Register(std::string name, Section section) { Sections()[std::move(name)] = std::move(section); }

void StateDump::RegisterComponent(std::string name, Finder find) {
  Register(std::move(name), [find = std::move(find)]() -> nlohmann::json {
    const Component* component = find();
    return component ? Describe(*component) : nlohmann::json(nullptr);
  });
}

nlohmann::json StateDump::Describe(const Component& component) {
  nlohmann::json out;
  component.Describe(out);
  return out;
}

nlohmann::json StateDump::Build(Engine& engine) {
  nlohmann::json d = nlohmann::json::object();
  const Clock& c = engine.GetClock();
  d["screen"] = engine.ActiveScreenName();
  d["frame"] = c.frameCount;
  d["time"] = c.gameTime;
  d["unscaledTime"] = c.unscaledTime;
  d["timeScale"] = c.timeScale;
  for (const auto& [name, section] : Sections()) {
    // A section named like a field set above, such as "time", would overwrite it, while "prefs"
    // and "log" are written later and win over a section of that name.
    nlohmann::json value = section();
    if (!value.is_null()) d[name] = std::move(value);
  }
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& [key, value] : engine.Prefs().All()) prefs[key] = value;
  d["prefs"] = std::move(prefs);
  d["log"] = Log::ErrorLines();
  return d;
}

bool StateDump::Write(Engine& engine, const std::string& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // A failed open skips the build and falls through to the error below.
  if (out) out << Build(engine).dump(2) << '\n';
  if (!out) {
    Log::Error("Cannot write the state dump to " + file);
    return false;
  }
  return true;
}

nlohmann::json StateDump::Panel(const ObjectRef& panel) {
  GameObject* o = panel.Get();
  // A missing panel gives three false values, not null, so the shape stays the same.
  return {{"present", o != nullptr},
          {"active", o != nullptr && o->ActiveSelf()},
          {"visible", o != nullptr && o->ActiveInHierarchy()}};
}

nlohmann::json StateDump::Vector(const Vector3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

nlohmann::json StateDump::Position(const GameObject& object) { return Vector(object.GetTransform().Position()); }

nlohmann::json StateDump::ActivePositions(const std::vector<ObjectRef>& list) {
  nlohmann::json out = nlohmann::json::array();
  // Missing and hidden objects are skipped, so an index in the result need not match one in the
  // list.
  for (const ObjectRef& ref : list)
    if (const GameObject* o = ref.Get(); o && o->ActiveInHierarchy()) out.push_back(Position(*o));
  return out;
}

}  // namespace engine
