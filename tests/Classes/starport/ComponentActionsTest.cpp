#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/zone/LandedZoneFixture.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "db/gamedb/CCGGameDb.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KVECoreDataModel.h"
#include "starport/KVZoneStarportComponents.h"
#include "starport/KVZoneStarportNewCraft.h"
#include "starport/KVZoneStarportRepComp.h"
#include "nodes/SGScene.h"
#include "services/KVSoundEffects.h"
#include "state/KVMapShipSprite.h"
#include "zone/KVZone.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGPressRow.h"

namespace {

class ComponentActionsTest : public zonetest::LandedZoneTest {
protected:
    void SetUp() override
    {
        LandedZoneTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        exec("UPDATE GameData SET money = 50000, turn = 200;");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; DELETE FROM "
             "RumorZone;");
    }
    int compartmentOfType(int type)
    {
        return sql("SELECT d._id FROM ShipDeckCompartment d JOIN data.ShipComponent c ON c._id = d.shipComponentId "
                   "WHERE d.gameShipId = " + std::to_string(ship) + " AND c.componentType = " +
                   std::to_string(type) + " ORDER BY d._id LIMIT 1;");
    }
    static sg::SGMenuItemSprite* cellOf(KVZoneStarportComponents* screen, int compartment)
    {
        sg::SGMenuItemSprite* found = nullptr;
        walk(screen->getGridLayer(), [&](sg::SGNode* n) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
            auto* id = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
            if (id != nullptr && id->getValue() == compartment) {
                found = item;
            }
        });
        return found;
    }
    // A component's cell of the grid, pressed where it is drawn.
    ::testing::AssertionResult pressCell(KVZoneStarportComponents* screen, int compartment)
    {
        sg::SGMenuItemSprite* cell = cellOf(screen, compartment);
        if (cell == nullptr) {
            return ::testing::AssertionFailure() << "no cell for compartment " << compartment;
        }
        return pressDrawn(cell, "the cell of compartment " + std::to_string(compartment));
    }
    // The screen of the active ship at the zone's hub, pushed in a scene of
    // its own as the hub's plate pushes it.
    KVZoneStarportComponents* screenOverHub(int zone)
    {
        KVRegionMapScene* map = openOwnMap();
        KVZone* hub = map != nullptr ? hubOver(map, zone) : nullptr;
        KVZoneStarportComponents* screen =
            hub != nullptr ? KVZoneStarportComponents::create(hub, map, map->getShipFigure()) : nullptr;
        if (screen != nullptr) {
            sg::SGScene* own = sg::SGScene::create();
            own->addChild(screen);
            director->pushScene(own);
            tick(0.3f);
        }
        return screen;
    }
    // An officer aboard, to speak the refusals.
    void addOfficer()
    {
        exec("INSERT INTO Character (characterId, health, spirit, experience, level, status) VALUES (1, 100, 100, 0, "
             "1, 0);");
        const int id = sql("SELECT MAX(_id) FROM Character;");
        exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, storyCharacterId, displayName, "
             "attQuickness, attStrength, attFortitude, attWisdom, attCharisma, attResilience, payRate, payTurn, "
             "jobType, createdTurn, factionId) VALUES (" +
             std::to_string(id) + ", " + std::to_string(ship) + ", 2, 0, 'Vell', 12, 12, 12, 12, 5, 12, 10, 200, 1, "
             "100, 2);");
    }
};

// At a starport a craft bay asks first: "Component" opens the replacement
// screen, "Cancel" nothing, and the question is forgotten either way.
TEST_F(ComponentActionsTest, CraftBayQuestionAnswers)
{
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    landIn(zone);
    setRep(2, 10);
    const int bay = compartmentOfType(2);
    exec("UPDATE ShipDeckCompartment SET shipComponentId = 7 WHERE _id = " + std::to_string(bay) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportComponents* screen = KVZoneStarportComponents::create(hub, map, map->getShipFigure());
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 30);
    tick(0.2f);
    ASSERT_TRUE(pressCell(screen, bay));
    ASSERT_NE(screen->getPendingCompartment(), nullptr);
    ASSERT_TRUE(pressIcon(screen, "btn_cancel_normal.png"));
    EXPECT_EQ(screen->getPendingCompartment(), nullptr);
    tick(0.3f);
    EXPECT_EQ(dynamic_cast<KVZoneStarportRepComp*>(topScreen()), nullptr) << "cancel opens nothing";

    ASSERT_TRUE(pressCell(screen, bay));
    // Its three answers are buttons of one size, so that their captions,
    // "Component" too, read in one face.
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    const sg::SGSpriteFrame* cancel = frames->spriteFrameByName("btn_cancel_normal.png");
    ASSERT_NE(cancel, nullptr);
    for (const char* answer : {"btn_craft_normal.png", "btn_comp_normal.png"}) {
        const sg::SGSpriteFrame* frame = frames->spriteFrameByName(answer);
        ASSERT_NE(frame, nullptr) << answer;
        EXPECT_EQ(frame->getOriginalSize().width, cancel->getOriginalSize().width) << answer;
        EXPECT_EQ(frame->getOriginalSize().height, cancel->getOriginalSize().height) << answer;
    }
    ASSERT_TRUE(pressIcon(screen, "btn_comp_normal.png"));
    EXPECT_EQ(screen->getPendingCompartment(), nullptr);
    EXPECT_NE(waitFor<KVZoneStarportRepComp>(), nullptr) << "the bay itself is replaced";
}

