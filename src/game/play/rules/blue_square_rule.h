#pragma once
// Blue-square removal: two blue squares that come to rest on each other are marked at the
// landing contact and taken out of the field by the next run of a 2000 ms check, with a
// sound, at no cost to the supply or the height count.
#include "game/play/special_rule.h"

namespace game {

class BlueSquareRule : public SpecialRule {
public:
    static constexpr double kCheckPeriodMs = 2000;

    explicit BlueSquareRule(const LevelSpec& spec) : form_(spec.blueSquares) {}

    void onStartOfPlay(LevelPlay& play) override { startCheck(play); }
    void onCollision(LevelPlay& play, PieceContact& contact) override;
    void onEndOfLevel(LevelPlay& play, LevelEnd) override { stopCheck(play); }
    void onPause(LevelPlay& play) override { stopCheck(play); }
    void onResume(LevelPlay& play) override { startCheck(play); }

    bool checkRunning() const { return checkingColorTimer_ != engine::kNoTimer; }

private:
    BlueSquareForm form_;
    engine::TimerId checkingColorTimer_ = engine::kNoTimer;

    void startCheck(LevelPlay& play);
    void stopCheck(LevelPlay& play);
    void removeMarkedSquares(LevelPlay& play);
};

}  // namespace game
