// The `level` section of the state dump.
#include "game/play/level_scene.h"

#include "engine/base/json_or_null.h"
#include "engine/scene/view_fields.h"

namespace game {
namespace {

using engine::orNull;

nlohmann::json describePiece(const Piece& piece, bool waiting) {
    const engine::DisplayObject& view = *piece.view;
    const bool dropped = piece.collisionFlag.has_value();
    nlohmann::json fields = {
        {"image", piece.image},
        {"notMadePhysicsFlag", piece.notMadePhysicsFlag},
        {"myName", orNull(piece.myName)},
        {"isFocus", piece.isFocus},
        {"x0", piece.myName ? nlohmann::json(piece.x0) : nlohmann::json(nullptr)},
        {"y0", piece.myName ? nlohmann::json(piece.y0) : nlohmann::json(nullptr)},
        {"storingY", dropped ? nlohmann::json(piece.storingY) : nlohmann::json(nullptr)},
        {"collisionFlag", orNull(piece.collisionFlag)},
        {"countingHeightFlag", orNull(piece.countingHeightFlag)},
        {"storeY", orNull(piece.storeY)},
        {"colorFlag", orNull(piece.colorFlag)},
        {"waiting", waiting},
        {"sensor", piece.isSensor},
    };
    engine::writeViewFields(fields, engine::ownViewFields(view));
    return fields;
}

}  // namespace

nlohmann::json LevelScene::levelState() const {
    nlohmann::json pieces = nlohmann::json::array();
    for (const PiecePtr& piece : pieces_) pieces.push_back(describePiece(*piece, piece == waiting_));
    nlohmann::json special = nullptr;
    for (const auto& rule : rules_) {
        special = rule->describe();
        if (!special.is_null()) break;
    }
    return {
        {"number", row_.number},
        {"state", toString(phase())},
        {"supply", supply_},
        {"supplyStart", supplyStart_},
        {"clock", rules::clockText(clock_)},
        {"heightCount", height_.heightCount},
        {"completeFlag", completeFlag_},
        {"countStartedFlag", countdown_.countStartedFlag},
        {"countdown", countdown_.value},
        {"targetLineY", targetLineY()},
        {"bottomLineY", bottomLineY()},
        {"pieces", std::move(pieces)},
        {"special", std::move(special)},
    };
}

}  // namespace game
