#pragma once
// The moving object: a block that sweeps left and right 80 units above the bottom line.
// Pieces resting on it while it moves never land. Once some piece's recorded top reaches
// the bottom line, a touch on the block stops it and lets it fall onto the stack, where it
// serves as a landed body.
#include <array>

#include "game/play/level_rules.h"
#include "game/play/special_rule.h"
#include "engine/scene/transitions.h"

namespace game {

class MovingObjectRule : public SpecialRule {
public:
    static constexpr double kLegMs = 800;
    static constexpr float kSweepHalfWidth = 100;
    static constexpr float kAboveBottomLine = 80;
    static constexpr double kDropWatcherMs = 1000;

    explicit MovingObjectRule(const LevelRow&) {}

    void onStartOfPlay(LevelPlay& play) override;
    void onFallOffPass(LevelPlay& play) override;
    void onCountdownComplete(LevelPlay&) override { setAlpha(rules::kCountdownAlpha); }
    void onCountdownCalledOff(LevelPlay&) override { setAlpha(1); }
    void onEndOfLevel(LevelPlay& play, LevelEnd) override;
    void onPause(LevelPlay& play) override;
    void onResume(LevelPlay& play) override;

    std::optional<SpecialObject> specialObject() override;
    bool describe(engine::JsonWriter& special) const override;
    std::optional<SpecialTiming> timing() const override;

private:
    enum Leg { leftward = 0, rightward = 1 };

    LevelPlay* play_ = nullptr;
    PiecePtr object_;
    std::array<engine::TransitionId, 2> legs_{engine::kNoTransition, engine::kNoTransition};
    Leg lastLeg_ = leftward;
    engine::TimerId dropWatcher_ = engine::kNoTimer;
    std::optional<int> movingObjectFlag_;  // 0 from a drop until the watcher's next tick, then 1

    void startLeg(LevelPlay& play, Leg leg);
    void cancelLegs(LevelPlay& play);
    bool sweeping() const;
    void onTap(LevelPlay& play);
    void watchDrop(LevelPlay& play);
    void setAlpha(float alpha);
    void removeObject();
};

}  // namespace game
