/*
 * Turns descriptions of screens and templates into live objects in a World, in two passes. The
 * first walks the description recursively, makes objects and attaches components, and queues each
 * component's fields with the scope its paths resolve in; the second configures the queue, when
 * every object already exists. BeginBuild and EndBuild bracket both passes, and a failure in
 * either destroys the roots made so far before the error goes on to the caller. The checks run the
 * same passes in a scratch world and throw the result away even when it succeeds.
 */
#include "engine/scene/ObjectBuilder.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DataError.h"
#include "engine/scene/DataLibrary.h"
#include "engine/scene/ShownValue.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {

// Resolves paths from a set of roots: a screen's roots (a path starts with a root's name) or one
// template root (a path starts below it).
class ScopeResolver : public ObjectResolver {
 public:
  ScopeResolver(const DataLibrary& library, bool isTemplate) : library_(library), isTemplate_(isTemplate) {}

  // Filled while objects are made and searched once components are configured. A screen's scope
  // lists its roots in description order; a template's scope holds just the root of that one copy.
  std::vector<GameObject*> roots;
  // A template placed by another description (its "template" key), not the copy or check asked for.
  bool placed = false;

  GameObject* FindObject(std::string_view path) const override {
    if (isTemplate_) {
      if (roots.empty()) return nullptr;
      if (path.empty() || path == ".") return roots.front();
      return roots.front()->Find(path);
    }
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    // Root names may repeat, so a root that matches the name but lacks the rest of the path
    // doesn't end the search. With two roots "Panel", of which the second alone has "Icon",
    // "Panel/Icon" finds the second one's, while plain "Panel" gives the first.
    for (GameObject* root : roots) {
      if (root->Name() != head) continue;
      if (slash == std::string_view::npos) return root;
      if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
  }
  const Template* FindTemplate(std::string_view name) const override { return library_.FindTemplate(name); }

 private:
  const DataLibrary& library_;
  bool isTemplate_;
};

// One component waiting for the second pass. The pointers are borrowed: the component belongs to
// its object and the scope to Build::scopes_, so entries must be used while both are alive.
struct PendingConfig {
  Component* component;
  DataNode fields;
  const ScopeResolver* scope;
  std::string where;
};

// State of a single build: its scopes, its queue of components and its object count. Make a new
// one for each build, as nothing here is reset.
class Build {
 public:
  // `placedChecked`: the templates placed in this build have been checked on their own, and their
  // components read their fields alike wherever they are placed (a template's paths stay inside it),
  // so only the components of the build's own descriptions are configured; the others are made
  // (references may name them) but not queued.
  Build(World& world, const DataLibrary& library, bool placedChecked = false)
      : world_(world), library_(library), placedChecked_(placedChecked) {}

