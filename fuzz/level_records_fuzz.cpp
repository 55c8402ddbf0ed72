// "data.db" as another tool, a damaged disk or a hostile hand may leave it: every reader
// of the level records gives a value the game can mean.
#include <cstddef>
#include <cstdint>

#include "game/storage/level_records.h"
#include "game/storage/progress_record.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = brimble_fuzz::writeScratch("data.db", data, size);
    game::LevelRecords records(file);
    records.isSeeded();
    for (int mode = 0; mode <= 2; ++mode) {
        const int won = records.highestWonLevel(mode);
        if (won < 0 || won > game::kHighestLevel) __builtin_trap();
    }
    for (int level = 0; level <= game::kSeededLevelRows + 1; ++level) {
        const int stars = records.starsOfLevel(level);
        if (stars < 0 || stars > 3) __builtin_trap();
        if (records.timeOfLevel(level, 1) < 0 || records.bestScore(level, 1) < 0) __builtin_trap();
    }
    if (records.totalScore() < 0) __builtin_trap();
    return 0;
}
