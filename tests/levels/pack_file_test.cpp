// Reading a level pack: every bad field is one fault naming its level and field, bad files
// are faults of the file as a whole, and what is written reads back the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "game/levels/built_in_levels.h"
#include "game/levels/pack_file.h"
#include "harness/temp_dir.h"

namespace game {
namespace {

using nlohmann::json;

// Builds packs as JSON values, turns them into text and checks what the reader makes of them: a
// pack, or a list of faults and no pack. Most of the bad packs start from the good one made here
// and differ from it in one place, so a fault can be traced to that change. The good level must
// therefore stay free of faults and keep what the cases lean on, such as a pool without "1" and no
// special. Later tests read real files and send a pack through the writer and back.
json goodLevel() {
    return {{"base", 140}, {"bottomLineY", 300}, {"targetLineY", 180}, {"pool", {"2", "5", "n3"}}};
}

// The braces around goodLevel() make "levels" a list of one, which is why the level can be reached
// as pack["levels"][0].
json goodPack() { return {{"format", 1}, {"id", "my-pack"}, {"name", "Towers"}, {"author", "Ann"}, {"levels", {goodLevel()}}}; }

// The pack with `change` applied to its first level ("" key: to the pack itself).
json packWithLevel(const std::function<void(json&)>& change) {
    // A new pack for each call, so one case's change cannot reach another.
    json pack = goodPack();
    change(pack["levels"][0]);
    return pack;
}

TEST(PackFile, AGoodPackReadsWithItsDefaults) {
    PackRead read = parsePackText(goodPack().dump());
    // The message is built only when the assertion fails, and then the list has a fault for
    // front() to return.
    ASSERT_TRUE(read.faults.empty()) << describeFault("pack", read.faults.front());
    ASSERT_TRUE(read.pack);
    EXPECT_EQ(read.pack->id, "my-pack");
    ASSERT_EQ(read.pack->levels.size(), 1u);
    const LevelRow& row = read.pack->levels[0].row;
    // The pack gives its level no number or name: the number comes from its place in the list, and
    // the name from that number.
    EXPECT_EQ(row.number, 1);
    EXPECT_EQ(row.name, "Level 1");
    EXPECT_FLOAT_EQ(row.bottomLineY(), 300);
    EXPECT_FLOAT_EQ(row.targetLineY(), 180);
    // The file holds only the width 140; the reader turns it into an outline.
    EXPECT_EQ(row.baseOutline.size(), 6u);
    EXPECT_EQ(row.dropDelayMs, 5000);
    EXPECT_EQ(row.supply, 10);
    EXPECT_EQ(row.special, SpecialObjectKind::none);
    EXPECT_EQ(row.collision, CollisionForm::shared);
    EXPECT_FALSE(read.pack->levels[0].proof);
}

// A case must give exactly one fault, so a bad value may not set off a second complaint. For
// example, targetLineY 290 is within 40 to 400 but only 10 above the bottom line at 300, so just
// the rule of 30 is broken. In the newer format, "levels" is text as well, yet only the version is
// reported.
TEST(PackFile, EachBadFieldIsOneFaultNamingItsLevelAndField) {
    struct Case {
        const char* name;
        // Level faults are made with packWithLevel; faults of the pack itself come from a lambda
        // that is called on the spot.
        json pack;
        std::string message;  // describeFault("p.json", the one fault)
    } cases[] = {
        {"base not one of four", packWithLevel([](json& l) { l["base"] = 100; }),
         "p.json: level 1: \"base\" must be one of the base widths 260, 210, 140, 70"},
        {"base as text", packWithLevel([](json& l) { l["base"] = "wide"; }),
         "p.json: level 1: \"base\" must be one of the base widths 260, 210, 140, 70"},
        {"base missing", packWithLevel([](json& l) { l.erase("base"); }), "p.json: level 1: \"base\" is missing"},
        {"bottom line below the field", packWithLevel([](json& l) { l["bottomLineY"] = 470; }),
         "p.json: level 1: \"bottomLineY\" must be from 100 to 440, not 470"},
        {"target line above the field", packWithLevel([](json& l) { l["targetLineY"] = 10; }),
         "p.json: level 1: \"targetLineY\" must be from 40 to 400, not 10"},
        {"lines in the wrong order", packWithLevel([](json& l) { l["targetLineY"] = 290; }),
         "p.json: level 1: \"targetLineY\" must lie at least 30 above the bottom line (at y 300)"},
        {"line as text", packWithLevel([](json& l) { l["targetLineY"] = "180"; }),
         "p.json: level 1: \"targetLineY\" must be a number, not text"},
        {"empty pool", packWithLevel([](json& l) { l["pool"] = json::array(); }),
         "p.json: level 1: \"pool\" must be a list of 1 to 26 shape keys"},
        {"unknown shape", packWithLevel([](json& l) { l["pool"][1] = "9"; }),
         "p.json: level 1: \"pool[1]\" must be a shape key: one of \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", "
         "\"8\", \"n1\", \"n2\", \"n3\", \"n4\", \"n5\""},
        {"drop delay too short", packWithLevel([](json& l) { l["dropDelayMs"] = 100; }),
         "p.json: level 1: \"dropDelayMs\" must be from 500 to 20000, not 100"},
        {"supply a fraction", packWithLevel([](json& l) { l["supply"] = 2.5; }),
         "p.json: level 1: \"supply\" must be a whole number, not 2.5"},
        {"supply too many", packWithLevel([](json& l) { l["supply"] = 1000; }),
         "p.json: level 1: \"supply\" must be from 1 to 99, not 1000"},
        {"two specials", packWithLevel([](json& l) { l["special"] = {"bomb", "turningBar"}; }),
         "p.json: level 1: \"special\" must be one of \"none\", \"turningBar\", \"sweepingBlock\", \"bomb\""},
        {"unknown blue form", packWithLevel([](json& l) { l["blueSquares"] = "sometimes"; }),
         "p.json: level 1: \"blueSquares\" must be one of \"none\", \"vanish\", \"vanishUncounted\""},
        {"blue form without a blue square", packWithLevel([](json& l) { l["blueSquares"] = "vanish"; }),
         "p.json: level 1: \"blueSquares\" needs a blue square (\"1\") in the pool"},
        {"bomb settings without a bomb", packWithLevel([](json& l) { l["bomb"] = {{"removedAtWin", true}}; }),
         "p.json: level 1: \"bomb\" is only for a level whose special is \"bomb\""},
        {"gate image of no gate", packWithLevel([](json& l) { l["gate"] = {{"image", "../../etc/passwd"}, {"width", 10}, {"height", 10}}; }),
         "p.json: level 1: \"gate.image\" must be one of \"level-1-instration.png\", \"level-3-text.png\", "
         "\"level-5-text.png\", \"level-11-text.png\", \"level-12-text.png\""},
        {"unknown hint", packWithLevel([](json& l) { l["hint"] = "balance_menu"; }),
         "p.json: level 1: \"hint\" must be one of \"level1Hint\", \"level2Hint\", \"level5Hint\", \"level12Hint\""},
        {"flag as a number", packWithLevel([](json& l) { l["cancelledTouchDrops"] = 1; }),
         "p.json: level 1: \"cancelledTouchDrops\" must be true or false, not a number"},
        {"unknown field", packWithLevel([](json& l) { l["gravity"] = 3; }),
         "p.json: level 1: \"gravity\" is no field of this format"},
        {"level not an object", packWithLevel([](json& l) { l = 7; }), "p.json: level 1: must be an object"},
        {"proof seed negative", packWithLevel([](json& l) { l["proof"] = {{"seed", -1}, {"inputs", ""}}; }),
         "p.json: level 1: \"proof.seed\" must be from 0 to 4294967295, not -1"},
        {"newer format", json{{"format", 2}, {"levels", "anything"}},
         "p.json: \"format\" is version 2, newer than this game reads (1): a newer game is needed"},
        {"format missing", json{{"id", "x"}}, "p.json: \"format\" is missing"},
        {"id with a slash", [] { json p = goodPack(); p["id"] = "../x"; return p; }(),
         "p.json: \"id\" must be letters, digits, '-' and '_' only"},
        {"name empty", [] { json p = goodPack(); p["name"] = ""; return p; }(), "p.json: \"name\" must not be empty"},
        {"name with a line break", [] { json p = goodPack(); p["name"] = "a\nb"; return p; }(),
         "p.json: \"name\" must not hold control characters"},
        {"no levels", [] { json p = goodPack(); p["levels"] = json::array(); return p; }(),
         "p.json: \"levels\" must be a list of 1 to 100 levels"},
        {"too many levels", [] { json p = goodPack(); p["levels"] = json(std::vector<json>(101, goodLevel())); return p; }(),
         "p.json: \"levels\" must be a list of 1 to 100 levels"},
        {"not an object", json::array({1, 2}), "p.json: is no level pack: it is not a JSON object"},
    };
    for (const Case& c : cases) {
        // Goes through text rather than handing over the JSON value, since text is what the reader
        // takes.
        PackRead read = parsePackText(c.pack.dump());
        EXPECT_FALSE(read.pack) << c.name;
        // The message is built only when the count is not 1. A list that is not empty then has at
        // least two faults, so the second one exists and is the unexpected one to show.
        ASSERT_EQ(read.faults.size(), 1u) << c.name << ": " << (read.faults.empty() ? "" : describeFault("p.json", read.faults[1]));
        EXPECT_EQ(describeFault("p.json", read.faults[0]), c.message) << c.name;
    }
}

// Faults come level by level. Within level 2, supply comes before special although the dumped text
// has its keys in alphabetical order, special first, so the order is the reader's own.
TEST(PackFile, EveryFaultOfEveryLevelIsKept) {
    json pack = goodPack();
    pack["levels"].push_back(goodLevel());
    pack["levels"][0]["base"] = 1;
    pack["levels"][1]["supply"] = 0;
    pack["levels"][1]["special"] = "dragon";
    PackRead read = parsePackText(pack.dump());
    ASSERT_EQ(read.faults.size(), 3u);
    EXPECT_EQ(read.faults[0].level, 1);
    EXPECT_EQ(read.faults[0].field, "base");
    EXPECT_EQ(read.faults[1].level, 2);
    EXPECT_EQ(read.faults[1].field, "supply");
    EXPECT_EQ(read.faults[2].field, "special");
}

TEST(PackFile, TextThatIsNoPackIsOneFaultOfTheFile) {
    // The row of brackets is well-formed JSON nested 100 deep, but still no pack. The last text is
    // given with its length, because a string made from a plain literal would end at the zero
    // byte.
    const std::string cases[] = {"", "not json", "{\"format\": 1,", std::string(100, '[') + std::string(100, ']'),
                                 std::string("{\"format\": 1, \"id\": \"a\0b\"}", 24)};
    for (const std::string& text : cases) {
        PackRead read = parsePackText(text);
        EXPECT_FALSE(read.pack) << text;
        ASSERT_EQ(read.faults.size(), 1u) << text;
        // Level 0 marks a fault of the file as a whole; real levels count from 1.
        EXPECT_EQ(read.faults[0].level, 0) << text;
    }
}

TEST(PackFile, OnlyARegularFileOfAtMostFourMebibytesIsRead) {
    harness::TempDir temp;
    const auto good = temp.path() / "good.json";
    std::ofstream(good) << goodPack().dump();
    EXPECT_TRUE(readPackFile(good).pack);

    const auto link = temp.path() / "link.json";
    // The link points to the pack that has just been read without trouble, so only its being a
    // link can be the reason for the refusal.
    std::filesystem::create_symlink(good, link);
    const auto fifo = temp.path() / "fifo.json";
    // Nothing opens the other end for writing, so a plain blocking open for reading would hang the
    // test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto large = temp.path() / "large.json";
    {
        // The block closes the stream, so the whole file is on disk before it is read.
        json pack = goodPack();
        pack["author"] = "";
        std::ofstream out(large);
        // Spaces after the value are allowed in JSON, so the text stays well formed and only its
        // size is wrong. It exceeds the limit by the length of the pack's own text.
        out << pack.dump() << std::string(kPackFileLimit, ' ');
    }
    const auto folder = temp.path() / "folder.json";
    std::filesystem::create_directory(folder);
    struct Case {
        std::filesystem::path path;
        std::string what;
    } cases[] = {
        {link, "is a symbolic link: a pack is read only from a regular file"},
        {fifo, "is not a regular file"},
        {folder, "is not a regular file"},
        {large, "is larger than 4 MiB"},
        {temp.path() / "none.json", "cannot be read: it is missing"},
    };
    for (const Case& c : cases) {
        PackRead read = readPackFile(c.path);  // a FIFO never blocks the read
        EXPECT_FALSE(read.pack) << c.path;
        ASSERT_EQ(read.faults.size(), 1u) << c.path;
        EXPECT_EQ(read.faults[0].what, c.what) << c.path;
    }
}

TEST(PackFile, WrittenPacksReadBackTheSame) {
    LevelPack pack = builtInPack();
    pack.id = "copy";
    // Gives one level a proof of two input lines, so that the seed and the line breaks within the
    // inputs make the trip too.
    pack.levels[3].proof = LevelProof{77, "wait 100\ntap 160 240\n"};
    const std::string text = writePackText(pack);
    PackRead read = parsePackText(text);
    ASSERT_TRUE(read.pack) << describeFault("copy", read.faults.front());
    // Writing the pack that was read must give the same text again, character for character.
    EXPECT_EQ(writePackText(*read.pack), text);
    ASSERT_TRUE(read.pack->levels[3].proof);
    EXPECT_EQ(read.pack->levels[3].proof->seed, 77u);
    // Equal texts alone would not reveal a field that the writer leaves out, since it would be
    // absent from both. So the rows are compared with the originals as well, the outline by its
    // size and the gate by whether there is one.
    for (std::size_t i = 0; i < pack.levels.size(); ++i) {
        const LevelRow& a = pack.levels[i].row;
        const LevelRow& b = read.pack->levels[i].row;
        EXPECT_EQ(a.pool, b.pool) << i;
        EXPECT_EQ(a.baseOutline.size(), b.baseOutline.size()) << i;
        EXPECT_EQ(a.bar.width, b.bar.width) << i;
        EXPECT_EQ(a.bomb.handlerDelayMs, b.bomb.handlerDelayMs) << i;
        EXPECT_EQ(a.hintScene, b.hintScene) << i;
        EXPECT_EQ(a.gate.has_value(), b.gate.has_value()) << i;
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Ties the notes to the reader: a change to either that makes the printed example unreadable fails
// here.
TEST(PackFile, TheExampleOfTheFormatsNotesReads) {
    std::ifstream in(std::filesystem::path(BRIMBLE_SOURCE_DIR) / "docs" / "levels.md");
    const std::string notes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Finds the first json block, so an example put above it in the notes would be tested in its
    // place.
    const auto begin = notes.find("```json\n");
    ASSERT_NE(begin, std::string::npos);
    const auto end = notes.find("```", begin + 8);
    // 8 is the length of the opening mark with its line break. With the mark at 100 and the
    // closing one at 500, the text taken starts at 108 and is 392 characters long.
    PackRead read = parsePackText(notes.substr(begin + 8, end - begin - 8));
    ASSERT_TRUE(read.pack) << describeFault("levels.md", read.faults.front());
    EXPECT_EQ(read.pack->levels[0].row.special, SpecialObjectKind::bomb);
    EXPECT_TRUE(read.pack->levels[0].row.bomb.removedAtWin);
}

}  // namespace
}  // namespace game
