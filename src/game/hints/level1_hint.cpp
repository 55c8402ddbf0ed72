// "level1Hint": the first two help pages on a sliding strip (dragging and stacking, then
// the automatic drop), with the Back button in the top-left corner that opens level 1.
#include "engine/engine.h"
#include "game/hints/hint_scene.h"
#include "game/menus/help_demos.h"

namespace game {

namespace {

const help::ImageButtonSpec kNextButton = help::nextPageButton("hintNext", kCentreX, 480 - 73);
const help::ImageButtonSpec kPrevButton =
    help::previousPageButton("hintPrev", help::kPageWidth + kCentreX, 480 - 73);
const help::ImageButtonSpec kBackButton = help::backButton("hintBack");

constexpr double kFirstDemoDelayMs = 50;

class Level1Hint : public HintScene {
public:
    explicit Level1Hint(GameContext& ctx) : HintScene(ctx, "balance_level1") {}

private:
    engine::GroupPtr strip_;
    engine::ButtonPtr next_, prev_, back_;
    help::Sequencer* autoDrop_ = nullptr;

    engine::GroupPtr addPage(float x) {
        engine::GroupPtr page = ctx_.engine.newGroup(*strip_);
        page->x = x;
        help::addBackground(ctx_, *page);
        return page;
    }

    void build(engine::Group& content) override {
        strip_ = ctx_.engine.newGroup(content);

        engine::GroupPtr first = addPage(0);
        help::addTextLines(ctx_, *first,
                           {"Drag the shape on floor and make the stack ",
                            " with balance. Stack up to top red line. Shape ", " can't move below the bottom red line."},
                           kCentreY + 90);
        addDemo(help::dragAndStackTimeline(), help::addDragAndStackActors(ctx_, *first)).start(kFirstDemoDelayMs);

        engine::GroupPtr second = addPage(help::kPageWidth);
        help::addTextLines(ctx_, *second, {"Shape will drop automatically after 5 sec"}, kCentreY + 100);
        autoDrop_ = &addDemo(help::autoDropTimeline(), help::addAutoDropActors(ctx_, *second));

        next_ = help::addClickButton(ctx_, *strip_, kNextButton, [this] { turnTo(2); });
        prev_ = help::addClickButton(ctx_, *strip_, kPrevButton, [this] { turnTo(1); });
        prev_->isActive = false;  // page 1 shows first
        back_ = addLevelButton(*strip_, kBackButton);
    }

    // Only the two page buttons wait for the slide; Back opens the level at any moment.
    void turnTo(int page) {
        const int direction = page == 2 ? +1 : -1;
        if (direction > 0) ctx_.engine.input().setFocus(nullptr);
        next_->isActive = false;
        prev_->isActive = false;
        engine::ButtonPtr arrivedButton = page == 2 ? prev_ : next_;
        help::slideToPage(scope(), strip_, back_, page, direction, [arrivedButton] { arrivedButton->isActive = true; });
        if (page == 2) autoDrop_->start();
    }
};

}  // namespace

std::unique_ptr<engine::Scene> makeLevel1Hint(GameContext& ctx) { return std::make_unique<Level1Hint>(ctx); }

}  // namespace game
