#pragma once
// The immediate-mode GUI of debug widgets: code calls widget functions every frame inside a GUI pass
// (vertical and horizontal groups, label, button, toggle, text field), each placed where its group's
// cursor stands and sized by its style; a button answers true in the frame it is clicked. The widgets
// are drawn over everything else (the last screen overlay) with the text engine's glyphs and the
// compositor's rectangles, and driven by the first finger of the input system (touch and mouse are
// the same pointer) and its keys. One per world (a world service, made on first use), main thread.
//
// Passes are registered by components and run once per frame in the tweens phase, after the game's
// late updates, each inside the engine's exception boundary (a failure ends that pass's frame, logged).
// Coordinates are screen pixels from the top-left corner, y down.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math/rect.hpp"
#include "engine/render/screen_overlay.hpp"
#include "engine/ui/immediate/gui_skin.hpp"
#include "engine/ui/immediate/gui_style.hpp"
#include "engine/ui/text/text_types.hpp"

namespace engine {

class World;
class Component;
class Texture;

class ImmediateGui final : public ScreenOverlay {
 public:
  explicit ImmediateGui(World& world);
  ~ImmediateGui() override;
  ImmediateGui(const ImmediateGui&) = delete;
  ImmediateGui& operator=(const ImmediateGui&) = delete;

  static ImmediateGui& Of(World& world);
  // The current world's (for widgets that are plain objects, drawn from a pass).
  static ImmediateGui& Current();

  // ---- passes ----
  // Runs `pass` every frame while `owner` lives and is active and enabled; an id for RemovePass.
  int AddPass(Component& owner, std::function<void()> pass);
  void RemovePass(int id);
  // Runs every pass now with this frame's pointer and keys (the frame's hook does it).
  void RunPasses();

  // ---- widgets (inside a pass) ----
  // A group lays its children out top to bottom (vertical) or left to right (horizontal), inside the
  // style's padding; its size is its children's unless the style fixes it. A pass starts inside a
  // vertical group at the top-left corner of the screen.
  void BeginVertical(const GuiStyle& style = {});
  void EndVertical();
  void BeginHorizontal(const GuiStyle& style = {});
  void EndHorizontal();
  void Label(std::string_view text, const GuiStyle& style);
  // True in the frame the pointer is lifted over it after going down on it.
  bool Button(std::string_view text, const GuiStyle& style);
  // The value, flipped in the frame it is clicked; a box, filled while on, then the text.
  bool Toggle(bool value, std::string_view text, const GuiStyle& style);
  // The text, edited: a tap focuses the field, keys typed while it has focus are added (Backspace
  // removes the last character, Return or a tap elsewhere ends the focus).
  std::string TextField(std::string_view text, const GuiStyle& style);
  // The screen rectangle of the last widget or group placed.
  Rect LastRect() const { return last_; }

  // ---- drawing ----
  int OverlayOrder() const override;
  void DrawOverlay(const RenderContext& context, const Camera& camera) override;

 private:
  struct Group {
    bool horizontal = false;
    GuiStyle style;
    float x = 0, y = 0;          // top-left corner
    float cursorX = 0, cursorY = 0;
    float contentW = 0, contentH = 0;
    std::size_t background = 0;  // index of its background command, filled when it ends
  };
  struct Command {
    bool text = false;
    Rect rect;
    Color color;
    TextLayout layout;
  };
  struct Pass {
    int id;
    Handle<Component> owner;
    std::function<void()> run;
  };
  enum class Press { None, Began, Held, Ended };

  void BeginGroup(bool horizontal, const GuiStyle& style);
  void EndGroup(bool horizontal);
  // Reserves a rectangle of the given size (margin included) in the current group.
  Rect Place(const GuiStyle& style, float width, float height);
  // The size a text needs in a style, padding included.
  void Measure(std::string_view text, const GuiStyle& style, float& width, float& height);
  void Fill(const Rect& rect, Color color);
  void Frame(const Rect& rect, const GuiStyle& style, const GuiStyleState& state);
  void DrawText(std::string_view text, const Rect& rect, const GuiStyle& style, Color color);
  const GuiStyleState& StateOf(const GuiStyle& style, int id, bool focused) const;
  // A widget's id by its place in the pass's order; the pointer's press and release on it.
  int NextId() { return ++idCounter_; }
  bool Clicked(int id, const Rect& rect);
  const GuiStyle& Checked(const GuiStyle& style);
  void Complain(const std::string& message);
  std::string TypedText();

  World& world_;
  int hookId_ = 0;
  int nextPassId_ = 1;
  std::vector<Pass> passes_;
  bool registered_ = false;

  // This frame's pointer.
  bool pointerDown_ = false;  // touching (including the frame it lifts)
  Press press_ = Press::None;
  float pointerX_ = -1, pointerY_ = -1;
  int activeId_ = 0;   // the widget the pointer went down on
  int focusId_ = 0;    // the text field taking keys
  bool focusClaimed_ = false;
  int idCounter_ = 0;

  std::vector<Group> groups_;
  std::vector<Command> commands_;
  std::size_t used_ = 0;  // commands of this frame
  Rect last_;
  GuiStyle checked_;
  std::set<std::string> complained_;
};

}  // namespace engine
