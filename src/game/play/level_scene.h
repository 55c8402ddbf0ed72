#pragma once
// The level scene that all fifteen levels share, run with one row of the level table.
// Its work is split by job: building and offering (level_scene.cpp), dragging and
// dropping (level_drag.cpp), contacts (level_contacts.cpp), the periodic checks and the
// end of the level (level_checks.cpp), pause and resume (level_pause.cpp) and the state
// dump (level_state.cpp).
#include <string>
#include <unordered_map>

#include "engine/ui/button.h"
#include "engine/core/engine.h"
#include "game/play/bot_field_values.h"
#include "game/play/level_rules.h"
#include "game/levels/level_row.h"
#include "game/levels/shape_catalogue.h"
#include "game/play/special_rule.h"
#include "game/kit/game_context.h"
#include "game/kit/key_targets.h"

namespace game {

class LevelScene : public engine::Scene, public LevelPlay, public KeyTargets {
public:
    LevelScene(GameContext& ctx, const LevelRow& desc);

    void create() override;
    void levelState(engine::JsonWriter& out, engine::DumpOptions options) const override;
    std::string touchTakerKind(const engine::DisplayObject& object) const override;
    // The keys' buttons: pause or resume, and on the results screens their exit (level_keys.cpp).
    engine::Button* buttonFor(KeyRole role) const override;
    // The arrows' drag and the lift (level_key_drag.cpp).
    bool onKey(const engine::KeyPress& key) override;
    void onPointer(engine::TouchPhase phase) override;

    // LevelPlay
    GameContext& ctx() override { return ctx_; }
    const LevelRow& desc() const override { return row_; }
    engine::Scope& playScope() override { return scope(); }
    engine::Group& playGroup() override { return view(); }
    LevelPhase phase() const override;
    PieceList& pieces() override { return pieces_; }
    PiecePtr waitingPiece() const override { return waiting_; }
    void removePiece(const PiecePtr& piece) override;
    int completeFlag() const override { return completeFlag_; }
    void setCompleteFlag(int flag) override { completeFlag_ = flag; }
    int countStartedFlag() const override { return countdown_.countStartedFlag; }
    void raiseLandingFlag() override { height_.landingFlag = true; }
    int supply() const override { return supply_; }
    float bottomLineY() const override { return row_.bottomLineY(); }
    float targetLineY() const override { return row_.targetLineY(); }
    float baseY() const override;
    const PiecePtr& base() const override { return base_; }
    engine::BodyId addFieldObject(const PiecePtr& object, const engine::BodySpec& desc) override;
    void removeFieldObject(const PiecePtr& object) override;
    PiecePtr fieldObjectOf(engine::BodyId body) const override;
    void attachCollisionHandler(const PiecePtr& object) override;
    void detachCollisionHandler(const PiecePtr& object) override;
    bool hasCollisionHandler(const PiecePtr& object) const override;
    void makeSensor(const PiecePtr& object) override;
    void runCollisionHooks(PieceContact& contact) override;
    void attachCarriedDragHandler(const PiecePtr& object, std::function<void(const PiecePtr&)> onRelease) override;
    void detachTouchHandler(const PiecePtr& object) override;
    void pauseAutoDrop() override;
    void resumeAutoDrop() override;
    double dropDelayMs() const override { return row_.dropDelayMs; }
    std::optional<int> playSound(engine::SoundId sound, int loops = 0) override;

    // For tests and tools: gives the waiting piece, before it is touched, another shape of
    // the catalogue. Everything after (drag, drop, checks) is the ordinary play.
    bool reshapeWaitingPiece(const std::string& key);
    // Adds a rule after those of the level row (tools and tests); it hears every hook
    // from now on.
    void addSpecialRule(std::unique_ptr<SpecialRule> rule) { rules_.push_back(std::move(rule)); }
    int heightCount() const { return height_.heightCount; }
    rules::ClockTime clock() const { return clock_; }
    const SpecialRuleList& specialRules() const { return rules_; }

protected:
    // What another way of playing the same field may change (the endless run). In a
    // level the field and the head-up display are the scene's own group, in that order.
    virtual engine::Group& fieldGroup() { return view(); }  // base, lines, pieces
    virtual engine::Group& hudGroup() { return view(); }    // counters, preview, count-down
    virtual void buildBackdrop();
    virtual int startingSupply() const { return 10 + ctx_.session.savedObjects; }
    virtual engine::Vec2 spawnPoint() const { return rules::kSpawnPoint; }  // in the field's units
    virtual int pickIndex();
    virtual void clockCheck();
    // The stack held above the target line through the count-down: a level is won.
    virtual void onStackHeld() { win(); }
    // After the loss has cleared the field: the screen that says so.
    virtual void showLossScreen();
    // The way of playing's own keys in the dump's `level` section (the endless run's, a
    // pack level's), into the open `level` object, after the level's own.
    virtual void addLevelKeys(engine::JsonWriter& /*level*/) const {}
    // The dump's fields for bots (level_bot_fields.cpp): the level's own keys, into the
    // open `level` object; a piece's motion; the special object's timing.
    void addBotFields(engine::JsonWriter& level) const;
    PieceMotion motionOf(const Piece& piece) const;
    std::optional<SpecialTiming> specialTiming() const;

    GameContext& ctx_;
    const LevelRow& row_;  // this level's row of its level file
    SpecialRuleList rules_;
    std::vector<PhysicsEntry> physicsEntries_;  // every shape's body, by shape key

