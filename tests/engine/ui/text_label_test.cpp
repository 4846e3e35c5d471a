// The text label drawn by a canvas: three scripts wrapped, aligned and outlined at a canvas scale of
// 1.5 against a committed reference, preferred sizes and the immediate rebuild, bad sizes and fonts,
// and its colour driven by clips and tweens.
//
// Picture tolerance: every channel within 2 of the reference (see text_engine_test.cpp).
// PUZZLE_UPDATE_REFERENCE=1 rewrites it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/anim_property_registry.hpp"
#include "engine/assets/asset_types.hpp"
#include "engine/assets/json.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/log.hpp"
#include <fstream>
#include <iterator>
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "engine/ui/text/font.hpp"
#include "engine/ui/text/text_engine.hpp"
#include "engine/ui/text/text_label.hpp"
#include "engine/ui/text/text_tweens.hpp"
#include "engine/ui/ui_types.hpp"
#include "tests/engine/support/temp_dir.hpp"
#include "tests/engine/support/ui_scene.hpp"
#include "tests/support/reference_image.hpp"

namespace {

using engine::TextAnchor;
using engine::TextLabel;
using testsupport::UiScene;

const std::string kReference = std::string(PUZZLE_SOURCE_DIR) + "/tests/engine/fixtures/ui_label_reference.png";

struct TextLabelTest : ::testing::Test {
  UiScene scene{240, 240};
  engine::Canvas* canvas = scene.MakeCanvas("Canvas", 0);
  std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();

  TextLabelTest() {
    engine::RegisterAssetTypes();
    engine::RegisterUiTypes();
    engine::Log::SetConsoleOutput(false);
    engine::Log::AddSink(log);
  }
  ~TextLabelTest() override {
    engine::Log::RemoveSink(log);
    engine::Log::SetConsoleOutput(true);
  }
  // A label in a rectangle x, y, w, h (canvas units from the lower-left corner).
  TextLabel* Label(const std::string& text, float x, float y, float w, float h, int size = 16) {
    auto* label = UiScene::MakePanel<TextLabel>(canvas->GetTransform(), "label", x, y, w, h, engine::Color::White());
    label->SetText(text);
    label->SetFontSize(size);
    return label;
  }
  // Pixels of the rendered screen within a box (lower-left origin) brighter than `level` in red.
  int Lit(int x0, int y0, int x1, int y1, float level = 0.5f) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += scene.At(x, y).r > level;
    return n;
  }
};

TEST_F(TextLabelTest, ThreeScriptsWrappedAlignedAndOutlinedOnAScaledCanvasMatchTheReference) {
  canvas->SetScaleFactor(1.5f);  // 160 x 160 canvas units
  scene.camera->SetBackgroundColor(engine::Color(0.95f, 0.95f, 0.9f, 1));
  auto* latin = Label("Wrapped text aligned to the upper left.", 4, 108, 152, 48, 12);
  latin->SetColor(engine::Color(0.1f, 0.1f, 0.1f, 1));
  auto* cyrillic = Label("Текст по центру, строки шире.", 4, 56, 152, 48, 12);
  cyrillic->SetAlignment(TextAnchor::MiddleCenter);
  cyrillic->SetLineSpacing(0.9f);
  cyrillic->SetColor(engine::Color(0.1f, 0.3f, 0.7f, 1));
  auto* cjk = Label("右下对齐的中文文本，自动换行。", 4, 4, 152, 48, 14);
  cjk->SetAlignment(TextAnchor::LowerRight);
  auto* outline = cjk->GetGameObject().AddComponent<engine::Outline>();
  outline->SetEffectColor(engine::Color(0.7f, 0.1f, 0.1f, 1));
  outline->SetEffectDistance({1, -1});
  for (TextLabel* l : {latin, cyrillic, cjk}) EXPECT_GE(l->CurrentLayout().lineCount, 2);
  testsupport::ExpectMatchesReference(scene.Render().ToImage(), kReference, 2);
}

TEST_F(TextLabelTest, PreferredSizesFollowTheTextAtOnceInCanvasUnits) {
  auto* label = Label("one two three", 0, 0, 60, 100, 16);
  auto& engine = engine::TextEngine::Of(scene.world);
  const float oneLine = engine.MeasureWidth("one two three", nullptr, 16);
  EXPECT_NEAR(label->PreferredWidth(), oneLine, 0.01f);
  const float lineHeight = label->CurrentLayout().lineHeight;
  const float wrapped = label->PreferredHeight();
  EXPECT_GT(wrapped, lineHeight * 1.5f);  // 60 units wrap it
  label->SetText("one");
  EXPECT_NEAR(label->PreferredHeight(), lineHeight, 0.01f);  // no frame needed
  // At a canvas scale of 2 glyphs are rasterised at 32 pixels; sizes stay in canvas units.
  canvas->SetScaleFactor(2);
  EXPECT_NEAR(label->PreferredWidth(), engine.MeasureWidth("one", nullptr, 32) / 2, 0.01f);
  EXPECT_NEAR(label->PreferredWidth(), engine.MeasureWidth("one", nullptr, 16), 1.0f);
  // Rebuild lays the text out now, for the rectangle's current size.
  label->SetText("one two three");
  label->GetRectTransform()->SetSizeDelta({400, 100});
  label->Rebuild();
  EXPECT_EQ(label->CurrentLayout().lineCount, 1);
}

