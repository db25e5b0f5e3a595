#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/story/KVESystemLogModel.h"
#include "ui/KVEGenericTableItem.h"

namespace {

class KVEShipsLogModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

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
    EXPECT_EQ(entry->getSubjectKind(), -1);
    EXPECT_EQ(entry->getId(), 0);
    EXPECT_EQ(entry->getGameTurn(), 0);
    EXPECT_EQ(entry->getRegionId(), 0);
    EXPECT_EQ(entry->getHeadline(), "");
    EXPECT_EQ(entry->getIconName(), "");
}

TEST_F(KVEShipsLogModelTest, PlainEntry)
{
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
    EXPECT_EQ(item->getInt5(), 1);  // a new table row starts disabled
    EXPECT_EQ(item->getInt13(), 0);
    item->setText1("Pirates gather near Kessa");
    item->setText2("Rumour: Pirate Fleet");
    item->setText3("Heard in the spice hall");
    item->setText4("not read");
    item->setInt1(3);
    item->setInt2(1);
    item->setInt3(99);
    KVEShipsLogModel* entry = KVEShipsLogModel::createEntryFromModel(12, item);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getEntryTypeId(), 18);
    EXPECT_EQ(entry->getGameTurn(), 12);
    EXPECT_EQ(entry->getLogEntry(), "Pirates gather near Kessa");
    EXPECT_EQ(entry->getHeadline(), "Rumour: Pirate Fleet");
    EXPECT_EQ(entry->getDetailText(), "Heard in the spice hall");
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
    const Case cases[] = {
        {1, "Successfully visited 10 new Planets"},
        {6, "Achieved victory in 50 ship battles"},
        {36, "Successfully met 64 Contacts"},
        {54, "Scored 60 Artifact Finds"},
        {55, "Defeat the unnatural monstrosity"},
        {58, "Serve a princely death warrant"},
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
    EXPECT_EQ(news->getGameContactId(), 0);
    news->setRegionId(-1);
    news->setCharacterKnows(1);
    news->setGameContactId(12);
    EXPECT_EQ(news->getRegionId(), -1);
    EXPECT_EQ(news->getCharacterKnows(), 1);
    EXPECT_EQ(news->getGameContactId(), 12);
}

}  // namespace
