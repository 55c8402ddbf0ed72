#pragma once
// Key presses as the game sees them: SDL's key name ("Escape", "Return", "P", "F11",
// "Tab", "Left") with the modifiers held. The window turns each key-down into one; the
// script's `key NAME` ("key Escape", "key Shift+Tab") makes the same.
#include <optional>
#include <string>

namespace engine {

struct KeyPress {
    std::string name;  // SDL's canonical key name
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool repeat = false;  // the keyboard's auto-repeat of a held key

    bool is(const char* keyName) const { return name == keyName; }
    std::string describe() const;  // "Shift+Tab", "Repeat+Left": as the script writes it
};

// "Escape", "return", "Shift+Tab", "Alt+Return", "Repeat+Left": the key under SDL's canonical name, or
// nullopt for an unknown key or modifier.
std::optional<KeyPress> parseKeyPress(const std::string& text);

// SDL's canonical name of a key name in any case ("escape" -> "Escape"); empty when unknown.
std::string canonicalKeyName(const std::string& name);

}  // namespace engine
