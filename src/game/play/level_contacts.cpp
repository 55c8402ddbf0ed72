// The collision handler of dropped pieces: the landing contact and the sensor rule.
#include "game/play/level_scene.h"

#include "game/kit/sound.h"

namespace game {

void LevelScene::attachCollisionHandler(const PiecePtr& object) {
    if (object->body == engine::kNoBody) return;
    // The listener holds the piece weakly, so it doesn't keep a removed piece alive; an event that
    // comes after the piece is gone is dropped.
    std::weak_ptr<Piece> weak = object;
    engine().physics().setContactListener(object->body, [this, weak](const engine::ContactEvent& event) {
        if (PiecePtr p = weak.lock()) onContact(p, event);
    });
}

void LevelScene::detachCollisionHandler(const PiecePtr& object) {
    if (object->body != engine::kNoBody) engine().physics().setContactListener(object->body, {});
}

bool LevelScene::hasCollisionHandler(const PiecePtr& object) const {
    return object->body != engine::kNoBody && engine().physics().hasContactListener(object->body);
}

void LevelScene::runCollisionHooks(PieceContact& contact) {
    forEachRule([&](SpecialRule& rule) { rule.onCollision(*this, contact); });
}

void LevelScene::onContact(const PiecePtr& piece, const engine::ContactEvent& event) {
    PieceContact contact;
    contact.phase = event.phase;
    contact.piece = piece;
    contact.other = fieldObjectOf(event.other);
    contact.otherBody = event.other;
    // The first rule that returns true ends the handling: neither later rules nor sharedCollision
    // see this contact.
    for (auto& rule : rules_) {
        if (rule->handleContact(*this, contact)) return;
    }
    sharedCollision(contact);
}

void LevelScene::sharedCollision(PieceContact& contact) {
    Piece& p = *contact.piece;
    // Once contact is no longer beginning, the piece stops counting for height, which lets
    // completionPass clear the completion flag. Its collisionFlag and storeY stay as they were.
    if (!contact.began()) {
        p.countingHeightFlag = 0;
        return;
    }
    if (!contact.isLanding()) return;

    // The sound plays on the first landing; a later landing contact is silent but still refreshes
    // storeY and raises the landing flag again.
    if (p.collisionFlag == 0) playSound(ctx_.session.sounds.collisionSound, 0);
    p.collisionFlag = 1;
    raiseLandingFlag();
    p.storeY = rules::topOf(p.view->y, p.view->height);
    p.countingHeightFlag = 1;

    runCollisionHooks(contact);
    if (!p.view || p.view->isRemoved() || !contact.other) return;  // a hook may have removed it

    if (!rules::sensorRuleFires(rules::sensorProbeOf(p, *contact.other, bottomLineY()))) return;

    makeSensor(contact.piece);
    // Level one keeps the listener and withdraws the piece from counting. Elsewhere the listener
    // goes, so no later contact event resets countingHeightFlag and it stays 1.
    if (row_.collision == CollisionForm::levelOne) {
        p.countingHeightFlag = 0;
    } else {
        detachCollisionHandler(contact.piece);
    }
}

}  // namespace game
