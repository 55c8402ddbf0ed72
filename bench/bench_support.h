#pragma once
// Shared by the benchmark programs: a headless engine in a scratch directory.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/engine.h"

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
