#pragma once
// A single-line UI text field. A tap (while interactable) gives it the focus; while focused it takes
// the text typed this frame (the window's text input, or scripted key presses) at its caret, and the
// editing keys: Backspace and Delete remove a character before or after the caret, the arrows, Home
// and End move it, Return submits: the submit event is raised with the text and the focus ends. The
// focus also ends when the selection moves elsewhere, or it stops being interactable or active.
// Text is UTF-8; the caret and the character limit count characters (code points); control
// characters and line breaks are never taken. A text label, if set, shows the text; a caret graphic,
// if set (a child of the label, stretched along its left edge), shows where the caret is while the
// field is focused and is hidden otherwise. Both are held by handles.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/assets/serialized_event.hpp"
#include "engine/ui/events/pointer_click_handler.hpp"
#include "engine/ui/selectables/selectable.hpp"

namespace engine {

class TextLabel;

class InputField : public Selectable, public PointerClickHandler {
 public:
  const std::string& Text() const { return text_; }
  // Replaces the text (cut to the character limit; invalid UTF-8 and control characters dropped);
  // the caret stays where it was, or goes to the end when that is past it.
  void SetText(std::string_view text);
  // Characters the text may hold; 0: no limit. A shorter limit cuts the text.
  int CharacterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  bool IsFocused() const { return focused_; }
  // Focuses it (and selects it) with the caret at the end; nothing while not interactable.
  void ActivateInputField();
  void DeactivateInputField();
  // The caret: the number of characters before it, 0..length.
  int CaretPosition() const { return caret_; }
  void SetCaretPosition(int position);

  TextLabel* TextComponent() const { return textComponent_.Get(); }
  void SetTextComponent(TextLabel* label);
  Graphic* Caret() const { return caretGraphic_.Get(); }
  void SetCaret(Graphic* caret);

  // Raised with the text when Return is pressed while it is focused.
  SerializedEvent<std::string>& OnSubmit() { return onSubmit_; }

  void OnPointerClick(const PointerEventData& eventData) override;
  void OnDeselect() override;

  void VisitFields(FieldVisitor& v) override;

 protected:
  // A text from a file is held to the same rules as one set by code.
  void Awake() override;
  void OnDisable() override;
  // Takes this frame's typed text and editing keys while focused.
  void Update() override;

 private:
  int Length() const;
  // Byte offset of the character `index` (0..length).
  std::size_t ByteOffset(int index) const;
  void Insert(std::string_view typed);
  // The label shows the text; the caret graphic stands at the caret while focused.
  void Show();

  std::string text_;
  int characterLimit_ = 0;
  int caret_ = 0;
  bool focused_ = false;
  Handle<TextLabel> textComponent_;
  Handle<Graphic> caretGraphic_;
  SerializedEvent<std::string> onSubmit_;
};

}  // namespace engine
