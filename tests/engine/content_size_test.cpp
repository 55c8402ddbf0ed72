// The content size is the game's to give: the engine lays out what it draws itself (the
// scene fade, the alerts, the focus ring's bounds, the headless picture) in the size it is given.
#include <gtest/gtest.h>

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/alerts.h"
#include "engine/ui/ui.h"
#include "harness/headless_game.h"

namespace {

engine::EngineOptions optionsIn(const harness::TempDir& dir, engine::Size size) {
    engine::EngineOptions o;
    o.headless = true;
    o.assetDir = dir.path();
    o.documentsDir = dir.path() / "data";
    o.tempDir = dir.path() / "tmp";
    o.seed = 1;
    o.contentSize = size;
    return o;
}

nlohmann::json objectNamed(engine::Engine& engine, const std::string& name) {
    const nlohmann::json state = engine.dumpState();
    for (const auto& object : state["objects"]) {
        if (object.value("name", "") == name) return object;
    }
    return nullptr;
}

}  // namespace

TEST(ContentSize, AnEngineWithoutOneIsRefused) {
    harness::TempDir dir;
    for (engine::Size size : {engine::Size{0, 0}, engine::Size{320, 0}, engine::Size{-1, 480}}) {
        EXPECT_THROW(engine::Engine(optionsIn(dir, size)), std::invalid_argument) << size.width << " by " << size.height;
    }
}

TEST(ContentSize, TheEnginesOwnDrawingFillsTheSizeItIsGiven) {
    harness::TempDir dir;
    engine::Engine engine(optionsIn(dir, {200, 300}));
    engine::Ui ui(engine);
    ui.alerts().show("Title", "Message", {"OK"});
    const nlohmann::json dim = objectNamed(engine, "alertDim");
    ASSERT_FALSE(dim.is_null());
    EXPECT_EQ(dim["x"], 100);
    EXPECT_EQ(dim["y"], 150);
    EXPECT_EQ(dim["width"], 200);
    EXPECT_EQ(dim["height"], 300);
    EXPECT_EQ(objectNamed(engine, "alertPanel")["x"], 100) << "the panel stands in the middle";
}
