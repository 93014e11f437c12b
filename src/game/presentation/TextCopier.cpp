/*
 * Start finds the text on its own object and Update overwrites it from the source every frame, so
 * anything else written there lasts only until the next Update.
 */
#include "game/presentation/TextCopier.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/ui/Widget.h"

namespace game {

void TextCopier::Configure(engine::ComponentConfig& config) { config.Field("textToCopy", textToCopy); }

void TextCopier::Start() { thisText = GetGameObject().GetComponent<engine::Text>(); }

void TextCopier::Update() {
  engine::Text* mine = thisText.Get();
  const engine::Text* source = textToCopy.Get();
  if (mine && source) mine->text = source->text;
}

}  // namespace game
