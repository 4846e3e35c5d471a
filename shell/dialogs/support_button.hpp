#pragma once
// The in-level screen's support button: opens "Support" over the screen, hides the cross-promotion
// slot while it is open and brings it back afterwards when it showed before and nothing else lies
// on top. A component of the screen's button object.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "shell/cross_promo/yorvo_promo_wrapper.hpp"

class SupportButton : public engine::Component {
 public:
  // A tap while the dialog is loading or open does nothing: the slot's state seen at the first tap
  // must survive until the dialog closes.
  void OpenSupportScreen();

  void VisitFields(engine::FieldVisitor& v) override { v.Field("_yorvoPromoWrapper", _yorvoPromoWrapper); }

  engine::Handle<GameModes::Sliced::Core::YorvoPromoWrapper> _yorvoPromoWrapper;
  bool _promoWasShowing = false;

 protected:
  void OnDisable() override { Unsubscribe(); }

 private:
  void OnSceneUnloaded(std::string panelName);
  void Unsubscribe();
  bool subscribed_ = false;
};
