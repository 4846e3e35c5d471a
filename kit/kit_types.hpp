#pragma once
// Registers the kit's asset types (its template registry) with the engine's type registry. Call once
// at start-up with the engine layers' registrations, before the data layer is installed.

namespace YorvoKitInternal {

void RegisterKitTypes();

}  // namespace YorvoKitInternal
