// A frame is drawn only when the picture changes: every visible change of the display
// tree draws, an idle step does not, and a skipped frame leaves the last picture intact.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "engine/scene/transitions.h"

namespace {

// A scene-less stage: a group holding an image, a text and a rectangle.
class FrameSkipTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        build();
    }

    void build() {
        group = eng().newGroup(eng().scenes().view());
        image = eng().newImage(*group, "red.png", 40, 20, 50, 60);
        text = eng().newText(*group, "Score", 160, 400, "DroidSans-Bold", 20, {1, 1, 1, 1});
        rect = eng().newRect(*group, 200, 200, 30, 30, {0, 0, 1, 1});
    }

    SDL_Color shotPixel(int x, int y) {
        auto file = temp_.path() / "frame.png";
        EXPECT_TRUE(eng().renderer().savePng(file));
        SDL_Surface* shot = IMG_Load(file.c_str());
        EXPECT_NE(shot, nullptr);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        auto* p = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        SDL_Color c{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(shot);
        return c;
    }

    engine::GroupPtr group;
    engine::ImagePtr image;
    engine::TextPtr text;
    engine::RectPtr rect;
};

TEST_F(FrameSkipTest, AnUnchangedFrameIsNotDrawnAgain) {
    EXPECT_TRUE(eng().render()) << "the first frame draws";
    EXPECT_FALSE(eng().render()) << "the same picture again";
    steps(30);
    EXPECT_FALSE(eng().render()) << "steps in which nothing visible changed";
    group->setCamera({0, 0});
    EXPECT_FALSE(eng().render()) << "a camera that shows everything where it was";
}

TEST_F(FrameSkipTest, EveryVisibleChangeDrawsTheNextFrame) {
    struct Case {
        std::string what;
        std::function<void()> change;
    };
    const std::vector<Case> cases{
        {"an image moved", [this] { image->x += 0.25f; }},
        {"an image turned", [this] { image->rotation = 10; }},
        {"an image faded", [this] { image->alpha = 0.5f; }},
        {"an image scaled", [this] { image->xScale = 2; }},
        {"an image's file", [this] { image->file = "green.png"; }},
        {"an image hidden", [this] { image->isVisible = false; }},
        {"an image removed", [this] { image->removeSelf(); }},
        {"a text changed", [this] { text->text = "Scored"; }},
        {"a text recoloured", [this] { text->color = {1, 0, 0, 1}; }},
        {"a text resized", [this] { text->size = 22; }},
        {"a rectangle refilled", [this] { rect->fill = {0, 1, 0, 1}; }},
        {"a rectangle's outline", [this] { rect->strokeWidth = 2, rect->stroke = {1, 1, 1, 1}; }},
        {"a rectangle rounded", [this] { rect->cornerRadius = 5; }},
        {"a group moved", [this] { group->y = 5; }},
        {"a group faded", [this] { group->alpha = 0.2f; }},
        {"a group's camera moved", [this] { group->setCamera({0, -3}); }},
        {"the drawing order", [this] { image->toFront(); }},
        {"an object appeared",
         [this] { eng().newImage(eng().scenes().view(), "blue.png", 10, 10, 5, 5); }},
        {"the output resized", [this] { eng().renderer().resize(640, 960); }},
        {"the output lost its picture", [this] { eng().renderer().invalidate(); }},
    };
    for (const auto& c : cases) {
        makeEngine();
        build();
        ASSERT_TRUE(eng().render());
        ASSERT_FALSE(eng().render());
        c.change();
        EXPECT_TRUE(eng().render()) << c.what;
        EXPECT_FALSE(eng().render()) << c.what << ": drawn once, then steady";
    }
}

// A resting stack creeps: its pieces move and turn by far less than a pixel a step. That
// draws nothing until the creep since the last drawn frame could be seen.
TEST_F(FrameSkipTest, AnImageCreepingByLessThanCanBeSeenDrawsOnlyOnceItShows) {
    const float pixel = 1.0f / eng().renderer().pixelsPerUnitX();
    struct Case {
        std::string what;
        std::function<void()> creep;
        int stepsUntilSeen;  // the creep each step adds up to a visible change after this many
    };
    const std::vector<Case> cases{
        {"across", [&] { image->x += pixel * 0.012f; }, 5},
        {"downward", [&] { image->y += pixel * 0.03f; }, 2},
        {"turning", [&] { image->rotation += 0.003f; }, 7},
    };
    for (const auto& c : cases) {
        makeEngine();
        build();
        ASSERT_TRUE(eng().render());
        for (int step = 1; step < c.stepsUntilSeen; ++step) {
            c.creep();
            EXPECT_FALSE(eng().render()) << c.what << ", step " << step;
        }
        c.creep();
        EXPECT_TRUE(eng().render()) << c.what << ": the creep adds up and shows";
        EXPECT_FALSE(eng().render()) << c.what;
    }
}

TEST_F(FrameSkipTest, ATransitionDrawsEveryStepUntilItEnds) {
    ASSERT_TRUE(eng().render());
    engine::TweenSpec tween;
    tween.x = 150.0f;
    tween.timeMs = 100;
    eng().transitions().to(image, tween);
    for (int i = 0; i < 6; ++i) {
        eng().step();
        EXPECT_TRUE(eng().render()) << "step " << i;
    }
    steps(3);
    eng().render();
    EXPECT_FALSE(eng().render()) << "the tween is over";
}

TEST_F(FrameSkipTest, ASkippedFrameKeepsTheLastPictureForAShot) {
    ASSERT_TRUE(eng().render());
    ASSERT_FALSE(eng().render());
    SDL_Color red = shotPixel(50, 60);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g + red.b, 0);
    SDL_Color blue = shotPixel(200, 200);
    EXPECT_EQ(blue.b, 255);
}

TEST_F(FrameSkipTest, AnImageFileIsLookedUpOnceNotOnEveryFrame) {
    ASSERT_TRUE(eng().render());
    std::filesystem::remove(assets_ / "red.png");
    image->x = 70;
    EXPECT_NO_THROW(EXPECT_TRUE(eng().render())) << "drawn from the texture loaded before";
    EXPECT_EQ(shotPixel(70, 60).r, 255);
}

// Opaque images skip blending; images with see-through pixels and faded ones still blend.
TEST_F(FrameSkipTest, BlendingStaysWhereThePictureNeedsIt) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 0));  // see-through left half
    SDL_Rect right{4, 0, 4, 8};
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, (assets_ / "half.png").c_str()), 0);
    SDL_FreeSurface(s);

    makeEngine();
    auto& view = eng().scenes().view();
    eng().newImage(view, "red.png", 80, 80, 100, 100);
    eng().newImage(view, "half.png", 80, 80, 100, 100);
    auto faded = eng().newImage(view, "blue.png", 40, 40, 250, 100);
    faded->alpha = 0.5f;
    eng().newImage(view, "red.png", 40, 40, 250, 200);
    ASSERT_TRUE(eng().render());
    SDL_Color left = shotPixel(70, 100), rightHalf = shotPixel(130, 100);
    EXPECT_EQ(left.r, 255) << "the red below shows through";
    EXPECT_EQ(left.g, 0);
    EXPECT_EQ(rightHalf.g, 255);
    EXPECT_EQ(rightHalf.r, 0);
    EXPECT_NEAR(shotPixel(250, 100).b, 128, 3) << "a faded opaque image over black";
    EXPECT_EQ(shotPixel(250, 200).r, 255) << "an opaque image at full opacity";
}

}  // namespace
