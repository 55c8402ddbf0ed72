// The collision handler of dropped pieces: the landing contact and the sensor rule, and
// the contacts each handler has open.
#include "game/play/level_scene.h"

#include <utility>
#include <vector>

#include "game/shell/sound.h"

namespace game {

void LevelScene::attachCollisionHandler(const PiecePtr& object) {
    if (object->body == engine::kNoBody) return;
    std::weak_ptr<Piece> weak = object;
    engine().physics().setContactListener(object->body, [this, weak](const engine::ContactEvent& event) {
        if (PiecePtr p = weak.lock()) {
            noteContact(event);
            onContact(p, event);
        }
    });
}

void LevelScene::detachCollisionHandler(const PiecePtr& object) {
    if (object->body == engine::kNoBody) return;
    engine().physics().setContactListener(object->body, {});
    openContacts_.erase(object->body);
}

void LevelScene::noteContact(const engine::ContactEvent& event) {
    if (event.phase == engine::ContactEvent::Phase::began) {
        ++openContacts_[event.self][event.other];
        return;
    }
    auto self = openContacts_.find(event.self);
    if (self == openContacts_.end()) return;
    auto other = self->second.find(event.other);
    if (other != self->second.end() && --other->second <= 0) self->second.erase(other);
}

// The physics world drops the ended contacts of a body it destroys. The bodies that touched
// a piece the level takes away (a blue square, a blast, a field object) still hear their
// contact end, as with any other contact: a piece left standing in the air must not go on
// holding the stack complete with the top it recorded before, while it falls.
void LevelScene::endContactsWith(engine::BodyId gone) {
    if (gone == engine::kNoBody) return;
    openContacts_.erase(gone);
    std::vector<std::pair<engine::BodyId, int>> ending;
    for (auto& [self, others] : openContacts_) {
        auto it = others.find(gone);
        if (it == others.end()) continue;
        ending.emplace_back(self, it->second);
        others.erase(it);
    }
    if (won_ || lost_) return;
    for (const auto& [self, count] : ending) {
        PiecePtr piece = fieldObjectOf(self);
        if (!piece || !hasCollisionHandler(piece)) continue;
        engine::ContactEvent event;
        event.phase = engine::ContactEvent::Phase::ended;
        event.self = self;
        event.other = gone;
        for (int i = 0; i < count; ++i) onContact(piece, event);
    }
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
    for (auto& rule : rules_) {
        if (rule->handleContact(*this, contact)) return;
    }
    sharedCollision(contact);
}

void LevelScene::sharedCollision(PieceContact& contact) {
    Piece& p = *contact.piece;
    if (!contact.began()) {
        p.countingHeightFlag = 0;
        return;
    }
    if (!contact.isLanding()) return;

    if (p.collisionFlag == 0) playSound(ctx_.session.sounds.collisionSound, 0);
    p.collisionFlag = 1;
    raiseLandingFlag();
    p.storeY = rules::topOf(p.view->y, p.view->height);
    p.countingHeightFlag = 1;

    runCollisionHooks(contact);
    if (!p.view || p.view->isRemoved() || !contact.other) return;  // a hook may have removed it

    if (!rules::sensorRuleFires(rules::sensorProbeOf(p, *contact.other, spec_.bottomLineY()))) return;

    makeSensor(contact.piece);
    if (spec_.collision == CollisionForm::levelOne) {
        p.countingHeightFlag = 0;
    } else {
        detachCollisionHandler(contact.piece);
    }
}

}  // namespace game
