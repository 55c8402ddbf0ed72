#pragma once
// What a finished endless or daily run hands to its results screen and the high scores.
#include <string>

namespace game {

enum class EndlessKind { free, daily };

// What a finished run hands to its results screen and the high scores.
struct EndlessRunResult {
    EndlessKind kind = EndlessKind::free;
    int metres = 0;       // the highest goal held
    int pieces = 0;       // pieces dropped
    int seconds = 0;      // the time played
    std::string date;     // the day played (UTC), "2026-12-25"
};

const char* toString(EndlessKind kind);

}  // namespace game
