/*
 * Converts between the words of a `text` command and the text they type. A leading double quote
 * selects the JSON form, and both forms then pass the same checks.
 */
#include "engine/automation/typed_text.h"

#include <nlohmann/json.hpp>

#include "engine/base/utf8.h"

namespace engine {

namespace {

bool plainFormHolds(const std::string& text) {
    // The empty test comes first because front() and back() need a character.
    if (text.empty() || text.front() == ' ' || text.back() == ' ') return false;
    return text.find_first_of("#\"\\\t") == std::string::npos;
}

}  // namespace

std::optional<std::string> readTypedText(const std::string& words, std::string& why) {
    std::string text = words;
    if (!words.empty() && words.front() == '"') {
        // Parsing without exceptions gives a discarded value on broken JSON, which is_string()
        // refuses too.
        const nlohmann::json quoted = nlohmann::json::parse(words, nullptr, false);
        if (!quoted.is_string()) {
            why = "'text' needs the text as it is, or one JSON string in double quotes: text \"WORDS\"";
            return std::nullopt;
        }
        text = quoted.get<std::string>();
    }
    if (!isValidUtf8(text)) {
        why = "'text' needs well-formed UTF-8";
        return std::nullopt;
    }
    if (hasControlCharacter(text)) {
        why = "'text' types no control characters";
        return std::nullopt;
    }
    if (text.size() > kTypedTextLimit) {
        why = "'text' types at most " + std::to_string(kTypedTextLimit) + " bytes";
        return std::nullopt;
    }
    return text;
}

std::string typedTextWords(const std::string& text) {
    return plainFormHolds(text) ? text : nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
