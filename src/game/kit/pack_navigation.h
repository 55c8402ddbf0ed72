#pragma once
// Where the results and pause screens lead when the level played is a pack level
// (GameContext::packPlay), and how its win is kept: in the pack records, never in the game's
// own level records.
#include <string>

#include "game/kit/game_context.h"

namespace game {

// The scene that plays the current level again.
std::string retrySceneName(const GameContext& ctx);
// The scene of the level after the current one (a pack level moves the context's choice on).
std::string nextSceneName(GameContext& ctx);
// Where leaving the level leads: the scene a try returns to, else `otherwise`.
std::string leaveSceneName(const GameContext& ctx, const std::string& otherwise);
// True when the current level is the last of its pack (the game's own: of the fifteen).
bool playsLastLevel(const GameContext& ctx, int level);
// True while the level played is the editor's try of it.
bool playsEditorTry(const GameContext& ctx);
// A pack level's win: its best score so far (before this win), and the win kept.
int recordPackWin(GameContext& ctx, int score, int stars);

}  // namespace game
