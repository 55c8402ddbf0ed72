#pragma once
// The scene names of the endless run, the daily challenge and the high scores (the hub's,
// which the main menu opens, is in kit/navigation.h).
namespace game {

inline constexpr const char* kEndlessScene = "balance_endless";
inline constexpr const char* kDailyScene = "balance_daily";
inline constexpr const char* kScoresScene = "balance_scores";

}  // namespace game
