#pragma once
// A bare engine, headless, over a small asset directory of plain coloured images made
// for the test, in a fresh temporary directory.
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "harness/temp_dir.h"
#include "engine/ui/ui.h"
#include "harness/headless_game.h"

namespace enginetest {

// Writes a solid PNG of w x h pixels.
inline void writePng(const std::filesystem::path& file, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << file;
    SDL_FreeSurface(s);
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets_ = temp_.path() / "assets";
        std::filesystem::create_directories(assets_);
        writePng(assets_ / "red.png", 8, 8, 255, 0, 0);
        writePng(assets_ / "green.png", 8, 8, 0, 255, 0);
        writePng(assets_ / "blue.png", 8, 8, 0, 0, 255);
        writePng(assets_ / "blue@2x.png", 16, 16, 0, 0, 128);
        makeEngine();
    }

    void makeEngine(float scale = 1) {
        ui_.reset();
        engine_.reset();
        engine::EngineOptions o;
        o.headless = true;
        o.assetDir = assets_;
        o.documentsDir = temp_.path() / "data";
        o.tempDir = temp_.path() / "tmp";
        o.seed = 1;
        o.contentSize = {320, 480};  // the game's, which the tests' places assume
        o.scale = scale;
        engine_ = std::make_unique<engine::Engine>(o);
        ui_ = std::make_unique<engine::Ui>(*engine_);
    }

    engine::Engine& eng() { return *engine_; }
    engine::Ui& ui() { return *ui_; }

    void steps(int n) {
        for (int i = 0; i < n; ++i) engine_->step();
    }

    // Posts a touch and runs the step that delivers it.
    void touch(engine::TouchPhase phase, float x, float y) {
        engine_->postTouch(phase, x, y);
        engine_->step();
    }

    harness::TempDir temp_;
    std::filesystem::path assets_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Ui> ui_;  // the alerts and the focus ring, as the game has them
};

}  // namespace enginetest
