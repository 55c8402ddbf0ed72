/*
 * Turns a finished level's clock and height into score, stars and streak, and decides on the
 * rating prompt. scoreWin clamps the time first and derives the rest from it.
 */
#include "game/overlays/scoring.h"

#include <algorithm>

namespace game::scoring {

int remainingSeconds(int minutesLeft, int secondsLeft) {
    return std::clamp(60 * minutesLeft + secondsLeft, 0, kLevelSeconds);
}

int starsFor(int remaining) {
    if (remaining >= kThreeStarSeconds) return 3;
    if (remaining >= kTwoStarSeconds) return 2;
    return 1;
}

// Height 5 with 0:45 left gives 15 seconds elapsed, 500 + 22500 = 23000 points and 3 stars.
WinResult scoreWin(int heightCount, int minutesLeft, int secondsLeft) {
    WinResult result;
    result.remainingSeconds = remainingSeconds(minutesLeft, secondsLeft);
    result.elapsedSeconds = kLevelSeconds - result.remainingSeconds;
    result.score = kPointsPerHeight * heightCount + kPointsPerSecond * result.remainingSeconds;
    result.stars = starsFor(result.remainingSeconds);
    return result;
}

int failedScore(int heightCount) { return kPointsPerHeight * heightCount; }

int nextThreeStarStreak(std::optional<int> streak, int stars) {
    return stars == 3 ? streak.value_or(0) + 1 : 0;
}

bool opensRatingPrompt(int streak, int level, int stars, std::optional<int> rateUsSession,
                       std::optional<int> internet) {
    // An unset value also blocks the prompt. The streak must equal 3 exactly, so a fourth such win
    // at level 10 or below does not ask.
    if (rateUsSession != 0 || internet != 1) return false;
    return streak == kRatingStreak || (level > kRatingLevelsAbove && stars == 3);
}

}  // namespace game::scoring
