#include "game/menus/main_menu.h"

#include "game/promotion/promotion.h"
#include "game/kit/app_lifecycle.h"
#include "game/kit/game_button.h"
#include "game/kit/navigation.h"
#include "game/menus/pack_screens.h"
#include "game/kit/setting_toggle.h"
#include "game/kit/sound.h"
#include "game/kit/saved_game.h"
#include "game/promotion/promotion_looks.h"
#include "game/content_size.h"

namespace game {
namespace {

constexpr ButtonLook kPlayLook{"play.png", {146, 52}, {141, 52}};
constexpr ButtonLook kHelpLook{"menuHelp.png", {146, 52}, {141, 52}};
constexpr ButtonLook kRateLook{"rate-us.png", {75, 36}, {70, 30}};
constexpr ButtonLook kEndlessLook{"endless.png", {80, 30}, {76, 28}};
constexpr ButtonLook kMoreLevelsLook{"more-levels.png", {80, 30}, {76, 28}};
constexpr engine::Vec2 kMoreLevelsAt{118, 160};  // the level packs, under the title

// The arrangement: Play above Help in the middle, the toggles and More apps in a row
// below them, Rate us and the share row near the bottom, the banner along the bottom edge.
constexpr engine::Vec2 kPlayAt{160, 220};
constexpr engine::Vec2 kHelpAt{160, 282};
constexpr engine::Vec2 kEndlessAt{202, 160};  // in the strip under the title, beside "More levels"
constexpr float kToggleRowY = 342;
constexpr engine::Vec2 kMusicAt{72, kToggleRowY};
constexpr engine::Vec2 kMoreAppsAt{160, kToggleRowY};
constexpr engine::Vec2 kSoundAt{248, kToggleRowY};
constexpr float kShareRowY = 392;
constexpr engine::Vec2 kRateAt{50, kShareRowY};
constexpr engine::Vec2 kShareLabelAt{140, kShareRowY};
constexpr engine::Vec2 kSocialAt{202, kShareRowY};
constexpr engine::Vec2 kMicroblogAt{248, kShareRowY};
constexpr engine::Vec2 kMailAt{294, kShareRowY};
constexpr engine::Vec2 kBannerAt{160, 455};

constexpr double kRateDelayMs = 500;

}  // namespace

void MainMenuScene::create() {
    prepareSession();
    buildControls();
    // The downloaded spot image goes over Rate us; a tap on it opens the advert only.
    showSpotImageInMenu(ctx_, view());
    countLaunch(ctx_);
    view().insert(anim::bottomBanners(ctx_, "android", kBannerAt.x, kBannerAt.y));
    installAppEventHandler(ctx_);
}

void MainMenuScene::prepareSession() {
    SessionState& session = ctx_.session;
    session.seconds = 0;
    session.minutes = 1;
    session.savedObjects = 0;
    session.currentLevel = 0;
    session.buttonActive = 0;
    session.displayBanner = 1;

    if (session.loadGame == 1) {
        session.soundMute = 0;
        session.musicMute = 0;
        session.backgroundMusicChannel.reset();
        session.gameMode = 1;
        session.mainLevel = 1;
        session.rateUsSession = 0;
        session.continuous3LevelCompletes = 0;
        ensureSoundsLoaded(ctx_);
        prepareGameDataForRun(ctx_);
    }
    startMusicIfOn(ctx_);
    ensureLevelRecordsTable(ctx_);
}

void MainMenuScene::buildControls() {
    auto& engine = ctx_.engine;
    auto& group = view();
    engine.newImage(group, "menuBack.png", game::kContentWidth, game::kContentHeight, game::kContentWidth / 2,
                    game::kContentHeight / 2);

    sceneButtons_.clear();
    sceneButtons_.push_back(makeButton(ctx_, group, kPlayLook, kPlayAt.x, kPlayAt.y, TapSound::onRelease,
                                       [this] { leaveFor(kLevelSelectionScene); }, "playButton"));
    sceneButtons_.push_back(makeButton(ctx_, group, kHelpLook, kHelpAt.x, kHelpAt.y, TapSound::onRelease,
                                       [this] { leaveFor(kHelpScene); }, "helpButton"));
    sceneButtons_.push_back(makeButton(ctx_, group, kMoreLevelsLook, kMoreLevelsAt.x, kMoreLevelsAt.y,
                                       TapSound::onRelease, [this] { leaveFor(kPackListScene); }, "moreLevelsButton"));
    sceneButtons_.back()->focusAfter = "helpButton";
    sceneButtons_.push_back(makeButton(ctx_, group, kEndlessLook, kEndlessAt.x, kEndlessAt.y, TapSound::onRelease,
                                       [this] { leaveFor(kEndlessHubScene); }, "endlessButton"));
    sceneButtons_.back()->focusAfter = "moreLevelsButton";

    makeSettingToggle(ctx_, group, Setting::music, kMenuMusicLook, kMusicAt.x, kMusicAt.y);
    makeButton(ctx_, group, kMoreAppsLook, kMoreAppsAt.x, kMoreAppsAt.y, TapSound::onRelease,
               [this] { openPublisherPage(ctx_); }, "moreAppsButton");
    makeSettingToggle(ctx_, group, Setting::sound, kMenuSoundLook, kSoundAt.x, kSoundAt.y);

    makeButton(ctx_, group, kRateLook, kRateAt.x, kRateAt.y, TapSound::onRelease, [this] {
        // Not the scene's timer: leaving the menu at once still rates.
        GameContext& ctx = ctx_;
        ctx.engine.timers().start(kRateDelayMs, [&ctx](engine::TimerEvent&) { rateGameInStore(ctx); });
    }, "rateUsButton");
    showShareLabel(ctx_, group, kShareLabelAt);
    makeButton(ctx_, group, kSocialLook, kSocialAt.x, kSocialAt.y, TapSound::onRelease,
               [this] { share::facebook(ctx_); }, "facebookButton");
    makeButton(ctx_, group, kMicroblogLook, kMicroblogAt.x, kMicroblogAt.y, TapSound::onRelease,
               [this] { share::twitter(ctx_); }, "twitterButton");
    sceneButtons_.push_back(makeButton(ctx_, group, kMailLook, kMailAt.x, kMailAt.y, TapSound::onRelease,
                                       [this] { mailGame(ctx_); }, "mailButton"));
}

void MainMenuScene::leaveFor(const std::string& scene) {
    // A release while the menu itself still fades in would be ignored by the scene
    // manager; blocking the buttons then would leave the menu without a way on.
    if (!sceneChangeAllowed(ctx_)) return;
    ctx_.session.buttonActive = 1;
    for (auto& button : sceneButtons_) button->isActive = false;
    if (scene == kHelpScene) ctx_.session.popUpFlag = 0;  // help opened as a scene
    changeScene(ctx_, scene);
}

void MainMenuScene::unloadMe() { leaveMenuSpotImage(ctx_); }

}  // namespace game
