#pragma once
// The special rules of some levels (blue-square removal, the steady obstacle, the moving
// object, the bomb) are components that the level scene calls at fixed points of its play.
//
// The contract
// ------------
// - A level row names its rules (LevelRow::blueSquares, ::special, ::collision);
//   makeSpecialRules() builds one SpecialRule per rule when the scene is built, in a fixed
//   order (blue squares first, then the special object). Every hook has an empty default,
//   so a rule overrides only the points it uses.
// - The scene calls the hooks through LevelPlay's owner; a rule reaches the scene only
//   through the LevelPlay it is given (piece list, flags, supply, the drop timer, sounds,
//   the scene's group and scope). Everything a rule starts must go through play.scope()
//   (timers, transitions, bodies): the scope cancels it when the scene is left, so no
//   callback outlives the level. A rule cancels its own timers in onPause/onEndOfLevel.
// - Bodies that pieces can touch (the obstacle, the moving object, the bomb) are Piece
//   records too (with myName "mySteadyObject", "myMovingObject" or "fireObject"), made with
//   play.addFieldObject(), so the collision handler sees their myName and collisionFlag.
//   They are not in the piece list: the checks never consider them.
// - Collision: for every contact on a body that carries the collision handler of pieces,
//   the scene first offers the contact to handleContact() of each rule; a rule that
//   returns true has handled it wholly (the obstacle levels' own handler) and the shared
//   handler does nothing. Otherwise the shared handler runs and, at a landing contact,
//   after the landing flags are set and before the sensor rule, calls onCollision() of
//   every rule. A replacing handler may call play.runCollisionHooks() to give the other
//   rules their say (the blue-pair test at every contact).
// - Touch: play.attachCarriedDragHandler() gives any field object the drag of a waiting
//   piece with its limits, without the waiting piece's timer, name and drop; the rule's
//   release callback runs when the touch ends.
// - Timers that the hooks pause: onPause runs after the scene has paused its own clock,
//   count-down and drop timer and cancelled its checks; onResume after it has restarted them.
// - specialObject() is what the pause overlay may remove when the player leaves from it
//   (handed over only in the levels whose row says so); describe() is the rule's part of the
//   state dump (`level.special`): the first rule that describes something non-null gives it.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/json_writer.h"
#include "engine/core/engine.h"
#include "game/levels/level_row.h"
#include "game/play/piece.h"
#include "game/kit/game_context.h"
#include "engine/core/scope.h"

namespace game {

// One contact on a body that runs the collision handler of pieces.
struct PieceContact {
    engine::ContactEvent::Phase phase = engine::ContactEvent::Phase::began;
    PiecePtr piece;             // P: the body whose handler runs (a piece or a field object)
    PiecePtr other;             // O when it is the base, a piece or a field object; null otherwise
    engine::BodyId otherBody = engine::kNoBody;

    bool began() const { return phase == engine::ContactEvent::Phase::began; }
    // Began, and O is the base or a landed body.
    bool isLanding() const;
};

// The special object as the pause overlay gets it.
struct SpecialObject {
    engine::DisplayObjectPtr object;
    std::function<void()> remove;  // removes it with its body and stops what it runs
};

enum class LevelEnd { won, lost };
enum class LevelPhase { gate, playing, counting, paused, won, lost };
const char* toString(LevelPhase phase);

// What the special object is doing, for bots (`special.state` and `special.nextDueMs` of
// the dump): a word for its state, and the virtual ms until it next appears or acts.
struct SpecialTiming {
    std::string state;
    std::optional<double> nextDueMs;
};

// What a rule may reach of the level scene.
class LevelPlay {
public:
    virtual ~LevelPlay() = default;

    virtual GameContext& ctx() = 0;
    virtual const LevelRow& desc() const = 0;
    virtual engine::Scope& playScope() = 0;   // timers, transitions and bodies that end with the level
    virtual engine::Group& playGroup() = 0;   // the scene's display group
    virtual LevelPhase phase() const = 0;

    // Pieces: every piece offered in this scene, the waiting one included.
    virtual PieceList& pieces() = 0;
    virtual PiecePtr waitingPiece() const = 0;
    // Removes a piece from the screen and the list, charging nothing.
    virtual void removePiece(const PiecePtr& piece) = 0;

    // Flags and counters of the checks.
    virtual int completeFlag() const = 0;
    virtual void setCompleteFlag(int flag) = 0;
    virtual int countStartedFlag() const = 0;
    virtual void raiseLandingFlag() = 0;
    virtual int supply() const = 0;

    // Field geometry.
    virtual float bottomLineY() const = 0;
    virtual float targetLineY() const = 0;
    virtual float baseY() const = 0;
    virtual const PiecePtr& base() const = 0;

    // Field objects: a body for `object->view`, owned by the level, that contacts can name.
    virtual engine::BodyId addFieldObject(const PiecePtr& object, const engine::BodySpec& desc) = 0;
    virtual void removeFieldObject(const PiecePtr& object) = 0;
    virtual PiecePtr fieldObjectOf(engine::BodyId body) const = 0;

    // Handlers.
    virtual void attachCollisionHandler(const PiecePtr& object) = 0;
    virtual void detachCollisionHandler(const PiecePtr& object) = 0;
    virtual bool hasCollisionHandler(const PiecePtr& object) const = 0;
    virtual void makeSensor(const PiecePtr& object) = 0;
    virtual void runCollisionHooks(PieceContact& contact) = 0;
    virtual void attachCarriedDragHandler(const PiecePtr& object, std::function<void(const PiecePtr&)> onRelease) = 0;
    virtual void detachTouchHandler(const PiecePtr& object) = 0;

    // The waiting piece's auto-drop timer (the bomb holds it while it is in play).
    virtual void pauseAutoDrop() = 0;
    virtual void resumeAutoDrop() = 0;
    virtual double dropDelayMs() const = 0;

    // Sounds through the game's sound setting; the channel it plays on.
    virtual std::optional<int> playSound(engine::SoundId sound, int loops = 0) = 0;
};

class SpecialRule {
public:
    virtual ~SpecialRule() = default;

    // After the periodic timers are started (gate released, or scene built).
    virtual void onStartOfPlay(LevelPlay&) {}
    // Every contact on a body with the collision handler; true replaces the shared handler.
    virtual bool handleContact(LevelPlay&, PieceContact&) { return false; }
    // A landing contact, after the landing flags are set, before the sensor rule.
    virtual void onCollision(LevelPlay&, PieceContact&) {}
    // After the fall-off check's pass over the pieces.
    virtual void onFallOffPass(LevelPlay&) {}
    // A count-down tick found the stack complete / a count-down under way was called off.
    virtual void onCountdownComplete(LevelPlay&) {}
    virtual void onCountdownCalledOff(LevelPlay&) {}
    // The loss or the win, with the scene's own cancellations, before the hand-over.
    virtual void onEndOfLevel(LevelPlay&, LevelEnd) {}
    virtual void onPause(LevelPlay&) {}
    virtual void onResume(LevelPlay&) {}

    virtual std::optional<SpecialObject> specialObject() { return std::nullopt; }
    // The rule's special object in the dump: writes its fields into the open object
    // `special` and answers true; writes nothing and answers false when it has none.
    virtual bool describe(engine::JsonWriter& /*special*/) const { return false; }
    // The special object's timing; nothing when the rule has none, present or to come.
    virtual std::optional<SpecialTiming> timing() const { return std::nullopt; }
};

using SpecialRuleList = std::vector<std::unique_ptr<SpecialRule>>;

// The rules of a level row, in calling order.
SpecialRuleList makeSpecialRules(const LevelRow& desc);

}  // namespace game
