#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/DataTree.h"

namespace engine {

// A value from data as an error line quotes it: its JSON text, cut after kShownValueChars
// characters and then marked " [cut]", so that a bad list of a hundred thousand numbers still
// gives a line a person can read.
inline constexpr std::size_t kShownValueChars = 100;

std::string ShownValue(const nlohmann::json& value);
// The same text for a value of a data tree; an absent one shows as null. Only as much of a long
// value is written as the line shows.
std::string ShownValue(DataNode value);

}  // namespace engine
