#pragma once
// A headless engine and game context in a fresh temporary directory, small generated
// images for the promotion's assets, and real HTTP servers on loopback.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "game/kit/game_context.h"
#include "engine/ui/ui.h"
#include "harness/loopback_server.h"
#include "engine/ui/alerts.h"

namespace promotion_test {

// Writes a small opaque PNG of the given pixel size.
void writePng(const std::filesystem::path& file, int width = 8, int height = 8);

using harness::LoopbackServer;

// An address on loopback where nothing listens.
std::string deadAddress(const std::string& path = "/");

class PromotionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `count` frames (network replies, timers, queued touches).
    void steps(int count = 1);
    // Touch down, one frame, touch up at the same point, one frame.
    void tap(float x, float y);
    std::vector<nlohmann::json> traced(const std::string& event) const;
    std::vector<engine::AlertInfo> alerts() const;

    std::filesystem::path gameDataFile() const;
    void writeGameData(const nlohmann::json& record) const;
    nlohmann::json readGameData() const;

    std::filesystem::path root;
    std::filesystem::path assetDir, documentsDir, tempDir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Ui> ui;
    std::unique_ptr<game::GameContext> ctx;
};

}  // namespace promotion_test
