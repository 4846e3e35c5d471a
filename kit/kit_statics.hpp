#pragma once
// The kit's process-wide state in one place, so a test can start from a fresh kit.

namespace YorvoKitInternal {

// Drops the kit manager, the dispatcher's queue and every service's state; the kit then behaves as
// at process start. Main thread, with no native thread calling in.
void ResetKitStatics();

}  // namespace YorvoKitInternal
