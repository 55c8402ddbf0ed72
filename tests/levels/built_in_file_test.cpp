// The built-in level file read at start-up: a missing or broken one stops the game with
// exit code 3 and one line naming the file and what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "harness/headless_game.h"

namespace {

// Gives the cases the real built pack to start from, so each edited one differs from a good file
// in a single place. If the file cannot be opened the result is an empty string, and replaced()
// then reports the text it misses.
std::string builtInText() {
    std::ifstream in(std::filesystem::path(BRIMBLE_BUILD_DIR) / "levels" / "brimble.json", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Changes the first match only: the base case expects "level 6", so the pack's first base of 210
// must be that level's. A text not found fails the test but is handed back unchanged, as
// std::string::replace would throw at npos.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(BuiltInLevelFile, MissingOrBrokenIsExitThreeWithOneLine) {
    struct Case {
        const char* name;
        std::optional<std::string> text;  // nullopt: no file at all
        std::string said;                 // a part of the one line
    } cases[] = {
        {"missing", std::nullopt, "brimble.json: cannot be read: it is missing"},
        {"not json", std::string("{\"format\": 1, \"levels\": ["), "is no level pack: it is not JSON"},
        {"a bad field", replaced(builtInText(), "\"base\": 210", "\"base\": 200"),
         "level 6: \"base\" must be one of the base widths 260, 210, 140, 70"},
        {"newer format", replaced(builtInText(), "\"format\": 1", "\"format\": 7"),
         "\"format\" is version 7, newer than this game reads (1)"},
        {"another pack", replaced(builtInText(), "\"id\": \"brimble\"", "\"id\": \"other\""),
         "must be the pack \"brimble\" of 15 levels"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so "missing" cannot find a file left by another.
        harness::TempDir temp;
        std::filesystem::create_directory_symlink(BRIMBLE_ASSET_DIR, temp.path() / "assets");
        std::filesystem::create_directories(temp.path() / "levels");
        // With nullopt the levels folder stays empty. The unnamed stream closes at the end of this
        // statement, so the bytes are on disk before the game starts.
        if (c.text) std::ofstream(temp.path() / "levels" / "brimble.json", std::ios::binary) << *c.text;
        auto result = harness::runBrimble(
            {"--headless", "--data-dir", (temp.path() / "data").string(), "--script", "-"}, "wait 100\n",
            {{"BRIMBLE_ASSETS", (temp.path() / "assets").string()}});
        EXPECT_EQ(result.exitCode, 3) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << c.name << ": " << result.err;
        // rfind from position 0 can match only at the very start, so this tests a prefix.
        EXPECT_EQ(result.err.rfind("brimble: the built-in level file ", 0), 0u) << c.name << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.name << ": " << result.err;
    }
}

}  // namespace
