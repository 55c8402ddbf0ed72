/*
 * Writes the chosen level as one JSON object, taking plain values from its row and the two worded
 * rules from the level's file form, so the dump and the level file use the same words.
 */
#include "game/menus/editor_state.h"

#include <string>

#include <nlohmann/json.hpp>

#include "game/levels/level_json.h"

namespace game {

void writeEditorState(engine::JsonWriter& out, const LevelPack& pack, std::size_t chosen, bool unsaved) {
    // at() throws when chosen is out of range, as with an empty pack, before the object is begun.
    const PackLevel& level = pack.levels.at(chosen);
    const LevelRow& row = level.row;
    // The special object and the blue-square rule by the words a level file names them with.
    const nlohmann::json words = writeLevelJson(level);
    out.beginObject();
    // chosen counts from 0, the dump from 1.
    out.field("level", chosen + 1);
    out.field("levels", pack.levels.size());
    out.field("name", row.name);
    out.field("base", row.baseWidth);
    out.field("targetLine", row.targetLineY());
    out.field("bottomLine", row.bottomLineY());
    out.field("dropDelayMs", row.dropDelayMs);
    out.field("supply", row.supply);
    out.field("pool", row.pool);
    out.field("special", words.at("special").get<std::string>());
    out.field("blueSquares", words.at("blueSquares").get<std::string>());
    out.field("unsaved", unsaved);
    out.endObject();
}

}  // namespace game
