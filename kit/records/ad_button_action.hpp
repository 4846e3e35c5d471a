#pragma once
// What an ad button of the kit's reward views reports when tapped.

namespace YorvoKitInternal {

enum class AdButtonAction { None = 0, Watch = 1, Close = 2, PopUp = 3 };

}  // namespace YorvoKitInternal
