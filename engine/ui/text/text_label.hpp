#pragma once
// A text label: a UI graphic that draws a UTF-8 text inside its rectangle with a font (the text
// engine's default when none is set) at a size in canvas units, in its colour, by one of the nine
// alignments, with a line spacing, wrapping or overflowing horizontally and truncating or overflowing
// vertically. An outline effect on its object draws beneath its glyphs. Glyphs are rasterised at the
// canvas's pixel size and placed on whole pixels while the label is drawn upright. A component
// beside the object's RectTransform, drawn by its canvas.

#include <memory>
#include <string>

#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_size_source.hpp"
#include "engine/ui/text/text_types.hpp"

namespace engine {

class Font;

class TextLabel final : public Graphic, public LayoutSizeSource {
 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  // nullptr: the default font.
  const std::shared_ptr<Font>& GetFont() const { return font_; }
  void SetFont(std::shared_ptr<Font> font);
  int FontSize() const { return fontSize_; }
  // A negative size is logged and taken as 0 (nothing drawn).
  void SetFontSize(int size);
  float LineSpacing() const { return lineSpacing_; }
  // A negative spacing is logged and taken as 0.
  void SetLineSpacing(float spacing);
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode);

  // Rebuilds the layout the label belongs to now (its group's, its fitter's) and lays the text out
  // for the rectangle's resulting size, instead of waiting for the rebuild before the next draw.
  void Rebuild();
  // The layout as last built (pixels of the canvas's scale), rebuilt first when out of date.
  const TextLayout& CurrentLayout();
  // In canvas units: the widest line without wrapping, and the height of all lines at the
  // rectangle's current width (with its wrap mode).
  float PreferredWidth();
  float PreferredHeight();

  // LayoutSizeSource: minimum 0, preferred as above (the height for the width the layout gave it in
  // its width pass), no flexible preference.
  void ComputeLayoutInput(int axis) override;
  float MinSize(int /*axis*/) const override { return 0.0f; }
  float PreferredSize(int axis) const override { return layoutPreferred_[axis & 1]; }

  void PopulateMesh(UiMesh& mesh, const Rect& rect) override;

  // Serialised: the graphic's fields, "text", "font" (a resource path), "fontSize", "lineSpacing",
  // "alignment", "horizontalOverflow", "verticalOverflow".
  void VisitFields(FieldVisitor& v) override;

 private:
  void Changed();
  TextSettings Settings(float width, float height, float scale) const;
  float Scale() const;
  bool LayoutIsCurrent(float width, float height, float scale);
  void BuildLayout(float width, float height, float scale);

  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 14;
  float lineSpacing_ = 1.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;

  TextLayout layout_;
  bool layoutDirty_ = true;
  float layoutWidth_ = -1, layoutHeight_ = -1, layoutScale_ = -1;
  float layoutPreferred_[2] = {-1.0f, -1.0f};  // as the last ComputeLayoutInput found them
};

}  // namespace engine
