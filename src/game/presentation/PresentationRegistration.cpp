#include "game/presentation/PresentationRegistration.h"

#include "engine/app/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/render/MaterialRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/BGMController.h"
#include "game/presentation/BackgroundGradientMaterialManager.h"
#include "game/presentation/CloseUI.h"
#include "game/presentation/FadedFallingStar.h"
#include "game/presentation/NextPanel.h"
#include "game/presentation/OpenUI.h"
#include "game/presentation/PanelControl.h"
#include "game/presentation/PreviousPanel.h"
#include "game/presentation/PrivacyPolicy.h"
#include "game/presentation/RateMeManager.h"
#include "game/presentation/RateUs.h"
#include "game/presentation/TextCopier.h"
#include "game/presentation/UIManager.h"

namespace game {

void RegisterPresentationTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<UIManager>();
  ComponentRegistry::Register<BackgroundGradientMaterialManager>();
  ComponentRegistry::Register<FadedFallingStar>();
  ComponentRegistry::Register<BGMController>();
  ComponentRegistry::Register<CloseUI>();
  ComponentRegistry::Register<OpenUI>();
  ComponentRegistry::Register<NextPanel>();
  ComponentRegistry::Register<PreviousPanel>();
  ComponentRegistry::Register<PanelControl>();
  ComponentRegistry::Register<RateUs>();
  ComponentRegistry::Register<RateMeManager>();
  ComponentRegistry::Register<PrivacyPolicy>();
  ComponentRegistry::Register<TextCopier>();
  ComponentRegistry::RegisterMethod<OpenUI>("OpenPanel", &OpenUI::OpenPanel);
  ComponentRegistry::RegisterMethod<RateUs>("Rate", &RateUs::Rate);
  ComponentRegistry::RegisterMethod<PrivacyPolicy>("OpenURL", &PrivacyPolicy::OpenURL);

  engine::StateDump::Register("UIManager", []() -> nlohmann::json {
    const UIManager* ui = UIManager::Instance.Get();
    if (!ui) return nullptr;
    return {{"coinInactiveTimer", ui->coinInactiveTimer}, {"coinAddEffect", engine::StateDump::Panel(ui->coinAddEffect)}};
  });
  engine::StateDump::Register("BGMController", []() -> nlohmann::json {
    const BGMController* music = BGMController::Instance.Get();
    if (!music) return nullptr;
    nlohmann::json played = nlohmann::json::array();
    if (const AudioSource* source = music->SFXAudio())
      for (const AudioSource::Playing& p : source->played) played.push_back(p.clip);
    return {{"played", played}, {"playing", music->SFXAudio() && music->SFXAudio()->IsPlaying()}};
  });
}

}  // namespace game
