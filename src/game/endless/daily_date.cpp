/*
 * Turns a moment into a UTC day, a day into text and back, and a day into a seed. The seed is
 * hashed from what dateText writes, so a change of that format would change every day's pieces.
 */
#include "game/endless/daily_date.h"

#include <cstdio>

namespace game::endless {
namespace {

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Needs a month from 1 to 12, since it indexes the table; parseDate tests that range first.
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

CalendarDay utcDayOf(std::time_t moment) {
    std::tm parts{};
    gmtime_r(&moment, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

std::string dateText(const CalendarDay& day) {
    char text[16];
    // The remainders bound each number's width, so the text fits the buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year % 10000, day.month % 100, day.day % 100);
    return text;
}

std::optional<CalendarDay> parseDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    // Only digits reach stoi here, so it cannot throw.
    CalendarDay day{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
    if (day.month < 1 || day.month > 12 || day.day < 1 || day.day > daysIn(day.year, day.month)) return std::nullopt;
    return day;
}

std::uint64_t dailySeed(const CalendarDay& day) {
    // FNV-1a over the date's text: a spread of seeds from neighbouring days.
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : dateText(day)) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

CalendarDay today(GameContext& ctx) {
    if (ctx.dailyDay) {
        // A fixed day that does not parse is passed over for the choices below.
        if (auto fixed = parseDate(*ctx.dailyDay)) return *fixed;
    }
    if (ctx.engine.headless()) return utcDayOf(0);
    return utcDayOf(std::time(nullptr));
}

}  // namespace game::endless
