/*
 * Builds drawable looks from templates by name and keeps them for later calls. Install sets the
 * library and empties the cache; Find answers from the cache, or configures a ShapeRenderer from
 * the template's look fields, measures its shapes and stores the result. Both share one library
 * pointer and one map, so Find returns nullptr until a library is installed.
 */
#include "engine/render/UiLooks.h"

#include <algorithm>
#include <limits>

#include "engine/scene/ComponentConfig.h"
#include "engine/scene/DataLibrary.h"
#include "engine/ui/LookTemplates.h"

namespace engine {
namespace {

// A look's fields name no objects; a template they name is the library's.
class LibraryResolver : public ObjectResolver {
 public:
  explicit LibraryResolver(const DataLibrary& library) : library_(library) {}
  GameObject* FindObject(std::string_view) const override { return nullptr; }
  const Template* FindTemplate(std::string_view name) const override { return library_.FindTemplate(name); }

 private:
  const DataLibrary& library_;
};

const DataLibrary* installed = nullptr;
std::map<std::string, std::unique_ptr<UiLooks::Look>, std::less<>>& Made() {
  static std::map<std::string, std::unique_ptr<UiLooks::Look>, std::less<>> made;
  return made;
}

}  // namespace

const DataLibrary* UiLooks::Install(const DataLibrary* library) {
  const DataLibrary* before = installed;
  installed = library;
  // Pointers handed out by Find end here, even when the same library is installed again.
  Made().clear();
  return before;
}

UiLooks::Look* UiLooks::Find(std::string_view name) {
  if (name.empty() || !installed) return nullptr;
  auto& made = Made();
  if (auto it = made.find(name); it != made.end()) return it->second.get();
  std::unique_ptr<Look> look;
  if (const Template* t = installed->FindTemplate(name)) {
    const DataLibrary& library = *installed;
    const auto find = [&](std::string_view n) { return library.FindTemplate(n); };
    if (const DataNode fields = LookTemplates::LookFields(*t, find)) {
      look = std::make_unique<Look>();
      const LibraryResolver resolver(library);
      ComponentConfig config(fields, resolver, t->file + ": look '" + std::string(name) + "'");
      try {
        look->shape.Configure(config);
      } catch (const DataError&) {
        look.reset();  // the start-up check reports a broken shape; here it is simply not drawn
      }
      if (look) {
        // Overwrites whatever colour the fields set, since this member carries the tint of the
        // current draw.
        look->shape.color = {1, 1, 1, 1};
        look->min = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        look->max = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (const VectorShape& s : look->shape.Sprite()) {
          Vector2 lo, hi;
          s.Bounds(lo, hi);
          look->min = {std::min(look->min.x, lo.x), std::min(look->min.y, lo.y)};
          look->max = {std::max(look->max.x, hi.x), std::max(look->max.y, hi.y)};
        }
      }
    }
  }
  Look* result = look.get();
  // Failures are stored too, as a null entry, so an unknown name or a broken shape is not tried
  // again until Install clears the map. The raw pointer is taken first because the move empties
  // `look`.
  made.emplace(std::string(name), std::move(look));
  return result;
}

}  // namespace engine
