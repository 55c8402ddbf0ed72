// The `level` section's fields for bots (DumpOptions::botFields): what a player sees move
// and count down, as numbers. The digest of a recording never covers them.
#include "game/play/level_scene.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/base/json_writer.h"

namespace game {
namespace {

// A pending timer's time left, else nothing.
std::optional<double> timeLeft(const engine::Timers& timers, engine::TimerId id) {
    if (id == engine::kNoTimer || !timers.isPending(id)) return std::nullopt;
    return timers.remainingMs(id);
}

}  // namespace

PieceMotion LevelScene::motionOf(const Piece& piece) const {
    const engine::Physics& physics = engine().physics();
    if (piece.body == engine::kNoBody || !physics.exists(piece.body)) return {};
    const engine::Vec2 velocity = physics.linearVelocity(piece.body);
    return {velocity.x, velocity.y, physics.angularVelocity(piece.body), physics.isAwake(piece.body)};
}

std::optional<SpecialTiming> LevelScene::specialTiming() const {
    for (const auto& rule : rules_) {
        if (std::optional<SpecialTiming> timing = rule->timing()) return timing;
    }
    return std::nullopt;
}

void LevelScene::addBotFields(engine::JsonWriter& level) const {
    const engine::Timers& timers = engine().timers();
    const double now = engine().nowMs();
    level.field("settled", engine().settled());
    preview_ ? level.field("nextShape", row_.pool[static_cast<std::size_t>(nextIndex_ - 1)])
             : level.nullField("nextShape");
    level.field("dropInMs", waiting_ ? timeLeft(timers, autoDropTimer_) : std::nullopt);
    // The clock shows whole seconds left; the second under way is partly gone.
    const double shownMs = (clock_.minutes * 60.0 + clock_.seconds) * rules::kClockPeriodMs;
    const std::optional<double> tick = timeLeft(timers, clockTimer_);
    level.field("clockMs", tick ? shownMs - (rules::kClockPeriodMs - *tick) : shownMs);
    level.field("playMs", playStartedMs_ ? std::optional<double>(now - *playStartedMs_) : std::nullopt);
    level.field("countdownPhase", won_ ? "done" : countdown_.countStartedFlag == 1 ? "counting" : "idle");
}

std::string LevelScene::touchTakerKind(const engine::DisplayObject& object) const {
    for (const PiecePtr& piece : pieces_) {
        if (piece->view.get() == &object) return "piece";
    }
    // The special objects a finger can take, by the names their rules give them.
    static const std::unordered_map<std::string, std::string> kinds = {{"fireObject", "bomb"},
                                                                      {"myMovingObject", "block"}};
    for (const auto& [body, weak] : fieldObjects_) {
        const PiecePtr field = weak.lock();
        if (!field || field->view.get() != &object || !field->myName) continue;
        auto kind = kinds.find(*field->myName);
        if (kind != kinds.end()) return kind->second;
    }
    return {};
}

}  // namespace game
