#pragma once
// The main menu (kMenuScene): the first scene of every run. Its first build in a run does the
// once-per-run work (session values, sounds, saved files, music, launch count); every
// build offers Play, Help, the two toggles, More apps, the share buttons and Rate us.
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/core/scene.h"
#include "game/kit/game_context.h"

namespace game {

class MainMenuScene : public engine::Scene {
public:
    explicit MainMenuScene(GameContext& ctx) : ctx_(ctx) {}
    void create() override;
    void unloadMe() override;

private:
    GameContext& ctx_;
    // Play, Help and E-mail: blocked together once a change of scene has been asked for.
    std::vector<engine::ButtonPtr> sceneButtons_;

    void prepareSession();
    void buildControls();
    void leaveFor(const std::string& scene);
};

}  // namespace game
