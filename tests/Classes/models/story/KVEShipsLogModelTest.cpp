/*
 * Follows the entries of the ship's log from their source to the finished text. Factories turn a
 * plain text, table item, unlock, trait, conflict, award or talent into an entry with its type,
 * headline, log line, detail and icon. Skill test entries take a second step: the caller creates
 * the entry, sets the skill and then calls fillSkillTestEntry(), which draws a line from the
 * shared random generator. That generator is global state, so the tests set it before each fill
 * they measure.
 */
#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "models/crew/KVECharacterAwardModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KVEUnlock2Model.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/story/KVESystemLogModel.h"
#include "rules/KVRules.h"
#include "models/KVEGenericTableItem.h"

namespace {

class KVEShipsLogModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

// Holds the members that the factories tested with it leave alone: references and ids at -1,
// counters at 0, the flag off. Members that some factory sets, such as the subject kind and value,
// are compared in the tests themselves. A failure is reported at a line in here, not at the
// caller.
void expectEventMembersAtStart(const KVEShipsLogModel* entry)
{
    EXPECT_EQ(entry->getRefId(), -1);
    EXPECT_EQ(entry->getCrewHits(), 0);
    EXPECT_EQ(entry->getCrewHitDamage(), 0);
    EXPECT_EQ(entry->getMoraleHits(), 0);
    EXPECT_EQ(entry->getMoraleHitLoss(), 0);
    EXPECT_EQ(entry->getComponentDamage(), 0);
    EXPECT_EQ(entry->getExtraFuelCost(), 0);
    EXPECT_EQ(entry->getCrewGainedXp(), 0);
    EXPECT_EQ(entry->getSkillId(), -1);
    EXPECT_EQ(entry->getCharacterId(), -1);
    EXPECT_EQ(entry->getSavingTalents(), -1);
    EXPECT_FALSE(entry->getFlag());
}

// An entry made by create() alone, without a factory, holds defined values.
TEST_F(KVEShipsLogModelTest, PlainCreateDefinesEveryMember)
{
    KVEShipsLogModel* entry = KVEShipsLogModel::create();
    ASSERT_NE(entry, nullptr);
    expectEventMembersAtStart(entry);
    EXPECT_EQ(entry->getSubjectValue(), 0);
    // The kind starts at -1 while the value starts at 0, so an entry without a subject differs
    // from one of kind 0.
    EXPECT_EQ(entry->getSubjectKind(), -1);
    EXPECT_EQ(entry->getId(), 0);
    EXPECT_EQ(entry->getGameTurn(), 0);
    EXPECT_EQ(entry->getRegionId(), 0);
    EXPECT_EQ(entry->getHeadline(), "");
    EXPECT_EQ(entry->getIconName(), "");
}

TEST_F(KVEShipsLogModelTest, PlainEntry)
{
    // The arguments are turn, type, log line and headline. The two numbers differ so that an
    // exchange of them would show.
    KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(41, 34, "Refuelled at the starport", "Refuel");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getGameTurn(), 41);
    EXPECT_EQ(entry->getEntryTypeId(), 34);
    EXPECT_EQ(entry->getLogEntry(), "Refuelled at the starport");
    EXPECT_EQ(entry->getHeadline(), "Refuel");
    EXPECT_EQ(entry->getDetailText(), "");
    EXPECT_EQ(entry->getFlavourText(), "");
    EXPECT_EQ(entry->getIconName(), "");
    EXPECT_EQ(entry->getId(), 0);
    EXPECT_EQ(entry->getRegionId(), 0);
    EXPECT_EQ(entry->getSubjectKind(), -1);
    expectEventMembersAtStart(entry);
}

