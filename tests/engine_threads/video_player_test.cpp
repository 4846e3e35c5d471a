// The video player against the committed test clip (tests/engine_threads/fixtures/test_clip.mp4,
// written by scripts/make-test-clip): each picture at its time with its pattern's colours, the end
// and the loop, stop and replay, broken and missing files, and the picture shown by a raw image.
// The clip: 96x64, 8 pictures a second, 12 pictures (1.5 s). Frames of 1/32 s show each picture for
// exactly four frames.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/json_value.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/host/headless_host.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/png_codec.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/video/video_player.hpp"
#include "tests/engine/support/temp_dir.hpp"
#include "tests/engine/support/ui_scene.hpp"
#include "tools/test_clip/test_clip_pattern.hpp"

namespace {

using tools::TestClipPattern;

const std::string kClip = std::string(PUZZLE_SOURCE_DIR) + "/tests/engine_threads/fixtures/test_clip.mp4";
constexpr float kStep = 1.0f / 32.0f;
constexpr int kFramesPerPicture = 4;
constexpr int kClipFrames = TestClipPattern::kFrames * kFramesPerPicture;  // 48 frames: 1.5 s
// The encoder's loss and the YUV round trip in the middle of a block (about 2 on this clip).
constexpr int kTolerance = 8;

// The largest difference between the image and picture `index` of the pattern, over the middle of
// every 16x16 block (empty image: 255).
int Deviation(const engine::RgbaImage& image, int index) {
  if (image.width != TestClipPattern::kWidth || image.height != TestClipPattern::kHeight) return 255;
  int worst = 0;
  for (int by = 0; by < TestClipPattern::kHeight / 16; ++by) {
    for (int bx = 0; bx < TestClipPattern::kWidth / 16; ++bx) {
      for (int y = by * 16 + 6; y < by * 16 + 10; ++y) {
        for (int x = bx * 16 + 6; x < bx * 16 + 10; ++x) {
          auto want = TestClipPattern::ColorAt(index, x, y);
          const std::uint8_t* got = image.At(x, y);
          for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(got[c]) - int(want[c])));
          worst = std::max(worst, 255 - int(got[3]));
        }
      }
    }
  }
  return worst;
}

struct VideoTest : ::testing::Test {
  engine::ScopedLogCapture log;
  engine::World world;
  engine::VideoPlayer* player = engine::GameObject::Create("video")->AddComponent<engine::VideoPlayer>();
  int ends = 0;
  std::vector<std::string> errors;

  VideoTest() {
    player->EndReached += [this](engine::VideoPlayer*) { ++ends; };
    player->ErrorReceived += [this](engine::VideoPlayer*, const std::string& message) { errors.push_back(message); };
  }
  void Step(int frames = 1) { world.StepFrames(frames, kStep); }
  const engine::RgbaImage& Picture() const { return player->GetTexture()->Image(); }
};

TEST_F(VideoTest, ShowsEveryPictureAtItsTimeWithThePatternsColours) {
  player->SetSource(kClip);
  player->Play();
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->Frame(), -1);
  for (int frame = 0; frame < kClipFrames; ++frame) {
    Step();
    const int picture = frame / kFramesPerPicture;
    ASSERT_EQ(player->Frame(), picture) << "frame " << frame;
    EXPECT_DOUBLE_EQ(player->PlaybackTime(), frame * double(kStep));
    EXPECT_LE(Deviation(Picture(), picture), kTolerance) << "frame " << frame << ", picture " << picture;
  }
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(log.Errors() + log.Warnings(), 0);
}

