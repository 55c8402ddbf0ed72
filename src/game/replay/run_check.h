#pragma once
// Plays a recording to its end headless, as fast as it can, in a game of its own on a
// temporary data directory (removed at the end): the player's saves are never touched.
// The best runs use it to find a run's digest before it is kept, and to check a kept run
// before it is watched.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/script.h"
#include "game/replay/recording_head.h"

namespace game {

struct RunCheck {
    bool played = false;  // it read and ran to its end, its digest (if it has one) reached
    bool won = false;     // the game ended in a level it had won
    std::optional<long long> endlessHeight;  // the game ended in an endless run: its height
    std::string digest;   // "sha256 HEX" of the final state dump
    std::string why;      // when it did not play: the reason
};

// `assetDir`: the playing game's (empty: the default one).
RunCheck checkRun(const std::string& recording, const std::filesystem::path& assetDir = {});

// The commands and the head of a recording that writes no file (a `state FILE` or `shot
// FILE` line is refused); the first bad line is the reason.
std::optional<std::string> readRun(const std::string& text, std::vector<engine::ScriptCommand>& commands,
                                   RecordingHead& head);

}  // namespace game
