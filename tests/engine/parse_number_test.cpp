// Number parsing for the command line and the script: the whole text or nothing, in any
// locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/parse_number.h"

namespace {

struct NumberCase {
    const char* text;
    std::optional<double> value;  // nothing: refused
};

const NumberCase kNumberCases[] = {
    {"12", 12},
    {"-3.5", -3.5},
    {"+3", 3},
    {"0", 0},
    {"-0", 0},
    {".5", 0.5},
    {"5.", 5},
    {"1e3", 1000},
    {"2.5E-2", 0.025},
    {"16.666666666666668", 16.666666666666668},
    // Space, before or after, is not part of a number.
    {" 12", std::nullopt},
    {"\t7", std::nullopt},
    {"\n7", std::nullopt},
    {"12 ", std::nullopt},
    {"1 2", std::nullopt},
    // Hexadecimal is not a decimal number.
    {"0x10", std::nullopt},
    {"0X1p3", std::nullopt},
    // Nothing else around it, and no second sign.
    {"", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"+-1", std::nullopt},
    {"--1", std::nullopt},
    {"12px", std::nullopt},
    {"1,5", std::nullopt},
    {"1e", std::nullopt},
    {".", std::nullopt},
    // Finite only.
    {"inf", std::nullopt},
    {"-infinity", std::nullopt},
    {"nan", std::nullopt},
    {"1e400", std::nullopt},
};

TEST(ParseNumber, TakesTheWholeTextOrNothing) {
    for (const NumberCase& c : kNumberCases) {
        double out = -99;
        EXPECT_EQ(engine::parseNumber(c.text, out), c.value.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(out, c.value.value_or(-99)) << '"' << c.text << "\" (a refused text leaves the number as it was)";
    }
}

TEST(ParseNumber, ReadsAPointWhateverTheLocaleSays) {
    // A locale whose decimal separator is a comma, where one is installed.
    const char* const commaLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    for (const char* name : commaLocales) switched = switched || std::setlocale(LC_NUMERIC, name) != nullptr;
    double out = 0;
    EXPECT_TRUE(engine::parseNumber("2.5", out));
    EXPECT_EQ(out, 2.5);
    EXPECT_FALSE(engine::parseNumber("2,5", out));
    std::setlocale(LC_NUMERIC, before.c_str());
    if (!switched) GTEST_SKIP() << "no locale with a decimal comma is installed";
}

struct UnsignedCase {
    const char* text;
    std::optional<std::uint64_t> value;
};

const UnsignedCase kUnsignedCases[] = {
    {"0", 0},
    {"42", 42},
    {"007", 7},
    {"18446744073709551615", UINT64_MAX},
    {"18446744073709551616", std::nullopt},  // one past 64 bits
    {"000000000000000000001", std::nullopt}, // 21 digits
    {"", std::nullopt},
    {" 12", std::nullopt},
    {"\t7", std::nullopt},
    {"12 ", std::nullopt},
    {"0x10", std::nullopt},
    {"+5", std::nullopt},
    {"-5", std::nullopt},
    {"1.0", std::nullopt},
    {"1e3", std::nullopt},
};

TEST(ParseUnsigned, TakesOnlyDigitsThatFitSixtyFourBits) {
    for (const UnsignedCase& c : kUnsignedCases) {
        std::uint64_t out = 99;
        EXPECT_EQ(engine::parseUnsigned(c.text, out), c.value.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(out, c.value.value_or(99)) << '"' << c.text << '"';
    }
}

}  // namespace
