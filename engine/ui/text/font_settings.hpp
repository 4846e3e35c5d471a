#pragma once
// Where the text engine finds its fonts: the default font, used for every label without a font of
// its own, and the fallback fonts that characters missing from a label's font are taken from, in
// order. A setting, so that systems without these files can point elsewhere.

#include <string>
#include <vector>

#include "engine/core/field_visitor.hpp"

namespace engine {

struct FontSettings {
  // Latin, Greek and Cyrillic.
  std::string defaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Chinese, Japanese and Korean (the first face of the collection).
  std::vector<std::string> fallbackFonts = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};

  void VisitFields(FieldVisitor& v) {
    v.Field("defaultFont", defaultFont);
    v.Field("fallbackFonts", fallbackFonts);
  }
};

}  // namespace engine
