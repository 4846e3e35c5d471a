#pragma once
// Where the text engine finds its fonts: the default font, used for every label without a font of
// its own, and the fallback fonts that characters missing from a label's font are taken from, in
// order. A setting, so that systems without these files can point elsewhere: the project's settings
// file "fonts.json", read by the application at start.
//
//   { "defaultFont": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
//     "fallbackFonts": ["/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"] }

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/field_visitor.hpp"

namespace engine {

struct FontSettings {
  // Latin, Greek and Cyrillic.
  std::string defaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Chinese, Japanese and Korean (the first face of the collection).
  std::vector<std::string> fallbackFonts = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};

  // The settings of the file; relative font paths are taken from the file's folder. A missing file
  // gives the defaults silently; a broken one, or a key of the wrong kind, an error line naming the
  // file and the default for what it could not read.
  static FontSettings LoadFile(const std::filesystem::path& path);

  void VisitFields(FieldVisitor& v) {
    v.Field("defaultFont", defaultFont);
    v.Field("fallbackFonts", fallbackFonts);
  }
};

}  // namespace engine
