/*
 * Pins the exact text that three formatters give for money, turn counts and turn numbers. The
 * fixture keeps an autorelease pool open around a test body, and results are wrapped in
 * std::string so that contents are compared, not pointers.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/SGAutoreleasePool.h"
#include "rules/KVRules.h"

namespace {

class KVMoneyTextsTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVMoneyTextsTest, MoneyWithSignsAndThousands)
{
    // The unit is chosen before rounding: 999999 is 999.999 thousand, so it shows as $1000.0k and
    // not $1.0m. Negative amounts get no comma, as -5000 shows.
    const struct {
        int credits;
        const char* text;
    } cases[] = {
        {0, "$0"},          {999, "$999"},          {-700, "$-700"},        {-5000, "$-5000"},
        {1000, "$1,000"},   {4050, "$4,050"},       {9999, "$9,999"},       {10000, "$10.0k"},
        {12345, "$12.3k"},  {999999, "$1000.0k"},   {1000000, "$1.0m"},     {1500000, "$1.5m"},
        {2147483647, "$2147.5m"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(formatMoney(c.credits)), c.text) << c.credits;
    }
}

TEST_F(KVMoneyTextsTest, Durations)
{
    // A year is 520 turns and a week 10; the rest fits turns * 5 / 7, rounded down, as days. So
    // 537 leaves 17: one week and 7 turns, or 5 days. The short form drops the days once a week or
    // year is shown.
    const struct {
        int turns;
        bool shortForm;
        const char* text;
    } cases[] = {
        {0, false, "no time"},
        {-3, false, "no time"},
        {1, false, "hours"},
        {1, true, "hours"},
        {2, false, "1 day"},
        {3, false, "2 days"},
        {4, false, "2 days"},
        {10, false, "1 week"},
        {11, false, "1 week"},
        {12, false, "1 week, 1 day"},
        {12, true, "1 week"},
        {14, true, "1 week"},
        {9, true, "6 days"},
        {20, false, "2 weeks"},
        {520, false, "1 year"},
        {521, false, "1 year"},
        {537, false, "1 year, 1 week, 5 days"},
        {537, true, "1 year, 1 week"},
        {523, true, "1 year"},
        {1050, false, "2 years, 1 week"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(formatDuration(c.turns, c.shortForm)), c.text) << c.turns << " " << c.shortForm;
    }
}

TEST_F(KVMoneyTextsTest, GameDateAtYearAndWeekBoundaries)
{
    // The rows fit a year of 210 + turn / 520 and a week of (turn % 520) / 10: 519 gives 210.51,
    // 520 gives 211.00.
    const struct {
        int turn;
        const char* text;
    } cases[] = {
        {-1, ""},           {0, ""},            {1, "210.00AE"},    {9, "210.00AE"},
        {10, "210.01AE"},   {35, "210.03AE"},   {519, "210.51AE"},  {520, "211.00AE"},
        {529, "211.00AE"},  {530, "211.01AE"},  {1039, "211.51AE"}, {1040, "212.00AE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(formatGameDate(c.turn)), c.text) << c.turn;
    }
}

}  // namespace
