/*
 * Publishes the waking host through a file-local handle, keeps its object across scene loads and
 * has the kit's UI build its views after each loaded scene.
 */
#include "kit/managers/yorvo_kit_host.hpp"

#include "engine/core/world.hpp"
#include "kit/managers/ui_manager.hpp"

namespace YorvoKitInternal {

namespace {
engine::Handle<YorvoKitHost> instance;
}

YorvoKitHost* YorvoKitHost::Instance() { return instance.Get(); }

void YorvoKitHost::Awake() {
  instance = engine::Handle<YorvoKitHost>(this);
  GetWorld().DontDestroyOnLoad(&GetGameObject());
  GetWorld().Scenes().SceneLoaded.Add(this, &YorvoKitHost::OnSceneLoaded);
}

void YorvoKitHost::OnDestroy() {
  // Another host's destruction leaves the published one in place.
  if (instance.Raw() == this) instance.Reset();
}

void YorvoKitHost::OnSceneLoaded(engine::Scene*, engine::LoadSceneMode) { UIManager::CreateSceneViews(); }

}  // namespace YorvoKitInternal
