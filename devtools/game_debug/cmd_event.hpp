#pragma once
// One registration on the debug command bus: a call-event registration that raises the debug bus's
// own static events, so debug codes and game codes never meet. Held in shared ownership; a widget
// (GUIBody) that shows the command may be attached, and the registration refers to it without
// owning it (the widget owns its commands).
//
// The two forms that register at once are static factories, since a registration must already be in
// shared ownership when it raises OnInit: Create with an array handler registers first and then
// attaches the widget; Create with a plain action attaches the widget first, so an OnInit
// subscriber sees it only in that form.

#include <memory>
#include <string>

#include "framework/call_event/call_event.hpp"

namespace Quelvar::Core::GameDebug {

class GUIBody;

class CmdEvent : public Quelvar::Core::CallEvent::CallEvent {
 public:
  using Base = Quelvar::Core::CallEvent::CallEvent;
  using CmdInitEvent = engine::Event<const std::string&, const std::shared_ptr<CmdEvent>&>;

  static CmdInitEvent OnInit;
  static ExecuteEvent OnExecute;
  static CmdInitEvent OnDeInit;

  CmdEvent() = default;
  static std::shared_ptr<CmdEvent> Create(const std::string& codeName, ArgsAction action, const std::shared_ptr<GUIBody>& guiBody);
  static std::shared_ptr<CmdEvent> Create(const std::string& codeName, PlainAction action, const std::shared_ptr<GUIBody>& guiBody);

  void CallEventDispatcherInit(const Quelvar::Core::CallEvent::CallEventConfig& config) override;
  void Init(const std::string& codeName, PlainAction action) override;
  void Init(const std::string& codeName, ArgsAction action) override;
  void Add(const std::string& codeName, ArgsAction action) override;
  void Add(const std::string& codeName, PlainAction action) override;
  void DeInit() override;

  // Raise the debug OnExecute with the code, the arguments (null for the first form) and the message.
  static void Execute(const std::string& codeName, const std::string& messageExecute);
  static void Execute(const std::string& codeName, const std::string& messageExecute, const engine::Args& value);

  // The widget that shows this command; null when none is attached or it is gone.
  std::shared_ptr<GUIBody> GetGUIBody() const { return guiBody.lock(); }
  void SetGUIBody(const std::shared_ptr<GUIBody>& body) { guiBody = body; }

  // Drops every subscriber of the three debug static events (tests).
  static void ResetStatics();

 private:
  std::shared_ptr<CmdEvent> CmdSelf();

  std::weak_ptr<GUIBody> guiBody;
};

}  // namespace Quelvar::Core::GameDebug
