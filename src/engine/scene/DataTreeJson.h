#pragma once

#include <nlohmann/json.hpp>

#include "engine/scene/DataTree.h"

namespace engine {

// Between the general JSON value that code builds (tests, data made in memory) and the data tree
// the engine reads. A tree made from a value reads as the same value parsed from its text would:
// the same kinds, numbers and key order.
DataTree TreeFromJson(const nlohmann::json& value);

// A general JSON value holding what `node` holds; null for an absent node.
nlohmann::json JsonFromTree(DataNode node);

}  // namespace engine
