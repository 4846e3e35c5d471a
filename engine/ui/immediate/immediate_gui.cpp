/*
 * Runs the registered GUI passes in the Tweens phase and draws what they recorded when the overlay
 * is rendered. Widget calls take their place from the innermost group's cursor, react to the first
 * touch, and append rectangles and text to one command list, which DrawOverlay replays in order so
 * that later commands cover earlier ones. Widgets have no objects of their own: the pressed and
 * the focused one are remembered by ids whose counter restarts with each run. Each group that is
 * begun must be ended in the same pass.
 */
#include "engine/ui/immediate/immediate_gui.hpp"

#include "engine/input/key_code.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/component.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"
#include "engine/render/compositor.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text/text_engine.hpp"
#include "engine/ui/text/text_painter.hpp"

namespace engine {

namespace {

// Solid rectangles are the UI's white texture stretched over them, each clipped to the pixels whose
// centres it covers, as the canvases draw them.
PixelClip PixelsOf(const Rect& r, const PixelClip& within) {
  // A pixel belongs to the rectangle when its centre, at index + 0.5, lies inside, with the far
  // edge excluded. From 10.4 to 12.6 this gives x0 = 10 and x1 = 13, so pixels 10 to 12.
  // Rectangles sharing an edge neither overlap nor leave a gap.
  PixelClip c;
  c.x0 = std::max(within.x0, static_cast<int>(std::ceil(r.x - 0.5f)));
  c.y0 = std::max(within.y0, static_cast<int>(std::ceil(r.y - 0.5f)));
  c.x1 = std::min(within.x1, static_cast<int>(std::ceil(r.XMax() - 0.5f)));
  c.y1 = std::min(within.y1, static_cast<int>(std::ceil(r.YMax() - 0.5f)));
  return c;
}

void PopLastCharacter(std::string& text) {
  // In UTF-8, bytes of the form 10xxxxxx continue a character, so they are removed until its first
  // byte is gone too. A two-byte letter takes two rounds, and empty text is left alone.
  while (!text.empty()) {
    const unsigned char c = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((c & 0xC0) != 0x80) break;  // the lead byte (or an ASCII character) ends it
  }
}

}  // namespace

ImmediateGui::ImmediateGui(World& world) : world_(world) {
  // The hook captures this object, so the destructor must remove it by its id.
  hookId_ = world_.AddPhaseHook(FramePhase::Tweens, [this] { RunPasses(); });
}

// The overlay is left registered: a service dies only with its world, when nothing renders any more.
ImmediateGui::~ImmediateGui() { world_.RemovePhaseHook(hookId_); }

ImmediateGui& ImmediateGui::Of(World& world) {
  if (auto* gui = world.FindService<ImmediateGui>()) return *gui;
  auto gui = std::make_shared<ImmediateGui>(world);
  ImmediateGui& ref = *gui;
  world.SetService<ImmediateGui>(std::move(gui));
  return ref;
}

ImmediateGui& ImmediateGui::Current() { return Of(World::Current()); }

int ImmediateGui::AddPass(Component& owner, std::function<void()> pass) {
  // The overlay is registered with the first pass and only once; removing passes doesn't take it
  // out again.
  if (!registered_) {
    RenderSystem::Of(world_).AddOverlay(this);
    registered_ = true;
  }
  passes_.push_back(Pass{nextPassId_, Handle<Component>(&owner), std::move(pass)});
  return nextPassId_++;
}

void ImmediateGui::RemovePass(int id) {
  passes_.erase(std::remove_if(passes_.begin(), passes_.end(), [id](const Pass& p) { return p.id == id; }), passes_.end());
}

void ImmediateGui::RunPasses() {
  // This frame's pointer: the first finger.
  const auto& touches = InputSystem::Of(world_).Touches();
  press_ = Press::None;
  pointerDown_ = false;
  if (!touches.empty()) {
    const Touch& t = touches.front();
    pointerX_ = t.position.x;
    // Touches measure y from the bottom of the screen and the GUI from the top: with a height of
    // 1080, a touch at 1000 becomes 80.
    pointerY_ = static_cast<float>(world_.ScreenData().height) - t.position.y;
    switch (t.phase) {
      case TouchPhase::Began: press_ = Press::Began; break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: press_ = Press::Held; break;
      case TouchPhase::Ended: press_ = Press::Ended; break;
      // A cancelled touch forgets the pressed widget and leaves the press at None, so no click can
      // come of it.
      case TouchPhase::Canceled: activeId_ = 0; break;
    }
    pointerDown_ = press_ != Press::None;
  }
  // Only the count is reset. The commands stay in the vector and are overwritten, which is why
  // Fill and DrawText must set each field they rely on.
  used_ = 0;
  // Ids follow the order of calls, so a pass should issue the same interactive widgets in the same
  // order from press to release and while a field has focus.
  idCounter_ = 0;
  focusClaimed_ = false;

  passes_.erase(std::remove_if(passes_.begin(), passes_.end(), [](const Pass& p) { return !p.owner.IsAlive(); }),
                passes_.end());
  const std::vector<Pass> passes = passes_;  // a pass may add or remove passes
  for (const Pass& pass : passes) {
    // Looked up again for each pass, as an earlier pass may have destroyed or disabled the owner.
    // A pass removed during this loop still runs this time, because the loop works on the copy.
    Component* owner = pass.owner.Get();
    if (!owner || !owner->IsActiveAndEnabled()) continue;
    groups_.clear();
    // The root group holds the pass's outermost widgets. It starts afresh for each pass, so passes
    // don't push each other along, and it has no background command.
    Group root;
    groups_.push_back(root);
    Guard("Exception in a GUI pass", pass.run);
    if (groups_.size() > 1) Complain("GUI pass left " + std::to_string(groups_.size() - 1) + " group(s) open");
    groups_.clear();
  }
  // Decided after all passes, when it is known that no text field took the press: touching
  // anywhere else drops the focus.
  if (press_ == Press::Began && !focusClaimed_) focusId_ = 0;
  // Cleared only now, because Clicked still compares it during the run in which the touch ends.
  if (press_ == Press::Ended) activeId_ = 0;
}

void ImmediateGui::Complain(const std::string& message) {
  // Each distinct message is logged once, so a mistake repeated in every run doesn't flood the
  // log.
  if (complained_.insert(message).second) Log::Error("ImmediateGui: " + message);
}

// Returns the given style itself or, if a size is negative, the shared copy in checked_. That copy
// is overwritten by the next style needing a clamp, so the result mustn't be kept; BeginGroup
// copies it into the group.
const GuiStyle& ImmediateGui::Checked(const GuiStyle& style) {
  if (style.fixedWidth >= 0 && style.fixedHeight >= 0 && style.fontSize >= 0) return style;
  checked_ = style;
  auto clamp = [this, &style](auto& value, const char* what) {
    if (value < 0) {
      Complain("style '" + style.name + "': negative " + what + " " + std::to_string(value) + " clamped to 0");
      value = 0;
    }
  };
  clamp(checked_.fixedWidth, "fixed width");
  clamp(checked_.fixedHeight, "fixed height");
  clamp(checked_.fontSize, "font size");
  return checked_;
}

void ImmediateGui::BeginVertical(const GuiStyle& style) { BeginGroup(false, style); }
void ImmediateGui::EndVertical() { EndGroup(false); }
void ImmediateGui::BeginHorizontal(const GuiStyle& style) { BeginGroup(true, style); }
void ImmediateGui::EndHorizontal() { EndGroup(true); }

void ImmediateGui::BeginGroup(bool horizontal, const GuiStyle& s) {
  if (groups_.empty()) {
    Complain("a group was begun outside a GUI pass");
    return;
  }
  const GuiStyle& style = Checked(s);
  const Group& parent = groups_.back();
  Group g;
  g.horizontal = horizontal;
  g.style = style;
  g.x = parent.cursorX + style.margin.left;
  g.y = parent.cursorY + style.margin.top;
  g.cursorX = g.x + style.padding.left;
  g.cursorY = g.y + style.padding.top;
  // The background takes its command before the children so that it is drawn beneath them. An
  // index is kept rather than a pointer, since later commands can make the vector reallocate.
  g.background = used_;
  Fill(Rect{}, Color::Clear());  // its rectangle is known when it ends
  groups_.push_back(std::move(g));
}

void ImmediateGui::EndGroup(bool horizontal) {
  // The root group can't be ended, and a mismatched End leaves the open group as it is.
  if (groups_.size() < 2 || groups_.back().horizontal != horizontal) {
    Complain(std::string("End") + (horizontal ? "Horizontal" : "Vertical") + " without its Begin");
    return;
  }
  Group g = std::move(groups_.back());
  // The group leaves the stack before Place, so its size is counted in the parent. The parent's
  // cursor hasn't moved since Begin, so Place finds the same corner from which the children were
  // laid out.
  groups_.pop_back();
  const float w = g.style.fixedWidth > 0 ? g.style.fixedWidth : g.contentW + g.style.padding.Horizontal();
  const float h = g.style.fixedHeight > 0 ? g.style.fixedHeight : g.contentH + g.style.padding.Vertical();
  const Rect rect = Place(g.style, w, h);
  Command& background = commands_[g.background];
  background.rect = rect;
  background.color = g.style.normal.background;
}

Rect ImmediateGui::Place(const GuiStyle& style, float width, float height) {
  if (groups_.empty()) {
    Complain("a widget was placed outside a GUI pass");
    return last_ = Rect{};
  }
  Group& g = groups_.back();
  const Rect rect{g.cursorX + style.margin.left, g.cursorY + style.margin.top, width, height};
  const float outerW = style.margin.Horizontal() + width, outerH = style.margin.Vertical() + height;
  // Along the group's direction sizes add up, across it the largest counts. Two widgets 50 and 30
  // wide with margins of 2 on each side make a row 54 + 34 = 88 wide and as high as the taller one
  // with its margins.
  if (g.horizontal) {
    g.cursorX += outerW;
    g.contentW = g.cursorX - (g.x + g.style.padding.left);
    g.contentH = std::max(g.contentH, outerH);
  } else {
    g.cursorY += outerH;
    g.contentH = g.cursorY - (g.y + g.style.padding.top);
    g.contentW = std::max(g.contentW, outerW);
  }
  return last_ = rect;
}

void ImmediateGui::Measure(std::string_view text, const GuiStyle& style, float& width, float& height) {
  TextSettings s;
  s.font = style.font;
  s.fontSize = style.fontSize;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  TextLayout layout;
  // Empty text is measured as a space to get the height of a line; its width still counts as 0.
  // Overflow is set both ways, so even a style with word wrap is measured unwrapped.
  TextEngine::Of(world_).Layout(text.empty() ? std::string_view(" ") : text, s, layout);
  width = style.fixedWidth > 0 ? style.fixedWidth : (text.empty() ? 0.0f : layout.preferredWidth) + style.padding.Horizontal();
  height = style.fixedHeight > 0 ? style.fixedHeight : layout.preferredHeight + style.padding.Vertical();
}

void ImmediateGui::Fill(const Rect& rect, Color color) {
  if (used_ == commands_.size()) commands_.emplace_back();
  Command& c = commands_[used_++];
  c.text = false;
  c.rect = rect;
  c.color = color;
}

void ImmediateGui::Frame(const Rect& rect, const GuiStyle& style, const GuiStyleState& state) {
  if (state.background.a > 0) Fill(rect, state.background);
  const float b = style.borderWidth;
  if (b > 0 && style.borderColor.a > 0) {
    Fill({rect.x, rect.y, rect.width, b}, style.borderColor);
    Fill({rect.x, rect.YMax() - b, rect.width, b}, style.borderColor);
    // The side strips stop short of the top and bottom ones, so a translucent border isn't blended
    // twice at the corners.
    Fill({rect.x, rect.y + b, b, rect.height - 2 * b}, style.borderColor);
    Fill({rect.XMax() - b, rect.y + b, b, rect.height - 2 * b}, style.borderColor);
  }
}

void ImmediateGui::DrawText(std::string_view text, const Rect& rect, const GuiStyle& style, Color color) {
  // Empty text adds no command, so TextField must check for it before reading the last command.
  if (text.empty()) return;
  if (used_ == commands_.size()) commands_.emplace_back();
  Command& c = commands_[used_++];
  c.text = true;
  // The origin is rounded to whole pixels, and the layout is relative to it: DrawOverlay shifts it
  // by this corner.
  c.rect = Rect{std::round(rect.x + style.padding.left), std::round(rect.y + style.padding.top),
                std::max(0.0f, rect.width - style.padding.Horizontal()), std::max(0.0f, rect.height - style.padding.Vertical())};
  c.color = color;
  TextSettings s;
  s.font = style.font;
  s.fontSize = style.fontSize;
  s.alignment = style.alignment;
  s.horizontalOverflow = style.wordWrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.width = c.rect.width;
  s.height = c.rect.height;
  TextEngine::Of(world_).Layout(text, s, c.layout);
}

const GuiStyleState& ImmediateGui::StateOf(const GuiStyle& style, int id, bool focused) const {
  // A state without a background of its own looks like the normal one. The pointer exists only while
  // it touches, so hovering is touching a widget that the press did not start on.
  const bool over = pointerDown_ && last_.Contains({pointerX_, pointerY_});
  // Pressed comes before focused, and focused before hovered. The test uses last_, so this must be
  // called after the widget's own Place and before another.
  if (id == activeId_ && over && style.active.background.a > 0) return style.active;
  if (focused && style.focused.background.a > 0) return style.focused;
  if (over && style.hover.background.a > 0) return style.hover;
  return style.normal;
}

bool ImmediateGui::Clicked(int id, const Rect& rect) {
  const bool over = rect.Contains({pointerX_, pointerY_});
  // A click needs a press that began on the widget and a release over it; sliding off and back in
  // between doesn't cancel it.
  if (press_ == Press::Began && over) activeId_ = id;
  return press_ == Press::Ended && activeId_ == id && over;
}

void ImmediateGui::Label(std::string_view text, const GuiStyle& s) {
  // A label takes no id, so adding or leaving one out doesn't shift the ids of later widgets.
  const GuiStyle& style = Checked(s);
  float w = 0, h = 0;
  Measure(text, style, w, h);
  const Rect rect = Place(style, w, h);
  Frame(rect, style, style.normal);
  DrawText(text, rect, style, style.normal.textColor);
}

bool ImmediateGui::Button(std::string_view text, const GuiStyle& s) {
  const GuiStyle& style = Checked(s);
  const int id = NextId();
  float w = 0, h = 0;
  Measure(text, style, w, h);
  const Rect rect = Place(style, w, h);
  // Comes before StateOf, so a new press shows the active look in the same run.
  const bool clicked = Clicked(id, rect);
  const GuiStyleState& state = StateOf(style, id, false);
  Frame(rect, style, state);
  DrawText(text, rect, style, state.textColor);
  return clicked;
}

bool ImmediateGui::Toggle(bool value, std::string_view text, const GuiStyle& s) {
  const GuiStyle& style = Checked(s);
  const int id = NextId();
  float textW = 0, h = 0;
  Measure(text, style, textW, h);
  // The box is as high as the content, at least 4 pixels: a height of 20 with paddings of 2 and 2
  // gives 16. The width then adds those 16 and a gap of 4 to the measured text.
  const float box = std::max(4.0f, h - style.padding.Vertical());
  const float w = style.fixedWidth > 0 ? style.fixedWidth : textW + box + 4;
  const Rect rect = Place(style, w, h);
  const bool clicked = Clicked(id, rect);
  if (clicked) value = !value;
  const GuiStyleState& state = StateOf(style, id, false);
  Frame(rect, style, state);
  const Rect square{rect.x + style.padding.left, rect.y + (rect.height - box) * 0.5f, box, box};
  const Color ink = state.textColor;
  Fill({square.x, square.y, square.width, 1}, ink);
  Fill({square.x, square.YMax() - 1, square.width, 1}, ink);
  Fill({square.x, square.y, 1, square.height}, ink);
  Fill({square.XMax() - 1, square.y, 1, square.height}, ink);
  // The mark is inset by 3 pixels on each side. In a box of 6 or less nothing remains, and
  // DrawOverlay skips it.
  if (value) Fill({square.x + 3, square.y + 3, square.width - 6, square.height - 6}, ink);
  DrawText(text, Rect{rect.x + box + 4, rect.y, rect.width - box - 4, rect.height}, style, ink);
  return value;
}

std::string ImmediateGui::TextField(std::string_view text, const GuiStyle& s) {
  const GuiStyle& style = Checked(s);
  const int id = NextId();
  std::string value(text);
  float w = 0, h = 0;
  // Measured before this run's keys are applied, so a field without a fixed width grows only once
  // the caller passes the returned text back in.
  Measure(value, style, w, h);
  const Rect rect = Place(style, w, h);
  if (press_ == Press::Began && rect.Contains({pointerX_, pointerY_})) {
    focusId_ = id;
    focusClaimed_ = true;
  }
  const bool focused = focusId_ == id;
  if (focused) {
    InputSystem& input = InputSystem::Of(world_);
    // Backspace acts on the old text before new characters are appended. Return gives up the focus
    // for later runs, but this one still keeps what was typed and draws the caret.
    if (input.GetKeyDown(KeyCode::Backspace)) PopLastCharacter(value);
    value += TypedText();
    if (input.GetKeyDown(KeyCode::Return)) focusId_ = 0;
  }
  const GuiStyleState& state = StateOf(style, id, focused);
  Frame(rect, style, state);
  DrawText(value, rect, style, state.textColor);
  if (focused) {
    // The caret after the last character.
    float caretX = rect.x + style.padding.left;
    if (!value.empty()) {
      // DrawText has just added the last command, so its layout tells where the text ends. Nothing
      // may be recorded between the two.
      const TextLayout& layout = commands_[used_ - 1].layout;
      if (!layout.lines.empty()) caretX = commands_[used_ - 1].rect.x + layout.lines.back().x + layout.lines.back().width;
    }
    Fill({caretX + 1, rect.y + style.padding.top, 1, std::max(1.0f, rect.height - style.padding.Vertical())},
         state.textColor);
  }
  return value;
}

std::string ImmediateGui::TypedText() {
  InputSystem& input = InputSystem::Of(world_);
  const bool shift = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
  std::string out;
  for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) {
    const auto key = static_cast<KeyCode>(k);
    // Keys are scanned by code, so two that go down together are appended in code order, not in
    // the order of typing.
    if (char c = TypedCharacter(key, shift); c != 0 && input.GetKeyDown(key)) out += c;
  }
  return out;
}

