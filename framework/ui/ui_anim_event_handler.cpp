#include "framework/ui/ui_anim_event_handler.hpp"

namespace Quelvar::Core::Ui {

std::shared_ptr<UiAnimEventHandler> UiAnimEventHandler::Invoke(TarnellEventAnimType* changeButtonState, AnimType type,
                                                               Callback callback) {
  std::shared_ptr<UiAnimEventHandler> handler(new UiAnimEventHandler());
  handler->m_callback = std::move(callback);
  handler->Raise(changeButtonState, type);
  return handler;
}

void UiAnimEventHandler::Raise(TarnellEventAnimType* eventAnim, AnimType animType) {
  m_counter = 0;
  if (!eventAnim) {
    raised_ = true;
    CallBackOnce();
    return;
  }
  // The reporter holds the handler, so reports that come frames later still reach it.
  std::shared_ptr<UiAnimEventHandler> self = shared_from_this();
  eventAnim->Invoke(animType, [self](int count) { self->Counter(count); });
  raised_ = true;
  if (m_counter == 0) CallBackOnce();
}

void UiAnimEventHandler::Counter(int count) {
  m_counter += count;
  // Reports during the raise only count; after it, the first return to 0 calls back.
  if (raised_ && m_counter == 0) CallBackOnce();
}

void UiAnimEventHandler::CallBackOnce() {
  if (calledBack_) return;
  calledBack_ = true;
  if (m_callback) m_callback();
}

}  // namespace Quelvar::Core::Ui
