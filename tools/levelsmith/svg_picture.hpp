#pragma once
// Reads a drawing into a PictureSource and checks what the tool can know before it renders: the
// XML parses, the root is an <svg> with a size, ids are unique, attributes hold known values and
// every attribute that names another group names one that exists and has the right role.

#include <string>

#include "tools/levelsmith/picture_source.hpp"

namespace levelsmith {

class SvgPicture {
 public:
  // False with `error` as "<file>: <where>: <what is wrong>".
  static bool Read(const std::string& file, const std::string& text, PictureSource& out, std::string& error);
};

}  // namespace levelsmith