  // `path` names the object in messages ("" for a root); an object without a "name" is called
  // `defaultName`.
  GameObject* Object(DataNode d, GameObject* parent, ScopeResolver& scope, const std::string& file,
                     const std::string& path, int depth, const std::string& defaultName = "Object") {
    // Children and placed templates both add a level, so a template that places itself ends here
    // instead of recursing without end. Depth 32 still passes, 33 throws.
    if (depth > 32) throw DataError(file + ": object '" + path + "': nested too deeply");
    if (!d.IsObject()) throw DataError(file + ": object '" + path + "': expected an object description");
    const std::string name = String(d, "name", file, path, defaultName);
    const std::string where = path.empty() ? name : path;
    // Keys are checked before the object is made, so a misspelt key is an error that names it and
    // not a setting silently dropped.
    for (std::size_t i = 0; i < d.Size(); ++i) {
      static constexpr std::string_view kKeys[] = {"name", "tag", "active", "position", "rotation", "scale",
                                                   "template", "components", "children"};
      const std::string_view key = d.KeyAt(i);
      bool known = false;
      for (const std::string_view k : kKeys) known = known || key == k;
      if (!known) throw DataError(file + ": object '" + where + "': unknown key '" + std::string(key) + "'");
    }

    // The count runs through the whole build, nested templates included. Each description adds
    // one, so placing a template adds two: one for the placing description and one for the
    // template's own root.
    if (++made_ > ObjectBuilder::MaxObjectsPerBuild) {
      throw DataError(file + ": object '" + where + "': one build would make more than " +
                      std::to_string(ObjectBuilder::MaxObjectsPerBuild) +
                      " objects; do templates hold copies of each other over and over?");
    }
    GameObject* object;
    if (d.Contains("template")) {
      const std::string templateName = String(d, "template", file, where, "");
      const Template* t = library_.FindTemplate(templateName);
      if (!t) throw DataError(file + ": object '" + where + "': no template '" + templateName + "'");
      // The template's root is this object, not a child of it; what follows adds to it or
      // overrides it. Its own components resolve in a new scope, while those added below use the
      // scope of this description.
      object = FromTemplate(*t, parent, depth + 1, true);
      // Without a "name" key, `name` holds just the default, which would overwrite the name the
      // template gave its root.
      if (d.Contains("name")) object->SetName(name);
    } else {
      object = world_.CreateObject(name, parent);
      // Recorded only where an object is really made. A root that starts from a template was
      // recorded by the inner call, so a second entry here would make Abandon destroy it twice.
      if (!parent) createdRoots_.push_back(object);
    }
    if (!parent) scope.roots.push_back(object);

    if (d.Contains("tag")) object->SetTag(String(d, "tag", file, where, ""));
    Transform& t = object->GetTransform();
    if (const DataNode p = d.Find("position")) t.SetLocalPosition(Vec(p, file, where, "position"));
    if (const DataNode r = d.Find("rotation")) {
      // A single number turns about z: 90 becomes {0, 0, 90}.
      t.SetLocalEulerAngles(r.IsNumber() ? Vector3{0, 0, Float(r, file, where, "rotation")}
                                         : Vec(r, file, where, "rotation"));
    }
    if (const DataNode s = d.Find("scale")) t.SetLocalScale(Vec(s, file, where, "scale"));

    if (const DataNode list = d.Find("components")) {
      if (!list.IsArray()) throw DataError(file + ": object '" + where + "': 'components' must be a list");
      for (const DataNode c : list) {
        if (!c.IsObject() || !c.Find("type").IsString())
          throw DataError(file + ": object '" + where + "': a component needs a \"type\"");
        const std::string type(c.Find("type").String());
        std::unique_ptr<Component> component = ComponentRegistry::Create(type);
        if (!component) throw DataError(file + ": object '" + where + "': unknown component type '" + type + "'");
        // Counted with those its template gave it.
        int same = 0;
        // With a limit of 1, a template that brings one component of this type leaves `same` at 1,
        // so adding another in the placing description throws before it is attached.
        for (const auto& held : object->Components()) same += held->TypeName() == type;
        if (const int most = ComponentRegistry::PerObject(type); same >= most)
          throw DataError(file + ": object '" + where + "': more than " + std::to_string(most) + " component" +
                          (most == 1 ? "" : "s") + " '" + type + "' on one object");
        // Attach takes the ownership, so the plain pointer is taken first for the queue.
        Component* raw = component.get();
        object->Attach(std::move(component));
        // Both conditions matter: components that a description adds to a placed template use the
        // outer scope, whose `placed` is false in the build's own descriptions, so they are still
        // configured.
        if (!(placedChecked_ && scope.placed))
          pending_.push_back({raw, c, &scope, file + ": object '" + where + "', component '" + type + "'"});
      }
    }
    if (const DataNode list = d.Find("children")) {
      if (!list.IsArray()) throw DataError(file + ": object '" + where + "': 'children' must be a list");
      for (const DataNode child : list) Object(child, object, scope, file, where + "/" + ChildName(child), depth + 1);
    }
    // The active flag last, so that children exist when an inactive parent hides them.
    if (const DataNode active = d.Find("active")) {
      if (!active.IsBool()) throw DataError(file + ": object '" + where + "': 'active' must be true or false");
      object->SetActive(active.Bool());
    }
    return object;
  }

