/*
 * Writes the head of a recording from the current saves and reads one back, then lays the copy it
 * carries into a data directory. On the way out, recordingHeadLines turns the start values, save
 * files and database rows into lines of text. On the way in, recordingHeadCommands gives the
 * parser the shapes of these lines, and readRecordingHead fills a RecordingHead from the parsed
 * commands. laySaves then builds the copy in a fresh directory and moves it over the old saves.
 * The writers and readers here are pairs, so a change to the form of one line has to be made on
 * both sides.
 */
#include "game/replay/recording_head.h"

#include <cstdlib>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/base64.h"
#include "engine/base/bounded_read.h"
#include "engine/base/parse_number.h"
#include "engine/platform/storage.h"
#include "game/storage/best_runs.h"
#include "game/storage/file_limits.h"
#include "game/storage/game_data.h"
#include "game/endless/daily_date.h"

namespace game {

namespace {

// The saves carried as bytes in 'file' lines; the records database travels as rows instead.
// Writing the head, laying the copy and moving it into place loop over this list, but readFileCopy
// names the two files itself, so a new entry has to be added there too.
const char* const kCopiedFiles[] = {kGameDataFile, kLevelInfoFile};

std::string fileLine(const std::string& name, const std::string& bytes) {
    // The JSON form also keeps the copy on one line: a line break in the file becomes the two
    // characters \n inside the quotes.
    try {
        // A JSON string keeps the text exact and readable; it refuses bytes that are not UTF-8.
        return "file " + name + " " + nlohmann::json(bytes).dump();
    } catch (const nlohmann::json::exception&) {
        return "file " + name + " base64 " + engine::base64Encode(bytes);
    }
}

// Values are parted by spaces and an empty one is spelled out, so the count stays fixed: 3, empty,
// 7 gives "record 3 null 7". readRecordRow reads this form back.
std::string recordLine(const LevelRecordRow& row) {
    std::string line = "record";
    for (const auto& value : row) line += value ? " " + std::to_string(*value) : " null";
    return line;
}

// Parsing and dumping again folds an indented file into a single line, which a script command
// needs. A file that cannot be read or is not JSON gives no line, and the replay then has no
// settings of its own to lay.
std::optional<std::string> settingsLine(const std::filesystem::path& file) {
    auto text = engine::Storage::readFile(file, kSettingsFileLimit);
    if (!text) return std::nullopt;
    try {
        return "settings " + nlohmann::json::parse(*text).dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// Returns the reason for a refusal, or nothing when the copy was taken, as the other readers here
// do. The first space ends the name and the rest is data. A second line for the same name replaces
// the first.
std::optional<std::string> readFileCopy(const std::string& rest, RecordingHead& head) {
    auto space = rest.find(' ');
    std::string name = rest.substr(0, space);
    bool known = name == kGameDataFile || name == kLevelInfoFile;
    if (!known) return "'file' copies \"gameData.txt\" or \"levelInfo.txt\", not '" + name + "'";
    std::string data = space == std::string::npos ? "" : rest.substr(space + 1);
    // A JSON string opens with a quote, so this prefix cannot be mistaken for the start of one.
    if (data.rfind("base64 ", 0) == 0) {
        auto bytes = engine::base64Decode(data.substr(7));
        if (!bytes) return "'file " + name + "' has broken base64";
        head.files[name] = *bytes;
        return std::nullopt;
    }
    try {
        nlohmann::json text = nlohmann::json::parse(data);
        // Valid JSON such as 5 is not enough. The throw joins the path of a parse failure, so both
        // give the same reason; a line with no data at all ends there too.
        if (!text.is_string()) throw std::invalid_argument("not a string");
        head.files[name] = text.get<std::string>();
    } catch (const std::exception&) {
        return "'file " + name + "' needs the file's text as a JSON string, or base64 DATA";
    }
    return std::nullopt;
}

// Reads the words of one row into a local and adds it to the head only once complete, so a refused
// line leaves no half row behind.
std::optional<std::string> readRecordRow(const std::string& rest, RecordingHead& head) {
    std::istringstream words(rest);
    LevelRecordRow row;
    std::size_t count = 0;
    std::string word;
    while (words >> word) {
        // Checked before the word is stored: one word too many would otherwise write past the end
        // of the array.
        if (count == row.size()) return "'record' needs " + std::to_string(row.size()) + " values";
        std::uint64_t magnitude = 0;
        // The sign is split off because the number parser takes unsigned text. A lone '-' is not
        // counted as a sign, so it goes to the parser whole.
        const bool negative = word.size() > 1 && word[0] == '-';
        // The negative side reaches one further: -9223372036854775808 is taken, while
        // 9223372036854775808 without the sign is one too large.
        const std::uint64_t limit = negative ? 1ULL << 63 : (1ULL << 63) - 1;  // SQLite's whole numbers
        if (word == "null") {
            row[count] = std::nullopt;
        } else if (engine::parseUnsigned(negative ? word.substr(1) : word, magnitude) && magnitude <= limit) {
            // Negates without overflowing a signed value. For "-5", magnitude - 1 is 4 and ~4 is
            // the bit pattern of -5; for 2^63 it gives the lowest long long, whose positive twin
            // does not exist. "-0" wraps round and comes out as 0.
            row[count] = negative ? static_cast<long long>(~(magnitude - 1)) : static_cast<long long>(magnitude);
        } else {
            return "'record' takes whole numbers or null, not '" + word + "'";
        }
        ++count;
    }
    // Too many words were refused inside the loop, so this catches a row that is too short.
    if (count != row.size()) return "'record' needs " + std::to_string(row.size()) + " values";
    head.records.push_back(row);
    return std::nullopt;
}

// "kept level-1 level-3": the keys of the best runs kept.
std::optional<std::string> readRunKeys(const std::string& words, RecordingHead& head) {
    std::istringstream in(words);
    std::string word;
    if (!(in >> word) || word != "kept") return "'runs' needs 'kept', then the keys of the runs kept";
    // Set before the keys are read, since "runs kept" with no key is a valid line: the game kept
    // its best runs but had none yet.
    head.keepsRuns = true;
    while (in >> word) {
        if (!BestRunStore::isValidKey(word)) return "'runs kept' takes keys of letters, digits and '-', not '" + word + "'";
        head.runKeys.push_back(word);
    }
    return std::nullopt;
}

// The same date as the default of SessionStart::day. A session on this day gets no 'day' line, so
// the two must stay equal.
constexpr const char* kHeadlessDay = "1970-01-01";

// Takes exactly five words; reading a sixth into `extra` must fail. Every refusal gives the same
// reason, which spells out the whole form.
std::optional<std::string> readScoreRow(const std::string& rest, RecordingHead& head) {
    std::istringstream words(rest);
    std::string kind, metres, pieces, seconds, date, extra;
    const char* const why = "'score' needs endless or daily, metres, pieces, seconds and a date (2026-12-25)";
    if (!(words >> kind >> metres >> pieces >> seconds >> date) || (words >> extra)) return why;
    std::uint64_t m = 0, p = 0, s = 0;
    // 2^30 is 1073741824, below the largest 32-bit int (2147483647), so the casts to int below
    // keep the value.
    const std::uint64_t limit = 1u << 30;
    if ((kind != "endless" && kind != "daily") || !engine::parseUnsigned(metres, m) || !engine::parseUnsigned(pieces, p) ||
        !engine::parseUnsigned(seconds, s) || m > limit || p > limit || s > limit || !endless::parseDate(date)) {
        return why;
    }
    head.scores.push_back({kind, {static_cast<int>(m), static_cast<int>(p), static_cast<int>(s), date}});
    return std::nullopt;
}

// Stores one command into the head. When a command is repeated, the last value wins for single
// values, while records, scores and run keys add up. A name not listed here is passed over without
// an error.
std::optional<std::string> readHeadCommand(const engine::ScriptCommand& c, RecordingHead& head) {
    if (c.name == "version") {
        head.version = c.word;
    } else if (c.name == "seed") {
        std::uint64_t seed = 0;
        engine::parseUnsigned(c.word, seed);  // the parser has checked it
        head.seed = seed;
    } else if (c.name == "draws") {
        engine::parseUnsigned(c.word, head.randomDraws);  // the parser has checked it
    } else if (c.name == "scene") {
        head.scene = c.word;
    } else if (c.name == "settings") {
        try {
            // Valid JSON of another kind, such as [1], parses but is refused here; text that is
            // not JSON throws and gets the same reason below.
            if (!nlohmann::json::parse(c.word).is_object()) return "'settings' needs a JSON object";
        } catch (const nlohmann::json::exception&) {
            return "'settings' needs a JSON object";
        }
        head.settingsJson = c.word;
    } else if (c.name == "file") {
        return readFileCopy(c.word, head);
    } else if (c.name == "record") {
        return readRecordRow(c.word, head);
    } else if (c.name == "runs") {
        return readRunKeys(c.word, head);
    } else if (c.name == "connectivity") {
        if (c.word != "wait" && c.word != "beside") return "'connectivity' needs 'wait' or 'beside'";
        // The field is optional: with no such line it stays empty, which is different from
        // 'beside'.
        head.connectivityCheckWaits = c.word == "wait";
    } else if (c.name == "day") {
        if (!endless::parseDate(c.word)) return "'day' needs a date of a real day (2026-12-25)";
        head.day = c.word;
    } else if (c.name == "score") {
        return readScoreRow(c.word, head);
    }
    return std::nullopt;
}

// The head's copy of the saves, written into an empty directory.
bool layCopy(const RecordingHead& head, const std::filesystem::path& fresh, std::string& why) {
    for (const char* name : kCopiedFiles) {
        // A file the head has no copy of is simply not written; its absence in `fresh` is what
        // later makes moveCopyIntoPlace remove the old one.
        auto copy = head.files.find(name);
        if (copy != head.files.end() && !engine::Storage::writeFileAtomic(fresh / name, copy->second)) {
            why = "cannot write " + std::string(name) + " of the recording's saves";
            return false;
        }
    }
    // With neither records nor scores the database is not opened here, so `fresh` holds none and
    // the old one is removed by the move. The block ends the connection's life before the scores
    // open the same file and before it is renamed.
    if (!head.records.empty()) {
        LevelRecords connection(fresh / kLevelRecordsFile);
        if (!connection.replaceRows(head.records)) {
            why = "cannot lay the recording's level records (" + std::to_string(head.records.size()) + " rows)";
            return false;
        }
    }
    if (!head.scores.empty() && !HighScores(fresh / kLevelRecordsFile).replaceRows(head.scores)) {
        why = "cannot lay the recording's high scores (" + std::to_string(head.scores.size()) + " rows)";
        return false;
    }
    return true;
}

// Makes the saves of `dir` those laid in `fresh`: each file renamed over its old one (a
// rename replaces a symlink in its place, never the file it names), one the copy lacks removed.
bool moveCopyIntoPlace(const std::filesystem::path& fresh, const std::filesystem::path& dir, std::string& why) {
    std::error_code ec;
    const std::string records = dir / kLevelRecordsFile;
    // The old records' journal would be rolled back into the new records: it goes first.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) std::filesystem::remove(records + suffix, ec);
    // The database is not in kCopiedFiles because it is laid from rows, yet it is moved or removed
    // in the same way as the copied files.
    std::vector<std::string> names(std::begin(kCopiedFiles), std::end(kCopiedFiles));
    names.push_back(kLevelRecordsFile);
    for (const auto& name : names) {
        if (std::filesystem::exists(fresh / name, ec)) {
            std::filesystem::rename(fresh / name, dir / name, ec);
        } else {
            // Removing a file that is not there is no error, so a save missing on both sides
            // passes the check below.
            std::filesystem::remove(dir / name, ec);
        }
        if (ec) {
            why = "cannot write " + (dir / name).string();
            return false;
        }
    }
    return true;
}

// Hooked into the shapes of 'seed' and 'draws' as their checkWords. readHeadCommand ignores the
// result of its own parse for these two and relies on this check.
std::optional<std::string> checkWholeNumber(const char* command, const std::string& words) {
    std::uint64_t number = 0;
    if (engine::parseUnsigned(words, number)) return std::nullopt;
    return std::string("'") + command + "' needs a whole number, not '" + words + "'";
}

std::optional<std::string> checkSeed(const std::string& words) { return checkWholeNumber("seed", words); }
std::optional<std::string> checkDraws(const std::string& words) { return checkWholeNumber("draws", words); }

// Fixes what the head's commands share, the text argument and the usage group, so that the table
// below lists only what differs.
engine::CommandShape headCommand(const char* name, const char* what, const char* help = "", bool endsRow = false) {
    return {name, engine::ArgKind::text, 0, what, help, endsRow, engine::UsageGroup::head};
}

}  // namespace

const engine::ScriptHead& recordingHeadCommands() {
    // Built once, on the first call; later calls return a reference to the same table.
    static const engine::ScriptHead head = [] {
        engine::ScriptHead commands = {
            headCommand("version", "TEXT"),
            headCommand("seed", "N"),
            headCommand("draws", "N"),
            headCommand("scene", "NAME", "", true),
            headCommand("settings", "JSON"),
            headCommand("file", "NAME TEXT", "file NAME \"TEXT\" | file NAME base64 DATA"),
            headCommand("runs", "kept [KEY ..]"),
            headCommand("record", "VALUES", "record V1 .. V10", true),
            headCommand("connectivity", "wait|beside", "", true),
            headCommand("day", "DATE"),
            headCommand("score", "ROW", "score endless|daily METRES PIECES SECONDS DATE", true),
        };
        // These indexes are places in the table above: 1 is 'seed' and 2 is 'draws'. Adding or
        // moving a row before them means changing the numbers here.
        commands[1].checkWords = checkSeed;
        commands[2].checkWords = checkDraws;
        return commands;
    }();
    return head;
}

// What has no value is left out rather than written empty, and the defaults of RecordingHead stand
// for it on reading: no 'draws' line means 0 draws.
std::vector<std::string> recordingHeadLines(const SessionStart& start) {
    std::vector<std::string> lines = {
        "# A recorded session of Brimble. Replay it: brimble --headless --script FILE, or brimble --replay FILE",
        std::string("version ") + BRIMBLE_VERSION,
        "seed " + std::to_string(start.seed),
    };
    if (start.randomDraws > 0) lines.push_back("draws " + std::to_string(start.randomDraws));
    lines.push_back("scene " + start.scene);
    if (auto settings = settingsLine(start.settingsFile)) lines.push_back(*settings);
    lines.push_back(start.connectivityCheckWaits ? "connectivity wait" : "connectivity beside");
    for (const char* name : kCopiedFiles) {
        if (auto bytes = engine::Storage::readFile(start.dataDir / name, kSaveFileLimit)) lines.push_back(fileLine(name, *bytes));
    }
    std::filesystem::path records = start.dataDir / kLevelRecordsFile;
    std::error_code ec;
    // Tested first, so that a data directory without a records database is only looked at and not
    // opened as one.
    if (std::filesystem::exists(records, ec)) {
        LevelRecords connection(records);
        for (const auto& row : connection.rows()) lines.push_back(recordLine(row));
        for (const HighScoreRow& row : HighScores(records).rows()) {
            // A row no game writes (edited by hand) has no line a replay could read.
            const HighScore& s = row.score;
            if ((row.kind != "endless" && row.kind != "daily") || s.metres < 0 || s.pieces < 0 || s.seconds < 0 ||
                !endless::parseDate(s.date)) {
                continue;
            }
            lines.push_back("score " + row.kind + " " + std::to_string(row.score.metres) + " " +
                            std::to_string(row.score.pieces) + " " + std::to_string(row.score.seconds) + " " +
                            row.score.date);
        }
    }
    if (start.keepsRuns) {
        std::string runs = "runs kept";
        // Only the keys go into the head, not the runs themselves. With none kept the line is just
        // "runs kept", which readRunKeys accepts.
        for (const auto& key : BestRunStore(start.dataDir).keys()) runs += " " + key;
        lines.push_back(runs);
    }
    if (start.day != kHeadlessDay) lines.push_back("day " + start.day);
    return lines;
}

// On an error the head keeps what was read before the bad line, so the caller must not use it
// then.
std::optional<engine::ScriptError> readRecordingHead(const std::vector<engine::ScriptCommand>& commands,
                                                     RecordingHead& head) {
    for (const auto& c : commands) {
        // The head is the unbroken run of head commands at the start; the first other command ends
        // the reading.
        if (!c.head) break;
        head.present = true;
        if (auto reason = readHeadCommand(c, head)) return engine::ScriptError{c.line, *reason};
    }
    return std::nullopt;
}

bool laySaves(const RecordingHead& head, const std::filesystem::path& dir, std::string& why) {
    std::error_code ec;
    // The error is not looked at here: without the directory the mkdtemp below fails and reports
    // it.
    std::filesystem::create_directories(dir, ec);
    // Laid whole in a fresh directory beside the saves (the same file system, so each file
    // moves into place by a rename): a copy that cannot be laid leaves the saves as they were.
    std::string pattern = (dir / ".replay-saves-XXXXXX").string();
    // mkdtemp puts the chosen name into the string itself, in place of the X's, so `pattern` is
    // the real path afterwards.
    if (!mkdtemp(pattern.data())) {
        why = "cannot write the saves into " + dir.string();
        return false;
    }
    const std::filesystem::path fresh = pattern;
    // The order matters: && starts the move only after the whole copy has been laid.
    const bool laid = layCopy(head, fresh, why) && moveCopyIntoPlace(fresh, dir, why);
    // Runs after success and failure alike. After a full move the directory is empty; otherwise it
    // still holds files of the copy.
    std::filesystem::remove_all(fresh, ec);
    return laid;
}

}  // namespace game
