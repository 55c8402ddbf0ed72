#pragma once
// Shared by the level benchmarks: the whole game booted in-process, headless, straight
// into one level scene, in a scratch directory, with every outside address on a closed
// loopback port so nothing leaves the machine.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "game/play/level_scene.h"
#include "harness/loopback_settings.h"
#include "game/app/application.h"

class BenchLevel {
public:
    explicit BenchLevel(int level, std::uint64_t seed = 1, float scale = 1) {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimble-level-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
        dir_ = pattern;
        game::ApplicationOptions options;
        options.headless = true;
        options.scene = "balance_level" + std::to_string(level);
        options.assetDir = BRIMBLE_ASSET_DIR;
        options.dataDir = dir_ / "data";
        options.tempDir = dir_ / "temp";
        options.settingsFile = writeSettings(dir_ / "links.json");
        options.seed = seed;
        options.scale = scale;
        app_ = std::make_unique<game::Application>(options);
        app_->start();
        steps(kFadeSteps);
    }
    ~BenchLevel() {
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    engine::Engine& engine() { return app_->engine(); }
    engine::Ui& ui() { return app_->ui(); }
    game::LevelScene& scene() {
        auto* scene = dynamic_cast<game::LevelScene*>(engine().scenes().current());
        if (!scene) throw std::runtime_error("no level scene showing");
        return *scene;
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) engine().step();
    }

    static constexpr int kFadeSteps = 24;  // the scene change's fade, and a little more

private:
    std::filesystem::path dir_;
    std::unique_ptr<game::Application> app_;

    static std::filesystem::path writeSettings(const std::filesystem::path& file) {
        return harness::writeLinkSettings(file, harness::loopbackLinkSettings("http://127.0.0.1:9", 200));
    }
};
