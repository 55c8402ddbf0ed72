#pragma once
// The script language's commands in one table: what each one takes, how an error names
// its words, and how the usage text (--help) lists it. The parser reads it, and so does
// the usage text. A recording's head is the game's: it gives its own commands in the same
// form (ScriptHead), and the parser takes them beside the engine's.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class ArgKind {
    none,     // no words
    numbers,  // `count` numbers
    path,     // a file
    key,      // a key's name
    pad,      // a pad button's name
    text,     // the rest of the line, as it is
    input,    // `queue`: one more command, an input
    name,     // a snapshot's name (isSnapshotName); `restore` alone is the window's event
};

inline constexpr long long kMaxScriptMs = 24LL * 60 * 60 * 1000;  // one day of game time per command

// A snapshot's name: 1 to 32 letters, digits, '-' or '_'.
inline constexpr std::size_t kSnapshotNameLimit = 32;
bool isSnapshotName(const std::string& word);

// Where the usage text lists a command.
enum class UsageGroup { commands, answers, head };

struct CommandShape {
    std::string name;
    ArgKind kind = ArgKind::none;
    std::size_t count = 0;  // numbers: how many
    std::string what;       // its words as an error names them: "X Y"
    std::string help;       // how the usage text lists it; empty: the name, then `what`
    bool endsUsageRow = false;  // the usage text starts a new row after it
    UsageGroup group = UsageGroup::commands;
    // text: why the words are bad, or nothing when they are good.
    std::function<std::optional<std::string>(const std::string& words)> checkWords;
};

// The commands of a recording's head, which the game gives (its kind is text, its group
// head): they come before every other command, and only the game's start-up reads them.
using ScriptHead = std::vector<CommandShape>;

// The engine's own commands, in the order the usage text lists them.
const std::vector<CommandShape>& scriptCommands();

// The command called `name`: the engine's, else the head's; nullptr when neither has it.
const CommandShape* findScriptCommand(const std::string& name, const ScriptHead& head);

// The usage text's rows of one group, each its commands joined by " | ".
std::vector<std::string> scriptUsageRows(UsageGroup group, const ScriptHead& head = {});

// The script language's part of the usage text (--help), every row from the table:
// "Script commands, one a line ...", then the head's rows, then the network answers'.
std::string scriptUsageText(const ScriptHead& head);

}  // namespace engine
