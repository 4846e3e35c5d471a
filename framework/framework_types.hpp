#pragma once
// Registers the framework's component and data-asset types with the engine's type registry, so that
// scene files and data assets can name them. The application calls it once at start-up with the
// engine layers' registrations; repeating it does nothing.

namespace Quelvar::Core {

void RegisterFrameworkTypes();

}  // namespace Quelvar::Core