TEST_F(KVEShipsLogModelTest, RumourEntryFromATableItem)
{
    KVEGenericTableItem* item = KVEGenericTableItem::create();
    item->setTitle("Pirates gather near Kessa");
    item->setBody("Rumour: Pirate Fleet");
    item->setDetail("Heard in the spice hall");
    // The extra text, text 1 and value 3 are filled so that a factory that took one of them by
    // mistake would put it into the entry.
    item->setExtraText("not read");
    item->setText1("not read either");
    item->setValue1(3);
    item->setValue2(1);
    item->setValue3(99);
    KVEShipsLogModel* entry = KVEShipsLogModel::createEntryFromModel(12, item);
    ASSERT_NE(entry, nullptr);
    // The factory chooses type 18 itself; the caller passes only the turn and the item.
    EXPECT_EQ(entry->getEntryTypeId(), 18);
    EXPECT_EQ(entry->getGameTurn(), 12);
    EXPECT_EQ(entry->getLogEntry(), "Pirates gather near Kessa");
    EXPECT_EQ(entry->getHeadline(), "Rumour: Pirate Fleet");
    EXPECT_EQ(entry->getDetailText(), "Heard in the spice hall");
    // Value 1 becomes the subject kind and value 2 the subject value. With 3 and 1 an exchange of
    // the two would show.
    EXPECT_EQ(entry->getSubjectKind(), 3);
    EXPECT_EQ(entry->getSubjectValue(), 1);
    EXPECT_EQ(entry->getIconName(), "");
    expectEventMembersAtStart(entry);
}

TEST_F(KVEShipsLogModelTest, AwardGoalTexts)
{
    struct Case {
        int award;
        const char* goal;
    };
    // The goal texts carry their own counts, so each is compared in full. Ids 0, 80 and -1 lie
    // outside the awards and give the text "ERROR" instead of an empty one.
    const Case cases[] = {
        {1, "Successfully visited 10 new Planets"},
        {6, "Achieved victory in 50 ship battles"},
        {36, "Successfully met 64 Contacts"},
        {54, "Scored 60 Artifact Finds"},
        {55, "Defeat the unnatural monstrosity"},
        {56, "Defeat Ixhault in ship battle"},
        {57, "Defeat Ixhault in ship battle twice"},
        {58, "Serve a princely death warrant"},
        {59, "Escort and protect the Rado heir"},
        {60, "Recover the lost Hollisk legacy"},
        {61, "Answer the call of the strong"},
        {66, "Won 20 xeno crew battles"},
        {68, "Help the unionist cause"},
        {69, "Completed 25 Orbital Salvages"},
        {74, "Completed 30 Relic Finds"},
        {77, "Completed 50 Rare Resources Finds"},
        {78, "Won pit fighting championship"},
        {79, "Defeated the duvori brood"},
        {0, "ERROR"},
        {80, "ERROR"},
        {-1, "ERROR"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KVEShipsLogModel::awardGoalText(c.award), c.goal) << c.award;
    }
    for (int award : {56, 57, 59, 60}) {
        EXPECT_FALSE(KVEShipsLogModel::awardGoalText(award).empty()) << award;
        EXPECT_NE(KVEShipsLogModel::awardGoalText(award), "ERROR") << award;
    }
}

// A generator state whose next draw of randomBelow(n) gives the index.
uint32_t stateDrawing(int index, int n)
{
    // Tries states upward from 1 until one draws the wanted index. The index must lie from 0 to n
    // - 1, or the search finds nothing. The draw has already moved the generator on, so callers
    // have to set the returned state again before they use it.
    for (uint32_t state = 1;; ++state) {
        setRandomState(state);
        if (randomBelow(n) == index) {
            return state;
        }
    }
}

