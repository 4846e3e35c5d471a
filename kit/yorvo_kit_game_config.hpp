#pragma once
// The game's own tuning record in the publisher's remote configuration (section "game_settings"):
// placement mode, level collection, shared-cell and mask variants, cross-promotion switch and idle
// time, market-icon ads. JSON keys are the field names. Read through YorvoKit::gameConfig, which is
// never empty: until a remote record arrives each read is a fresh default one.

#include <string>

#include "engine/core/field_visitor.hpp"

class YorvoKitGameConfig {
 public:
  int some_param = 0;
  float other_param = 2.0f;
  std::string string_param;
  int MaskCollectionIndex = 0;
  int MagnetPuzzleElement = 1;
  int IndexLevelCollection = 0;
  int CommonItemsCollectionIndex = 0;
  int ShowMarketIconADS = 0;
  int yorvoPromoEnabled = 0;
  int yorvoPromoIdleTimeSecond = 2;

  virtual ~YorvoKitGameConfig() = default;

  // Magnet placement when MagnetPuzzleElement is not 0, free placement when it is 0.
  bool IsMagnetPuzzleElement() const { return MagnetPuzzleElement != 0; }
  bool IsShowMarketIconADS() const { return ShowMarketIconADS != 0; }

  virtual void VisitFields(engine::FieldVisitor& v) {
    v.Field("some_param", some_param);
    v.Field("other_param", other_param);
    v.Field("string_param", string_param);
    v.Field("MaskCollectionIndex", MaskCollectionIndex);
    v.Field("MagnetPuzzleElement", MagnetPuzzleElement);
    v.Field("IndexLevelCollection", IndexLevelCollection);
    v.Field("CommonItemsCollectionIndex", CommonItemsCollectionIndex);
    v.Field("ShowMarketIconADS", ShowMarketIconADS);
    v.Field("yorvoPromoEnabled", yorvoPromoEnabled);
    v.Field("yorvoPromoIdleTimeSecond", yorvoPromoIdleTimeSecond);
  }
};
