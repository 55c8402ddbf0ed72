#pragma once
// Decoding of saved JSON text that may have been damaged (cut short by an old crash, edited
// by hand, written by another tool): what can still be read is kept.
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

struct LenientJson {
    nlohmann::json value;   // the whole value when `complete`; else what could be salvaged
    bool complete = false;  // the text was one valid JSON value
};

// Valid text gives its value. Invalid text whose top level is an object gives the members
// that were read whole before the fault (an empty object when none); any other invalid
// text gives null. Nesting deeper than 64 counts as a fault where it begins.
LenientJson decodeLenient(std::string_view text);

}  // namespace game
