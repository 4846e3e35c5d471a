#pragma once
// Registers the UI layer's component types with the type registry (idempotent).

namespace engine {

void RegisterUiTypes();

}  // namespace engine
