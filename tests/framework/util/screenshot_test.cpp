/*
 * Checks taking a picture of what a camera renders and scaling a texture to a given size. Take
 * gets its size from the camera's target texture, so the camera needs one before the call; Resize
 * gets its size as arguments. Both answer unusable input with null and a log entry instead of
 * throwing. Pixels are compared with a tolerance.
 */
#include "framework/util/screenshot.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"

namespace {

using Quelvar::Core::Screenshot;

// One step of an 8-bit channel is about 0.004, so 0.01 allows for rounding by two steps. The text
// tells which pixel failed.
void ExpectColor(engine::Color got, engine::Color want, const char* where) {
  EXPECT_NEAR(got.r, want.r, 0.01f) << where;
  EXPECT_NEAR(got.g, want.g, 0.01f) << where;
  EXPECT_NEAR(got.b, want.b, 0.01f) << where;
  EXPECT_NEAR(got.a, want.a, 0.01f) << where;
}

TEST(Screenshot, TakeRendersTheCameraIntoATextureOfItsTarget) {
  engine::World world;
  // Create is given no world, so one must already be alive.
  auto* camera = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
  camera->SetBackgroundColor(engine::Color(0, 1, 0, 1));
  // Width and height differ so that swapping them would show.
  auto target = std::make_shared<engine::RenderTexture>(8, 6);
  camera->SetTargetTexture(target);
  auto shot = Screenshot::Take(*camera);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->Width(), 8);
  EXPECT_EQ(shot->Height(), 6);
  // The scene holds nothing but the camera, so its background colour should reach both far
  // corners.
  ExpectColor(shot->GetPixel(0, 0), {0, 1, 0, 1}, "corner");
  ExpectColor(shot->GetPixel(7, 5), {0, 1, 0, 1}, "opposite corner");
  EXPECT_EQ(target->AssetName(), "TargetTexture");
}

TEST(Screenshot, TakeWithoutATargetTextureLogsAndGivesNone) {
  engine::World world;
  auto* camera = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
  engine::ScopedLogCapture log;
  EXPECT_EQ(Screenshot::Take(*camera), nullptr);
  EXPECT_TRUE(log.Contains("Screenshot: the camera cam has no target texture"));
}

TEST(Screenshot, ResizeScalesTheTexture) {
  // 2 x 2: red, green / blue, white.
  engine::RgbaImage image(2, 2);
  const std::uint8_t texels[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  // Fills row by row: i % 2 is the column and i / 2 the row, so i = 2 puts blue at (0, 1).
  for (int i = 0; i < 4; ++i) std::copy(texels[i], texels[i] + 4, image.At(i % 2, i / 2));
  engine::Texture source(image);
  auto big = Screenshot::Resize(&source, 8, 8, 24);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->Width(), 8);
  EXPECT_EQ(big->Height(), 8);
  ExpectColor(big->GetPixel(0, 0), {1, 0, 0, 1}, "top left");
  ExpectColor(big->GetPixel(7, 0), {0, 1, 0, 1}, "top right");
  ExpectColor(big->GetPixel(0, 7), {0, 0, 1, 1}, "bottom left");
  ExpectColor(big->GetPixel(7, 7), {1, 1, 1, 1}, "bottom right");
  // Between the texels the sampling blends.
  engine::Color middle = big->GetPixel(4, 0);
  // The centre of pixel 4 falls at 4.5 * 2 / 8 - 0.5 = 0.625 between the texels, so linear
  // sampling gives about 0.375 red and 0.625 green. Taking the nearest texel would leave no red.
  EXPECT_GT(middle.r, 0.1f);
  EXPECT_GT(middle.g, 0.1f);

  // Shrinks the enlarged result, so big has to stay alive during the call.
  auto small = Screenshot::Resize(big.get(), 1, 1, 0);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->Width(), 1);
}

TEST(Screenshot, ResizeRefusesAMissingTextureOrAnEmptySize) {
  engine::Texture source(engine::RgbaImage(2, 2));
  engine::ScopedLogCapture log;
  EXPECT_EQ(Screenshot::Resize(nullptr, 4, 4, 0), nullptr);
  EXPECT_EQ(Screenshot::Resize(&source, 0, 4, 0), nullptr);
  EXPECT_EQ(Screenshot::Resize(&source, 4, -1, 0), nullptr);
  // One error for each refusal: the null source, the zero width and the negative height.
  EXPECT_EQ(log.Errors(), 3);
}

}  // namespace