TEST_F(KVEShipsLogModelTest, SkillTestHeadlinesAndFlavourLines)
{
    struct Case {
        int type, skill;
        const char* headline;  // after filling; the caller's was "Event"
        int lines;
        const char* first;
        const char* last;
    };
    // The type decides between success and failure, and together with the skill it picks the set
    // of lines. Types 24 and 27 both fail a pilot test but use different lines. Types 23 and 26
    // replace the log line and keep the caller's headline, "Event". The number of lines matters
    // because the draw is made below it.
    const Case cases[] = {
        {27, 7, "Failed Pilot Test", 6, "Rough turbulence shook crew and battered ship", "Orbital debris struck ship"},
        {25, 7, "Pilot Success", 6, "Smooth ride down to landing zone", "Dodged atmospheric disturbance"},
        {26, 7, "Event", 6, "Smooth ride down to landing zone", "Dodged atmospheric disturbance"},
        {24, 7, "Failed Pilot Test", 6, "Ship clipped by icy debris", "Ship scorched by radiation"},
        {22, 7, "Pilot Success", 6, "Dodged interstellar meteoroids", "Dodged rocky debris"},
        {23, 12, "Event", 6, "Avoided asteroids in deep space", "Avoided radiation cloud in deep space"},
        {24, 12, "Failed Navigation Test", 6, "Navigated through asteroid belt", "Navigated into radiation cloud"},
        {24, 8, "Failed Ship Ops Test", 7, "Electrical fire during ship maintenance", "Loss of artificial atmosphere"},
        {22, 8, "Ship Ops Success", 7, "Avoided airlock accident", "Sealed compartment leak"},
        {30, 11, "Electronics Success", 6, "Ship shield held up through radiation storm",
         "Avoided worst ravages of radiation storm"},
        {32, 11, "Failed Electronics Test", 6, "Waves of radiation brutalize ship",
         "Radiation storm overpowers ship shielding"},
        {24, 11, "Failed Electronics Test", 6, "Short-circuit caused fire", "Overload array caused explosion"},
        {22, 11, "Electronics Success", 6, "Prevented short-circuit and ship damage", "Circuit isolation avoided danger"},
        {24, 10, "Failed Repair Test", 6, "Overloaded component exploded", "Incorrectly connected component exploded"},
        {22, 10, "Repair Success", 6, "Uncovered and fixed faulty component", "Successful retrofit prevents fault"},
        {24, 5, "Failed Tactics Test", 6, "Failed crew drills result in accident", "Accident during crew shift change"},
        {22, 5, "Tactics Success", 6, "Operational drills corrected major risk",
         "Crew drills uncover training deficiencies"},
        {24, 13, "Failed Doctor Test", 7, "Space parasite ravaged crew before caught",
         "Mysterious illness sickened crew"},
        {22, 13, "Doctor Success", 8, "Medication and spice averted illness", "Early treatment purges viral agent"},
        {24, 14, "Failed Command Test", 7, "Lax safety protocols cause airlock accident",
         "Violence during crew shift change"},
        {22, 14, "Command Success", 6, "Officers prevented fight in the mess", "Crew discipline maintained"},
        {24, 16, "Failed Intimidate Test", 6, "Crew discipline fails during fuel transfer",
         "Gambling argument ended in fight"},
        {22, 16, "Intimidate Success", 6, "Avoided fight during gambling dispute", "Crew discipline maintained"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " skill " + std::to_string(c.skill));
        // The two ends of the set are tested: with 6 lines these are index 0 and index 5. If a
        // line were added or removed, the same state would in general draw another index.
        for (const auto& [index, line] : {std::pair<int, const char*>{0, c.first}, {c.lines - 1, c.last}}) {
            // The caller's own line and headline are given so that a replaced text can be told
            // from one that was kept.
            KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(5, c.type, "caller's line", "Event");
            entry->setSkillId(c.skill);
            const uint32_t state = stateDrawing(index, c.lines);
            // stateDrawing leaves the generator after its draw, so the state is set back to let
            // the fill make that same draw.
            setRandomState(state);
            entry->fillSkillTestEntry();
            EXPECT_EQ(entry->getHeadline(), c.headline);
            EXPECT_EQ(entry->getLogEntry(), line);
            // Measures where the generator stands after a single draw, then fills again from the
            // same state. Equal end states mean that the fill drew once; an extra draw would shift
            // later random results in the game.
            setRandomState(state);
            randomBelow(c.lines);
            const uint32_t afterOneDraw = getRandomState();
            setRandomState(state);
            entry->fillSkillTestEntry();
            EXPECT_EQ(getRandomState(), afterOneDraw);  // exactly one draw
        }
    }
}

TEST_F(KVEShipsLogModelTest, SkillsWithoutFlavourLinesMakeNoDraw)
{
    // These skills have no lines of their own, and -1 is the value of an entry whose skill was not
    // set. The headline is still replaced, but the caller's log line stays.
    for (const int skill : {9, 6, 15, 4, 17, -1}) {
        KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(5, 24, "caller's line", "Event");
        entry->setSkillId(skill);
        setRandomState(99);
        entry->fillSkillTestEntry();
        // An unchanged state shows that no draw was made, not even one whose result is dropped.
        EXPECT_EQ(getRandomState(), 99u) << skill;
        EXPECT_EQ(entry->getLogEntry(), "caller's line") << skill;
        EXPECT_EQ(entry->getHeadline(), "Failed " + std::string(skillName(skill)) + " Test") << skill;
    }
    // The loop takes its expected names from skillName, so this case fixes one headline as a
    // literal.
    KVEShipsLogModel* gunnery = KVEShipsLogModel::createEntry(5, 24, "", "");
    gunnery->setSkillId(9);
    gunnery->fillSkillTestEntry();
    EXPECT_EQ(gunnery->getHeadline(), "Failed Gunnery Test");
}

