// The `level` section's fields for bots (DumpOptions::botFields): what a player sees move
// and count down, as numbers. The digest of a recording never covers them.
#include "game/play/level_scene.h"

#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace game {
namespace {

nlohmann::json msOrNull(std::optional<double> ms) { return ms ? nlohmann::json(*ms) : nlohmann::json(nullptr); }

// A pending timer's time left, else nothing.
std::optional<double> timeLeft(const engine::Timers& timers, engine::TimerId id) {
    if (id == engine::kNoTimer || !timers.isPending(id)) return std::nullopt;
    return timers.remainingMs(id);
}

// The piece's motion: content units per second (y down), degrees per second clockwise.
// A piece without a body (the waiting one) stands still and is not awake.
void addMotion(nlohmann::json& fields, const Piece& piece, const engine::Physics& physics) {
    const bool hasBody = piece.body != engine::kNoBody && physics.exists(piece.body);
    const engine::Vec2 velocity = hasBody ? physics.linearVelocity(piece.body) : engine::Vec2{};
    fields["vx"] = velocity.x;
    fields["vy"] = velocity.y;
    fields["spin"] = hasBody ? physics.angularVelocity(piece.body) : 0.0f;
    fields["awake"] = hasBody && physics.isAwake(piece.body);
}

}  // namespace

void LevelScene::addBotFields(nlohmann::json& level) const {
    const engine::Physics& physics = engine().physics();
    nlohmann::json& pieces = level["pieces"];
    for (std::size_t i = 0; i < pieces_.size() && i < pieces.size(); ++i) addMotion(pieces[i], *pieces_[i], physics);

    const engine::Timers& timers = engine().timers();
    const double now = engine().nowMs();
    level["settled"] = engine().settled();
    level["nextShape"] = preview_ ? nlohmann::json(spec_.pool[static_cast<std::size_t>(nextIndex_ - 1)])
                                  : nlohmann::json(nullptr);
    level["dropInMs"] = msOrNull(waiting_ ? timeLeft(timers, autoDropTimer_) : std::nullopt);
    // The clock shows whole seconds left; the second under way is partly gone.
    const double shownMs = (clock_.minutes * 60.0 + clock_.seconds) * rules::kClockPeriodMs;
    const std::optional<double> tick = timeLeft(timers, clockTimer_);
    level["clockMs"] = tick ? shownMs - (rules::kClockPeriodMs - *tick) : shownMs;
    level["playMs"] = msOrNull(playStartedMs_ ? std::optional<double>(now - *playStartedMs_) : std::nullopt);
    level["countdownPhase"] = won_ ? "done" : countdown_.countStartedFlag == 1 ? "counting" : "idle";

    for (const auto& rule : rules_) {
        const std::optional<SpecialTiming> timing = rule->timing();
        if (!timing) continue;
        nlohmann::json& special = level["special"];
        if (special.is_null()) special = nlohmann::json::object();  // not there yet: only its timing
        special["state"] = timing->state;
        special["nextDueMs"] = msOrNull(timing->nextDueMs);
        break;
    }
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
