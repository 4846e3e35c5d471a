/*
 * Gates haptic requests with one static flag, which starts off, so requests made before a
 * successful ChangeState(true) are dropped.
 */
#include "shell/haptics/vibro_manager.hpp"

#include "shell/haptics/android_vibration.hpp"

namespace Quivra {

bool VibroManager::_isActive = false;

// Switching off skips the support check and so makes no Java call.
void VibroManager::ChangeState(bool state) { _isActive = state && IsSupport(); }

bool VibroManager::IsSupport() { return AndroidVibration::IsSupport(); }

void VibroManager::Selection() {
  if (_isActive) AndroidVibration::Selection();
}

void VibroManager::Impact(ImpactFeedback feedback) {
  if (_isActive) AndroidVibration::Impact(feedback);
}

void VibroManager::Notification(NotificationFeedback feedback) {
  if (_isActive) AndroidVibration::Notification(feedback);
}

}  // namespace Quivra
