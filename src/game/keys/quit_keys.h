#pragma once
// Ending the game from inside it. Ctrl+Q quits from any screen, over anything open; on the
// main menu Escape or Backspace (the gamepad's B) asks first, in the game's own alert:
// "Quit?" with Yes and No, where Escape says No and Enter Yes, as on every alert. A quit
// is the window's close: the game hears its exit (the saves that are due are written),
// and the run ends after the step.
#include "engine/platform/keys.h"
#include "game/kit/game_context.h"

namespace game {

inline constexpr const char* kQuitAlertTitle = "Quit?";

// A handler of the key chain (keyboard.h).
bool quitOnCtrlQ(GameContext& ctx, const engine::KeyPress& key);
// The main menu's answer to the back key: asks "Quit?" (nothing while a change of scene
// is under way, as for the menu's buttons). False elsewhere.
bool askToQuitOnTheMenu(GameContext& ctx);

}  // namespace game