  // Makes one copy of a template with a scope of its own, so that two copies in one build each
  // resolve paths to their own objects.
  GameObject* FromTemplate(const Template& t, GameObject* parent, int depth, bool placed = false) {
    scopes_.push_back(std::make_unique<ScopeResolver>(library_, true));
    ScopeResolver& scope = *scopes_.back();
    scope.placed = placed;
    GameObject* root = Object(t.description, parent, scope, t.file + " (template '" + t.name + "')", "", depth, t.name);
    // Object lists a root in the scope only when it has no parent, so a copy placed under a parent
    // has to be added here. Coming after the copy is made is early enough, since no path is
    // resolved before ConfigureAll.
    if (parent) scope.roots.insert(scope.roots.begin(), root);
    return root;
  }

  // Every root object this build made, for throwing a failed build away.
  const std::vector<GameObject*>& CreatedRoots() const { return createdRoots_; }

  ScopeResolver& NewScope(bool isTemplate) {
    scopes_.push_back(std::make_unique<ScopeResolver>(library_, isTemplate));
    return *scopes_.back();
  }

  // Call it once, after the last object is made. Components go in the order they were queued: a
  // template's own before those added where it is placed, and an object's before its children's.
  void ConfigureAll() {
    for (PendingConfig& p : pending_) {
      ComponentConfig config(p.fields, *p.scope, p.where);
      p.component->Configure(config);
      config.CheckAllRead();
    }
  }

 private:
  // Used for the path in messages only. A name that is not a string gives "Object" here, and the
  // child's own call to Object then throws for it.
  static std::string ChildName(DataNode d) {
    const DataNode name = d.Find("name");
    return name.IsString() ? std::string(name.String()) : "Object";
  }
  // An absent key gives the fallback; a value of another kind throws.
  static std::string String(DataNode d, const char* key, const std::string& file, const std::string& where,
                            std::string fallback) {
    const DataNode v = d.Find(key);
    if (!v) return fallback;
    if (!v.IsString()) throw DataError(file + ": object '" + where + "': '" + key + "' must be a string");
    return std::string(v.String());
  }
  // Two numbers are enough, and z is then 0: [3, 4] gives {3, 4, 0}.
  static Vector3 Vec(DataNode v, const std::string& file, const std::string& where, const char* key) {
    if (!v.IsArray() || v.Size() < 2 || v.Size() > 3)
      throw DataError(file + ": object '" + where + "': '" + key + "' must be [x, y, z]");
    return {Float(v[0], file, where, key), Float(v[1], file, where, key),
            v.Size() == 3 ? Float(v[2], file, where, key) : 0.0f};
  }
  static float Float(DataNode n, const std::string& file, const std::string& where, const char* key) {
    if (!n.IsNumber()) throw DataError(file + ": object '" + where + "': '" + key + "' must be numbers");
    const double d = n.Double();
    // Tested as a double, because converting a value beyond float's range is undefined behaviour.
    // 1e39 is refused, as the largest float is about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
      throw DataError(file + ": object '" + where + "': '" + key + "' out of range for a float: " + ShownValue(n));
    return static_cast<float>(d);
  }

  World& world_;
  const DataLibrary& library_;
  // Held by pointer so that a growing vector doesn't move the resolvers: Object keeps references
  // to them through nested templates, and pending_ keeps their addresses.
  std::vector<std::unique_ptr<ScopeResolver>> scopes_;
  std::vector<PendingConfig> pending_;
  std::vector<GameObject*> createdRoots_;
  std::size_t made_ = 0;
  bool placedChecked_;
};

// Makes all objects of a screen in one scope, included parts among them, so a path in one part can
// name a root from another. Components are left queued for ConfigureAll.
std::vector<GameObject*> BuildScreenObjects(Build& build, const DataLibrary& library, const Template& screen,
                                           ScopeResolver& scope) {
  const DataNode objects = screen.description.Find("objects");
  if (!screen.description.IsObject() || !objects.IsArray())
    throw DataError(screen.file + ": expected {\"objects\": [...]}");
  for (const DataNode o : objects) {
    // {"include": "NAME"} places the objects of data/screens/parts/NAME.json here, so that each
    // subsystem keeps its part of a screen in a file of its own.
    if (const DataNode include = o.Find("include")) {
      if (!include.IsString()) throw DataError(screen.file + ": 'include' needs a part name");
      const Template* part = library.FindScreenPart(include.String());
      if (!part) throw DataError(screen.file + ": no screen part " + ShownValue(include));
      const DataNode partObjects = part->description.Find("objects");
      if (!part->description.IsObject() || !partObjects.IsArray())
        throw DataError(part->file + ": expected {\"objects\": [...]}");
      // Parts go straight to Object, which doesn't know the key "include", so a part that includes
      // another part is refused. Errors name the part's file, not the screen's.
      for (const DataNode po : partObjects) build.Object(po, nullptr, scope, part->file, "", 0);
      continue;
    }
    build.Object(o, nullptr, scope, screen.file, "", 0);
  }
  return scope.roots;
}

// Destroys what a failed or trial build made, before any hook ran.
void Abandon(World& world, const std::vector<GameObject*>& roots) {
  for (GameObject* r : roots) world.Destroy(r);
  // Closes the BeginBuild of the caller; the empty list hands over no roots to wake.
  world.EndBuild({});
}

}  // namespace

