/*
 * Keeps one installer for the whole process and runs it on the holder that asks; with none set, a
 * request does nothing.
 */
#include "framework/ui/debug_tools_holder.hpp"

#include <utility>

namespace Quelvar::Core::Ui {

DebugToolsHolder::Installer& DebugToolsHolder::CurrentInstaller() {
  // A function-local static is built on first use, so setting the installer does not depend on
  // static initialisation order.
  static Installer installer;
  return installer;
}

void DebugToolsHolder::RequestDebugTools() {
  // A copy: the installer may replace itself while it runs.
  if (Installer installer = CurrentInstaller()) installer(*this);
}

void DebugToolsHolder::SetInstaller(Installer installer) { CurrentInstaller() = std::move(installer); }
void DebugToolsHolder::ResetInstaller() { CurrentInstaller() = nullptr; }
bool DebugToolsHolder::HasInstaller() { return static_cast<bool>(CurrentInstaller()); }

}  // namespace Quelvar::Core::Ui