// A column of labels under a vertical group that sets their heights, itself sized by a fitter: a
// longer text makes its label taller at once, and the labels below move down.
TEST_F(TextLabelTest, GroupsAndFittersSizeLabelsByTheirPreferredSizes) {
  auto* column = UiScene::MakeRect(canvas->GetTransform(), "column", 0, 240, 100, 10);
  column->SetPivot({0, 1});
  auto* group = column->GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  group->SetChildControlWidth(true);
  group->SetChildControlHeight(true);
  group->SetChildForceExpandHeight(false);
  column->GetGameObject().AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(engine::FitMode::PreferredSize);
  TextLabel* labels[2];
  for (auto*& l : labels) {
    l = UiScene::MakePanel<TextLabel>(column->GetTransform(), "row", 0, 0, 10, 10, engine::Color::White());
    l->SetFontSize(16);
    l->SetText("one");
  }
  labels[0]->Rebuild();
  const float line = labels[0]->CurrentLayout().lineHeight;
  EXPECT_NEAR(labels[0]->GetRectTransform()->GetRect().height, line, 0.01f);
  EXPECT_NEAR(column->GetRect().height, 2 * line, 0.01f);

  labels[0]->SetText("one two three four five six");  // wraps at 100 units
  labels[0]->Rebuild();
  const float tall = labels[0]->GetRectTransform()->GetRect().height;
  EXPECT_GT(tall, 1.5f * line);
  EXPECT_EQ(labels[0]->CurrentLayout().lineCount, labels[0]->CurrentLayout().totalLineCount);  // none cut off
  EXPECT_NEAR(column->GetRect().height, tall + line, 0.01f);
  EXPECT_NEAR(labels[1]->GetRectTransform()->ScreenRect().YMax(), 240 - tall, 0.6f);
}

// A label sized by its own fitter on both axes is as wide as its text.
TEST_F(TextLabelTest, AFittedLabelIsAsWideAsItsText) {
  auto* label = Label("Level 12", 20, 20, 10, 10, 20);
  auto* fitter = label->GetGameObject().AddComponent<engine::ContentSizeFitter>();
  fitter->SetHorizontalFit(engine::FitMode::PreferredSize);
  fitter->SetVerticalFit(engine::FitMode::PreferredSize);
  label->Rebuild();
  const float width = engine::TextEngine::Of(scene.world).MeasureWidth("Level 12", nullptr, 20);
  EXPECT_NEAR(label->GetRectTransform()->GetRect().width, width, 0.01f);
  EXPECT_EQ(label->CurrentLayout().lineCount, 1);
}

// The outline works on any graphic: a plain panel gets a rim of the effect colour, as wide as the
// distance, on every side; disabled, none.
TEST_F(TextLabelTest, AnOutlineRimsAnyGraphicByItsDistance) {
  scene.camera->SetBackgroundColor(engine::Color::Black());
  auto* panel = UiScene::MakePanel<engine::Graphic>(canvas->GetTransform(), "panel", 100, 100, 40, 40,
                                                    engine::Color(0, 0, 1, 1));
  auto* outline = panel->GetGameObject().AddComponent<engine::Outline>();
  outline->SetEffectColor(engine::Color(1, 0, 0, 1));
  outline->SetEffectDistance({3, -3});
  scene.Render();
  EXPECT_TRUE(testsupport::Near(scene.At(120, 120), engine::Color(0, 0, 1, 1)));
  // Pixels 100..139 are the panel; 97..99 and 140..142 its rim on each axis.
  for (auto [x, y] : {std::pair(98, 120), std::pair(141, 120), std::pair(120, 98), std::pair(120, 141)}) {
    EXPECT_TRUE(testsupport::Near(scene.At(x, y), engine::Color(1, 0, 0, 1))) << x << "," << y;
  }
  EXPECT_TRUE(testsupport::Near(scene.At(144, 120), engine::Color::Black()));
  outline->SetEnabled(false);
  scene.Render();
  EXPECT_TRUE(testsupport::Near(scene.At(141, 120), engine::Color::Black()));
}

