/*
 * Forwards each call to the preference store of whichever engine is current at that moment and
 * keeps no state of its own, so an engine must be current before a call is made.
 */
#include "engine/runtime/Prefs.h"

#include "engine/runtime/Engine.h"
#include "engine/storage/PreferenceStore.h"

namespace engine {

bool Prefs::HasKey(std::string_view key) { return Engine::Current()->Prefs().HasKey(key); }
std::int32_t Prefs::GetInt(std::string_view key, std::int32_t fallback) {
  return Engine::Current()->Prefs().GetInt(key, fallback);
}
void Prefs::SetInt(std::string_view key, std::int32_t value) { Engine::Current()->Prefs().SetInt(key, value); }
void Prefs::DeleteKey(std::string_view key) { Engine::Current()->Prefs().DeleteKey(key); }
void Prefs::DeleteAll() { Engine::Current()->Prefs().DeleteAll(); }

}  // namespace engine
