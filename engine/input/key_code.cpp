/*
 * Turns key codes into names and back, and into the character a key types. One table, indexed by
 * the enumerator's number, serves the name lookup, the reverse search and the list for EnumTraits,
 * so the three agree. The typed character does not use the table: it is computed from the runs of
 * letters and digits in the enum.
 */
#include "engine/input/key_code.hpp"

#include <array>

namespace engine {

namespace {
// Sized by Count: a name too many does not compile, and one too few leaves a null at the end,
// which EveryKeyNamed finds. The order is not checked, so a new key goes at the same place in both
// lists.
constexpr std::array<const char*, static_cast<std::size_t>(KeyCode::Count)> kNames = {
    "None",   "A",      "B",      "C",      "D",      "E",      "F",      "G",      "H",      "I",
    "J",      "K",      "L",      "M",      "N",      "O",      "P",      "Q",      "R",      "S",
    "T",      "U",      "V",      "W",      "X",      "Y",      "Z",      "Alpha0", "Alpha1", "Alpha2",
    "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "F1",     "F2",     "F3",
    "F4",     "F5",     "F6",     "F7",     "F8",     "F9",     "F10",    "F11",    "F12",    "Space",
    "Return", "Escape", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "LeftShift", "RightShift", "LeftControl",
    "RightControl", "LeftAlt", "RightAlt", "Minus", "Equals", "Comma", "Period", "Slash"};

constexpr bool EveryKeyNamed() {
  for (const char* n : kNames) {
    if (n == nullptr) return false;
  }
  return true;
}
static_assert(EveryKeyNamed(), "every KeyCode needs its name, in enum order");
}  // namespace

std::string_view KeyCodeName(KeyCode key) {
  auto i = static_cast<std::size_t>(key);
  // A negative value turns into a huge index, so this one comparison refuses both ends.
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // The match is exact, case included.
    if (name == kNames[i]) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

EnumNames EnumTraits<KeyCode>::Names() {
  EnumNames names;
  for (std::size_t i = 0; i < kNames.size(); ++i) names.push_back({static_cast<int>(i), kNames[i]});
  return names;
}

char TypedCharacter(KeyCode key, bool shift) {
  const int k = static_cast<int>(key);
  if (k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::Z)) {
    // Relies on A to Z being consecutive: C is 2 after A, so it gives 'c'.
    return static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(KeyCode::A)));
  }
  if (k >= static_cast<int>(KeyCode::Alpha0) && k <= static_cast<int>(KeyCode::Alpha9)) {
    const int digit = k - static_cast<int>(KeyCode::Alpha0);
    // The text is indexed by digit: Alpha2 with shift gives '@'.
    return shift ? ")!@#$%^&*("[digit] : static_cast<char>('0' + digit);
  }
  switch (key) {
    case KeyCode::Space: return ' ';
    case KeyCode::Minus: return shift ? '_' : '-';
    case KeyCode::Equals: return shift ? '+' : '=';
    case KeyCode::Comma: return shift ? '<' : ',';
    case KeyCode::Period: return shift ? '>' : '.';
    case KeyCode::Slash: return shift ? '?' : '/';
    default: return 0;
  }
}

}  // namespace engine