std::vector<GameObject*> ObjectBuilder::BuildScreen(World& world, const DataLibrary& library, const Template& screen) {
  world.BeginBuild();
  Build build(world, library);
  ScopeResolver& scope = build.NewScope(false);
  std::vector<GameObject*> roots;
  try {
    roots = BuildScreenObjects(build, library, screen, scope);
    build.ConfigureAll();
  } catch (...) {
    // CreatedRoots and not `roots`, which is still empty when the throw comes from making the
    // objects.
    Abandon(world, build.CreatedRoots());
    throw;
  }
  world.EndBuild(roots);
  return roots;
}

GameObject* ObjectBuilder::Instantiate(World& world, const DataLibrary& library, const Template& from,
                                       Vector3 position, Vector3 eulerAngles) {
  world.BeginBuild();
  Build build(world, library);
  GameObject* root = nullptr;
  try {
    root = build.FromTemplate(from, nullptr, 0);
    // Replaces the position and rotation from the template's description but keeps its scale. Done
    // before ConfigureAll, so components are configured with the object already in place.
    root->GetTransform().SetPosition(position);
    root->GetTransform().SetEulerAngles(eulerAngles);
    build.ConfigureAll();
  } catch (...) {
    Abandon(world, build.CreatedRoots());
    throw;
  }
  world.EndBuild({root});
  return root;
}

namespace {

// Follows the path of a real build up to the end of configuring, so it throws the same data
// errors, then abandons the objects where a real build would hand over its roots.
void CheckOne(World& scratch, const DataLibrary& library, const Template& what, bool isScreen, bool placedChecked) {
  scratch.BeginBuild();
  Build build(scratch, library, placedChecked);
  std::vector<GameObject*> roots;
  try {
    if (isScreen) {
      ScopeResolver& scope = build.NewScope(false);
      roots = BuildScreenObjects(build, library, what, scope);
    } else {
      roots.push_back(build.FromTemplate(what, nullptr, 0));
    }
    build.ConfigureAll();
  } catch (...) {
    Abandon(scratch, build.CreatedRoots());
    throw;
  }
  Abandon(scratch, build.CreatedRoots());
  // A scratch world runs no frame: what the check made is freed now, so that the next check builds
  // in the same memory instead of growing the heap.
  scratch.EndFrame();
}

}  // namespace

// Passes false for `placedChecked`, so the components of templates placed inside `what` are
// configured too; nothing needs to have been checked before.
void ObjectBuilder::Check(World& scratch, const DataLibrary& library, const Template& what, bool isScreen) {
  CheckOne(scratch, library, what, isScreen, false);
}

// Templates come first because the screens skip the fields of the templates they place. A template
// may place one that comes later in the loop: that one still gets its own turn, and the first
// error ends the whole check.
void ObjectBuilder::CheckAll(World& scratch, const DataLibrary& library) {
  for (const auto& [name, t] : library.Templates()) CheckOne(scratch, library, t, false, true);
  for (const auto& [name, s] : library.Screens()) CheckOne(scratch, library, s, true, true);
}

}  // namespace engine

