#pragma once
// One promoted game of the promotion server's answer: its store identity, tracking addresses, the
// creative to download and the value of a show, plus what this device knows (creative loaded, game
// installed). Held by value in the cross-promotion service's line list.
#include <string>
#include <string_view>

#include "engine/core/field_visitor.hpp"

namespace YorvoKitInternal {

struct CrossPromoResponseLine {
  static constexpr const char* kFilePrefix = "crosspromo_";
  static constexpr const char* kVideoExtension = ".mp4";
  static constexpr std::size_t kMaxExternalIdLength = 64;

  std::string ExternalId;
  std::string AppTitle;
  std::string AppStoreId;
  std::string AppScheme;
  std::string ClickUrl;
  std::string ImpressionUrl;
  std::string ResultUrl;
  std::string CreativeText;
  std::string CreativeButton;
  std::string CreativeType;
  std::string CreativeUrl;
  bool HasCatalog = false;
  std::string CatalogParams;
  double Cpm = 0.0;
  bool WasLoaded = false;
  bool WasInstalled = false;

  // An external id names a file in the data folder: 1 to 64 characters of [A-Za-z0-9._-], without "..".
  static bool IsValidExternalId(std::string_view id);

  bool IsVideo() const { return CreativeType == "video"; }
  bool IsReady() const { return !WasInstalled && WasLoaded; }
  // "crosspromo_" + ExternalId, + ".mp4" for a video; computed on first use and kept.
  const std::string& GetLocalName();

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("external_id", ExternalId);
    v.Field("app_title", AppTitle);
    v.Field("app_store_id", AppStoreId);
    v.Field("app_scheme", AppScheme);
    v.Field("click_url", ClickUrl);
    v.Field("impression_url", ImpressionUrl);
    v.Field("result_url", ResultUrl);
    v.Field("creative_text", CreativeText);
    v.Field("creative_button", CreativeButton);
    v.Field("creative_type", CreativeType);
    v.Field("creative_url", CreativeUrl);
    v.Field("hasCatalog", HasCatalog);
    v.Field("catalogParams", CatalogParams);
    v.Field("cpm", Cpm);
  }

 private:
  std::string localName_;
};

}  // namespace YorvoKitInternal
