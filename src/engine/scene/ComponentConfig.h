#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Components that read data also describe themselves for the state dump, in JSON.
#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/DataError.h"
#include "engine/scene/DataTree.h"

namespace engine {

class GameObject;
struct Template;

// How names in data become objects and templates while a screen or a copy is built.
class ObjectResolver {
 public:
  virtual ~ObjectResolver() = default;
  // A path of object names ("Canvas/ContinuePanel"), from the screen's roots or, inside a template,
  // from the template's root ("" or "." is the root itself). nullptr when there is no such object.
  virtual GameObject* FindObject(std::string_view path) const = 0;
  virtual const Template* FindTemplate(std::string_view name) const = 0;
};

// The designer-set fields of one component in data. `Field` reads a field when it is present and
// leaves the code default otherwise; a field of the wrong type, a reference to a missing object or
// template, and (after Configure) a field the component does not know are errors that name the file,
// the object and the field.
class ComponentConfig {
 public:
  ComponentConfig(DataNode fields, const ObjectResolver& resolver, std::string where);

  void Field(std::string_view name, float& value);
  void Field(std::string_view name, int& value);
  void Field(std::string_view name, bool& value);
  void Field(std::string_view name, std::string& value);
  void Field(std::string_view name, Vector2& value);
  void Field(std::string_view name, Vector3& value);
  void Field(std::string_view name, Color& value);
  void Field(std::string_view name, ObjectRef& value);
  void Field(std::string_view name, const Template*& value);
  void Field(std::string_view name, std::vector<const Template*>& value);
  void Field(std::string_view name, std::vector<ObjectRef>& value);
  void Field(std::string_view name, std::vector<float>& value);
  void Field(std::string_view name, std::vector<int>& value);
  void Field(std::string_view name, std::vector<std::string>& value);

  // A reference to a component of type T on the named object.
  template <class T>
  void Field(std::string_view name, ComponentRef<T>& value) {
    const DataNode v = At(name);
    if (!v) return;
    GameObject* object = ResolveObject(name, v);
    if (!object) {
      value = ComponentRef<T>();
      return;
    }
    T* component = object->GetComponent<T>();
    if (!component) Fail(name, "object '" + object->Name() + "' has no " + std::string(T::kTypeName));
    value = ComponentRef<T>(component);
  }

  // A field that has no code default: data that leaves it out is an error.
  template <class T>
  void Require(std::string_view name, T& value) {
    if (!Has(name)) Fail(name, "must be set: it has no default");
    Field(name, value);
  }

  bool Has(std::string_view name) const;
  // The raw value of a field, for shapes of its own; marks the field as read.
  // Absent when there is no such field.
  DataNode At(std::string_view name);
  [[noreturn]] void Fail(std::string_view field, const std::string& message) const;
  // For fields of shapes of their own, read through At():
  // A number that fits a float (no overflow to infinity), or a DataError naming the field.
  float Number(std::string_view field, DataNode value) const;
  // A whole number that fits an int, or a DataError naming the field.
  int WholeNumber(std::string_view field, DataNode value) const;
  // A colour, "#rrggbb", "#rrggbbaa" or [r, g, b(, a)], or a DataError naming the field.
  Color ColorValue(std::string_view field, DataNode value) const;

  // Fails on the first field that no Field() or At() call read.
  void CheckAllRead() const;

  const ObjectResolver& Resolver() const { return resolver_; }
  const std::string& Where() const { return where_; }

 private:
  GameObject* ResolveObject(std::string_view field, DataNode value) const;
  const Template* ResolveTemplate(std::string_view field, DataNode value) const;
  void MarkRead(std::size_t member);
  bool WasRead(std::size_t member) const;

  DataNode fields_;
  const ObjectResolver& resolver_;
  std::string where_;
  // The fields read so far, by their place among the members of `fields_`: the first 64 in a mask
  // (a component has a handful), any past them in a list.
  std::uint64_t readMask_ = 0;
  std::vector<std::size_t> readBeyond_;
};

}  // namespace engine
