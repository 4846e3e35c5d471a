/*
 * A plain record whose VisitFields pairs each member with its key, so one list of names serves
 * whatever visitor walks it. Until a visitor writes to it, an entry holds an empty group and
 * zeros.
 */
#pragma once
// One entry of the remote section "ads_groups". Carried; the kit reads none of its keys.

#include <string>

#include "engine/core/field_visitor.hpp"

namespace YorvoKitInternal {

struct RCAdsGroupDTO {
  std::string group;
  int skip_after_start = 0;
  int skip_after_first_app_start = 0;
  int skip_after_interstitial = 0;
  int skip_after_rewarded = 0;
  int skip_period_duration = 0;
  int skip_period_limit = 0;
  int force_impression_every = 0;

  // A new member needs a line here too, or no visitor reaches it.
  void VisitFields(engine::FieldVisitor& v) {
    v.Field("group", group);
    v.Field("skip_after_start", skip_after_start);
    v.Field("skip_after_first_app_start", skip_after_first_app_start);
    v.Field("skip_after_interstitial", skip_after_interstitial);
    v.Field("skip_after_rewarded", skip_after_rewarded);
    v.Field("skip_period_duration", skip_period_duration);
    v.Field("skip_period_limit", skip_period_limit);
    v.Field("force_impression_every", force_impression_every);
  }
};

}  // namespace YorvoKitInternal
