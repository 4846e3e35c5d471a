#pragma once
// The haptics switch every caller goes through: requests pass to the Android vibrator only while
// haptics are switched on, and they can be switched on only when the device can vibrate. The
// preloader and the settings record switch it with the vibration setting. Static; main thread only.

#include "shell/haptics/impact_feedback.hpp"
#include "shell/haptics/notification_feedback.hpp"

namespace Quivra {

class VibroManager {
 public:
  // On only when `state` is set and the device supports haptics.
  static void ChangeState(bool state);
  static bool IsActive() { return _isActive; }
  static bool IsSupport();

  static void Selection();
  static void Impact(ImpactFeedback feedback);
  static void Notification(NotificationFeedback feedback);

  // Switched off because the vibrator failed; only AndroidVibration calls it.
  static void SwitchOffAfterFailure() { _isActive = false; }
  // Off again, as at process start (tests).
  static void Reset() { _isActive = false; }

 private:
  static bool _isActive;
};

}  // namespace Quivra
