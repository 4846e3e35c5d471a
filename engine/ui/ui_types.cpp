#include "engine/ui/ui_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text/register_text_types.hpp"

namespace engine {

void RegisterUiTypes() {
  TypeRegistry::RegisterComponent<RectTransform>("RectTransform");
  TypeRegistry::RegisterComponent<Canvas>("Canvas");
  TypeRegistry::RegisterComponent<CanvasGroup>("CanvasGroup");
  TypeRegistry::RegisterComponent<RectMask>("RectMask");
  RegisterTextTypes();
}

}  // namespace engine
