#pragma once
// The steady obstacle: a thin bar above the middle of the base, turning about its centre
// 15 degrees every 50 ms. A piece whose centre lies in the strip under the middle of the bar
// never lands. The bar stands upright while a count-down runs. Its levels replace the
// collision handler of pieces with the one here.
#include <vector>

#include "game/play/special_rule.h"

namespace game {

class SteadyObstacleRule : public SpecialRule {
public:
    static constexpr double kTurnPeriodMs = 50;
    static constexpr float kAboveBottomLine = 78;
    static constexpr float kBarHeight = 10;

    explicit SteadyObstacleRule(const LevelRow& desc);

    void onStartOfPlay(LevelPlay& play) override;
    bool handleContact(LevelPlay& play, PieceContact& contact) override;
    void onCountdownComplete(LevelPlay& play) override;
    void onCountdownCalledOff(LevelPlay& play) override;
    void onEndOfLevel(LevelPlay&, LevelEnd) override { removeObstacle(); }
    void onPause(LevelPlay& play) override { stopTurning(play); }
    void onResume(LevelPlay& play) override;

    std::optional<SpecialObject> specialObject() override;
    bool describe(engine::JsonWriter& special) const override;
    std::optional<SpecialTiming> timing() const override;

    float barWidth() const { return width_; }

private:
    float width_;
    std::vector<engine::Vec2> outline_;
    LevelPlay* play_ = nullptr;
    PiecePtr obstacle_;
    engine::TimerId steadyObjectRotationTimer_ = engine::kNoTimer;

    void startTurning(LevelPlay& play);
    void stopTurning(LevelPlay& play);
    void removeObstacle();
    void land(LevelPlay& play, PieceContact& contact);
};

}  // namespace game
