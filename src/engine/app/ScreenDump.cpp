/*
 * Supplies the state dump's sections on widgets, advertising, links and sound.
 * RegisterScreenDumpSections hands StateDump a function for each section; those that need the
 * engine look it up when they are called, so registering needs no engine and holds no pointer to
 * one. A section whose source is absent gives null, which differs from an empty object or list.
 */
#include "engine/app/ScreenDump.h"

#include <string>
#include <vector>

#include "engine/ads/SimulatedAdService.h"
#include "engine/audio/SilentAudio.h"
#include "engine/app/StateDump.h"
#include "engine/runtime/Engine.h"
#include "engine/links/Links.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

// Walks the tree depth first, parent before children. An object without a widget adds no entry but
// still counts in the path: a plain root Canvas with a widget child Play gives Canvas/Play.
void AddWidgets(GameObject& o, const std::string& parentPath, nlohmann::json& out) {
  const std::string path = parentPath.empty() ? o.Name() : parentPath + "/" + o.Name();
  if (const Widget* w = o.GetComponent<Widget>()) {
    nlohmann::json entry = {{"visible", o.ActiveInHierarchy()}};
    if (const auto* t = dynamic_cast<const Text*>(w)) entry["text"] = t->text;
    if (const auto* s = dynamic_cast<const Slider*>(w)) {
      entry["value"] = s->Value();
      entry["maxValue"] = s->maxValue;
    }
    std::string key = path;
    // Objects with the same path would overwrite each other, so the second becomes Canvas/Play#2
    // and the third Canvas/Play#3. Their children still build on the path without the suffix.
    for (int n = 2; out.contains(key); ++n) key = path + "#" + std::to_string(n);
    out[key] = std::move(entry);
  }
  for (GameObject* child : o.Children()) AddWidgets(*child, path, out);
}

}  // namespace

void RegisterScreenDumpSections() {
  StateDump::Register("widgets", []() -> nlohmann::json {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    nlohmann::json out = nlohmann::json::object();
    for (GameObject* root : engine->GetWorld().Roots()) AddWidgets(*root, "", out);
    return out;
  });
  StateDump::Register("AdService", []() -> nlohmann::json {
    Engine* engine = Engine::Current();
    // A missing engine and an engine without a service both end as null.
    const AdService* service = engine ? engine->GetAdService() : nullptr;
    if (!service) return nullptr;
    const AdOverlay& overlay = service->Overlay();
    nlohmann::json out = {{"overlay",
                           {{"showing", overlay.showing},
                            {"placementId", overlay.placementId},
                            {"secondsLeft", overlay.secondsLeft}}}};
    // Mode and requests exist only on the simulated service; any other one reports just its
    // overlay.
    if (const auto* simulated = dynamic_cast<const SimulatedAdService*>(service)) {
      out["mode"] = std::string(SimulatedAdService::ModeName(simulated->GetMode()));
      out["requests"] = simulated->Requests();  // the latest ones
      out["requestsMade"] = simulated->RequestsMade();
    }
    return out;
  });
  StateDump::Register("links", []() -> nlohmann::json { return Links::Opened(); });
  // The player's levels, and the volumes they put on the mixer (headless: the silent output's).
  StateDump::Register("sound", []() -> nlohmann::json {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    const SoundLevels& levels = engine->GetSoundLevels();
    nlohmann::json out = {{"musicVolume", levels.music}, {"effectsVolume", levels.effects}, {"mute", levels.mute}};
    if (const auto* silent = dynamic_cast<const SilentAudio*>(&engine->Audio()))
      out["mixer"] = {{"musicVolume", silent->MusicVolume()}, {"effectsVolume", silent->EffectsVolume()}};
    return out;
  });
  // Headless runs play through the silent output, which keeps the most recent playings.
  StateDump::Register("sounds", []() -> nlohmann::json {
    Engine* engine = Engine::Current();
    // Null means no engine or another audio output; a silent output that has played nothing gives
    // an empty list.
    const auto* silent = engine ? dynamic_cast<const SilentAudio*>(&engine->Audio()) : nullptr;
    if (!silent) return nullptr;
    nlohmann::json out = nlohmann::json::array();
    for (const SilentAudio::Playing& p : silent->Played())
      out.push_back({{"clip", p.clip}, {"volume", p.volume}, {"pitch", p.pitch}, {"oneShot", p.oneShot}});
    return out;
  });
}

}  // namespace engine
