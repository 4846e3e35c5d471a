#pragma once
// A text file of the resource store (".txt", ".json", ".csv", ".xml", ".bytes"): its bytes, and its
// text without a UTF-8 byte-order mark. Shared by everyone who loaded it; immutable.

#include <string>
#include <string_view>

#include "engine/core/asset.hpp"

namespace engine {

class TextAsset final : public Asset {
 public:
  TextAsset() = default;
  explicit TextAsset(std::string bytes) : bytes_(std::move(bytes)) {}

  std::string_view Text() const {
    std::string_view t = bytes_;
    if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
    return t;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace engine
