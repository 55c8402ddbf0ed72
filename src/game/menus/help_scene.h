#pragma once
// "balance_help": three pages side by side in one strip that slides a page at a time,
// each with its looping demonstration. Opened from the menu as a scene, or from the pause
// overlay as a popup over the paused level (`popUpFlag` 1); Back goes the same way back.
#include <array>
#include <memory>
#include <vector>

#include "engine/ui/button.h"
#include "engine/core/scene.h"
#include "game/demos/timeline.h"
#include "game/kit/game_context.h"
#include "game/kit/key_targets.h"

namespace game {

class HelpScene : public engine::Scene, public KeyTargets {
public:
    explicit HelpScene(GameContext& ctx) : ctx_(ctx) {}
    void create() override;
    // Escape: Back, as a scene and as a popup alike.
    engine::Button* buttonFor(KeyRole role) const override { return role == KeyRole::back ? back_.get() : nullptr; }

private:
    GameContext& ctx_;
    engine::GroupPtr strip_;
    engine::ButtonPtr back_;
    std::vector<engine::ButtonPtr> pageButtons_;
    std::array<std::unique_ptr<demos::Sequencer>, 3> demos_;
    int page_ = 1;  // the page on the screen, or the one the strip slides to

    void buildPages();
    void buildButtons();
    void turnPage(int direction);
    void setButtonsActive(bool active);
    void goBack();
};

}  // namespace game
