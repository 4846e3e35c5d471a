// One file in the data folder: whole-content writes through a temporary file, reads, deletes,
// refused names that would leave the folder, the error texts, and writers on several threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/network/file_system_service.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using YorvoKitInternal::FileSystemService;

class FileSystemServiceTest : public kittest::KitFixture {
 protected:
  FileSystemServiceTest() { YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true); }

  // Lists bare names at every depth, folders included, so "blocked/keep" gives "blocked" and
  // "keep". They are sorted because the file system promises no order.
  std::vector<std::string> FolderFiles() {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FileSystemServiceTest, SavesReplacesReadsAndDeletesOneFile) {
  FileSystemService file("crosspromo_a.mp4");
  EXPECT_EQ(file.FilePath(), (fs::path(folder_) / "crosspromo_a.mp4").string());
  EXPECT_FALSE(file.IsFileExist());
  // A missing file reads as an empty text. Only the log line tells it apart from a file that is
  // really empty.
  EXPECT_EQ(file.ReadFile(), "");
  EXPECT_TRUE(log_.Contains("[FileSystemService][ReadFile] ReadFile from " + file.FilePath() + ", exception: "));

  const std::vector<std::uint8_t> bytes = {0x00, 0xff, 0x10, 0x00};
  ASSERT_TRUE(file.SaveFile(bytes));
  EXPECT_TRUE(file.IsFileExist());
  // The length is given because the first byte is zero; without it the expected text would be
  // empty.
  EXPECT_EQ(file.ReadFile(), std::string("\x00\xff\x10\x00", 4));

  ASSERT_TRUE(file.SaveFile(std::string_view("short")));
  EXPECT_EQ(file.ReadFile(), "short") << "a save replaces the whole content";
  EXPECT_EQ(FolderFiles(), std::vector<std::string>{"crosspromo_a.mp4"}) << "no temporary file stays";

  file.DeleteFile();
  EXPECT_FALSE(file.IsFileExist());
  file.DeleteFile();  // deleting a missing file is no error
  EXPECT_EQ(log_.Count("[DeleteFile]"), 0);
}

TEST_F(FileSystemServiceTest, NamesThatAreNotPlainFileNamesAreRefused) {
  // The folder exists so that "sub/inner" could really be written. Its refusal then comes from the
  // name and not from a missing folder.
  fs::create_directories(fs::path(folder_) / "sub");
  // The length of 5 keeps the zero byte and the "x" after it, as the literal would otherwise end
  // at "nul", a plain name. The last name has 256 characters, one more than common file systems
  // take.
  const std::vector<std::string> names = {"", ".", "..", "../escape", "sub/inner", "/tmp/absolute", "a\\b",
                                          std::string("nul\0x", 5), "line\nbreak", std::string(256, 'a')};
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    // Each name starts with an empty log, so the count of one below belongs to it alone.
    log_.Sink().Clear();
    FileSystemService file(name);
    EXPECT_EQ(log_.Count("[FileSystemService] refused file name"), 1);
    // A refused name leaves an object with no path, on which each later call fails quietly or does
    // nothing.
    EXPECT_EQ(file.FilePath(), "");
    EXPECT_FALSE(file.SaveFile(std::string_view("x")));
    EXPECT_FALSE(file.IsFileExist());
    EXPECT_EQ(file.ReadFile(), "");
    file.DeleteFile();
  }
  EXPECT_EQ(FolderFiles(), std::vector<std::string>{"sub"});
  EXPECT_FALSE(fs::exists(fs::path(folder_).parent_path() / "escape"));
  // Dots are refused only as the whole name "." or "..", not inside a name or at its start.
  for (const char* ok : {"crosspromo_x-1.2_3", "a..b", ".hidden"}) EXPECT_TRUE(FileSystemService::IsPlainFileName(ok)) << ok;
}

TEST_F(FileSystemServiceTest, AFailedSaveKeepsTheOldContentAndReportsIt) {
  // A folder in the file's place: the rename over it fails after the temporary file was written.
  fs::create_directories(fs::path(folder_) / "blocked" / "keep");
  FileSystemService file("blocked");
  EXPECT_FALSE(file.SaveFile(std::string_view("new")));
  EXPECT_EQ(log_.Count("[FileSystemService][SaveFile] exception: "), 1);
  // The failed save must leave what stood in the file's place as it was, down to its content.
  EXPECT_TRUE(fs::is_directory(fs::path(folder_) / "blocked" / "keep"));
  EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"blocked", "keep"})) << "the temporary file was removed";
}

TEST_F(FileSystemServiceTest, LeftoverTemporaryFilesGoAtStartAndNothingElse) {
  // Only names that end in ".fss-tmp" go. The last one has the same letters in the middle and
  // stays.
  for (const char* name : {"crosspromo_a.mp4.3.fss-tmp", "x.fss-tmp", "crosspromo_b.mp4", "notes.fss-tmp.txt"}) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the clean-up runs.
    std::ofstream(fs::path(folder_) / name) << "partial";
  }
  FileSystemService::RemoveLeftoverTemporaryFiles();
  EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"crosspromo_b.mp4", "notes.fss-tmp.txt"}));
}

TEST_F(FileSystemServiceTest, WritersOnSeveralThreadsLeaveOneWholeContent) {
  FileSystemService file("shared.bin");
  std::vector<std::thread> writers;
  for (int i = 0; i < 4; ++i) {
    // All writers share one service object, but each takes its own copy of i, which the loop goes
    // on changing.
    writers.emplace_back([&file, i] {
      // Each writer uses a single letter, from "a" to "d", so a mix of two writers shows as a
      // second letter.
      const std::string content(64 * 1024, static_cast<char>('a' + i));
      for (int round = 0; round < 10; ++round) EXPECT_TRUE(file.SaveFile(std::string_view(content)));
    });
  }
  // A reader meanwhile only ever sees a whole content of one writer.
  for (int i = 0; i < 20; ++i) {
    std::string seen = file.ReadFile();
    // Until the first save is done there is no file, and the read gives an empty text.
    if (seen.empty()) continue;
    ASSERT_EQ(seen.size(), 64u * 1024);
    EXPECT_EQ(seen.find_first_not_of(seen[0]), std::string::npos);
  }
  for (auto& w : writers) w.join();
  std::string last = file.ReadFile();
  ASSERT_EQ(last.size(), 64u * 1024);
  EXPECT_EQ(last.find_first_not_of(last[0]), std::string::npos);
  // Forty saves ran, and none of their temporary files is left.
  EXPECT_EQ(FolderFiles(), std::vector<std::string>{"shared.bin"});
}

}  // namespace
