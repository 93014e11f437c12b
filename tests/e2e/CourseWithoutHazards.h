#pragma once

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/RunGame.h"

namespace testing_support {

// A copy of the shipped data without hazards in `work`/data, so that holding the finger down
// climbs to the finish line.
inline std::filesystem::path CourseWithoutHazards(const std::filesystem::path& work) {
  using nlohmann::json;
  const std::filesystem::path data = work / "data";
  std::filesystem::copy(UPDRAFT_DATA_DIR, data, std::filesystem::copy_options::recursive);
  const std::filesystem::path part = data / "screens" / "parts" / "game-world.json";
  json world = json::parse(ReadFile(part));
  json kept = json::array();
  for (const json& object : world["objects"]) {
    bool hazard = false;
    for (const json& component : object.value("components", json::array()))
      hazard = hazard || component["type"] == "WorldCreator" || component["type"] == "DeathBox";
    if (!hazard) kept.push_back(object);
  }
  world["objects"] = kept;
  std::ofstream(part) << world.dump(2);
  return data;
}

}  // namespace testing_support
