/*
 * Keeps a panel's m_dummy object in step with its animations: it is switched on before the show
 * event is raised and off only once the hide event reports its end.
 */
#include "framework/ui/ui_panel_base.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/ui/ui_anim_event_handler.hpp"

namespace Quelvar::Core::Ui {

std::string UiPanelBase::Scene() const {
  engine::Scene* scene = GetGameObject().GetScene();
  return scene ? scene->Name() : std::string();
}

// Without a canvas on the panel's own object this stops early, so m_canvasGroup stays unset even
// when m_dummy carries a group.
void UiPanelBase::Init() {
  auto* canvas = GetComponent<engine::Canvas>();
  if (!canvas) return;
  canvas->SetWorldCamera(engine::Camera::Main());
  if (m_dummy) m_canvasGroup = engine::Handle<engine::CanvasGroup>(m_dummy->GetComponent<engine::CanvasGroup>());
}

void UiPanelBase::Show() {
  if (m_dummy) m_dummy->SetActive(true);
  UiAnimEventHandler::Invoke(&m_showHide, AnimType::Show, nullptr);
}

void UiPanelBase::Hide(std::function<void(UiPanelBase*)> onCompleted) {
  // The end may come long after this call, so the callback keeps a handle; a raw this could point
  // to a destroyed panel by then.
  engine::Handle<UiPanelBase> self(this);
  UiAnimEventHandler::Invoke(&m_showHide, AnimType::Hide, [self, onCompleted = std::move(onCompleted)] {
    UiPanelBase* panel = self.Get();
    if (!panel) return;
    if (panel->m_dummy) panel->m_dummy->SetActive(false);
    if (onCompleted) onCompleted(panel);
  });
}

void UiPanelBase::VisitFields(engine::FieldVisitor& v) {
  v.Field("m_isNotDeInitAsync", m_isNotDeInitAsync);
  v.Field("m_dummy", m_dummy);
  v.Field("m_showHide", m_showHide);
}

}  // namespace Quelvar::Core::Ui
