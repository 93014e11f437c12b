#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/DataTree.h"
#include "engine/scene/Template.h"

namespace engine {

// The designers' data the engine builds from: templates (data/templates/*.json, each file an object
// of template name to object description), screens (data/screens/NAME.json) and the build list
// (data/screens/build.json: {"screens": ["Splash", "Game", "Skins"]}); and the rest of data/ as
// plain documents by relative path, for the game's own records. It keeps every file's parsed tree;
// templates and screens are views into them.
class DataLibrary {
 public:
  // Reads a data directory; throws DataError naming the file on anything malformed or on a file
  // larger than kMaxDataFileBytes (DataFile.h).
  void LoadDirectory(const std::filesystem::path& root);

  // Data made in code: the description is converted into a tree of its own.
  void AddTemplate(std::string name, const nlohmann::json& description, std::string file = "<code>");
  void AddScreen(std::string name, const nlohmann::json& description, std::string file = "<code>");
  void SetBuildList(std::vector<std::string> screens) { buildList_ = std::move(screens); }

  const Template* FindTemplate(std::string_view name) const;
  const Template* FindScreen(std::string_view name) const;
  // A part of a screen, data/screens/parts/NAME.json, placed by {"include": NAME}.
  const Template* FindScreenPart(std::string_view name) const;
  void AddScreenPart(std::string name, const nlohmann::json& description, std::string file = "<code>");
  const std::vector<std::string>& BuildList() const { return buildList_; }
  const std::map<std::string, Template, std::less<>>& Templates() const { return templates_; }
  const std::map<std::string, Template, std::less<>>& Screens() const { return screens_; }
  // A document under data/ by its relative path ("gliders.json"); absent when there is none.
  DataNode Document(std::string_view relativePath) const;
  const std::filesystem::path& Root() const { return root_; }

 private:
  // Keeps a tree for as long as the library (or a copy of it) lives and gives its top value.
  DataNode Keep(DataTree tree);

  std::filesystem::path root_;
  // Never changed once parsed, so copies of the library share them.
  std::vector<std::shared_ptr<const DataTree>> trees_;
  std::map<std::string, Template, std::less<>> templates_;
  std::map<std::string, Template, std::less<>> screens_;
  std::map<std::string, Template, std::less<>> screenParts_;
  std::map<std::string, DataNode, std::less<>> documents_;
  std::vector<std::string> buildList_;
};

}  // namespace engine
