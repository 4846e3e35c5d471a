// Files of the data folder: whole-file reads and atomic writes (a crash between writing and
// replacing leaves the old file whole), text without a byte-order mark, folders, and listing by a
// pattern.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/png_codec.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/render/sprite_loader.hpp"
#include "engine/storage/files.hpp"
#include "support/temp_dir.hpp"

using engine::Files;

namespace {

// The members are destroyed after the destructor body, in reverse order: the log capture first,
// then the folder with all the test wrote in it.
class FilesTest : public ::testing::Test {
 protected:
  // The hook is static state of Files and outlives the test. Clearing it here also covers a test
  // that an ASSERT ends early; otherwise the writes of later tests would still pass through it.
  ~FilesTest() override { Files::SetBeforeReplaceHook(nullptr); }
  enginetest::TempDir dir;
  engine::ScopedLogCapture log;
};

// The folder FileData does not exist beforehand, so the first write has to make it.
TEST_F(FilesTest, TextAndBytesRoundTripAndFoldersAreMade) {
  const std::string text = dir / "FileData/Player.json";
  ASSERT_TRUE(Files::WriteAllText(text, "{\n  \"_level\": 3\n}\u00e9"));
  EXPECT_TRUE(Files::DirectoryExists(dir / "FileData"));
  EXPECT_EQ(dir.Read("FileData/Player.json"), "{\n  \"_level\": 3\n}\xC3\xA9");  // UTF-8, no byte-order mark
  EXPECT_EQ(Files::ReadAllText(text), "{\n  \"_level\": 3\n}\u00e9");

  // A zero byte would end a C string early, and 10 and 13 are what a text-mode stream might
  // translate, so equality here shows that bytes pass through unchanged.
  std::vector<std::uint8_t> bytes{0, 255, 10, 13, 0};
  ASSERT_TRUE(Files::WriteAllBytes(dir / "blob.bin", bytes));
  EXPECT_EQ(Files::ReadAllBytes(dir / "blob.bin"), bytes);

  // A failed read gives an empty result that tests as false, which is distinct from the contents
  // of a file of length zero.
  EXPECT_FALSE(Files::ReadAllText(dir / "missing.json"));
  EXPECT_FALSE(Files::ReadAllBytes(dir / "missing.bin"));
  EXPECT_FALSE(Files::Exists(dir / "FileData"));  // a folder is not a file
}

TEST_F(FilesTest, ReadingTextDropsAByteOrderMark) {
  dir.Write("bom.txt", "\xEF\xBB\xBF{}");
  EXPECT_EQ(Files::ReadAllText(dir / "bom.txt"), "{}");
  // Only the text read drops the mark: the byte read still counts its 3 bytes and the 2 of "{}", 5
  // in all.
  EXPECT_EQ(Files::ReadAllBytes(dir / "bom.txt")->size(), 5u);
}

TEST_F(FilesTest, ReadsWholeFilesOfAnySize) {
  // Size 0 must succeed with empty contents rather than count as a failure. 65536 and 65537 lie on
  // and just past a power of two, where a loop reading in blocks is most likely to go wrong.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{65537}, std::size_t{300001}}) {
    std::string content(size, '\0');
    // The i / 97 term stretches the repeat of the letters from 26 to 2522 characters. 65536 is not
    // a multiple of 2522, so a block of that size read twice or skipped changes the text instead
    // of going unnoticed.
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>('a' + (i * 7 + i / 97) % 26);
    dir.Write("sized.bin", content);
    EXPECT_EQ(Files::ReadAllText(dir / "sized.bin"), content) << size;
    EXPECT_EQ(Files::ReadAllBytes(dir / "sized.bin")->size(), size);
  }
}

TEST_F(FilesTest, OnlyRegularFilesAreReadAndARefusalSaysWhy) {
  // Write makes every folder above the file, which turns click.wav itself into a folder.
  dir.Write("Sounds/click.wav/inside.txt", "a folder with the name of a file");
  struct Case {
    std::string path;
    const char* why;
  };
  // The last path goes through a plain file. POSIX reports that as ENOTDIR and not ENOENT, yet the
  // caller gets the same words as for a path that is simply absent.
  const Case cases[] = {
      {dir / "Sounds/click.wav", "a folder, not a file"},
      {dir / "missing.json", "no such file"},
      {"/dev/null", "not a regular file"},
      {dir / "pipe", "not a regular file"},  // refused at once, not waited on for a writer
      {dir / "Sounds/click.wav/inside.txt/more", "no such file"},
  };
  // The table holds only path strings, so the pipe can be made after it, but it has to exist
  // before the loop runs.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  for (const Case& c : cases) {
    // Each reader fills its own string, so a reason set by one cannot hide that the other set
    // none.
    std::string text, bytes;
    EXPECT_FALSE(Files::ReadAllText(c.path, &text)) << c.path;
    EXPECT_FALSE(Files::ReadAllBytes(c.path, &bytes)) << c.path;
    EXPECT_EQ(text, c.why);
    EXPECT_EQ(bytes, c.why);
  }
}

