#pragma once
// What holds the developer tools' two handles, as the settings fold-out does: the debug panel, as a
// panel, and the UI ray caster that takes its taps. A development build hands both over when the
// holder asks (RequestDebugTools, from its own start); in other builds nobody answers and both stay
// empty. The installer is the one process-wide hook; tests reset it.

#include <functional>

#include "engine/core/handle.hpp"

namespace engine {
class GraphicRaycaster;
}  // namespace engine

namespace Quelvar::Core::Ui {

class UiPanelBase;

class DebugToolsHolder {
 public:
  using Installer = std::function<void(DebugToolsHolder&)>;

  virtual ~DebugToolsHolder() = default;

  // Receives the debug panel and its ray caster (kept as handles: the panel's scene owns them).
  virtual void SetDebugTools(engine::Handle<UiPanelBase> debugPanel, engine::Handle<engine::GraphicRaycaster> debugRaycaster) = 0;

  // Asks the installer, when a development build has set one, for the tools; nothing otherwise.
  void RequestDebugTools();

  static void SetInstaller(Installer installer);
  static void ResetInstaller();
  static bool HasInstaller();

 private:
  static Installer& CurrentInstaller();
};

}  // namespace Quelvar::Core::Ui
