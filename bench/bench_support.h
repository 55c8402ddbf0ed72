#pragma once
// Shared by the benchmark programs: a headless engine in a scratch directory, and the
// side-by-side timer that makes every program print its own ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/engine.h"
#include "game/content_size.h"

class ScratchEngine {
public:
    explicit ScratchEngine(float scale = 1) {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimble-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
        dir_ = pattern;
        engine::EngineOptions options;
        options.headless = true;
        options.assetDir = BRIMBLE_ASSET_DIR;
        options.documentsDir = dir_ / "documents";
        options.tempDir = dir_ / "temp";
        options.seed = 1;
        options.contentSize = game::kContentSize;
        options.scale = scale;
        engine_ = std::make_unique<engine::Engine>(options);
    }
    ~ScratchEngine() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    engine::Engine& operator*() { return *engine_; }
    engine::Engine* operator->() { return engine_.get(); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

// Times the game's side and the bare side of each iteration one right after the other, so
// both see the same machine load, and reports both costs and their ratio (game / bare).
class SideBySide {
public:
    template <typename F>
    void game(F&& run) { gameSeconds_ += timed(run); }
    template <typename F>
    void bare(F&& run) { bareSeconds_ += timed(run); }
    // For costs measured some other way (a child process's own report).
    void addGame(double seconds) { gameSeconds_ += seconds; }
    void addBare(double seconds) { bareSeconds_ += seconds; }

    void report(benchmark::State& state, const char* unit = "us", double scale = 1e6) const {
        const double n = static_cast<double>(state.iterations());
        state.counters[std::string("game_") + unit] = gameSeconds_ / n * scale;
        state.counters[std::string("bare_") + unit] = bareSeconds_ / n * scale;
        state.counters["ratio"] = bareSeconds_ > 0 ? gameSeconds_ / bareSeconds_ : 0;
    }

private:
    template <typename F>
    static double timed(F& run) {
        auto t0 = std::chrono::steady_clock::now();
        run();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    double gameSeconds_ = 0, bareSeconds_ = 0;
};
