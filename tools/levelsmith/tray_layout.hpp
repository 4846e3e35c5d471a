#pragma once
// Where the parts wait before they are played: a tray below the picture, each batch of parts that is
// on the playfield at one time (a stage, or the whole picture) packed in rows without overlap, all
// at one zone scale, the largest that lets the batch fit (from 0.8 down to 0.25).

#include <string>
#include <vector>

namespace levelsmith {

struct TrayRect {
  double left = -2.7, bottom = -4.85, right = 2.7, top = -1.45;  // world units
};

class TrayLayout {
 public:
  struct Item {
    double width = 0;   // world units at scale 1
    double height = 0;
    double x = 0;       // out: the centre
    double y = 0;
    double scale = 0;   // out
  };

  static constexpr double kMaxScale = 0.8;
  static constexpr double kMinScale = 0.25;
  static constexpr double kGap = 0.08;

  // Places every item; false when the batch does not fit even at the smallest scale.
  static bool Pack(std::vector<Item>& items, const TrayRect& tray);
};

}  // namespace levelsmith
