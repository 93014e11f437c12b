#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

// The component classes that data may name, and the methods a button's click may call by name.
// Filled once at start-up (engine and game registration), read-only afterwards.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  using Method = std::function<void(Component&)>;

  // An object holds at most `perObject` components of the class: one unless the class is made to
  // be repeated (several shapes drawn on one object, say). Data with more is refused.
  template <class T>
  static void Register(int perObject = 1) {
    Add(std::string(T::kTypeName), [] { return std::make_unique<T>(); }, perObject);
  }
  // Makes `Class.Method` callable from a button's click list in data.
  template <class T>
  static void RegisterMethod(std::string_view method, void (T::*fn)()) {
    AddMethod(std::string(T::kTypeName), std::string(method), [fn](Component& c) { (static_cast<T&>(c).*fn)(); });
  }

  static void Add(std::string typeName, Factory factory, int perObject = 1);
  static void AddMethod(std::string typeName, std::string method, Method call);
  // nullptr when no such class is registered.
  static std::unique_ptr<Component> Create(std::string_view typeName);
  static const Method* FindMethod(std::string_view typeName, std::string_view method);
  static bool IsRegistered(std::string_view typeName);
  // How many components of the class one object may hold; 1 for a class not registered.
  static int PerObject(std::string_view typeName);

 private:
  struct Tables {
    std::map<std::string, Factory, std::less<>> factories;
    std::map<std::string, int, std::less<>> perObject;
    std::map<std::string, Method, std::less<>> methods;  // "Class.Method"
  };
  static Tables& Get();
};

}  // namespace engine
