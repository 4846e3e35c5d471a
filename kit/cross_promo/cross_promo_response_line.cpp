/*
 * Decides whether an external id can serve in a file name and builds that name from it.
 */
#include "kit/cross_promo/cross_promo_response_line.hpp"

namespace YorvoKitInternal {

bool CrossPromoResponseLine::IsValidExternalId(std::string_view id) {
  // Single dots pass the character test below, so ".." needs its own check: "a.b" is accepted,
  // "a..b" is not.
  if (id.empty() || id.size() > kMaxExternalIdLength || id.find("..") != std::string_view::npos) return false;
  for (char c : id) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

const std::string& CrossPromoResponseLine::GetLocalName() {
  // Built once and kept, so a later change to ExternalId does not alter the name.
  if (localName_.empty()) localName_ = std::string(kFilePrefix) + ExternalId + (IsVideo() ? kVideoExtension : "");
  return localName_;
}

}  // namespace YorvoKitInternal
