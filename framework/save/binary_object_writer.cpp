/*
 * Flattens a tree of record values into one byte stream. Run writes the header, then Class walks
 * the tree depth first and writes scalars, strings and nested records in place, while arrays are
 * only queued and follow once the whole tree is out. Libraries and classes are described at their
 * first use and referred to by id afterwards, so the order of writes decides which record carries
 * the description. The queue holds pointers into the caller's tree, which must stay unchanged
 * until Run returns.
 */
#include "framework/save/binary_object_writer.hpp"

#include <bit>
#include <deque>
#include <map>
#include <string>
#include <utility>

#include "framework/save/binary_record_codes.hpp"

namespace Quelvar::Core {

namespace {

using namespace BinaryRecordCode;

// Good for one Run only: the output is moved out at the end, and the ids and tables are not reset.
class Encoder {
 public:
  std::vector<std::uint8_t> Run(const BinaryRecordValue& root) {
    Byte(kHeader);
    Int32(1);   // root object id
    Int32(-1);  // header id
    Int32(1);   // major version
    Int32(0);   // minor version
    Class(root, 1);
    // Arrays hold only primitives, so draining the queue never adds to it, and they come out in
    // the order their ids were given.
    while (!arrays_.empty()) {
      auto [id, array] = arrays_.front();
      arrays_.pop_front();
      Array(id, *array);
    }
    Byte(kMessageEnd);
    return std::move(out_);
  }

 private:
  void Byte(std::uint8_t b) { out_.push_back(b); }
  void Int32(std::int32_t v) {
    // Unsigned shifts put the low byte first whatever the host byte order; -1 becomes four FF
    // bytes.
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  void Int64(std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  // Length as 7-bit groups, low group first, then the UTF-8 bytes.
  void Text(const std::string& s) {
    auto n = static_cast<std::uint32_t>(s.size());
    // A length of 300 gives AC 02: the low seven bits are 2C with the continuation bit set, then 2
    // remains. The test at the end lets an empty string still write its single zero byte.
    do {
      std::uint8_t group = n & 0x7Fu;
      n >>= 7;
      Byte(n != 0 ? (group | 0x80u) : group);
    } while (n != 0);
    out_.insert(out_.end(), s.begin(), s.end());
  }
  std::int32_t NewId() { return next_++; }

  // May write a library record before it returns, so it must be called between records and never
  // halfway through one.
  std::int32_t Library(const std::string& name) {
    auto it = libraries_.find(name);
    if (it != libraries_.end()) return it->second;
    std::int32_t id = NewId();
    libraries_.emplace(name, id);
    Byte(kLibrary);
    Int32(id);
    Text(name);
    return id;
  }

  void Primitive(const BinaryFieldValue& v) {
    std::visit(
        [this](const auto& x) {
          using X = std::decay_t<decltype(x)>;
          // Floating-point values go out as their bit patterns, so 1.0f is written as 00 00 80 3F.
          // Any other alternative writes nothing here; Class handles those kinds itself.
          if constexpr (std::is_same_v<X, bool>) {
            Byte(x ? 1 : 0);
          } else if constexpr (std::is_same_v<X, std::int32_t>) {
            Int32(x);
          } else if constexpr (std::is_same_v<X, std::int64_t>) {
            Int64(x);
          } else if constexpr (std::is_same_v<X, float>) {
            Int32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(x)));
          } else if constexpr (std::is_same_v<X, double>) {
            Int64(static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(x)));
          }
        },
        v);
  }

