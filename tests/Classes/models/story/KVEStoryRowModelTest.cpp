/*
 * Checks that story rows start with the right blank values and hand back what their setters
 * stored. Each test makes its rows with create() inside the pool the fixture pushes, reads the
 * start values, then sets some fields and reads them back. The dialogue and quest log tests go on
 * to call init() on the row already in use and expect the start values again, so init() has to
 * work as a full reset.
 */
#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "models/story/KVEDialog2Model.h"
#include "models/story/KVEGameBlockContactModel.h"
#include "models/story/KVEGameBlockPlanetModel.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/story/KVEQuestLog2Model.h"

namespace {

class KVEStoryRowModelTest : public ::testing::Test {
protected:
    // The tests never release the rows they get from create(), so a pool has to be in place before
    // the first one is made. The manager is shared between tests, which is why each push is
    // matched by the pop in TearDown().
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

// Scenes build dialogue lines in code: a fresh line shows no face and no text
// until the scene sets them, and init() puts a reused line back there.
TEST_F(KVEStoryRowModelTest, DialogueLineStartsWithoutFacesOrText)
{
    KVEDialog2Model* line = KVEDialog2Model::create();
    ASSERT_NE(line, nullptr);
    // The pointer is captured, not the row's values, so the second call reads the row as init()
    // left it. EXPECT instead of ASSERT lets one run report every field that is not blank.
    const auto expectBlank = [line] {
        EXPECT_EQ(line->getId(), 0);
        EXPECT_EQ(line->getGroupId(), 0);
        EXPECT_EQ(line->getUseContactFace(), 0);
        EXPECT_EQ(line->getUseCharacterFace(), 0);
        EXPECT_EQ(line->getUseCrewFace(), 0);
        EXPECT_EQ(line->getUseDefaultFace(), 0);
        EXPECT_EQ(line->getStateRequired(), 0);
        EXPECT_EQ(line->getStateExcluded(), 0);
        EXPECT_EQ(line->getFont(), 0);
        EXPECT_EQ(line->getCharRequiredFlag(), 0);
        EXPECT_EQ(line->getPngPath(), "");
        EXPECT_EQ(line->getPngTitle(), "");
        EXPECT_EQ(line->getDiagText(), "");
    };
    expectBlank();
    line->setUseCrewFace(1);
    line->setCharRequiredFlag(7);
    line->setDiagText("Hold fast.");
    line->setPngTitle("Bridge");
    EXPECT_EQ(line->getUseCrewFace(), 1);
    // Setting the crew face must not switch on another face: the face flags are separate fields.
    EXPECT_EQ(line->getUseContactFace(), 0);
    EXPECT_EQ(line->getCharRequiredFlag(), 7);
    EXPECT_EQ(line->getDiagText(), "Hold fast.");
    EXPECT_EQ(line->getPngTitle(), "Bridge");
    ASSERT_TRUE(line->init());
    expectBlank();
}

TEST_F(KVEStoryRowModelTest, QuestLogEntryCarriesItsTurn)
{
    KVEQuestLog2Model* entry = KVEQuestLog2Model::create();
    // Unlike the ids and states, the turn starts at -1, so init() cannot simply zero the whole
    // row.
    EXPECT_EQ(entry->getGameTurn(), -1) << "not reached yet";
    EXPECT_EQ(entry->getTitle(), "");
    entry->setPreState(12);
    entry->setStoryId(3);
    entry->setGameTurn(-1);
    entry->setDesc("Find the heir.");
    EXPECT_EQ(entry->getPreState(), 12);
    EXPECT_EQ(entry->getStoryId(), 3);
    EXPECT_EQ(entry->getStoryTypeId(), 0);
    EXPECT_EQ(entry->getGameTurn(), -1);
    EXPECT_EQ(entry->getDesc(), "Find the heir.");
    ASSERT_TRUE(entry->init());
    EXPECT_EQ(entry->getGameTurn(), -1) << "not reached yet";
    EXPECT_EQ(entry->getPreState(), 0);
}

// Each scheduled block keeps its place, block and turn apart.
TEST_F(KVEStoryRowModelTest, ScheduledBlocksStartAtZeroAndKeepTheirColumns)
{
    KVEGameBlockZoneModel* zone = KVEGameBlockZoneModel::create();
    KVEGameBlockPlanetModel* planet = KVEGameBlockPlanetModel::create();
    KVEGameBlockContactModel* contact = KVEGameBlockContactModel::create();
    EXPECT_EQ(zone->getMapZoneId(), 0);
    EXPECT_EQ(zone->getTurn(), 0);
    EXPECT_EQ(planet->getMapPlanetId(), 0);
    EXPECT_EQ(contact->getGameContactId(), 0);

    // Each row gets different numbers (blocks 300, 301, 302 and turns -1, 9, 10), so a value
    // stored in the wrong field shows. The -1 in place and turn must come back as it is, not
    // clamped to 0.
    zone->setId(1);
    zone->setMapZoneId(-1);
    zone->setBlockId(300);
    zone->setTurn(-1);
    planet->setMapPlanetId(44);
    planet->setBlockId(301);
    planet->setTurn(9);
    contact->setGameContactId(5);
    contact->setBlockId(302);
    contact->setTurn(10);
    EXPECT_EQ(zone->getId(), 1);
    EXPECT_EQ(zone->getMapZoneId(), -1);
    EXPECT_EQ(zone->getBlockId(), 300);
    EXPECT_EQ(zone->getTurn(), -1);
    EXPECT_EQ(planet->getMapPlanetId(), 44);
    EXPECT_EQ(planet->getBlockId(), 301);
    EXPECT_EQ(planet->getTurn(), 9);
    EXPECT_EQ(contact->getGameContactId(), 5);
    EXPECT_EQ(contact->getBlockId(), 302);
    EXPECT_EQ(contact->getTurn(), 10);
}

}  // namespace
