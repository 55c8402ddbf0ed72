// Building the level scene, offering pieces, the start of play, and what the special
// rules reach of the scene.
#include "game/play/level_scene.h"

#include <algorithm>

#include "engine/base/random.h"
#include "engine/render/renderer.h"
#include "game/play/rules/timer_set.h"
#include "game/levels/base_placement.h"
#include "game/levels/shape_catalogue.h"
#include "game/kit/sound.h"
#include "game/kit/start_button_look.h"

#include "game/content_size.h"

namespace game {
namespace {

constexpr float kW = game::kContentWidth;
constexpr float kH = game::kContentHeight;
constexpr float kBaseFriction = 1.5f;
constexpr engine::Vec2 kPreviewPoint{55, 18};
constexpr double kFallOffPeriodMs = 100;
constexpr double kHeightPeriodMs = 100;
constexpr double kCountdownPeriodMs = 1500;
constexpr double kStopTimePeriodMs = 100;
// The text starts at this left edge. The clock image, 84 wide and centred on kW / 2 + 80, reaches
// kW / 2 + 122, which leaves 46 units for the digits.
constexpr engine::Vec2 kClockTopLeft{kW * 0.5f + 76, 8};
// The clock's frame is wide enough that "1:00", begun at kClockTopLeft, ends inside its rim.
constexpr engine::Vec2 kClockLabelSize{84, 26};
constexpr engine::Vec2 kNextBoxSize{42, 35};

}  // namespace

LevelScene::LevelScene(GameContext& ctx, const LevelRow& desc)
    : ctx_(ctx), row_(desc), rules_(makeSpecialRules(desc)) {}

// Joins one body part per physics entry listed for the shape. An unknown key gives a dynamic body
// with no parts, not an error, and so does a shape whose entry numbers are all out of range.
engine::BodySpec pieceBodySpec(const std::vector<PhysicsEntry>& entries, const std::string& key) {
    engine::BodySpec body;
    body.type = engine::BodyType::dynamicBody;
    const ShapeInfo* shape = findShape(key);
    if (!shape) return body;
    for (int number : shape->entries) {
        // Entry numbers count from 1: with 4 entries, number 4 reads index 3, while 0 and 5 are
        // skipped. Testing for less than 1 first keeps a negative number out of the unsigned cast.
        if (number < 1 || static_cast<std::size_t>(number) > entries.size()) continue;
        const PhysicsEntry& entry = entries[static_cast<std::size_t>(number - 1)];
        engine::BodyPart part;
        part.polygon = entry.polygon;
        part.radius = entry.radius;
        part.density = entry.density;
        part.friction = entry.friction;
        part.bounce = entry.bounce;
        body.parts.push_back(std::move(part));
    }
    return body;
}

// The order matters. Physics starts before the base gets its body, the supply and clock are set
// before the display prints them, and the first piece exists before startPlay gives it touch and a
// drop timer. With a gate, startPlay waits for the start button.
void LevelScene::create() {
    ensureSoundsLoaded(ctx_);
    engine().physics().start();
    ctx_.session.currentLevel = row_.number;
    ctx_.session.gameMode = 1;
    physicsEntries_ = anim::physicsProperties();

    supply_ = supplyStart_ = startingSupply();
    clock_ = {ctx_.session.minutes, ctx_.session.seconds};

    buildField();
    // Two separate picks, so the first piece and its successor may be the same shape. Later offers
    // need only one new pick, because the previewed shape moves up.
    nextIndex_ = pickIndex();
    currentIndex_ = pickIndex();
    offerPiece(true);
    buildHud();
    if (row_.gate) {
        buildGate();
    } else {
        startPlay();
    }
    buildPauseButton();
}

void LevelScene::buildBackdrop() { engine().newImage(fieldGroup(), "back.png", kW, kH, kW * 0.5f, kH * 0.5f); }

void LevelScene::buildField() {
    auto& e = engine();
    const bool gated = row_.gate.has_value();
    buildBackdrop();

    // The base is a Piece so that it can go through the same body registry as the pieces, but it
    // is not put in pieces_. Removing or fading all pieces therefore leaves it alone.
    base_ = std::make_shared<Piece>();
    base_->image = "base-box.png";
    base_->myName = "myBottomFloor";
    base_->view = e.newImage(fieldGroup(), "base-box.png", row_.baseWidth, kBaseHeight, kW * 0.5f,
                             kH - kBaseOffsetFromBottom);
    // Only the image is hidden behind a gate; the body is added below either way.
    base_->view->isVisible = !gated;
    engine::BodySpec baseBody;
    baseBody.type = engine::BodyType::staticBody;
    engine::BodyPart part;
    part.polygon = row_.baseOutline;
    part.friction = kBaseFriction;
    part.bounce = 0;
    baseBody.parts.push_back(part);
    addFieldObject(base_, baseBody);

    e.newImage(hudGroup(), "score.png", 90, 28, kW * 0.5f - 20, 18);
    if (row_.gate) {
        const StartGate& gate = *row_.gate;
        instruction_ = e.newImage(hudGroup(), gate.instructionImage, gate.instructionSize.x, gate.instructionSize.y,
                                  kW * 0.5f, kH * 0.5f + gate.instructionOffsetY);
    }
    bottomLine_ = e.newImage(fieldGroup(), "line.png", kW, 2, kW * 0.5f, bottomLineY());
    targetLine_ = e.newImage(fieldGroup(), "line.png", kW, 2, kW * 0.5f, targetLineY());
    bottomLine_->isVisible = targetLine_->isVisible = !gated;
    // 35 units tall about y 18, so the box stays below the top edge and still frames the
    // 30-unit preview inside its rim.
    e.newImage(hudGroup(), "next-object-box.png", kNextBoxSize.x, kNextBoxSize.y, kPreviewPoint.x, kPreviewPoint.y);
}

void LevelScene::buildHud() {
    auto& e = engine();
    supplyText_ = e.newText(hudGroup(), "", kW * 0.5f - 18, 18, ctx_.session.font, 18);
    updateSupplyText();
    e.newImage(hudGroup(), "time.png", kClockLabelSize.x, kClockLabelSize.y, kW * 0.5f + 80, 18);
    clockText_ = e.newText(hudGroup(), "", 0, 0, ctx_.session.font, 16);
    updateClockText();
}

// Shows what is left over what there was: with 2 saved objects an ordinary level starts at "12 /
// 12". The text is measured again after each change because its size depends on the string.
void LevelScene::updateSupplyText() {
    supplyText_->text = std::to_string(supply_) + " / " + std::to_string(supplyStart_);
    supplyText_->measure(engine().renderer());
}

void LevelScene::updateClockText() {
    clockText_->text = rules::clockText(clock_);
    // Measuring must come before the placing below, which uses the new width and height. A text 30
    // wide gets its centre 15 to the right of the fixed left edge.
    clockText_->measure(engine().renderer());
    // The clock is placed by its top-left corner so that it does not shift as digits change.
    clockText_->x = kClockTopLeft.x + clockText_->width * 0.5f;
    clockText_->y = kClockTopLeft.y + clockText_->height * 0.5f;
}

void LevelScene::buildGate() {
    engine::ButtonSpec button;
    button.defaultFile = kStartButtonLook.file;
    button.defaultSize = kStartButtonLook.size;
    button.pressedSize = kStartButtonLook.pressedSize;
    button.id = "hintButton";
    button.onEvent = [this](engine::ButtonEvent& event) {
        if (event.isPress()) {
            playSound(ctx_.session.sounds.bgTapSound);
            return;
        }
        // Lets the button start play only once. A second startPlay would create another set of
        // timers and overwrite the ids of the first.
        if (!event.target->isActive) return;
        event.target->isActive = false;
        startPlay();
    };
    gateButton_ = engine::Button::create(engine(), hudGroup(), button, kW * 0.5f, kH * 0.5f + row_.gate->buttonOffsetY);
}

void LevelScene::buildPauseButton() {
    engine::ButtonSpec button;
    button.defaultFile = "pause.png";
    button.defaultSize = {25, 25};
    button.pressedSize = row_.pauseSoundOnRelease ? engine::Vec2{25, 25} : engine::Vec2{21, 21};
    button.id = "pauseButton";
    button.onEvent = [this](engine::ButtonEvent& event) { onPauseButton(event); };
    pauseButton_ = engine::Button::create(engine(), hudGroup(), button, kW - 20, 16);
    // Behind a gate the pause button stays inactive until startPlay turns it on, so there is no
    // pausing before play has begun.
    pauseButton_->isActive = !row_.gate.has_value();
}

// Returns a place counted from 1, not an index: for a pool of 5 it asks for 1 to 5, and offerPiece
// subtracts 1 before reading the pool.
int LevelScene::pickIndex() { return engine().random().uniform(1, static_cast<int>(row_.pool.size())); }

// Replaces the preview with the shape at nextIndex_ and puts a new piece of the shape at
// currentIndex_ at the spawn point. The piece is only an image here; it has no body yet. Each pool
// key must be in the catalogue, as both lookups are used directly.
void LevelScene::offerPiece(bool first) {
    auto& e = engine();
    const ShapeInfo* next = findShape(row_.pool[static_cast<std::size_t>(nextIndex_ - 1)]);
    const ShapeInfo* current = findShape(row_.pool[static_cast<std::size_t>(currentIndex_ - 1)]);

    if (preview_) preview_->removeSelf();
    preview_ = e.newImage(hudGroup(), next->imageFile, next->previewSize.x, next->previewSize.y, kPreviewPoint.x,
                          kPreviewPoint.y);

    auto piece = std::make_shared<Piece>();
    piece->image = current->key;
    piece->notMadePhysicsFlag = 1;
    const engine::Vec2 spawn = spawnPoint();
    piece->view = e.newImage(fieldGroup(), current->imageFile, current->offeredSize.x, current->offeredSize.y,
                             spawn.x, spawn.y);
    // The waiting piece joins the list at once, so changes to all pieces, such as opacity or the
    // reveal after a gate, reach it before it is dropped.
    pieces_.push_back(piece);
    waiting_ = piece;
    ++offeredCount_;

    if (first) {
        // Behind a gate the first piece waits hidden (level 3 shows it, untouchable).
        if (row_.gate && !row_.gate->firstPieceShown) piece->view->isVisible = false;
        return;
    }
    // Only later pieces get their touch and drop timer here. The first gets both from startPlay,
    // so its time does not run down behind a gate.
    attachPieceTouch(piece);
    startAutoDrop(piece);
}

// Moves the queue on by one: with next 4 and current 2, the piece offered is 4 and a fresh pick
// takes the preview's place.
void LevelScene::offerNextPiece() {
    currentIndex_ = nextIndex_;
    nextIndex_ = pickIndex();
    offerPiece(false);
}

bool LevelScene::reshapeWaitingPiece(const std::string& key) {
    const ShapeInfo* shape = findShape(key);
    // Refuses, changing nothing, when the key is unknown, no piece waits, or the piece already has
    // a body or a name. A body made for the old shape would no longer match the image.
    if (!shape || !waiting_ || waiting_->body != engine::kNoBody || waiting_->myName) return false;
    waiting_->image = shape->key;
    // The same view is altered, not replaced, so its position and touch handler survive.
    waiting_->view->file = shape->imageFile;
    waiting_->view->width = shape->offeredSize.x;
    waiting_->view->height = shape->offeredSize.y;
    return true;
}

// Runs straight from create on a level without a gate, otherwise from the start button. It clears
// the gate away, sets the first piece going, starts the timers and then tells the special rules.
void LevelScene::startPlay() {
    if (row_.gate) {
        if (instruction_) instruction_->removeSelf();
        instruction_.reset();
        if (gateButton_) gateButton_->removeSelf();
        gateButton_.reset();
        base_->view->isVisible = true;
        for (const PiecePtr& piece : pieces_) piece->view->isVisible = true;
        bottomLine_->isVisible = targetLine_->isVisible = true;
        if (pauseButton_) pauseButton_->isActive = true;
    }
    started_ = true;
    playStartedMs_ = engine().nowMs();
    completeFlag_ = 0;
    countdown_.countStartedFlag = 0;
    // offerPiece left the first piece without a drop timer or touch, so both are added now.
    if (waiting_) {
        startAutoDrop(waiting_);
        attachPieceTouch(waiting_);
    }
    auto& s = scope();
    countdownTimer_ = s.timer(kCountdownPeriodMs, [this](engine::TimerEvent&) { countdownCheck(); }, 0);
    clockTimer_ = s.timer(rules::kClockPeriodMs, [this](engine::TimerEvent&) { clockCheck(); }, 0);
    startChecks();
    // The rules hear of the start last, when phase() has left the gate and the timers and the
    // waiting piece are ready for them to use.
    forEachRule([this](SpecialRule& rule) { rule.onStartOfPlay(*this); });
}

// Overwrites the four timer ids, so earlier checks must be cancelled before this is called again;
// otherwise they could no longer be reached through these fields.
void LevelScene::startChecks() {
    auto& s = scope();
    fallOffTimer_ = s.timer(kFallOffPeriodMs, [this](engine::TimerEvent&) { fallOffCheck(); }, 0);
    // The returned count can be dropped because the pass keeps it in height_.
    heightTimer_ = s.timer(kHeightPeriodMs, [this](engine::TimerEvent&) { rules::heightCounterPass(height_, pieces_); }, 0);
    completionTimer_ = s.timer(row_.completionPeriodMs, [this](engine::TimerEvent&) { completionCheck(); }, 0);
    stopTimeTimer_ = s.timer(kStopTimePeriodMs, [this](engine::TimerEvent&) { endOfLevelCheck(); }, 0);
}

void LevelScene::cancelTimer(engine::TimerId& id) { rules::cancelTimer(timers(), id); }

void LevelScene::releaseFocus() { engine().input().setFocus(nullptr); }

void LevelScene::setPiecesAlpha(float alpha) {
    for (const PiecePtr& piece : pieces_) piece->view->alpha = alpha;
}

// Leaves pieces_ and waiting_ to the caller, which lets removeAllPieces loop over the list while
// discarding. The registry entry goes first, while the body id still names a live body.
void LevelScene::discardPiece(const PiecePtr& piece) {
    if (piece->body != engine::kNoBody) fieldObjects_.erase(piece->body);
    piece->view->onTouch = nullptr;
    piece->view->removeSelf();  // its body goes with it
}

void LevelScene::removeAllPieces() {
    for (const PiecePtr& piece : pieces_) discardPiece(piece);
    pieces_.clear();
    waiting_.reset();
}

// The order of the tests sets the precedence, since several flags can be up together: a level
// paused during the count-down reports paused, and a won one reports won even if countStartedFlag
// is still 1.
LevelPhase LevelScene::phase() const {
    if (won_) return LevelPhase::won;
    if (lost_) return LevelPhase::lost;
    if (!started_) return LevelPhase::gate;
    if (paused_) return LevelPhase::paused;
    if (countdown_.countStartedFlag == 1) return LevelPhase::counting;
    return LevelPhase::playing;
}

// A null piece is ignored. One that is not in the list is still taken off the screen and out of
// the registry.
void LevelScene::removePiece(const PiecePtr& piece) {
    if (!piece) return;
    auto it = std::find(pieces_.begin(), pieces_.end(), piece);
    if (it != pieces_.end()) pieces_.erase(it);
    discardPiece(piece);
    if (waiting_ == piece) waiting_.reset();
}

float LevelScene::baseY() const { return kH - kBaseOffsetFromBottom; }

// The registry holds weak pointers, so the caller must keep the object alive. If no body was made,
// the object is not registered and contacts cannot find it by body.
engine::BodyId LevelScene::addFieldObject(const PiecePtr& object, const engine::BodySpec& desc) {
    object->body = scope().body(object->view, desc);
    if (object->body != engine::kNoBody) fieldObjects_[object->body] = object;
    object->isSensor = desc.isSensor;
    return object->body;
}

// For objects outside the piece list: pieces_ and waiting_ are not touched. Unlike discardPiece it
// removes the body itself, and it accepts a null object or one without a view.
void LevelScene::removeFieldObject(const PiecePtr& object) {
    if (!object) return;
    if (object->body != engine::kNoBody) {
        fieldObjects_.erase(object->body);
        engine().physics().removeBody(object->body);
    }
    if (object->view) {
        object->view->onTouch = nullptr;
        object->view->removeSelf();
    }
}

// Gives null both for a body that was never registered and for one whose object has since been
// destroyed, so callers must check the result.
PiecePtr LevelScene::fieldObjectOf(engine::BodyId body) const {
    auto it = fieldObjects_.find(body);
    return it == fieldObjects_.end() ? nullptr : it->second.lock();
}

// Sets the physics body and the object's own flag together, so the two agree; without a body only
// the flag changes.
void LevelScene::makeSensor(const PiecePtr& object) {
    if (object->body != engine::kNoBody) engine().physics().setSensor(object->body, true);
    object->isSensor = true;
}

void LevelScene::pauseAutoDrop() {
    if (autoDropTimer_ != engine::kNoTimer) timers().pause(autoDropTimer_);
}

void LevelScene::resumeAutoDrop() {
    if (autoDropTimer_ != engine::kNoTimer) timers().resume(autoDropTimer_);
}

std::optional<int> LevelScene::playSound(engine::SoundId sound, int loops) {
    return anim::playSound(ctx_, sound, loops);
}

}  // namespace game
