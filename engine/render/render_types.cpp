#include "engine/render/render_types.hpp"

namespace engine {

void RegisterRenderTypes() {}

}  // namespace engine
