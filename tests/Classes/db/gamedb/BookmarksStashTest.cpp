/*
 * Checks two kinds of per-zone records in a save: bookmark stars and stashed cargo parcels. A
 * click on a star reads the zone's bookmark, moves its type one step on and leaves one row for the
 * zone. Parcels are not merged; each deposit is its own row, and the list readers add legal and
 * permit values from the static data. The tests go through the gamedb functions on the fixture's
 * db, and use raw SQL to set up or count rows that those functions would not create or show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "db/gamedb/Bookmarks.h"
#include "db/gamedb/Stash.h"
#include "models/ship/KVEStashCargoModel.h"
#include "models/world/KVEGameZoneBookmarkModel.h"

using namespace gamedbtest;

namespace {

// ---- Zone bookmarks ----

class BookmarksTest : public OpenSaveTest {
protected:
    // One click on a zone's star, as the atlas, orbit and hub screens run it.
    int click(int zoneId) { return gamedb::cycleZoneBookmark(db, zoneId); }

    // Counts the stored rows directly, since readGameZoneBookmark returns one model however many
    // rows a zone has.
    int rows(int zoneId)
    {
        return scalar("SELECT COUNT(*) FROM GameZoneBookmark WHERE mapZoneId = " + std::to_string(zoneId) + ";");
    }
};

TEST_F(BookmarksTest, ZoneWithoutAStarReadsAsMinusOne)
{
    KVEGameZoneBookmarkModel* none = gamedb::readGameZoneBookmark(db, 12);
    ASSERT_NE(none, nullptr);
    // The id of -1 is the sign that there is no row; the model is never null here. Its zone id
    // stays 0, not the 12 that was asked for.
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getMapZoneId(), 0);
    EXPECT_EQ(none->getBookmarkTypeId(), 0);
    EXPECT_EQ(none->getBookmarkTitle(), "");
    // Deleting returns the number of rows removed, so a zone without a star is no error.
    EXPECT_EQ(gamedb::deleteGameZoneBookmarks(db, 12), 0);
}

TEST_F(BookmarksTest, ClicksCycleTheStarAndKeepOneRowPerZone)
{
    std::vector<int> types;
    for (int i = 0; i < 6; ++i) {
        types.push_back(click(12));
        EXPECT_EQ(rows(12), 1);
    }
    // The first click creates type 1, and the click after type 4 goes to 0. Type 0 is still a
    // stored row, which is why the row count stays at 1 all the way round.
    EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 0, 1}));
    click(30);
    click(30);
    KVEGameZoneBookmarkModel* twelve = gamedb::readGameZoneBookmark(db, 12);
    EXPECT_EQ(twelve->getMapZoneId(), 12);
    EXPECT_EQ(twelve->getBookmarkTypeId(), 1);
    EXPECT_EQ(gamedb::readGameZoneBookmark(db, 30)->getBookmarkTypeId(), 2);
    EXPECT_EQ(rows(30), 1);
    // A row's title goes with it into the next colour.
    exec("INSERT INTO GameZoneBookmark (mapZoneId, bookmarkTypeId, bookmarkTitle) VALUES (50, 4, 'Kel''s');");
    // The click moves type 4 on to 0 and has to carry over a title that holds a quote.
    EXPECT_EQ(click(50), 0);
    EXPECT_EQ(rows(50), 1);
    EXPECT_EQ(gamedb::readGameZoneBookmark(db, 50)->getBookmarkTitle(), "Kel's");
    // None of the three counts its calls.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::insertGameZoneBookmark"), 0);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::deleteGameZoneBookmarks"), 0);
}

TEST_F(BookmarksTest, TitlesStayTextWhateverThePlayerTyped)
{
    // Quotes and the DELETE text would break or extend a statement built by joining strings, and
    // the percent signs would be altered by printf-style formatting. Each title has to come back
    // exactly as it went in.
    for (const std::string& title :
         {std::string(""), std::string("Kel's 'drop'"), std::string("x'); DELETE FROM GameZoneBookmark; --"),
          std::string("100% %s %d %Q"), std::string("\"quoted\" \\ back")}) {
        SCOPED_TRACE(title);
        exec("DELETE FROM GameZoneBookmark;");
        click(40);  // a row the title would have to reach to do harm
        KVEGameZoneBookmarkModel* mark = KVEGameZoneBookmarkModel::create();
        // A marker id: the insert leaves the model's 9 alone and returns the id of the stored row.
        mark->setId(9);
        mark->setMapZoneId(41);
        mark->setBookmarkTypeId(3);
        mark->setBookmarkTitle(title);
        const int id = gamedb::insertGameZoneBookmark(db, mark);
        EXPECT_EQ(mark->getId(), 9);
        KVEGameZoneBookmarkModel* read = gamedb::readGameZoneBookmark(db, 41);
        EXPECT_EQ(read->getId(), id);
        EXPECT_EQ(read->getBookmarkTitle(), title);
        EXPECT_EQ(rows(40), 1);
        // An empty title is stored as text, never NULL.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameZoneBookmark WHERE bookmarkTitle IS NULL;"), 0);
    }
    // A click writes the title it read back unchanged.
    click(41);
    // Zone 41 still holds the last title of the loop, and its type goes from 3 to 4.
    EXPECT_EQ(gamedb::readGameZoneBookmark(db, 41)->getBookmarkTitle(), "\"quoted\" \\ back");
    EXPECT_EQ(gamedb::readGameZoneBookmark(db, 41)->getBookmarkTypeId(), 4);
}

TEST_F(BookmarksTest, DeleteRemovesEveryRowOfTheZone)
{
    // SQL is needed for two rows in zone 7, as clicking keeps only one. Zone 8 has a NULL title,
    // which reads as an empty string.
    exec("INSERT INTO GameZoneBookmark (mapZoneId, bookmarkTypeId, bookmarkTitle) VALUES (7, 1, ''), (7, 2, ''), "
         "(8, 3, NULL);");
    EXPECT_EQ(gamedb::readGameZoneBookmark(db, 8)->getBookmarkTitle(), "");
    const int type = gamedb::readGameZoneBookmark(db, 7)->getBookmarkTypeId();
    // With two rows in a zone, either may be the one that is read; the order is left open on
    // purpose.
    EXPECT_TRUE(type == 1 || type == 2);
    EXPECT_EQ(gamedb::deleteGameZoneBookmarks(db, 7), 2);
    EXPECT_EQ(gamedb::readGameZoneBookmark(db, 7)->getId(), -1);
    // The row of the neighbouring zone must survive the delete.
    EXPECT_EQ(rows(8), 1);
}

// ---- Stash ----

// Resources 1 (legal, no permit) and 2 (illegal, permit 3) in the static data.
class StashTest : public OpenSaveTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because exec needs the open save. The data. prefix
        // names a table in the attached static database, not in the save.
        OpenSaveTest::SetUp();
        exec("INSERT INTO data.ResourcesByResource (_id, legal, permit) VALUES (1, 1, 0), (2, 0, 3);");
    }

    // Stores one parcel and returns its row id. The cost is that of the whole parcel, not of one
    // unit. The model's id of 500 is a marker that the insert must neither store as the row's id
    // nor overwrite.
    int stash(int zoneId, int typeId, int count, int cost, int faction = 4, int turn = 120)
    {
        KVEStashCargoModel* parcel = KVEStashCargoModel::create();
        parcel->setId(500);
        parcel->setMapZoneId(zoneId);
        parcel->setCargoTypeId(typeId);
        parcel->setCargoFactionId(faction);
        parcel->setCargoCount(count);
        parcel->setCargoCost(cost);
        parcel->setCreatedTurn(turn);
        const int id = gamedb::insertStashCargo(db, parcel);
        EXPECT_EQ(parcel->getId(), 500);
        return id;
    }

    static KVEStashCargoModel* at(sg::SGArray* list, unsigned i)
    {
        // The cast is unchecked, so the list must hold stash parcels and i must be below its
        // count.
        return static_cast<KVEStashCargoModel*>(list->objectAtIndex(i));
    }

    static std::vector<int> zones(sg::SGArray* list)
    {
        std::vector<int> out;
        for (unsigned i = 0; i < list->count(); ++i) {
            out.push_back(at(list, i)->getMapZoneId());
        }
        return out;
    }
};

TEST_F(StashTest, ZoneWithoutParcelsListsNothingAndCountsZero)
{
    EXPECT_EQ(gamedb::readStashCargos(db, 3)->count(), 0u);
    EXPECT_EQ(gamedb::readStashCargos(db)->count(), 0u);
    EXPECT_EQ(gamedb::countStashCargoInZone(db, 3), 0);
}

TEST_F(StashTest, EveryDepositIsARowOfItsZoneWithTheResourcesValues)
{
    // Same zone, resource and count, but different costs: the two deposits must stay separate
    // rows.
    const int first = stash(3, 2, 5, 50);
    const int second = stash(3, 2, 5, 60);
    stash(4, 1, 8, 0);
    EXPECT_EQ(gamedb::countStashCargoInZone(db, 3), 2);
    EXPECT_EQ(gamedb::countStashCargoInZone(db, 4), 1);
    sg::SGArray* three = gamedb::readStashCargos(db, 3);
    ASSERT_EQ(three->count(), 2u);
    KVEStashCargoModel* parcel = at(three, 0);
    EXPECT_EQ(parcel->getId(), first);
    EXPECT_EQ(at(three, 1)->getId(), second);
    EXPECT_EQ(parcel->getMapZoneId(), 3);
    EXPECT_EQ(parcel->getCargoTypeId(), 2);
    EXPECT_EQ(parcel->getCargoFactionId(), 4);
    EXPECT_EQ(parcel->getCargoCount(), 5);
    EXPECT_EQ(parcel->getCargoCost(), 50);
    EXPECT_EQ(parcel->getCreatedTurn(), 120);
    // The stash helper never sets legal or permit. These values come from the row of resource 2 in
    // the static data, looked up when the parcel is read.
    EXPECT_EQ(parcel->getLegal(), 0);
    EXPECT_EQ(parcel->getPermit(), 3);
    EXPECT_EQ(at(gamedb::readStashCargos(db, 4), 0)->getLegal(), 1);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::insertStashCargo"), 3);
}

TEST_F(StashTest, EveryStashIsListedByZone)
{
    stash(9, 1, 1, 0);
    stash(2, 1, 1, 0);
    stash(5, 2, 1, 0);
    stash(2, 2, 1, 0);
    // Sorted by zone id and not by the order of deposit; both parcels of zone 2 stand together.
    EXPECT_EQ(zones(gamedb::readStashCargos(db)), (std::vector<int>{2, 2, 5, 9}));
    // Both readers count under the one name; the count of a zone not at all.
    EXPECT_EQ(gamedb::readStashCargos(db, 2)->count(), 2u);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readStashCargos"), 2);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::countStashCargoInZone"), 0);
}

TEST_F(StashTest, ParcelOfAResourceTheDataLacksIsCountedButNotListed)
{
    stash(3, 1, 2, 0);
    // Resource 77 has no row in ResourcesByResource, so the list readers drop the parcel while the
    // count looks only at the stash. A zone's count can therefore be larger than its list.
    stash(3, 77, 2, 0);
    EXPECT_EQ(gamedb::countStashCargoInZone(db, 3), 2);
    EXPECT_EQ(gamedb::readStashCargos(db, 3)->count(), 1u);
    EXPECT_EQ(gamedb::readStashCargos(db)->count(), 1u);
}

TEST_F(StashTest, TakingPartOfAParcelUpdatesItAndTakingAllDeletesIt)
{
    const int id = stash(3, 1, 7, 100);
    KVEStashCargoModel* parcel = at(gamedb::readStashCargos(db, 3), 0);
    // Three of seven units at a unit cost of 100 / 7 = 14 leave four costing 56.
    const int unitCost = parcel->getCargoCost() / parcel->getCargoCount();
    parcel->setCargoCount(4);
    parcel->setCargoCost(4 * unitCost);
    // The zone and type are changed to show that the update does not write them: the parcel is
    // still found in zone 3 and still has type 1.
    parcel->setMapZoneId(99);
    parcel->setCargoTypeId(2);
    EXPECT_EQ(gamedb::updateStashCargo(db, parcel), 1);
    KVEStashCargoModel* left = at(gamedb::readStashCargos(db, 3), 0);
    EXPECT_EQ(left->getCargoCount(), 4);
    EXPECT_EQ(left->getCargoCost(), 56);
    EXPECT_EQ(left->getCargoTypeId(), 1);
    EXPECT_EQ(gamedb::deleteStashCargo(db, id), 1);
    EXPECT_EQ(gamedb::countStashCargoInZone(db, 3), 0);
    // A second delete of the same id finds nothing and returns 0. Updating the deleted parcel also
    // returns 0 and does not bring it back.
    EXPECT_EQ(gamedb::deleteStashCargo(db, id), 0);
    EXPECT_EQ(gamedb::updateStashCargo(db, parcel), 0);
}

TEST_F(StashTest, NullColumnsReadAsMinusOne)
{
    // The columns left out of the insert are NULL. They read as -1, so a caller can tell a missing
    // count or cost from a real 0.
    exec("INSERT INTO StashCargo (mapZoneId, cargoTypeId) VALUES (3, 1);");
    KVEStashCargoModel* parcel = at(gamedb::readStashCargos(db, 3), 0);
    EXPECT_EQ(parcel->getCargoCount(), -1);
    EXPECT_EQ(parcel->getCargoCost(), -1);
    EXPECT_EQ(parcel->getCreatedTurn(), -1);
}

}  // namespace
