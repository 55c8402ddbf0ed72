// Which image set an output draws: the smallest at or above its pixels per unit, and the
// next lower set that exists when a denser one is missing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/platform/assets.h"
#include "harness/temp_dir.h"

namespace {

TEST(ArtDensity, TakesTheSmallestSetAtOrAboveThePixelsPerUnit) {
    const struct {
        float pixelsPerUnit;
        int density;
    } cases[] = {
        {0.5f, 1}, {1, 1},     {1.0004f, 1},  // a whole multiple up to rounding keeps its set
        {1.01f, 2}, {1.5f, 2}, {2, 2},        {2.7f, 3}, {3, 3},
        {3.04f, 4}, {3.75f, 4}, {4, 4},       {6, 4},  // nothing denser than @4x
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Assets::artDensity(c.pixelsPerUnit), c.density) << c.pixelsPerUnit;
}

TEST(ArtDensity, FallsBackToTheNextLowerSetThatExists) {
    harness::TempDir dir;
    for (const char* file : {"card.png", "card@2x.png", "card@4x.png", "plain.png", "tall@3x.png", "tall.png"})
        std::ofstream(dir.path() / file) << "x";
    const engine::Assets assets(dir.path());
    const struct {
        const char* name;
        int density;
        const char* file;
    } cases[] = {
        {"card.png", 1, "card.png"},   {"card.png", 2, "card@2x.png"}, {"card.png", 3, "card@2x.png"},
        {"card.png", 4, "card@4x.png"}, {"plain.png", 4, "plain.png"}, {"plain.png", 2, "plain.png"},
        {"tall.png", 4, "tall@3x.png"}, {"tall.png", 2, "tall.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(assets.resolve(c.name, c.density), dir.path() / c.file) << c.name << " at " << c.density;
    }
    EXPECT_THROW(assets.resolve("missing.png", 4), engine::AssetError);
}

}  // namespace
