#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Template.h"

namespace engine {

// The designers' data the engine builds from: templates (data/templates/*.json, each file an object
// of template name to object description), screens (data/screens/NAME.json) and the build list
// (data/screens/build.json: {"screens": ["Splash", "Game", "Skins"]}); and the rest of data/ as
// plain JSON documents by relative path, for the game's own records.
class DataLibrary {
 public:
  // Reads a data directory; throws DataError naming the file on anything malformed or on a file
  // larger than kMaxDataFileBytes (DataFile.h).
  void LoadDirectory(const std::filesystem::path& root);

  void AddTemplate(std::string name, nlohmann::json description, std::string file = "<code>");
  void AddScreen(std::string name, nlohmann::json description, std::string file = "<code>");
  void SetBuildList(std::vector<std::string> screens) { buildList_ = std::move(screens); }

  const Template* FindTemplate(std::string_view name) const;
  const Template* FindScreen(std::string_view name) const;
  // A part of a screen, data/screens/parts/NAME.json, placed by {"include": NAME}.
  const Template* FindScreenPart(std::string_view name) const;
  void AddScreenPart(std::string name, nlohmann::json description, std::string file = "<code>");
  const std::vector<std::string>& BuildList() const { return buildList_; }
  const std::map<std::string, Template, std::less<>>& Templates() const { return templates_; }
  const std::map<std::string, Template, std::less<>>& Screens() const { return screens_; }
  // A JSON document under data/ by its relative path ("gliders.json"); nullptr when absent.
  const nlohmann::json* Document(std::string_view relativePath) const;
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::map<std::string, Template, std::less<>> templates_;
  std::map<std::string, Template, std::less<>> screens_;
  std::map<std::string, Template, std::less<>> screenParts_;
  std::map<std::string, nlohmann::json, std::less<>> documents_;
  std::vector<std::string> buildList_;
};

}  // namespace engine
