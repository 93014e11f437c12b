/*
 * Declares screen loading, copying, destruction and quitting as calls without an engine argument,
 * so game code can act on the current engine without holding it.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
struct Template;

// Screens, copies and quitting, on the current engine.
class SceneManager {
 public:
  static void LoadScene(int buildIndex);
  static void LoadScene(std::string_view name);
  static const std::string& GetActiveSceneName();
  static int GetActiveSceneIndex();
};

// Returns nullptr when `from` is null.
GameObject* Instantiate(const Template* from, Vector3 position, Vector3 eulerAngles = {});
void Destroy(GameObject* object);
void DontDestroyOnLoad(GameObject* object);
void QuitApplication();

}  // namespace engine
