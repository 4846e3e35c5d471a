#pragma once
// Shows panels by name. A panel is a scene of its own: the first show loads it additively, initialises
// its UiPanelBase and plays its show; a hide plays the panel's hide and then unloads its scene, unless
// the panel stays loaded. Keeps the name of the panel on top and tells panels which panel lies over
// them. One per game, bound in the project container (UiInstaller); main thread only.
//
// Everything asynchronous (loads, unloads, waiting shows, hide ends) holds the panel's handle and the
// manager's own life token, so it is dropped when either is gone.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/async_operation.hpp"
#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/task.hpp"
#include "framework/ui/ui_panel_base.hpp"

namespace engine {
class World;
}

namespace Quelvar::Core::Ui {

class UiManager {
 public:
  struct AsyncLoadingSceneUi {
    std::shared_ptr<engine::AsyncOperation> AsyncOperation;
    std::string UiPanelType;
  };

  // A waiting show looks at the load this often (real time, so a paused game still opens panels).
  static constexpr int kLoadPollMs = 10;
  // ... and gives up after this long.
  static constexpr double kLoadTimeoutSeconds = 5.0;

  explicit UiManager(engine::World& world);
  UiManager();  // on the current world
  virtual ~UiManager() = default;
  UiManager(const UiManager&) = delete;
  UiManager& operator=(const UiManager&) = delete;

  engine::Event<std::string> OnSceneLoaded;
  engine::Event<std::string> OnSceneUnloaded;

  // The panel on top: none before the first show, empty after the top panel was hidden.
  const std::optional<std::string>& PanelName() const { return m_panelName; }

  // Returns within the call as far as it can; a panel whose scene has to load shows on the frame loop.
  virtual void ShowUiPanel(const std::string& panelName, bool unloadCurrentOtherPanels);
  virtual void HidePanel(const std::string& panelNameToHide);
  // A shown panel is unloaded at once and shown again from a fresh load; any other is simply shown.
  virtual void ReloadPanel(const std::string& panelName, bool unloadCurrentOtherPanels);
  // Starts the additive load of the panel's scene unless it is loaded or loading.
  virtual void InitPanel(const std::string& panelName);

  void DeInitAsyncBasePanel(const std::string& panelName, std::function<void(const std::string&)> callback);
  void ShowUiPanelInternal(UiPanelBase* activate, bool unloadCurrentOtherPanels);
  // The end of a hide: unloads the panel, or, for a panel that stays loaded, makes it showable again.
  void TryDeinitAsync(UiPanelBase* showedPanel);
  void OnUiPanelLoaded(const AsyncLoadingSceneUi& item);

  bool IsInitialised(const std::string& panelName) const;
  bool IsLoading(const std::string& panelName) const;
  bool IsShowed(const std::string& panelName) const;
  // The live initialised panel of that name, or nullptr.
  UiPanelBase* FindInitialisedUiPanel(const std::string& panelName) const;

 protected:
  using PanelMap = std::map<std::string, engine::Handle<UiPanelBase>>;

  PanelMap m_showedPanels;
  PanelMap m_panelsToHide;
  PanelMap m_initedPanels;
  std::set<std::string> m_loadingUi;
  std::set<std::string> m_targetUnloadPanels;
  std::optional<std::string> m_panelName;

 private:
  engine::Task<void> ShowAfterLoad(std::string panelName, bool unloadCurrentOtherPanels);
  void OnLoadDone(const AsyncLoadingSceneUi& item);
  // Forgets entries whose panel is gone (its object destroyed or its scene unloaded by someone else).
  void ForgetGonePanels();
  bool IsTopOrHiding(const std::string& panelName) const;
  bool IsUnloading(const std::string& panelName) const { return m_unloading.count(panelName) != 0; }

  engine::World& m_world;
  // Panels whose scene unload is under way, with the operation.
  std::map<std::string, std::shared_ptr<engine::AsyncOperation>> m_unloading;
  // Panels another show asked to unload while they were loading: their waiting shows show nothing.
  std::set<std::string> m_dismissedWhileLoading;
  // Expires with the manager: asynchronous continuations test it before touching anything.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Quelvar::Core::Ui
