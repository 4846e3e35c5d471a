/*
 * Reads XML in one forward pass over the text, with a single position that every helper moves on.
 * Document handles what surrounds the root, and Element calls itself for each child, so the tree
 * takes the nesting of the tags. Errors are not thrown: the first one is stored with its line, the
 * callers unwind with null or false, and Document turns it into the final message. Offsets stored
 * in elements are byte positions in the original text, not in decoded values.
 */
#include "tools/levelsmith/xml_document.hpp"

#include <cctype>
#include <cstdint>

namespace levelsmith {

// A linear search, as attributes stay in file order. The pointer refers to the stored value, so it
// lasts only as long as the element and its attribute list stay unchanged.
const std::string* XmlElement::Attribute(const std::string& key) const {
  for (const auto& [k, v] : attributes) {
    if (k == key) return &v;
  }
  return nullptr;
}

namespace {

class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  // Loops until the text ends, so comments and space may stand before and after the root. A failed
  // skip still counts as skipped, which is why the stored error is tested at the bottom of each
  // round.
  std::unique_ptr<XmlElement> Document(std::string& error) {
    std::unique_ptr<XmlElement> root;
    while (true) {
      SkipSpace();
      if (AtEnd()) break;
      if (!SkipMisc()) {
        if (!Starts("<")) return Fail("text outside the root element", error);
        if (root) return Fail("a second root element", error);
        root = Element();
        if (!root) return Fail(error_, error);
      }
      if (!error_.empty()) return Fail(error_, error);
    }
    if (!root) return Fail("no root element", error);
    return root;
  }

 private:
  // A recorded problem brings its own line; 0 means that none was recorded, and the current
  // position is used instead.
  std::unique_ptr<XmlElement> Fail(const std::string& what, std::string& error) {
    error = "line " + std::to_string(failLine_ ? failLine_ : Line()) + ": " + what;
    return nullptr;
  }
  // Keeps the first problem only, with the line where it was met. Returns false so that a caller
  // can report and leave in one statement.
  bool Problem(const std::string& what) {
    if (error_.empty()) {
      error_ = what;
      failLine_ = Line();
    }
    return false;
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  // At the very end of the text this compares an empty tail and gives false, so it needs no AtEnd
  // check before it.
  bool Starts(const char* s) const { return text_.compare(pos_, std::char_traits<char>::length(s), s) == 0; }
  int Line() const {
    int line = 1;
    for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) line += text_[i] == '\n';
    return line;
  }
  void SkipSpace() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  // Moves just past the terminator. When there is none, the position stays where it was.
  bool SkipUntil(const char* terminator) {
    std::size_t at = text_.find(terminator, pos_);
    if (at == std::string::npos) return Problem(std::string("unterminated markup, no \"") + terminator + "\"");
    pos_ = at + std::char_traits<char>::length(terminator);
    return true;
  }
  // Comments, processing instructions, declarations, CDATA: true when one was skipped.
  bool SkipMisc() {
    if (Starts("<!--")) return SkipUntil("-->") || true;
    if (Starts("<?")) return SkipUntil("?>") || true;
    if (Starts("<![CDATA[")) return SkipUntil("]]>") || true;
    if (Starts("<!")) {
      // A document type, possibly with an internal subset in brackets.
      int depth = 0;
      // In <!DOCTYPE svg [<!ENTITY a "b">]> the first '>' is met at depth 1 and ignored; the ']'
      // brings the depth back to 0 and the last '>' ends the skip. Entities declared there are not
      // remembered, so Decode refuses a use of them.
      for (; !AtEnd(); ++pos_) {
        char c = text_[pos_];
        if (c == '[') ++depth;
        if (c == ']') --depth;
        if (c == '>' && depth <= 0) {
          ++pos_;
          return true;
        }
      }
      Problem("unterminated declaration");
      return true;
    }
    return false;
  }
  // The colon counts as part of a name, so a prefixed name such as xlink:href is kept whole and
  // its prefix is not resolved.
  static bool NameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.';
  }
  std::string Name() {
    std::size_t start = pos_;
    while (!AtEnd() && NameChar(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  // Replaces the five predefined entities and numeric references; any other entity is an error.
  bool Decode(const std::string& raw, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        out += raw[i];
        continue;
      }
      std::size_t semi = raw.find(';', i);
      if (semi == std::string::npos) return Problem("an '&' without ';' in an attribute");
      std::string entity = raw.substr(i + 1, semi - i - 1);
      if (entity == "amp") out += '&';
      else if (entity == "lt") out += '<';
      else if (entity == "gt") out += '>';
      else if (entity == "quot") out += '"';
      else if (entity == "apos") out += '\'';
      else if (!entity.empty() && entity[0] == '#') {
        // Decimal and hexadecimal forms are both accepted. std::stoul throws when it finds no
        // digits or the number is too large, and the catch turns that into a Problem.
        std::uint32_t code = 0;
        try {
          code = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X')
                     ? static_cast<std::uint32_t>(std::stoul(entity.substr(2), nullptr, 16))
                     : static_cast<std::uint32_t>(std::stoul(entity.substr(1)));
        } catch (...) {
          return Problem("a bad character reference &" + entity + ";");
        }
        // Writes the code as UTF-8. For &#233; the code is 0xE9, which takes the two-byte branch
        // and gives 0xC3 0xA9.
        if (code < 0x80) {
          out += static_cast<char>(code);
        } else if (code < 0x800) {
          out += static_cast<char>(0xC0 | (code >> 6));
          out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
          out += static_cast<char>(0xE0 | (code >> 12));
          out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
          out += static_cast<char>(0xF0 | (code >> 18));
          out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
          out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (code & 0x3F));
        }
      } else {
        return Problem("an unknown entity &" + entity + ";");
      }
      // The loop's own increment then steps over the ';'.
      i = semi;
    }
    return true;
  }

