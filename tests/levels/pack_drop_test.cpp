// A pack file dropped on the window: imported, refused with its fault, refused for a
// built-in id, and asked about before it replaces the player's own pack of its id.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ui/alerts.h"
#include "engine/ui/ui.h"
#include "harness/headless_game.h"
#include "harness/temp_dir.h"

namespace {

// Drives a game without a window through file drops and checks both what the player is told and
// what lands in the data folder. A test writes a pack into one temporary folder, drops it, reads
// the front alert and answers it by script before the next drop. The id and name are pasted into
// the JSON unescaped, so they must hold no quotes or backslashes.
std::string packText(const std::string& id, const std::string& name) {
    return R"({"format": 1, "id": ")" + id + R"(", "name": ")" + name +
           R"(", "levels": [{"base": 70, "bottomLineY": 300, "targetLineY": 150, "pool": ["2"]}]})";
}

// Reads raw bytes, white space included; a file that cannot be opened gives an empty string.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PackDrop : public ::testing::Test {
protected:
    harness::TempDir files_;
    harness::TempDir data_;
    // Must stay below data_: members are built in order of declaration, and the game takes its
    // data folder from there.
    harness::HeadlessGame game_{harness::HeadlessGame::Options{.dataDir = data_.path()}};

    std::filesystem::path write(const std::string& name, const std::string& text) {
        std::ofstream(files_.path() / name, std::ios::binary) << text;
        return files_.path() / name;
    }
    // The drop is only posted to the engine, so the script then runs 50 ms of game time for it to
    // be handled.
    void drop(const std::filesystem::path& file) {
        game_.app().engine().postFileDrop(file.string());
        game_.run("wait 50\n");
    }
    std::string frontAlert() {
        const auto open = game_.ctx().ui.alerts().open();
        // With no alert open this gives "", so a missing alert shows up as a failed comparison.
        return open.empty() ? "" : open.back().title + ": " + open.back().message;
    }
    std::filesystem::path imported(const std::string& id) const { return data_.path() / "levels" / (id + ".json"); }
};

TEST_F(PackDrop, AGoodPackIsCopiedInAsItWasWritten) {
    game_.run("wait 1500\n");
    const auto file = write("mine.json", packText("mine", "Mine"));
    drop(file);
    EXPECT_EQ(frontAlert(), "Imported: \"Mine\" is in More Levels now.");
    EXPECT_EQ(readAll(imported("mine")), readAll(file));
}

TEST_F(PackDrop, TheSameIdAsksAndReplacesOnlyWhenTold) {
    game_.run("wait 1500\n");
    drop(write("first.json", packText("mine", "First")));
    // Closes the "Imported" notice, so the next front alert belongs to the second drop.
    game_.run("alert 1\nwait 50\n");
    const auto second = write("second.json", packText("mine", "Second"));
    drop(second);
    EXPECT_EQ(frontAlert(), "Replace?: You have a level pack of the id \"mine\". Replace it with \"Second\"?");
    game_.run("alert 2\nwait 50\n");  // Cancel
    // The file is looked up by the pack's id, though it was dropped as first.json.
    EXPECT_NE(readAll(imported("mine")).find("First"), std::string::npos);
    drop(second);
    game_.run("alert 1\nwait 50\n");  // Replace
    EXPECT_EQ(frontAlert(), "Imported: \"Second\" is in More Levels now.");
    EXPECT_EQ(readAll(imported("mine")), readAll(second));
}

TEST_F(PackDrop, AMalformedPackOrTheBuiltInIdIsRefused) {
    game_.run("wait 1500\n");
    const auto broken = write("broken.json", "{\"format\": 1");
    drop(broken);
    EXPECT_EQ(frontAlert(), "Not Imported: " + broken.string() + ": is no level pack: it is not JSON");
    game_.run("alert 1\nwait 50\n");
    drop(write("brimble.json", packText("brimble", "Mine")));
    EXPECT_EQ(frontAlert(), "Not Imported: A level pack of the id \"brimble\" comes with the game.");
    // Neither refusal may leave even the folder behind.
    EXPECT_FALSE(std::filesystem::exists(data_.path() / "levels"));
}

}  // namespace
