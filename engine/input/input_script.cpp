/*
 * Builds a list of events, through chained calls or from JSON, and plays it into the input system.
 * The JSON reader checks each entry and then calls the same builder methods as code does, so both
 * routes give the same events. Drag and KeyPress have no kind of their own: they expand into basic
 * events when added. Poll walks the list in order of adding, not of due time, and marks what it
 * has sent in a parallel array of flags, so events can still be added while the script runs.
 */
#include "engine/input/input_script.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/assets/json.hpp"
#include "engine/assets/json_numbers.hpp"
#include "engine/core/time_state.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"
#include "engine/storage/files.hpp"

namespace engine {

namespace {
InputScript::Event Make(InputWhen when, InputScript::Kind kind, int finger, Vector2 position, KeyCode key) {
  InputScript::Event e;
  e.when = when;
  e.kind = kind;
  e.finger = finger;
  e.position = position;
  e.key = key;
  return e;
}

// The signal of a script type name, or nullopt.
std::optional<InputScript::Kind> SignalFromName(const std::string& type) {
  // Only the application signals are listed; touch, key and drag types are matched by FromJson
  // before it asks here.
  static const std::pair<const char*, InputScript::Kind> names[] = {
      {"pause", InputScript::Kind::Pause},         {"resume", InputScript::Kind::Resume},
      {"focusLost", InputScript::Kind::FocusLost}, {"focusGained", InputScript::Kind::FocusGained},
      {"lowMemory", InputScript::Kind::LowMemory}, {"quit", InputScript::Kind::Quit}};
  for (const auto& [name, kind] : names) {
    if (type == name) return kind;
  }
  return std::nullopt;
}
}  // namespace

InputScript& InputScript::Down(InputWhen when, Vector2 position, int finger) {
  events_.push_back(Make(when, Kind::Down, finger, position, KeyCode::None));
  return *this;
}
InputScript& InputScript::Move(InputWhen when, Vector2 position, int finger) {
  events_.push_back(Make(when, Kind::Move, finger, position, KeyCode::None));
  return *this;
}
InputScript& InputScript::Up(InputWhen when, Vector2 position, int finger) {
  events_.push_back(Make(when, Kind::Up, finger, position, KeyCode::None));
  return *this;
}
InputScript& InputScript::Cancel(InputWhen when, int finger) {
  events_.push_back(Make(when, Kind::Cancel, finger, {}, KeyCode::None));
  return *this;
}
InputScript& InputScript::KeyDown(InputWhen when, KeyCode key) {
  events_.push_back(Make(when, Kind::KeyDown, 0, {}, key));
  return *this;
}
InputScript& InputScript::KeyUp(InputWhen when, KeyCode key) {
  events_.push_back(Make(when, Kind::KeyUp, 0, {}, key));
  return *this;
}
InputScript& InputScript::Signal(InputWhen when, Kind signal) {
  events_.push_back(Make(when, signal, 0, {}, KeyCode::None));
  return *this;
}
// The down must be added first: the input system drops a release of a key that is not held. Both
// fall due together, and StepKeys there moves the release to the next frame.
InputScript& InputScript::KeyPress(InputWhen when, KeyCode key) { return KeyDown(when, key).KeyUp(when, key); }

InputScript& InputScript::Drag(InputWhen start, Vector2 from, Vector2 to, double seconds, int steps, int finger) {
  // At least one step, which also keeps the division below away from zero.
  steps = std::max(1, steps);
  Down(start, from, finger);
  for (int i = 1; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps;
    // A frame start makes the duration count in frames, rounded to the nearest with halves going
    // up. Starting at frame 10 with a duration of 5 and 2 steps, the moves fall on frame 13 (10 +
    // 2.5 rounded) and frame 15.
    InputWhen when = start.frame >= 0 ? InputWhen::Frame(start.frame + static_cast<int>(std::lround(seconds * t)))
                                      : InputWhen::At(start.seconds + seconds * t);
    Move(when, from + (to - from) * static_cast<float>(t), finger);
  }
  // The same time as the last move, which has already reached the end point. The release is added
  // after that move, so it is also handed over after it.
  InputWhen end = start.frame >= 0 ? InputWhen::Frame(start.frame + static_cast<int>(std::lround(seconds)))
                                   : InputWhen::At(start.seconds + seconds);
  return Up(end, to, finger);
}

bool InputScript::Finished() const {
  // The flags grow only in Poll, so a script with events is unfinished before its first poll, and
  // becomes unfinished again when events are added later. An empty script is finished from the
  // start.
  return std::all_of(sent_.begin(), sent_.end(), [](bool b) { return b; }) && sent_.size() == events_.size();
}

void InputScript::Poll(InputSystem& input, const TimeState& time) {
  // Keeps the flags already set and gives events added since the last poll a false one.
  sent_.resize(events_.size(), false);
  for (std::size_t i = 0; i < events_.size(); ++i) {
    if (sent_[i]) continue;
    const Event& e = events_[i];
    // An event whose moment was skipped is still sent at the next poll, since the test is "at or
    // after". The small tolerance absorbs rounding in summed frame times: ten additions of 0.1
    // give 0.9999999999999999, which still counts as 1.0.
    bool due = e.when.frame >= 0 ? time.frameCount >= e.when.frame : time.unscaledTime + 1e-9 >= e.when.seconds;
    if (!due) continue;
    // Marked before it is sent, so an event whose handler throws is not repeated at the next poll.
    sent_[i] = true;
    switch (e.kind) {
      case Kind::Down: input.PointerDown(e.finger, e.position); break;
      case Kind::Move: input.PointerMove(e.finger, e.position); break;
      case Kind::Up: input.PointerUp(e.finger, e.position); break;
      case Kind::Cancel: input.PointerCancel(e.finger); break;
      case Kind::KeyDown:
        input.KeyDown(e.key);
        // Shift is noted before the character is looked up, so a shift press added earlier applies
        // to a letter pressed in the same frame. A key that types nothing yields a zero character,
        // and no text is sent.
        if (e.key == KeyCode::LeftShift || e.key == KeyCode::RightShift) shiftHeld_ = true;
        if (char c = TypedCharacter(e.key, shiftHeld_)) input.TypeText(std::string(1, c));
        break;
      case Kind::KeyUp:
        input.KeyUp(e.key);
        if (e.key == KeyCode::LeftShift || e.key == KeyCode::RightShift) shiftHeld_ = false;
        break;
      // Signals reach the world immediately, during the poll, while touches and keys are only
      // queued. A signal therefore takes effect before the touches of the same frame, even those
      // added ahead of it.
      case Kind::Pause: input.GetWorld().SendPause(true); break;
      case Kind::Resume: input.GetWorld().SendPause(false); break;
      case Kind::FocusLost: input.GetWorld().SendFocus(false); break;
      case Kind::FocusGained: input.GetWorld().SendFocus(true); break;
      case Kind::LowMemory: input.GetWorld().SendLowMemory(); break;
      // Only raises a flag; the remaining due events of this poll are still sent.
      case Kind::Quit: input.GetWorld().App().quitRequested = true; break;
    }
  }
}

// ---- the file format ----

std::optional<InputScript> InputScript::FromJson(const nlohmann::json& script, const std::string& source,
                                                 std::string* error) {
  // Every failure leaves through here with a message such as "tap.json: events[2]: an event is an
  // object". The events built so far are discarded, so one bad entry rejects the whole script.
  auto fail = [&](const std::string& where, const std::string& why) -> std::optional<InputScript> {
    if (error) *error = source + ": " + where + ": " + why;
    return std::nullopt;
  };
  if (!script.is_object() || !script.contains("events") || !script["events"].is_array())
    return fail("input script", "expected an object with the array \"events\"");
  InputScript out;
  const auto& list = script["events"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    std::string where = "events[" + std::to_string(i) + "]";
    if (!e.is_object()) return fail(where, "an event is an object");
    InputWhen when;
    // Equal answers mean that both fields are present or neither is; both cases are refused.
    if (e.contains("frame") == e.contains("time")) return fail(where, "give exactly one of \"time\" and \"frame\"");
    if (e.contains("frame")) {
      // The upper bound lets the value fit an int, also after a drag adds its duration to it.
      std::optional<std::int64_t> frame = JsonNumbers::Whole(e["frame"], 1, kMaxFrame);
      if (!frame) return fail(where, "\"frame\" is a whole number from 1 to " + std::to_string(kMaxFrame));
      when = InputWhen::Frame(static_cast<int>(*frame));
    } else {
      std::optional<double> time = JsonNumbers::Real(e["time"], 0.0, kMaxSeconds);
      if (!time) return fail(where, "\"time\" is seconds, 0 to " + std::to_string(static_cast<std::int64_t>(kMaxSeconds)));
      when = InputWhen::At(*time);
    }
    if (!e.contains("type") || !e["type"].is_string()) return fail(where, "\"type\" is missing");
    std::string type = e["type"].get<std::string>();
    int finger = 0;
    if (e.contains("finger")) {
      // Negative ids are refused; the input system uses -1 for "no finger".
      std::optional<std::int64_t> read = JsonNumbers::Whole(e["finger"], 0, std::numeric_limits<int>::max());
      if (!read) return fail(where, "\"finger\" is a whole number from 0");
      finger = static_cast<int>(*read);
    }
    // False for a missing field as well as for a malformed one; the output is written only when
    // both numbers are good.
    auto point = [&](const char* key, Vector2& out) -> bool {
      if (e.contains(key)) {
        const auto& p = e[key];
        if (!p.is_array() || p.size() != 2) return false;
        std::optional<float> x = JsonNumbers::Float(p[0]), y = JsonNumbers::Float(p[1]);
        if (!x || !y) return false;
        out = {*x, *y};
        return true;
      }
      return false;
    };
    auto position = [&](Vector2& out) -> bool {
      // Separate "x" and "y" win over "position" when both are present. If one of them is not a
      // number the event fails, without falling back to "position".
      if (e.contains("x") && e.contains("y")) {
        std::optional<float> x = JsonNumbers::Float(e["x"]), y = JsonNumbers::Float(e["y"]);
        if (!x || !y) return false;
        out = {*x, *y};
        return true;
      }
      return point("position", out);
    };
    auto key = [&](KeyCode& out) -> bool {
      if (!e.contains("key") || !e["key"].is_string()) return false;
      auto k = KeyCodeFromName(e["key"].get<std::string>());
      // None is refused here because the input system silently ignores it, and the scripted key
      // would do nothing.
      if (!k || *k == KeyCode::None) return false;
      out = *k;
      return true;
    };
    Vector2 p;
    KeyCode k;
    if (type == "down" || type == "move" || type == "up") {
      if (!position(p)) return fail(where, "\"" + type + "\" needs \"x\" and \"y\" (screen pixels from the bottom-left)");
      if (type == "down") out.Down(when, p, finger);
      if (type == "move") out.Move(when, p, finger);
      if (type == "up") out.Up(when, p, finger);
    } else if (type == "cancel") {
      out.Cancel(when, finger);
    } else if (type == "key" || type == "keyDown" || type == "keyUp") {
      if (!key(k)) return fail(where, "\"" + type + "\" needs a known \"key\" name (such as \"F1\" or \"Space\")");
      if (type == "key") out.KeyPress(when, k);
      if (type == "keyDown") out.KeyDown(when, k);
      if (type == "keyUp") out.KeyUp(when, k);
    } else if (type == "drag") {
      Vector2 from, to;
      if (!point("from", from) || !point("to", to)) return fail(where, "\"drag\" needs \"from\" and \"to\" as [x, y]");
      // Half a second for a timed start, half a frame for a frame start.
      double duration = 0.5;
      if (e.contains("duration")) {
        std::optional<double> read = JsonNumbers::Real(e["duration"], 0.0, kMaxDuration);
        if (!read) return fail(where, "\"duration\" is 0 to " + std::to_string(static_cast<std::int64_t>(kMaxDuration)));
        duration = *read;
      }
      int steps = 10;
      if (e.contains("steps")) {
        std::optional<std::int64_t> read = JsonNumbers::Whole(e["steps"], 1, kMaxDragSteps);
        if (!read) return fail(where, "\"steps\" is a whole number from 1 to " + std::to_string(kMaxDragSteps));
        steps = static_cast<int>(*read);
      }
      out.Drag(when, from, to, duration, steps, finger);
    } else if (auto signal = SignalFromName(type)) {
      out.Signal(when, *signal);
    } else {
      return fail(where, "unknown type \"" + type +
                             "\" (down, move, up, cancel, drag, key, keyDown, keyUp, pause, resume, focusLost, "
                             "focusGained, lowMemory, quit)");
    }
  }
  return out;
}

// Each stage that can fail (reading, depth, parsing, content) sets its own message, and the caller
// may pass a null error to ignore it.
std::optional<InputScript> InputScript::LoadFile(const std::filesystem::path& path, std::string* error) {
  std::string why;
  std::optional<std::string> text = Files::ReadAllText(path.string(), &why);
  if (!text) {
    if (error) *error = "cannot open input script " + path.string() + " (" + why + ")";
    return std::nullopt;
  }
  // Nesting is checked on the raw text, before a document tree is built from it.
  if (!Json::CheckDepth(*text, &why)) {
    if (error) *error = path.string() + ": not valid JSON: " + why;
    return std::nullopt;
  }
  // The last argument turns exceptions off: bad syntax gives a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = path.string() + ": not valid JSON";
    return std::nullopt;
  }
  return FromJson(doc, path.string(), error);
}

}  // namespace engine
