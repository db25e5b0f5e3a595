/*
 * Pins how the planet models translate one old name on reading, how the row model counts its
 * reference to an atlas object, and what fresh planet and quadrant models contain. Each test runs
 * between a push and a pop of the autorelease pool, so what create() returns needs no release in
 * the test.
 */
#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "base/SGString.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapPlanetModelAlt.h"
#include "models/world/KVEMapQuadrantModel.h"

namespace {

class KVEMapPlanetModelAltTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVEMapPlanetModelAltTest, OldPlanetNameReadsAsItsCurrentForm)
{
    struct Case {
        const char* stored;
        const char* shown;
    };
    // The match covers the whole name and is case-sensitive: "Shylock" reads as "Syrko", while
    // "Shylocks" and "shylock" come back as stored.
    const Case cases[] = {{"Shylock", "Syrko"}, {"Shylocks", "Shylocks"}, {"shylock", "shylock"}, {"", ""}};
    for (const Case& c : cases) {
        KVEMapPlanetModel* planet = KVEMapPlanetModel::create();
        KVEMapPlanetModelAlt* row = KVEMapPlanetModelAlt::create();
        planet->setName(c.stored);
        row->setName(c.stored);
        EXPECT_EQ(planet->getName(), c.shown);
        EXPECT_EQ(row->getName(), c.shown);
        // The qualified call goes past the translating getter and shows that the setter kept the
        // old name; only reading changes it.
        EXPECT_EQ(row->KVEMapPlanetModelBase::getName(), c.stored);
    }
}

TEST_F(KVEMapPlanetModelAltTest, AtlasObjectIsRetainedWhileHeld)
{
    sg::SGString* first = sg::SGString::create("first");
    sg::SGString* second = sg::SGString::create("second");
    // Both strings were just made the same way, so this count also serves as the starting count of
    // second.
    const unsigned before = first->retainCount();
    {
        KVEMapPlanetModelAlt* row = new KVEMapPlanetModelAlt();
        ASSERT_TRUE(row->init());
        row->setAtlasObject(first);
        // Setting the object already held must not add another reference.
        row->setAtlasObject(first);
        EXPECT_EQ(first->retainCount(), before + 1);
        row->setAtlasObject(second);
        EXPECT_EQ(first->retainCount(), before);
        EXPECT_EQ(second->retainCount(), before + 1);
        // row comes from new and not create(), so this release ends it here, and its hold on
        // second must go with it.
        row->release();
    }
    EXPECT_EQ(second->retainCount(), before);
}

TEST_F(KVEMapPlanetModelAltTest, StartValues)
{
    KVEMapPlanetModelAlt* row = KVEMapPlanetModelAlt::create();
    EXPECT_EQ(row->getAtlasObject(), nullptr);
    EXPECT_EQ(row->getJumpcount(), 0);
    EXPECT_EQ(row->getMapQuadId(), 0);
    EXPECT_FALSE(row->getVisited());
    EXPECT_EQ(row->getPlanetStoryId(), 0);
    KVEMapQuadrantModel* quadrant = KVEMapQuadrantModel::create();
    EXPECT_EQ(quadrant->getTileX(), -1);
    EXPECT_EQ(quadrant->getTileY(), -1);
    EXPECT_EQ(quadrant->getResourceId(), 0);
}

}  // namespace