TEST_F(VideoTest, AtTheEndAPlayerStopsOnItsLastPictureOrLoopsWithTheTimeLeftOver) {
  struct Case {
    bool looping;
    int frames;  // frames stepped after Play
    int ends;
    bool playing;
    int picture;
  } cases[] = {
      {false, kClipFrames, 0, true, 11},      // the last picture's time has come, the clip's end has not
      {false, kClipFrames + 1, 1, false, 11}, // stopped at the end, the last picture kept
      {false, kClipFrames + 20, 1, false, 11},
      {true, kClipFrames + 1, 1, true, 0},    // straight on with the first picture
      {true, kClipFrames + 9, 1, true, 2},
      {true, 2 * kClipFrames + 1, 2, true, 0},
      {true, 2 * kClipFrames + 47, 2, true, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.looping ? "looping" : "once") << ", " << c.frames << " frames");
    ends = 0;
    player->Stop();
    player->SetSource(kClip);
    player->SetLooping(c.looping);
    player->Play();
    Step(c.frames);
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(player->IsPlaying(), c.playing);
    EXPECT_EQ(player->Frame(), c.picture);
    EXPECT_LE(Deviation(Picture(), c.picture), kTolerance);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoTest, StopGoesBackToTheStartAndPlayStartsAgain) {
  player->SetSource(kClip);
  player->Play();
  Step(22);
  EXPECT_EQ(player->Frame(), 5);
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->Frame(), -1);
  EXPECT_DOUBLE_EQ(player->PlaybackTime(), 0.0);
  Step(3);
  EXPECT_LE(Deviation(Picture(), 5), kTolerance) << "the texture keeps the last picture shown";
  player->Play();
  Step();
  EXPECT_EQ(player->Frame(), 0);
  EXPECT_LE(Deviation(Picture(), 0), kTolerance);
  Step(kFramesPerPicture * 3);
  EXPECT_EQ(player->Frame(), 3);
  player->Play();  // already playing: goes on
  Step();
  EXPECT_EQ(player->Frame(), 3);
  EXPECT_EQ(ends, 0);
}

TEST_F(VideoTest, AHandlerOfTheEndMayStopAndPlayAgain) {
  // What the promotion slot does: at the end of a clip it shows the next one in the same player.
  player->SetSource(kClip);
  player->EndReached += [](engine::VideoPlayer* p) {
    p->Stop();
    p->SetLooping(false);
    p->SetSource(kClip);
    p->Play();
  };
  player->Play();
  Step(kClipFrames + 1);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->Frame(), -1) << "the new play starts in the next frame";
  Step();
  EXPECT_EQ(player->Frame(), 0);
  Step(kClipFrames);
  EXPECT_EQ(ends, 2);
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoTest, ADisabledPlayerDoesNotPlayAndDisablingStopsIt) {
  player->SetSource(kClip);
  player->SetEnabled(false);
  player->Play();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_TRUE(log.Contains("cannot play while the player is disabled"));
  player->SetEnabled(true);
  player->Play();
  Step(5);
  EXPECT_EQ(player->Frame(), 1);
  player->GetGameObject().SetActive(false);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoTest, AMissingOrBrokenFileIsAnErrorEventNamingItAndNothingElseHappens) {
  enginetest::TempDir dir;
  std::ifstream in(kClip, std::ios::binary);
  std::string clip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(clip.size(), 1000u);
  dir.Write("empty.mp4", "");
  dir.Write("text.mp4", "this is not a video, only some words in a file\n");
  std::string noise(4096, '\0');
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
  dir.Write("noise.mp4", noise);
  dir.Write("half.mp4", clip.substr(0, clip.size() / 2));
  // The pictures' bytes (the body of the "mdat" box) flipped: the container reads, the pictures do not.
  std::string damaged = clip;
  const std::size_t box = damaged.find("mdat");
  ASSERT_NE(box, std::string::npos);
  const std::size_t boxSize = (std::uint8_t(damaged[box - 4]) << 24) | (std::uint8_t(damaged[box - 3]) << 16) |
                              (std::uint8_t(damaged[box - 2]) << 8) | std::uint8_t(damaged[box - 1]);
  for (std::size_t i = box + 4; i < box - 4 + boxSize; ++i) damaged[i] = static_cast<char>(~damaged[i]);
  dir.Write("damaged.mp4", damaged);

  struct Case {
    std::string source;
    std::string named;  // the error names this
  } cases[] = {
      {dir / "missing.mp4", "missing.mp4"}, {dir / "empty.mp4", "empty.mp4"}, {dir / "text.mp4", "text.mp4"},
      {dir / "noise.mp4", "noise.mp4"},     {dir / "half.mp4", "half.mp4"},   {dir / "damaged.mp4", "damaged.mp4: cannot be decoded"},
      {dir.Path(), dir.Path()},             {"", "no file is set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    errors.clear();
    engine::ScopedLogCapture capture;
    player->SetSource(c.source);
    player->Play();
    Step(kClipFrames + 4);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
    EXPECT_TRUE(capture.Contains(errors[0])) << "the error is in the log too";
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(ends, 0);
  }
  // The player is still good for a file that plays.
  errors.clear();
  player->SetSource(kClip);
  player->Play();
  Step(kFramesPerPicture * 2 + 1);
  EXPECT_EQ(player->Frame(), 2);
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoTest, AnObjectFileSetsTheSourceAndLooping) {
  engine::RegisterEngineTypes();
  std::vector<std::string> errors;
  auto root = engine::ObjectFile::ReadTemplate(
      world, engine::JsonValue::parse(R"({"name": "promo", "components": [{"type": "VideoPlayer", "fields": {"source": ")" +
                                      kClip + R"(", "isLooping": true}}]})"),
      "promo.prefab", errors);
  ASSERT_TRUE(root) << (errors.empty() ? "" : errors[0]);
  auto* loaded = world.Adopt(std::move(root), nullptr)->GetComponent<engine::VideoPlayer>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Source(), kClip);
  EXPECT_TRUE(loaded->IsLooping());
  loaded->Play();
  Step(kClipFrames + kFramesPerPicture + 1);
  EXPECT_TRUE(loaded->IsPlaying());
  EXPECT_EQ(loaded->Frame(), 1);
}

