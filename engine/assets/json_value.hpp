#pragma once
// The JSON value of the engine and the game: nlohmann's ordered JSON, so object members keep the order
// in which they were declared or written. Small helpers that the readers and writers share.

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

using JsonValue = nlohmann::ordered_json;

// A float as the JSON number with the fewest digits that reads back as the same float, so 0.1f is
// written 0.1 and not 0.10000000149011612. Non-finite values have no JSON form: null.
JsonValue JsonFromFloat(float value);

// A short description of a value for error messages: its text, cut after 40 characters.
std::string JsonDescribe(const JsonValue& value);

}  // namespace engine
