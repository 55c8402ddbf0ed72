// brimble --check-level and --import, end to end, and a pack level started by --pack-level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "harness/headless_game.h"
#include "harness/temp_dir.h"

namespace {

// Starts the program as a separate process for each check and judges it by its exit code, its
// output and the files it leaves. The inputs are packs that packFile finds under
// BRIMBLE_SOURCE_DIR, or small ones written to a temporary folder. Exit code 2 stands for a pack
// or level that is malformed or not found, 4 for a proof that does not win, and 1 for an import
// whose id is taken. The runs of the import test share one data folder, so their order matters.
std::filesystem::path packFile(const std::string& name) {
    return std::filesystem::path(BRIMBLE_SOURCE_DIR) / "tests" / "levels" / "packs" / name;
}

TEST(CheckLevel, ExitCodesForValidProvenMalformedAndNotWon) {
    harness::TempDir temp;
    const auto newer = temp.path() / "newer.json";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program is started on it.
    std::ofstream(newer) << R"({"format": 2, "id": "x"})";
    const auto example = temp.path() / "unproven.json";
    // Level 1 is well formed and level 2 has two faults, base 71 and shape "9", so the run must go
    // on past the first fault and number levels from 1.
    std::ofstream(example) << R"({"format": 1, "id": "x", "name": "X", "levels": [
        {"base": 70, "bottomLineY": 300, "targetLineY": 150, "pool": ["2"]},
        {"base": 71, "bottomLineY": 300, "targetLineY": 150, "pool": ["2", "9"]}]})";
    struct Case {
        const char* name;
        std::filesystem::path file;
        int exitCode;
        std::vector<std::string> said;  // lines of stderr, each whole after "brimble: FILE: "
    } cases[] = {
        {"proven", packFile("proven.json"), 0, {}},
        {"a proof cut short", packFile("proof-cut-short.json"), 4,
         {"level 2: the proof does not win: the level is not won"}},
        {"a proof that writes a file", packFile("proof-writes-a-file.json"), 2,
         {"level 1: \"proof.inputs\" line 89: \"state\" is no input of a try"}},
        {"newer format", newer, 2, {"\"format\" is version 2, newer than this game reads (1): a newer game is needed"}},
        {"every fault", example, 2,
         {"level 2: \"base\" must be one of the base widths 260, 210, 140, 70",
          "level 2: \"pool[1]\" must be a shape key: one of \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\", "
          "\"n1\", \"n2\", \"n3\", \"n4\", \"n5\""}},
        {"missing", temp.path() / "none.json", 2, {"cannot be read: it is missing"}},
    };
    for (const Case& c : cases) {
        auto result = harness::runBrimble({"--check-level", c.file.string()});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.err;
        // The whole of stderr is compared, so an extra line fails the case as surely as a missing
        // one, and the proven pack must print nothing.
        std::string expected;
        for (const std::string& line : c.said) expected += "brimble: " + c.file.string() + ": " + line + "\n";
        EXPECT_EQ(result.err, expected) << c.name;
    }
}

TEST(ImportPack, CopiesAPackInOnceAndRefusesItsIdAfterwards) {
    harness::TempDir temp;
    const auto data = temp.path() / "data";
    auto first = harness::runBrimble({"--import", packFile("proven.json").string(), "--data-dir", data.string()});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(std::filesystem::is_regular_file(data / "levels" / "proven.json"));
    // The same file and data folder as before: the only difference is the copy the first run left
    // there.
    auto again = harness::runBrimble({"--import", packFile("proven.json").string(), "--data-dir", data.string()});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("a level pack of the id \"proven\" is installed already"), std::string::npos) << again.err;

    const auto builtInId = temp.path() / "brimble.json";
    // A well-formed pack, so that its id alone is the reason for the refusal.
    std::ofstream(builtInId) << R"({"format": 1, "id": "brimble", "name": "Mine", "levels": [
        {"base": 70, "bottomLineY": 300, "targetLineY": 150, "pool": ["2"]}]})";
    auto clash = harness::runBrimble({"--import", builtInId.string(), "--data-dir", data.string()});
    EXPECT_EQ(clash.exitCode, 1);
    EXPECT_NE(clash.err.find("(the built-in one)"), std::string::npos) << clash.err;

    auto broken = harness::runBrimble({"--import", packFile("proof-writes-a-file.json").string(), "--data-dir",
                                       data.string()});
    EXPECT_EQ(broken.exitCode, 0) << "a proof is checked by --check-level, not by the import: " << broken.err;
    const auto notJson = temp.path() / "not.json";
    std::ofstream(notJson) << "levels!";
    auto bad = harness::runBrimble({"--import", notJson.string(), "--data-dir", data.string()});
    // Text that is no pack gives 2, as in --check-level, while a taken id gives 1.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(data / "levels" / "not.json"));
}

TEST(PackLevelOption, StartsThePackLevelAndTheDumpNamesIt) {
    harness::TempDir temp;
    const auto data = temp.path() / "data";
    std::filesystem::create_directories(data / "levels");
    // The file is stored as cut.json but asked for as "unproven": a pack is found by the id inside
    // it, not by its file name.
    std::filesystem::copy_file(packFile("proof-cut-short.json"), data / "levels" / "cut.json");
    const auto settings = harness::writeTestSettings(temp.path() / "links.json");
    auto result = harness::runBrimble({"--headless", "--data-dir", data.string(), "--settings", settings.string(),
                                       "--pack-level", "unproven:2", "--script", "-"},
                                      "wait 1500\nstate -\n");
    // Stops here on failure, because parsing an output that is not JSON would throw and hide the
    // program's own error text.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const nlohmann::json state = nlohmann::json::parse(result.out);
    EXPECT_EQ(state["scene"], "balance_packLevel");
    EXPECT_EQ(state["level"]["pack"], (nlohmann::json{{"id", "unproven"}, {"name", "Proven"}, {"level", 2}, {"levelName", "Cut short"}}));

    auto unknown = harness::runBrimble({"--headless", "--data-dir", data.string(), "--settings", settings.string(),
                                        "--pack-level", "nope:1", "--script", "-"}, "wait 10\n");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err, "brimble: no level pack has the id \"nope\"\n");
    // The pack has two levels, counted from 1, so 3 is the first number past its end.
    auto beyond = harness::runBrimble({"--headless", "--data-dir", data.string(), "--settings", settings.string(),
                                       "--pack-level", "unproven:3", "--script", "-"}, "wait 10\n");
    EXPECT_EQ(beyond.exitCode, 2);
    EXPECT_EQ(beyond.err, "brimble: the level pack \"unproven\" has no level 3 (it has 2)\n");
}

}  // namespace
