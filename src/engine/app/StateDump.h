#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Engine;

// The JSON picture of a running game that headless runs write: the engine's own part (screen,
// frame, clocks, preferences, error lines) and one section per live manager, registered by the game.
// The shape is kept stable: tests outside the project read it.
class StateDump {
 public:
  // A section writer returns null when it has nothing to report (its manager is not live).
  using Section = std::function<nlohmann::json()>;
  static void Register(std::string name, Section section);

  static nlohmann::json Build(Engine& engine);
  // Writes the dump; logs an error and returns false when the file cannot be written.
  static bool Write(Engine& engine, const std::string& file);

  // {"present", "active", "visible"} of a panel reference.
  static nlohmann::json Panel(const ObjectRef& panel);
};

}  // namespace engine
