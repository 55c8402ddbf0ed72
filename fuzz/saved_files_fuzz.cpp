// "gameData.txt" and "levelInfo.txt" as a damaged or hostile file may hold them: decoded
// leniently, repaired, and every member read as the game reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/storage/game_data.h"
#include "game/storage/game_data_record.h"
#include "game/storage/lenient_json.h"
#include "game/storage/progress_record.h"

// One input stands in for both files: the bytes are decoded once and the same value goes through
// both repairs, so each repair also meets documents shaped for the other.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::LenientJson decoded = game::decodeLenient(text);

    const game::RepairedRecord record = game::repairGameData(decoded.value);
    // The values read are thrown away; these calls only have to return without crashing, whatever
    // type the member holds.
    for (const char* member : {"gamePlayed", "showAdCount", "musicMute", "soundMute", "tableCreate", "rateUs"}) {
        game::countedOnce(game::gameDataInt(record.record, member, 0));
    }
    (void)record.record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    const game::RepairedProgress progress = game::repairProgress(decoded.value, [](int record) { return 16 - record; });
    // Starts one below the first record and ends one past the last, so both out-of-range numbers
    // are read too; their levels are not range-checked, but still go to unlockedLevelsFor.
    for (int n = 0; n <= game::kProgressRecords + 1; ++n) {
        const int level = game::progressLevel(progress.list, n);
        if (n >= 1 && n <= game::kProgressRecords && (level < 0 || level > game::kHighestLevel)) __builtin_trap();
        game::unlockedLevelsFor(level);
    }
    (void)progress.list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
