/*
 * Holds the table that gives each engine command its argument kind, its wording for errors and
 * usage, and optionally a check of its words. The checks share one convention: an empty result
 * means the words are good, otherwise the result is the reason they are bad. Lookup and usage text
 * both walk this table first and then the head passed in by the caller, so a new row reaches both
 * without further code.
 */
#include "engine/automation/script_grammar.h"

#include <algorithm>

#include "engine/automation/typed_text.h"
#include "engine/base/parse_number.h"
#include "engine/net/http_answers.h"

namespace engine {

namespace {

bool isDigestText(const std::string& text) {
    const std::string prefix = "sha256 ";
    // The exact length, 7 + 64 = 71 characters, rules out trailing words as well as a short
    // digest.
    if (text.rfind(prefix, 0) != 0 || text.size() != prefix.size() + 64) return false;
    // Upper-case digits fail here, so one digest has only one accepted spelling.
    return std::all_of(text.begin() + static_cast<long>(prefix.size()), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<std::string> checkDigest(const std::string& words) {
    if (isDigestText(words)) return std::nullopt;
    return "'digest' needs 'sha256' and 64 lower-case hexadecimal digits";
}

// Only whether the words can be read matters here; the parsed answer is discarded and the reader's
// own reason is passed on.
std::optional<std::string> checkAnswer(const std::string& words) {
    std::string why;
    if (readAnswerWords(words, why)) return std::nullopt;
    return why;
}

std::optional<std::string> checkTypedText(const std::string& words) {
    std::string why;
    if (readTypedText(words, why)) return std::nullopt;
    return why;
}

// The help field stays empty, so the usage text builds its entry from the name and `what`: "tap"
// and "X Y" give "tap X Y".
CommandShape numbers(const char* name, std::size_t count, const char* what, bool endsRow = false) {
    return {name, ArgKind::numbers, count, what, "", endsRow};
}

CommandShape bare(const char* name, bool endsRow = false) { return {name, ArgKind::none, 0, "", "", endsRow}; }

// `until settled MS`: the one condition there is, and the most it waits.
std::optional<std::string> checkUntil(const std::string& words) {
    const std::string prefix = "settled ";
    double ms = 0;
    // Both bounds are included: "settled 0" and "settled 86400000" pass, "settled 86400001" does
    // not.
    if (words.rfind(prefix, 0) == 0 && parseNumber(words.substr(prefix.size()), ms) && ms >= 0 &&
        ms <= kMaxScriptMs) {
        return std::nullopt;
    }
    return "'until' needs 'settled' and a time from 0 to " + std::to_string(static_cast<long long>(kMaxScriptMs)) +
           " ms: until settled MS";
}

}  // namespace

bool isSnapshotName(const std::string& word) {
    if (word.empty() || word.size() > kSnapshotNameLimit) return false;
    // Spelled-out ASCII ranges keep the rule independent of the locale; dots, slashes, spaces and
    // the bytes of accented letters are refused.
    return std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

const std::vector<CommandShape>& scriptCommands() {
    // Built on the first call and kept until the program ends, so pointers to its rows stay valid.
    static const std::vector<CommandShape> commands = {
        numbers("wait", 1, "MS"),
        numbers("tap", 2, "X Y"),
        numbers("down", 2, "X Y"),
        numbers("move", 2, "X Y"),
        numbers("up", 2, "X Y"),
        numbers("cancel", 2, "X Y"),
        numbers("drag", 5, "X1 Y1 X2 Y2 MS", true),
        {"key", ArgKind::key, 0, "NAME"},
        {"pad", ArgKind::pad, 0, "BUTTON"},
        {"text", ArgKind::text, 0, "WORDS", "text WORDS | text \"TEXT\"", true, UsageGroup::commands,
         checkTypedText},
        numbers("stick", 2, "X Y"),
        numbers("alert", 1, "N"),
        bare("suspend"),
        bare("resume"),
        bare("minimize"),
        {"restore", ArgKind::name, 0, "", "restore [NAME]", true},
        bare("unfocus"),
        bare("focus"),
        bare("exit", true),
        {"shot", ArgKind::path, 0, "FILE.png"},
        {"state", ArgKind::path, 0, "FILE.json", "state FILE.json | state - [level]"},
        bare("quit", true),
        {"snapshot", ArgKind::name, 0, "NAME"},
        {"until", ArgKind::text, 0, "settled MS", "", true, UsageGroup::commands, checkUntil},
        {"queue", ArgKind::input, 0, "INPUT", "queue INPUT (posted without a step: the next step delivers it)"},
        {"digest", ArgKind::text, 0, "sha256 HEX", "", true, UsageGroup::commands, checkDigest},
        {"answer", ArgKind::text, 0, "N ok|failed STATUS [BASE64]", "", true, UsageGroup::answers, checkAnswer},
    };
    return commands;
}

// The match is exact, case included. A pointer to a head row is valid only while the caller's
// `head` lives unchanged.
const CommandShape* findScriptCommand(const std::string& name, const ScriptHead& head) {
    // The engine's table comes first, so a head row with the same name as an engine command is
    // never found.
    for (const auto* table : {&scriptCommands(), &head}) {
        auto it = std::find_if(table->begin(), table->end(), [&](const CommandShape& c) { return c.name == name; });
        if (it != table->end()) return &*it;
    }
    return nullptr;
}

std::vector<std::string> scriptUsageRows(UsageGroup group, const ScriptHead& head) {
    std::vector<std::string> rows;
    std::string row;
    for (const auto* table : {&scriptCommands(), &head}) {
        for (const CommandShape& c : *table) {
            if (c.group != group) continue;
            // Explicit help wins, then the bare name when there are no words to show, as for
            // "suspend".
            const std::string shown = !c.help.empty() ? c.help : c.what.empty() ? c.name : c.name + " " + c.what;
            row += (row.empty() ? "" : " | ") + shown;
            // The clear is needed because a moved-from string has no guaranteed content, and the
            // separator depends on `row` being empty.
            if (c.endsUsageRow) rows.push_back(std::move(row)), row.clear();
        }
    }
    // Keeps a last row whose final command does not set `endsUsageRow`.
    if (!row.empty()) rows.push_back(std::move(row));
    return rows;
}

std::string scriptUsageText(const ScriptHead& head) {
    auto joined = [](const std::vector<std::string>& rows, const std::string& between) {
        std::string text;
        for (const auto& row : rows) text += (text.empty() ? "" : between) + row;
        return text;
    };
    std::string text = "Script commands, one a line ('#' starts a comment; coordinates in content units):\n";
    for (const auto& row : scriptUsageRows(UsageGroup::commands)) text += "  " + row + "\n";
    // Only rows whose group is `head` are listed here; the other two calls do not receive the
    // game's head at all.
    const auto headRows = scriptUsageRows(UsageGroup::head, head);
    if (!headRows.empty()) {
        text += "A recording's head, before every other command: " + joined(headRows, " |\n  ") + "\n";
    }
    text += "A recording's network answers (a replay sends nothing out): " +
            joined(scriptUsageRows(UsageGroup::answers), " | ") + "\n";
    text += "  (the session's Nth request; the next step delivers it)\n";
    return text;
}

}  // namespace engine