  // Expects the position on a '<'. Returns null only after a Problem has been recorded, which
  // Document relies on for its message.
  std::unique_ptr<XmlElement> Element() {
    auto element = std::make_unique<XmlElement>();
    element->begin = pos_;
    element->line = Line();
    ++pos_;  // '<'
    element->name = Name();
    if (element->name.empty()) {
      Problem("an element without a name");
      return nullptr;
    }
    while (true) {
      SkipSpace();
      if (AtEnd()) {
        Problem("the tag <" + element->name + "> is not closed");
        return nullptr;
      }
      if (Starts("/>")) {
        pos_ += 2;
        // For <g/> starting at offset 10, begin is 10 and end is 14, so end - begin is the length
        // of the whole element.
        element->end = pos_;
        return element;
      }
      if (text_[pos_] == '>') {
        ++pos_;
        break;
      }
      std::string key = Name();
      if (key.empty()) {
        Problem("an unexpected '" + std::string(1, text_[pos_]) + "' in <" + element->name + ">");
        return nullptr;
      }
      SkipSpace();
      if (AtEnd() || text_[pos_] != '=') {
        Problem("the attribute " + key + " has no value");
        return nullptr;
      }
      ++pos_;
      SkipSpace();
      if (AtEnd() || (text_[pos_] != '"' && text_[pos_] != '\'')) {
        Problem("the value of " + key + " is not quoted");
        return nullptr;
      }
      char quote = text_[pos_++];
      // Only the same kind of quote closes the value, so the other kind may appear inside it.
      std::size_t close = text_.find(quote, pos_);
      if (close == std::string::npos) {
        Problem("the value of " + key + " is not closed");
        return nullptr;
      }
      std::string value;
      if (!Decode(text_.substr(pos_, close - pos_), value)) return nullptr;
      pos_ = close + 1;
      if (element->Attribute(key)) {
        Problem("the attribute " + key + " appears twice in <" + element->name + ">");
        return nullptr;
      }
      element->attributes.emplace_back(std::move(key), std::move(value));
    }
    // Content up to the matching end tag.
    while (true) {
      // Jumping to the next '<' is what drops text content.
      std::size_t lt = text_.find('<', pos_);
      if (lt == std::string::npos) {
        Problem("the element <" + element->name + "> has no end tag");
        return nullptr;
      }
      pos_ = lt;
      if (Starts("</")) {
        pos_ += 2;
        std::string name = Name();
        SkipSpace();
        if (name != element->name || AtEnd() || text_[pos_] != '>') {
          Problem("</" + name + "> closes <" + element->name + ">");
          return nullptr;
        }
        ++pos_;
        element->end = pos_;
        return element;
      }
      if (SkipMisc()) {
        // SkipMisc returns true even for an unterminated comment and leaves the position on its
        // '<'. Without this test the loop would find the same '<' forever.
        if (!error_.empty()) return nullptr;
        continue;
      }
      auto child = Element();
      if (!child) return nullptr;
      element->children.push_back(std::move(child));
    }
  }

  // A reference, not a copy: the text must outlive the reader.
  const std::string& text_;
  std::size_t pos_ = 0;
  std::string error_;
  int failLine_ = 0;
};

}  // namespace

std::optional<XmlDocument> XmlDocument::Parse(const std::string& text, std::string& error) {
  Reader reader(text);
  auto root = reader.Document(error);
  if (!root) return std::nullopt;
  XmlDocument document;
  document.root_ = std::move(root);
  return document;
}

}  // namespace levelsmith
