#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instance.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class Engine;

// The JSON picture of a running game that headless runs write: the engine's own part (screen,
// frame, clocks, preferences, error lines) and one section per live manager, registered by the game.
// The shape is kept stable: tests outside the project read it.
//
// A manager's section is what its `Describe` writes; the game only says which component stands
// behind which section name:
//
//   StateDump::RegisterInstance("GameManager", GameManager::Instance);
class StateDump {
 public:
  // A section writer returns null when it has nothing to report (its manager is not live).
  using Section = std::function<nlohmann::json()>;
  static void Register(std::string name, Section section);

  // The section is what the component `find` returns describes; absent while it returns null.
  using Finder = std::function<const Component*()>;
  static void RegisterComponent(std::string name, Finder find);

  // The section of a manager's registered instance; absent while there is none.
  template <class T>
  static void RegisterInstance(std::string name, const InstanceRef<T>& instance) {
    RegisterComponent(std::move(name), [&instance]() -> const Component* { return instance.Get(); });
  }

  // The section is an array of what every T in the scene describes, switched off or not, depth
  // first from the roots in creation order; absent when there is none.
  template <class T>
  static void RegisterEach(std::string name) {
    Register(std::move(name), []() -> nlohmann::json {
      nlohmann::json all = nlohmann::json::array();
      World* world = World::Current();
      if (!world) return nullptr;
      world->ForEach<T>([&all](const T& component) { all.push_back(Describe(component)); }, World::Reach::All);
      return all.empty() ? nlohmann::json(nullptr) : all;
    });
  }

  static nlohmann::json Build(Engine& engine);
  // Writes the dump; logs an error and returns false when the file cannot be written.
  static bool Write(Engine& engine, const std::string& file);

  // What one component describes.
  static nlohmann::json Describe(const Component& component);

  // Pieces that several sections share.
  // {"present", "active", "visible"} of a panel reference.
  static nlohmann::json Panel(const ObjectRef& panel);
  // [x, y, z].
  static nlohmann::json Vector(const Vector3& v);
  // The object's world position as [x, y, z].
  static nlohmann::json Position(const GameObject& object);
  // The positions of the listed objects that are active in the hierarchy (a pool's copies in use).
  static nlohmann::json ActivePositions(const std::vector<ObjectRef>& list);
};

}  // namespace engine
