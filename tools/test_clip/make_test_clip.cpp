// make_test_clip OUT.mp4: writes the project's test clip (tools/test_clip/test_clip_pattern.hpp).
// scripts/make-test-clip rebuilds it into the test fixtures.

#include <iostream>

#include "tools/test_clip/clip_writer.hpp"
#include "tools/test_clip/test_clip_pattern.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_test_clip OUT.mp4\n";
    return 2;
  }
  std::string error;
  if (!tools::ClipWriter::WriteMp4(argv[1], tools::TestClipPattern::Spec(), tools::TestClipPattern::Paint, &error)) {
    std::cerr << "make_test_clip: " << error << "\n";
    return 1;
  }
  return 0;
}
