/*
 * Introduces the presentation components to the engine in three steps: the types, then the methods
 * that can be called by name, then the singletons shown in the state dump. The registry and the
 * dump hold the results; nothing is kept here. A new component of this group needs its header
 * above and a line in the first block, plus a line in the others if a button calls it or the dump
 * should show it.
 */
#include "game/presentation/PresentationRegistration.h"

#include "engine/app/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/BGMController.h"
#include "game/presentation/BackgroundGradientMaterialManager.h"
#include "game/presentation/CloseUI.h"
#include "game/presentation/FadedFallingStar.h"
#include "game/presentation/NextPanel.h"
#include "game/presentation/OpenUI.h"
#include "game/presentation/PanelControl.h"
#include "game/presentation/PreviousPanel.h"
#include "game/presentation/PreStartOnly.h"
#include "game/presentation/PrivacyPolicy.h"
#include "game/presentation/ProgressNotice.h"
#include "game/presentation/RateMeManager.h"
#include "game/presentation/RateUs.h"
#include "game/presentation/RunSummary.h"
#include "game/presentation/ShortMessage.h"
#include "game/presentation/SoundPage.h"
#include "game/presentation/TextCopier.h"
#include "game/presentation/UIManager.h"
#include "game/presentation/effects/GliderZoneGlow.h"

namespace game {

void RegisterPresentationTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<UIManager>();
  ComponentRegistry::Register<BackgroundGradientMaterialManager>();
  ComponentRegistry::Register<FadedFallingStar>();
  ComponentRegistry::Register<BGMController>();
  ComponentRegistry::Register<CloseUI>();
  ComponentRegistry::Register<OpenUI>();
  // The two page buttons have no named method: they record whether they are held, and PanelControl
  // reads that through its references to them.
  ComponentRegistry::Register<NextPanel>();
  ComponentRegistry::Register<PreviousPanel>();
  ComponentRegistry::Register<PanelControl>();
  ComponentRegistry::Register<RateUs>();
  ComponentRegistry::Register<RateMeManager>();
  ComponentRegistry::Register<PrivacyPolicy>();
  ComponentRegistry::Register<TextCopier>();
  ComponentRegistry::Register<PreStartOnly>();
  ComponentRegistry::Register<ProgressNotice>();
  ComponentRegistry::Register<GliderZoneGlow>();
  ComponentRegistry::Register<RunSummary>();
  ComponentRegistry::Register<ShortMessage>();
  ComponentRegistry::Register<SoundPage>();
  // Named methods are for components that a separate button calls. CloseUI needs no entry because
  // it is itself pressable and acts in OnPress.
  ComponentRegistry::RegisterMethod<OpenUI>("OpenPanel", &OpenUI::OpenPanel);
  ComponentRegistry::RegisterMethod<RateUs>("Rate", &RateUs::Rate);
  ComponentRegistry::RegisterMethod<PrivacyPolicy>("OpenURL", &PrivacyPolicy::OpenURL);
  // The sound page has a separate entry for each direction and for mute, since the methods are
  // bound by name alone and no argument is given here to tell them apart.
  ComponentRegistry::RegisterMethod<SoundPage>("MusicDown", &SoundPage::MusicDown);
  ComponentRegistry::RegisterMethod<SoundPage>("MusicUp", &SoundPage::MusicUp);
  ComponentRegistry::RegisterMethod<SoundPage>("EffectsDown", &SoundPage::EffectsDown);
  ComponentRegistry::RegisterMethod<SoundPage>("EffectsUp", &SoundPage::EffectsUp);
  ComponentRegistry::RegisterMethod<SoundPage>("ToggleMute", &SoundPage::ToggleMute);

  // The text is the label given to the dump, while the second argument is a static handle that
  // exists whether or not a screen has created the object.
  engine::StateDump::RegisterInstance("UIManager", UIManager::Instance);
  engine::StateDump::RegisterInstance("BGMController", BGMController::Instance);
  engine::StateDump::RegisterInstance("RunSummary", RunSummary::Instance);
}

}  // namespace game
