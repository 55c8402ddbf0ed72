// Text sizes are remembered for the whole run and shared by every renderer: a remembered
// size must be exactly the size a fresh measurement gives, whatever else was measured in
// between, however many texts came before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/assets.h"
#include "engine/render/renderer.h"
#include "harness/temp_dir.h"

namespace {

struct Sample {
    std::string text, font;
    float size;
};

// Texts the game measures (the level clock, the supply count, a two-line message) in the
// game's font, one it does not name exactly, and sizes a size apart.
const std::vector<Sample>& samples() {
    static const std::vector<Sample> list = {
        {"0:59", "DroidSans-Bold", 16}, {"1:00", "DroidSans-Bold", 16}, {"0:59", "DroidSans-Bold", 17},
        {"0:59", "DejaVu Sans", 16},    {"3 / 12", "DroidSans-Bold", 18}, {"two\nlines", "DroidSans-Bold", 16},
        {"", "DroidSans-Bold", 16},     {"W", "DroidSans-Bold", 0.5f},
    };
    return list;
}

TEST(TextMeasure, ARememberedSizeIsTheSizeOfAFreshMeasurement) {
    harness::TempDir assetDir;
    engine::Assets assets(assetDir.path());
    std::vector<engine::Vec2> first;
    {
        engine::Renderer renderer(assets, {320, 480}, 320, 480);
        for (const Sample& s : samples()) first.push_back(renderer.measureText(s.text, s.font, s.size));
    }
    // Another renderer (the next level's, the next test's), then after so many other texts
    // that the remembered sizes were let go at least once.
    engine::Renderer again(assets, {320, 480}, 640, 960);
    for (int i = 0; i < 3000; ++i) again.measureText(std::to_string(i), "DroidSans-Bold", 16);
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < samples().size(); ++i) {
            const Sample& s = samples()[i];
            const engine::Vec2 size = again.measureText(s.text, s.font, s.size);
            EXPECT_EQ(size.x, first[i].x) << '"' << s.text << "\" " << s.font << ' ' << s.size;
            EXPECT_EQ(size.y, first[i].y) << '"' << s.text << "\" " << s.font << ' ' << s.size;
        }
    }
}

TEST(TextMeasure, TextFontAndSizeEachMakeADifferentSize) {
    harness::TempDir assetDir;
    engine::Assets assets(assetDir.path());
    engine::Renderer renderer(assets, {320, 480}, 320, 480);
    const engine::Vec2 clock = renderer.measureText("0:59", "DroidSans-Bold", 16);
    EXPECT_GT(clock.x, 0);
    EXPECT_GT(clock.y, 0);
    EXPECT_LT(clock.x, renderer.measureText("0:59:59", "DroidSans-Bold", 16).x);
    EXPECT_LT(clock.x, renderer.measureText("0:59", "DroidSans-Bold", 32).x);
    EXPECT_LT(clock.y, renderer.measureText("0:59\n0:58", "DroidSans-Bold", 16).y);
    EXPECT_EQ(renderer.measureText("", "DroidSans-Bold", 16).x, 0);
}

}  // namespace
