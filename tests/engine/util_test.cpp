/*
 * Checks how whole numbers are written with thousands separators, and that the seeded random
 * generator repeats itself and keeps to its range.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/base/number_format.h"
#include "engine/base/random.h"

TEST(FormatNumber, GroupsThousandsWithoutDecimals) {
    // LLONG_MIN is there because its positive counterpart does not fit in a long long, so simply
    // negating it would overflow.
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},          {7, "7"},           {999, "999"},         {1000, "1,000"},
        {12500, "12,500"}, {100000, "100,000"}, {1234567, "1,234,567"}, {-4500, "-4,500"},
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(engine::formatNumber(value), text) << value;
}

TEST(Random, SameSeedSameSequenceAndStaysInRange) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // Each round draws once from a, b and c, which keeps the generators in step. The seeds are
        // fixed, so the outcome is the same on each run.
        int va = a.uniform(1, 6);
        EXPECT_EQ(va, b.uniform(1, 6));
        if (va != c.uniform(1, 6)) differs = true;
        ASSERT_GE(va, 1);
        ASSERT_LE(va, 6);
        seen.insert(va);
    }
    EXPECT_TRUE(differs) << "another seed gives another sequence";
    EXPECT_EQ(seen.size(), 6u) << "every value of the range comes up";
    EXPECT_EQ(a.uniform(5, 5), 5);
    EXPECT_EQ(a.uniform(9, 2), 9) << "an empty range gives its low end";
    // This range holds 2^32 values, one more than a 32-bit unsigned can count.
    int wide = a.uniform(INT_MIN, INT_MAX);
    (void)wide;  // the full range must not overflow
}

TEST(Random, ReseedingReplaysTheSequence) {
    engine::Random r(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(r.uniform(0, 1000));
    r.seed(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r.uniform(0, 1000), first[static_cast<std::size_t>(i)]);
}
