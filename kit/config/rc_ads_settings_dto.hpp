#pragma once
// The remote section "ads_settings". The kit reads the two countdown-popup keys and the in-play and
// cross-promotion refresh keys and the promotion server's address; the others are carried.

#include <string>

#include "engine/core/field_visitor.hpp"

namespace YorvoKitInternal {

struct RCAdsSettingsDTO {
  int maxsdk_enabled = 0;
  int banner_disabled = 0;
  int banner_bg_padding = 0;
  std::string maxsdk_interstitial_id;
  std::string maxsdk_rewarded_id;
  int qv_interstitial_popup_enabled = 1;
  int qv_interstitial_popup_delay = 5;
  std::string inplay_id;
  int inplay_ads_count = 5;
  int inplay_refresh_timeout = 15;
  int cross_refresh_timeout = 15;
  float inplay_coef = 1.0f;
  // The promotion server's address (scheme, host, port); the request adds "/promo/v1".
  std::string cross_promo_base_url;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("maxsdk_enabled", maxsdk_enabled);
    v.Field("banner_disabled", banner_disabled);
    v.Field("banner_bg_padding", banner_bg_padding);
    v.Field("maxsdk_interstitial_id", maxsdk_interstitial_id);
    v.Field("maxsdk_rewarded_id", maxsdk_rewarded_id);
    v.Field("qv_interstitial_popup_enabled", qv_interstitial_popup_enabled);
    v.Field("qv_interstitial_popup_delay", qv_interstitial_popup_delay);
    v.Field("inplay_id", inplay_id);
    v.Field("inplay_ads_count", inplay_ads_count);
    v.Field("inplay_refresh_timeout", inplay_refresh_timeout);
    v.Field("cross_refresh_timeout", cross_refresh_timeout);
    v.Field("inplay_coef", inplay_coef);
    v.Field("cross_promo_base_url", cross_promo_base_url);
  }
};

}  // namespace YorvoKitInternal
