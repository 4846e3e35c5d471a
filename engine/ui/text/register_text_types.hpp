#pragma once
// Registers the text layer's types with the type registry: the font loaders (".ttf", ".otf", ".ttc")
// and the label and outline components. Called by RegisterUiTypes; idempotent.

namespace engine {

void RegisterTextTypes();

}  // namespace engine
