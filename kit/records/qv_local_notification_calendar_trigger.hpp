/*
 * Holds ten optional calendar units, each with a plain getter and setter. No setter checks a range
 * or compares one unit with another, so whatever the caller passes is stored as given.
 */
#pragma once
// The calendar part of a local-notification request: each unit optional. This game never sends one.

#include <optional>

namespace YorvoKitInternal {

class QVLocalNotificationCalendarTrigger {
 public:
  // An empty optional means the unit is not set, which differs from zero: SetHour(0) stores an
  // hour of 0, while SetHour(std::nullopt) clears it. Getters return copies, so a unit changes
  // only through its setter.
  std::optional<int> Year() const { return _year; }
  void SetYear(std::optional<int> v) { _year = v; }
  std::optional<int> Month() const { return _month; }
  void SetMonth(std::optional<int> v) { _month = v; }
  std::optional<int> Day() const { return _day; }
  void SetDay(std::optional<int> v) { _day = v; }
  std::optional<int> Hour() const { return _hour; }
  void SetHour(std::optional<int> v) { _hour = v; }
  std::optional<int> Minute() const { return _minute; }
  void SetMinute(std::optional<int> v) { _minute = v; }
  std::optional<int> Second() const { return _second; }
  void SetSecond(std::optional<int> v) { _second = v; }
  std::optional<int> Weekday() const { return _weekday; }
  void SetWeekday(std::optional<int> v) { _weekday = v; }
  std::optional<int> WeekOfMonth() const { return _weekOfMonth; }
  void SetWeekOfMonth(std::optional<int> v) { _weekOfMonth = v; }
  std::optional<int> WeekdayOrdinal() const { return _weekdayOrdinal; }
  void SetWeekdayOrdinal(std::optional<int> v) { _weekdayOrdinal = v; }
  std::optional<int> WeekOfYear() const { return _weekOfYear; }
  void SetWeekOfYear(std::optional<int> v) { _weekOfYear = v; }

 private:
  // All start empty, so a new trigger has no unit set.
  std::optional<int> _year, _month, _day, _hour, _minute, _second, _weekday, _weekOfMonth, _weekdayOrdinal,
      _weekOfYear;
};

}  // namespace YorvoKitInternal
