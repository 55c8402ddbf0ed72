#pragma once
// The bomb: brought in 4 seconds into play above the middle of the field, it explodes one
// second after it first touches the base or the landed stack and clears the stack around
// and above it, unless the player drags it away and lets it fall off the field. While it is
// in play the waiting piece does not drop by itself.
#include "game/play/rules/timer_set.h"
#include "game/play/special_rule.h"

namespace game {

class BombRule : public SpecialRule {
public:
    static constexpr double kSpawnDelayMs = 4000;
    static constexpr double kFuseMs = 1000;
    static constexpr double kFlashMs = 100;
    static constexpr engine::Vec2 kBombSize{45, 75};
    static constexpr engine::Vec2 kFlashSize{68, 54};
    static constexpr float kStartY = 100;

    explicit BombRule(const LevelRow& desc) : form_(desc.bomb) {}

    void onStartOfPlay(LevelPlay& play) override;
    void onCollision(LevelPlay& play, PieceContact& contact) override;
    void onFallOffPass(LevelPlay& play) override;
    void onEndOfLevel(LevelPlay& play, LevelEnd end) override;
    void onPause(LevelPlay& play) override;
    void onResume(LevelPlay& play) override;

    std::optional<SpecialObject> specialObject() override;
    bool describe(engine::JsonWriter& special) const override;
    std::optional<SpecialTiming> timing() const override;

    bool spawnPending() const { return initFireObjectTimer_ != engine::kNoTimer; }
    int fireFlag() const { return fireFlag_; }

private:
    BombForm form_;
    LevelPlay* play_ = nullptr;
    PiecePtr fireObject_;
    PiecePtr waitingAtSpawn_;  // the piece whose drop timer the bomb holds
    engine::ImagePtr flash_;
    int fireFlag_ = 0;
    rules::TimerSet timers_;
    engine::TimerId initFireObjectTimer_ = engine::kNoTimer;
    engine::TimerId checkingFireObjectTimer_ = engine::kNoTimer;

    engine::Timers& engineTimers(LevelPlay& play) { return play.ctx().engine.timers(); }
    void spawn(LevelPlay& play);
    void attachDrag(LevelPlay& play);
    void stopTimers(LevelPlay& play);
    void attachCollisionHandler(LevelPlay& play);
    void onThrown(LevelPlay& play, const PiecePtr& bomb);
    void lightFuse(LevelPlay& play);
    void checkingFireObject(LevelPlay& play);
    void showFlash(LevelPlay& play, engine::Vec2 at);
    void removeFlash();
    void removeBomb(LevelPlay& play);
};

}  // namespace game
