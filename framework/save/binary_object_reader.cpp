/*
 * Decodes a stream of tagged binary records into a BinaryRecordValue of the layout the caller
 * expects. Read makes a Decoder, which works in two passes: the first reads the whole stream and
 * files each object under its id, the second starts at the root id and builds the result while
 * comparing the stored metadata with the layout. References are resolved only in the second pass,
 * so an object may be referred to before it appears. The first failure keeps its reason, stops the
 * work and is logged by Read, which then returns nothing.
 */
#include "framework/save/binary_object_reader.hpp"

#include <bit>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.hpp"
#include "framework/save/binary_record_codes.hpp"

namespace Quelvar::Core {

namespace {

using namespace BinaryRecordCode;

// What a member's description adds to its type byte: the value or element type for primitives and
// primitive arrays, the class name and library id for a class. A text member adds nothing and
// keeps the defaults.
struct AdditionalInfo {
  std::uint8_t primitive = 0;
  std::string className;
  std::int32_t libraryId = 0;
};

// The description of a class, shared by the objects that repeat it. names, types and infos run in
// parallel, one entry per member in stream order.
struct ClassMeta {
  std::string name;
  std::int32_t libraryId = 0;
  std::vector<std::string> names;
  std::vector<std::uint8_t> types;
  std::vector<AdditionalInfo> infos;
};

// A member's value before references are resolved. kind tells which field counts: primitive for
// Primitive, ref for Reference, neither for Null.
struct ParsedValue {
  enum class Kind { Primitive, Reference, Null };
  Kind kind = Kind::Null;
  BinaryFieldValue primitive;
  std::int32_t ref = 0;
};

struct ParsedClass {
  std::shared_ptr<const ClassMeta> meta;
  std::vector<ParsedValue> values;
};

struct ParsedArray {
  std::uint8_t primitive = 0;
  BinaryPrimitiveArray elements;
};

using ParsedObject = std::variant<ParsedClass, std::string, ParsedArray>;

bool IsMemberKind(std::uint8_t t) { return t == 0 || t == 1 || t == 4 || t == 7; }

// Picks the vector type that belongs to an element type. Array fills the result through
// std::visit, and Bind uses it as the value of a null array.
BinaryPrimitiveArray EmptyArray(BinaryPrimitive p) {
  switch (p) {
    case BinaryPrimitive::Boolean: return std::vector<bool>{};
    case BinaryPrimitive::Int32: return std::vector<std::int32_t>{};
    case BinaryPrimitive::Int64: return std::vector<std::int64_t>{};
    case BinaryPrimitive::Single: return std::vector<float>{};
    case BinaryPrimitive::Double: return std::vector<double>{};
  }
  return std::vector<std::int32_t>{};
}

// Works through one stream once: the position, the tables and the error are not reset, so each
// stream needs its own Decoder. It refers to the bytes without owning them.
class Decoder {
 public:
  explicit Decoder(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::optional<BinaryRecordValue> Run(const std::shared_ptr<const BinaryRecordLayout>& expected) {
    if (!ParseStream()) return std::nullopt;
    auto root = Bind(rootId_, expected, expected->className);
    if (!root) return std::nullopt;
    return std::move(**root);
  }

  const std::string& Error() const { return error_; }

 private:
  // Keeps the first reason, the one nearest the cause, and returns false so that a reader can fail
  // in one statement.
  bool Fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
    return false;
  }
  // Cannot wrap round: each read tests it before moving pos_, so pos_ never passes the end.
  std::size_t Left() const { return bytes_.size() - pos_; }

