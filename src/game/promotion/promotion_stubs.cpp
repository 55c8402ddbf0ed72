// Placeholder bodies so the game links while sharing and promotion are being built.
// Replaced piece by piece by the real implementations in this folder.
#include "game/promotion/promotion.h"

namespace game {
namespace commonFunctions {
void checkInternet(GameContext& ctx) { ctx.session.internet = 0; }
std::vector<std::string> getGameInfo(const GameContext&) { return std::vector<std::string>(13); }
}  // namespace commonFunctions
namespace share {
void facebook(GameContext&, const Options&) {}
void twitter(GameContext&, const Options&) {}
}  // namespace share
void showConnectionAlert(GameContext&) {}
void composeMail(GameContext&, const std::string&, const std::string&) {}
namespace anim {
engine::GroupPtr bottomBanners(GameContext&, const std::string&, float, float) { return engine::Group::create(); }
void rateUs(GameContext&) {}
void checkoutApp(GameContext&) {}
}  // namespace anim
void showInterstitial(GameContext&, const std::string&) {}
void startAdverts(GameContext&) {}
void requestSpotAd(GameContext&) {}
void openSpotAd(GameContext&) {}
}  // namespace game
