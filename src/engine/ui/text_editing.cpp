/*
 * Starting, typing and replacing all pass through the same limit checks into one buffer, while a
 * separate copy waits for a cancel. The editing flag guards nothing here: callers test it
 * themselves.
 */
#include "engine/ui/text_editing.h"

#include "engine/base/utf8.h"

namespace engine {

void TextEditing::begin(const std::string& text) {
    // Saved before the limits cut it, so a cancel can return text longer than typing allows.
    before_ = text;
    text_.clear();
    type(text);
    editing_ = true;
}

bool TextEditing::type(std::string_view typed) {
    bool added = false;
    std::size_t characters = utf8Length(text_);
    while (!typed.empty() && characters < limits_.characters) {
        const std::size_t size = utf8CharacterSize(typed);
        if (size == 0 || hasControlCharacter(typed.substr(0, size))) break;
        // With one byte left, a two-byte character stops the loop, and a one-byte character after
        // it is dropped too.
        if (text_.size() + size > limits_.bytes) break;
        text_.append(typed.substr(0, size));
        typed.remove_prefix(size);
        ++characters;
        added = true;
    }
    return added;
}

bool TextEditing::backspace() {
    if (text_.empty()) return false;
    dropLastUtf8Character(text_);
    return true;
}

void TextEditing::replace(const std::string& text) {
    text_.clear();
    type(text);
}

std::string TextEditing::confirm() {
    editing_ = false;
    return text_;
}

std::string TextEditing::cancel() {
    editing_ = false;
    text_ = before_;
    return text_;
}

}  // namespace engine
