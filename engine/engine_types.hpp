#pragma once
// Registers the component, data-asset and loader types of every engine layer (idempotent). The
// application calls it once before it installs the data layer; tests call it in their fixtures.

namespace engine {

void RegisterEngineTypes();

}  // namespace engine