  bool Byte(std::uint8_t& out) {
    if (Left() < 1) return Fail("the stream ends early");
    out = bytes_[pos_++];
    return true;
  }
  // Lowest byte first, put together unsigned so that no shift touches a sign bit. Bytes 2C 01 00
  // 00 give 44 + 256 = 300, and FF FF FF FF gives -1 after the cast. On failure neither out nor
  // pos_ changes.
  bool Int32(std::int32_t& out) {
    if (Left() < 4) return Fail("the stream ends early");
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes_[pos_ + static_cast<std::size_t>(i)]) << (8 * i);
    pos_ += 4;
    out = static_cast<std::int32_t>(u);
    return true;
  }
  bool Int64(std::int64_t& out) {
    if (Left() < 8) return Fail("the stream ends early");
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(bytes_[pos_ + static_cast<std::size_t>(i)]) << (8 * i);
    pos_ += 8;
    out = static_cast<std::int64_t>(u);
    return true;
  }
  // A length in 7-bit groups (at most five bytes, at most 2^31 - 1) and that many bytes, all of
  // which must still be there.
  bool Text(std::string& out) {
    // The low seven bits of each byte count, lowest group first, and the top bit announces another
    // byte: AC 02 gives 44 + (2 << 7) = 300.
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (shift >= 35) return Fail("a text length is malformed");
      std::uint8_t b = 0;
      if (!Byte(b)) return false;
      length |= static_cast<std::uint32_t>(b & 0x7Fu) << shift;
      if ((b & 0x80u) == 0) break;
    }
    if (length > 0x7FFFFFFFu) return Fail("a text length is malformed");
    // Tested before the copy, so a false length cannot ask for memory that the stream does not
    // back.
    if (length > Left()) return Fail("a text is longer than the bytes left");
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
  }
  // Reads one value and leaves in out the alternative that belongs to the code, which Array relies
  // on when it takes the value out by type. Any byte other than 0 counts as true for a Boolean.
  bool Primitive(std::uint8_t code, BinaryFieldValue& out) {
    switch (static_cast<BinaryPrimitive>(code)) {
      case BinaryPrimitive::Boolean: {
        std::uint8_t b = 0;
        if (!Byte(b)) return false;
        out = b != 0;
        return true;
      }
      case BinaryPrimitive::Int32: {
        std::int32_t v = 0;
        if (!Int32(v)) return false;
        out = v;
        return true;
      }
      case BinaryPrimitive::Int64: {
        std::int64_t v = 0;
        if (!Int64(v)) return false;
        out = v;
        return true;
      }
      case BinaryPrimitive::Single: {
        std::int32_t v = 0;
        if (!Int32(v)) return false;
        // The four bytes are the float's own bit pattern, so they are reinterpreted, not
        // converted: 0x3F800000 becomes 1.0.
        out = std::bit_cast<float>(static_cast<std::uint32_t>(v));
        return true;
      }
      case BinaryPrimitive::Double: {
        std::int64_t v = 0;
        if (!Int64(v)) return false;
        out = std::bit_cast<double>(static_cast<std::uint64_t>(v));
        return true;
      }
    }
    return Fail("primitive type " + std::to_string(code) + " is outside the subset");
  }

  // Claims an id as soon as it is read, before the object's content, so an object nested inside
  // cannot take its parent's id. Texts, arrays and classes share one set of ids; libraries have
  // their own.
  bool NewObjectId(std::int32_t id) {
    if (!seen_.insert(id).second) return Fail("object id " + std::to_string(id) + " appears twice");
    return true;
  }

  bool ParseStream() {
    std::uint8_t type = 0;
    if (!Byte(type)) return false;
    if (type != kHeader) return Fail("the stream does not begin with a serialisation header");
    std::int32_t headerId = 0, major = 0, minor = 0;
    if (!Int32(rootId_) || !Int32(headerId) || !Int32(major) || !Int32(minor)) return false;
    if (major != 1 || minor != 0) return Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
    for (;;) {
      if (!Byte(type)) return false;
      std::int32_t id = 0;
      switch (type) {
        case kMessageEnd:
          if (Left() != 0) return Fail("bytes follow the end of the message");
          return true;
        case kLibrary:
          if (!Library()) return false;
          break;
        case kClassWithMembersAndTypes:
        case kClassWithId:
          if (!Class(type, 0, id)) return false;
          break;
        case kObjectString:
          if (!String(id)) return false;
          break;
        case kArraySinglePrimitive:
          if (!Array(id)) return false;
          break;
        default: return Fail("record type " + std::to_string(type) + " is outside the subset");
      }
    }
  }

