/*
 * Gives a promotion test its own engine, UI and game context on a new temporary directory, and
 * removes them afterwards. SetUp creates the directories and images before it builds the engine on
 * them, then the UI on the engine and the context on both. Tests move time on with steps and tap,
 * and read results from the engine's trace, the open alerts and the game data file.
 */
#include "promotion_fixture.h"

#include "game/content_size.h"
#include "harness/headless_game.h"
#include "engine/base/trace.h"
#include "engine/ui/alerts.h"
#include "engine/scene/input.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace promotion_test {

void writePng(const std::filesystem::path& file, int width, int height) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 120, 40, 255));
    ASSERT_EQ(IMG_SavePNG(surface, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

std::string deadAddress(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(harness::closedLoopbackPort()) + path;
}

void PromotionTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brimble-promotion-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern, so root can be taken from it only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    assetDir = root / "assets";
    documentsDir = root / "documents";
    tempDir = root / "temp";
    for (const auto& dir : {assetDir, documentsDir, tempDir}) std::filesystem::create_directories(dir);
    for (const char* image : {"back.png", "title.png", "yes.png", "no.png"}) writePng(assetDir / image);
    for (int k = 1; k <= 6; ++k) writePng(assetDir / "banner" / ("bottomBanner" + std::to_string(k) + ".png"));

    engine::EngineOptions options;
    options.headless = true;
    options.assetDir = assetDir;
    options.documentsDir = documentsDir;
    options.tempDir = tempDir;
    // A fixed seed keeps random choices the same from run to run.
    options.seed = 7;
    options.contentSize = game::kContentSize;
    engine = std::make_unique<engine::Engine>(options);
    ui = std::make_unique<engine::Ui>(*engine);
    ctx = std::make_unique<game::GameContext>(*engine, *ui);
    // Points the secrets at the temporary directory, so the settings of whoever runs the tests are
    // neither read nor changed.
    ctx->userSecretsFile = root / "user-secrets.json";
    // A token inherited from the shell could change the outcome of the sharing tests.
    unsetenv("BRIMBLE_SOCIAL_TOKEN");
}

void PromotionTest::TearDown() {
    // Reverse order of construction: the context refers to the UI and the engine, and the UI to
    // the engine.
    ctx.reset();
    ui.reset();
    engine.reset();
    // With an error code remove_all does not throw, so a clean-up that fails cannot fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void PromotionTest::steps(int count) {
    for (int i = 0; i < count; ++i) engine->step();
}

// A frame runs after each phase, so press and release are handled in separate frames.
void PromotionTest::tap(float x, float y) {
    engine->postTouch(engine::TouchPhase::began, x, y);
    steps();
    engine->postTouch(engine::TouchPhase::ended, x, y);
    steps();
}

std::vector<nlohmann::json> PromotionTest::traced(const std::string& event) const {
    return engine->trace().eventsNamed(event);
}

std::vector<engine::AlertInfo> PromotionTest::alerts() const { return ui->alerts().open(); }

std::filesystem::path PromotionTest::gameDataFile() const { return documentsDir / "gameData.txt"; }

void PromotionTest::writeGameData(const nlohmann::json& record) const {
    std::ofstream(gameDataFile()) << record.dump();
}

nlohmann::json PromotionTest::readGameData() const {
    std::ifstream in(gameDataFile());
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a missing or broken file gives a discarded JSON value instead of
    // a throw.
    return nlohmann::json::parse(text.str(), nullptr, false);
}

}  // namespace promotion_test
