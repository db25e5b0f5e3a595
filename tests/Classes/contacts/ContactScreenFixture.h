/*
 * Builds a playable contact visit on top of a region-map save and gives tests the means to press,
 * read and roll it back. SetUp clears the tables a visit touches and creates the landed zone; a
 * test then adds its contact, opens the map, puts the hub over it and the contact's screen over
 * the hub, in that order, because each step uses what the one before left in the fixture. Lookups
 * walk the node tree of those screens, while the figures are read by SQL from the save's tables,
 * so a test can compare what is shown with what is stored.
 */
#pragma once

// A landed zone of a real save with the hub over the region map, a contact
// of it and the screen of that contact, driven as a player drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/hud/RecordingBarkBox.h"
#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "contacts/KVZoneContactDetails.h"
#include "hud/KVHudBarkBox.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "rules/KVRandom.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVContactDetailsOpener.h"
#include "services/KVZoneHubOpener.h"
#include "story/KVBlockPlayer.h"
#include "support/SGOwnRows.h"
#include "support/SGPressGrid.h"
#include "ui/KVEGridView.h"
#include "ui/SGScrollViewHover.h"
#include "zone/KVZone.h"

namespace contacttest {

// Default row id shared by addContact, screenOver, personalRep and isContactRow, so a test with
// one contact need not name it. A second contact in the same test has to pass another id.
constexpr int kContactRow = 501;
constexpr int kFaction = 3;

// The hub's row of the contact: the menu item that carries its number.
inline bool isContactRow(sg::SGNode* node)
{
    // Each cast gives null on a mismatch and the next step tolerates it, so any node may be
    // passed, including null.
    auto* item = dynamic_cast<sg::SGMenuItem*>(node);
    auto* id = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    return id != nullptr && id->getValue() == kContactRow;
}

class ContactScreenTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the SQL
        // below would still run.
        if (IsSkipped()) {
            return;
        }
        KVZone::registerOpener();
        KVZoneContactDetails::registerOpener();
        // The maker captures this fixture and outlives the test unless it is reset, which is why
        // TearDown clears it.
        KVHudBarkBox::setMaker([this](int, KVRegionMap*) -> sg::SGNode* {
            hudtest::RecordingBarkBox* made = hudtest::RecordingBarkBox::create();
            boxes.push_back(made);
            return made;
        });
        exec("UPDATE GameData SET money = 5000;");
        // Emptied so that counts, MAX(_id) lookups and the newest log entry reflect only what the
        // test itself causes.
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; "
             "DELETE FROM GameBlockContact; DELETE FROM CaptainsLog; DELETE FROM GameContactTrait; "
             "DELETE FROM GameRecord;");
        zone = addZone(1, 3, kFaction, 5, 5);
        exec("UPDATE map.MapZone SET militaryRating = 5, govRating = 5 WHERE _id = " + std::to_string(zone) + ";");
        // Deleting before inserting leaves exactly one row of this type, holding the id of the
        // zone made above; zone must therefore be set first.
        exec("DELETE FROM GameState WHERE stateType = 48;");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        // Starting standing with the contact's faction. Tests that need another value call setRep
        // again before they open the map.
        setRep(kFaction, 40);
    }
    void TearDown() override
    {
        // The scene is null when the base SetUp skipped. Screens are removed before the base
        // TearDown because the map was given raw pointers to the save and data databases.
        if (scene != nullptr) {
            scene->removeAllChildrenWithCleanup(true);
        }
        KVHudBarkBox::setMaker(nullptr);
        KVZoneHubOpener::setMaker(nullptr);
        KVContactDetailsOpener::setMaker(nullptr);
        RegionMapSaveTest::TearDown();
    }

    // A known contact of the kind in the landed zone.
    void addContact(int kind, int faction, int influence, int personalRep, int id = kContactRow)
    {
        // Influence is written as both the score and its maximum, so the contact starts at its
        // full influence. The row takes its mapZoneId from zone.
        exec("INSERT INTO GameContact (_id, contactId, factionId, faceId, displayName, influenceScore, "
             "influenceScoreMax, contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (" +
             std::to_string(id) + ", " + std::to_string(kind) + ", " + std::to_string(faction) + ", 13, 'Vessa Korr', " +
             std::to_string(influence) + ", " + std::to_string(influence) + ", " + std::to_string(personalRep) +
             ", 1, " + std::to_string(zone) + ", 0, 0);");
    }
    KVRegionMapScene* openOwnMap()
    {
        // Stored in the member because hubOver and screenOver read it from there; a failed create
        // leaves it null and returns null.
        map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            map->setHud(&hud);
            scene->addChild(map);
            // Waits at most 60 steps of 0.1, 6 seconds of game time. Running out is not reported:
            // the map is returned even if it is still busy.
            for (int i = 0; i < 60 && !map->isIdle(); ++i) {
                tick(0.1f);
            }
        }
        return map;
    }
    KVZone* hubOver()
    {
        KVZone* hub = KVZone::create(zone, map);
        if (hub != nullptr) {
            // The order 10 puts the hub over the map, added with the default order, and under the
            // contact's screen at 20.
            scene->addChild(hub, 10);
            tick(0.3f);
        }
        return hub;
    }
    // A screen made over the hub directly, as its contact visit makes it.
    KVZoneContactDetails* screenOver(KVZone* hub, int contactId = kContactRow)
    {
        // The game shows the contact's screen in a scene of its own, pushed
        // over the hub's: the hub is neither drawn nor pressed meanwhile.
        hub->setInputEnabled(false);
        // The hub is dereferenced without a check, so callers must rule out null first, and
        // nothing here shows it or enables its input again.
        hub->setVisible(false);
        KVZoneContactDetails* screen = KVZoneContactDetails::create(hub, map, contactId);
        if (screen != nullptr) {
            scene->addChild(screen, 20);
            tick(0.2f);
        }
        return screen;
    }
    // The landed captain visits a new contact of the kind: the map, the hub
    // and the contact's screen over it, settled; null when any is missing.
    KVZoneContactDetails* visitNewContact(int kind, int influence, int personalRep)
    {
        // The contact is inserted before the map and hub are created, so it is already in the save
        // when they are built.
        addContact(kind, kFaction, influence, personalRep);
        if (openOwnMap() == nullptr) {
            return nullptr;
        }
        KVZone* hub = hubOver();
        KVZoneContactDetails* screen = hub != nullptr ? screenOver(hub) : nullptr;
        if (screen != nullptr) {
            tick(1.0f);
        }
        return screen;
    }
    sg::SGNode* topScreen()
    {
        // Takes the first child of whatever scene is running. During a fade that scene is the
        // transition, so the result may be null or another node until it ends; waitFor polls for
        // that reason.
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0 ? static_cast<sg::SGNode*>(children->objectAtIndex(0))
                                                            : nullptr;
    }
    template <class T>
    T* waitFor(int steps = 40)
    {
        T* found = nullptr;
        // Ticks before each look, so even a screen already on top costs one step. The default 40
        // steps allow 4 seconds, after which the result is null.
        for (int i = 0; i < steps && found == nullptr; ++i) {
            tick(0.1f);
            found = dynamic_cast<T*>(topScreen());
        }
        return found;
    }
    static void collect(sg::SGNode* node, const std::function<bool(sg::SGNode*)>& take, std::vector<sg::SGNode*>& out)
    {
        if (node == nullptr) {
            return;
        }
        // Parents come before their children and siblings in array order, so front() of the result
        // is the first match in that walk. Hidden nodes are offered too, and a match does not stop
        // the descent.
        if (take(node)) {
            out.push_back(node);
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            collect(static_cast<sg::SGNode*>(children->objectAtIndex(i)), take, out);
        }
    }
    static std::vector<int> rowKinds(KVZoneContactDetails* screen)
    {
        // The kinds keep the order of the service rows, which lets pressService use a position in
        // this vector as a grid index.
        std::vector<int> kinds;
        sg::SGArray* rows = screen->getServiceRows();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            kinds.push_back(static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i))->getValue1());
        }
        return kinds;
    }
    // The service of that kind pressed where the grid draws it (scrolled to
    // if it stands below the fold).
    ::testing::AssertionResult pressService(KVZoneContactDetails* screen, int kind)
    {
        const std::vector<int> kinds = rowKinds(screen);
        const auto at = std::find(kinds.begin(), kinds.end(), kind);
        if (at == kinds.end()) {
            return ::testing::AssertionFailure() << "the service " << kind << " is not listed";
        }
        // The distance from the start is the item's index: with kinds 7, 2, 9 a request for 2
        // presses item 1.
        return sgtest::pressGridItem(screen->getServiceGrid(), static_cast<int>(at - kinds.begin()),
                                     "the service " + std::to_string(kind), pressWay());
    }
    // The grid cell whose title reads the text.
    sg::SGNode* serviceCell(KVZoneContactDetails* screen, const std::string& title)
    {
        std::vector<sg::SGNode*> found;
        collect(
            screen->getServiceGrid(),
            [&title](sg::SGNode* n) {
                auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
                // The whole title must match, not a part of it. The tag keeps other labels with
                // the same words from being taken.
                return label != nullptr && n->getTag() == KVZoneContactDetails::kCellTitleTag &&
                       title == label->getString();
            },
            found);
        return found.empty() ? nullptr : found.front()->getParent();
    }
    sg::SGMenuItem* purchaseButton(KVZoneContactDetails* screen, int kind)
    {
        std::vector<sg::SGNode*> found;
        collect(
            screen->getOfferBody(),
            [kind](sg::SGNode* n) { return dynamic_cast<sg::SGMenuItem*>(n) != nullptr && n->getTag() == kind; },
            found);
        return found.empty() ? nullptr : static_cast<sg::SGMenuItem*>(found.front());
    }
    // Whether the node's centre shows inside the offer panel's scroll view.
    static bool inOfferView(KVZoneContactDetails* screen, sg::SGNode* node)
    {
        sg::extension::SGScrollView* view = screen->getScrollView();
        if (view == nullptr) {
            return false;
        }
        const sg::SGPoint origin = view->convertToWorldSpace(sg::SGPoint(0, 0));
        const sg::SGSize size = view->getViewSize();
        const sg::SGSize own = node->getContentSize();
        const sg::SGPoint centre = node->convertToWorldSpace(sg::SGPoint(own.width / 2, own.height / 2));
        // The centre must clear the top and bottom edges by more than 10: a view from y 100 with
        // height 300 accepts centres between 110 and 390. Sideways there is no margin.
        return centre.y > origin.y + 10 && centre.y < origin.y + size.height - 10 && centre.x > origin.x &&
               centre.x < origin.x + size.width;
    }
    // Drops whatever was not committed: what remains is what the save keeps.
    void dropUncommitted()
    {
        CppSQLite3DB* db = databases().save->getDb();
        // With autocommit on there is no open transaction, and SQLite reports an error for a
        // ROLLBACK then. After a rollback a new transaction is begun, so the connection is left
        // inside one as it was found.
        if (!db->isAutoCommit()) {
            sgtest::ownSql(*db, "ROLLBACK;");
            sgtest::ownSql(*db, "BEGIN TRANSACTION;");
        }
    }
    int money() { return sql("SELECT money FROM GameData;"); }
    int turn() { return sql("SELECT turn FROM GameData;"); }
    int personalRep(int id = kContactRow)
    {
        return sql("SELECT contactRep FROM GameContact WHERE _id = " + std::to_string(id) + ";");
    }
    std::string lastLog()
    {
        CppSQLite3Query q =
            databases().save->getDb()->execQuery("SELECT logEntry FROM CaptainsLog ORDER BY _id DESC LIMIT 1;");
        // An empty log gives an empty string rather than a read from a missing row.
        return q.eof() ? std::string() : std::string(q.getStringField(0));
    }

    // A plain pointer that the scene's child list keeps alive. A test that removes the scene's
    // children and goes on must set it to null or open a new map.
    KVRegionMapScene* map = nullptr;
    int zone = 0;
    // Boxes in the order they were made, stored without a retain, so an entry is usable only while
    // its screen still holds it.
    std::vector<hudtest::RecordingBarkBox*> boxes;
};

}  // namespace contacttest
