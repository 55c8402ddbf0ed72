// The `level` section of the state dump.
#include "game/play/level_scene.h"

#include "engine/base/json_writer.h"

namespace game {
namespace {

// A piece's entry, with its motion when the fields for bots are asked for. Written in the
// order the dump sorts its keys, so that the writer need not reorder the many pieces.
void describePiece(engine::JsonWriter& out, const Piece& piece, bool waiting, const PieceMotion* motion) {
    const engine::DisplayObject& view = *piece.view;
    const bool dropped = piece.collisionFlag.has_value();
    out.beginObject();
    out.field("alpha", view.alpha).field("angle", view.rotation);
    if (motion) out.field("awake", motion->awake);
    out.field("collisionFlag", piece.collisionFlag);
    out.field("colorFlag", piece.colorFlag);
    out.field("countingHeightFlag", piece.countingHeightFlag);
    out.field("height", view.height);
    out.field("image", piece.image);
    out.field("isFocus", piece.isFocus);
    out.field("myName", piece.myName);
    out.field("notMadePhysicsFlag", piece.notMadePhysicsFlag);
    out.field("sensor", piece.isSensor);
    if (motion) out.field("spin", motion->spin);
    out.field("storeY", piece.storeY);
    dropped ? out.field("storingY", piece.storingY) : out.nullField("storingY");
    if (motion) out.field("vx", motion->vx).field("vy", motion->vy);
    out.field("waiting", waiting);
    out.field("width", view.width);
    out.field("x", view.x);
    piece.myName ? out.field("x0", piece.x0) : out.nullField("x0");
    out.field("y", view.y);
    piece.myName ? out.field("y0", piece.y0) : out.nullField("y0");
    out.endObject();
}

}  // namespace

void LevelScene::levelState(engine::JsonWriter& out, engine::DumpOptions options) const {
    out.beginObject();
    out.field("number", row_.number);
    out.field("state", toString(phase()));
    out.field("supply", supply_);
    out.field("supplyStart", supplyStart_);
    out.field("clock", rules::clockText(clock_));
    out.field("heightCount", height_.heightCount);
    out.field("completeFlag", completeFlag_);
    out.field("countStartedFlag", countdown_.countStartedFlag);
    out.field("countdown", countdown_.value);
    out.field("targetLineY", targetLineY());
    out.field("bottomLineY", bottomLineY());
    out.key("pieces").beginArray();
    for (const PiecePtr& piece : pieces_) {
        const std::optional<PieceMotion> motion =
            options.botFields ? std::optional<PieceMotion>(motionOf(*piece)) : std::nullopt;
        describePiece(out, *piece, piece == waiting_, motion ? &*motion : nullptr);
    }
    out.endArray();
    // The first rule that has a special object describes it; the timing, for bots, is the
    // first rule's that has one, shown on its own when no object is there yet.
    const engine::JsonWriter::Mark beforeSpecial = out.mark();
    out.key("special").beginObject();
    bool described = false;
    for (const auto& rule : rules_) {
        if ((described = rule->describe(out))) break;
    }
    const std::optional<SpecialTiming> timing = options.botFields ? specialTiming() : std::nullopt;
    if (timing) writeSpecialTiming(out, *timing);
    out.endObject();
    if (!described && !timing) {
        out.rewind(beforeSpecial);
        out.nullField("special");
    }
    if (options.botFields) addBotFields(out);
    addLevelKeys(out);
    out.endObject();
}

}  // namespace game
