/*
 * Forwards each demo operation to VibroManager with one fixed kind of feedback. Awake has to come
 * first, since requests are dropped while haptics are off.
 */
#include "shell/haptics/vibrator.hpp"

#include "engine/core/field_visitor.hpp"
#include "shell/haptics/vibro_manager.hpp"

void Vibrator::VisitFields(engine::FieldVisitor& v) { v.Field("ui", ui); }

// This may run the Android bridge's one-time initialisation. On a device without support haptics
// stay off and the operations below do nothing.
void Vibrator::Awake() { Quivra::VibroManager::ChangeState(true); }
void Vibrator::Selection() { Quivra::VibroManager::Selection(); }
void Vibrator::ImpactLight() { Quivra::VibroManager::Impact(Quivra::ImpactFeedback::Light); }
void Vibrator::ImpactMedium() { Quivra::VibroManager::Impact(Quivra::ImpactFeedback::Medium); }
void Vibrator::ImpactHeavy() { Quivra::VibroManager::Impact(Quivra::ImpactFeedback::Heavy); }
void Vibrator::NotificationSuccess() { Quivra::VibroManager::Notification(Quivra::NotificationFeedback::Success); }
void Vibrator::NotificationWarning() { Quivra::VibroManager::Notification(Quivra::NotificationFeedback::Warning); }
void Vibrator::NotificationError() { Quivra::VibroManager::Notification(Quivra::NotificationFeedback::Error); }