int ImmediateGui::OverlayOrder() const { return INT_MAX; }

void ImmediateGui::DrawOverlay(const RenderContext& context, const Camera& /*camera*/) {
  TextEngine& text = TextEngine::Of(world_);
  // Entries from used_ on are leftovers of a longer run and mustn't be drawn.
  for (std::size_t i = 0; i < used_; ++i) {
    const Command& c = commands_[i];
    if (c.text) {
      TextPainter::Draw(context.target, text.Atlas(), c.layout, Affine2D::Translation(c.rect.x, c.rect.y), c.color,
                        context.clip);
      continue;
    }
    if (c.color.a <= 0 || c.rect.width <= 0 || c.rect.height <= 0) continue;
    const PixelClip clip = PixelsOf(c.rect, context.clip);
    // A rectangle can be thinner than a pixel and cover no centre, which leaves nothing to draw.
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) continue;
    QuadDraw quad;
    const Rect texels = Graphic::WhiteTexels();
    quad.texture = &Graphic::WhiteTexture();
    quad.source = texels;
    quad.tint = c.color;
    // Scales the white texels to the rectangle, then shifts them so that their corner lands on its
    // corner. Texels at x = 2, 4 wide, for a rectangle at 10, 100 wide, give a scale of 25 and a
    // shift of -40: 2 maps to 10 and 6 to 110.
    const float sx = c.rect.width / texels.width, sy = c.rect.height / texels.height;
    quad.texelToTarget = Affine2D{sx, 0, 0, sy, c.rect.x - texels.x * sx, c.rect.y - texels.y * sy};
    Compositor::DrawQuad(context.target, quad, clip);
  }
}

}  // namespace engine
