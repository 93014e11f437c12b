#pragma once

// The scene floor: the designers' data (templates, screens, the build list), the component
// registry that turns a type name into a component, and the builder that makes objects from data and
// checks it. Depends on core; never includes a service, the runtime or a platform.

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class DataLibrary;
class GameObject;
class World;
struct Template;

// Makes scene objects from designers' descriptions:
//
//   {"name": "Panel", "tag": "Untagged", "active": true, "position": [x, y, z], "rotation": z or
//    [x, y, z], "scale": [x, y, z], "template": "Other", "components": [{"type": "Ship", ...fields}],
//    "children": [ ...descriptions ]}
//
// Every object of a build exists before any component reads its fields (so references may point
// anywhere in the build), and all of them are woken together at the end. A description with
// "template" starts from a copy of that template and then takes its own name, tag, active flag,
// transform and extra children and components.
class ObjectBuilder {
 public:
  // A screen or a copy makes at most this many objects. Templates that each hold several copies
  // of the next grow exponentially: a few hundred bytes of data could otherwise ask for millions.
  // A build past the cap is a DataError naming the template.
  static constexpr std::size_t MaxObjectsPerBuild = 20000;

  // A screen: {"objects": [descriptions]}. Returns its roots, awake. Throws DataError.
  static std::vector<GameObject*> BuildScreen(World& world, const DataLibrary& library, const Template& screen);
  // A copy of a template as a new root object at a world position and orientation, awake.
  static GameObject* Instantiate(World& world, const DataLibrary& library, const Template& from,
                                 Vector3 position, Vector3 eulerAngles);
  // Builds a screen or template and throws it away without running a hook: the data check at start.
  static void Check(World& scratch, const DataLibrary& library, const Template& what, bool isScreen);
  // Checks every template, then every screen, as Check does, but each template's own fields once:
  // where a template is placed in another or in a screen, its components are not read again.
  static void CheckAll(World& scratch, const DataLibrary& library);
};

}  // namespace engine
