// The window's first size on screens of every kind, and which image set it draws.
#include <gtest/gtest.h>

#include "engine/platform/assets.h"
#include "engine/render/renderer.h"
#include "engine/desktop/window_size.h"
#include "harness/temp_dir.h"

namespace {

constexpr engine::Size kContent{320, 480};

TEST(WindowSize, FillsMostOfTheScreenHeightAndTakesTheArtAtOrAboveItsScale) {
    harness::TempDir assetDir;
    engine::Assets assets(assetDir.path());
    const struct {
        int usableWidth, usableHeight;
        int width, height;
        int density;
    } cases[] = {
        {1920, 1080, 640, 960, 2},    // 2.025 units fit: whole multiples from 2 on
        {3840, 2160, 1280, 1920, 4},  // 4.05
        {2560, 1440, 640, 960, 2},    // 2.7
        {1080, 1920, 960, 1440, 3},   // a screen turned upright: 3.04
        {1366, 768, 400, 600, 2},     // 1.44: quarter steps below 2, drawn from the @2x art
        {1024, 768, 400, 600, 2},
        {1280, 1024, 560, 840, 2},    // 1.92: just short of double
        {800, 600, 320, 480, 1},      // 1.125
        {300, 200, 320, 480, 1},      // smaller than the content: never below it
        {0, 0, 320, 480, 1},          // no screen known
        {400, 5000, 320, 480, 1},     // a narrow screen limits by its width
    };
    for (const auto& c : cases) {
        const engine::WindowSize size = engine::fittedWindowSize(kContent, c.usableWidth, c.usableHeight);
        EXPECT_EQ(size.width, c.width) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_EQ(size.height, c.height) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_EQ(size.width * 3, size.height * 2) << "portrait, 2:3 like the content";
        engine::Renderer renderer(assets, kContent, size.width, size.height);
        EXPECT_EQ(renderer.artDensity(), c.density) << c.usableWidth << "x" << c.usableHeight;
    }
}

TEST(WindowSize, TheSmallerAxisOfAStretchedWindowPicksTheArt) {
    harness::TempDir assetDir;
    engine::Assets assets(assetDir.path());
    const struct {
        int width, height;
        int density;
    } cases[] = {
        {640, 960, 2},   {641, 960, 2},   {640, 961, 2},    {1200, 960, 2},   {640, 2000, 2},
        {320, 960, 1},   {960, 1440, 3},  {961, 1441, 4},   {1200, 1800, 4},  {1200, 1440, 3},
        {3000, 1800, 4}, {321, 1800, 2},
    };
    for (const auto& c : cases) {
        engine::Renderer renderer(assets, kContent, c.width, c.height);
        EXPECT_EQ(renderer.artDensity(), c.density) << c.width << "x" << c.height;
    }
}

TEST(WindowSize, FitsTheContentSizeItIsGiven) {
    const engine::WindowSize landscape = engine::fittedWindowSize({480, 320}, 1920, 1080);  // 3.0375 units fit
    EXPECT_EQ(landscape.width, 1440);
    EXPECT_EQ(landscape.height, 960);
}

}  // namespace
