/*
 * Loads a data directory into lookups by name for templates, screens, screen parts and other
 * documents. Keep stores each of their parsed trees, and the maps hold nodes that point into those
 * trees. LoadDirectory reads the screens before the build list, because each listed name is
 * checked against them.
 */
#include "engine/scene/DataLibrary.h"

#include <algorithm>

#include "engine/scene/DataError.h"
#include "engine/scene/DataFile.h"
#include "engine/scene/DataTreeJson.h"
#include "engine/scene/ShownValue.h"

namespace engine {
namespace {

// Looks only at the directory itself, not below it. A missing directory gives an empty list, so
// the subdirectories are optional. Sorting makes the load order independent of the file system.
std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void DataLibrary::LoadDirectory(const std::filesystem::path& root) {
  root_ = root;
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) throw DataError(root.string() + ": no such data directory");

  for (const auto& file : JsonFilesIn(root / "templates")) {
    const DataNode doc = Keep(ReadDataFile(file));
    if (!doc.IsObject()) throw DataError(file.string() + ": expected an object of template names");
    const std::string where = file.string();
    for (std::size_t i = 0; i < doc.Size(); ++i) {
      std::string name(doc.KeyAt(i));
      // Catches a name already taken by another file or added earlier. A key repeated within one
      // file does not get here, since the tree builder keeps only its last value.
      if (templates_.contains(name)) throw DataError(where + ": template '" + name + "' defined twice");
      Template t{name, where, doc.ValueAt(i)};
      templates_.emplace(std::move(name), std::move(t));
    }
  }

  const std::filesystem::path screens = root / "screens";
  for (const auto& file : JsonFilesIn(screens)) {
    if (file.filename() == "build.json") continue;
    Template t{file.stem().string(), file.string(), Keep(ReadDataFile(file))};
    screens_[t.name] = std::move(t);
  }
  for (const auto& file : JsonFilesIn(screens / "parts")) {
    Template t{file.stem().string(), file.string(), Keep(ReadDataFile(file))};
    screenParts_[t.name] = std::move(t);
  }
  if (std::filesystem::exists(screens / "build.json", ec)) {
    // This tree is not kept: the names are copied into buildList_ as strings, so nothing points
    // into it afterwards.
    const DataTree tree = ReadDataFile(screens / "build.json");
    const DataNode list = tree.Root().Find("screens");
    if (!tree.Root().IsObject() || !list.IsArray())
      throw DataError((screens / "build.json").string() + ": expected {\"screens\": [names]}");
    buildList_.clear();
    for (const DataNode s : list) {
      if (!s.IsString() || !screens_.contains(s.String()))
        throw DataError((screens / "build.json").string() + ": no screen " + ShownValue(s));
      buildList_.emplace_back(s.String());
    }
  }

  // The key is the file name with its extension, as in "gliders.json".
  for (const auto& file : JsonFilesIn(root)) documents_[file.filename().string()] = Keep(ReadDataFile(file));
}

DataNode DataLibrary::Keep(DataTree tree) {
  // The root node holds a pointer to its tree, so the tree must reach its final address before
  // Root() is called. The shared pointer keeps that address fixed while trees_ grows or the
  // library is copied.
  trees_.push_back(std::make_shared<const DataTree>(std::move(tree)));
  return trees_.back()->Root();
}

void DataLibrary::AddTemplate(std::string name, const nlohmann::json& description, std::string file) {
  Template t{name, std::move(file), Keep(TreeFromJson(description))};
  // Replaces a template of the same name in place: pointers from FindTemplate stay valid and show
  // the new contents, and the old tree remains in trees_.
  templates_[std::move(name)] = std::move(t);
}

void DataLibrary::AddScreen(std::string name, const nlohmann::json& description, std::string file) {
  Template t{name, std::move(file), Keep(TreeFromJson(description))};
  screens_[std::move(name)] = std::move(t);
}

const Template* DataLibrary::FindTemplate(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : &it->second;
}

const Template* DataLibrary::FindScreen(std::string_view name) const {
  auto it = screens_.find(name);
  return it == screens_.end() ? nullptr : &it->second;
}

const Template* DataLibrary::FindScreenPart(std::string_view name) const {
  auto it = screenParts_.find(name);
  return it == screenParts_.end() ? nullptr : &it->second;
}

void DataLibrary::AddScreenPart(std::string name, const nlohmann::json& description, std::string file) {
  Template t{name, std::move(file), Keep(TreeFromJson(description))};
  screenParts_[std::move(name)] = std::move(t);
}

DataNode DataLibrary::Document(std::string_view relativePath) const {
  auto it = documents_.find(relativePath);
  return it == documents_.end() ? DataNode() : it->second;
}

}  // namespace engine
