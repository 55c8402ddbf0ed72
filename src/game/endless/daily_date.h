#pragma once
// The daily challenge's day: a UTC date, the seed every machine draws that day's pieces
// from, and which day it is now.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "game/kit/game_context.h"

namespace game::endless {

struct CalendarDay {
    int year = 1970, month = 1, day = 1;
    bool operator==(const CalendarDay&) const = default;
};

// The UTC day of a moment (seconds since 1970).
CalendarDay utcDayOf(std::time_t moment);
// "2026-12-25"; and back, for a well-formed date of a real day only.
std::string dateText(const CalendarDay& day);
std::optional<CalendarDay> parseDate(const std::string& text);
// The seed of the day's pieces: the same for everyone on that day, another the next.
std::uint64_t dailySeed(const CalendarDay& day);

// Today: the run's fixed day when it has one (GameContext::dailyDay), else the real UTC
// date in the window; headless runs on a virtual clock that starts at its epoch, so their
// day is that of its start (1970-01-01) and scripts stay fixed.
CalendarDay today(GameContext& ctx);

}  // namespace game::endless
