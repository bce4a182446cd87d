/*
 * Pins the levelling formulas in Logic to exact numbers, so that a change in their rounding shows
 * as well as a change in their result. One table drives the comparison for ordinary levels, and
 * separate tests take the spawn interval to high levels and the formulas below zero and past the
 * range of double. The functions take just a level, so the tests need no set-up.
 */
#include "model/Logic.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    int level;
    float expMax;
    float time;
    double costTime, costCharacter, costIncome, characterBonus, ratioIncome, levelUpBonus;
};

// The worked values, to the last digit.
const Row kRows[] = {
    {0, 5, 4.0f, 30000, 25000, 55000, 7, 1.0, 25000},
    {1, 10, 3.96000004f, 90000, 92500, 192500, 21, 1.1, 90000},
    {2, 20, 3.92040014f, 270000, 342250.00000000006, 673750, 63, 1.2100000000000002, 324000},
    {3, 40, 3.88119602f, 810000, 1266325.0000000002, 2358125, 189, 1.3310000000000004, 1166400.0000000002},
    {5, 160, 3.80396032f, 7290000, 17335989.250000004, 28887031.25, 1701, 1.6105100000000006,
     15116544.000000002},
    {10, 5120, 3.61752868f, 1771470000, 12021460931.044628, 15172010444.335938, 413343, 2.5937424601000023,
     9140396100.157442},
};

TEST(Logic, WorkedValuesAreExact) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(Logic::ExpMax(r.level), r.expMax);
        EXPECT_EQ(Logic::GetTime(r.level), r.time);
        EXPECT_EQ(Logic::GetCostTime(r.level).Value(), r.costTime);
        EXPECT_EQ(Logic::GetCostCharacter(r.level).Value(), r.costCharacter);
        EXPECT_EQ(Logic::GetCostIncome(r.level).Value(), r.costIncome);
        EXPECT_EQ(Logic::GetCharacterBonus(r.level).Value(), r.characterBonus);
        EXPECT_EQ(Logic::GetRatioIncome(r.level).Value(), r.ratioIncome);
        EXPECT_EQ(Logic::GetLevelUpBonus(r.level).Value(), r.levelUpBonus);
    }
    // 25000 times 3.7 squared is 342250 on paper, but the expected double lies just above it;
    // reordering the arithmetic could lose that last digit.
    EXPECT_NE(Logic::GetCostCharacter(2).Value(), 342250.0);
}

TEST(Logic, SpawnIntervalKeepsShrinkingInSinglePrecision) {
    const std::pair<int, float> values[] = {
        {50, 2.42002535f}, {69, 1.99934947f}, {100, 1.46413076f}, {138, 0.99934953f}, {200, 0.53591973f}};
    for (auto [level, seconds] : values)
        EXPECT_EQ(Logic::GetTime(level), seconds) << level;
    EXPECT_GT(Logic::GetTime(137), 1.0f);
    EXPECT_LT(Logic::GetTime(138), 1.0f);
}

TEST(Logic, HighAndNegativeLevelsFollowTheFormulas) {
    // 5 doubled 29 times is 2684354560, past the range of a 32-bit int, yet a float holds it
    // exactly.
    EXPECT_EQ(Logic::ExpMax(29), 2684354560.0f);
    EXPECT_EQ(Logic::ExpMax(-1), 2.5f);
    EXPECT_EQ(Logic::GetCostTime(-1).Value(), 10000.0);
    // Taken to the nearest integer, halves to even: 7/3 rounds to 2.
    EXPECT_EQ(Logic::GetCharacterBonus(-1).Value(), 2.0);
    // 30000 tripled 1000 times exceeds the largest double, so the cost becomes infinity and no
    // error is raised.
    EXPECT_EQ(Logic::GetCostTime(1000).Value(), std::numeric_limits<double>::infinity());
}

} // namespace