TEST_F(VideoTest, ARawImageShowsTheCurrentPicture) {
  // What the promotion slot does: a raw image in a screen canvas shows the player's texture, drawn by
  // the headless host; the screenshots of two frames show two different pictures.
  enginetest::TempDir out;
  auto* cam = engine::GameObject::Create("Main Camera");
  cam->GetTransform().SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>();
  auto* canvasObject = engine::GameObject::Create("canvas");
  canvasObject->AddComponent<engine::RectTransform>();
  canvasObject->AddComponent<engine::Canvas>();
  // 1:1 in the middle of the 540x960 screen: its left column is 222, its top row 448.
  auto* slot = testsupport::UiScene::MakePanel<engine::RawImage>(canvasObject->GetTransform(), "slot", 222, 448,
                                                                 TestClipPattern::kWidth, TestClipPattern::kHeight,
                                                                 engine::Color::White());
  slot->SetTexture(player->GetTexture());
  player->SetSource(kClip);
  player->Play();

  engine::HeadlessHostOptions options;
  options.frames = 30;
  options.frameSeconds = kStep;
  options.screenshots = {{1, out / "picture0.png"}, {29, out / "picture7.png"}};
  EXPECT_EQ(engine::HeadlessHost(options).Run(world), 0);
  for (auto [file, picture] : {std::pair{"picture0.png", 0}, std::pair{"picture7.png", 7}}) {
    SCOPED_TRACE(file);
    auto shot = engine::PngCodec::ReadFile(out / file);
    ASSERT_TRUE(shot);
    engine::RgbaImage crop(TestClipPattern::kWidth, TestClipPattern::kHeight);
    for (int y = 0; y < crop.height; ++y)
      for (int x = 0; x < crop.width; ++x) std::copy_n(shot->At(222 + x, 448 + y), 4, crop.At(x, y));
    EXPECT_LE(Deviation(crop, picture), kTolerance);
  }
}

}  // namespace
