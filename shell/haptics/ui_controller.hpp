#pragma once
// The haptics demo scene's screen: seven buttons, each wired in the scene to one of the Vibrator's
// operations, and two labels (the plugin's version and what the device supports). Its own
// operations do nothing; the scene carries the labels' texts.

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/selectables/button.hpp"
#include "engine/ui/text/text_label.hpp"

class UIController : public engine::Component {
 public:
  void InitializeElements() {}

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("btnSelectionFeedback", btnSelectionFeedback);
    v.Field("btnLightImpactFeedback", btnLightImpactFeedback);
    v.Field("btnMediumImpactFeedback", btnMediumImpactFeedback);
    v.Field("btnHeavyImpactFeedback", btnHeavyImpactFeedback);
    v.Field("btnSuccessNotificationFeedback", btnSuccessNotificationFeedback);
    v.Field("btnWarningNotificationFeedback", btnWarningNotificationFeedback);
    v.Field("btnErrorNotificationFeedback", btnErrorNotificationFeedback);
    v.Field("fieldPluginVersion", fieldPluginVersion);
    v.Field("fieldSupportInfo", fieldSupportInfo);
  }

  engine::Handle<engine::Button> btnSelectionFeedback;
  engine::Handle<engine::Button> btnLightImpactFeedback;
  engine::Handle<engine::Button> btnMediumImpactFeedback;
  engine::Handle<engine::Button> btnHeavyImpactFeedback;
  engine::Handle<engine::Button> btnSuccessNotificationFeedback;
  engine::Handle<engine::Button> btnWarningNotificationFeedback;
  engine::Handle<engine::Button> btnErrorNotificationFeedback;
  engine::Handle<engine::TextLabel> fieldPluginVersion;
  engine::Handle<engine::TextLabel> fieldSupportInfo;

 protected:
  void Start() override {}
};
