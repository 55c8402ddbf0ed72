#pragma once
// Blue-square removal: two blue squares that come to rest on each other are marked at the
// landing contact and taken out of the field by the next run of a 2000 ms check, with a
// sound, at no cost to the supply or the height count.
#include <utility>
#include <vector>

#include "game/play/special_rule.h"

namespace game {

class BlueSquareRule : public SpecialRule {
public:
    static constexpr double kCheckPeriodMs = 2000;

    explicit BlueSquareRule(const LevelRow& desc) : form_(desc.blueSquares) {}

    void onStartOfPlay(LevelPlay& play) override { startCheck(play); }
    void onCollision(LevelPlay& play, PieceContact& contact) override;
    void onEndOfLevel(LevelPlay& play, LevelEnd) override { stopCheck(play); }
    void onPause(LevelPlay& play) override { stopCheck(play); }
    void onResume(LevelPlay& play) override { startCheck(play); }

    bool checkRunning() const { return checkingColorTimer_ != engine::kNoTimer; }

private:
    BlueSquareForm form_;
    engine::TimerId checkingColorTimer_ = engine::kNoTimer;

    // Contacts reach the rule after the physics step, when the impact has already changed
    // the squares' velocities; the motion test is about how they moved as they met. So the
    // velocity of every blue square is kept from the start of each step, before the world
    // steps.
    engine::TimerId velocitySampler_ = engine::kNoTimer;
    // A short list, refilled twice a step without allocating once it has grown.
    std::vector<std::pair<const Piece*, float>> velocityAtStepStart_;
    void sampleVelocities(LevelPlay& play);
    float horizontalVelocityAsTheyMet(LevelPlay& play, const Piece& square) const;

    void startCheck(LevelPlay& play);
    void stopCheck(LevelPlay& play);
    void removeMarkedSquares(LevelPlay& play);
};

}  // namespace game
