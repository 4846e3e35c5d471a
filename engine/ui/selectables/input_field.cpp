/*
 * Keeps the text as filtered UTF-8 and the caret as a character index, converting to byte offsets
 * only when slicing or editing the string. Text from code, files and typing passes through
 * ForEachCharacter, which the counting helpers rely on. Each frame while focused, Update inserts
 * typed text, then applies the editing keys, then handles Return. Changes end in Show, which
 * brings the label and caret graphic in line with the stored state.
 */
#include "engine/ui/selectables/input_field.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/events/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text/text_engine.hpp"
#include "engine/ui/text/text_label.hpp"

namespace engine {

namespace {

// The length of the UTF-8 sequence that starts with `lead`, or 0 for a byte that starts none.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // Leads 0xC0 and 0xC1 could only begin overlong forms, and those above 0xF4 lie beyond the last
  // code point.
  if ((lead & 0xE0) == 0xC0) return lead >= 0xC2 ? 2 : 0;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return lead <= 0xF4 ? 4 : 0;
  return 0;
}

// Calls take(character) for each well-formed, printable character of `text` (one code point's bytes);
// malformed bytes, control characters and line breaks are skipped.
template <class Take>
void ForEachCharacter(std::string_view text, Take&& take) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int n = SequenceLength(lead);
    bool ok = n > 0 && i + static_cast<std::size_t>(n) <= text.size();
    for (int k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    // Only one byte is skipped after a malformed start, so a good character right after it is
    // still found.
    if (!ok) {
      ++i;
      continue;
    }
    const bool control = n == 1 && (lead < 0x20 || lead == 0x7F);
    if (!control) take(text.substr(i, static_cast<std::size_t>(n)));
    i += static_cast<std::size_t>(n);
  }
}

}  // namespace

// Counts bytes that are not continuation bytes, which equals the number of characters because the
// text is well formed.
int InputField::Length() const {
  int n = 0;
  for (char c : text_) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

// In a text of "a", a two-byte character and "b", index 2 gives byte 3. An index equal to the
// length gives the end of the string.
std::size_t InputField::ByteOffset(int index) const {
  int seen = 0;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if ((static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) continue;
    if (seen == index) return i;
    ++seen;
  }
  return text_.size();
}

void InputField::SetText(std::string_view text) {
  text_.clear();
  int count = 0;
  ForEachCharacter(text, [&](std::string_view c) {
    if (characterLimit_ > 0 && count >= characterLimit_) return;
    text_.append(c);
    ++count;
  });
  caret_ = std::min(caret_, count);
  Show();
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  // The copy is required: SetText clears text_ before reading its argument, which would otherwise
  // be a view of that same string.
  SetText(std::string(text_));
}

void InputField::SetCaretPosition(int position) {
  caret_ = std::clamp(position, 0, Length());
  Show();
}

void InputField::SetTextComponent(TextLabel* label) {
  textComponent_ = Handle<TextLabel>(label);
  Show();
}

void InputField::SetCaret(Graphic* caret) {
  caretGraphic_ = Handle<Graphic>(caret);
  Show();
}

void InputField::Show() {
  TextLabel* label = textComponent_.Get();
  if (label && label->GetText() != text_) label->SetText(text_);
  Graphic* caret = caretGraphic_.Get();
  if (!caret) return;
  caret->SetEnabled(focused_);
  auto* caretRect = caret->GetComponent<RectTransform>();
  auto* labelRect = label ? label->GetComponent<RectTransform>() : nullptr;
  // Visibility is already settled above; without both rectangles the caret graphic just keeps its
  // position.
  if (!focused_ || !caretRect || !labelRect) return;
  // The caret's offset from the label's left edge, in canvas units: where the line starts (its
  // alignment) plus the width of the text before the caret.
  const Canvas* canvas = label->GetCanvas();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  const float width = labelRect->GetRect().width;
  float x = 0.0f;
  const TextLayout& layout = label->CurrentLayout();
  if (!layout.lines.empty()) {
    TextEngine& text = TextEngine::Of(GetWorld());
    // The layout and the measurement are in pixels, so the font is measured at its scaled, rounded
    // size and the sum is divided by the scale. A line starting at 30 with 45 before the caret, at
    // scale 1.5, gives 50 canvas units.
    const int size = static_cast<int>(std::lround(static_cast<float>(label->FontSize()) * scale));
    x = (layout.lines.front().x + text.MeasureWidth(std::string_view(text_).substr(0, ByteOffset(caret_)),
                                                    label->GetFont(), size)) /
        scale;
  } else {
    // With no laid-out line, the alignment alone places the caret: in a label 200 wide, columns 0,
    // 1 and 2 give 0, 100 and 200.
    const int column = static_cast<int>(label->Alignment()) % 3;  // left, centre, right
    x = width * 0.5f * static_cast<float>(column);
  }
  caretRect->SetAnchoredPosition({x, caretRect->AnchoredPosition().y});
}

// Calling this on a field that already has the focus moves its caret back to the end.
void InputField::ActivateInputField() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  Select();
  focused_ = true;
  caret_ = Length();
  Show();
}

void InputField::DeactivateInputField() {
  focused_ = false;
  Show();
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

void InputField::Awake() {
  Selectable::Awake();
  SetText(std::string(text_));
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

// Characters beyond the limit are dropped one by one, so a long input still fills the remaining
// room. The caret ends up after the inserted characters.
void InputField::Insert(std::string_view typed) {
  int length = Length();
  std::string add;
  ForEachCharacter(typed, [&](std::string_view c) {
    if (characterLimit_ > 0 && length >= characterLimit_) return;
    add.append(c);
    ++length;
  });
  if (add.empty()) return;
  const std::size_t at = ByteOffset(caret_);
  text_.insert(at, add);
  ForEachCharacter(add, [&](std::string_view) { ++caret_; });
  Show();
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  InputSystem& input = InputSystem::Of(GetWorld());
  Insert(input.TypedText());
  // Taken after Insert, which has already refreshed the display, so the comparison below covers
  // just the editing keys.
  const int before = caret_;
  const std::string text = text_;
  if (input.GetKeyDown(KeyCode::Backspace) && caret_ > 0) {
    const std::size_t from = ByteOffset(caret_ - 1);
    // Erases the whole byte range of one character, two bytes for a two-byte one, so no partial
    // sequence is left. The caret moves afterwards because both offsets depend on it.
    text_.erase(from, ByteOffset(caret_) - from);
    --caret_;
  }
  if (input.GetKeyDown(KeyCode::Delete) && caret_ < Length()) {
    const std::size_t from = ByteOffset(caret_);
    text_.erase(from, ByteOffset(caret_ + 1) - from);
  }
  if (input.GetKeyDown(KeyCode::LeftArrow)) caret_ = std::max(0, caret_ - 1);
  if (input.GetKeyDown(KeyCode::RightArrow)) caret_ = std::min(Length(), caret_ + 1);
  if (input.GetKeyDown(KeyCode::Home)) caret_ = 0;
  if (input.GetKeyDown(KeyCode::End)) caret_ = Length();
  if (caret_ != before || text_ != text) Show();
  if (input.GetKeyDown(KeyCode::Return)) {
    // Focus ends before the event is raised, so a listener that activates the field again keeps it
    // focused.
    DeactivateInputField();
    onSubmit_.Invoke(text_);
  }
}

void InputField::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v.Field("text", text_);
  v.Field("characterLimit", characterLimit_);
  v.Field("textComponent", textComponent_);
  v.Field("caret", caretGraphic_);
  v.Field("onSubmit", onSubmit_);
}

}  // namespace engine
