// One frame of a level in play (its backdrop, head-up display, texts and a stack of pieces)
// drawn by the game's renderer, against bare SDL drawing the same images at the same places
// with default texture settings on a software renderer of the same size, interleaved, at
// one and at two output pixels per content unit (the second draws the "@2x" images).
// "redrawn" forces the game to draw every frame; "steady" is the game's own path, which
// skips a frame whose picture did not change. "turning" turns every piece a little before
// each frame on both sides (pieces in flight), so that no turned picture can be kept from
// one frame to the next.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "level_game.h"
#include "engine/platform/assets.h"
#include "engine/render/renderer.h"
#include "game/content_size.h"

namespace {

constexpr int kLevel = 2;
constexpr int kPieces = 20;
constexpr const char* kPieceName = "benchPiece";
constexpr float kTurnPerFrame = 0.5f;

// The images of the state dump, drawn the plain way.
class BareFrame {
public:
    BareFrame(engine::Engine& engine, int width, int height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        const float ppu = static_cast<float>(width) / game::kContentWidth;
        const int density = engine.renderer().artDensity();
        const nlohmann::json dump = engine.dumpState();
        for (const auto& o : dump["objects"]) {
            if (!o.contains("image")) continue;
            const std::string file = engine.assets().resolve(o["image"].get<std::string>(), density).string();
            SDL_Texture*& texture = textures_[file];
            if (!texture) texture = IMG_LoadTexture(renderer_, file.c_str());
            const float w = o["width"].get<float>() * ppu, h = o["height"].get<float>() * ppu;
            draws_.push_back({texture, {o["x"].get<float>() * ppu - w / 2, o["y"].get<float>() * ppu - h / 2, w, h},
                              o["angle"].get<double>(), o.value("name", "") == kPieceName});
        }
    }
    ~BareFrame() {
        for (auto& [file, texture] : textures_) SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    void turnPieces(float degrees) {
        for (auto& d : draws_) {
            if (d.piece) d.angle += degrees;
        }
    }
    void draw() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const auto& d : draws_) SDL_RenderCopyExF(renderer_, d.texture, nullptr, &d.dst, d.angle, nullptr, SDL_FLIP_NONE);
        SDL_RenderPresent(renderer_);
    }
    std::size_t images() const { return draws_.size(); }

private:
    struct Draw {
        SDL_Texture* texture;
        SDL_FRect dst;
        double angle;
        bool piece;
    };
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<std::string, SDL_Texture*> textures_;
    std::vector<Draw> draws_;
};

// Pieces resting in rows on the level's field, as images the level shows.
std::vector<engine::DisplayObjectPtr> addPieces(engine::Engine& engine, game::LevelScene& scene) {
    std::vector<engine::DisplayObjectPtr> pieces;
    for (int i = 0; i < kPieces; ++i) {
        auto piece = engine.newImage(scene.view(), std::to_string(1 + i % 8) + ".png", 36, 32, 60 + (i % 5) * 50,
                                     380 - (i / 5) * 34);
        piece->rotation = static_cast<float>((i * 13) % 30 - 15);
        piece->name = kPieceName;
        pieces.push_back(piece);
    }
    return pieces;
}

void BM_LevelFrameAgainstBareSdl(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const bool redrawn = state.range(1) != 0;
    const bool turning = state.range(2) != 0;
    BenchLevel level(kLevel, 1, static_cast<float>(scale));
    engine::Engine& engine = level.engine();
    const auto pieces = addPieces(engine, level.scene());
    engine.render();  // textures loaded once, outside the timing
    BareFrame bare(engine, static_cast<int>(game::kContentWidth) * scale,
                   static_cast<int>(game::kContentHeight) * scale);
    bare.draw();
    SideBySide clock;
    for (auto _ : state) {
        if (turning) {
            for (const auto& piece : pieces) piece->rotation += kTurnPerFrame;
            bare.turnPieces(kTurnPerFrame);
        }
        clock.game([&] {
            if (redrawn) engine.renderer().invalidate();
            engine.render();
        });
        clock.bare([&] { bare.draw(); });
        benchmark::ClobberMemory();
    }
    clock.report(state);
    state.counters["images"] = static_cast<double>(bare.images());
}
BENCHMARK(BM_LevelFrameAgainstBareSdl)
    ->ArgNames({"scale", "redrawn", "turning"})
    ->Args({1, 1, 0})
    ->Args({2, 1, 0})
    ->Args({1, 0, 0})
    ->Args({2, 0, 0})
    ->Args({1, 0, 1})
    ->Args({2, 0, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
