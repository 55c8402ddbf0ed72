#pragma once
// Driving the level editor by script through the real binary: the way in from the main
// menu, taps and drags at its controls found by their dump ids, and the dumps read back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/levels/pack_file.h"
#include "harness/headless_game.h"
#include "harness/state_dumps.h"
#include "harness/temp_dir.h"

namespace editor_test {

using nlohmann::json;

// A place on the screen (content units).
struct At {
    int x, y;
};

inline std::string tap(At at, int times = 1) {
    std::string out;
    for (int i = 0; i < times; ++i) out += "tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nwait 50\n";
    return out;
}

// From the main menu through MORE LEVELS to the pack list, and on through MY LEVELS to the
// editor.
inline const std::string kOpenPackList = "wait 1500\ntap 118 160\nwait 1500\n";
inline const std::string kOpenEditor = kOpenPackList + "tap 160 462\nwait 1500\n";

class LevelEditor : public ::testing::Test {
protected:
    void SetUp() override { settings_ = harness::writeTestSettings(temp_.path() / "links.json"); }
    std::filesystem::path data() const { return temp_.path() / "data"; }
    std::filesystem::path myLevels() const { return data() / "levels" / "my-levels.json"; }

    // Runs the script headless; every `state -` of it, in order.
    std::vector<json> run(const std::string& script) {
        last_ = harness::runBrimble({"--headless", "--data-dir", data().string(), "--settings", settings_.string(),
                                     "--seed", "3", "--script", "-"},
                                    script);
        EXPECT_EQ(last_.exitCode, 0) << last_.err;
        return harness::readStateDumps(last_.out);
    }

    // Where the editor, freshly opened, shows each control and grip, by its dump id
    // ("baseButton", "targetLineHandle"): read once from its dump, in a data directory of
    // its own, the same for every test.
    static At at(const std::string& id) {
        static const std::map<std::string, At> places = [] {
            std::map<std::string, At> found;
            const harness::TempDir temp;
            const auto settings = harness::writeTestSettings(temp.path() / "links.json");
            const auto result = harness::runBrimble({"--headless", "--data-dir", (temp.path() / "data").string(),
                                                     "--settings", settings.string(), "--script", "-"},
                                                    kOpenEditor + "state -\n");
            if (result.exitCode != 0) return found;
            const json state = json::parse(result.out);
            for (const json& o : state["objects"]) {
                const std::string name = o.value("button", o.value("name", ""));
                if (!name.empty() && o.contains("x")) found[name] = At{static_cast<int>(std::lround(o["x"].get<double>())), static_cast<int>(std::lround(o["y"].get<double>()))};
            }
            return found;
        }();
        const auto place = places.find(id);
        EXPECT_NE(place, places.end()) << id << " is not on the editor's screen";
        return place == places.end() ? At{-1, -1} : place->second;
    }
    static std::string tap(const std::string& id, int times = 1) { return editor_test::tap(at(id), times); }
    static std::string tap(At place, int times = 1) { return editor_test::tap(place, times); }

    static const json* object(const json& state, const std::string& key, const std::string& id) {
        for (const json& o : state["objects"]) {
            if (o.value(key, "") == id) return &o;
        }
        return nullptr;
    }
    static bool hasButton(const json& state, const std::string& id) { return object(state, "button", id) != nullptr; }
    game::PackRead readMyLevels() const { return game::readPackFile(myLevels()); }

    harness::TempDir temp_;
    std::filesystem::path settings_;
    harness::ProcessResult last_;
};

}  // namespace editor_test
