#pragma once
// Registers the kit's types (its template registry, its view components, and the engine's UI types
// its templates are made of) with the engine's type registry. Registering again changes nothing; the
// registry calls it before it loads, so a game that never called it still gets its templates.

namespace YorvoKitInternal {

void RegisterKitTypes();

}  // namespace YorvoKitInternal