  bool Library() {
    std::int32_t id = 0;
    std::string name;
    if (!Int32(id) || !Text(name)) return false;
    if (!libraries_.emplace(id, std::move(name)).second) return Fail("library id " + std::to_string(id) + " appears twice");
    return true;
  }

  bool String(std::int32_t& id) {
    std::string value;
    if (!Int32(id) || !NewObjectId(id) || !Text(value)) return false;
    objects_.emplace(id, std::move(value));
    return true;
  }

  bool Array(std::int32_t& id) {
    std::int32_t length = 0;
    std::uint8_t code = 0;
    if (!Int32(id) || !NewObjectId(id) || !Int32(length) || !Byte(code)) return false;
    if (!IsBinaryPrimitive(code)) return Fail("array element type " + std::to_string(code) + " is outside the subset");
    auto p = static_cast<BinaryPrimitive>(code);
    if (length < 0) return Fail("an array has a negative length");
    // Tested before reserve. The product is taken in 64 bits, where the largest length cannot
    // overflow it: 1000 Int32 elements need 4000 bytes, and with 40 left the array is refused.
    if (static_cast<std::uint64_t>(length) * BinaryPrimitiveSize(p) > Left()) return Fail("an array is longer than the bytes left");
    ParsedArray array;
    array.primitive = code;
    array.elements = EmptyArray(p);
    // The vector held by elements decides E, and Primitive stores the same type for this code, so
    // std::get finds what it asks for.
    bool ok = std::visit(
        [&](auto& elements) {
          using E = typename std::decay_t<decltype(elements)>::value_type;
          elements.reserve(static_cast<std::size_t>(length));
          for (std::int32_t i = 0; i < length; ++i) {
            BinaryFieldValue v;
            if (!Primitive(code, v)) return false;
            elements.push_back(std::get<E>(v));
          }
          return true;
        },
        array.elements);
    if (!ok) return false;
    objects_.emplace(id, std::move(array));
    return true;
  }

  // Reads a class record in either form. The full form brings its own description, filed in metas_
  // under the object's id; the short form names an earlier id and reuses that description. If
  // object 5 came in full, object 9 can follow in the short form with metadata id 5 and only its
  // values.
  bool Class(std::uint8_t type, int depth, std::int32_t& id) {
    // Nested records recurse through MemberObject, so the depth is limited to keep a stream from
    // exhausting the call stack; a depth equal to the limit still passes.
    if (depth > BinaryObjectReader::kMaxDepth) return Fail("records are nested too deeply");
    std::shared_ptr<const ClassMeta> meta;
    if (type == kClassWithId) {
      std::int32_t metadataId = 0;
      if (!Int32(id) || !NewObjectId(id) || !Int32(metadataId)) return false;
      auto it = metas_.find(metadataId);
      if (it == metas_.end()) return Fail("a class record refers to metadata " + std::to_string(metadataId) + " not seen before");
      meta = it->second;
    } else {
      auto m = std::make_shared<ClassMeta>();
      std::int32_t count = 0;
      if (!Int32(id) || !NewObjectId(id) || !Text(m->name) || !Int32(count)) return false;
      // Each member takes at least a one-byte name length and a type byte.
      if (count < 0 || static_cast<std::uint64_t>(count) * 2 > Left()) return Fail("class " + m->name + " claims more members than the bytes left");
      m->names.resize(static_cast<std::size_t>(count));
      for (std::string& name : m->names) {
        if (!Text(name)) return false;
      }
      m->types.resize(static_cast<std::size_t>(count));
      for (std::uint8_t& t : m->types) {
        if (!Byte(t)) return false;
        if (!IsMemberKind(t)) return Fail("member type " + std::to_string(t) + " of class " + m->name + " is outside the subset");
      }
      m->infos.resize(static_cast<std::size_t>(count));
      for (std::size_t i = 0; i < m->types.size(); ++i) {
        auto kind = static_cast<BinaryMemberKind>(m->types[i]);
        if (kind == BinaryMemberKind::Primitive || kind == BinaryMemberKind::PrimitiveArray) {
          if (!Byte(m->infos[i].primitive)) return false;
          if (!IsBinaryPrimitive(m->infos[i].primitive)) {
            return Fail("primitive type " + std::to_string(m->infos[i].primitive) + " is outside the subset");
          }
        } else if (kind == BinaryMemberKind::Class) {
          if (!Text(m->infos[i].className) || !Int32(m->infos[i].libraryId)) return false;
        }
      }
      if (!Int32(m->libraryId)) return false;
      if (!libraries_.contains(m->libraryId)) return Fail("class " + m->name + " names a library not defined before it");
      // Filed before the values are read, since a nested member may be a short-form record of this
      // same class.
      metas_.emplace(id, m);
      meta = std::move(m);
    }
    ParsedClass parsed;
    parsed.meta = meta;
    parsed.values.resize(meta->types.size());
    for (std::size_t i = 0; i < meta->types.size(); ++i) {
      ParsedValue& v = parsed.values[i];
      // A primitive's value stands bare, its type known from the description. Any other member is
      // a record with its own type byte.
      if (static_cast<BinaryMemberKind>(meta->types[i]) == BinaryMemberKind::Primitive) {
        v.kind = ParsedValue::Kind::Primitive;
        if (!Primitive(meta->infos[i].primitive, v.primitive)) return false;
      } else if (!MemberObject(depth + 1, v)) {
        return false;
      }
    }
    objects_.emplace(id, std::move(parsed));
    return true;
  }

