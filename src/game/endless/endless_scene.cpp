// Building the endless run, its goal line and pace, its clock and its end.
#include "game/endless/endless_scene.h"

#include <algorithm>
#include <cmath>

#include "game/endless/endless_pace.h"
#include "game/endless/endless_results.h"
#include "game/endless/endless_scores.h"
#include "engine/base/json_writer.h"
#include "engine/render/renderer.h"
#include "game/endless/endless_field.h"
#include "game/play/rules/blue_square_rule.h"
#include "game/kit/sound.h"
#include "game/content_size.h"

namespace game {
namespace {

constexpr float kW = game::kContentWidth;
constexpr float kH = game::kContentHeight;
constexpr float kBaseHalfHeight = 10;
constexpr engine::Vec2 kHeightPillAt{54, 50};
constexpr engine::Vec2 kHeightPillSize{90, 24};

}  // namespace

// These words also go into the keys under which recordings are kept, so changing one would part
// the kept runs from their rows.
const char* toString(EndlessKind kind) { return kind == EndlessKind::daily ? "daily" : "endless"; }

EndlessScene::EndlessScene(GameContext& ctx, EndlessKind kind)
    : LevelScene(ctx, endless::endlessField()), kind_(kind) {}

void EndlessScene::create() {
    // The day is taken once, so a run that crosses midnight keeps its date.
    day_ = endless::today(ctx_);
    // Seeded ahead of LevelScene::create, so that any piece picked there already follows the day.
    if (kind_ == EndlessKind::daily) dailyRandom_.seed(endless::dailySeed(day_));
    // Both groups must exist before LevelScene::create, because fieldGroup, hudGroup and
    // buildBackdrop dereference them. Only the field's camera is ever moved, which is why the
    // head-up display stays put.
    field_ = engine::Group::create(&view());
    field_->name = "endlessField";
    field_->setCamera({0, 0});
    hud_ = engine::Group::create(&view());
    hud_->name = "endlessHud";
    LevelScene::create();
    clock_ = {0, 0};
    updateClockText();
    buildHeightHud();
    scope().timer(1000.0 / 60.0, [this](engine::TimerEvent&) { followStack(); }, 0);
}

void EndlessScene::buildBackdrop() {
    engine().newImage(*field_, "back.png", kW, kH, kW * 0.5f, kH * 0.5f);
    extendSky();
}

void EndlessScene::extendSky() {
    // Screen k (from 1) of sky covers the field's y from -480 k to -480 (k - 1); a height
    // mark every 10 m goes with the screen it falls in. They all lie behind the base.
    std::size_t behind = std::max<std::size_t>(skyObjects_, 1);  // after the field's own backdrop
    // Keeps the sky laid at least one screen above the view. With the camera at 0 one screen is
    // enough (-480 is not above -480); at -1 the second is laid, well before it comes into sight.
    while (-kH * static_cast<float>(backdropScreens_) > cameraY_ - kH) {
        ++backdropScreens_;
        const int k = backdropScreens_;
        const std::string file = k <= 3 ? "endless-sky-" + std::to_string(k) + ".png" : "endless-space.png";
        auto sky = engine().newImage(*field_, file, kW, kH, kW * 0.5f, kH * 0.5f - kH * static_cast<float>(k));
        // The index grows with each object, so later sky and marks go above earlier ones in the
        // order but stay behind the base and the pieces.
        field_->insertAt(behind++, sky);
        const float screenTop = -kH * static_cast<float>(k), screenBottom = screenTop + kH;
        const float unitsPerMark = 10 * endless::kUnitsPerMetre;
        for (int metres = 10;; metres += 10) {
            const float y = baseTopY() - unitsPerMark * static_cast<float>(metres / 10);
            // A mark exactly on the top edge belongs to this screen and one on the bottom edge to
            // the screen below, so none is laid twice where two screens meet.
            if (y < screenTop) break;
            if (y >= screenBottom) continue;
            auto mark = engine().newImage(*field_, "height-mark.png", 36, 10, 18, y);
            field_->insertAt(behind++, mark);
            auto label = engine().newText(*field_, endless::heightText(metres), 54, y, ctx_.session.font, 11);
            label->color = {1, 1, 1, 1};
            field_->insertAt(behind++, label);
        }
    }
    skyObjects_ = behind;
}

// Up is negative y, so the top is found by subtracting.
float EndlessScene::baseTopY() const { return baseY() - kBaseHalfHeight; }

float EndlessScene::targetLineY() const { return baseTopY() - endless::goalHeight(held_); }

// The drop line keeps its place on the screen as the view climbs.
float EndlessScene::bottomLineY() const { return row_.bottomLineY() + cameraY_; }

double EndlessScene::dropDelayMs() const { return endless::dropDelayMs(held_); }

int EndlessScene::startingSupply() const { return endless::kLives; }

engine::Vec2 EndlessScene::spawnPoint() const { return {rules::kSpawnPoint.x, rules::kSpawnPoint.y + cameraY_}; }

int EndlessScene::pickIndex() {
    // The blue squares stand last in the pool and come only once they have joined.
    const int last = static_cast<int>(row_.pool.size()) - (blueSquaresIn_ ? 0 : 1);
    // The daily run draws from its own generator, so other uses of the engine's cannot shift the
    // day's sequence. With twelve shapes in the pool, the upper bound is 11 until the blue squares
    // join, then 12.
    return kind_ == EndlessKind::daily ? dailyRandom_.uniform(1, last) : engine().random().uniform(1, last);
}

void EndlessScene::clockCheck() {
    ++seconds_;
    clock_ = {seconds_ / 60, seconds_ % 60};
    updateClockText();
}

// The highest point is the smallest y. Pieces without a body or not yet landed are left out, so a
// waiting or falling piece never pulls the view up; with nothing landed the base's top is the
// answer.
float EndlessScene::stackTopY() const {
    float top = baseTopY();
    for (const PiecePtr& piece : pieces_) {
        if (piece->body == engine::kNoBody || !rules::isLanded(*piece)) continue;
        top = std::min(top, rules::topOf(piece->view->y, piece->view->height));
    }
    return top;
}

void EndlessScene::followStack() {
    if (lost_) return;
    const float next = endless::easeCamera(cameraY_, endless::cameraTargetY(stackTopY(), targetLineY()));
    // Exact comparison works because easeCamera returns the target itself once close enough. Until
    // then it covers 15 percent of the gap: from 0 towards -100 it goes to -15, then -27.75.
    if (next == cameraY_) return;
    const float shift = next - cameraY_;
    // Set before the steps below, since bottomLineY and extendSky both read it.
    cameraY_ = next;
    field_->setCamera({0, cameraY_});
    // What waits at the top of the screen, or is held there, stays where the screen shows it.
    for (const PiecePtr& piece : pieces_) {
        if (piece->body == engine::kNoBody) piece->view->y += shift;
    }
    bottomLine_->y = bottomLineY();
    extendSky();
}

void EndlessScene::buildHeightHud() {
    engine().newImage(*hud_, "score.png", kHeightPillSize.x, kHeightPillSize.y, kHeightPillAt.x, kHeightPillAt.y);
    heightText_ = engine().newText(*hud_, "", kHeightPillAt.x, kHeightPillAt.y, ctx_.session.font, 14);
    updateHeightText();
}

void EndlessScene::updateHeightText() {
    heightText_->text = endless::heightText(heightMetres());
    // Measured again because the new text may differ in width.
    heightText_->measure(engine().renderer());
}

void EndlessScene::onStackHeld() {
    playSound(ctx_.session.sounds.starSound);
    // The goal rises before play resumes, so dropDelayMs already answers for the new step when the
    // automatic drop starts again.
    raiseGoal();
    giveBackPlay();
}

void EndlessScene::raiseGoal() {
    // Counted first: the line, the height and the blue squares' test below all depend on it.
    ++held_;
    targetLine_->y = targetLineY();
    updateHeightText();
    // The flag lets the rule in only once, at the fourth held goal; from then on pickIndex may
    // choose the blue squares too.
    if (!blueSquaresIn_ && endless::blueSquaresJoin(held_)) {
        blueSquaresIn_ = true;
        addSpecialRule(std::make_unique<BlueSquareRule>(endless::endlessFieldWithBlueSquares()));
    }
}

void EndlessScene::giveBackPlay() {
    // A fresh count-down and a cleared flag let the next goal be held in its turn.
    countdown_ = rules::Countdown{};
    completeFlag_ = 0;
    if (clockTimer_ != engine::kNoTimer) timers().resume(clockTimer_);
    setPiecesAlpha(1);
    if (waiting_) {
        attachPieceTouch(waiting_);
        startAutoDrop(waiting_);
    }
}

// Counts the goal last held, not the one now aimed at, hence the step back. One held goal gives
// 100 units, or 5 m; two give 160 units, or 8 m; none gives 0.
int EndlessScene::heightMetres() const { return held_ > 0 ? endless::metresOf(endless::goalHeight(held_ - 1)) : 0; }

EndlessRunResult EndlessScene::result() const {
    EndlessRunResult run;
    run.kind = kind_;
    run.metres = heightMetres();
    // The last piece offered is not counted as dropped; the floor covers a run in which none was
    // offered.
    run.pieces = std::max(0, offeredCount_ - 1);
    run.seconds = seconds_;
    run.date = endless::dateText(day_);
    return run;
}

void EndlessScene::showLossScreen() {
    const EndlessRunResult run = result();
    // Opening the results saves the run, so a second call would record it twice.
    view().insert(openEndlessResults(ctx_, *this, run));
}

void EndlessScene::addLevelKeys(engine::JsonWriter& level) const {
    level.key("endless").beginObject();
    level.field("kind", toString(kind_));
    level.field("date", endless::dateText(day_));
    level.key("camera").beginArray().value(0.0f).value(cameraY_).endArray();
    level.field("goalLineY", targetLineY());
    level.field("goalsHeld", held_);
    level.field("height", heightMetres());
    level.field("lives", supply_);
    level.field("dropDelayMs", dropDelayMs());
    level.field("blueSquares", blueSquaresIn_);
    // Looked up by the day the run began, not by the present date.
    level.field("best", bestEndlessHeight(ctx_, kind_, endless::dateText(day_)));
    level.endObject();
}

}  // namespace game
