#include "game/play/pack_level_scene.h"

#include <cstdint>

#include "engine/base/json_writer.h"
#include "engine/base/random.h"
#include "game/levels/built_in_levels.h"
#include "game/play/level_scene.h"

namespace game {
namespace {

// Keeps the pack alive for the level scene, which holds a reference to its row.
struct HeldPack {
    PackPlay play;
};

class PackLevelScene : private HeldPack, public LevelScene {
public:
    PackLevelScene(GameContext& ctx, PackPlay play)
        : HeldPack{std::move(play)}, LevelScene(ctx, HeldPack::play.level().row) {}

    void addLevelKeys(engine::JsonWriter& level) const override {
        level.key("pack").beginObject();
        level.field("id", HeldPack::play.pack->id);
        level.field("name", HeldPack::play.pack->name);
        level.field("level", HeldPack::play.place);
        level.field("levelName", HeldPack::play.level().row.name);
        level.endObject();
    }
};

// With no pack level chosen the scene plays the built-in pack's first level, so the name
// always opens a level.
PackPlay chosenOrFirst(GameContext& ctx) {
    const auto& chosen = ctx.packPlay;
    if (chosen && chosen->pack && chosen->place >= 1 &&
        static_cast<std::size_t>(chosen->place) <= chosen->pack->levels.size()) {
        return *chosen;
    }
    ctx.packPlay = PackPlay{std::make_shared<const LevelPack>(builtInPack()), 1};
    return *ctx.packPlay;
}

// A try starts from a seed of its own, drawn from the game's random numbers, so that a
// fresh game started on that seed plays the level the same way.
void startTryOnFreshSeed(GameContext& ctx) {
    if (!ctx.packPlay || !ctx.packPlay->editorTry) return;
    engine::Random& random = ctx.engine.random();
    const auto high = static_cast<std::uint64_t>(random.uniform(0, 0xFFFF));
    const auto low = static_cast<std::uint64_t>(random.uniform(0, 0xFFFF));
    ctx.packPlay->editorTry->seed = high << 16 | low;
    random.seed(ctx.packPlay->editorTry->seed);
}

}  // namespace

void registerPackLevelScene(GameContext& ctx) {
    ctx.engine.scenes().registerScene(kPackLevelScene, [&ctx]() -> std::unique_ptr<engine::Scene> {
        startTryOnFreshSeed(ctx);
        return std::make_unique<PackLevelScene>(ctx, chosenOrFirst(ctx));
    });
}

}  // namespace game
