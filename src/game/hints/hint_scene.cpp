/*
 * Holds the frame that the hint scenes fill in: create() has the derived scene build its content
 * in a group of its own, then adds the banner strip over it. The level button leads to
 * openLevel(), which stops the demonstrations before it changes the scene.
 */
#include "game/hints/hint_scene.h"

#include "engine/core/engine.h"
#include "game/demos/leaving.h"
#include "game/kit/navigation.h"
#include "game/kit/sound.h"
#include "game/kit/start_button_look.h"

namespace game {

const demos::ImageButtonSpec kTapToContinueButton{"tapToContinue", kStartButtonLook.file, kStartButtonLook.size,
                                                 kStartButtonLook.pressedSize, kCentreX, kCentreY + 165};

void HintScene::create() {
    ensureSoundsLoaded(ctx_);
    build(*ctx_.engine.newGroup(view()));
    demos::addBannerStrip(ctx_, view());
}

engine::ButtonPtr HintScene::addLevelButton(engine::Group& parent, const demos::ImageButtonSpec& desc) {
    levelButton_ = demos::addClickButton(ctx_, parent, desc, [this] { openLevel(); });
    return levelButton_;
}

// Each sequencer is held by pointer, so the returned reference stays valid when a later call makes
// the vector grow.
demos::Sequencer& HintScene::addDemo(demos::Timeline timeline, demos::Actors actors) {
    demos_.push_back(std::make_unique<demos::Sequencer>(ctx_, scope(), std::move(timeline), std::move(actors)));
    return *demos_.back();
}

void HintScene::openLevel() {
    // When stopForLeaving returns false the tap has no effect here: the moving image stays and no
    // scene change is asked for.
    if (!demos::stopForLeaving(ctx_, scope(), demos_)) return;
    if (movingImage_) {
        movingImage_->removeSelf();
        movingImage_.reset();
    }
    changeScene(ctx_, levelScene_);
}

demos::Actors addSmallStack(GameContext& ctx, engine::Group& parent) {
    demos::Actors actors;
    demos::cast(actors, "basePiece", ctx.engine.newImage(parent, "1.png", 56, 49, kCentreX, kCentreY + 28));
    demos::cast(actors, "topPiece", ctx.engine.newImage(parent, "3rd.png", 34, 30, kCentreX, kCentreY - 9));
    return actors;
}

}  // namespace game
