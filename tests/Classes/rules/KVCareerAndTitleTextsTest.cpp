/*
 * Pins the texts, icon names and ladder choices that the rules functions return for numeric codes,
 * from combat outcomes and ranks to career sentences, awards and key names. Most tests hand a
 * table of rows to expectTitles, which calls the row's function with its value and compares the
 * result. Functions that need a second argument are first wrapped in a lambda that fixes it. Many
 * rows sit at the edges of a range and just outside it, because the fallback differs from function
 * to function. The fixture keeps an autorelease pool open around each test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <sstream>
#include <string>

#include "base/SGAutoreleasePool.h"
#include "rules/KVAwardGoalTexts.h"
#include "rules/KVRules.h"

namespace {

class KVCareerAndTitleTextsTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    // Pairs with the push in SetUp. The framework runs TearDown even after a fatal assertion in
    // the test body, so the pool stack stays balanced.
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

// One row of a table: text is called with value and must give expected, while table only labels a
// failure. A function that returns a C string also fits, since its result is converted to
// std::string; it must then not return null.
struct TitleCase {
    const char* table;
    std::function<std::string(int)> text;
    int value;
    const char* expected;
};

// The check is non-fatal, so a wrong row does not hide the ones after it. The message reads like a
// call, for example icon(4), which identifies the row without a line of its own.
void expectTitles(std::initializer_list<TitleCase> cases)
{
    for (const TitleCase& c : cases) {
        EXPECT_EQ(c.text(c.value), c.expected) << c.table << "(" << c.value << ")";
    }
}

TEST_F(KVCareerAndTitleTextsTest, CombatResults)
{
    // The flag selects between two wordings: for outcome 5, true says the captain has died and
    // false says he nearly escaped death.
    const auto finalText = [](int o) { return std::string(defeatOutcomeText(o, true)); };
    const auto sparedText = [](int o) { return std::string(defeatOutcomeText(o, false)); };
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text has this prefix.
    EXPECT_EQ(finalText(5).rfind("This Captain has died.", 0), 0u);
    EXPECT_EQ(sparedText(5).rfind("This Captain has nearly escaped death.", 0), 0u);
    EXPECT_NE(finalText(4), sparedText(4));
    EXPECT_NE(finalText(7), sparedText(7));
    // These outcomes ignore the flag. With 4, 5 and 7 above, which depend on it, all outcomes from
    // 1 to 8 are covered.
    for (int outcome : {1, 2, 3, 6, 8}) {
        EXPECT_EQ(finalText(outcome), sparedText(outcome)) << outcome;
    }
    EXPECT_EQ(sparedText(2).rfind("The enemy captain had good reason", 0), 0u);
    // Outcomes 0 and 9 lie outside the range and give ERROR. End reasons answer an unknown code
    // with an empty text instead, and 7, 8 and 9 inside their range are empty too.
    expectTitles({
        {"outcome", finalText, 0, "ERROR"},
        {"outcome", sparedText, 9, "ERROR"},
        {"icon", defeatOutcomeIcon, 1, "clist_result_loot.png"},
        {"icon", defeatOutcomeIcon, 2, "clist_result_loot.png"},
        {"icon", defeatOutcomeIcon, 3, "clist_result_prison.png"},
        {"icon", defeatOutcomeIcon, 4, "clist_result_death.png"},
        {"icon", defeatOutcomeIcon, 5, "clist_result_death.png"},
        {"icon", defeatOutcomeIcon, 6, "clist_result_reploss.png"},
        {"icon", defeatOutcomeIcon, 7, "clist_result_death.png"},
        {"icon", defeatOutcomeIcon, 8, "clist_result_reploss.png"},
        {"icon", defeatOutcomeIcon, 0, "ERROR"},
        {"icon", defeatOutcomeIcon, 9, "ERROR"},
        {"end", combatEndReasonText, 1, "hull was ruptured"},
        {"end", combatEndReasonText, 6, "Captain was incapacitated"},
        {"end", combatEndReasonText, 7, ""},
        {"end", combatEndReasonText, 8, ""},
        {"end", combatEndReasonText, 9, ""},
        {"end", combatEndReasonText, 10, "hull was ruptured, but the Captain fled in an escape shuttle"},
        {"end", combatEndReasonText, 11, "crew surrendered"},
        {"end", combatEndReasonText, 0, ""},
        {"end", combatEndReasonText, 12, ""},
    });
}

TEST_F(KVCareerAndTitleTextsTest, AttitudesAndReputation)
{
    // Attitudes run from -5 to 5 and give ERROR beyond that. Reputation has no invalid value: the
    // outermost bands are open, so -100000 still gets the title of -102. The other rows pin band
    // edges, such as -81 against -80, 99 against 100 and 2500 against 2501; an off-by-one in a
    // comparison would swap the titles there.
    expectTitles({
        {"attitude", relationWord, -6, "ERROR"},
        {"attitude", relationWord, -5, "extremely hostile"},
        {"attitude", relationWord, -1, "suspicious"},
        {"attitude", relationWord, 0, "cautious"},
        {"attitude", relationWord, 1, "neutral"},
        {"attitude", relationWord, 5, "extremely friendly"},
        {"attitude", relationWord, 6, "ERROR"},
        {"reputation", reputationTitle, -100000, "Legendary Crime Lord"},
        {"reputation", reputationTitle, -102, "Legendary Crime Lord"},
        {"reputation", reputationTitle, -101, "Crime Lord"},
        {"reputation", reputationTitle, -81, "Crime Lord"},
        {"reputation", reputationTitle, -80, "Criminal Mastermind"},
        {"reputation", reputationTitle, -31, "Infamous Outlaw"},
        {"reputation", reputationTitle, -16, "Criminal"},
        {"reputation", reputationTitle, -11, "Minor Criminal"},
        {"reputation", reputationTitle, -10, "Deviant"},
        {"reputation", reputationTitle, -9, "Agitator"},
        {"reputation", reputationTitle, -5, "Agitator"},
        {"reputation", reputationTitle, -4, "Suspect"},
        {"reputation", reputationTitle, -3, "Troublemaker"},
        {"reputation", reputationTitle, -2, "Neutral"},
        {"reputation", reputationTitle, -1, "Neutral"},
        {"reputation", reputationTitle, 0, "Neutral"},
        {"reputation", reputationTitle, 1, "Guest"},
        {"reputation", reputationTitle, 5, "Convert"},
        {"reputation", reputationTitle, 9, "Novice"},
        {"reputation", reputationTitle, 99, "Hero"},
        {"reputation", reputationTitle, 100, "Hero Elite"},
        {"reputation", reputationTitle, 2099, "Zuza Hero Exemplar"},
        {"reputation", reputationTitle, 2500, "Legendary Zuza Hero"},
        {"reputation", reputationTitle, 2501, "Duvudazi Zuza Hero"},
    });
}

TEST_F(KVCareerAndTitleTextsTest, RankLadders)
{
    // The outer lambda fixes the faction or ladder and returns a function of the rank alone, as
    // TitleCase needs. The capture is by value because the returned lambda outlives the parameter.
    const auto hunterOf = [](int faction) { return [faction](int rank) { return std::string(hunterRankTitle(rank, faction)); }; };
    const auto militaryOn = [](int ladder) { return [ladder](int rank) { return std::string(militaryRankTitle(rank, ladder)); }; };
    // Hunter rank 9 depends on the faction: 1, 6 and 9 have titles of their own, while 12 and 0
    // share Prime Hunter. Military ranks run from 0 to 21, and ladder -1 starts with Civilian just
    // as ladder 1 does. None is both the title of rank 0 on ladder 0 and the answer to a rank out
    // of range.
    expectTitles({
        {"trader", traderRankTitle, 0, "None"},
        {"trader", traderRankTitle, 1, "Spice Trader"},
        {"trader", traderRankTitle, 4, "Principal Trader"},
        {"trader", traderRankTitle, 5, "None"},
        {"hunter f1", hunterOf(1), 1, "Hunter"},
        {"hunter f1", hunterOf(1), 8, "Galactic Hunter"},
        {"hunter f1", hunterOf(1), 9, "Sword of Justice"},
        {"hunter f6", hunterOf(6), 9, "Bloodbadge"},
        {"hunter f9", hunterOf(9), 9, "Archival Executioner"},
        {"hunter f12", hunterOf(12), 9, "Prime Hunter"},
        {"hunter f0", hunterOf(0), 9, "Prime Hunter"},
        {"hunter f6", hunterOf(6), 10, "None"},
        {"hunter f6", hunterOf(6), 0, "None"},
        {"military 0", militaryOn(0), 0, "None"},
        {"military 1", militaryOn(1), 0, "Civilian"},
        {"military -1", militaryOn(-1), 0, "Civilian"},
        {"military 0", militaryOn(0), 21, "Exemplar Dragoon Lord"},
        {"military 1", militaryOn(1), 21, "Principal Titan"},
        {"military 1", militaryOn(1), 13, "Elite Titan"},
        {"military 0", militaryOn(0), 22, "None"},
        {"military 1", militaryOn(1), -1, "None"},
    });
}

TEST_F(KVCareerAndTitleTextsTest, FactionLadders)
{
    // Indexed by faction: 0 gives -1, 1 to 3 and 12 to 13 give 1, and 4 to 11 give 0. The loop
    // bound of 14 must match the number of entries, or the loop would read past the array.
    const int expected[] = {-1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    for (int faction = 0; faction < 14; ++faction) {
        EXPECT_EQ(factionRankTitleSet(faction), expected[faction]) << faction;
    }
    // A negative faction gets set 1, not the -1 that faction 0 gets.
    EXPECT_EQ(factionRankTitleSet(-3), 1);
}

TEST_F(KVCareerAndTitleTextsTest, ContactOfferTexts)
{
    // Id 30 shows the fallbacks: a placeholder blurb, the generic service name and the story icon.
    // For offers, 0, 45 and -1 fall back to the intro icon, which 8 and 25 also use, so that icon
    // alone does not tell a valid id from an invalid one.
    expectTitles({
        {"blurb", contactServiceBlurb, 21, "Equip your crew with only the best weapons"},
        {"blurb", contactServiceBlurb, 44, "Pay to learn new recruitment Rumors from across the galaxy."},
        {"blurb", contactServiceBlurb, 30, "Special services are rare (UNDEFINED)"},
        {"prop", contactServicePropIcon, 25, "icon_prop_icon_contact_intro.png"},
        {"prop", contactServicePropIcon, 41, "icon_prop_icon_contact_service_gear.png"},
        {"prop", contactServicePropIcon, 30, "icon_prop_icon_contact_story.png"},
        {"name", contactServiceName, 30, "Special Service"},
        {"discount", contactDiscountName, 37, "Special Discount"},
        {"discount", contactDiscountName, 40, "Discounted New Small Craft"},
        {"offer", contactOfferIcon, 1, "icon_contact_mission.png"},
        {"offer", contactOfferIcon, 7, "icon_contact_recruit.png"},
        {"offer", contactOfferIcon, 8, "icon_contact_intro.png"},
        {"offer", contactOfferIcon, 19, "icon_contact_discount.png"},
        {"offer", contactOfferIcon, 24, "icon_contact_service_gear.png"},
        {"offer", contactOfferIcon, 25, "icon_contact_intro.png"},
        {"offer", contactOfferIcon, 29, "icon_contact_rumor.png"},
        {"offer", contactOfferIcon, 43, "icon_contact_intel_science.png"},
        {"offer", contactOfferIcon, 44, "icon_contact_rumor.png"},
        {"offer", contactOfferIcon, 0, "icon_contact_intro.png"},
        {"offer", contactOfferIcon, 45, "icon_contact_intro.png"},
        {"offer", contactOfferIcon, -1, "icon_contact_intro.png"},
    });
}

TEST_F(KVCareerAndTitleTextsTest, CareerSentencesInBothTenses)
{
    EXPECT_STREQ(careerRecordSentence(16, 3), "3 of the naval battles I have engaged in have ended in a draw.");
    EXPECT_STREQ(careerSummarySentence(16, 3), "3 of the naval battles I engaged in ended in a draw.");
    EXPECT_STREQ(careerRecordSentence(2, 1), "I have made 1 Hyperwarp Jump as my ship criss-crossed the Quadrants.");
    // The thing counted agrees with its count, as the formatter has it.
    const struct {
        // Only a count of exactly 1 takes the singular. The rows with 21 and 11 make sure that a
        // last digit of 1 is not enough.
        int type, count;
        const char* record;
    } counted[] = {
        {1, 1, "In my galactic travels, I have visited 1 new planet."},
        {1, 21, "In my galactic travels, I have visited 21 new planets."},
        {6, 1, "I have had the honor of owning 1 Velmorran Ship."},
        {10, 1, "Across the Syndicates, Great Houses and the Independents, I have met 1 Contact."},
        {10, 11, "Across the Syndicates, Great Houses and the Independents, I have met 11 Contacts."},
        {50, 1, "On my orders, our exploring expedition has clashed with enemy forces in 1 ground combat."},
        {27, 1, "With the sponsorship of my Contact, I have successfully accessed 1 Black Market trading house."},
    };
    for (const auto& c : counted) {
        SCOPED_TRACE(c.record);
        EXPECT_STREQ(careerRecordSentence(c.type, c.count), c.record);
    }
    EXPECT_STREQ(careerSummarySentence(6, 1), "As a Captain, I owned 1 Velmorran Ship.");
    // Zero takes the plural, as in 0 personnel combats.
    EXPECT_STREQ(careerSummarySentence(19, 0),
                 "On my orders, the crew has clashed with enemy forces in 0 personnel combats.");
    EXPECT_STREQ(careerSummarySentence(50, 7),
                 "On my orders, our exploring expedition has clashed with enemy forces in 7 ground combats.");
    EXPECT_STREQ(careerRecordSentence(49, 12),
                 "I have sold 12 Scientific Intel containing xeno secrets to my Contacts.");
    // A negative count is printed with its sign, neither clamped nor refused.
    EXPECT_STREQ(careerSummarySentence(35, -4),
                 "Under my command, we have slain -4 enemy crew in ship combat or in melee.");
    // Types 46 to 48 are a gap inside the range 1 to 50; the others lie outside it. Both tenses
    // must refuse the same types.
    for (int type : {0, 46, 47, 48, 51, -1}) {
        EXPECT_STREQ(careerRecordSentence(type, 5), "ERROR") << type;
        EXPECT_STREQ(careerSummarySentence(type, 5), "ERROR") << type;
    }
    // Every other type has a sentence with its count in each tense.
    for (int type = 1; type <= 50; ++type) {
        if (type >= 46 && type <= 48) {
            continue;
        }
        // Finding 4321 shows that the count was really formatted into the sentence, and without a
        // thousands separator.
        EXPECT_NE(std::string(careerRecordSentence(type, 4321)).find("4321"), std::string::npos) << type;
        EXPECT_NE(std::string(careerSummarySentence(type, 4321)).find("4321"), std::string::npos) << type;
    }
}

TEST_F(KVCareerAndTitleTextsTest, AwardsAndUnlocks)
{
    // Unlock indices do not follow award order: award 4 gives 0 and award 1 gives 1. The answer -1
    // covers both awards that grant nothing, such as 2 and 54, and numbers out of range, such as 0
    // and 80. Index 0 is a real unlock, so callers must test for >= 0.
    EXPECT_EQ(awardUnlockIndex(4), 0);
    EXPECT_EQ(awardUnlockIndex(1), 1);
    EXPECT_EQ(awardUnlockIndex(79), 33);
    EXPECT_EQ(awardUnlockIndex(2), -1);
    EXPECT_EQ(awardUnlockIndex(54), -1);
    EXPECT_EQ(awardUnlockIndex(80), -1);
    EXPECT_EQ(awardUnlockIndex(0), -1);
    // Every unlock is granted by exactly one award, back and forth.
    int granting = 0;
    for (int award = 1; award <= 79; ++award) {
        const int lockId = awardUnlockIndex(award);
        if (lockId >= 0) {
            ++granting;
            EXPECT_STRNE(achievementName(lockId), "ERROR");
        }
    }
    // Matches the unlock ids 0 to 33; adding an unlock means raising this number and the 34 used
    // as the first invalid id below.
    EXPECT_EQ(granting, 34);
    // An award without an unlock still has a picture: 2 gets the general one and 54 has its own.
    // Unlock texts answer -1 and 34 with ERROR, while the unlock pictures fall back to an icon.
    expectTitles({
        {"image", awardImage, 4, "VMR_UNLOCK_KEY_RAPID_PRIVATEER.png"},
        {"image", awardImage, 54, "VMR_UNLOCK_KEY_ARTIFACT3.png"},
        {"image", awardImage, 69, "VMR_UNLOCK_KEY_SALVAGE_25.png"},
        {"image", awardImage, 72, "VMR_UNLOCK_KEY_SALVAGE_RELIC_10.png"},
        {"image", awardImage, 75, "VMR_UNLOCK_KEY_SALVAGE_RTG_15.png"},
        {"image", awardImage, 77, "VMR_UNLOCK_KEY_SALVAGE_RTG_50.png"},
        {"image", awardImage, 79, "VMR_UNLOCK_KEY_STORY_DUVORI.png"},
        {"image", awardImage, 2, "VMR_UNLOCK_AWARD.png"},
        {"image", awardImage, 80, "ui_frame_dropout.png"},
        {"image", awardImage, 0, "ui_frame_dropout.png"},
        {"name", awardName, 80, "ERROR"},
        {"reward", unlockRewardText, 0, "Starting Ship: Stellar Falcon"},
        {"reward", unlockRewardText, 25, "Start Contact: Retired Xeno-Hunter"},
        {"reward", unlockRewardText, 33, "Ship for Sale: Horizon Cruiser"},
        {"reward", unlockRewardText, 34, "ERROR"},
        {"reward", unlockRewardText, -1, "ERROR"},
        {"picture", unlockImage, 9, "unlocks/unlock_tbd.png"},
        {"picture", unlockImage, 29, "unlocks/unlock_Dart_Liner.png"},
        {"picture", unlockImage, 34, "icon_event_travel_good.png"},
        {"picture", unlockImage, -1, "icon_event_travel_good.png"},
        {"key", unlockKeyImage, 34, "icon_event_travel_good.png"},
        {"goal", achievementGoal, 34, "ERROR"},
    });
    // An unlock and the award that grants it name the same person of the
    // story.
    const struct {
        int award;
        const char* name;
    } story[] = {{56, "Ixhault"}, {57, "Ixhault"}, {59, "Rado heir"}, {60, "Hollisk"}};
    for (const auto& c : story) {
        SCOPED_TRACE(c.award);
        ASSERT_NE(awardGoalText(c.award, false).find(c.name), std::string::npos);
        const int lockId = awardUnlockIndex(c.award);
        // The index is passed to achievementGoal next, so a missing unlock has to end the test
        // here.
        ASSERT_GE(lockId, 0);
        EXPECT_NE(std::string(achievementGoal(lockId)).find(c.name), std::string::npos) << achievementGoal(lockId);
    }
    EXPECT_STREQ(awardName(60), achievementName(awardUnlockIndex(60)));

    // A story unlock's goal names no one its award, its own title or the
    // story both heir unlocks take place in (the Duel of Assassins) does
    // not: every capitalised word after the first is found there.
    for (int award = 55; award <= 64; ++award) {
        const int lockId = awardUnlockIndex(award);
        ASSERT_GE(lockId, 0) << award;
        const std::string goal = achievementGoal(lockId);
        SCOPED_TRACE(goal);
        // Everything a goal may draw its names from, joined with spaces so that words from two
        // texts do not run together. The lookup below is a plain substring search in this text.
        const std::string known = awardGoalText(award, false) + " " + awardName(award) + " " +
                                  achievementName(lockId) + " Duel of Assassins";
        std::istringstream words(goal);
        std::string word;
        // The first word is capitalised whatever it is, so it is read and dropped.
        words >> word;
        while (words >> word) {
            // Turns a possessive such as Hollisk's into Hollisk. The size test comes first because
            // size() - 2 is unsigned and would wrap round for a one-letter word, making compare
            // throw.
            if (word.size() > 2 && word.compare(word.size() - 2, 2, "'s") == 0) {
                word.resize(word.size() - 2);
            }
            // Strips trailing marks, so Assassins. is looked up as Assassins. The cast matters
            // because std::ispunct and std::isupper are undefined for negative char values. A word
            // made only of marks ends up empty, hence the check before word[0].
            while (!word.empty() && std::ispunct(static_cast<unsigned char>(word.back()))) {
                word.pop_back();
            }
            if (!word.empty() && std::isupper(static_cast<unsigned char>(word[0]))) {
                EXPECT_NE(known.find(word), std::string::npos) << word << " is named nowhere else";
            }
        }
    }
}

TEST_F(KVCareerAndTitleTextsTest, LogIconsErasAndKeys)
{
    // Unknown log types share the checkmark icon, and eras 5 to 7 are a gap that reads UNKNOWN,
    // like 13 past the end. Digits, letters and function keys are checked at both ends of their
    // runs: 90 is Z, and 91 is already Custom (91). Codes 107 and 187 share the name Plus. A key
    // without a name keeps its number in the text, so two such keys can still be told apart.
    expectTitles({
        {"log", logEntryTypeIcon, 1, "icon_prop_morale.png"},
        {"log", logEntryTypeIcon, 3, "icon_prop_officer_danger.png"},
        {"log", logEntryTypeIcon, 11, "icon_prop_officer_danger.png"},
        {"log", logEntryTypeIcon, 16, "icon_prop_rumor.png"},
        {"log", logEntryTypeIcon, 0, "icon_prop_checkmark.png"},
        {"log", logEntryTypeIcon, 17, "icon_prop_checkmark.png"},
        {"era", eraName, 1, "Second Founding"},
        {"era", eraName, 4, "Duvori Brood Awakening"},
        {"era", eraName, 5, "UNKNOWN"},
        {"era", eraName, 6, "UNKNOWN"},
        {"era", eraName, 7, "UNKNOWN"},
        {"era", eraName, 8, "Zizuviv Plague"},
        {"era", eraName, 12, "Coalition Dissension"},
        {"era", eraName, 13, "UNKNOWN"},
        {"key", keyName, 8, "Backspace"},
        {"key", keyName, 40, "Down Arrow"},
        {"key", keyName, 48, "0"},
        {"key", keyName, 57, "9"},
        {"key", keyName, 65, "A"},
        {"key", keyName, 90, "Z"},
        {"key", keyName, 107, "Plus"},
        {"key", keyName, 187, "Plus"},
        {"key", keyName, 112, "F1"},
        {"key", keyName, 123, "F12"},
        {"key", keyName, 144, "NumLock"},
        {"key", keyName, 190, "Period"},
        {"key", keyName, 186, "Custom (186)"},
        {"key", keyName, 27, "Custom (27)"},
        {"key", keyName, 124, "Custom (124)"},
        {"key", keyName, 91, "Custom (91)"},
    });
}

}  // namespace
