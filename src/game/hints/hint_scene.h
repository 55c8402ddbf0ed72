#pragma once
// What the four hint scenes before levels 1, 2, 5 and 12 share: the paper background,
// the lines of text, a looping demonstration with the hand, the banner strip, and one
// button that opens the level after stopping everything the scene started.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/core/scene.h"
#include "game/demos/page_parts.h"
#include "game/demos/timeline.h"
#include "game/kit/game_context.h"
#include "game/kit/key_targets.h"

namespace game {

// The middle of the content area, from which the hints place their texts and images. The
// content fills the screen, so the top of the screen is y 0.
inline constexpr float kCentreX = 160, kCentreY = 240;

class HintScene : public engine::Scene, public KeyTargets {
public:
    HintScene(GameContext& ctx, std::string levelScene) : ctx_(ctx), levelScene_(std::move(levelScene)) {}
    void create() final;
    // Escape: the one way out of a hint, its button that opens the level.
    engine::Button* buttonFor(KeyRole role) const final {
        return role == KeyRole::back ? levelButton_.get() : nullptr;
    }

protected:
    GameContext& ctx_;

    // Builds the scene's own content into `content`, a group under the banner strip, so
    // that an actor brought to the front stays behind the banner.
    virtual void build(engine::Group& content) = 0;

    // The button that leaves for the level.
    engine::ButtonPtr addLevelButton(engine::Group& parent, const demos::ImageButtonSpec& desc);
    // A sequencer over this scene's scope.
    demos::Sequencer& addDemo(demos::Timeline timeline, demos::Actors actors);
    // The image that moves on its own, taken away when the level opens.
    void setMovingImage(engine::DisplayObjectPtr image) { movingImage_ = std::move(image); }

private:
    std::string levelScene_;
    std::vector<std::unique_ptr<demos::Sequencer>> demos_;
    engine::DisplayObjectPtr movingImage_;
    engine::ButtonPtr levelButton_;

    void openLevel();
};

// "tap-to-continue.png" below the demonstration, the way out of three of the hints.
extern const demos::ImageButtonSpec kTapToContinueButton;

// The little two-piece stack of the hints before levels 5 and 12: "1.png" with "3rd.png"
// on it (actors "basePiece" and "topPiece").
demos::Actors addSmallStack(GameContext& ctx, engine::Group& parent);

std::unique_ptr<engine::Scene> makeLevel1Hint(GameContext& ctx);
std::unique_ptr<engine::Scene> makeLevel2Hint(GameContext& ctx);
std::unique_ptr<engine::Scene> makeLevel5Hint(GameContext& ctx);
std::unique_ptr<engine::Scene> makeLevel12Hint(GameContext& ctx);

}  // namespace game
