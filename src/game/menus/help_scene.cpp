/*
 * Builds the help pages side by side in one strip and slides the strip from page to page. The
 * static tables give each page its text, actors and timeline, and each arrow its place and
 * direction. buildPages() makes one Sequencer per page, and only then can create() start the
 * first. turnPage() makes the buttons inactive until the slide's callback frees them, and goBack()
 * closes the popup or changes to the menu scene.
 */
#include "game/menus/help_scene.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/demos/demonstrations.h"
#include "game/demos/leaving.h"
#include "game/demos/page_parts.h"
#include "game/kit/sound.h"
#include "game/kit/navigation.h"

namespace game {

namespace {

struct PageSpec {
    std::vector<std::string> lines;
    float firstLineY;
    demos::Actors (*addActors)(GameContext&, engine::Group&);
    demos::Timeline (*timeline)();
    // Page 1's demonstration starts this long after the build; the others this long after
    // each release of the Next that turns to them, afresh every time.
    double demoDelayMs;
};

const std::vector<PageSpec>& pageSpecs() {
    static const std::vector<PageSpec> specs{
        {{"Drag the shape on floor and make the stack ", " with balance. Stack up to top red line. Shape ",
          " can't move below the bottom red line."},
         330, demos::addDragAndStackActors, demos::dragAndStackTimeline, 50},
        {{"Shape will drop automatically after 5 sec"}, 340, demos::addAutoDropActors, demos::autoDropTimeline, 0},
        {{"Two consecutive blue squares will be ", " removed automatically."}, 335, demos::addBlueRemovalActors,
         demos::blueRemovalTimeline, 50},
    };
    return specs;
}

struct PageButtonSpec {
    demos::ImageButtonSpec image;
    int direction;  // +1 next, -1 previous
};

// Each x counts along the whole strip, not from a page's left edge, since the buttons are children
// of the strip.
const std::vector<PageButtonSpec>& pageButtonSpecs() {
    static const std::vector<PageButtonSpec> specs{
        {demos::nextPageButton("helpNext1", 160, 407), +1},
        {demos::previousPageButton("helpPrev2", 430, 407), -1},
        {demos::nextPageButton("helpNext2", 530, 407), +1},
        {demos::previousPageButton("helpPrev3", 800, 407), -1},
    };
    return specs;
}

const demos::ImageButtonSpec kBackButton = demos::backButton("helpBack");

}  // namespace

void HelpScene::create() {
    ensureSoundsLoaded(ctx_);
    strip_ = ctx_.engine.newGroup(view());
    buildPages();
    buildButtons();
    demos::addBannerStrip(ctx_, view());
    demos_[0]->start(pageSpecs().front().demoDelayMs);
}

void HelpScene::buildPages() {
    const auto& specs = pageSpecs();
    // demos_ has room for three, so a fourth entry in pageSpecs() needs a larger array.
    for (std::size_t index = 0; index < specs.size(); ++index) {
        const PageSpec& desc = specs[index];
        engine::GroupPtr page = ctx_.engine.newGroup(*strip_);
        page->x = demos::kPageWidth * static_cast<float>(index);
        demos::addBackground(ctx_, *page);
        demos::addTextLines(ctx_, *page, desc.lines, desc.firstLineY);
        demos_[index] = std::make_unique<demos::Sequencer>(ctx_, scope(), desc.timeline(), desc.addActors(ctx_, *page));
    }
}

void HelpScene::buildButtons() {
    for (const PageButtonSpec& desc : pageButtonSpecs()) {
        int direction = desc.direction;
        pageButtons_.push_back(demos::addClickButton(ctx_, *strip_, desc.image, [this, direction] { turnPage(direction); }));
    }
    back_ = demos::addClickButton(ctx_, *strip_, kBackButton, [this] { goBack(); });
}

void HelpScene::setButtonsActive(bool active) {
    for (const engine::ButtonPtr& button : pageButtons_) button->isActive = active;
    back_->isActive = active;
}

void HelpScene::turnPage(int direction) {
    const int from = page_;
    const int to = from + direction;
    if (to < 1 || to > static_cast<int>(demos_.size())) return;
    if (direction > 0) ctx_.engine.input().setFocus(nullptr);
    // page_ already names the new page while the strip still slides; the buttons are inactive
    // meanwhile so that a second tap does not begin another slide.
    page_ = to;
    setButtonsActive(false);

    demos::slideToPage(scope(), strip_, back_, to, direction, [this] { setButtonsActive(true); });

    // Pages count from 1 and demos_ from 0: a turn on from page 1 gives `to` = 2 and starts
    // demos_[1]. A turn back starts nothing.
    if (direction > 0) demos_[to - 1]->start(pageSpecs()[to - 1].demoDelayMs);
}

void HelpScene::goBack() {
    // A refusal here leaves the scene as it is, so neither way out may come before this call.
    if (!demos::stopForLeaving(ctx_, scope(), demos_)) return;
    if (ctx_.session.popUpFlag == 1) {
        ctx_.engine.scenes().hidePopup();  // this scene is gone from here on
    } else {
        changeScene(ctx_, kMenuScene);
    }
}

}  // namespace game
