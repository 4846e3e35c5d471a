#pragma once
// The base component of every panel: a panel is a scene of its own, named after it, whose first root
// object carries this component. The UiManager loads the scene, initialises the panel and shows and
// hides it; the panel owns its visual root (m_dummy) and the event that plays its animations.

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/canvas_group.hpp"
#include "framework/ui/tarnell_event_anim_type.hpp"
#include "framework/util/container_extensions.hpp"
#include "framework/util/logger.hpp"

namespace Quelvar::Core::Ui {

class UiPanelBase : public engine::Component {
 public:
  // The name of the scene that holds the panel's object: the panel's name.
  std::string Scene() const;
  bool IsNotDeInitAsync() const { return m_isNotDeInitAsync; }

  // Sets the panel canvas's world camera to the main camera and finds m_dummy's canvas group.
  // Subclasses call it first from their own Init.
  virtual void Init();
  virtual void DeInit() {}
  virtual void Reset() {}
  // Tells the panel which panel now lies over it (or, right after its show, which lay on top before).
  virtual void ApplyOverlay(const std::string& /*panelType*/) {}
  // Switches m_dummy on and plays the show animation.
  virtual void Show();
  // Plays the hide animation; when every started hide animation has ended (at once when none
  // started) switches m_dummy off and calls `onCompleted` with this panel. Nothing runs after the
  // panel is gone.
  virtual void Hide(std::function<void(UiPanelBase*)> onCompleted);
  virtual bool IsInAnimation() { return false; }

  // The project container's binding of M under `key`; none (with an error) when nothing is bound.
  template <class M>
  M* GetParam(const std::string& key) {
    try {
      return &Extensions::ContainerExtensions::GetDataFromContainer<M>(key);
    } catch (const std::exception&) {
      Logger::Error("No exist parameter in container with key " + key);
      return nullptr;
    }
  }

  void VisitFields(engine::FieldVisitor& v) override;

  bool m_isNotDeInitAsync = false;
  engine::Handle<engine::GameObject> m_dummy;
  TarnellEventAnimType m_showHide;
  engine::Handle<engine::CanvasGroup> m_canvasGroup;
};

}  // namespace Quelvar::Core::Ui
