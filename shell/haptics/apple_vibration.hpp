#pragma once
// The counterpart of AndroidVibration for the other mobile platform: it supports nothing and plays
// nothing. Nothing calls it on Android. Static, stateless.

#include "shell/haptics/impact_feedback.hpp"
#include "shell/haptics/notification_feedback.hpp"

namespace Quivra {

class AppleVibration {
 public:
  static bool IsSupport() { return tapticIsSupport(); }
  static void Selection() { tapticSelection(); }
  static void Impact(ImpactFeedback feedback) { tapticImpact(static_cast<int>(feedback)); }
  static void Notification(NotificationFeedback feedback) { tapticNotification(static_cast<int>(feedback)); }

  static void tapticSelection() {}
  static void tapticImpact(int /*style*/) {}
  static void tapticNotification(int /*type*/) {}
  static bool tapticIsSupport() { return false; }
};

}  // namespace Quivra