// At a starport an ordinary component opens its replacements at once, over
// the screen, which they report back to; a craft bay's "Craft" answer opens
// the hangar of that bay instead and marks the statistics for a rebuild.
TEST_F(ComponentActionsTest, PickedComponentOpensReplacementsOrTheBaysHangar)
{
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    landIn(zone);
    setRep(2, 10);
    const int bay = compartmentOfType(2);
    exec("UPDATE ShipDeckCompartment SET shipComponentId = 7 WHERE _id = " + std::to_string(bay) + ";");
    const int engine = compartmentOfType(3);
    ASSERT_GT(engine, 0);
    KVZoneStarportComponents* screen = screenOverHub(zone);
    ASSERT_NE(screen, nullptr);

    std::vector<int> sounds;
    setSoundEffectListener([&sounds](int n, bool) { sounds.push_back(n); });
    ASSERT_TRUE(pressCell(screen, engine));
    setSoundEffectListener({});
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 1), 0) << "a picked component plays no click";
    EXPECT_EQ(screen->getPendingCompartment(), nullptr) << "no question for an ordinary component";
    auto* replacements = waitFor<KVZoneStarportRepComp>();
    ASSERT_NE(replacements, nullptr);
    EXPECT_EQ(replacements->getDeckCompsDelegate(), static_cast<KVDeckCompsDelegate*>(screen));
    director->popScene();
    tick(0.5f);
    ASSERT_EQ(dynamic_cast<KVZoneStarportRepComp*>(topScreen()), nullptr);

    screen->buildShipStatistics();
    ASSERT_FALSE(screen->isStatsDirty());
    ASSERT_TRUE(pressCell(screen, bay));
    ASSERT_NE(screen->getPendingCompartment(), nullptr);
    EXPECT_EQ(screen->getPendingCompartment()->getId(), bay);
    ASSERT_TRUE(pressIcon(screen, "btn_craft_normal.png"));
    EXPECT_EQ(screen->getPendingCompartment(), nullptr);
    EXPECT_TRUE(screen->isStatsDirty()) << "the statistics are rebuilt on the way back";
    auto* hangar = waitFor<KVZoneStarportNewCraft>();
    ASSERT_NE(hangar, nullptr) << "the bay's craft are managed in the hangar";
    EXPECT_EQ(hangar->getDeckCompsDelegate(), static_cast<KVDeckCompsDelegate*>(screen));
}

// Away from a starport an officer refuses: a ship for sale must be bought
// first, any other ship waits for a starport; nothing is opened.
TEST_F(ComponentActionsTest, AwayFromAStarportAnOfficerRefuses)
{
    addOfficer();
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int cargo = compartmentOfType(2);
    const struct {
        bool preview;
        const char* line;
    } cases[] = {
        {false, "We can only upgrade our ship at a starport."},
        {true, "We would have to purchase this ship before we can upgrade it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        map->getShipFigure()->setNewShipPreview(c.preview);
        KVZoneStarportComponents* screen = KVZoneStarportComponents::create(nullptr, map, map->getShipFigure());
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen, 30);
        tick(0.2f);
        ASSERT_TRUE(pressCell(screen, cargo));
        EXPECT_EQ(screen->getRefusalLine(), c.line);
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->lines.empty());
        EXPECT_EQ(box->lines.back(), c.line) << "an officer says it";
        EXPECT_EQ(screen->getPendingCompartment(), nullptr);
        screen->removeFromParentAndCleanup(true);
    }
    map->getShipFigure()->setNewShipPreview(false);
}

