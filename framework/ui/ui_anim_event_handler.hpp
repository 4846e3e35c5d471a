#pragma once
// One raise of a TarnellEventAnimType: counts the players' start and end reports and calls the
// owner's callback exactly once, when every started animation has ended (at once when none started).
// The handler outlives the raise as long as a player holds its reporter; the owner keeps nothing.

#include <functional>
#include <memory>

#include "framework/ui/tarnell_event_anim_type.hpp"

namespace Quelvar::Core::Ui {

class UiAnimEventHandler : public std::enable_shared_from_this<UiAnimEventHandler> {
 public:
  using Callback = std::function<void()>;

  // Raises the event with the kind and this raise's reporter. No event: the callback runs at once.
  static std::shared_ptr<UiAnimEventHandler> Invoke(TarnellEventAnimType* changeButtonState, AnimType type,
                                                    Callback callback);

  // The reporter handed to the listeners: adds `count` to the counter.
  void Counter(int count);

  int m_counter = 0;
  Callback m_callback;

 private:
  UiAnimEventHandler() = default;
  void Raise(TarnellEventAnimType* eventAnim, AnimType animType);
  void CallBackOnce();

  bool raised_ = false;      // the raise has returned
  bool calledBack_ = false;  // the callback has run
};

}  // namespace Quelvar::Core::Ui
