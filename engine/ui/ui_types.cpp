#include "engine/ui/ui_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/events/graphic_raycaster.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectables/button.hpp"
#include "engine/ui/selectables/input_field.hpp"
#include "engine/ui/selectables/slider.hpp"
#include "engine/ui/selectables/toggle.hpp"

namespace engine {

void RegisterUiTypes() {
  TypeRegistry::RegisterComponent<RectTransform>("RectTransform");
  TypeRegistry::RegisterComponent<Canvas>("Canvas");
  TypeRegistry::RegisterComponent<CanvasGroup>("CanvasGroup");
  TypeRegistry::RegisterComponent<RectMask>("RectMask");
  TypeRegistry::RegisterComponent<GraphicRaycaster>("GraphicRaycaster");
  TypeRegistry::RegisterComponent<Button>("Button");
  TypeRegistry::RegisterComponent<Toggle>("Toggle");
  TypeRegistry::RegisterComponent<Slider>("Slider");
  TypeRegistry::RegisterComponent<InputField>("InputField");
}

}  // namespace engine
