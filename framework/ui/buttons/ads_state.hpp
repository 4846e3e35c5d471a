#pragma once
// The looks of an AdsButton (loading mark, ready mark, neither) and what a click without an ad does.

#include <cstdint>

#include "engine/core/field_visitor.hpp"

namespace Quelvar::Core::Ui {

enum class AdsState : std::int32_t { Loading = 0, Ready = 1, Clear = 2 };
enum class AfterClickNoAdsLogic : std::int32_t { PopUp = 0, LoadingState = 1 };

}  // namespace Quelvar::Core::Ui

template <>
struct engine::EnumTraits<Quelvar::Core::Ui::AdsState> {
  static engine::EnumNames Names() { return {{0, "Loading"}, {1, "Ready"}, {2, "Clear"}}; }
};
template <>
struct engine::EnumTraits<Quelvar::Core::Ui::AfterClickNoAdsLogic> {
  static engine::EnumNames Names() { return {{0, "PopUp"}, {1, "LoadingState"}}; }
};
