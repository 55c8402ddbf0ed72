#pragma once
// A headless engine and game context in a fresh temporary directory, small generated
// images for the promotion's assets, and real HTTP servers on loopback.
#include <httplib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "game/shell/game_context.h"

namespace promotion_test {

// Writes a small opaque PNG of the given pixel size.
void writePng(const std::filesystem::path& file, int width = 8, int height = 8);

// An HTTP server on 127.0.0.1 with its routes set before it starts listening.
class LoopbackServer {
public:
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path) const;

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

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
    std::unique_ptr<game::GameContext> ctx;
};

}  // namespace promotion_test