TEST_F(TextLabelTest, NegativeSizeOrSpacingIsClampedWithOneLineEach) {
  auto* label = Label("abc", 0, 0, 200, 100, 16);
  label->SetFontSize(-8);
  label->SetLineSpacing(-2);
  EXPECT_EQ(label->FontSize(), 0);
  EXPECT_EQ(label->LineSpacing(), 0.0f);
  EXPECT_EQ(log->Count("negative font size -8"), 1);
  EXPECT_EQ(log->Count("negative line spacing"), 1);
  scene.Render();
  EXPECT_EQ(Lit(0, 0, 240, 240), 0);  // size 0 draws nothing, and nothing fails
  EXPECT_EQ(log->CountLevel(engine::LogLevel::Error), 2);
}

// A label in a template file: its fields by name, a negative size and spacing clamped with a line
// naming its object, and the same fields written back.
TEST_F(TextLabelTest, ALabelReadFromAFileKeepsItsFieldsAndClampsWhatIsNegative) {
  auto json = engine::Json::Parse(R"({"name": "Title", "components": [{"type": "TextLabel", "fields": {
      "text": "Level 1", "fontSize": -5, "lineSpacing": -1, "alignment": "LowerRight",
      "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow", "color": [1, 0, 0, 1]}}]})");
  ASSERT_TRUE(json);
  std::vector<std::string> errors;
  auto root = engine::ObjectFile::ReadTemplate(scene.world, *json, "Title.prefab", errors);
  ASSERT_TRUE(root) << (errors.empty() ? "" : errors.front());
  auto* label = root->GetComponent<TextLabel>();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->GetText(), "Level 1");
  EXPECT_EQ(label->FontSize(), 0);
  EXPECT_EQ(label->LineSpacing(), 0.0f);
  EXPECT_EQ(label->Alignment(), TextAnchor::LowerRight);
  EXPECT_EQ(label->HorizontalOverflow(), engine::HorizontalWrapMode::Overflow);
  EXPECT_EQ(label->VerticalOverflow(), engine::VerticalWrapMode::Overflow);
  EXPECT_EQ(log->Count("TextLabel 'Title': negative font size -5"), 1);
  EXPECT_EQ(log->Count("TextLabel 'Title': negative line spacing"), 1);
  const engine::JsonValue written = engine::ObjectFile::WriteTemplate(*root, errors);
  const auto& fields = written["components"][0]["fields"];
  EXPECT_EQ(fields["alignment"], "LowerRight");
  EXPECT_EQ(fields["fontSize"], 0);
  EXPECT_EQ(fields["text"], "Level 1");
}

TEST_F(TextLabelTest, AFontThatCannotBeLoadedIsNothingAndTheLabelDrawsInTheDefaultFont) {
  enginetest::TempDir content;
  content.Write("Fonts/broken.ttf", "not a font");
  engine::Resources::SetContentRoot(content.Path());
  EXPECT_FALSE(engine::Resources::Load<engine::Font>("Fonts/broken"));
  EXPECT_EQ(log->CountLevel(engine::LogLevel::Error), 1);
  EXPECT_EQ(log->Count("Fonts/broken.ttf"), 1);
  // A real font file in the store loads as a font.
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  content.Write("Fonts/sans.ttf", std::string(std::istreambuf_iterator<char>(in), {}));
  auto sans = engine::Resources::Load<engine::Font>("Fonts/sans");
  ASSERT_TRUE(sans);
  EXPECT_EQ(sans->FamilyName(), "DejaVu Sans");

  auto* label = Label("HHHH", 10, 100, 200, 40, 24);
  label->SetFont(engine::Resources::Load<engine::Font>("Fonts/broken"));  // nothing: the default font
  scene.Render();
  EXPECT_GT(Lit(10, 100, 210, 140), 100);
}

TEST_F(TextLabelTest, ClipsAndTweensDriveTheTextColour) {
  auto* label = Label("HHHH", 10, 100, 200, 40, 24);
  scene.Render();
  const int drawn = Lit(10, 100, 210, 140);
  ASSERT_GT(drawn, 100);
  const auto* alpha = engine::AnimPropertyRegistry::Find("TextLabel", "color.a");
  ASSERT_TRUE(alpha);
  engine::Object* target = alpha->resolve(label->GetGameObject());
  ASSERT_EQ(target, label);
  alpha->set(*target, 0.0f);
  scene.Render();
  EXPECT_EQ(Lit(10, 100, 210, 140), 0);

  label->SetColor(engine::Color(0, 0, 1, 1));  // blue: not lit in red
  engine::TextTweens::ColorTo(*label, engine::Color(1, 1, 1, 1), 0.5f);
  scene.world.StepFrames(40, 1.0f / 60.0f);
  EXPECT_EQ(label->GetColor(), engine::Color(1, 1, 1, 1));
  scene.Render();
  EXPECT_EQ(Lit(10, 100, 210, 140), drawn);
  engine::TextTweens::FadeTo(*label, 0.0f, 0.25f);
  scene.world.StepFrames(20, 1.0f / 60.0f);
  EXPECT_EQ(label->GetColor().a, 0.0f);
}

}  // namespace