  // The value of a member that holds an object: null, a reference, or the object itself inline
  // (libraries may come before it).
  bool MemberObject(int depth, ParsedValue& out) {
    for (;;) {
      std::uint8_t type = 0;
      if (!Byte(type)) return false;
      std::int32_t id = 0;
      switch (type) {
        case kLibrary:
          if (!Library()) return false;
          continue;
        case kObjectNull: out.kind = ParsedValue::Kind::Null; return true;
        case kMemberReference:
          if (!Int32(id)) return false;
          break;
        case kObjectString:
          if (!String(id)) return false;
          break;
        case kClassWithMembersAndTypes:
        case kClassWithId:
          if (!Class(type, depth, id)) return false;
          break;
        case kArraySinglePrimitive:
          if (!Array(id)) return false;
          break;
        default: return Fail("record type " + std::to_string(type) + " is outside the subset");
      }
      // An inline object has just been stored under its id, so it is recorded as a reference too.
      // Whether a referenced id exists is left to Bind.
      out.kind = ParsedValue::Kind::Reference;
      out.ref = id;
      return true;
    }
  }

  std::string LibraryName(std::int32_t id) const {
    auto it = libraries_.find(id);
    return it == libraries_.end() ? std::string() : it->second;
  }

  // The parsed class `id` as a value of `layout`, when its metadata is exactly that layout.
  std::optional<std::shared_ptr<BinaryRecordValue>> Bind(std::int32_t id, const std::shared_ptr<const BinaryRecordLayout>& layout,
                                                         const std::string& path) {
    auto it = objects_.find(id);
    if (it == objects_.end()) {
      Fail(path + " refers to object " + std::to_string(id) + ", which the stream does not hold");
      return std::nullopt;
    }
    const auto* parsed = std::get_if<ParsedClass>(&it->second);
    if (parsed == nullptr) {
      Fail(path + " is not a class record");
      return std::nullopt;
    }
    const ClassMeta& meta = *parsed->meta;
    if (meta.name != layout->className || LibraryName(meta.libraryId) != layout->libraryName) {
      Fail(path + " holds class " + meta.name + " of library " + LibraryName(meta.libraryId) + " where " + layout->className +
           " of library " + layout->libraryName + " is registered");
      return std::nullopt;
    }
    // Equal counts make the index below valid for the stream's names, types, infos and values as
    // well as for the layout's members.
    if (meta.names.size() != layout->members.size()) {
      Fail(path + " has " + std::to_string(meta.names.size()) + " members where the registered layout has " +
           std::to_string(layout->members.size()));
      return std::nullopt;
    }
    auto value = std::make_shared<BinaryRecordValue>();
    value->layout = layout;
    value->fields.reserve(layout->members.size());
    for (std::size_t i = 0; i < layout->members.size(); ++i) {
      const BinaryMemberLayout& m = layout->members[i];
      std::string memberPath = path + "." + m.name;
      const AdditionalInfo& info = meta.infos[i];
      // Members are matched by position, so the same names in another order are refused.
      bool sameType = meta.names[i] == m.name && meta.types[i] == static_cast<std::uint8_t>(m.kind);
      if (sameType && (m.kind == BinaryMemberKind::Primitive || m.kind == BinaryMemberKind::PrimitiveArray)) {
        sameType = info.primitive == static_cast<std::uint8_t>(m.primitive);
      }
      if (sameType && m.kind == BinaryMemberKind::Class) {
        sameType = info.className == m.record->className && LibraryName(info.libraryId) == m.record->libraryName;
      }
      if (!sameType) {
        Fail(memberPath + " does not match the registered layout (saved as member " + meta.names[i] + ")");
        return std::nullopt;
      }
      const ParsedValue& v = parsed->values[i];
      switch (m.kind) {
        case BinaryMemberKind::Primitive: value->fields.push_back(v.primitive); break;
        case BinaryMemberKind::String: {
          if (v.kind == ParsedValue::Kind::Null) {
            // A null text becomes an empty one, so the result does not tell the two apart.
            value->fields.emplace_back(std::string());
            break;
          }
          auto s = objects_.find(v.ref);
          const std::string* text = s == objects_.end() ? nullptr : std::get_if<std::string>(&s->second);
          if (text == nullptr) {
            Fail(memberPath + " does not refer to a text");
            return std::nullopt;
          }
          // Copied, not moved, because other members may refer to the same text.
          value->fields.emplace_back(*text);
          break;
        }
        case BinaryMemberKind::Class: {
          if (v.kind == ParsedValue::Kind::Null) {
            Fail(memberPath + " is null where a record is registered");
            return std::nullopt;
          }
          // Each reference builds a record of its own, so two members that refer to one object get
          // separate copies.
          auto child = Bind(v.ref, m.record, memberPath);
          if (!child) return std::nullopt;
          value->fields.emplace_back(std::move(*child));
          break;
        }
        case BinaryMemberKind::PrimitiveArray: {
          if (v.kind == ParsedValue::Kind::Null) {
            value->fields.emplace_back(EmptyArray(m.primitive));
            break;
          }
          auto a = objects_.find(v.ref);
          const ParsedArray* array = a == objects_.end() ? nullptr : std::get_if<ParsedArray>(&a->second);
          // The array has its own element code, which may differ from the one declared for the
          // member, so it is tested as well.
          if (array == nullptr || array->primitive != static_cast<std::uint8_t>(m.primitive)) {
            Fail(memberPath + " does not refer to an array of the registered element type");
            return std::nullopt;
          }
          value->fields.emplace_back(array->elements);
          break;
        }
      }
    }
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::int32_t rootId_ = 0;
  std::map<std::int32_t, std::string> libraries_;
  std::map<std::int32_t, ParsedObject> objects_;
  std::map<std::int32_t, std::shared_ptr<const ClassMeta>> metas_;
  // Separate from objects_, which learns an id only when its object is complete.
  std::set<std::int32_t> seen_;
  std::string error_;
};

}  // namespace

void BinaryObjectReader::LogUnregistered(const char* typeName) {
  engine::Log::Error(std::string("Binary save: the record type ") + typeName + " is not registered for the binary format");
}

std::optional<BinaryRecordValue> BinaryObjectReader::Read(std::span<const std::uint8_t> bytes,
                                                          const std::shared_ptr<const BinaryRecordLayout>& expected) {
  // Without a layout there is nothing to compare with and no class name to report, so this returns
  // without a log line.
  if (!expected) return std::nullopt;
  Decoder decoder(bytes);
  auto value = decoder.Run(expected);
  if (!value) engine::Log::Error("Binary save: cannot read the saved " + expected->className + ": " + decoder.Error());
  return value;
}

}  // namespace Quelvar::Core
