#pragma once
// A level pack dropped on the window is imported into DATA-DIR/levels: a malformed one is
// refused with its first fault, one of a built-in or installed pack's id is refused, and one
// of the id of the player's own pack asks before it replaces it.
#include <filesystem>

#include "game/kit/game_context.h"

namespace game {

void installPackDropHandler(GameContext& ctx, const std::filesystem::path& assetDir);
// What a drop of `file` does (the handler's work, for tests).
void importDroppedPack(GameContext& ctx, const std::filesystem::path& assetDir, const std::filesystem::path& file);

}  // namespace game
