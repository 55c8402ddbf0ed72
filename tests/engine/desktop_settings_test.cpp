// The desktop edition's own settings file, and the keys that switch full screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/desktop/desktop_settings.h"
#include "engine/desktop/window_mode.h"
#include "harness/temp_dir.h"

namespace {

TEST(DesktopSettings, RemembersFullScreenAndKeepsMembersItDoesNotKnow) {
    harness::TempDir dir;
    const auto file = dir.path() / engine::kDesktopSettingsFile;
    EXPECT_FALSE(engine::loadDesktopSettings(file).fullscreen) << "no file: a window";

    ASSERT_TRUE(engine::saveDesktopSettings(file, {true}));
    EXPECT_TRUE(engine::loadDesktopSettings(file).fullscreen);
    ASSERT_TRUE(engine::saveDesktopSettings(file, {false}));
    EXPECT_FALSE(engine::loadDesktopSettings(file).fullscreen);

    std::ofstream(file) << R"({"fullscreen": true, "fromANewerBuild": [1, 2]})";
    ASSERT_TRUE(engine::saveDesktopSettings(file, {false}));
    const auto saved = nlohmann::json::parse(harness::readFile(file));
    EXPECT_EQ(saved["fromANewerBuild"], nlohmann::json::array({1, 2}));
    EXPECT_EQ(saved["fullscreen"], false);
}

TEST(DesktopSettings, ABrokenOrStrangeFileMeansTheDefaultsAndIsMendedOnSave) {
    harness::TempDir dir;
    const auto file = dir.path() / engine::kDesktopSettingsFile;
    for (const char* text : {"", "{", "not json", "[true]", R"({"fullscreen": "yes"})", R"({"fullscreen": 1})", "null"}) {
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_FALSE(engine::loadDesktopSettings(file).fullscreen) << text;
    }
    ASSERT_TRUE(engine::saveDesktopSettings(file, {true}));
    EXPECT_TRUE(engine::loadDesktopSettings(file).fullscreen);
}

TEST(DesktopSettings, ADirectoryInItsPlaceIsMovedAsideAndAFreshFileWritten) {
    harness::TempDir dir;
    const auto file = dir.path() / "desktop.json";
    std::filesystem::create_directory(file);
    std::ofstream(file / "notes.txt") << "mine";
    ASSERT_TRUE(engine::saveDesktopSettings(file, {true}));
    EXPECT_TRUE(engine::loadDesktopSettings(file).fullscreen);
    EXPECT_EQ(harness::readFile(dir.path() / "desktop.json.damaged" / "notes.txt"), "mine");
}

TEST(DesktopSettings, AnUnwritablePlaceKeepsNothingAndSaysSo) {
    harness::TempDir dir;
    EXPECT_FALSE(engine::saveDesktopSettings(dir.path() / "no-such-dir" / engine::kDesktopSettingsFile, {true}));
}

TEST(FullScreenKeys, F11AndAltEnterSwitchAndNothingElseDoes) {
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
        SDL_KeyboardEvent e{};
        e.type = SDL_KEYDOWN;
        e.keysym.sym = c.key;
        e.keysym.mod = c.mod;
        EXPECT_EQ(engine::isFullscreenKey(e), c.toggles) << SDL_GetKeyName(c.key) << " mod " << c.mod;
    }
}

}  // namespace
