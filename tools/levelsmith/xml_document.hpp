#pragma once
// A small XML reader for the level tool's drawings: elements, their attributes in file order, and
// where each element starts and ends in the text (so the tool can cut an element out of a copy of
// the drawing before it renders). Text content, comments and processing instructions are skipped.
// Owned by whoever parsed it; elements live as long as the document.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace levelsmith {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // values with entities decoded
  std::vector<std::unique_ptr<XmlElement>> children;
  std::size_t begin = 0;  // offset of '<'
  std::size_t end = 0;    // offset one past the closing '>'
  int line = 1;

  // The attribute's value, or nullptr.
  const std::string* Attribute(const std::string& key) const;
};

class XmlDocument {
 public:
  // The document, or nothing with `error` set to "line N: what is wrong".
  static std::optional<XmlDocument> Parse(const std::string& text, std::string& error);

  const XmlElement& Root() const { return *root_; }

 private:
  std::unique_ptr<XmlElement> root_;
};

}  // namespace levelsmith
