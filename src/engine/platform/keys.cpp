/*
 * Turns key text into a KeyPress and back, with SDL's own name table deciding which keys exist.
 * Parsing strips modifiers from the front, then canonicalKeyName looks up whatever is left;
 * describe() puts the same prefixes back.
 */
#include "engine/platform/keys.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

std::string canonicalKeyName(const std::string& name) {
    if (name.empty()) return "";
    SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    if (code == SDLK_UNKNOWN) return "";
    return SDL_GetKeyName(code);
}

std::string KeyPress::describe() const {
    // The order is fixed, though parsing takes modifiers in any order: "shift+ctrl+a" comes back
    // as "Ctrl+Shift+A".
    std::string text;
    if (ctrl) text += "Ctrl+";
    if (alt) text += "Alt+";
    if (shift) text += "Shift+";
    if (repeat) text += "Repeat+";
    return text + name;
}

std::optional<KeyPress> parseKeyPress(const std::string& text) {
    KeyPress key;
    std::string rest = text;
    // Modifiers come first, each followed by '+'; the key itself may be "+" or "Keypad +".
    for (;;) {
        auto plus = rest.find('+');
        // "Shift++" loses "Shift+" and leaves "+", where the plus at position 0 ends the loop.
        if (plus == std::string::npos || plus == 0 || plus + 1 >= rest.size()) break;
        std::string modifier = lower(rest.substr(0, plus));
        if (modifier == "shift") {
            key.shift = true;
        } else if (modifier == "ctrl" || modifier == "control") {
            key.ctrl = true;
        } else if (modifier == "alt") {
            key.alt = true;
        } else if (modifier == "repeat") {  // the keyboard's auto-repeat, as a recording writes it
            key.repeat = true;
        } else {
            // Not an error yet: "Keypad +/-" is a key name in itself, while "Foo+A" fails the
            // lookup below.
            break;
        }
        rest = rest.substr(plus + 1);
    }
    key.name = canonicalKeyName(rest);
    if (key.name.empty()) return std::nullopt;
    return key;
}

}  // namespace engine
