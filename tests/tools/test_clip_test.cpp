// The committed video test clip is exactly what the clip tool writes, so a change of its pattern or
// its encoder settings cannot leave a stale clip behind (scripts/make-test-clip rewrites it).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/support/temp_dir.hpp"
#include "tools/test_clip/clip_writer.hpp"
#include "tools/test_clip/test_clip_pattern.hpp"

namespace {

// Runs the clip tool's writer into a temporary folder and compares the result with the clip in the
// source tree as whole byte strings. A second test gives the writer two requests it must refuse
// and checks the error text. ReadBytes returns an empty string when a file cannot be opened, so
// the emptiness check has to stand before the size and content checks.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(TestClip, TheCommittedClipIsWhatTheToolWrites) {
  enginetest::TempDir dir;
  std::string error;
  ASSERT_TRUE(tools::ClipWriter::WriteMp4(dir / "clip.mp4", tools::TestClipPattern::Spec(),
                                          tools::TestClipPattern::Paint, &error))
      << error;
  const std::string committed = ReadBytes(std::string(PUZZLE_SOURCE_DIR) + "/tests/engine_threads/fixtures/test_clip.mp4");
  const std::string written = ReadBytes(dir / "clip.mp4");
  ASSERT_FALSE(committed.empty());
  EXPECT_LT(committed.size(), 8u * 1024u) << "a few KB";
  EXPECT_TRUE(committed == written) << "run scripts/make-test-clip (" << written.size() << " bytes written, "
                                    << committed.size() << " committed)";
}

TEST(TestClip, ASizeTheEncoderCannotTakeIsRefusedWithTheFileNamed) {
  enginetest::TempDir dir;
  tools::ClipSpec odd = tools::TestClipPattern::Spec();
  // Only the width differs from the spec the first test encodes, so a refusal here comes from the
  // 95.
  odd.width = 95;
  std::string error;
  EXPECT_FALSE(tools::ClipWriter::WriteMp4(dir / "odd.mp4", odd, tools::TestClipPattern::Paint, &error));
  EXPECT_NE(error.find("odd.mp4"), std::string::npos) << error;
  // The spec is valid this time; the parent folders do not exist, and the writer must fail rather
  // than create them.
  EXPECT_FALSE(tools::ClipWriter::WriteMp4(dir / "no/such/folder/clip.mp4", tools::TestClipPattern::Spec(),
                                           tools::TestClipPattern::Paint, &error));
  EXPECT_NE(error.find("cannot open the file"), std::string::npos) << error;
}

}  // namespace
