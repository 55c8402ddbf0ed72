#pragma once
// Values the `level` section holds for bots alone (DumpOptions::botFields), besides the
// level's own keys that LevelScene::addBotFields writes (level_bot_fields.cpp).
#include "engine/base/json_writer.h"
#include "game/play/special_rule.h"

namespace game {

// A piece's motion: content units per second (y down), degrees per second clockwise.
// A piece without a body (the waiting one) stands still and is not awake.
struct PieceMotion {
    float vx = 0, vy = 0, spin = 0;
    bool awake = false;
};

// The special object's timing, into the open object `special`: "state" and "nextDueMs".
inline void writeSpecialTiming(engine::JsonWriter& special, const SpecialTiming& timing) {
    special.field("state", timing.state);
    special.field("nextDueMs", timing.nextDueMs);
}

}  // namespace game
