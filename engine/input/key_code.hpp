#pragma once
// The keyboard keys the engine reports. Names (for scripts and files) are the enumerator names.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/field_visitor.hpp"

namespace engine {

enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Minus, Equals, Comma, Period, Slash,
  Count  // not a key: the number of codes
};

// The character a key types on a US keyboard, with or without shift; 0 for a key that types none.
// Scripted key presses type text through it, as a keyboard does.
char TypedCharacter(KeyCode key, bool shift);

// "A", "F1", "Space", ...; empty for an out-of-range value.
std::string_view KeyCodeName(KeyCode key);
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

template <>
struct EnumTraits<KeyCode> {
  static EnumNames Names();
};

}  // namespace engine
