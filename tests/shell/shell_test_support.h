#pragma once
// Helpers for the tests of the game around the play: tapping controls found in the state
// dump, and reading the sounds, scenes and saved files a run produced.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "harness/headless_game.h"
#include "engine/core/scene.h"

namespace shelltest {

inline constexpr double kFadeDoneMs = 400;  // a scene change with its fade is over by then

// No display of any kind: the window can never open, so whatever reaches stderr before
// the exit shows what was checked first.
inline const std::vector<std::pair<std::string, std::string>> kNoDisplay = {
    {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", ""}};

// Taps the centre of the first visible object showing `image`; fails when there is none.
inline void tapImage(harness::HeadlessGame& game, const std::string& image) {
    nlohmann::json object = game.findObject(image);
    ASSERT_FALSE(object.is_null()) << image << " is not on screen";
    game.tap(object["x"].get<float>(), object["y"].get<float>());
}

inline bool shows(harness::HeadlessGame& game, const std::string& image) {
    return !game.findObject(image).is_null();
}

inline int countShown(harness::HeadlessGame& game, const std::string& image) {
    int count = 0;
    const nlohmann::json state = game.state();
    for (const auto& o : state["objects"]) count += o.value("image", "") == image ? 1 : 0;
    return count;
}

inline std::vector<std::string> soundFiles(harness::HeadlessGame& game) {
    std::vector<std::string> files;
    for (const auto& e : game.trace("sound")) files.push_back(e["file"].get<std::string>());
    return files;
}

inline int countSounds(harness::HeadlessGame& game, const std::string& file) {
    int count = 0;
    for (const auto& f : soundFiles(game)) count += f == file ? 1 : 0;
    return count;
}

// Touches down on (x, y) and cancels the touch: the clicks this made, which are the clicks
// a control plays on touch-down (a cancelled touch is no release).
inline int clicksOnTouchDown(harness::HeadlessGame& game, float x, float y) {
    const int before = countSounds(game, "button_click.mp3");
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    game.run("down " + at + "\nwait 20\ncancel " + at + "\nwait 20");
    return countSounds(game, "button_click.mp3") - before;
}

inline std::vector<std::string> sceneNames(harness::HeadlessGame& game) {
    std::vector<std::string> names;
    for (const auto& e : game.trace("scene")) names.push_back(e["name"].get<std::string>());
    return names;
}

inline std::string currentScene(harness::HeadlessGame& game) { return game.engine().scenes().currentName(); }

inline nlohmann::json readJson(const std::filesystem::path& file) {
    return nlohmann::json::parse(harness::readFile(file), nullptr, false);
}

inline nlohmann::json gameData(harness::HeadlessGame& game) { return readJson(game.dataDir() / "gameData.txt"); }

inline harness::HeadlessGame::Options onDataDir(const std::filesystem::path& dataDir, std::string scene = "") {
    harness::HeadlessGame::Options options;
    options.dataDir = dataDir;
    options.scene = std::move(scene);
    return options;
}

}  // namespace shelltest