TEST_F(KVEShipsLogModelTest, UnlockEntry)
{
    KVEUnlock2Model* unlock = KVEUnlock2Model::create();
    unlock->setLockId(3);
    KVEShipsLogModel* entry = KVEShipsLogModel::createUnlockEntry(30, unlock);
    ASSERT_NE(entry, nullptr);
    // The expected texts are put together from the same rule functions for lock 3. This tests the
    // words around the names and the choice of id, not the wording of the rules.
    const std::string name = achievementName(3);
    EXPECT_EQ(entry->getEntryTypeId(), 37);
    EXPECT_EQ(entry->getGameTurn(), 30);
    EXPECT_EQ(entry->getLogEntry(), "Achieved " + name);
    EXPECT_EQ(entry->getHeadline(), "UNLOCKED " + name);
    EXPECT_EQ(entry->getIconName(), unlockKeyImage(3));
    // Goal and time limit are joined with " on " into one detail line.
    EXPECT_EQ(entry->getDetailText(),
              std::string(achievementGoal(3)) + " on " + achievementTimeLimitText(3));
    expectEventMembersAtStart(entry);
}

TEST_F(KVEShipsLogModelTest, TraitEntries)
{
    KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
    trait->setTraitName("Lucky");
    trait->setTraitScore(4);
    struct Case {
        int type;
        const char* icon;
    };
    // Type 16 gets the good icon. The factory accepts the others as they are, and both 17 and 0
    // get the bad one.
    for (const Case& c : {Case{16, "icon_event_trait.png"}, Case{17, "icon_event_trait_bad.png"},
                          Case{0, "icon_event_trait_bad.png"}}) {
        KVEShipsLogModel* entry = KVEShipsLogModel::createTraitEntry(9, trait, c.type, "Dodged the debris");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getEntryTypeId(), c.type);
        EXPECT_EQ(entry->getIconName(), c.icon);
        EXPECT_EQ(entry->getHeadline(), "Trait: Lucky");
        EXPECT_EQ(entry->getLogEntry(), "Dodged the debris");
        // The trait's score is carried in the subject value, which is why that member is not part
        // of the shared start value check.
        EXPECT_EQ(entry->getSubjectValue(), 4);
        EXPECT_EQ(entry->getDetailText(), "");
        expectEventMembersAtStart(entry);
    }
}

TEST_F(KVEShipsLogModelTest, ConflictEntries)
{
    // Names come from the rules, so the rows below test the sentences and the order of the two
    // factions. x is the conflict's first faction and y its second.
    const std::string x = factionShortName(2);
    const std::string y = factionShortName(7);
    const std::string war = conflictName(2);
    const std::string alliance = conflictName(5);
    struct Case {
        int type, turnEnding, turn, score, score2;
        std::string logEntry, headline, detail;
    };
    // A conflict is over once the turn reaches its ending turn: with 40 it still runs at turn 10
    // and has ended at 40. An ending turn of -1 means it does not end, even at turn 9999. The
    // higher score is named first and wins, and a tie goes to the second faction, so 5 to 5 reads
    // as y defeating x. Type 5 is worded as an alliance. The detail is empty while the conflict
    // runs.
    const Case cases[] = {
        {2, 40, 10, 0, 0, "A " + war + " Conflict has begun", y + " and " + x, ""},
        {2, 40, 40, 7, 3, war + " Conflict has ended", x + " defeated " + y, x + " scored 7 versus " + y + "'s 3"},
        {2, 40, 41, 3, 7, war + " Conflict has ended", y + " defeated " + x, y + " scored 7 versus " + x + "'s 3"},
        {2, 40, 50, 5, 5, war + " Conflict has ended", y + " defeated " + x, y + " scored 5 versus " + x + "'s 5"},
        {2, -1, 9999, 7, 3, "A " + war + " Conflict has begun", x + " and " + y, ""},
        {5, 40, 12, 1, 0, "A beneficial " + alliance + " has been formed", x + " and " + y, ""},
        {5, 40, 40, 1, 4, alliance + " Conflict has ended", y + " emerged stronger than " + x,
         y + " scored 4 versus " + x + "'s 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logEntry + " / " + c.headline);
        KVEGameConflictModel* conflict = KVEGameConflictModel::create();
        conflict->setConflictType(c.type);
        conflict->setFactionId(2);
        conflict->setFactionId2(7);
        conflict->setFactionScore(c.score);
        conflict->setFactionScore2(c.score2);
        conflict->setTurnEnding(c.turnEnding);
        KVEShipsLogModel* entry = KVEShipsLogModel::createConflictEntry(c.turn, conflict);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getEntryTypeId(), 36);
        EXPECT_EQ(entry->getLogEntry(), c.logEntry);
        EXPECT_EQ(entry->getHeadline(), c.headline);
        EXPECT_EQ(entry->getDetailText(), c.detail);
        EXPECT_EQ(entry->getIconName(), conflictIcon(c.type));
    }
}

