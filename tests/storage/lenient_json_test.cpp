// Decoding of saved JSON that may be damaged: what can still be read is kept.
#include <gtest/gtest.h>

#include "game/storage/lenient_json.h"

namespace {

using nlohmann::json;

// One damaged or whole text with what decoding must give back; complete is true just when nothing
// had to be dropped.
struct DecodeCase {
    const char* name;
    const char* text;
    const char* expected;  // JSON text of the value given back
    bool complete;
};

// GoogleTest finds this by its name and argument types, and shows the case's name in messages
// instead of the struct's bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// An object keeps the members that were read to their end. In cutInsideAnArray, skipCond goes
// entirely although two of its numbers were read, and a nested object that is cut goes with its
// name. An array cut at the top level gives null, even with a whole first element.
const DecodeCase kDecodeCases[] = {
    {"validObject", R"({"gamePlayed":3,"skipCond":[0,0,0,0,0,0]})", R"({"gamePlayed":3,"skipCond":[0,0,0,0,0,0]})", true},
    {"validArray", R"([{"level":4},{"level":0},{"level":0}])", R"([{"level":4},{"level":0},{"level":0}])", true},
    {"cutInsideAnArray", R"({"gamePlayed":3,"soundMute":1,"skipCond":[0,0)", R"({"gamePlayed":3,"soundMute":1})", false},
    {"cutInsideAName", R"({"gamePlayed":3,"musicM)", R"({"gamePlayed":3})", false},
    {"cutAfterAName", R"({"gamePlayed":3,"musicMute":)", R"({"gamePlayed":3})", false},
    {"cutInsideANestedObject", R"({"a":{"b":1,"c":[1,2]},"d":{"e":)", R"({"a":{"b":1,"c":[1,2]}})", false},
    {"garbageAfterTheValue", R"({"gamePlayed":3} trailing)", R"({"gamePlayed":3})", false},
    {"notJsonAtAll", "\x01\x02 not json", "null", false},
    {"emptyText", "", "null", false},
    {"cutArray", R"([{"level":4},{"lev)", "null", false},
};

class DecodeLenient : public testing::TestWithParam<DecodeCase> {};

// A plain TEST may not share a suite name with the TEST_P tests, which use a fixture class, hence
// the separate name.
TEST(DecodeLenientDepth, FarTooDeepNestingIsAFaultWhereItBegins) {
    // The brackets balance, so this is well-formed JSON and its depth alone is the fault.
    // gamePlayed was complete before the nesting began and is kept.
    const std::string deep = R"({"gamePlayed":4,"deep":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    const game::LenientJson decoded = game::decodeLenient(deep);
    EXPECT_FALSE(decoded.complete);
    EXPECT_EQ(decoded.value, json::parse(R"({"gamePlayed":4})"));

    const std::string fine = R"({"a":)" + std::string(20, '[') + std::string(20, ']') + "}";
    EXPECT_TRUE(game::decodeLenient(fine).complete);
}

TEST_P(DecodeLenient, KeepsWhatWasReadWhole) {
    const DecodeCase& c = GetParam();
    const game::LenientJson decoded = game::decodeLenient(c.text);
    EXPECT_EQ(decoded.complete, c.complete);
    // Parsed values are compared, not text, so spacing and the order of members do not matter.
    EXPECT_EQ(decoded.value, json::parse(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeLenient, testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