    // Display objects.
    PiecePtr base_;  // the floor the stack stands on ("myBottomFloor")
    // The two red lines, the gate's instruction (gone once play starts), the small image of
    // the next piece, and the count-down's digit.
    engine::ImagePtr bottomLine_, targetLine_, instruction_, preview_, countdownImage_;
    engine::TextPtr supplyText_, clockText_;
    engine::ButtonPtr gateButton_, pauseButton_, resumeButton_;
    engine::GroupPtr pauseOverlay_;
    engine::RectPtr pauseShade_;  // dims the field, the head-up display included, while paused
    engine::TransitionId tran_ = engine::kNoTransition;  // the Resume button's slide-in while paused

    // Pieces and the body registry of the field.
    PieceList pieces_;
    PiecePtr waiting_;  // the piece offered at the top, not yet dropped
    std::unordered_map<engine::BodyId, std::weak_ptr<Piece>> fieldObjects_;
    // The offered and the next piece as places (from 1) in the level's pool of shapes, and
    // how many pieces have been offered.
    int currentIndex_ = 1, nextIndex_ = 1, offeredCount_ = 0;

    // Counters and flags.
    int supply_ = 10, supplyStart_ = 10;  // the pieces still to come, and how many there were
    rules::ClockTime clock_;              // the time left
    rules::HeightCounter height_;
    rules::Countdown countdown_;
    int completeFlag_ = 0;    // 1 while the stack reaches the target line (rules::completionPass)
    bool lossFlag_ = false;   // a check lost the level; the end-of-level check acts on it
    bool started_ = false, paused_ = false, won_ = false, lost_ = false;
    std::optional<double> playStartedMs_;  // the clock when play began
    std::optional<int> backgroundChannel_;  // the channel of the count-down's tick, once it plays

    // Timers.
    engine::TimerId autoDropTimer_ = engine::kNoTimer;
    engine::TimerId clockTimer_ = engine::kNoTimer, fallOffTimer_ = engine::kNoTimer,
                    heightTimer_ = engine::kNoTimer, countdownTimer_ = engine::kNoTimer,
                    completionTimer_ = engine::kNoTimer, stopTimeTimer_ = engine::kNoTimer;

    // Building and offering (level_scene.cpp).
    void buildField();
    void buildHud();
    void buildGate();
    void buildPauseButton();
    void offerPiece(bool first);
    void offerNextPiece();
    void startPlay();
    void startChecks();  // fall-off, height, completion and end-of-level checks
    void updateSupplyText();
    void updateClockText();
    engine::Timers& timers() { return engine().timers(); }
    void cancelTimer(engine::TimerId& id);  // cancels and forgets: id becomes kNoTimer
    void releaseFocus();
    void setPiecesAlpha(float alpha);
    void removeAllPieces();
    void discardPiece(const PiecePtr& piece);  // off the screen and out of the body registry

    // Dragging and dropping (level_drag.cpp).
    void attachPieceTouch(const PiecePtr& piece);
    bool onTouch(const PiecePtr& piece, const engine::TouchEvent& event, bool carried,
                 const std::function<void(const PiecePtr&)>& onRelease);
    void startAutoDrop(const PiecePtr& piece);
    // Puts a piece so that its centre shows at the content point `shown`.
    static void placeShownAt(engine::DisplayObject& view, engine::Vec2 shown);
    void drop(const PiecePtr& piece);  // by release or by the auto-drop timer
    void giveBody(const PiecePtr& piece);

    // The keys' hold (level_key_drag.cpp): what the arrows drag and where their finger is.
    struct KeyHold {
        std::weak_ptr<engine::DisplayObject> object;
        engine::Vec2 finger;
    };
    KeyHold keyHold_;
    std::vector<std::weak_ptr<engine::DisplayObject>> keyDraggable_;  // field objects with a drag
    bool isKeyDraggable(const engine::DisplayObject* object) const;
    std::vector<engine::DisplayObject*> fieldTargets();  // what a finger can touch in the field
    bool acceptsFieldKeys() const;
    bool isFieldTarget(engine::DisplayObject* object);
    engine::DisplayObject* keyHeld() const;
    void keyDrag(engine::DisplayObject& target, engine::Vec2 step);
    void keyTap(engine::DisplayObject& target);
    void endKeyHold();

    // Contacts (level_contacts.cpp).
    void onContact(const PiecePtr& piece, const engine::ContactEvent& event);
    void sharedCollision(PieceContact& contact);

    // Checks and the end (level_checks.cpp).
    void completionCheck();
    void countdownCheck();
    void fallOffCheck();
    void removeFallenPieces(float base);
    void endOfLevelCheck();
    void win();
    void lose();
    void cancelPeriodicTimers();
    void clearField();
    void finalHeightPass(const PieceList& lastPieces);
    std::optional<SpecialObject> pauseSpecialObject();

    // Pause and resume (level_pause.cpp).
    void onPauseButton(engine::ButtonEvent& event);
    void onResumeButton(engine::ButtonEvent& event);
    void pause();
    void stopClocks();        // the physics, the clock, the count-down and its tick stand still
    void stopChecks();        // the periodic checks end; completion and count-down start afresh
    void freezePieces();      // no focus, full opacity, and the touch taken from untouched pieces
    void showPauseShade();
    void showResumeButton();  // Resume, sliding in from above the screen
    void openPauseOverlay();  // the pause overlay, given what it shows of the level
    void resume();
    void restartClocks();     // the clocks of stopClocks run on, and the auto-drop with them
    void thawPieces();        // the touch back on the pieces freezePieces took it from
    void closePauseScreen();  // Resume, its slide, the overlay and the shade go
    bool withdrawsTouchAtPause(const Piece& piece) const;

    template <typename Hook>
    void forEachRule(Hook hook) {
        for (auto& rule : rules_) hook(*rule);
    }
};

// The body of a piece of shape `key` from the physics entries.
engine::BodySpec pieceBodySpec(const std::vector<PhysicsEntry>& entries, const std::string& key);

}  // namespace game