TEST_F(KVEShipsLogModelTest, AwardAndTalentEntries)
{
    KVECharacterAwardModel* award = KVECharacterAwardModel::create();
    award->setAward_type_id(25);
    KVEShipsLogModel* earned = KVEShipsLogModel::createAwardEntry(14, award);
    ASSERT_NE(earned, nullptr);
    EXPECT_EQ(earned->getEntryTypeId(), 37);
    EXPECT_EQ(earned->getLogEntry(), awardName(25));
    EXPECT_EQ(earned->getHeadline(), "Award Achieved");
    EXPECT_EQ(earned->getIconName(), "icon_event_award.png");
    EXPECT_EQ(earned->getDetailText(), "Completed 10 Missions");
    // Past the last award the entry is still created, with "ERROR" as its detail.
    award->setAward_type_id(80);
    EXPECT_EQ(KVEShipsLogModel::createAwardEntry(14, award)->getDetailText(), "ERROR");

    KVETalentModel* talent = KVETalentModel::create();
    talent->setTalentName("Steady Aim");
    // The path is a stem: the factory appends "_normal.png", so "talent_aim" becomes
    // "talent_aim_normal.png".
    talent->setPngPath("talent_aim");
    talent->setSkillType("SKILLS_GUNNERY");
    talent->setGameCharacterId(31);
    talent->setActionType(6);
    KVEShipsLogModel* used = KVEShipsLogModel::createTalentEntry(15, talent, "Hit the engines", "Mara Venn");
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->getEntryTypeId(), 8);
    EXPECT_EQ(used->getLogEntry(), "Hit the engines");
    EXPECT_EQ(used->getHeadline(), "Mara Venn Talent: Steady Aim");
    EXPECT_EQ(used->getIconName(), "talent_aim_normal.png");
    // This factory takes the character from the talent, so the id is no longer at its start of -1
    // and the shared start value check does not fit here.
    EXPECT_EQ(used->getCharacterId(), 31);
    // The subject value carries the talent's action type, as it carries the score for a trait.
    EXPECT_EQ(used->getSubjectValue(), 6);
    EXPECT_EQ(used->getDetailText(), "");
}

TEST_F(KVEShipsLogModelTest, StoredLogRowsKeepTheirColumns)
{
    KVECaptainsLogModel* line = KVECaptainsLogModel::create();
    line->setGameTurn(3);
    line->setLogEntry("Left Kessa");
    line->setEntryTypeId(2);
    line->setRegionId(7);
    EXPECT_EQ(line->getGameTurn(), 3);
    EXPECT_EQ(line->getLogEntry(), "Left Kessa");
    EXPECT_EQ(line->getRegionId(), 7);

    KVESystemLogModel* news = KVESystemLogModel::create();
    // Read before it is set, to show that a new row starts at 0.
    EXPECT_EQ(news->getGameContactId(), 0);
    news->setRegionId(-1);
    news->setCharacterKnows(1);
    news->setGameContactId(12);
    // -1 must come back as it was set, without being clamped to 0.
    EXPECT_EQ(news->getRegionId(), -1);
    EXPECT_EQ(news->getCharacterKnows(), 1);
    EXPECT_EQ(news->getGameContactId(), 12);
}

}  // namespace
