// "level1Hint": the first two help pages on a sliding strip (dragging and stacking, then
// the automatic drop), with the Back button in the top-left corner that opens level 1.
#include "engine/core/engine.h"
#include "game/hints/hint_scene.h"
#include "game/demos/demonstrations.h"
#include "game/kit/navigation.h"

namespace game {

namespace {

const demos::ImageButtonSpec kNextButton = demos::nextPageButton("hintNext", kCentreX, 480 - 73);
// The strip holds both pages side by side, so this x is one page width further right, at the
// middle of the second page.
const demos::ImageButtonSpec kPrevButton =
    demos::previousPageButton("hintPrev", demos::kPageWidth + kCentreX, 480 - 73);
const demos::ImageButtonSpec kBackButton = demos::backButton("hintBack");

constexpr double kFirstDemoDelayMs = 50;

class Level1Hint : public HintScene {
public:
    explicit Level1Hint(GameContext& ctx) : HintScene(ctx, levelSceneName(1)) {}

private:
    engine::GroupPtr strip_;
    engine::ButtonPtr next_, prev_, back_;
    // Points into the base class's list of sequencers, which owns it. build() sets it before it
    // creates the button that leads to turnTo().
    demos::Sequencer* autoDrop_ = nullptr;

    engine::GroupPtr addPage(float x) {
        engine::GroupPtr page = ctx_.engine.newGroup(*strip_);
        page->x = x;
        demos::addBackground(ctx_, *page);
        return page;
    }

    // Both pages and all three buttons are children of the strip, so moving the strip moves them
    // together. Only the first page's demonstration starts here; the second one waits for
    // turnTo(2), so it does not run unseen beforehand.
    void build(engine::Group& content) override {
        strip_ = ctx_.engine.newGroup(content);

        engine::GroupPtr first = addPage(0);
        demos::addTextLines(ctx_, *first,
                           {"Drag the shape on floor and make the stack ",
                            " with balance. Stack up to top red line. Shape ", " can't move below the bottom red line."},
                           kCentreY + 90);
        addDemo(demos::dragAndStackTimeline(), demos::addDragAndStackActors(ctx_, *first)).start(kFirstDemoDelayMs);

        engine::GroupPtr second = addPage(demos::kPageWidth);
        demos::addTextLines(ctx_, *second, {"Shape will drop automatically after 5 sec"}, kCentreY + 100);
        autoDrop_ = &addDemo(demos::autoDropTimeline(), demos::addAutoDropActors(ctx_, *second));

        next_ = demos::addClickButton(ctx_, *strip_, kNextButton, [this] { turnTo(2); });
        prev_ = demos::addClickButton(ctx_, *strip_, kPrevButton, [this] { turnTo(1); });
        prev_->isActive = false;  // page 1 shows first
        // Going through addLevelButton also makes this the button that the back key finds.
        back_ = addLevelButton(*strip_, kBackButton);
    }

    // Only the two page buttons wait for the slide; Back opens the level at any moment.
    void turnTo(int page) {
        const int direction = page == 2 ? +1 : -1;
        if (direction > 0) ctx_.engine.input().setFocus(nullptr);
        // Both page buttons go dead before the slide begins, so a second tap cannot start another
        // slide over it. The callback handed to slideToPage revives just the one that leads away
        // from the new page: after turnTo(2) that is prev_, after turnTo(1) it is next_.
        next_->isActive = false;
        prev_->isActive = false;
        engine::ButtonPtr arrivedButton = page == 2 ? prev_ : next_;
        demos::slideToPage(scope(), strip_, back_, page, direction, [arrivedButton] { arrivedButton->isActive = true; });
        // Runs on each turn to page 2, so start() may be called again on a sequencer that was
        // started on an earlier visit.
        if (page == 2) autoDrop_->start();
    }
};

}  // namespace

std::unique_ptr<engine::Scene> makeLevel1Hint(GameContext& ctx) { return std::make_unique<Level1Hint>(ctx); }

}  // namespace game
