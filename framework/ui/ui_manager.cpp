/*
 * Shows and hides UI panels that live in additively loaded scenes, tracking each by scene name as
 * loading, initialised, shown, hiding or unloading. ShowUiPanel shows an initialised panel
 * directly; otherwise ShowAfterLoad starts the load, polls until OnUiPanelLoaded has registered
 * the panel, and then takes the same internal path. HidePanel runs the panel's hide, after which
 * TryDeinitAsync unloads the scene or keeps it for the next show. Work that resumes later checks
 * the m_alive token before it touches the manager.
 */
#include "framework/ui/ui_manager.hpp"

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"

namespace Quelvar::Core::Ui {

namespace {
std::string Quoted(const std::string& name) { return "\"" + name + "\""; }
}  // namespace

UiManager::UiManager(engine::World& world) : m_world(world) {}
UiManager::UiManager() : UiManager(engine::World::Current()) {}

bool UiManager::IsInitialised(const std::string& panelName) const { return m_initedPanels.count(panelName) != 0; }
bool UiManager::IsLoading(const std::string& panelName) const { return m_loadingUi.count(panelName) != 0; }
bool UiManager::IsShowed(const std::string& panelName) const { return m_showedPanels.count(panelName) != 0; }

// Null both for a name that was never initialised and for a panel that has since been destroyed.
UiPanelBase* UiManager::FindInitialisedUiPanel(const std::string& panelName) const {
  auto it = m_initedPanels.find(panelName);
  return it == m_initedPanels.end() ? nullptr : it->second.Get();
}

// A panel still hiding counts too, so a request to show it during its hide is ignored.
bool UiManager::IsTopOrHiding(const std::string& panelName) const {
  return (m_panelName && *m_panelName == panelName) || m_panelsToHide.count(panelName) != 0;
}

// Drops entries whose panel was destroyed without the manager's unload. Entries of a scene being
// unloaded stay, because the end of that unload removes them.
void UiManager::ForgetGonePanels() {
  for (PanelMap* map : {&m_showedPanels, &m_panelsToHide, &m_initedPanels}) {
    for (auto it = map->begin(); it != map->end();) {
      if (it->second.IsAlive() || IsUnloading(it->first)) {
        ++it;
      } else {
        it = map->erase(it);
      }
    }
  }
}

void UiManager::ShowUiPanel(const std::string& panelName, bool unloadCurrentOtherPanels) {
  ForgetGonePanels();
  if (IsTopOrHiding(panelName)) return;
  // A panel whose scene is being unloaded may still have a live handle, but it is about to go, so
  // it takes the loading path instead.
  UiPanelBase* initialised = IsUnloading(panelName) ? nullptr : FindInitialisedUiPanel(panelName);
  if (unloadCurrentOtherPanels) {
    // Panels still loading are marked as well; OnUiPanelLoaded finds the mark and dismisses them
    // on arrival.
    m_targetUnloadPanels.insert(m_loadingUi.begin(), m_loadingUi.end());
    for (const auto& [name, panel] : m_initedPanels) m_targetUnloadPanels.insert(name);
  }
  // The requested panel was marked along with the others and must not be dismissed by its own
  // show.
  m_targetUnloadPanels.erase(panelName);
  m_dismissedWhileLoading.erase(panelName);
  if (initialised) {
    ShowUiPanelInternal(initialised, unloadCurrentOtherPanels);
    return;
  }
  ShowAfterLoad(panelName, unloadCurrentOtherPanels).Forget();
}

engine::Task<void> UiManager::ShowAfterLoad(std::string panelName, bool unloadCurrentOtherPanels) {
  std::weak_ptr<bool> alive = m_alive;
  // Taken once, so the wait for an unload and the wait for the load share one time limit. Unscaled
  // time keeps the limit running while the game's time is paused.
  const double start = m_world.TimeData().unscaledTime;
  auto timedOut = [&] { return m_world.TimeData().unscaledTime - start >= kLoadTimeoutSeconds; };
  // A panel whose unload is under way loads again once it is gone.
  while (IsUnloading(panelName)) {
    if (timedOut()) break;
    co_await engine::Tasks::Delay(kLoadPollMs, true);
    // The manager may have been destroyed during the delay, so this comes before any further use
    // of its members, including the time check.
    if (alive.expired()) co_return;
  }
  // Another show of the same panel may have begun the load during the wait; this one then just
  // waits for it.
  if (!IsLoading(panelName) && !IsUnloading(panelName)) InitPanel(panelName);
  while (IsLoading(panelName)) {
    if (timedOut()) {
      engine::Log::Error("UiManager: the panel " + Quoted(panelName) + " was not shown: its scene did not load within " +
                         std::to_string(static_cast<int>(kLoadTimeoutSeconds)) + " s");
      co_return;
    }
    co_await engine::Tasks::Delay(kLoadPollMs, true);
    if (alive.expired()) co_return;
  }
  // Another show may have shown it meanwhile, a hide started, or a show of another panel dismissed it.
  if (IsTopOrHiding(panelName) || IsUnloading(panelName) || m_dismissedWhileLoading.count(panelName) != 0) co_return;
  UiPanelBase* panel = FindInitialisedUiPanel(panelName);
  if (!panel) {
    engine::Log::Error("UiManager: the panel " + Quoted(panelName) + " was not shown: its scene did not load");
    co_return;
  }
  ShowUiPanelInternal(panel, unloadCurrentOtherPanels);
}

void UiManager::ShowUiPanelInternal(UiPanelBase* activate, bool unloadCurrentOtherPanels) {
  if (!activate) return;
  engine::Handle<UiPanelBase> handle(activate);
  if (unloadCurrentOtherPanels) {
    // Names are collected first because HidePanel erases from m_showedPanels, which would
    // invalidate the loop's iterator.
    std::vector<std::string> toHide;
    for (const auto& [name, panel] : m_showedPanels) {
      if (m_targetUnloadPanels.count(name) != 0) toHide.push_back(name);
    }
    for (const std::string& name : toHide) {
      m_targetUnloadPanels.erase(name);
      HidePanel(name);
    }
  }
  // Hiding runs panel code that may destroy the panel to be shown, so the handle is checked again
  // here and after the later calls into panels.
  if (!handle) return;
  const std::string name = activate->Scene();
  // The loop runs over a copy, so an overlay handler that shows or hides a panel cannot disturb
  // it.
  const PanelMap shown = m_showedPanels;
  for (const auto& [other, panel] : shown) {
    if (UiPanelBase* p = panel.Get()) p->ApplyOverlay(name);
  }
  if (!handle) return;
  activate->Show();
  if (!handle) return;
  // Uses the previous top's name, so m_panelName changes only afterwards. With A on top and B
  // shown, A gets "B", B gets "A", and then B becomes the top.
  activate->ApplyOverlay(m_panelName.value_or(std::string()));
  m_showedPanels.emplace(name, handle);
  m_panelName = name;
}

void UiManager::HidePanel(const std::string& panelNameToHide) {
  ForgetGonePanels();
  if (m_panelsToHide.count(panelNameToHide) != 0) return;
  auto it = m_showedPanels.find(panelNameToHide);
  if (it == m_showedPanels.end()) return;
  engine::Handle<UiPanelBase> handle = it->second;
  m_panelsToHide[panelNameToHide] = handle;
  m_showedPanels.erase(it);
  // No other shown panel is promoted: the top stays empty until the next show.
  if (m_panelName && *m_panelName == panelNameToHide) m_panelName = std::string();
  std::weak_ptr<bool> alive = m_alive;
  // Entered among the hiding panels first: a hide without animations ends inside this call.
  handle->Hide([this, alive](UiPanelBase* panel) {
    if (!alive.expired()) TryDeinitAsync(panel);
  });
}

void UiManager::TryDeinitAsync(UiPanelBase* showedPanel) {
  if (!showedPanel) return;
  if (!showedPanel->IsNotDeInitAsync()) {
    DeInitAsyncBasePanel(showedPanel->Scene(), nullptr);
    return;
  }
  // Stays loaded and initialised; its hide is over, so it can be shown again.
  const std::string name = showedPanel->Scene();
  auto it = m_panelsToHide.find(name);
  // The entry is removed only if it still refers to this very panel, not to a newer one under the
  // same name.
  if (it != m_panelsToHide.end() && it->second == engine::Handle<UiPanelBase>(showedPanel)) m_panelsToHide.erase(it);
}

void UiManager::DeInitAsyncBasePanel(const std::string& panelName, std::function<void(const std::string&)> callback) {
  std::weak_ptr<bool> alive = m_alive;
  auto finish = [this, alive, panelName, callback](engine::AsyncOperation*) {
    if (alive.expired()) return;
    m_initedPanels.erase(panelName);
    m_showedPanels.erase(panelName);
    m_panelsToHide.erase(panelName);
    // The records are cleared before the callback, so a callback that shows the panel again does
    // not find it still unloading.
    m_unloading.erase(panelName);
    m_dismissedWhileLoading.erase(panelName);
    if (callback) callback(panelName);
    OnSceneUnloaded.Invoke(panelName);
  };
  auto running = m_unloading.find(panelName);
  if (running != m_unloading.end()) {
    // Unloading already: this caller hears the same end.
    running->second->Completed.Add(std::move(finish));
    return;
  }
  // Runs while the scene still exists, and once per unload, since callers that join a running
  // unload have returned above.
  if (UiPanelBase* panel = FindInitialisedUiPanel(panelName)) panel->DeInit();
  std::shared_ptr<engine::AsyncOperation> op = m_world.Scenes().UnloadSceneAsync(panelName);
  if (op->IsDone()) {
    finish(op.get());
    return;
  }
  m_unloading[panelName] = op;
  op->Completed.Add(std::move(finish));
}

void UiManager::InitPanel(const std::string& panelName) {
  if (IsInitialised(panelName) || IsLoading(panelName)) return;
  AsyncLoadingSceneUi item{m_world.Scenes().LoadSceneAsync(panelName, engine::LoadSceneMode::Additive), panelName};
  // Marked before the finished case is handled, because OnLoadDone is what removes the mark.
  m_loadingUi.insert(panelName);
  if (item.AsyncOperation->IsDone()) {
    OnLoadDone(item);
    return;
  }
  // The handler holds the operation weakly: the operation holds the handler.
  std::weak_ptr<bool> alive = m_alive;
  std::weak_ptr<engine::AsyncOperation> operation = item.AsyncOperation;
  item.AsyncOperation->Completed.Add([this, alive, operation, panelName](engine::AsyncOperation*) {
    std::shared_ptr<engine::AsyncOperation> op = operation.lock();
    if (!alive.expired() && op) OnLoadDone(AsyncLoadingSceneUi{op, panelName});
  });
}

void UiManager::OnLoadDone(const AsyncLoadingSceneUi& item) {
  if (item.AsyncOperation->Failed()) {
    engine::Log::Error("UiManager: the scene of the panel " + Quoted(item.UiPanelType) +
                       " did not load: " + item.AsyncOperation->Error());
    // Removing the loading mark also releases a waiting ShowAfterLoad, which then finds no panel
    // and gives up.
    m_loadingUi.erase(item.UiPanelType);
    m_targetUnloadPanels.erase(item.UiPanelType);
    return;
  }
  OnUiPanelLoaded(item);
}

void UiManager::OnUiPanelLoaded(const AsyncLoadingSceneUi& item) {
  const std::string& name = item.UiPanelType;
  UiPanelBase* panel = nullptr;
  if (engine::Scene* scene = m_world.Scenes().GetSceneByName(name)) {
    // The first root object that carries a panel wins; panels deeper in the scene are not looked
    // for.
    for (engine::GameObject* root : scene->RootObjects()) {
      if ((panel = root->GetComponent<UiPanelBase>()) != nullptr) break;
    }
  }
  if (!panel) {
    engine::Log::Error("UiManager: the scene " + Quoted(name) +
                       " has no UiPanelBase on its root objects; it is unloaded and not shown");
    m_loadingUi.erase(name);
    m_targetUnloadPanels.erase(name);
    if (m_world.Scenes().IsLoaded(name)) m_world.Scenes().UnloadSceneAsync(name);
    return;
  }
  engine::Handle<UiPanelBase> handle(panel);
  panel->Init();
  // Init runs panel code that may destroy the panel; then only the loading mark is removed and
  // nothing is registered.
  if (!handle) {
    m_loadingUi.erase(name);
    return;
  }
  m_initedPanels[name] = handle;
  m_loadingUi.erase(name);
  // Another panel was shown with unloading while this one loaded. The dismissed mark stops its
  // waiting ShowAfterLoad from showing it, even if TryDeinitAsync keeps the scene.
  if (m_targetUnloadPanels.erase(name) != 0) {
    m_dismissedWhileLoading.insert(name);
    TryDeinitAsync(panel);
  }
  OnSceneLoaded.Invoke(name);
}

void UiManager::ReloadPanel(const std::string& panelName, bool unloadCurrentOtherPanels) {
  ForgetGonePanels();
  auto it = m_showedPanels.find(panelName);
  if (it == m_showedPanels.end() || !it->second) {
    ShowUiPanel(panelName, unloadCurrentOtherPanels);
    return;
  }
  // No end callback is passed: the unload below starts without waiting for the hide, and its own
  // callback requests the show.
  it->second->Hide(nullptr);
  std::weak_ptr<bool> alive = m_alive;
  DeInitAsyncBasePanel(panelName, [this, alive, unloadCurrentOtherPanels](const std::string& name) {
    if (!alive.expired()) ShowUiPanel(name, unloadCurrentOtherPanels);
  });
  if (m_panelName && *m_panelName == panelName) m_panelName = std::string();
}

}  // namespace Quelvar::Core::Ui
