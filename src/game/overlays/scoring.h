#pragma once
// The arithmetic of a finished level: score, stars, the three-star streak and when the
// rating prompt may open. Plain functions over plain numbers.
#include <optional>

namespace game::scoring {

inline constexpr int kLevelSeconds = 60;       // every level's clock starts at 1:00
inline constexpr int kPointsPerHeight = 100;   // per step of the height count
inline constexpr int kPointsPerSecond = 500;   // per second left at a win
inline constexpr int kThreeStarSeconds = 40;   // at least this many seconds left: 3 stars
inline constexpr int kTwoStarSeconds = 20;     // at least this many: 2 stars, else 1
inline constexpr int kRatingStreak = 3;        // three-star wins in a row that ask for a rating
inline constexpr int kRatingLevelsAbove = 10;  // a three-star win above this level asks too

struct WinResult {
    int remainingSeconds = 0;
    int elapsedSeconds = 0;
    int score = 0;
    int stars = 1;
};

int remainingSeconds(int minutesLeft, int secondsLeft);
int starsFor(int remainingSeconds);
WinResult scoreWin(int heightCount, int minutesLeft, int secondsLeft);
int failedScore(int heightCount);

// The streak after a win with `stars` (unset counts as 0).
int nextThreeStarStreak(std::optional<int> streak, int stars);

// Whether this completion opens the rating prompt: a third three-star win in a row, or a
// three-star win above level 10, while no prompt has opened in this run and the network
// was reachable at the last check.
bool opensRatingPrompt(int streak, int level, int stars, std::optional<int> rateUsSession,
                       std::optional<int> internet);

}  // namespace game::scoring
