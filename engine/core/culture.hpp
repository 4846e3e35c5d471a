#pragma once
// The current culture's number format: how numbers are written for the player. Injectable; the
// invariant format is "." and ",".

#include <string>

namespace engine {

struct NumberFormat {
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";
  std::string name = "en-US";
};

class Culture {
 public:
  static const NumberFormat& Current();
  static void SetCurrent(NumberFormat format);
  static const NumberFormat& Invariant();
};

}  // namespace engine
