/*
 * Enters the UI components by name in the type registry, and their animatable values in the
 * animation property registry. Each animated property is a type name, a path and a function that
 * writes a single float. Colours, vectors and angles have several channels, so their setters read
 * the whole value, replace one channel and write it back through the component's own setter.
 * Channels and axes are template arguments, which lets plain function pointers do without captured
 * state. RegisterUiTypes is the entry point and hands the text components to their own function.
 */
#include "engine/ui/ui_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/anim/anim_property_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/events/graphic_raycaster.hpp"
#include "engine/ui/events/standalone_input_module.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectables/button.hpp"
#include "engine/ui/selectables/input_field.hpp"
#include "engine/ui/selectables/slider.hpp"
#include "engine/ui/selectables/toggle.hpp"
#include "engine/ui/text/register_text_types.hpp"
#include "engine/ui/vertical_layout_group.hpp"

namespace engine {

namespace {

// Works for any class with GetColor and SetColor. `Channel` must be 0 to 3, as it indexes the
// table below. With channel 3 and 0.5, the colour (1, 0, 0, 1) becomes (1, 0, 0, 0.5).
template <class G, int Channel>
void SetGraphicChannel(G& g, float v) {
  Color c = g.GetColor();
  // The pointers refer to the local copy, so nothing reaches the graphic until SetColor.
  float* channels[4] = {&c.r, &c.g, &c.b, &c.a};
  *channels[Channel] = v;
  g.SetColor(c);
}

// Suffix and channel number must agree with the r, g, b, a order of the table in
// SetGraphicChannel; a swapped pair would still compile and animate the wrong channel.
template <class G>
void RegisterColorChannels(const char* type) {
  AnimPropertyRegistry::RegisterComponent<G>(type, "color.r", &SetGraphicChannel<G, 0>);
  AnimPropertyRegistry::RegisterComponent<G>(type, "color.g", &SetGraphicChannel<G, 1>);
  AnimPropertyRegistry::RegisterComponent<G>(type, "color.b", &SetGraphicChannel<G, 2>);
  AnimPropertyRegistry::RegisterComponent<G>(type, "color.a", &SetGraphicChannel<G, 3>);
}

// The accessor pair is a template argument, so one body serves both position and size. Axis 0 is x
// and any other value is y: setting axis 1 of (100, 40) to 60 gives (100, 60). Reading the current
// value first lets separate x and y curves write in turn without undoing each other.
template <Vector2 (RectTransform::*Get)() const, void (RectTransform::*Set)(Vector2), int Axis>
void SetRectChannel(RectTransform& rect, float v) {
  Vector2 value = (rect.*Get)();
  (Axis == 0 ? value.x : value.y) = v;
  (rect.*Set)(value);
}

// Takes the RectTransform, because that is the component the property is registered for, and
// passes the write on to the Transform of the same object. `Axis` indexes the vector directly, so
// it must be 0 to 2.
template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(Vector3), int Axis>
void SetTransformChannel(RectTransform& rect, float v) {
  Transform& t = rect.GetTransform();
  Vector3 value = (t.*Get)();
  value[Axis] = v;
  (t.*Set)(value);
}

// What panel clips animate on UI elements: the rectangle's anchored position and size, the
// transform's scale and turn (under the rectangle's type name, as UI clips address them), graphics'
// colours and canvas groups' alpha. Labels register their colour the same way.
void RegisterUiAnimProperties() {
  using R = RectTransform;
  AnimPropertyRegistry::RegisterComponent<R>("RectTransform", "anchoredPosition.x",
                                            &SetRectChannel<&R::AnchoredPosition, &R::SetAnchoredPosition, 0>);
  AnimPropertyRegistry::RegisterComponent<R>("RectTransform", "anchoredPosition.y",
                                            &SetRectChannel<&R::AnchoredPosition, &R::SetAnchoredPosition, 1>);
  AnimPropertyRegistry::RegisterComponent<R>("RectTransform", "sizeDelta.x",
                                            &SetRectChannel<&R::SizeDelta, &R::SetSizeDelta, 0>);
  AnimPropertyRegistry::RegisterComponent<R>("RectTransform", "sizeDelta.y",
                                            &SetRectChannel<&R::SizeDelta, &R::SetSizeDelta, 1>);
  // These suffixes share their index with the two setter tables below, so all three must keep the
  // order x, y, z.
  const char* axes[3] = {"x", "y", "z"};
  using T = Transform;
  // Template arguments have to be compile-time constants, so the loop index cannot select the
  // axis; the three instances are written out and picked at run time.
  void (*scale[3])(R&, float) = {&SetTransformChannel<&T::LocalScale, &T::SetLocalScale, 0>,
                                 &SetTransformChannel<&T::LocalScale, &T::SetLocalScale, 1>,
                                 &SetTransformChannel<&T::LocalScale, &T::SetLocalScale, 2>};
  void (*turn[3])(R&, float) = {&SetTransformChannel<&T::LocalEulerAngles, &T::SetLocalEulerAngles, 0>,
                                &SetTransformChannel<&T::LocalEulerAngles, &T::SetLocalEulerAngles, 1>,
                                &SetTransformChannel<&T::LocalEulerAngles, &T::SetLocalEulerAngles, 2>};
  // For i = 2 this registers "localScale.z" with scale[2] and "localEulerAngles.z" with turn[2].
  for (int i = 0; i < 3; ++i) {
    AnimPropertyRegistry::RegisterComponent<R>("RectTransform", std::string("localScale.") + axes[i], scale[i]);
    AnimPropertyRegistry::RegisterComponent<R>("RectTransform", std::string("localEulerAngles.") + axes[i], turn[i]);
  }
  RegisterColorChannels<Image>("Image");
  RegisterColorChannels<RawImage>("RawImage");
  // Alpha is a single float, so there is no wider value to read back first.
  AnimPropertyRegistry::RegisterComponent<CanvasGroup>("CanvasGroup", "alpha",
                                                      [](CanvasGroup& g, float v) { g.SetAlpha(v); });
}

}  // namespace

void RegisterUiTypes() {
  // The name is given apart from the class, so renaming a C++ type leaves its registered name
  // unchanged. The animation properties repeat some of these names as strings, and the two have to
  // be kept in step by hand.
  TypeRegistry::RegisterComponent<RectTransform>("RectTransform");
  TypeRegistry::RegisterComponent<Canvas>("Canvas");
  TypeRegistry::RegisterComponent<CanvasGroup>("CanvasGroup");
  TypeRegistry::RegisterComponent<RectMask>("RectMask");
  TypeRegistry::RegisterComponent<CanvasScaler>("CanvasScaler");
  TypeRegistry::RegisterComponent<Image>("Image");
  TypeRegistry::RegisterComponent<RawImage>("RawImage");
  TypeRegistry::RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  TypeRegistry::RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
  TypeRegistry::RegisterComponent<LayoutElement>("LayoutElement");
  TypeRegistry::RegisterComponent<ContentSizeFitter>("ContentSizeFitter");
  TypeRegistry::RegisterComponent<GraphicRaycaster>("GraphicRaycaster");
  TypeRegistry::RegisterComponent<StandaloneInputModule>("StandaloneInputModule");
  TypeRegistry::RegisterComponent<Button>("Button");
  TypeRegistry::RegisterComponent<Toggle>("Toggle");
  TypeRegistry::RegisterComponent<Slider>("Slider");
  TypeRegistry::RegisterComponent<InputField>("InputField");
  RegisterUiAnimProperties();
  RegisterTextTypes();
}

}  // namespace engine
