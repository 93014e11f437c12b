/*
 * Turns templates into switched-off copies and later finds one that can be handed out. MakeCopy
 * looks up the pose through the chain of base templates, instantiates there and switches the copy
 * off; Fill repeats that into the caller's list. FirstFree judges by active state alone, so a
 * caller has to switch a copy on before asking again, or it is given the same one.
 */
#include "game/world/ObjectPool.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Template.h"

namespace game {

namespace {

// Templates may be based on one another; the chain is short and was checked when the data loaded,
// but a cap keeps a malformed chain from looping.
constexpr int kMaxTemplateDepth = 32;

// A bare number is taken as the z component, so 90 gives {0, 0, 90}, while [1, 2] gives {1, 2, 0}.
// Other shapes, a one-element array included, give zero.
engine::Vector3 ReadVector(const engine::DataNode v) {
  if (v.IsNumber()) return {0, 0, v.Float()};
  if (!v.IsArray() || v.Size() < 2) return {};
  return {v[0].Float(), v[1].Float(), v.Size() > 2 ? v[2].Float() : 0.0f};
}

engine::Vector3 ReadPose(const engine::Template& from, const char* key) {
  const engine::Template* t = &from;
  for (int depth = 0; t && depth < kMaxTemplateDepth; ++depth) {
    const engine::DataNode d = t->description;
    if (!d.IsObject()) return {};
    // The nearest template holding the key decides, even if its value reads as zero; its base is
    // then not consulted.
    if (d.Contains(key)) return ReadVector(d.Find(key));
    if (!d.Contains("template") || !d.Find("template").IsString() || !engine::Engine::Current()) return {};
    t = engine::Engine::Current()->Library().FindTemplate(std::string(d.Find("template").String()));
  }
  return {};
}

}  // namespace

engine::Vector3 ObjectPool::TemplatePosition(const engine::Template& from) { return ReadPose(from, "position"); }

engine::Vector3 ObjectPool::TemplateRotation(const engine::Template& from) { return ReadPose(from, "rotation"); }

engine::GameObject* ObjectPool::MakeCopy(const engine::Template* from) {
  if (!from) return nullptr;
  engine::GameObject* copy = engine::Instantiate(from, TemplatePosition(*from), TemplateRotation(*from));
  if (copy) copy->SetActive(false);
  return copy;
}

void ObjectPool::Fill(std::vector<engine::ObjectRef>& list, const engine::Template* from, int count) {
  if (!from || count <= 0) return;
  list.reserve(list.size() + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    if (engine::GameObject* copy = MakeCopy(from)) list.emplace_back(copy);
}

engine::GameObject* ObjectPool::FirstFree(const std::vector<engine::ObjectRef>& list) {
  for (const engine::ObjectRef& ref : list) {
    engine::GameObject* copy = ref.Get();
    if (copy && !copy->ActiveInHierarchy()) return copy;
  }
  return nullptr;
}

}  // namespace game
