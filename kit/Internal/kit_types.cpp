/*
 * Makes the YorvoKitAssets data asset known to the engine's type registry under that text name.
 */
#include "kit/Internal/kit_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "kit/Internal/Prefabs/YorvoKitAssets/yorvo_kit_assets.hpp"

namespace YorvoKitInternal {

void RegisterKitTypes() { engine::TypeRegistry::RegisterDataAsset<YorvoKitAssets>("YorvoKitAssets"); }

}  // namespace YorvoKitInternal
