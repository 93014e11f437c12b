#include "engine/scene/DataLibrary.h"

#include <algorithm>

#include "engine/scene/DataError.h"
#include "engine/scene/DataFile.h"
#include "engine/scene/ShownValue.h"

namespace engine {
namespace {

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
    nlohmann::json doc = ReadDataFile(file);
    if (!doc.is_object()) throw DataError(file.string() + ": expected an object of template names");
    for (auto& [name, description] : doc.items()) {
      if (templates_.contains(name)) throw DataError(file.string() + ": template '" + name + "' defined twice");
      AddTemplate(name, std::move(description), file.string());
    }
  }

  const std::filesystem::path screens = root / "screens";
  for (const auto& file : JsonFilesIn(screens)) {
    if (file.filename() == "build.json") continue;
    AddScreen(file.stem().string(), ReadDataFile(file), file.string());
  }
  for (const auto& file : JsonFilesIn(screens / "parts")) {
    Template t{file.stem().string(), file.string(), ReadDataFile(file)};
    screenParts_[t.name] = std::move(t);
  }
  if (std::filesystem::exists(screens / "build.json", ec)) {
    const nlohmann::json build = ReadDataFile(screens / "build.json");
    if (!build.is_object() || !build.contains("screens") || !build["screens"].is_array())
      throw DataError((screens / "build.json").string() + ": expected {\"screens\": [names]}");
    buildList_.clear();
    for (const auto& s : build["screens"]) {
      if (!s.is_string() || !screens_.contains(s.get<std::string>()))
        throw DataError((screens / "build.json").string() + ": no screen " + ShownValue(s));
      buildList_.push_back(s.get<std::string>());
    }
  }

  for (const auto& file : JsonFilesIn(root)) documents_[file.filename().string()] = ReadDataFile(file);
}

void DataLibrary::AddTemplate(std::string name, nlohmann::json description, std::string file) {
  Template t{name, std::move(file), std::move(description)};
  templates_[std::move(name)] = std::move(t);
}

void DataLibrary::AddScreen(std::string name, nlohmann::json description, std::string file) {
  Template t{name, std::move(file), std::move(description)};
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

void DataLibrary::AddScreenPart(std::string name, nlohmann::json description, std::string file) {
  Template t{name, std::move(file), std::move(description)};
  screenParts_[std::move(name)] = std::move(t);
}

const nlohmann::json* DataLibrary::Document(std::string_view relativePath) const {
  auto it = documents_.find(relativePath);
  return it == documents_.end() ? nullptr : &it->second;
}

}  // namespace engine
