/*
 * Checks the two ways of looking at the engine from outside: the JSON dump of its state and the
 * PNG shot of its frame. A small scene with known positions, a hidden image and a half transparent
 * group is the common subject, so the dump can be compared by value and the shot by single pixels.
 * The remaining tests cover how images, fonts and texts behave when a file is missing or broken or
 * a text changes.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine_fixture.h"
#include "engine/base/json_writer.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "engine/platform/assets.h"

namespace {

// Image sizes come before positions, so red.png is 40 by 20 at 50, 60. The blue piece ends up at
// 120, 30 with opacity 0.5 only if the group's offset and alpha are applied. The green image must
// not appear in the dump.
class LevelLike : public engine::Scene {
public:
    void create() override {
        engine().newImage(view(), "red.png", 40, 20, 50, 60);
        auto hidden = engine().newImage(view(), "green.png", 10, 10, 1, 1);
        hidden->isVisible = false;
        auto group = engine().newGroup(view());
        group->x = 100;
        group->y = 10;
        group->alpha = 0.5f;
        auto blue = engine().newImage(*group, "blue.png", 30, 30, 20, 20);
        blue->rotation = 15;
        blue->name = "bluePiece";
        auto text = engine().newText(view(), "Score", 160, 400, "DroidSans-Bold", 20, {1, 1, 1, 1});
        (void)text;
    }
    // Fills the dump's `level` section. The writer expects one complete value here, so the object
    // that is begun must also be ended.
    void levelState(engine::JsonWriter& out, engine::DumpOptions) const override {
        out.beginObject().field("number", 3).field("state", "gate").endObject();
    }
};

class StateTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng().scenes().registerScene("balance_level3", [] { return std::make_unique<LevelLike>(); });
    }
};

// Converts to RGBA32 first, whose bytes are red, green, blue, alpha in memory on every platform.
// Rows are found by `pitch`, since they may be padded beyond the width. The position is in pixels
// and is not checked, so callers must stay inside the surface. Only the converted copy is freed;
// `s` remains the caller's.
SDL_Color pixelAt(SDL_Surface* s, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    auto* p = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    SDL_Color c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
}

}  // namespace

TEST_F(StateTest, DumpListsVisibleObjectsInDrawingOrderInContentUnits) {
    eng().scenes().gotoScene("balance_level3", false);
    steps(3);
    nlohmann::json s = eng().dumpState();
    EXPECT_DOUBLE_EQ(s["timeMs"].get<double>(), 50);
    EXPECT_EQ(s["scene"], "balance_level3");
    EXPECT_TRUE(s["popup"].is_null());
    EXPECT_TRUE(s["alerts"].is_array());
    EXPECT_TRUE(s.contains("session"));
    EXPECT_EQ(s["level"]["number"], 3);

    const auto& objects = s["objects"];
    // Three of the five things the scene makes: the hidden image is left out, and the group shows
    // only through its child.
    ASSERT_EQ(objects.size(), 3u) << objects.dump(1);
    EXPECT_EQ(objects[0]["image"], "red.png");
    EXPECT_FLOAT_EQ(objects[0]["x"].get<float>(), 50);
    EXPECT_FLOAT_EQ(objects[0]["width"].get<float>(), 40);
    EXPECT_EQ(objects[1]["image"], "blue.png");
    EXPECT_EQ(objects[1]["name"], "bluePiece");
    EXPECT_FLOAT_EQ(objects[1]["x"].get<float>(), 120) << "the group's offset is applied";
    EXPECT_FLOAT_EQ(objects[1]["y"].get<float>(), 30);
    EXPECT_FLOAT_EQ(objects[1]["alpha"].get<float>(), 0.5f) << "the group's opacity is applied";
    EXPECT_FLOAT_EQ(objects[1]["angle"].get<float>(), 15);
    EXPECT_EQ(objects[2]["text"], "Score");
    EXPECT_GT(objects[2]["width"].get<float>(), 20) << "a text is measured";
    EXPECT_GT(objects[2]["height"].get<float>(), 10);
}

TEST_F(StateTest, DumpOutsideAnySceneHasNullSceneAndLevel) {
    nlohmann::json s = eng().dumpState();
    EXPECT_TRUE(s["scene"].is_null());
    EXPECT_TRUE(s["level"].is_null());
    EXPECT_TRUE(s["objects"].empty());
}

TEST_F(StateTest, GameAddsItsOwnSectionsThroughTheProvider) {
    // The provider is called inside the dump's outer object, so it writes a key and then a
    // complete value.
    eng().setStateProvider([](engine::JsonWriter& s) { s.key("session").beginObject().field("currentLevel", 4).endObject(); });
    EXPECT_EQ(eng().dumpState()["session"]["currentLevel"], 4);
}

TEST_F(StateTest, ShotDrawsTheFrameAndDenseOutputTakesTheDoubleSizeImages) {
    struct Case {
        float scale;
        int width, height;
        Uint8 blue;  // blue.png is full blue, its @2x twin half blue; there is no @3x or @4x
    };
    // At 1.5 the density rounds up to 2 and picks the @2x image. At 3 there is no @3x image, and
    // the expected 128 shows that the @2x one is used.
    const Case cases[] = {{1, 320, 480, 255}, {2, 640, 960, 128}, {1.5f, 480, 720, 128}, {3, 960, 1440, 128}};
    for (const auto& c : cases) {
        makeEngine(c.scale);
        // `makeEngine` replaces the engine, and the scene registered in `SetUp` went with the old
        // one.
        eng().scenes().registerScene("balance_level3", [] { return std::make_unique<LevelLike>(); });
        // Changed without a fade, so the frame drawn next already shows the scene at full
        // brightness.
        eng().scenes().gotoScene("balance_level3", false);
        EXPECT_EQ(eng().renderer().artDensity(), static_cast<int>(std::ceil(c.scale)));
        eng().render();
        auto file = temp_.path() / "shot.png";
        ASSERT_TRUE(eng().renderer().savePng(file));
        SDL_Surface* shot = IMG_Load(file.c_str());
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->w, c.width);
        EXPECT_EQ(shot->h, c.height);
        // Sample points are content units times the scale: at 1.5 the red image's centre at 50, 60
        // is pixel 75, 90. The blue piece is also read at its centre, which its rotation leaves in
        // place.
        SDL_Color red = pixelAt(shot, static_cast<int>(50 * c.scale), static_cast<int>(60 * c.scale));
        EXPECT_EQ(red.r, 255);
        EXPECT_EQ(red.g, 0);
        // The blue piece at half opacity over the black background.
        SDL_Color blue = pixelAt(shot, static_cast<int>(120 * c.scale), static_cast<int>(30 * c.scale));
        // Half of 255 or of 128 gives 127 or 64; the tolerance of 3 allows for rounding in
        // blending and scaling.
        EXPECT_NEAR(blue.b, c.blue / 2, 3) << c.scale;
        // The state dump names the image as the game gave it, whichever set drew it.
        const nlohmann::json objects = eng().dumpState()["objects"];
        EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [](const nlohmann::json& o) {
            return o.value("image", "") == "blue.png";
        })) << c.scale;
        SDL_Color background = pixelAt(shot, static_cast<int>(300 * c.scale), static_cast<int>(200 * c.scale));
        EXPECT_EQ(background.r + background.g + background.b, 0);
        SDL_FreeSurface(shot);
    }
}

TEST_F(StateTest, MissingImageIsAnAssetErrorNamingFileAndDirectory) {
    try {
        eng().newImage(eng().stage(), "count3.png", 10, 10);
        FAIL() << "no AssetError";
    } catch (const engine::AssetError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("count3.png"), std::string::npos) << what;
        EXPECT_NE(what.find(assets_.string()), std::string::npos) << what;
    }
    // The count is unchanged by the failed call, so no half-made image is left on the stage.
    EXPECT_EQ(eng().stage().numChildren(), 2u) << "only the scene view and the alert layer";
}

TEST(Fonts, GameFontResolvesToAnInstalledBoldFont) {
    std::string file = engine::Renderer::resolveFont("DroidSans-Bold");
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_NE(file.find("Bold"), std::string::npos) << file;
    // An unknown name still yields a font file, so a text can be drawn in a substitute.
    EXPECT_FALSE(engine::Renderer::resolveFont("No Such Font At All").empty());
}

TEST_F(StateTest, ChangedTextIsMeasuredAgainBeforeTheDump) {
    auto text = eng().newText(eng().stage(), "1", 100, 100, "DroidSans-Bold", 20);
    // Copied now, because `width` is measured afresh once the text has changed.
    float narrow = text->width;
    text->text = "1,000,000";
    auto objects = eng().dumpState()["objects"];
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_GT(objects[0]["width"].get<float>(), narrow * 4);
    text->size = 40;
    // `objects` is a copy of the earlier dump and still holds the height at size 20. Doubling the
    // size should double it, give or take the rounding of font metrics.
    EXPECT_NEAR(eng().dumpState()["objects"][0]["height"].get<float>(), objects[0]["height"].get<float>() * 2, 2);
}

TEST_F(StateTest, DownloadedImageIsShownOnlyWhenItDecodes) {
    auto good = temp_.path() / "tmp" / "spot.png";
    enginetest::writePng(good, 4, 4, 9, 9, 9);
    auto broken = temp_.path() / "tmp" / "broken.png";
    // The file has an image's name but a web page's content, so it can be refused only by trying
    // to decode it. The temporary stream closes at the end of the statement, before anything reads
    // the file.
    std::ofstream(broken) << "<html>not an image</html>";
    struct Case {
        std::filesystem::path file;
        bool shown;
    };
    const Case cases[] = {{good, true}, {broken, false}, {temp_.path() / "tmp" / "missing.png", false}, {"", false}};
    for (const auto& c : cases) {
        // Counted anew for each case, since an image that was shown stays on the stage.
        std::size_t before = eng().stage().numChildren();
        auto image = eng().newImageFromFile(eng().stage(), c.file, 50, 50, 100, 100);
        EXPECT_EQ(image != nullptr, c.shown) << c.file;
        EXPECT_EQ(eng().stage().numChildren(), before + (c.shown ? 1 : 0)) << c.file;
        if (image) {
            EXPECT_TRUE(std::filesystem::path(image->file).is_absolute());
            eng().render();  // draws from the absolute path, not the asset directory
        }
    }
}