  // Needs a layout and one field per member in layout order, each holding the alternative its
  // member kind calls for.
  void Class(const BinaryRecordValue& record, std::int32_t id) {
    const BinaryRecordLayout& layout = *record.layout;
    std::int32_t libraryId = Library(layout.libraryName);
    // The line break keeps the two names apart, so "ab" with "c" and "a" with "bc" give different
    // keys.
    std::string classKey = layout.libraryName + '\n' + layout.className;
    auto known = classes_.find(classKey);
    if (known != classes_.end()) {
      Byte(kClassWithId);
      Int32(id);
      // The id of the first object written with this class, whose member description applies here
      // too.
      Int32(known->second);
    } else {
      // The libraries that the member type infos name must be defined before this record.
      std::vector<std::int32_t> memberLibraries;
      for (const BinaryMemberLayout& m : layout.members) {
        // The 0 only keeps the indexes aligned with the members; it is not written.
        memberLibraries.push_back(m.kind == BinaryMemberKind::Class ? Library(m.record->libraryName) : 0);
      }
      // Entered before the member values are written, so a nested record of the same class already
      // finds it.
      classes_.emplace(classKey, id);
      Byte(kClassWithMembersAndTypes);
      Int32(id);
      Text(layout.className);
      Int32(static_cast<std::int32_t>(layout.members.size()));
      for (const BinaryMemberLayout& m : layout.members) Text(m.name);
      for (const BinaryMemberLayout& m : layout.members) Byte(static_cast<std::uint8_t>(m.kind));
      // Strings add nothing in this pass, since their kind byte says it all.
      for (std::size_t i = 0; i < layout.members.size(); ++i) {
        const BinaryMemberLayout& m = layout.members[i];
        if (m.kind == BinaryMemberKind::Primitive || m.kind == BinaryMemberKind::PrimitiveArray) {
          Byte(static_cast<std::uint8_t>(m.primitive));
        } else if (m.kind == BinaryMemberKind::Class) {
          Text(m.record->className);
          Int32(memberLibraries[i]);
        }
      }
      Int32(libraryId);
    }
    // Values carry no names; a reader matches them to members by position alone.
    for (std::size_t i = 0; i < layout.members.size(); ++i) {
      const BinaryMemberLayout& m = layout.members[i];
      const BinaryFieldValue& v = record.fields[i];
      switch (m.kind) {
        case BinaryMemberKind::Primitive: Primitive(v); break;
        case BinaryMemberKind::String:
          Byte(kObjectString);
          // Equal strings are not shared: each gets its own id and its own copy of the text.
          Int32(NewId());
          Text(std::get<std::string>(v));
          break;
        case BinaryMemberKind::Class: Class(*std::get<std::shared_ptr<BinaryRecordValue>>(v), NewId()); break;
        case BinaryMemberKind::PrimitiveArray: {
          std::int32_t arrayId = NewId();
          Byte(kMemberReference);
          Int32(arrayId);
          // Only the reference is written now; the elements follow after the root record under the
          // same id.
          arrays_.emplace_back(arrayId, &std::get<BinaryPrimitiveArray>(v));
          break;
        }
      }
    }
  }

  void Array(std::int32_t id, const BinaryPrimitiveArray& array) {
    Byte(kArraySinglePrimitive);
    Int32(id);
    std::visit(
        [&](const auto& elements) {
          using E = typename std::decay_t<decltype(elements)>::value_type;
          // An empty array still writes its zero count and its element type.
          Int32(static_cast<std::int32_t>(elements.size()));
          if constexpr (std::is_same_v<E, bool>) {
            Byte(static_cast<std::uint8_t>(BinaryPrimitive::Boolean));
          } else if constexpr (std::is_same_v<E, std::int32_t>) {
            Byte(static_cast<std::uint8_t>(BinaryPrimitive::Int32));
          } else if constexpr (std::is_same_v<E, std::int64_t>) {
            Byte(static_cast<std::uint8_t>(BinaryPrimitive::Int64));
          } else if constexpr (std::is_same_v<E, float>) {
            Byte(static_cast<std::uint8_t>(BinaryPrimitive::Single));
          } else {
            Byte(static_cast<std::uint8_t>(BinaryPrimitive::Double));
          }
          // Elements follow without tags. Copying into E also turns the proxy elements of a bool
          // vector into plain bools.
          for (E e : elements) Primitive(BinaryFieldValue(e));
        },
        array);
  }

  std::vector<std::uint8_t> out_;
  // With a root whose only member is an array, the library takes 2 and the array 3.
  std::int32_t next_ = 2;  // 1 is the root object
  std::map<std::string, std::int32_t> libraries_;
  // Library and class name to the id of the first object of that class.
  std::map<std::string, std::int32_t> classes_;
  std::deque<std::pair<std::int32_t, const BinaryPrimitiveArray*>> arrays_;
};

}  // namespace

std::vector<std::uint8_t> BinaryObjectWriter::Encode(const BinaryRecordValue& root) { return Encoder().Run(root); }

}  // namespace Quelvar::Core
