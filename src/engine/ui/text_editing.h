#pragma once
// The rules of editing one line of text, apart from how it is shown: typed text is added
// while it fits the limits (whole characters only, never half of one, no control
// characters), Backspace takes off the last character with all its bytes, confirming keeps
// the text and cancelling gives back the text the edit began with.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct TextLimits {
    std::size_t characters = 0;  // the most characters the text holds
    std::size_t bytes = 0;       // and the most bytes (UTF-8), whichever comes first
};

class TextEditing {
public:
    explicit TextEditing(TextLimits limits) : limits_(limits) {}

    bool editing() const { return editing_; }
    const std::string& text() const { return text_; }
    const TextLimits& limits() const { return limits_; }

    // Starts editing `text` (cut to the limits), which a cancel gives back.
    void begin(const std::string& text);
    // Adds the characters of `typed` that fit, in order, up to the first that does not;
    // a control character or a broken UTF-8 sequence ends what is taken. True when any
    // character was added.
    bool type(std::string_view typed);
    // Takes off the last character; false when there is none.
    bool backspace();
    // Puts `text` in place of what is typed so far (cut to the limits).
    void replace(const std::string& text);
    // Ends the edit: the text as typed.
    std::string confirm();
    // Ends the edit: the text as it was when the edit began.
    std::string cancel();

private:
    TextLimits limits_;
    std::string text_;
    std::string before_;
    bool editing_ = false;
};

}  // namespace engine
