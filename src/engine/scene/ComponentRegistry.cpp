/*
 * Keeps one process-wide set of tables that lead from class names to factories and from
 * "Class.Method" keys to calls, so that data can create components and call methods by name.
 * Adding a name again replaces its entry.
 */
#include "engine/scene/ComponentRegistry.h"

namespace engine {

ComponentRegistry::Tables& ComponentRegistry::Get() {
  // Built on the first call, so registration may run during static initialisation, in whatever
  // order.
  static Tables tables;
  return tables;
}

void ComponentRegistry::Add(std::string typeName, Factory factory, int perObject) {
  // Must come first: the next line moves typeName away.
  Get().perObject[typeName] = perObject < 1 ? 1 : perObject;
  Get().factories[std::move(typeName)] = std::move(factory);
}

void ComponentRegistry::AddMethod(std::string typeName, std::string method, Method call) {
  Get().methods[typeName + "." + method] = std::move(call);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
  auto& f = Get().factories;
  auto it = f.find(typeName);
  return it == f.end() ? nullptr : it->second();
}

const ComponentRegistry::Method* ComponentRegistry::FindMethod(std::string_view typeName, std::string_view method) {
  std::string key(typeName);
  key += '.';
  key += method;
  auto& m = Get().methods;
  auto it = m.find(key);
  return it == m.end() ? nullptr : &it->second;
}

bool ComponentRegistry::IsRegistered(std::string_view typeName) {
  return Get().factories.contains(typeName);
}

int ComponentRegistry::PerObject(std::string_view typeName) {
  auto& p = Get().perObject;
  auto it = p.find(typeName);
  return it == p.end() ? 1 : it->second;
}

}  // namespace engine
