#pragma once
// The endless run: the level scene's field, pieces, rules, count-down and head-up display
// on one wide base that never runs out of pieces. The field is seen through a camera that
// climbs to keep the stack's top in the lower half of the screen while the head-up display
// stays put; holding above the goal line through the count-down counts its height and
// raises it a step, the pace grows, and the run ends when three pieces have fallen off.
// The daily challenge is the same run with the day's pieces.
#include <string>

#include "engine/base/random.h"
#include "game/endless/daily_date.h"
#include "game/endless/endless_run_result.h"
#include "game/play/level_scene.h"

namespace game {

class EndlessScene : public LevelScene {
public:
    EndlessScene(GameContext& ctx, EndlessKind kind);

    void create() override;
    void addLevelKeys(engine::JsonWriter& level) const override;

    float targetLineY() const override;
    float bottomLineY() const override;
    double dropDelayMs() const override;

    int heldGoals() const { return held_; }
    float cameraY() const { return cameraY_; }

protected:
    engine::Group& fieldGroup() override { return *field_; }
    engine::Group& hudGroup() override { return *hud_; }
    void buildBackdrop() override;
    int startingSupply() const override;
    engine::Vec2 spawnPoint() const override;
    int pickIndex() override;
    void clockCheck() override;
    void onStackHeld() override;
    void showLossScreen() override;

private:
    EndlessKind kind_;
    endless::CalendarDay day_;
    engine::Random dailyRandom_;
    engine::GroupPtr field_, hud_;
    engine::TextPtr heightText_;
    float cameraY_ = 0;
    int held_ = 0;           // goals held so far
    int seconds_ = 0;        // the time played
    int backdropScreens_ = 0;  // sky screens laid above the field so far
    std::size_t skyObjects_ = 1;  // the backdrop's objects at the back of the field
    bool blueSquaresIn_ = false;

    float baseTopY() const;
    int heightMetres() const;  // of the highest goal held
    float stackTopY() const;
    void followStack();         // the camera's step
    void extendSky();           // lays sky screens up to above what the camera shows
    void buildHeightHud();
    void updateHeightText();
    void raiseGoal();
    void giveBackPlay();        // after a held goal: the waiting piece, the clock and the colours back
    EndlessRunResult result() const;
};


}  // namespace game
