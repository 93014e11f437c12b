/*
 * Turns static and free calls into requests on the current engine. Screen changes, copies and
 * quitting go to the engine itself; Destroy and DontDestroyOnLoad go to its world.
 */
#include "engine/runtime/SceneManager.h"

#include "engine/runtime/Engine.h"

namespace engine {

void SceneManager::LoadScene(int buildIndex) { Engine::Current()->LoadScreen(buildIndex); }
void SceneManager::LoadScene(std::string_view name) { Engine::Current()->LoadScreen(name); }
const std::string& SceneManager::GetActiveSceneName() { return Engine::Current()->ActiveScreenName(); }
int SceneManager::GetActiveSceneIndex() { return Engine::Current()->ActiveScreenIndex(); }

GameObject* Instantiate(const Template* from, Vector3 position, Vector3 eulerAngles) {
  // The engine takes the template by reference, so a null one is answered here with nullptr.
  return from ? Engine::Current()->Instantiate(*from, position, eulerAngles) : nullptr;
}
void Destroy(GameObject* object) { Engine::Current()->GetWorld().Destroy(object); }
void DontDestroyOnLoad(GameObject* object) { Engine::Current()->GetWorld().DontDestroyOnLoad(object); }
void QuitApplication() { Engine::Current()->RequestQuit(); }

}  // namespace engine
