// The desktop edition's own settings file, and the keys that switch full screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/desktop/desktop_settings.h"
#include "engine/desktop/window_mode.h"
#include "harness/temp_dir.h"

namespace {

// Saves and loads go through the same path in turn, so each check reads what the save just before
// it left there. The order matters: the missing file has to be read before the first save creates
// it.
TEST(DesktopSettings, RemembersFullScreenAndKeepsMembersItDoesNotKnow) {
    harness::TempDir dir;
    const auto file = dir.path() / engine::kDesktopSettingsFile;
    EXPECT_FALSE(engine::loadDesktopSettings(file).fullscreen) << "no file: a window";

    ASSERT_TRUE(engine::saveDesktopSettings(file, {true}));
    EXPECT_TRUE(engine::loadDesktopSettings(file).fullscreen);
    // Saving false over true shows that the value is read back, not just that a file exists.
    ASSERT_TRUE(engine::saveDesktopSettings(file, {false}));
    EXPECT_FALSE(engine::loadDesktopSettings(file).fullscreen);

    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // save reads it. The save has to change one member in place: true becomes false and the array
    // stays.
    std::ofstream(file) << R"({"fullscreen": true, "fromANewerBuild": [1, 2]})";
    ASSERT_TRUE(engine::saveDesktopSettings(file, {false}));
    const auto saved = nlohmann::json::parse(harness::readFile(file));
    EXPECT_EQ(saved["fromANewerBuild"], nlohmann::json::array({1, 2}));
    EXPECT_EQ(saved["fullscreen"], false);
}

TEST(DesktopSettings, ABrokenOrStrangeFileMeansTheDefaultsAndIsMendedOnSave) {
    harness::TempDir dir;
    const auto file = dir.path() / engine::kDesktopSettingsFile;
    // Besides empty and cut-off text, the list holds valid JSON of the wrong shape: an array,
    // null, and a member that is a string or a number. A 1 does not count as true.
    for (const char* text : {"", "{", "not json", "[true]", R"({"fullscreen": "yes"})", R"({"fullscreen": 1})", "null"}) {
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_FALSE(engine::loadDesktopSettings(file).fullscreen) << text;
    }
    // The file now holds null, the last text of the loop, so this save starts from valid JSON that
    // has no members to keep.
    ASSERT_TRUE(engine::saveDesktopSettings(file, {true}));
    EXPECT_TRUE(engine::loadDesktopSettings(file).fullscreen);
}

TEST(DesktopSettings, ADirectoryInItsPlaceIsMovedAsideAndAFreshFileWritten) {
    harness::TempDir dir;
    const auto file = dir.path() / "desktop.json";
    std::filesystem::create_directory(file);
    // A file inside makes the directory non-empty, so its contents would be lost if the save
    // deleted it instead of renaming it.
    std::ofstream(file / "notes.txt") << "mine";
    ASSERT_TRUE(engine::saveDesktopSettings(file, {true}));
    EXPECT_TRUE(engine::loadDesktopSettings(file).fullscreen);
    EXPECT_EQ(harness::readFile(dir.path() / "desktop.json.damaged" / "notes.txt"), "mine");
}

TEST(DesktopSettings, AnUnwritablePlaceKeepsNothingAndSaysSo) {
    harness::TempDir dir;
    // The parent directory does not exist, and the save reports false instead of creating it.
    EXPECT_FALSE(engine::saveDesktopSettings(dir.path() / "no-such-dir" / engine::kDesktopSettingsFile, {true}));
}

// A directory in the file's place, and a ".damaged" directory beside it that holds
// something: the file can neither be moved aside nor written.
TEST(DesktopSettingsKeeper, AFileThatCanNeitherBeMovedAsideNorWrittenIsToldOncePerRun) {
    harness::TempDir dir;
    const auto file = dir.path() / engine::kDesktopSettingsFile;
    std::filesystem::create_directory(file);
    std::ofstream(file / "notes.txt") << "mine";
    // This takes the name that the settings directory would be moved to, and the file put in it
    // below keeps a rename from replacing it.
    std::filesystem::create_directory(dir.path() / "desktop.json.damaged");
    std::ofstream(dir.path() / "desktop.json.damaged" / "older.txt") << "older";
    const auto countOf = [](const std::string& text, const std::string& line) {
        std::size_t count = 0;
        for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
        return count;
    };
    const std::string told = "cannot save " + file.string() + "; the window's full-screen choice holds for this run only\n";

    // Each pass builds a new keeper, which stands for a new start of the program. The second pass
    // must print the message again, so having told it belongs to the keeper and not to the
    // process.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        engine::DesktopSettingsKeeper keeper(file);
        testing::internal::CaptureStderr();
        for (bool fullscreen : {true, false, true}) keeper.rememberFullscreen(fullscreen);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countOf(said, told), 1u) << said;
        // Counting bare newlines also catches a line with different wording, which the count above
        // would miss.
        EXPECT_EQ(countOf(said, "\n"), 1u) << "one line, not one a save: " << said;
    }
    EXPECT_EQ(harness::readFile(file / "notes.txt"), "mine");
    EXPECT_EQ(harness::readFile(dir.path() / "desktop.json.damaged" / "older.txt"), "older");
    EXPECT_EQ(harness::namesIn(dir.path()), (std::vector<std::string>{"desktop.json", "desktop.json.damaged"}))
        << "no temporary file left behind";

    // With the way clear again the next save keeps the choice, and says nothing.
    std::filesystem::remove_all(dir.path() / "desktop.json.damaged");
    // The settings path is still a directory here, but its ".damaged" name is free, so the save
    // can move it aside and write the file.
    engine::DesktopSettingsKeeper keeper(file);
    testing::internal::CaptureStderr();
    keeper.rememberFullscreen(true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(engine::loadDesktopSettings(file).fullscreen);
}

TEST(FullScreenKeys, F11AndAltEnterSwitchAndNothingElseDoes) {
    // Enter needs Alt, from either side and on the keypad too, while F11 switches even with Shift
    // held. Alt with another key does nothing.
    const struct {
        SDL_Keycode key;
        Uint16 mod;
        bool toggles;
    } cases[] = {
        {SDLK_F11, KMOD_NONE, true},   {SDLK_F11, KMOD_LSHIFT, true},  {SDLK_RETURN, KMOD_LALT, true},
        {SDLK_RETURN, KMOD_RALT, true}, {SDLK_KP_ENTER, KMOD_LALT, true}, {SDLK_RETURN, KMOD_NONE, false},
        {SDLK_RETURN, KMOD_LCTRL, false}, {SDLK_F10, KMOD_NONE, false}, {SDLK_ESCAPE, KMOD_LALT, false},
        {SDLK_SPACE, KMOD_LALT, false},
    };
    for (const auto& c : cases) {
        // Zeroed first, so that the fields the test leaves unset, such as the repeat count, are
        // the same for each case.
        SDL_KeyboardEvent e{};
        e.type = SDL_KEYDOWN;
        e.keysym.sym = c.key;
        e.keysym.mod = c.mod;
        EXPECT_EQ(engine::isFullscreenKey(e), c.toggles) << SDL_GetKeyName(c.key) << " mod " << c.mod;
    }
}

}  // namespace
