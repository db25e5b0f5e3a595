/*
 * Plays the crew screens against a real save: each test opens the region map, gets the crew list
 * and one member's sheet, acts there and then reads the result back from the database. SetUp
 * replaces the crew with three known members and fixes the money, so the counts and sums in the
 * tests rest on those values. Screens are pushed as scenes of their own, so after a press a test
 * lets time run until the wanted screen is in the running scene. The makers registered for the
 * crew and equipment lists are global and are cleared again in TearDown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "crew/KVStatusCrewDetail.h"
#include "crew/KVStatusCrewEquip.h"
#include "crew/KVStatusCrewItemLists.h"
#include "crew/KVStatusCrewList.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "extensions/SGTableView.h"
#include "host/KVEquipmentLists.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "nodes/SGScene.h"
#include "state/KVMapShipSprite.h"
#include "support/SGOwnRows.h"
#include "ui/KVEGridView.h"

namespace {

// The arming test binds this key on the map itself and then strikes it, so both places must use
// the same constant.
constexpr int kCrewKey = 73;
// The Crew Manifest's place among the HUD's hex buttons.
constexpr int kCrewHexButton = 4;

// The crew screens as a player meets them on the region map of a real save,
// with the map's own turn processing: the Crew Manifest key, a card touched,
// the sheet's promotion confirmed, the rows checked in the save.
class CrewDriveTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        // A skip in the base SetUp returns only from the base function, so it has to be checked
        // here before the databases are touched.
        if (IsSkipped()) {
            return;
        }
        KVStatusCrewList::registerMaker();
        // The old crew goes, with its jobs and talents, so that the three members below are the
        // whole crew; the manifest's count of 3 depends on it.
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameJob; DELETE FROM GameTalent;");
        // The promotion test expects 2500 afterwards, so this amount and that expectation have to
        // change together.
        exec("UPDATE GameData SET money = 5000;");
        // The arguments after the name are crew type, job and three gear ids, where 0 leaves a
        // slot empty. Both hands have crew type 3, which a promotion turns into 2.
        captain = addMember("Captain Rhee", 1, 1, 0, 0, 0);
        crewman = addMember("Tam Osk", 3, 3, 0, 0, 0);
        gunner = addMember("Ulla Vey", 3, 12, 0, 0, 0);
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test early with its screens still pushed. They are popped here,
        // with two frames for the change of scene, before the base fixture goes. The null check
        // covers a SetUp that stopped before there was a director.
        if (director != nullptr && director->getRunningScene() != scene) {
            director->popToRootScene();
            frame();
            frame();
        }
        // Both makers are cleared after every test, although only the arming test registers the
        // equipment lists, so no registration reaches the next test.
        KVCrewListMaker::setFactory(nullptr);
        KVEquipmentLists::setMaker(nullptr);
        RegionMapSaveTest::TearDown();
    }

    // Writes one crew member as three linked rows: Character holds health and gear, GameCharacter
    // points to it, and GameJob points to GameCharacter. The returned id is GameCharacter._id,
    // which differs in meaning from the Character id, so a query on gear must first go through
    // GameCharacter.gameCharacterId.
    int addMember(const std::string& name, int crewType, int job, int gear1, int gear2, int gear3)
    {
        CCGGameDb& db = *databases().save;
        KVECharacterModel* character = KVECharacterModel::create();
        character->setCharacterId(1);
        character->setHealth(60);
        character->setSpirit(60);
        character->setLevel(2);
        character->setMove1Id(gear1);
        character->setMove2Id(gear2);
        character->setMove3Id(gear3);
        const int characterId = sgtest::ownRows([&] { return db.insertCharacter(character); });
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        member->setGameCharacterId(characterId);
        member->setGameShipId(ship);
        member->setCrewTypeId(crewType);
        member->setDisplayName(name);
        member->setJobType(job);
        member->setPayRate(30);
        sgtest::ownRows([&] { gamedb::insertGameCharacter(db, member); });
        // The member's own id is read back through the Character id just inserted, which belongs
        // to this member alone.
        const int id = sql("SELECT _id FROM GameCharacter WHERE gameCharacterId = " + std::to_string(characterId) + ";");
        KVEGameJobModel* row = KVEGameJobModel::create();
        // The column has the same name as in GameCharacter but takes the other id here:
        // GameCharacter._id, not Character._id.
        row->setGameCharacterId(id);
        row->setJobType(job);
        row->setJobLevel(1);
        sgtest::ownRows([&] { gamedb::insertGameJob(db, row); });
        return id;
    }

    // Builds the map on the fixture's two databases and hangs it in the fixture's scene. The
    // result is null if the map cannot be created, so callers assert on it first.
    KVRegionMapScene* openOwnMap()
    {
        KVRegionMapScene* map =
            KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            // The HUD is set before the map joins the scene, so the map already has it on
            // entering.
            map->setHud(&hud);
            scene->addChild(map);
        }
        return map;
    }
    // Lets time run in steps of 0.1 s until a direct child of the running scene is a T, and
    // returns null when the steps run out; the default of 60 gives a screen 6 s to appear. At
    // least one step runs before the first look. Screens nested deeper are not found.
    template <class T>
    T* waitFor(int frames = 60)
    {
        for (int i = 0; i < frames; ++i) {
            tick(0.1f);
            // Read afresh in each step, because a push or pop changes the running scene while time
            // passes.
            sg::SGScene* running = director->getRunningScene();
            for (unsigned c = 0; running != nullptr && running->getChildren() != nullptr &&
                                 c < running->getChildren()->count();
                 ++c) {
                if (auto* screen = dynamic_cast<T*>(running->getChildren()->objectAtIndex(c))) {
                    return screen;
                }
            }
        }
        return nullptr;
    }
    // The card of a shown member, as the grid placed it.
    sg::SGNode* cardOf(KVStatusCrewList* list, const std::string& name)
    {
        sg::SGArray* items = list->getCrewItems();
        for (unsigned i = 0; i < items->count(); ++i) {
            if (static_cast<KVEGameCharacterModel*>(items->objectAtIndex(i))->getDisplayName() != name) {
                continue;
            }
            // The grid packs several cards into one table row, so the item's index splits into row
            // and column. With 3 columns, item 4 is in row 4 / 3 = 1 and column 4 % 3 = 1, found
            // by the tag kColumnTag + 1. The result is null if the table has no cell for that row.
            const int columns = list->getGridView()->getColumns();
            sg::extension::SGTableViewCell* row =
                list->getGridView()->cellAtIndex(static_cast<unsigned>(static_cast<int>(i) / columns));
            return row != nullptr ? row->getChildByTag(KVEGridView::kColumnTag + static_cast<int>(i) % columns)
                                  : nullptr;
        }
        return nullptr;
    }

    // GameCharacter ids returned by addMember, used in the queries that check the save.
    int captain = 0;
    int crewman = 0;
    int gunner = 0;
};

TEST_F(CrewDriveTest, ThePlayerPromotesACrewmanFromTheMap)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // Waits at most 10 s for the map to become idle. The assertion after the loop tells a settled
    // map from one that ran out of time.
    for (int i = 0; i < 100 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    ASSERT_TRUE(map->isIdle()) << "the map settles after its entry";
    // The HUD's Crew Manifest hex button, touched.
    KVRegionMapHud* mapHud = KVRegionMapHud::attachToScene(scene, map);
    ASSERT_NE(mapHud, nullptr);
    // Both links now lead to the HUD made for this test instead of the fixture's; the last two
    // lines of the test undo this.
    map->setMapHud(mapHud);
    map->setHud(mapHud);
    mapHud->showHud();
    mapHud->fadeOutCurtain();
    tick(0.5f);
    sg::SGMenuItem* crewButton = mapHud->getHudBar()->getHexButton(kCrewHexButton);
    ASSERT_NE(crewButton, nullptr);
    clickNode(crewButton);
    KVStatusCrewList* list = waitFor<KVStatusCrewList>();
    ASSERT_NE(list, nullptr) << "the Crew Manifest button pushes the manifest";
    EXPECT_EQ(list->getItemCount(), 3);

    sg::SGNode* card = cardOf(list, "Tam Osk");
    ASSERT_NE(card, nullptr);
    clickNode(card);
    KVStatusCrewDetail* sheet = waitFor<KVStatusCrewDetail>();
    ASSERT_NE(sheet, nullptr) << "a touched card pushes the character sheet";
    ASSERT_EQ(sheet->getCharacter()->getDisplayName(), "Tam Osk");

    sg::SGNode* bar = sheet->getStatsLayout()->getChildByTag(KVStatusCrewDetail::kPromoteMenuTag);
    ASSERT_NE(bar, nullptr) << "the sheet offers the promotion";
    sg::SGNode* menu = bar->getChildByTag(9972);
    ASSERT_NE(menu, nullptr);
    // The promotion is the first entry of the menu, and the press also names the caption it
    // expects there.
    ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)), "Promote to Officer"));
    tick(0.2f);
    // The question is answered in whatever scene is running, so the test does not depend on which
    // node holds the box.
    ASSERT_TRUE(pressIcon(director->getRunningScene(), "btn_yes_normal.png"));
    tick(0.2f);
    // Crew type 3 has become 2, and 5000 less the price of 2500 leaves 2500.
    EXPECT_EQ(sql("SELECT crewTypeId FROM GameCharacter WHERE _id = " + std::to_string(crewman) + ";"), 2);
    EXPECT_EQ(sql("SELECT money FROM GameData;"), 2500);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE 'Promoted Officer Tam Osk%';"), 1);

    // What the commit made permanent, another connection to the save reads.
    CCGGameDb reopened;
    reopened.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
    EXPECT_EQ(reopened.getDb()->execScalar(
                  ("SELECT crewTypeId FROM GameCharacter WHERE _id = " + std::to_string(crewman) + ";").c_str(), -1),
              2);
    EXPECT_EQ(reopened.getDb()->execScalar("SELECT money FROM GameData;", -1), 2500);
    reopened.closeDatabase();

    // The comparison is by pointer: Back has to uncover the same list and the same map, not
    // freshly built ones.
    pressBack();
    EXPECT_EQ(waitFor<KVStatusCrewList>(), list) << "Back returns to the manifest";
    pressBack();
    EXPECT_EQ(waitFor<KVRegionMapScene>(), map) << "and Back again to the map";
    map->setMapHud(nullptr);
    map->setHud(&hud);
}

// A dismissal through the map's own turn processing returns the member's
// first two gear slots to the hold, as a crew death does; the third goes
// with him.
TEST_F(CrewDriveTest, ADismissedMansFirstGearSlotsComeBackAndTheThirdGoesWithHim)
{
    // One gear id goes into slots 1 and 3 while slot 2 stays empty. The count in the hold then
    // tells the outcomes apart: 0 if nothing came back, 1 if one slot did, 2 if both did.
    const int gear = sql("SELECT _id FROM data.Gear ORDER BY _id LIMIT 1;");
    ASSERT_GT(gear, 0);
    const int packer = addMember("Vic Dray", 3, 5, gear, 0, gear);
    // The hold starts empty, so every row counted later comes from the dismissal.
    exec("DELETE FROM GameGear;");
    const int zone = addZone(1, 1, 3);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    tick(1.0f);
    map->setCurrentZoneId(zone);
    ASSERT_GT(map->getCurrentZoneId(), 0);
    sg::SGNode* made = KVCrewListMaker::create(map);
    auto* list = dynamic_cast<KVStatusCrewList*>(made);
    ASSERT_NE(list, nullptr);
    // The list stands below the sheet as the map's push would keep it.
    list->retain();
    // The model is taken from the list's own items, so the sheet works on the same object that the
    // list shows.
    KVEGameCharacterModel* member = nullptr;
    for (unsigned i = 0; i < list->getCrewItems()->count(); ++i) {
        auto* m = static_cast<KVEGameCharacterModel*>(list->getCrewItems()->objectAtIndex(i));
        member = m->getId() == packer ? m : member;
    }
    ASSERT_NE(member, nullptr);
    KVStatusCrewDetail* sheet = KVStatusCrewDetail::create(member, map);
    ASSERT_NE(sheet, nullptr);
    // The sheet gets the list before the dismissal, so the list must stay alive until that is
    // over; the release comes last for this reason.
    sheet->setCrewListDelegate(list);
    sg::SGScene* above = sg::SGScene::create();
    above->addChild(sheet);
    director->pushScene(above);
    tick(0.5f);
    // Called directly instead of through the sheet's buttons; the time that follows lets the rest
    // of the dismissal run before the save is read.
    EXPECT_TRUE(sheet->dismissCharacter());
    tick(0.5f);
    // Gear with gameCharacterId 0 belongs to nobody and lies in the hold.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameGear WHERE itemId = " + std::to_string(gear) + " AND gameCharacterId = 0;"),
              1)
        << "slot 1 comes back, slot 3 does not";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter WHERE _id = " + std::to_string(packer) + ";"), 0);
    list->release();
}

// The equipment as a player changes it: the Crew Manifest key, a card, the
// sheet's Equipment tab, the primary weapon's Change button and a row of the
// weapon list; the save holds the new weapon and the old bought one is back
// in the stores.
TEST_F(CrewDriveTest, ThePlayerArmsACrewmanFromTheMap)
{
    crewlists::registerEquipmentLists();
    exec("DELETE FROM GameWeapon;");
    // The crewman holds weapon 102 and the stores hold a single 101, so the swap can be followed
    // in both directions.
    exec("UPDATE Character SET weapon1Id = 102 WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE _id = " +
         std::to_string(crewman) + ");");
    exec("INSERT INTO GameWeapon (itemId, itemQty, gameCharacterId, optionId) VALUES (101, 1, 0, 0);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 100 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    ASSERT_TRUE(map->isIdle());
    // This one binding replaces the map's key bindings: the key gives command 6008, which opens
    // the manifest. The promotion test takes the other way in, through the hex button.
    map->keyBindings = {{kCrewKey, 6008}};
    ASSERT_TRUE(strikeKey(kCrewKey));
    KVStatusCrewList* list = waitFor<KVStatusCrewList>();
    ASSERT_NE(list, nullptr);
    sg::SGNode* card = cardOf(list, "Tam Osk");
    ASSERT_NE(card, nullptr);
    clickNode(card);
    KVStatusCrewDetail* sheet = waitFor<KVStatusCrewDetail>();
    ASSERT_NE(sheet, nullptr);

    sg::SGNode* tabs = sheet->getChildByTag(KVStatusCrewDetail::kTabBarTag);
    ASSERT_NE(tabs, nullptr);
    // The third tab, index 2, is the Equipment tab and leads to panel mode 2.
    clickNode(static_cast<sg::SGNode*>(tabs->getChildren()->objectAtIndex(2)));
    tick(0.1f);
    ASSERT_EQ(sheet->getPanelMode(), 2) << "the Equipment tab opens the panel";
    KVStatusCrewEquip* panel = nullptr;
    for (unsigned i = 0; i < sheet->getChildren()->count(); ++i) {
        panel = panel != nullptr ? panel : dynamic_cast<KVStatusCrewEquip*>(sheet->getChildren()->objectAtIndex(i));
    }
    ASSERT_NE(panel, nullptr);
    // Row 1 is the primary weapon, and the first button in its menu is the change button.
    sg::SGNode* buttons = panel->getRow(1)->getChildByTag(KVStatusCrewEquip::kButtonMenuTag);
    ASSERT_NE(buttons, nullptr);
    clickNode(static_cast<sg::SGNode*>(buttons->getChildren()->objectAtIndex(0)));
    tick(0.1f);
    auto* weapons = dynamic_cast<KVStatusCrewItemList*>(panel->getOpenList());
    ASSERT_NE(weapons, nullptr) << "Change Weapon opens the weapon list";
    ASSERT_EQ(weapons->itemIdAt(0), 101);
    // Equipping takes the list off the panel, which could free it. The extra reference keeps it
    // valid for the getParent check and is given back right after.
    weapons->retain();
    sg::extension::SGTableViewCell* row = weapons->getTableView()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    // A table cell has no size of its own: touch the middle of its row.
    clickAt(row->convertToWorldSpace(sg::SGPoint(KVStatusCrewItemList::kTableWidth / 2.0f,
                                                 KVStatusCrewItemList::kRowHeight / 2.0f)));
    tick(0.1f);
    EXPECT_EQ(weapons->getParent(), nullptr) << "the equip closes the list";
    weapons->release();
    EXPECT_FALSE(panel->getListOpen());
    // Leads from the member's id to the Character row, where the weapon columns are.
    const std::string who = "(SELECT gameCharacterId FROM GameCharacter WHERE _id = " + std::to_string(crewman) + ")";
    // Before: 102 in hand and 101 in the stores. After: 101 in hand, one row for 102 in the stores
    // and none for 101.
    EXPECT_EQ(sql("SELECT weapon1Id FROM Character WHERE _id = " + who + ";"), 101);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameWeapon WHERE itemId = 102 AND gameCharacterId = 0;"), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameWeapon WHERE itemId = 101;"), 0);
    // The model behind the open sheet has to show the new weapon too, without the sheet being
    // opened again.
    EXPECT_EQ(sheet->getCharacter()->getWeapon1()->getId(), 101);
}

}  // namespace
