/*
 * Runs the two pack screens, which pass the chosen pack and place to each other and to the level
 * scene through ctx.packPlay. The list takes the shelf once, draws five rows a page and stores a
 * choice before opening the grid; the grid reads that choice, works out locks from the saved wins
 * and stores the tapped place. Paging removes the page group and builds another inside the same
 * scene. Proof texts and badges are drawn separately, so news from the checker refreshes them
 * without rebuilding the rows or tiles.
 */
#include "game/menus/pack_screens.h"

#include <algorithm>
#include <string>

#include "engine/ui/alerts.h"
#include "engine/ui/ui.h"
#include "game/content_size.h"
#include "game/kit/game_button.h"
#include "game/kit/navigation.h"
#include "game/kit/pack_shelf_access.h"
#include "game/kit/sound.h"
#include "game/menus/my_levels_entry.h"
#include "game/menus/level_grid.h"
#include "game/storage/game_data.h"
#include "game/storage/pack_records.h"
#include "engine/platform/storage.h"

namespace game {
namespace {

constexpr ButtonLook kRowLook{"pack-row.png", {280, 58}, {272, 56}};
constexpr ButtonLook kPrevLook{"page-prev.png", {64, 30}, {60, 28}};
constexpr ButtonLook kNextLook{"page-next.png", {64, 30}, {60, 28}};
constexpr engine::Vec2 kTitleAt{160, 30};
constexpr float kFirstRowY = 100;
constexpr float kRowStep = 66;
constexpr float kPageRowY = 432;
constexpr float kPackNameY = 400;
constexpr engine::Vec2 kTileSize{59, 44};
constexpr engine::Vec2 kLockSize{56, 44};
constexpr float kStarSize = 15;
// Counted in bytes, including the three dots of a shortened fault.
constexpr std::size_t kShownFaultLength = 46;

// The map's key is a level's place in its pack, counted from 1. A place without an entry has not
// been won, which both the win count and the locks rely on.
std::map<int, PackLevelRecord> recordsOf(GameContext& ctx, const std::string& packId) {
    return PackRecords(ctx.engine.storage().documentsPath(kLevelRecordsFile)).levelsOf(packId);
}

int starsOf(const std::map<int, PackLevelRecord>& records) {
    int stars = 0;
    for (const auto& [place, record] : records) stars += record.stars;
    return stars;
}

void showBackground(GameContext& ctx, engine::Group& group, const char* title) {
    ctx.engine.newImage(group, "back.png", kContentWidth, kContentHeight, kContentWidth / 2, kContentHeight / 2);
    ctx.engine.newImage(group, title, 230, 50, kTitleAt.x, kTitleAt.y);
}

// The handler keeps the scene name as a bare pointer, so pass a string that outlives the button,
// such as the scene constants.
void addBackButton(GameContext& ctx, engine::Group& group, const char* scene) {
    makeButton(ctx, group, kBackButtonLook, kBackButtonAt.x, kBackButtonAt.y, TapSound::onRelease,
               [&ctx, scene](engine::Button& self) {
                   // Checked before the button is switched off: in the other order a refused
                   // change would leave Back dead.
                   if (!sceneChangeAllowed(ctx)) return;
                   self.isActive = false;
                   changeScene(ctx, scene);
               }, "backButton")->toFront();
}

// PREV and NEXT under the page, each only where there is a page to go to.
void addPageButtons(GameContext& ctx, engine::Group& page, int index, int pageCount, std::function<void(int)> go) {
    if (index > 0) {
        // The handler holds its own copy of go and index, since this function has returned by the
        // time of a tap.
        makeButton(ctx, page, kPrevLook, 60, kPageRowY, TapSound::onRelease, [go, index] { go(index - 1); }, "prevPageButton");
    }
    if (index + 1 < pageCount) {
        makeButton(ctx, page, kNextLook, 260, kPageRowY, TapSound::onRelease, [go, index] { go(index + 1); }, "nextPageButton");
    }
    // Pages count from 0 in the code and from 1 on screen: index 1 of 3 shows "2 / 3". A single
    // page shows no counter.
    if (pageCount > 1) {
        ctx.engine.newText(page, std::to_string(index + 1) + " / " + std::to_string(pageCount), 160, kPageRowY,
                           ctx.session.font, 14);
    }
}

// Rounds up, with at least one page: at 5 a page, 5 packs give 9 / 5 = 1, 6 give 10 / 5 = 2, and
// an empty shelf gives 1.
int pagesFor(std::size_t count, int perPage) {
    return std::max(1, static_cast<int>((count + static_cast<std::size_t>(perPage) - 1) / static_cast<std::size_t>(perPage)));
}

}  // namespace

void PackListScene::create() {
    showBackground(ctx_, view(), "packs-title.png");
    shelf_ = packShelf(ctx_);
    addBackButton(ctx_, view(), kMenuScene);
    addMyLevelsButton(ctx_, view());
    // The page of the pack played last, so Back from a grid returns to it.
    int index = 0;
    for (std::size_t i = 0; i < shelf_.size(); ++i) {
        if (ctx_.packPlay && shelf_[i].pack && shelf_[i].pack->id == ctx_.packPlay->pack->id) index = static_cast<int>(i);
    }
    // The pack at index 7 is on page 7 / 5 = 1, the second. With no pack played, or one no longer
    // on the shelf, index stays 0 and the first page shows.
    showPage(index / kPacksPerPage);
    // The callback uses this scene. proofRedraw_ is the last member declared, so it is destroyed
    // first and its timer stops while the rows still exist.
    proofRedraw_ = std::make_unique<ProofRedraw>(ctx_, [this] { showProofs(); });
}

engine::Button* PackListScene::buttonFor(KeyRole role) const {
    return role == KeyRole::back ? engine::findShownButton(view(), "backButton") : nullptr;
}

// Replaces the page: the title, Back and MY LEVELS belong to the scene's own group and stay.
void PackListScene::showPage(int index) {
    if (page_) page_->removeSelf();
    page_ = ctx_.engine.newGroup(view());
    pageIndex_ = index;
    // These lines point at texts of the removed page; kept, they would be updated along with the
    // new ones.
    rowLines_.clear();
    const int first = index * kPacksPerPage;
    // The last page may be short: 7 packs leave page 1 with first = 5 and slots 0 and 1.
    for (int slot = 0; slot < kPacksPerPage && first + slot < static_cast<int>(shelf_.size()); ++slot) {
        showPack(shelf_[static_cast<std::size_t>(first + slot)], slot, first + slot);
    }
    addPageButtons(ctx_, *page_, index, pagesFor(shelf_.size(), kPacksPerPage), [this](int to) { showPage(to); });
    // Rows are made with an empty proof line, so fill it now rather than wait for the first news.
    showProofs();
}

void PackListScene::showProofs() {
    for (RowLine& row : rowLines_) {
        row.text->text = provenLine(ctx_, row.pack);
    }
}


// Draws one row: slot sets its height on the page, index its number on the whole shelf. A pack
// that failed to load gets its file name and fault, and no entry in rowLines_.
void PackListScene::showPack(const ShelvedPack& entry, int slot, int index) {
    auto& engine = ctx_.engine;
    const float y = kFirstRowY + kRowStep * static_cast<float>(slot);
    // The handler refers to the entry inside shelf_, so shelf_ must not be changed while rows are
    // on screen.
    makeButton(ctx_, *page_, kRowLook, kContentWidth / 2, y, TapSound::onRelease, [this, &entry] { open(entry); },
               "pack" + std::to_string(index + 1));
    const std::string& font = ctx_.session.font;
    if (!entry.pack) {
        engine.newText(*page_, entry.file.filename().string(), kContentWidth / 2, y - 11, font, 16);
        // The fault without the file's name, which the line above shows; a tap shows it whole.
        const std::string prefix = entry.file.filename().string() + ": ";
        // A fault "a.json: bad row" for the file a.json becomes "bad row"; one without that prefix
        // is shown as it is.
        std::string why = entry.fault.rfind(prefix, 0) == 0 ? entry.fault.substr(prefix.size()) : entry.fault;
        // A fault of 60 bytes keeps its first 43 and gains three dots, 46 in all.
        if (why.size() > kShownFaultLength) why = why.substr(0, kShownFaultLength - 3) + "...";
        engine.newText(*page_, why, kContentWidth / 2, y + 11, font, 10);
        return;
    }
    const auto records = recordsOf(ctx_, entry.pack->id);
    engine.newText(*page_, entry.pack->name, kContentWidth / 2, y - 11, font, 17);
    std::string line = entry.pack->author.empty() ? std::string() : "by " + entry.pack->author + "   ";
    // Each record is one won level, so the map's size is the number of wins.
    line += std::to_string(records.size()) + " / " + std::to_string(entry.pack->levels.size()) + " won   " +
            std::to_string(starsOf(records)) + " stars";
    engine.newText(*page_, line, kContentWidth / 2, y + 8, font, 11);
    rowLines_.push_back({engine.newText(*page_, "", kContentWidth / 2, y + 21, font, 9), entry.pack});
}

void PackListScene::open(const ShelvedPack& entry) {
    anim::playSound(ctx_, ctx_.session.sounds.bgTapSound, 0);
    if (!entry.pack) {
        // The alert is shown even while scene changes are refused, as it stays in this scene.
        ctx_.ui.alerts().show("Note:", entry.fault, {"OK"});
        return;
    }
    if (!sceneChangeAllowed(ctx_)) return;
    // Set before the change, because the grid reads it in create(). Place 1 makes the grid start
    // on its first page.
    ctx_.packPlay = PackPlay{entry.pack, 1};
    changeScene(ctx_, kPackGridScene);
}

void PackGridScene::create() {
    showBackground(ctx_, view(), "packs-title.png");
    addBackButton(ctx_, view(), kPackListScene);
    if (!ctx_.packPlay) return;  // opened by name with no pack chosen: only Back
    // Returns to the page of the level last chosen: place 15 gives 14 / 15 = 0, place 16 gives 15
    // / 15 = 1. showPage must come before any redraw, since showProofs needs page_.
    showPage((ctx_.packPlay->place - 1) / kLevelsPerPage);
    proofRedraw_ = std::make_unique<ProofRedraw>(ctx_, [this] { showProofs(); });
}

// Redraws only the badges. They live in a group of their own inside the page, so they can be
// replaced alone and still disappear when the page does.
void PackGridScene::showProofs() {
    if (marks_) marks_->removeSelf();
    marks_ = ctx_.engine.newGroup(*page_);
    const int count = static_cast<int>(ctx_.packPlay->pack->levels.size());
    for (int cell = 1; cell <= kLevelsPerPage; ++cell) {
        const int place = pageIndex_ * kLevelsPerPage + cell;
        if (place > count) break;
        if (isShownProven(ctx_, ctx_.packPlay->pack, place)) addProvenMark(ctx_, *marks_, levelGrid::tileCentre(cell));
    }
}


engine::Button* PackGridScene::buttonFor(KeyRole role) const {
    return role == KeyRole::back ? engine::findShownButton(view(), "backButton") : nullptr;
}

void PackGridScene::showPage(int index) {
    auto& engine = ctx_.engine;
    if (page_) page_->removeSelf();
    marks_ = nullptr;  // went with the page
    page_ = engine.newGroup(view());
    pageIndex_ = index;
    // A shared copy: the tap handlers below keep the pack alive even after packPlay is replaced.
    const std::shared_ptr<const LevelPack> pack = ctx_.packPlay->pack;
    const auto records = recordsOf(ctx_, pack->id);
    const int count = static_cast<int>(pack->levels.size());
    for (int cell = 1; cell <= kLevelsPerPage; ++cell) {
        // cell is the position on this page, place the level's number in the pack: on the second
        // page cell 1 is place 1 * 15 + 1 = 16. Grid positions take the cell; records, labels and
        // play take the place.
        const int place = index * kLevelsPerPage + cell;
        if (place > count) break;
        const auto tileAt = levelGrid::tileCentre(cell);
        // The first level is open, and each win opens the next.
        const bool open = place == 1 || records.count(place - 1) == 1;
        // With wins at places 1 and 2, place 3 is open and place 4 locked. The rule works across
        // pages, so place 16 needs a win at 15.
        if (!open) {
            auto locked = [this](const engine::TapEvent&) {
                anim::playSound(ctx_, ctx_.session.sounds.bgTapSound, 0);
                ctx_.ui.alerts().show("Note:", "This Level Is Locked, Until Previous Levels Are Completed.", {"OK"});
                return true;
            };
            engine.newImage(*page_, "1-level.png", kTileSize.x, kTileSize.y, tileAt.x, tileAt.y)->onTap = locked;
            engine.newImage(*page_, "lock-level.png", kLockSize.x, kLockSize.y, tileAt.x, tileAt.y)->onTap = locked;
            continue;
        }
        auto play = [this, pack, place](const engine::TapEvent&) {
            anim::playSound(ctx_, ctx_.session.sounds.bgTapSound, 0);
            // The tap still counts as handled when the change is refused, and packPlay keeps its
            // earlier choice.
            if (!sceneChangeAllowed(ctx_)) return true;
            ctx_.packPlay = PackPlay{pack, place};
            changeScene(ctx_, kPackLevelScene);
            return true;
        };
        engine.newImage(*page_, "1-level.png", kTileSize.x, kTileSize.y, tileAt.x, tileAt.y)->onTap = play;
        const auto won = records.find(place);
        // An open level not yet won has no record and shows no gold stars.
        const int gold = won == records.end() ? 0 : std::clamp(won->second.stars, 0, levelGrid::kStarsPerLevel);
        for (int k = 0; k < levelGrid::kStarsPerLevel; ++k) {
            const auto starAt = levelGrid::starCentre(cell, k);
            engine.newImage(*page_, k < gold ? "star-active.png" : "star-deactive.png", kStarSize, kStarSize, starAt.x,
                            starAt.y);
        }
        const auto numberAt = levelGrid::numberCentre(cell);
        engine.newText(*page_, std::to_string(place), numberAt.x, numberAt.y, ctx_.session.font, 26)->onTap = play;
    }
    engine.newText(*page_, pack->name, kContentWidth / 2, kPackNameY, ctx_.session.font, 18);
    addPageButtons(ctx_, *page_, index, pagesFor(pack->levels.size(), kLevelsPerPage), [this](int to) { showPage(to); });
    showProofs();
}

// Each factory keeps a reference to ctx, which must outlive the registered scenes.
void registerPackScenes(GameContext& ctx) {
    ctx.engine.scenes().registerScene(kPackListScene, [&ctx] { return std::make_unique<PackListScene>(ctx); });
    ctx.engine.scenes().registerScene(kPackGridScene, [&ctx] { return std::make_unique<PackGridScene>(ctx); });
}

}  // namespace game
