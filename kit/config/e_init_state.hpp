#pragma once
// The kit's initialisation state. The native side reports its steps one higher (1 is None ... 6 is
// Gdpr) and 7 means Done; the state never goes back.

#include <array>
#include <optional>

namespace YorvoKitInternal {

enum class EInitState { None = 0, Platform = 1, RemoteConfig = 2, Consent = 3, IDFA = 4, Gdpr = 5, Done = 6 };

// The state a native report number stands for, read through one table; a number outside 1..7 is no
// state at all (the caller logs it and ignores the report).
constexpr std::optional<EInitState> EInitStateFromNative(int reported) {
  constexpr std::array<EInitState, 7> kByReport = {EInitState::None,    EInitState::Platform, EInitState::RemoteConfig,
                                                   EInitState::Consent, EInitState::IDFA,     EInitState::Gdpr,
                                                   EInitState::Done};
  if (reported < 1 || reported > static_cast<int>(kByReport.size())) return std::nullopt;
  return kByReport[static_cast<std::size_t>(reported - 1)];
}

}  // namespace YorvoKitInternal