// The list: the toggle swaps grid and list; a craft bay's row leads to the
// replacement screen without the question; away from a starport a row is
// refused like the grid.
TEST_F(ComponentActionsTest, ListRowsAndTheToggle)
{
    addOfficer();
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    landIn(zone);
    setRep(2, 10);
    const int bay = compartmentOfType(2);
    exec("UPDATE ShipDeckCompartment SET shipComponentId = 7 WHERE _id = " + std::to_string(bay) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);

    KVZoneStarportComponents* away = KVZoneStarportComponents::create(nullptr, map, map->getShipFigure());
    ASSERT_NE(away, nullptr);
    scene->addChild(away, 30);
    tick(0.2f);
    ASSERT_TRUE(pressDrawn(away->getViewToggleItem(), "the list and grid switch"));
    ASSERT_TRUE(away->getListWindow()->isVisible());
    ASSERT_TRUE(sgtest::pressRow(away->getListWindow(), 0, pressWay()));
    EXPECT_EQ(away->getRefusalLine(), KVZoneStarportComponents::kAwayFromStarport);
    away->removeFromParentAndCleanup(true);

    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportComponents* screen = KVZoneStarportComponents::create(hub, map, map->getShipFigure());
    ASSERT_NE(screen, nullptr);
    // In a scene of its own over the hub's, as the hub opens it.
    sg::SGScene* over = sg::SGScene::create();
    over->addChild(screen, 30);
    director->pushScene(over);
    tick(0.2f);
    EXPECT_TRUE(screen->getGridLayer()->isVisible()) << "the grid first";
    EXPECT_FALSE(screen->getListWindow()->isVisible());
    ASSERT_TRUE(pressDrawn(screen->getViewToggleItem(), "the list and grid switch"));
    EXPECT_FALSE(screen->getGridLayer()->isVisible());
    EXPECT_TRUE(screen->getListWindow()->isVisible());
    int row = -1;
    for (int i = 0; i < screen->getListRowCount(); ++i) {
        auto* c = static_cast<KVEShipDeckCompartmentModel*>(screen->getComponents()->objectAtIndex(i));
        row = c->getId() == bay ? i : row;
    }
    ASSERT_GE(row, 0);
    // The wheel brings the bay's row into view.
    sg::extension::SGTableViewCell* cell = screen->getListWindow()->cellAtIndex(static_cast<unsigned>(row));
    for (int i = 0; i < 20 && cell == nullptr; ++i) {
        wheelDown();
        cell = screen->getListWindow()->cellAtIndex(static_cast<unsigned>(row));
    }
    ASSERT_NE(cell, nullptr);
    // A press where the bay's row is drawn opens nothing yet (other rows open at a press).
    ASSERT_TRUE(sgtest::pressRow(screen->getListWindow(), row, pressWay()));
    EXPECT_EQ(screen->getPendingCompartment(), nullptr) << "no question from the list";
    EXPECT_NE(waitFor<KVZoneStarportRepComp>(), nullptr);
}

// A new name: unchanged writes nothing; a name with format signs is stored
// and shown as typed.
TEST_F(ComponentActionsTest, ShipNameIsPlainText)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZoneStarportComponents* screen = KVZoneStarportComponents::create(nullptr, map, map->getShipFigure());
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 30);
    tick(0.2f);
    const std::string before = screen->currentShipName();
    screen->textEntered(before);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameShip WHERE displayName = '" + before + "';"), 1);
    screen->textEntered("Hull %s %d%%");
    EXPECT_EQ(screen->currentShipName(), "Hull %s %d%%");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameShip WHERE _id = " + std::to_string(ship) +
                  " AND displayName = 'Hull %s %d%%';"),
              1);
}

// A name entry open over the screen: the keys type into it, Enter writes the
// name, without the spaces typed around it, to the save and to the profile's
// record of the active ship and ends the entry; the keys are then the
// screen's again.
TEST_F(ComponentActionsTest, NameEntryTypedAndConfirmedWithEnter)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZoneStarportComponents* screen = KVZoneStarportComponents::create(nullptr, map, map->getShipFigure());
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 30);
    tick(0.2f);
    sg::SGLabelBMFont* label = nullptr;
    walk(screen, [&](sg::SGNode* n) {
        if (n->getTag() == KVZoneStarportComponents::kNameTag && label == nullptr) {
            label = dynamic_cast<sg::SGLabelBMFont*>(n);
        }
    });
    ASSERT_NE(label, nullptr);
    screen->setNameEntryOpen(true);
    ASSERT_TRUE(screen->activateTextField(1, label, ""));
    typeText(" vega ");
    ASSERT_TRUE(strikeKey(13));
    EXPECT_FALSE(screen->isNameEntryOpen());
    EXPECT_FALSE(screen->isTextEntryActive());
    EXPECT_EQ(screen->currentShipName(), "vega");
    EXPECT_EQ(std::string(label->getString()), "vega");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameShip WHERE _id = " + std::to_string(ship) + " AND displayName = 'vega';"),
              1);
    KVECoreDataModel* record = screen->getActiveGame();
    if (record != nullptr) {
        EXPECT_EQ(record->getShipName(), "vega");
    }

    // With an overlay open the keys are ignored and Escape closes the
    // overlay, showing the screen's layers again; the screen stays.
    screen->setOverlayOpen(true);
    screen->hideLayers();
    screen->setNameEntryOpen(true);
    ASSERT_TRUE(strikeKey(13));
    EXPECT_TRUE(screen->isNameEntryOpen()) << "no key reaches the entry under an overlay";
    pressBack();
    EXPECT_FALSE(screen->isOverlayOpen());
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(screen->getParent(), scene);
    screen->inputFinished();
    EXPECT_FALSE(screen->isNameEntryOpen());
}

}  // namespace
