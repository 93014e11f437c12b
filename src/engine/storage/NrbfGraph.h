#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/storage/NrbfObject.h"

namespace engine {

// A decoded MS-NRBF stream: every object by id, the libraries, and the root. A graph handed out
// by NrbfReader is complete: every reference in it names an object of the graph, and no object
// reaches itself through references.
class NrbfGraph {
 public:
  std::int32_t RootId() const { return rootId_; }
  const NrbfObject* Root() const { return Find(rootId_); }
  const NrbfObject* Find(std::int32_t id) const;
  // The object a value refers to; nullptr for nulls and primitives.
  const NrbfObject* Resolve(const NrbfValue& value) const;
  // The name of a library record, or an empty text for an unknown id.
  std::string_view LibraryName(std::int32_t libraryId) const;
  std::size_t ObjectCount() const { return objects_.size(); }
  const std::unordered_map<std::int32_t, NrbfObject>& Objects() const { return objects_; }

  // Building a graph; NrbfReader is the one that checks it for closure and cycles.
  void SetRootId(std::int32_t id) { rootId_ = id; }
  // False if the id is taken.
  bool AddObject(std::int32_t id, NrbfObject object) { return objects_.emplace(id, std::move(object)).second; }
  bool AddLibrary(std::int32_t id, std::string name) { return libraries_.emplace(id, std::move(name)).second; }
  bool HasLibrary(std::int32_t id) const { return libraries_.find(id) != libraries_.end(); }

 private:

  std::int32_t rootId_ = 0;
  std::unordered_map<std::int32_t, NrbfObject> objects_;
  std::unordered_map<std::int32_t, std::string> libraries_;
};

}  // namespace engine
