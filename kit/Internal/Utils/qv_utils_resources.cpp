#include "kit/Internal/Utils/qv_utils.hpp"

namespace YorvoKitInternal {

std::string QVUtils::GetScriptingDefineSymbols() { return {}; }

}  // namespace YorvoKitInternal
