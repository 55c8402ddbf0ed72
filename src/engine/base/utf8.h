#pragma once
// UTF-8 text counted and cut by whole characters, never half of one: what typed text and
// the fields that take it need.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF).
bool isValidUtf8(std::string_view text);

// The number of characters of well-formed `text`.
std::size_t utf8Length(std::string_view text);

// The bytes of the first character of `text` (1 to 4); 0 when `text` is empty or does not
// start with a well-formed character.
std::size_t utf8CharacterSize(std::string_view text);

// Drops the last character of well-formed `text`, all of its bytes; nothing when empty.
void dropLastUtf8Character(std::string& text);

// True when `text` holds an ASCII control character (below U+0020, or U+007F).
bool hasControlCharacter(std::string_view text);

}  // namespace engine
