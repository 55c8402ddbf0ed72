#pragma once
// How the script writes typed text: `text WORDS`, the rest of the line as it is, or
// `text "..."`, a JSON string, for what the plain form cannot hold: a leading or trailing
// space, an empty text, a '#' (which would start a comment), a '"' or a '\'. The recorder
// writes the plain form where it reads back the same, the quoted one otherwise.
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// The most bytes one `text` command types (the window's typed text comes a few
// characters at a time).
inline constexpr std::size_t kTypedTextLimit = 256;

// The text that `words` (what follows `text`) types, or nullopt with `why` set: a broken
// quoted form, text that is not well-formed UTF-8, a control character, more than
// kTypedTextLimit bytes.
std::optional<std::string> readTypedText(const std::string& words, std::string& why);

// The words that read back as `text` (readTypedText).
std::string typedTextWords(const std::string& text);

}  // namespace engine
