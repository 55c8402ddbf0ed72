#pragma once
// The head of a recording: what a replay needs to start the game the way the recorded
// session started. Lines of the script language, before every other command:
//   version TEXT            the game's version that recorded it
//   seed N                  the seed of every random pick
//   draws N                 the random numbers already drawn from it (a recording that
//                             starts part way through a session), passed over at the start
//   scene NAME              the first scene
//   settings JSON           the settings file's values, one JSON object
//   file NAME "TEXT"        a save file as it was at the start ("gameData.txt",
//   file NAME base64 DATA     "levelInfo.txt"): a JSON string, or base64 when not UTF-8
//   record V1 .. V10        a row of the level records ("data.db"), null for NULL
//   connectivity wait       the connectivity check waited for its answer (headless), or
//   connectivity beside       ran beside play (the window): a replay checks the same way
//   runs kept [KEY ..]      the game kept its best runs, and these were kept at the start
//                             (their marks show on the grid); without it, none were kept
//   day DATE                the daily challenge's UTC date, where it is not a headless
//                             run's 1970-01-01
//   score KIND M P S DATE   a row of the high scores ("data.db"): endless or daily, metres,
//                             pieces, seconds, date
// A save file with no line was missing; no record lines: no records file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/script.h"
#include "game/storage/high_scores.h"
#include "game/storage/level_records.h"

namespace game {

struct RecordingHead {
    bool present = false;  // the script has a head: it is a replay
    std::string version;
    std::optional<std::uint64_t> seed;
    std::uint64_t randomDraws = 0;
    std::string scene;
    std::optional<std::string> settingsJson;
    std::map<std::string, std::string> files;  // name: the exact bytes
    std::vector<LevelRecordRow> records;
    std::optional<bool> connectivityCheckWaits;
    bool keepsRuns = false;            // the recorded game kept its best runs
    std::vector<std::string> runKeys;  // the best runs kept at the start
    std::optional<std::string> day;
    std::vector<HighScoreRow> scores;
};

// What the session about to start is made of.
struct SessionStart {
    std::uint64_t seed = 0;
    std::uint64_t randomDraws = 0;  // drawn from the seed before the session starts
    std::string scene;
    std::filesystem::path settingsFile;
    std::filesystem::path dataDir;
    bool connectivityCheckWaits = true;
    bool keepsRuns = false;  // the game keeps its best runs: the head names those kept
    std::string day = "1970-01-01";  // the daily challenge's
};

// The head's commands, as the script parser and the usage text take them.
const engine::ScriptHead& recordingHeadCommands();

// The head's lines for a session about to start: the saves as they are now.
std::vector<std::string> recordingHeadLines(const SessionStart& start);

// Reads the head commands of a script; the first bad one is the error.
std::optional<engine::ScriptError> readRecordingHead(const std::vector<engine::ScriptCommand>& commands,
                                                     RecordingHead& head);

// Makes the save files of `dir` exactly the head's copy (one the copy lacks is removed),
// whole or not at all: the copy is laid in a fresh directory first, then moved into place.
// False with a reason when it cannot be laid; the saves are then as they were.
bool laySaves(const RecordingHead& head, const std::filesystem::path& dir, std::string& why);

}  // namespace game
