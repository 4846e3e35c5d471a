#pragma once
// The kit's initialisation state. The native side reports its steps one higher (1 is None ... 6 is
// Gdpr) and 7 means Done; the state never goes back.

namespace YorvoKitInternal {

enum class EInitState { None = 0, Platform = 1, RemoteConfig = 2, Consent = 3, IDFA = 4, Gdpr = 5, Done = 6 };

}  // namespace YorvoKitInternal
