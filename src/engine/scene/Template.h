#pragma once

#include <string>

#include "engine/scene/DataTree.h"

namespace engine {

// A designers' template: the description of an object tree (name, tag, active flag, transform,
// components with their fields, children) that copies are made from. Templates are read once at
// start-up and never change; the description is a view into a tree the DataLibrary keeps.
struct Template {
  std::string name;
  std::string file;  // where it was read, for error messages
  DataNode description;
};

}  // namespace engine
