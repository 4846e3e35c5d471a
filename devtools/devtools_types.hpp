#pragma once
// Registers the developer tools' asset and component types with the engine's type registry, so that
// data files and scenes can name them. Called once by whoever installs the tools (and by tests).

namespace Quelvar::Core::GameDebug {

void RegisterDevtoolsTypes();

}  // namespace Quelvar::Core::GameDebug
