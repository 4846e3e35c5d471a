// The kit's composite format: the items remote texts may use, and every pattern it refuses
// (hostile rows included: huge widths, huge digit counts, unclosed items, indexes out of range).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/util/qv_composite_format.hpp"

using YorvoKitInternal::QVCompositeFormat;
using YorvoKitInternal::QVCompositeFormatError;

namespace {

// A row with no text expects a refusal, so the one table holds the formatted and the refused
// patterns.
struct FormatCase {
  const char* pattern;
  const char* want;  // nullptr: refused
};

TEST(CompositeFormat, FormatsAndRefusesByTable) {
  // Indexes run from 0 to 3, which makes "{4}" the first one out of range. The last argument is
  // one character but two bytes in UTF-8, and "{3,3}" expects two spaces before it, so width
  // counts characters.
  const std::vector<QVCompositeFormat::Argument> args = {std::string("Ends in"), 5LL, -42LL, std::string("Ü")};
  const FormatCase cases[] = {
      {"{0} {1}", "Ends in 5"},
      {"{1}", "5"},
      {"{{{1}}}", "{5}"},
      {"{{0}}", "{0}"},
      {"{1,4}", "   5"},
      {"{1,-4}|", "5   |"},
      {"{3,3}", "  Ü"},
      {"{1:D3}", "005"},
      {"{2:D3}", "-042"},
      {"{1:X2}", "05"},
      {"{1:F1}", "5.0"},
      {"{1:N0}", "5"},
      {"{1:00}", "05"},
      {"{0:D3}", "Ends in"},
      {"{1 ,2}", " 5"},
      {"{4}", nullptr},
      {"{0", nullptr},
      {"0}", nullptr},
      {"{}", nullptr},
      {"{-1}", nullptr},
      {"{1,65}", nullptr},
      {"{1,99999999999}", nullptr},
      {"{1:D65}", nullptr},
      {"{1:D999}", nullptr},
      {"{1:Q}", nullptr},
      {"{1:0{0}}", nullptr},
      {"{1,}", nullptr},
      {"{a}", nullptr},
  };
  for (const FormatCase& c : cases) {
    if (c.want) {
      EXPECT_EQ(QVCompositeFormat::Format(c.pattern, args), c.want) << c.pattern;
    } else {
      // Only this error type passes; a refusal thrown as any other type fails the row.
      EXPECT_THROW(QVCompositeFormat::Format(c.pattern, args), QVCompositeFormatError) << c.pattern;
    }
  }
  // The accepted side of both limits: 64 still formats, while the table refuses 65 as a width and
  // as a digit count.
  EXPECT_EQ(QVCompositeFormat::Format("{1,64}", args).size(), 64u);
  EXPECT_EQ(QVCompositeFormat::Format("{1:D64}", args).size(), 64u);
}

}  // namespace