// Each reader of a file given by the player or the content answers a folder with its own error,
// never with an exception out of a stream.
TEST_F(FilesTest, EveryFileReaderRefusesAFolder) {
  dir.Write("folder.any/inside.txt", "");
  const std::string folder = dir / "folder.any";
  struct Reader {
    const char* name;
    // The readers report in different ways, some through an error argument and some only through
    // the log. Each lambda turns its own way into one string, so the loop below can treat them
    // alike.
    std::function<std::string()> read;  // the error it answers
  };
  const Reader readers[] = {
      {"png", [&] {
         std::string error;
         EXPECT_FALSE(engine::PngCodec::ReadFile(folder, &error));
         return error;
       }},
      {"sprite", [&] {
         std::string error;
         // This folder is made further down, after the lambda is defined but before it is called.
         EXPECT_FALSE(engine::SpriteLoader::LoadFile(dir / "folder.sprite", "", &error));
         return error;
       }},
      {"input script", [&] {
         std::string error;
         EXPECT_FALSE(engine::InputScript::LoadFile(folder, &error));
         return error;
       }},
      {"sorting layers", [&] {
         engine::SortingLayers layers;
         EXPECT_FALSE(layers.LoadFile(folder));
         // The loader has no error argument, so its reason is taken from the newest log entry. An
         // empty log gives an empty string, which then fails the search for the reason.
         return log.Entries().empty() ? std::string() : log.Entries().back().message;
       }},
      {"wav", [&] {
         EXPECT_FALSE(engine::AudioClip::LoadWav(folder));
         return log.Entries().empty() ? std::string() : log.Entries().back().message;
       }},
  };
  dir.Write("folder.sprite/inside.txt", "");
  for (const Reader& r : readers) {
    // If the reader throws, the assignment never happens and the string stays empty, so the second
    // check fails as well.
    std::string error;
    EXPECT_NO_THROW(error = r.read()) << r.name;
    EXPECT_NE(error.find("a folder, not a file"), std::string::npos) << r.name << ": " << error;
  }
}

TEST_F(FilesTest, ACrashBeforeTheReplaceLeavesTheOldFileWhole) {
  const std::string path = dir / "Settings.json";
  ASSERT_TRUE(Files::WriteAllText(path, "old and whole"));
  // Returning false stops the write after the temporary file is made and before it takes the place
  // of the old one.
  Files::SetBeforeReplaceHook([](const std::string&) { return false; });  // the process dies here
  EXPECT_FALSE(Files::WriteAllText(path, "new"));
  EXPECT_EQ(Files::ReadAllText(path), "old and whole");
  EXPECT_TRUE(Files::Exists(Files::TemporaryPathFor(path)));  // what the crash left behind
  EXPECT_EQ(Files::ListFiles(dir.Path()), std::vector<std::string>{path});  // ... and no one lists it

  Files::SetBeforeReplaceHook(nullptr);
  // The leftover temporary file is still there at this point; it must not block the next write,
  // and it is gone once that write has succeeded.
  ASSERT_TRUE(Files::WriteAllText(path, "new"));
  EXPECT_EQ(Files::ReadAllText(path), "new");
  EXPECT_FALSE(Files::Exists(Files::TemporaryPathFor(path)));
}

TEST_F(FilesTest, AFailedWriteIsAnAnswerNotACrash) {
  // A plain file holds the name, so the parent folder of inner.json cannot be made. The write
  // answers false and logs exactly one error.
  dir.Write("occupied", "a file where a folder should be");
  EXPECT_FALSE(Files::WriteAllText(dir / "occupied/inner.json", "x"));
  EXPECT_EQ(log.Errors(), 1);
}

