/*
 * A plain record that visitors fill or read through VisitFields, which ties each member to its
 * key. The initialisers are the section's defaults, so they decide how the kit behaves when no
 * runtime section is delivered. The switches are ints, and their names differ in sense: 0 in a
 * "disable_" key leaves the feature on, while 0 in an "_enabled" key turns it off.
 */
#pragma once
// The remote section "runtime". The kit reads "debug", the frame-rate tag keys, "yorvo_auth" and
// "inplay_type"; the others are carried. "timestamp" is kept in 64 bits.

#include <cstdint>
#include <string>

#include "engine/core/field_visitor.hpp"

namespace YorvoKitInternal {

struct RCRuntimeDTO {
  // An int stops at 2147483647; a count of milliseconds since 1970 is already far past that.
  std::int64_t timestamp = 0;
  std::string country;
  int debug = 0;
  int segment = 0;
  std::string hash;
  int fps_tag_min_rate = 20;
  int fps_tag_min_spikes = 4;
  // On by default, unlike fps_optimisation_enable below it.
  int fps_tag_enabled = 1;
  int fps_optimisation_enable = 0;
  int disable_rc_v2 = 0;
  int disable_new_interstitial_ads = 0;
  int disable_live_request = 0;
  int qv_performance_service_enabled = 0;
  int qv_age_verification_enabled = 1;
  int disable_local_notifications = 0;
  int qv_ofw_type = 0;
  int qv_ofw_reward_popup_disable = 0;
  int yorvo_auth = 0;
  int inplay_type = 0;

  // The key strings are the delivered format: renaming a member is harmless, renaming its key is
  // not.
  void VisitFields(engine::FieldVisitor& v) {
    v.Field("timestamp", timestamp);
    v.Field("country", country);
    v.Field("debug", debug);
    v.Field("segment", segment);
    v.Field("hash", hash);
    v.Field("fps_tag_min_rate", fps_tag_min_rate);
    v.Field("fps_tag_min_spikes", fps_tag_min_spikes);
    v.Field("fps_tag_enabled", fps_tag_enabled);
    v.Field("fps_optimisation_enable", fps_optimisation_enable);
    v.Field("disable_rc_v2", disable_rc_v2);
    v.Field("disable_new_interstitial_ads", disable_new_interstitial_ads);
    v.Field("disable_live_request", disable_live_request);
    v.Field("qv_performance_service_enabled", qv_performance_service_enabled);
    v.Field("qv_age_verification_enabled", qv_age_verification_enabled);
    v.Field("disable_local_notifications", disable_local_notifications);
    v.Field("qv_ofw_type", qv_ofw_type);
    v.Field("qv_ofw_reward_popup_disable", qv_ofw_reward_popup_disable);
    v.Field("yorvo_auth", yorvo_auth);
    v.Field("inplay_type", inplay_type);
  }
};

}  // namespace YorvoKitInternal
