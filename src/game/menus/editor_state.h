#pragma once
// The level editor's part of the state dump (its `editor` section): the chosen level's
// place and values and whether there are changes not saved, for scripts and tests.
#include <cstddef>

#include "engine/base/json_writer.h"
#include "game/levels/level_pack.h"

namespace game {

void writeEditorState(engine::JsonWriter& out, const LevelPack& pack, std::size_t chosen, bool unsaved);

}  // namespace game
