/*
 * Creates the host object and the kit's views on demand, each behind a check, so repeated calls
 * add no second copy. Init returns early once a host exists and goes on to CreateSceneViews only
 * when some scene is already loaded. CreateSceneViews fills a file-level handle that KitUi reads
 * and Reset empties.
 */
#include "kit/managers/ui_manager.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/assets/instantiate.hpp"
#include "engine/core/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "kit/managers/yorvo_kit_host.hpp"
#include "kit/popups/yorvo_kit_interstitial_circle_popup.hpp"
#include "kit/prefabs/yorvo_kit_assets.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

void UIManager::Init() {
  if (YorvoKitHost::Instance()) return;
  engine::World* world = engine::World::TryCurrent();
  if (!world) return;
  engine::GameObject* go = world->CreateGameObject(YorvoKitHost::kObjectName, &world->Scenes().KeptScene());
  go->AddComponent<YorvoKitHost>();
  bool sceneLoaded = false;
  for (engine::Scene* scene : world->Scenes().Scenes()) sceneLoaded = sceneLoaded || scene->IsLoaded();
  if (sceneLoaded) CreateSceneViews();
}

namespace {
engine::Handle<engine::GameObject> kitUi;
}

void UIManager::CreateSceneViews() {
  // Both views are kept across scenes, so a later scene finds them and makes no second one.
  if (!kitUi.Get()) {
    auto assets = YorvoKitAssets::Instance();
    engine::World* world = engine::World::TryCurrent();
    if (assets && world) {
      bool landscape = engine::Screen::Width() > engine::Screen::Height();
      // A 1920x1080 screen takes the landscape prefab if one is set; a square screen, or a missing
      // landscape prefab, falls back to portrait.
      const auto& prefab = landscape && assets->kitUiLandscape ? assets->kitUiLandscape : assets->kitUiPortrait;
      if (engine::GameObject* go = prefab ? engine::Instantiate(prefab) : nullptr) {
        go->SetName(kKitUiObjectName);
        QVUtils::SetupCanvas(go->GetComponent<engine::Canvas>());
        world->DontDestroyOnLoad(go);
        // Stored only after instantiation succeeded, so a failed attempt leaves the handle empty
        // and the next call tries again.
        kitUi = engine::Handle<engine::GameObject>(go);
      }
    }
  }
  YorvoKitInterstitialCirclePopup::GetInstance();
}

engine::GameObject* UIManager::KitUi() { return kitUi.Get(); }

// Empties the handle only; no destroy call is made on the object.
void UIManager::Reset() { kitUi = engine::Handle<engine::GameObject>(); }

}  // namespace YorvoKitInternal