// A pipe (like /dev/null or a terminal) given as the file to write is written into; the writers that
// replace a file through a rename must not put a plain file in its place.
TEST_F(FilesTest, APipeOrDeviceIsWrittenIntoNeverReplaced) {
  struct Row {
    const char* what;
    std::function<bool(const std::string&)> write;
    // The exact count to expect from the pipe, or 0 where the length of the output is not fixed in
    // advance.
    std::size_t bytes;
  } rows[] = {
      {"text", [](const std::string& p) { return Files::WriteAllText(p, "hello"); }, 5},
      {"PNG", [](const std::string& p) { return engine::PngCodec::WriteFile(p, engine::RgbaImage(4, 4)); }, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string pipe = dir / (std::string("pipe_") + row.what);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A reader holds the pipe open, so the write neither blocks nor fails.
    int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(row.write(pipe));
    // The check is on the path and not on the open descriptor: after a rename the descriptor would
    // still refer to the old pipe, while the path would name the new plain file.
    struct stat st {};
    ASSERT_EQ(::stat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced by a plain file";
    char buffer[4096];
    // The written bytes wait in the pipe's buffer because the reading end has stayed open. The
    // descriptor is non-blocking, so an empty pipe gives 0 or -1 instead of a hang.
    const ssize_t got = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    if (row.bytes) {
      EXPECT_EQ(got, static_cast<ssize_t>(row.bytes));
    } else {
      // A PNG signature alone is 8 bytes, so more than 8 means that image data followed it.
      EXPECT_GT(got, 8) << "the PNG went into the pipe";
    }
  }
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(FilesTest, DeleteAndCreateDirectory) {
  dir.Write("a.txt", "a");
  EXPECT_TRUE(Files::Delete(dir / "a.txt"));
  EXPECT_FALSE(Files::Exists(dir / "a.txt"));
  // Deleting a file that does not exist counts as success, since the wanted state is already
  // reached.
  EXPECT_TRUE(Files::Delete(dir / "never-was.txt"));
  EXPECT_TRUE(Files::CreateDirectory(dir / "x/y/z"));
  EXPECT_TRUE(Files::DirectoryExists(dir / "x/y/z"));
}

TEST_F(FilesTest, ListsTheFilesOfAFolderThatMatchAPattern) {
  for (const char* name : {"yorvopromo_1.mp4", "yorvopromo_2", "crosspromo_7.mp4", "b.json", "a.json", ".hidden"}) dir.Write(name, "x");
  dir.Write("sub/yorvopromo_3", "x");
  // Strips the folder and one separator from each path, which relies on the folder's path having
  // no slash at its end.
  auto names = [&](const char* pattern) {
    std::vector<std::string> out;
    for (const auto& p : Files::ListFiles(dir.Path(), pattern)) out.push_back(p.substr(dir.Path().size() + 1));
    return out;
  };
  // The names come back sorted, whatever order they were written in, and the matching file below
  // sub is left out because listing does not descend.
  EXPECT_EQ(names("yorvopromo_*"), (std::vector<std::string>{"yorvopromo_1.mp4", "yorvopromo_2"}));
  EXPECT_EQ(names("*.json"), (std::vector<std::string>{"a.json", "b.json"}));
  EXPECT_EQ(names("*promo_?.mp4"), (std::vector<std::string>{"crosspromo_7.mp4", "yorvopromo_1.mp4"}));
  EXPECT_EQ(names(".*"), std::vector<std::string>{".hidden"});
  // Six files were written at the top level; "*" passes over .hidden, which leaves 5. The folder
  // sub is not counted either. A pattern that itself begins with a dot does find the hidden file.
  EXPECT_EQ(names("*").size(), 5u);
  EXPECT_TRUE(Files::ListFiles(dir / "nowhere").empty());
}

struct PatternCase {
  const char* name;
  const char* pattern;
  bool matches;
};

class PatternTable : public ::testing::TestWithParam<PatternCase> {};

// The pattern has to cover the whole name, so "ab" does not match "abc".
TEST_P(PatternTable, Matches) { EXPECT_EQ(Files::MatchesPattern(GetParam().name, GetParam().pattern), GetParam().matches); }

// A star may stand for nothing, as "" against "*" shows, while a question mark needs exactly one
// character, so "a?c" refuses "ac". In "a.b.c" against "*.c" the star has to reach past the first
// dot: stopping there would leave "b.c" to match "c".
INSTANTIATE_TEST_SUITE_P(Cases, PatternTable,
                         ::testing::Values(PatternCase{"abc", "abc", true}, PatternCase{"abc", "ab", false}, PatternCase{"abc", "a*", true},
                                           PatternCase{"abc", "*c", true}, PatternCase{"abc", "*b*", true}, PatternCase{"abc", "a?c", true},
                                           PatternCase{"ac", "a?c", false}, PatternCase{"", "*", true}, PatternCase{"aXbXc", "a*b*c", true},
                                           PatternCase{"aXbX", "a*b*c", false}, PatternCase{"a.b.c", "*.c", true}));

}  // namespace
