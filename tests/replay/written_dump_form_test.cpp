// The dump the live mode writes is the tree's own form of itself in every kind of play:
// read back and written again by the tree, it comes out byte for byte the same (every
// object's keys sorted, each once; numbers, escapes and layout as the tree writes them),
// on one line and indented, fields for bots and all.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/automation/script.h"
#include "harness/headless_game.h"

namespace {

void expectTheTreesOwnForm(engine::Engine& engine, const std::string& where) {
    for (int indent : {-1, 2}) {
        const std::string written = engine.stateText(engine::kWrittenDump, indent);
        const std::string again =
            nlohmann::json::parse(written).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
        EXPECT_EQ(written, again) << where << ", indent " << indent;
        const std::string level = engine.levelStateText(engine::kWrittenDump, indent);
        EXPECT_EQ(level, nlohmann::json::parse(level).dump(indent)) << where << ", the level alone, indent " << indent;
    }
}

TEST(WrittenDumpForm, IsTheTreesOwnFormInEveryKindOfPlay) {
    for (const char* scene : {"balance_menu", "balance_level2", "balance_level12", "balance_level15",
                              "balance_endless", "balance_packLevel"}) {
        harness::HeadlessGame game(harness::HeadlessGame::Options{.scene = scene});
        game.wait(1500);
        expectTheTreesOwnForm(game.engine(), std::string(scene) + " at its start");
        game.tap(160, 395);  // the gate, where there is one
        game.wait(6000);
        expectTheTreesOwnForm(game.engine(), std::string(scene) + " in play");
        game.drag(160, 60, 120, 250, 200);
        game.wait(700);
        expectTheTreesOwnForm(game.engine(), std::string(scene) + " with a piece dropped");
    }
}

}  // namespace
