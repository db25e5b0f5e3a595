#include <gtest/gtest.h>

#include "Classes/zone/ZoneHubPresses.h"
#include "support/SGGuardCall.h"
#include "support/SGPressGrid.h"
#include "ui/SGScrollViewHover.h"

#include "sprites/SGSprite.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Classes/hud/HudHeaderReading.h"
#include "Classes/hud/RecordingBarkBox.h"
#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "base/SGRandom.h"
#include "cards/KVStatusOverlays.h"
#include "db/gamedb/CCGGameDb.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVHudBarRules.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "nodes/SGLayer.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameExplorerPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "rules/KVRandom.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVZoneHubOpener.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "story/KVBlockPlayer.h"
#include "support/SGDrawOrder.h"
#include "db/datadb/CCGDataDb.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGReleaseRefusal.h"
#include "support/SGPlayerMouse.h"
#include "support/SGPressRow.h"
#include "extensions/SGTableView.h"
#include "status/KVStatusLists.h"
#include "status/KVStatusMissionList.h"
#include "support/SGTestFrameCapture.h"
#include "ui/KVGreyDrawing.h"
#include "ui/KVHover.h"
#include "zone/KVZone.h"
#include "zone/explore/KVExploreCardTable.h"
#include "zone/explore/KVExploreResolution.h"
#include "zone/explore/KVZoneExplore.h"

namespace {

constexpr int kWilderness = 9;

class ExploreScreenTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVBlockPlayer::registerOpener();
        KVZone::registerOpener();
        KVHudBarkBox::setMaker([this](int, KVRegionMap*) -> sg::SGNode* {
            hudtest::RecordingBarkBox* made = hudtest::RecordingBarkBox::create();
            boxes.push_back(made);
            return made;
        });
        // The expedition as the program registers it.
        KVZone::setServiceScreenMaker(KVZone::kExpeditionScreen, [](KVZone* hub, int) -> sg::SGNode* {
            return KVZoneExplore::create(hub, hub->getRegionMap());
        });
        exec("UPDATE GameData SET money = 5000, turn = 400;");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; DELETE FROM "
             "GameCharacter; DELETE FROM Character; DELETE FROM GameTalent; DELETE FROM GameCharacterTrait; "
             "DELETE FROM GameExplorerPending;");
    }
    void TearDown() override
    {
        // The screens pushed over the map leave before the map goes.
        if (director != nullptr && director->getRunningScene() != nullptr) {
            director->popToRootScene();
            tick(0.2f);
        }
        if (scene != nullptr) {
            scene->removeAllChildrenWithCleanup(true);
        }
        KVHudBarkBox::setMaker(nullptr);
        KVZoneHubOpener::setMaker(nullptr);
        KVBlockPlayerOpener::setMaker(nullptr);
        KVZone::setServiceScreenMaker(KVZone::kExpeditionScreen, nullptr);
        KVZoneExplore::setCardResolver(nullptr);
        statusoverlay::setMaker(nullptr);
        if (!IsSkipped()) {
            exec("DELETE FROM data.Talent WHERE talentType BETWEEN 1190 AND 1199;");
        }
        RegionMapSaveTest::TearDown();
    }

    // A Wilderness zone of world 1 where the ship is landed, with explorer
    // runs left, and a crew of `crew`.
    int landInWilderness(int crew, int runs = 3)
    {
        const int zone = addZone(1, kWilderness, 3, 0, 0, 0, 0, 4);
        exec("UPDATE map.MapZone SET richnessRating = 5, dangerRating = 4 WHERE _id = " + std::to_string(zone) + ";");
        exec("UPDATE map.MapPlanet SET type = 1, size = 3, atmosphere = 5 WHERE _id = 9001;");
        exec("DELETE FROM GameState WHERE stateType = 48;");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        exec("INSERT INTO GameZoneState (mapZoneId, createdTurn, zoneSpice, zoneRecruits, zoneDoctor, explorerRuns) "
             "VALUES (" + std::to_string(zone) + ", 400, 1, 1, 1, " + std::to_string(runs) + ");");
        for (int i = 0; i < crew; ++i) {
            exec("INSERT INTO Character (characterId, health, spirit, experience, level, status) VALUES (1, 80, 80, "
                 "0, 1, 0);");
            const std::string id = std::to_string(sql("SELECT MAX(_id) FROM Character;"));
            exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, storyCharacterId, displayName, "
                 "attQuickness, attStrength, attFortitude, attWisdom, attCharisma, attResilience, payRate, payTurn, "
                 "jobType, createdTurn, factionId) VALUES (" +
                 id + ", " + std::to_string(ship) + ", 3, 0, 'Hand " + id +
                 "', 12, 12, 12, 9, 5, 12, 10, 400, 1, 100, 2);");
        }
        return zone;
    }
    KVRegionMapScene* openOwnMap()
    {
        KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            map->setHud(&hud);
            scene->addChild(map);
        }
        return map;
    }
    sg::SGNode* topScreen()
    {
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0 ? static_cast<sg::SGNode*>(children->objectAtIndex(0))
                                                            : nullptr;
    }
    template <class T>
    T* waitFor(int steps = 40)
    {
        T* found = nullptr;
        for (int i = 0; i < steps && found == nullptr; ++i) {
            tick(0.1f);
            found = dynamic_cast<T*>(topScreen());
        }
        return found;
    }
    KVZone* landThroughTheMap(KVRegionMapScene* map)
    {
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        map->returnToLandingZone();
        KVZone* hub = waitFor<KVZone>();
        if (hub != nullptr) {
            tick(0.5f);
        }
        return hub;
    }
    static sg::SGMenuItem* itemWithHover(sg::SGNode* node, const std::string& title)
    {
        if (node == nullptr) {
            return nullptr;
        }
        if (auto* item = dynamic_cast<sg::SGMenuItem*>(node)) {
            auto* hover = dynamic_cast<KVHover*>(item->getHoverNode());
            if (hover != nullptr && hover->getTitle() == title) {
                return item;
            }
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (sg::SGMenuItem* found = itemWithHover(static_cast<sg::SGNode*>(children->objectAtIndex(i)), title)) {
                return found;
            }
        }
        return nullptr;
    }
    // Touches the hub's Expedition button and waits for the expedition.
    KVZoneExplore* touchExpedition(KVZone* hub)
    {
        sg::SGMenuItem* button = itemWithHover(hub, "Surface Expedition");
        if (button == nullptr) {
            ADD_FAILURE() << "the hub shows no Expedition button";
            return nullptr;
        }
        clickNode(button);
        KVZoneExplore* screen = waitFor<KVZoneExplore>();
        if (screen != nullptr) {
            tick(1.0f);
        }
        return screen;
    }
    // The cards shown at positions 1..5, read from the screen's card buttons.
    static std::array<int, 5> shownCards(KVZoneExplore* screen)
    {
        std::array<int, 5> ids{-9, -9, -9, -9, -9};
        for (int position = 1; position <= 5; ++position) {
            sg::SGNode* menu = screen->getChildByTag(position);
            sg::SGNode* button = menu != nullptr ? menu->getChildByTag(position) : nullptr;
            auto* record = button != nullptr ? dynamic_cast<KVEExplorerResultModel*>(button->getUserObject()) : nullptr;
            if (record != nullptr) {
                ids[static_cast<std::size_t>(position - 1)] = record->getId();
            }
        }
        return ids;
    }
    std::array<int, 5> storedHand(int zone)
    {
        std::array<int, 5> ids{};
        for (int slot = 1; slot <= 5; ++slot) {
            ids[static_cast<std::size_t>(slot - 1)] =
                sql("SELECT slot" + std::to_string(slot) + "Id FROM GameExplorerPending WHERE mapZoneId = " +
                    std::to_string(zone) + " AND pendingType = 1;");
        }
        return ids;
    }
    int storedHands(int zone)
    {
        return sql("SELECT COUNT(*) FROM GameExplorerPending WHERE mapZoneId = " + std::to_string(zone) + ";");
    }
    std::string lastSpoken() const
    {
        for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
            if (!(*it)->lines.empty()) {
                return (*it)->lines.back();
            }
        }
        return std::string();
    }

    // A talent of the static data (ids of the tests' own range) and copies
    // of it held by crew members; returns nothing.
    void addTalent(int type, int actionType, int resultType, int craftType, const std::string& name,
                   const std::string& skill = "SKILLS_EXPLORER")
    {
        exec("INSERT INTO data.Talent (talentType, talentLevel, actionType, resultType, reqCraftType, cooldown, "
             "talentName, pngPath, skillType, jobLevel) VALUES (" +
             std::to_string(type) + ", 1, " + std::to_string(actionType) + ", " + std::to_string(resultType) + ", " +
             std::to_string(craftType) + ", 10, '" + name + "', 'icon_prop_explorer', '" + skill + "', 1);");
    }
    void giveTalent(int crewIndex, int type)
    {
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES ((SELECT _id "
             "FROM GameCharacter ORDER BY _id LIMIT 1 OFFSET " +
             std::to_string(crewIndex) + "), " + std::to_string(type) + ", 1, 0);");
    }
    int usedTurnOf(int type)
    {
        return sql("SELECT MAX(talentUsedTurn) FROM GameTalent WHERE talentType = " + std::to_string(type) + ";");
    }
    KVZoneExplore* openedOver(KVRegionMapScene*& map)
    {
        map = openOwnMap();
        if (map == nullptr) {
            return nullptr;
        }
        KVZone* hub = landThroughTheMap(map);
        return hub != nullptr ? touchExpedition(hub) : nullptr;
    }

    std::vector<hudtest::RecordingBarkBox*> boxes;
};

// A captain landed in a Wilderness zone touches Expedition: the screen deals
// a hand of five cards from the exploration deck, shows the two odds lines
// and every card's face, and keeps the hand with the zone. Back returns to
// the hub; entering again shows the same five cards, which the save holds.
TEST_F(ExploreScreenTest, TheHandIsKeptAcrossLeavingAndComingBack)
{
    const int zone = landInWilderness(6);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = landThroughTheMap(map);
    ASSERT_NE(hub, nullptr);

    KVZoneExplore* screen = touchExpedition(hub);
    ASSERT_NE(screen, nullptr) << "refused: " << hub->lastSpokenLine();
    const std::array<int, 5> first = shownCards(screen);
    EXPECT_EQ(first, storedHand(zone));
    for (int id : first) {
        EXPECT_TRUE(explorecards::isCard(id) && id != 0) << id;
    }
    const std::string risk = screen->getRiskOddsLabel()->getString();
    const std::string reward = screen->getRewardOddsLabel()->getString();
    // Danger 4 on a standard Ice World: 30 / 45 / 25.
    EXPECT_EQ(risk, "30% Low / 45% Medium / 25% Max Risk");
    EXPECT_NE(reward.find("% Common / "), std::string::npos) << reward;
    EXPECT_EQ(screen->getCardHeaderArt(), "ui_explorer_env_ice.png");
    const int expires = sql("SELECT turnExpires FROM GameExplorerPending WHERE mapZoneId = " + std::to_string(zone) +
                            ";");
    EXPECT_GE(expires, 400 + 400);
    EXPECT_LE(expires, 400 + 699);
    // The face of each card is the deck's.
    for (unsigned i = 0; i < 5; ++i) {
        auto* card = static_cast<KVEExplorerResultModel*>(screen->getCardHand()->objectAtIndex(i));
        EXPECT_EQ(card->getHandSlot(), static_cast<int>(i) + 1);
        if (card->getId() != explorecards::kMissionCard) {
            EXPECT_EQ(card->getTitle(), explorecards::face(card->getId(), 1).title);
        }
    }

    pressBack();
    hub = waitFor<KVZone>();
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    screen = touchExpedition(hub);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(shownCards(screen), first);
    EXPECT_EQ(storedHand(zone), first);
    EXPECT_EQ(storedHands(zone), 1);
    EXPECT_EQ(screen->getRiskOddsLabel()->getString(), risk);
}

// Each card of a dealt hand wears its deck's texts where a player reads
// them: the flavour sentence in the small blue font hanging under the
// picture, the outcome in the small white font beside the card's icon.
TEST_F(ExploreScreenTest, EachCardShowsItsFlavourUnderThePictureAndItsOutcomeBesideTheIcon)
{
    landInWilderness(6);
    KVRegionMapScene* map = nullptr;
    KVZoneExplore* screen = openedOver(map);
    ASSERT_NE(screen, nullptr);
    tick(1.0f);
    for (int position = 1; position <= 5; ++position) {
        SCOPED_TRACE("position " + std::to_string(position));
        sg::SGNode* menu = screen->getChildByTag(position);
        sg::SGNode* button = menu != nullptr ? menu->getChildByTag(position) : nullptr;
        ASSERT_NE(button, nullptr);
        auto* card = dynamic_cast<KVEExplorerResultModel*>(button->getUserObject());
        ASSERT_NE(card, nullptr);
        if (card->getId() == explorecards::kMissionCard) {
            continue;
        }
        EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f) << "the card has turned";
        const explorecards::Face face = explorecards::face(card->getId(), 1);
        const float W = button->getContentSize().width;
        const float s = W / 248;
        const auto text = [](const char* t) { return std::string(t != nullptr ? t : ""); };
        const struct {
            const char* what;
            std::string text;
            const char* font;
            sg::SGPoint anchor;
            sg::SGPoint at;
        } lines[] = {
            {"flavour", text(face.flavor), "fonts/kv2_body_small_blue.fnt", sg::SGPoint(0.5f, 1),
             sg::SGPoint(W / 2, 206 * s)},
            {"outcome", text(face.outcome), "fonts/kv2_body_small_white.fnt", sg::SGPoint(0, 0.5f),
             sg::SGPoint(50 * s, 94 * s)},
        };
        for (const auto& line : lines) {
            SCOPED_TRACE(line.what);
            sg::SGLabelBMFont* drawn = nullptr;
            sg::SGArray* children = button->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                auto* label = dynamic_cast<sg::SGLabelBMFont*>(children->objectAtIndex(i));
                if (label != nullptr && label->isVisible() && line.text == label->getString()) {
                    drawn = label;
                }
            }
            ASSERT_NE(drawn, nullptr) << "\"" << line.text << "\" is not on the card";
            sgtest::DrawnControl seen;
            EXPECT_TRUE(sgtest::findDrawn(drawn, line.what, &seen));
            EXPECT_EQ(std::string(drawn->getFntFile()), line.font);
            EXPECT_EQ(drawn->getAnchorPoint().x, line.anchor.x);
            EXPECT_EQ(drawn->getAnchorPoint().y, line.anchor.y);
            EXPECT_NEAR(drawn->getPosition().x, line.at.x, 0.5f);
            EXPECT_NEAR(drawn->getPosition().y, line.at.y, 0.5f);
        }
    }
}

// The cards turn over one after the other; with the Card Speed option on
// Double the whole row has turned while at normal speed the last card is
// still face down.
TEST_F(ExploreScreenTest, TheCardsTurnAtTheChosenCardSpeed)
{
    landInWilderness(6);
    for (const bool doubleSpeed : {false, true}) {
        SCOPED_TRACE(doubleSpeed ? "double" : "normal");
        exec("DELETE FROM GameExplorerPending;");
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        map->cardSpeedDouble = doubleSpeed;
        KVZone* hub = landThroughTheMap(map);
        ASSERT_NE(hub, nullptr);
        sg::SGMenuItem* button = itemWithHover(hub, "Surface Expedition");
        ASSERT_NE(button, nullptr);
        clickNode(button);
        KVZoneExplore* screen = waitFor<KVZoneExplore>();
        ASSERT_NE(screen, nullptr);
        tick(0.2f);
        sg::SGNode* menu = screen->getChildByTag(5);
        sg::SGNode* last = menu != nullptr ? menu->getChildByTag(5) : nullptr;
        ASSERT_NE(last, nullptr);
        EXPECT_FLOAT_EQ(last->getScaleX(), doubleSpeed ? 1.0f : 0.0f);
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// A new hand's cards come from the game's generator and their places from
// the engine's: with both seeds set again, a deal replays card for card; the
// same cards under another engine seed may stand in other places.
TEST_F(ExploreScreenTest, ADealReplaysFromItsSeeds)
{
    landInWilderness(6);
    KVRegionMapScene* map = nullptr;
    KVZoneExplore* screen = openedOver(map);
    ASSERT_NE(screen, nullptr);
    const auto deal = [screen](uint32_t engineSeed) {
        setRandomState(1234);
        sg::sgSrand(engineSeed);
        return screen->dealNewHand();
    };
    std::vector<std::vector<int>> orders;
    for (uint32_t engineSeed : {3u, 8u, 21u, 40u}) {
        SCOPED_TRACE(engineSeed);
        const std::vector<int> first = deal(engineSeed);
        ASSERT_EQ(first.size(), 5u);
        EXPECT_EQ(deal(engineSeed), first);
        orders.push_back(first);
    }
    bool placesDiffer = false;
    for (const std::vector<int>& order : orders) {
        std::vector<int> a = order;
        std::vector<int> b = orders.front();
        placesDiffer = placesDiffer || a != b;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b) << "the game's seed alone decides the cards";
    }
    EXPECT_TRUE(placesDiffer) << "the engine's seed decides the places";
}

// The hub refuses the expedition with the officer's line where it cannot go.
TEST_F(ExploreScreenTest, TheHubRefusesWithoutRunsOrCrew)
{
    struct Case {
        const char* name;
        int crew;
        int runs;
        const char* line;
    } cases[] = {
        {"no runs left", 6, 0, "For the time being, we've scoured the surface and can find nothing more."},
        {"five crew", 5, 3, "We lack the crew to both protect the ship and lead an expedition."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameZoneState;");
        const int zone = landInWilderness(c.crew, c.runs);
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = landThroughTheMap(map);
        ASSERT_NE(hub, nullptr);
        sg::SGMenuItem* button = itemWithHover(hub, "Surface Expedition");
        ASSERT_NE(button, nullptr);
        clickNode(button);
        tick(0.5f);
        EXPECT_EQ(dynamic_cast<KVZone*>(topScreen()), hub);
        EXPECT_EQ(hub->lastSpokenLine(), c.line);
        EXPECT_EQ(storedHands(zone), 0);
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// A step an expedition found but whose Mission Success was left untaken is
// made an expedition step again by its button in the hub, whether or not the
// crew is large enough to go out at once.
TEST_F(ExploreScreenTest, AFoundStepsButtonMakesItAnExpeditionStepAgain)
{
    struct Case {
        const char* name;
        int crew;
        bool expedition;
    } cases[] = {
        {"six crew go out", 6, true},
        {"five crew stay", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameZoneState; DELETE FROM GameMission; "
             "DELETE FROM GameMissionStep;");
        const int zone = landInWilderness(c.crew);
        exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
             "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
             "requiresPrisoner, requiresPackage) VALUES (501, 3, 380, 1400, " + std::to_string(zone) +
             ", 120, 1, 0, 'Survey', 'Walk the wastes.', 0, 0, 0, 0, 0);");
        exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, "
             "forFactionId, againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, "
             "characterKnows, stepTitle, stepDesc) VALUES ((SELECT MAX(_id) FROM GameMission), 0, 501, 0, 3, 4, 18, "
             "2600, " + std::to_string(zone) + ", 0, 100, -1, 2, 'Survey the surface', '');");
        const int step = sql("SELECT MAX(_id) FROM GameMissionStep;");
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = landThroughTheMap(map);
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(sgtest::pressMatching(hub, "the step's button", zonetest::stepCard(step)));
        EXPECT_EQ(sql("SELECT missionActionId FROM GameMissionStep WHERE _id = " + std::to_string(step) + ";"), 17);
        if (c.expedition) {
            EXPECT_NE(waitFor<KVZoneExplore>(), nullptr) << "the crew goes out again";
        } else {
            tick(0.5f);
            EXPECT_EQ(dynamic_cast<KVZone*>(topScreen()), hub);
            EXPECT_EQ(hub->lastSpokenLine(), "We lack the crew to both protect the ship and lead an expedition.");
            EXPECT_TRUE(hub->isTouchEnabled()) << "input is back";
        }
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// The header of an expedition stands for the zone it walks, as the hub's
// header does: the captain's standing with the zone's faction beside that
// faction's banner, at the screen's opening and after a card alike, even on
// a world another faction owns. A story the card found keeps its own
// standing, faction 0's.
TEST_F(ExploreScreenTest, TheHeaderStandsForTheZoneBeforeAndAfterACard)
{
    for (const hudtest::ZoneOnAnotherFactionsWorld& c : hudtest::kZonesOnAnotherFactionsWorld) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameZoneState; DELETE FROM "
             "GameExplorerPending; DELETE FROM CharacterRank;");
        const int zone = landInWilderness(6);
        exec("UPDATE map.MapZone SET factionId = " + std::to_string(c.zoneFaction) + " WHERE _id = " +
             std::to_string(zone) + ";");
        exec("UPDATE map.MapPlanet SET factionId = " + std::to_string(hudtest::kWorldOwner) + " WHERE _id = 9001;");
        setRep(hudtest::kWorldOwner, hudtest::kWorldOwnerRep);
        if (c.zoneFaction != 0) {
            setRep(c.zoneFaction, c.zoneRep);
        }
        const std::string zoneStanding = hudbar::signedFigure(c.zoneRep);
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = landThroughTheMap(map);
        ASSERT_NE(hub, nullptr);
        const hudtest::HeaderStanding atHub = hudtest::headerStanding(hub);
        EXPECT_EQ(atHub.reputation, zoneStanding) << "the hub";
        EXPECT_EQ(atHub.bannerFactions, std::vector<int>{c.zoneFaction}) << "the hub";
        KVZoneExplore* screen = touchExpedition(hub);
        ASSERT_NE(screen, nullptr);
        const hudtest::HeaderStanding opened = hudtest::headerStanding(screen);
        EXPECT_EQ(opened.reputation, zoneStanding) << "the expedition at its opening";
        EXPECT_EQ(opened.bannerFactions, std::vector<int>{c.zoneFaction}) << "the expedition at its opening";

        std::vector<int> standings;
        KVBlockPlayerOpener::setMaker([&standings](KVMapGameActivity*, int, KVECharacterRankModel* standing,
                                                   KVEGameContactModel*, KVZoneDelegate*) -> sg::SGNode* {
            standings.push_back(standing != nullptr ? standing->getFactionId() : -99);
            return sg::SGLayer::create();
        });
        // The card as the game plays it, and a story it found.
        KVZoneExplore::setCardResolver([](KVZoneExplore* shown, int position) {
            KVExploreResolution(shown, position).run();
            shown->setPendingBlockId(7850);
        });
        ASSERT_GT(screen->getDrawCardMenu()->getChildrenCount(), 0u);
        ASSERT_TRUE(sgtest::pressDrawn(
            static_cast<sg::SGNode*>(screen->getDrawCardMenu()->getChildren()->objectAtIndex(0)), "Draw Card"));
        for (int i = 0; i < 80 && standings.empty(); ++i) {
            tick(0.1f);
        }
        ASSERT_EQ(standings.size(), 1u) << "the story plays once";
        EXPECT_EQ(standings[0], 0) << "the story's own standing";
        const hudtest::HeaderStanding after = hudtest::headerStanding(screen);
        EXPECT_EQ(after.reputation,
                  c.zoneFaction == 0
                      ? zoneStanding
                      : hudbar::signedFigure(sql("SELECT rep FROM CharacterRank WHERE factionId = " +
                                                 std::to_string(c.zoneFaction) + ";")))
            << "the expedition after a card";
        EXPECT_EQ(after.bannerFactions, std::vector<int>{c.zoneFaction}) << "the expedition after a card";
        KVBlockPlayerOpener::setMaker(nullptr);
        KVZoneExplore::setCardResolver(nullptr);
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// A stored hand past its turn, naming a card outside the deck, or with every
// position empty is dropped and a new hand is dealt; a valid one stays.
TEST_F(ExploreScreenTest, ExpiredOrDamagedHandsAreDealtAgain)
{
    struct Case {
        const char* name;
        int expires;
        std::array<int, 5> slots;
        bool kept;
    } cases[] = {
        {"valid, expiring this turn", 400, {1, 2, 5, 8, 14}, true},
        {"expired a turn ago", 399, {1, 2, 5, 8, 14}, false},
        {"card outside the deck", 900, {1, 77, 5, 8, 14}, false},
        {"negative card", 900, {1, -3, 5, 8, 14}, false},
        {"every position empty", 900, {0, 0, 0, 0, 0}, false},
        {"one position emptied by a talent", 900, {1, 0, 5, 8, 14}, true},
    };
    const int zone = landInWilderness(6);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = landThroughTheMap(map);
    ASSERT_NE(hub, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameExplorerPending;");
        exec("INSERT INTO GameExplorerPending (mapZoneId, pendingType, turnExpires, slot1Id, slot2Id, slot3Id, "
             "slot4Id, slot5Id) VALUES (" +
             std::to_string(zone) + ", 1, " + std::to_string(c.expires) + ", " + std::to_string(c.slots[0]) + ", " +
             std::to_string(c.slots[1]) + ", " + std::to_string(c.slots[2]) + ", " + std::to_string(c.slots[3]) +
             ", " + std::to_string(c.slots[4]) + ");");
        KVZoneExplore* screen = KVZoneExplore::create(hub, map);
        ASSERT_NE(screen, nullptr);
        std::array<int, 5> held{};
        for (int slot = 1; slot <= 5; ++slot) {
            held[static_cast<std::size_t>(slot - 1)] = screen->getPendingHand()->slotId(slot);
        }
        EXPECT_EQ(storedHands(zone), 1);
        if (c.kept) {
            EXPECT_EQ(held, c.slots);
        } else {
            EXPECT_NE(held, c.slots);
            EXPECT_EQ(storedHand(zone), held);
            for (int id : held) {
                EXPECT_TRUE(explorecards::isCard(id) && id != 0) << id;
            }
        }
    }
}

// Without a card resolver (the game registers one at start-up), Draw Card
// and the action key refuse with a spoken line: the hand, the save and the
// screen's state stay as they were, and input comes back.
TEST_F(ExploreScreenTest, DrawingRefusesWhileNoCardCanBePlayed)
{
    const int zone = landInWilderness(6);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = landThroughTheMap(map);
    ASSERT_NE(hub, nullptr);
    KVZoneExplore* screen = touchExpedition(hub);
    ASSERT_NE(screen, nullptr);
    const std::array<int, 5> before = storedHand(zone);
    clickNode(screen->getDrawCardMenu()->getChildren()->count() > 0
                  ? static_cast<sg::SGNode*>(screen->getDrawCardMenu()->getChildren()->objectAtIndex(0))
                  : screen->getDrawCardMenu());
    tick(0.2f);
    EXPECT_FALSE(screen->isCardDrawn());
    EXPECT_EQ(screen->lastBark(), "We cannot set out on the surface just now.");
    EXPECT_EQ(storedHand(zone), before);
    EXPECT_TRUE(screen->getDrawCardMenu()->isVisible());

    // With a resolver in place the same button draws one card still in the
    // hand, once.
    std::vector<int> drawn;
    KVZoneExplore::setCardResolver([&drawn](KVZoneExplore*, int position) { drawn.push_back(position); });
    sg::SGNode* draw = screen->getDrawCardMenu()->getChildren()->count() > 0
                           ? static_cast<sg::SGNode*>(screen->getDrawCardMenu()->getChildren()->objectAtIndex(0))
                           : nullptr;
    ASSERT_TRUE(pressDrawn(draw, "Draw Card"));
    // A second press cannot reach the hidden button; the draw refuses a
    // second card all the same.
    EXPECT_TRUE(sgtest::callBehindUnpressable(draw, "Draw Card"));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_GE(drawn[0], 1);
    EXPECT_LE(drawn[0], 5);
    EXPECT_TRUE(screen->isCardDrawn());
    EXPECT_FALSE(screen->getDrawCardMenu()->isVisible());
}

// The grid offers each talent type once with its count; a talent no crew
// member can use here is grey and refuses with the craft it needs; a ready
// one frames the risk cards and hides Draw Card until it is touched again.
TEST_F(ExploreScreenTest, TheTalentGridGreysWhatCannotBeUsed)
{
    landInWilderness(6);
    addTalent(1191, 51, 12, 0, "Scout Ahead");
    addTalent(1192, 51, 13, 2, "Wing Survey");
    addTalent(1193, 51, 24, 0, "Mission Sense");
    giveTalent(0, 1191);
    giveTalent(1, 1191);
    giveTalent(2, 1192);
    giveTalent(3, 1193);
    KVRegionMapScene* map = nullptr;
    KVZoneExplore* screen = openedOver(map);
    ASSERT_NE(screen, nullptr);
    // No mission step waits: the mission talent is not offered.
    ASSERT_EQ(screen->getTalentCount(), 2);
    EXPECT_FALSE(screen->getNoTalentLabel()->isVisible());
    auto talentAt = [screen](int i) {
        return static_cast<KVETalentModel*>(screen->getTalentList()->objectAtIndex(static_cast<unsigned>(i)));
    };
    EXPECT_EQ(talentAt(0)->getTalentType(), 1191);
    EXPECT_EQ(screen->talentCopies(0), 2);
    EXPECT_TRUE(screen->isTalentReady(0));
    EXPECT_EQ(talentAt(1)->getTalentType(), 1192);
    EXPECT_EQ(screen->talentCopies(1), 1);
    EXPECT_FALSE(screen->isTalentReady(1));
    // The unusable talent shows its grey copy, drawn through the game's one grey drawing.
    for (int i : {0, 1}) {
        sg::SGNode* cell = screen->gridCellForItem(nullptr, i, nullptr);
        ASSERT_NE(cell, nullptr);
        auto* grey = static_cast<sg::SGSprite*>(cell->getChildByTag(KVZoneBaseRoller::kGreyArtTag));
        EXPECT_EQ(grey->isVisible(), i == 1);
        EXPECT_EQ(cell->getChildByTag(KVZoneBaseRoller::kColourArtTag)->isVisible(), i == 0);
        ASSERT_NE(greydrawing::program(), nullptr);
        EXPECT_EQ(grey->getShaderProgram(), greydrawing::program());
    }

    ASSERT_TRUE(sgtest::pressGridPicture(screen->getTalentGrid(), 1, "talent 1", pressWay()));
    EXPECT_EQ(screen->getSelectedTalentIndex(), -1);
    EXPECT_EQ(screen->lastBark(), "This Talent requires its crew member to be assigned to a Bomber.");
    EXPECT_TRUE(screen->getDrawCardMenu()->isVisible());

    ASSERT_TRUE(sgtest::pressGridPicture(screen->getTalentGrid(), 0, "talent 0", pressWay()));
    EXPECT_EQ(screen->getSelectedTalentIndex(), 0);
    EXPECT_FALSE(screen->getDrawCardMenu()->isVisible());
    auto framed = [screen](int position) {
        sg::SGNode* menu = screen->getChildByTag(position);
        sg::SGNode* button = menu != nullptr ? menu->getChildByTag(position) : nullptr;
        sg::SGNode* frame = button != nullptr ? button->getChildByTag(KVZoneBaseRoller::kSelectorTag) : nullptr;
        return frame != nullptr && frame->isVisible();
    };
    for (unsigned i = 0; i < 5; ++i) {
        auto* card = static_cast<KVEExplorerResultModel*>(screen->getCardHand()->objectAtIndex(i));
        EXPECT_EQ(framed(static_cast<int>(i) + 1), card->getNumber() < 0) << "position " << i + 1;
    }
    ASSERT_TRUE(sgtest::pressGridPicture(screen->getTalentGrid(), 0, "talent 0", pressWay()));
    EXPECT_EQ(screen->getSelectedTalentIndex(), -1);
    EXPECT_TRUE(screen->getDrawCardMenu()->isVisible());
    for (int position = 1; position <= 5; ++position) {
        EXPECT_FALSE(framed(position));
    }
    // After a draw no talent can be selected.
    screen->setCardDrawn(true);
    ASSERT_TRUE(sgtest::pressGridPicture(screen->getTalentGrid(), 0, "talent 0", pressWay()));
    EXPECT_EQ(screen->getSelectedTalentIndex(), -1);
}

// The expedition's Hidden Loot button is marked exactly while the zone's
// stash holds cargo, with the hub's own mark.
TEST_F(ExploreScreenTest, HiddenLootIsMarkedOnlyOverAFilledStash)
{
    const int zone = landInWilderness(6);
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "cargo in the stash" : "empty stash");
        exec("DELETE FROM StashCargo;");
        if (filled) {
            exec("INSERT INTO StashCargo (mapZoneId, cargoTypeId, cargoCount) VALUES (" + std::to_string(zone) +
                 ", 1, 3);");
        }
        KVRegionMapScene* map = nullptr;
        KVZoneExplore* screen = openedOver(map);
        ASSERT_NE(screen, nullptr);
        sg::SGNode* loot = itemWithHover(screen, "Hidden Loot");
        ASSERT_NE(loot, nullptr);
        auto* mark = dynamic_cast<sg::SGSprite*>(loot->getChildByTag(88888));
        EXPECT_EQ(mark != nullptr, filled);
        if (mark != nullptr) {
            EXPECT_TRUE(sgtest::showsFrame(mark, "ui_hexmenu_warning_normal.png"));
        }
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// A talent's details opened with the right button on its cell dim the
// whole screen behind them, the factor panel's odds lines too, and close
// with a press of either button anywhere off the panel.
TEST_F(ExploreScreenTest, TheTalentDetailsCloseWithEitherButton)
{
    landInWilderness(6);
    addTalent(1191, 51, 12, 0, "Scout Ahead");
    exec("UPDATE data.Talent SET pngPath = 'talents/skill_explorer' WHERE talentType = 1191;");
    giveTalent(0, 1191);
    KVRegionMapScene* map = nullptr;
    KVZoneExplore* screen = openedOver(map);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getTalentCount(), 1);
    sg::SGNode* oddsLines[] = {screen->getRiskOddsLabel(), screen->getRewardOddsLabel()};
    sgtest::DrawnControl seen;
    for (sg::SGNode* odds : oddsLines) {
        // The lines scroll with the factors: the player drags each one in.
        sgtest::scrollIntoView(odds, pressWay(), true);
        ASSERT_TRUE(sgtest::findDrawn(odds, "an odds line", &seen));
    }
    for (const int kind : {sg::kSGTouchKindLeft, sg::kSGTouchKindRight}) {
        SCOPED_TRACE(kind == sg::kSGTouchKindRight ? "right button" : "left button");
        ASSERT_TRUE(pressIcon(screen->getTalentGrid(), "talents/skill_explorer_normal.png", sg::kSGTouchKindRight));
        tick(0.1f);
        sg::SGNode* catcher = screen->getChildByTag(KVZoneBaseRoller::kPanelCatcherTag);
        ASSERT_NE(catcher, nullptr) << "the details did not open";
        // The catcher draws after the factor panel's odds lines and over them.
        std::vector<sg::SGNode*> order;
        sgtest::drawOrder(director->getRunningScene(), order);
        const auto place = [&order](sg::SGNode* node) { return std::find(order.begin(), order.end(), node); };
        for (sg::SGNode* odds : oddsLines) {
            SCOPED_TRACE(static_cast<sg::SGLabelBMFont*>(odds)->getString());
            ASSERT_NE(place(odds), order.end());
            EXPECT_LT(place(odds), place(catcher)) << "the odds line draws over the dimming";
            // It reads through the faint veil, but the catcher over it takes
            // a press there.
            EXPECT_FALSE(sgtest::pressDrawn(odds, "an odds line")) << "the odds line stands clear of the catcher";
        }
        sg::SGArray* items = catcher->getChildren();
        ASSERT_TRUE(items != nullptr && items->count() == 1u);
        // A press off the panel, on the dimmed screen the catcher spreads.
        auto* item = static_cast<sg::SGNode*>(items->objectAtIndex(0));
        // The catcher shows the kit's veil as it stands, neither tinted nor
        // faded: a faint shade over the screen beside the panel, which never
        // whites it out or blacks it.
        auto* picture = dynamic_cast<sg::SGSprite*>(static_cast<sg::SGMenuItemSprite*>(item)->getNormalImage());
        ASSERT_NE(picture, nullptr);
        const sg::sgColor3B shade = picture->getDisplayedColor();
        EXPECT_EQ(shade.r + shade.g + shade.b, 3 * 255);
        EXPECT_EQ(picture->getDisplayedOpacity(), 255);
        const sg::SGPoint panelCorner = screen->convertToWorldSpace(screen->getTalentPanel()->boundingBox().origin);
        const int besideWidth = static_cast<int>(panelCorner.x);
        ASSERT_GT(besideWidth, 0) << "the panel leaves the screen's left side";
        const sgtest::WindowSizeView view(director);
        const sgtest::DrawnFrame dimmed = view.drawn([this] { redraw(); });
        catcher->setVisible(false);
        const sgtest::DrawnFrame bare = view.drawn([this] { redraw(); });
        catcher->setVisible(true);
        ASSERT_FALSE(dimmed.empty());
        const auto light = [besideWidth](const sgtest::DrawnFrame& drawn) {
            double sum = 0;
            for (int y = 0; y < drawn.height; ++y) {
                for (int x = 0; x < besideWidth && x < drawn.width; ++x) {
                    const sgtest::Pixel pixel = drawn.at(x, y);
                    sum += pixel[0] + pixel[1] + pixel[2];
                }
            }
            return sum;
        };
        ASSERT_GT(light(bare), 0.0) << "the screen beside the panel draws something to dim";
        const double kept = light(dimmed) / light(bare);
        EXPECT_GT(kept, 0.70) << "the screen beside the panel stays in sight";
        EXPECT_LT(kept, 0.95) << "the screen beside the panel is dimmed";
        const sg::SGPoint offPanel(40, 40);
        ASSERT_TRUE(item->isVisible() && item->boundingBox().containsPoint(catcher->convertToNodeSpace(offPanel)));
        ASSERT_FALSE(screen->getTalentPanel()->boundingBox().containsPoint(offPanel));
        clickAt(offPanel, kind);
        tick(0.1f);
        EXPECT_EQ(screen->getChildByTag(KVZoneBaseRoller::kPanelCatcherTag), nullptr);
        EXPECT_EQ(screen->getTalentPanel(), nullptr);
    }
}

// A pointer coming to rest on a talent opens its details with their lower
// left corner at the pointer's height, whether the talent stands in the
// grid's top row or lower down: the panel follows the pointer, not its
// mirror about the window's middle.
TEST_F(ExploreScreenTest, ARestOnATalentOpensItsDetailsAtThePointer)
{
    landInWilderness(6);
    for (int type = 1191; type <= 1196; ++type) {
        addTalent(type, 51, 12, 0, "Scout Ahead " + std::to_string(type));
        exec("UPDATE data.Talent SET pngPath = 'talents/skill_explorer' WHERE talentType = " + std::to_string(type) +
             ";");
        giveTalent(0, type);
    }
    KVRegionMapScene* map = nullptr;
    KVZoneExplore* screen = openedOver(map);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getTalentCount(), 6);
    KVEGridView* grid = screen->getTalentGrid();
    ASSERT_GE(grid->getColumns(), 1);
    const sg::SGSize window = director->getWinSize();
    // The first talent, and the first of the second row where it is drawn.
    std::vector<int> rested = {0};
    if (grid->getColumns() < 6) {
        rested.push_back(grid->getColumns());
    }
    sgtest::PlayerMouse mouse;
    for (const int item : rested) {
        SCOPED_TRACE("talent " + std::to_string(item));
        sg::extension::SGTableViewCell* row = grid->cellAtIndex(static_cast<unsigned>(item / grid->getColumns()));
        ASSERT_NE(row, nullptr);
        sg::SGNode* cell = row->getChildByTag(KVEGridView::kColumnTag + item % grid->getColumns());
        sgtest::DrawnControl seen;
        ASSERT_TRUE(sgtest::findDrawnIcon(cell, "talents/skill_explorer_normal.png", &seen));
        mouse.restAt(seen.point);
        sg::SGNode* panel = screen->getTalentPanel();
        ASSERT_NE(panel, nullptr) << "the rest opened no details";
        const sg::SGPoint corner = screen->convertToWorldSpace(panel->getPosition());
        EXPECT_NEAR(corner.y, seen.point.y, 1.0f) << "the panel stands at the pointer's height";
        const float width = panel->getContentSize().width;
        if (seen.point.x + width > window.width) {
            EXPECT_NEAR(corner.x, window.width - width - 50.0f, 1.0f) << "pulled in short of the right edge";
        } else {
            EXPECT_NEAR(corner.x, seen.point.x, 1.0f);
        }
        mouse.moveTo(sg::SGPoint(20.0f, 20.0f));
        mouse.pass(sgtest::PlayerMouse::kRestMs);
        EXPECT_EQ(screen->getTalentPanel(), nullptr) << "leaving the talent takes its details away";
    }
}

// A wing talent's details end with the line that names its craft, with the
// article its name asks for, written beside the small-craft icon and inside
// the panel.
TEST_F(ExploreScreenTest, AWingTalentsDetailsNameItsCraftBesideTheSmallCraftIcon)
{
    landInWilderness(6);
    addTalent(1192, 51, 13, 1, "Wing Survey");
    exec("UPDATE data.Talent SET pngPath = 'talents/skill_explorer' WHERE talentType = 1192;");
    giveTalent(0, 1192);
    KVRegionMapScene* map = nullptr;
    KVZoneExplore* screen = openedOver(map);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getTalentCount(), 1);
    ASSERT_TRUE(pressIcon(screen->getTalentGrid(), "talents/skill_explorer_normal.png", sg::kSGTouchKindRight));
    tick(0.1f);
    sg::SGNode* panel = screen->getTalentPanel();
    ASSERT_NE(panel, nullptr) << "the details did not open";
    sg::SGNode* icon = nullptr;
    sg::SGLabelBMFont* craft = nullptr;
    sg::SGArray* children = panel->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        auto* node = static_cast<sg::SGNode*>(children->objectAtIndex(i));
        if (sgtest::showsFrame(node, "icon_prop_smallcraft.png")) {
            icon = node;
        }
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
        if (label != nullptr && std::string(label->getString()).find("assigned to an Interdictor.") != std::string::npos) {
            craft = label;
        }
    }
    ASSERT_NE(craft, nullptr);
    ASSERT_NE(icon, nullptr) << "the craft line has no small-craft icon";
    EXPECT_TRUE(icon->isVisible());
    const sg::SGRect iconBox = icon->boundingBox();
    const sg::SGRect textBox = craft->boundingBox();
    const sg::SGSize size = panel->getContentSize();
    // The icon stands at the line's start, level with its first letters.
    EXPECT_LE(iconBox.getMaxX(), textBox.getMinX());
    EXPECT_FLOAT_EQ(iconBox.getMaxY(), textBox.getMaxY());
    for (const sg::SGRect& box : {iconBox, textBox}) {
        EXPECT_GE(box.getMinX(), 0.0f);
        EXPECT_LE(box.getMaxX(), size.width);
        EXPECT_GE(box.getMinY(), 0.0f);
        EXPECT_LE(box.getMaxY(), size.height);
    }
}

// A talent spent on a risk card empties it, is used for the turn, and the
// card then drawn is never the emptied one; a talent on a reward card does
// nothing.
TEST_F(ExploreScreenTest, ATalentEmptiesARiskCardThatIsThenNeverDrawn)
{
    const int zone = landInWilderness(6);
    addTalent(1191, 51, 12, 0, "Scout Ahead");
    giveTalent(0, 1191);
    KVRegionMapScene* map = nullptr;
    KVZoneExplore* screen = openedOver(map);
    ASSERT_NE(screen, nullptr);
    std::vector<int> drawn;
    KVZoneExplore::setCardResolver([&drawn](KVZoneExplore*, int position) { drawn.push_back(position); });
    int risk = 0;
    int reward = 0;
    for (unsigned i = 0; i < 5; ++i) {
        auto* card = static_cast<KVEExplorerResultModel*>(screen->getCardHand()->objectAtIndex(i));
        (card->getNumber() < 0 ? risk : reward) = static_cast<int>(i) + 1;
    }
    ASSERT_NE(risk, 0) << "a hand holds two risk cards";
    ASSERT_TRUE(sgtest::pressGridPicture(screen->getTalentGrid(), 0, "talent 0", pressWay()));
    auto buttonAt = [screen](int position) { return screen->getChildByTag(position)->getChildByTag(position); };
    if (reward != 0) {
        ASSERT_TRUE(pressDrawn(buttonAt(reward), "the reward card"));
        EXPECT_TRUE(drawn.empty());
        EXPECT_EQ(usedTurnOf(1191), 0);
    }
    ASSERT_TRUE(pressDrawn(buttonAt(risk), "the risk card"));
    EXPECT_EQ(screen->getPendingHand()->slotId(risk), 0);
    EXPECT_EQ(screen->getRemovedCardPosition(), risk);
    EXPECT_EQ(usedTurnOf(1191), 400);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NE(drawn[0], risk);
    EXPECT_TRUE(screen->isCardDrawn());
    // The stored row is left as it was dealt.
    EXPECT_NE(storedHand(zone)[static_cast<std::size_t>(risk - 1)], 0);
}

// The action key draws before a draw and takes the way on after it; nothing
// acts while an overlay is open, and the back key then only closes it.
// The page keys and the wheel move the factors' panel a hundred points a
// step, within its ends.
TEST_F(ExploreScreenTest, PageKeysAndTheWheelMoveTheFactorsAHundredPoints)
{
    landInWilderness(6);
    KVRegionMapScene* map = nullptr;
    KVZoneExplore* screen = openedOver(map);
    ASSERT_NE(screen, nullptr);
    SGScrollViewHover* view = screen->getScrollView();
    ASSERT_NE(view, nullptr);
    const float top = view->getContentOffset().y;
    ASSERT_LT(top, -100.0f) << "the factors run past one step of the view";
    ASSERT_GT(top, -200.0f) << "and stop short of two, so that the second step meets the end";
    const struct {
        int key;
        float expected;
    } steps[] = {{287, top}, {34, top + 100}, {288, 0}, {33, -100}, {287, top}, {65, top}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        releaseKey(step.key);
        EXPECT_FLOAT_EQ(view->getContentOffset().y, step.expected);
    }
}

TEST_F(ExploreScreenTest, TheActionKeyAndTheOverlays)
{
    landInWilderness(6);
    KVRegionMapScene* map = nullptr;
    KVZoneExplore* screen = openedOver(map);
    ASSERT_NE(screen, nullptr);
    // A drawn card ends as a played card's result ends: the screen takes
    // input again.
    std::vector<int> drawn;
    KVZoneExplore::setCardResolver([&drawn](KVZoneExplore* played, int position) {
        drawn.push_back(position);
        played->afterCardShown();
    });
    std::vector<statusoverlay::List> lists;
    statusoverlay::setMaker([&lists](statusoverlay::List list, KVRegionMap*, KVMapOverlayDelegate*) -> sg::SGNode* {
        lists.push_back(list);
        return sg::SGNode::create();
    });
    constexpr int kSpace = 32;
    constexpr int kKeyR = 82;
    map->keyBindings[kSpace] = 6001;
    map->keyBindings[kKeyR] = 6005;

    ASSERT_TRUE(strikeKey(kKeyR));
    ASSERT_TRUE(screen->isOverlayOpen());
    EXPECT_EQ(lists.size(), 1u);
    EXPECT_FALSE(screen->getContentLayer()->isVisible());
    ASSERT_TRUE(strikeKey(kSpace));
    ASSERT_TRUE(strikeKey(kKeyR));
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(lists.size(), 1u);
    pressBack();
    EXPECT_FALSE(screen->isOverlayOpen());
    EXPECT_TRUE(screen->getContentLayer()->isVisible());
    EXPECT_EQ(dynamic_cast<KVZoneExplore*>(topScreen()), screen) << "the back key only closed the list";

    ASSERT_TRUE(strikeKey(kSpace));
    EXPECT_EQ(drawn.size(), 1u);
    // After the draw the key takes the way on: Repeat deals a fresh screen.
    ASSERT_TRUE(strikeKey(kSpace));
    EXPECT_TRUE(screen->isProceedStarted());
    ASSERT_TRUE(strikeKey(kSpace));
    EXPECT_EQ(drawn.size(), 1u);
    statusoverlay::setMaker(nullptr);
}

// Consult Officers on a card screen takes the officers' word: the mark on
// the HUD's Consult button goes out.
TEST_F(ExploreScreenTest, ConsultPutsOutTheConsultMark)
{
    landInWilderness(6);
    KVRegionMapScene* map = nullptr;
    KVZoneExplore* screen = openedOver(map);
    ASSERT_NE(screen, nullptr);
    KVRegionMapHudEverywhere* hud = screen->getHud();
    ASSERT_NE(hud, nullptr);
    hud->setConsultMarker(true);
    ASSERT_TRUE(hud->getConsultMarker() != nullptr && hud->getConsultMarker()->isVisible());
    ASSERT_TRUE(sgtest::pressDrawn(hud->getHexButton(5), "Consult Officers"));
    tick(0.1f);
    EXPECT_TRUE(screen->isOverlayOpen());
    EXPECT_FALSE(hud->hasConsultMarker());
    EXPECT_FALSE(hud->getConsultMarker()->isVisible());
}

// A mission whose expedition step waits in this zone, abandoned from the list
// the card screen lays over itself, costs standing with the zone's faction and
// waits no more: once the list is closed the header shows the standing the
// save holds and the Missions button no longer marks a step.
TEST_F(ExploreScreenTest, AMissionAbandonedOverTheCardScreenLeavesItsHeaderAndMarkAsTheSave)
{
    const int zone = landInWilderness(6);
    setRep(3, 40);
    exec("INSERT INTO GameMission (_id, contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
         "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
         "requiresPrisoner, requiresPackage) VALUES (1, 0, 3, 380, 1400, " + std::to_string(zone) +
         ", 950, 0, 0, 'Dull Errand', '', 0, 0, 0, 0, 0);");
    exec("INSERT INTO GameMissionStep (missionId, missionActionId, mapZoneId, characterKnows, stepTitle) VALUES "
         "(1, 17, " + std::to_string(zone) + ", 2, 'Survey the surface');");
    statuslists::registerListMaker();
    KVRegionMapScene* map = nullptr;
    KVZoneExplore* screen = openedOver(map);
    ASSERT_NE(screen, nullptr);
    KVRegionMapHudEverywhere* hud = screen->getHud();
    ASSERT_NE(hud, nullptr);
    auto* rep = dynamic_cast<sg::SGLabelBMFont*>(
        hud->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kHeaderReputationTag));
    ASSERT_NE(rep, nullptr);
    ASSERT_EQ(std::string(rep->getString()), "+40");
    ASSERT_NE(hud->getMissionsHighlight(), nullptr);
    ASSERT_TRUE(hud->getMissionsHighlight()->isVisible()) << "the step waits here";

    ASSERT_TRUE(sgtest::pressDrawn(hud->getHexButton(0), "Current Missions"));
    tick(0.5f);
    auto* list = dynamic_cast<KVStatusMissionList*>(screen->getChildByTag(KVZoneBaseRoller::kOverlayTag));
    ASSERT_NE(list, nullptr);
    if (list->getSelectedIndex() != 0) {
        ASSERT_TRUE(sgtest::pressRow(list->getTableView(), 0, pressWay()));
        tick(0.5f);
    }
    ASSERT_TRUE(pressIcon(list, "btn_table9_actiondrop_normal.png"));
    tick(0.5f);
    ASSERT_TRUE(pressIcon(list, "btn_cancelmission_normal.png"));
    tick(0.5f);
    ASSERT_TRUE(pressIcon(list, "btn_yes_normal.png"));
    tick(0.5f);
    ASSERT_EQ(sql("SELECT COUNT(*) FROM GameMission;"), 0) << "abandoned";
    const int standing = sql("SELECT rep FROM CharacterRank WHERE factionId = 3;");
    ASSERT_LT(standing, 40) << "a black mark with the faction";
    pressBack();
    tick(0.5f);
    ASSERT_FALSE(screen->isOverlayOpen());
    EXPECT_EQ(std::string(rep->getString()), hudbar::signedFigure(standing));
    EXPECT_FALSE(hud->getMissionsHighlight()->isVisible()) << "no step waits here any more";
    EXPECT_FALSE(screen->getMissionStepWaiting());
}

// The Ship Status key on a card screen opens the ship status with one
// click, not two.
TEST_F(ExploreScreenTest, TheShipStatusKeyClicksOnce)
{
    landInWilderness(6);
    KVRegionMapScene* map = nullptr;
    KVZoneExplore* screen = openedOver(map);
    ASSERT_NE(screen, nullptr);
    constexpr int kKeyS = 83;
    map->keyBindings[kKeyS] = 6011;
    clearPlayedEffects();
    typeKey(kKeyS);
    tick(0.1f);
    EXPECT_EQ(std::count(playedEffects().begin(), playedEffects().end(), 1), 1);
}

// The panel's Ship Status button, pressed where it is drawn, pushes the Ship
// Status over the card screen with one click, as the key does.
TEST_F(ExploreScreenTest, TheShipStatusButtonOpensTheShipStatusOnTop)
{
    landInWilderness(6);
    KVRegionMapScene* map = nullptr;
    KVZoneExplore* screen = openedOver(map);
    ASSERT_NE(screen, nullptr);
    int made = 0;
    KVStatusScreens::setMaker(KVStatusScreens::Screen::ShipStatus, [&made](KVRegionMap*) -> sg::SGNode* {
        ++made;
        return sg::SGLayer::create();
    });
    sg::SGScene* cards = director->getRunningScene();
    const unsigned below = director->getSceneStackCount();
    clearPlayedEffects();
    ASSERT_TRUE(sgtest::pressIcon(screen, "btn_main_status_normal.png"));
    tick(0.5f);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(std::count(playedEffects().begin(), playedEffects().end(), 1), 1);
    EXPECT_EQ(director->getSceneStackCount(), below + 1) << "pushed over the card screen";
    EXPECT_NE(director->getRunningScene(), cards);
    director->popScene();
    tick(0.5f);
    KVStatusScreens::setMaker(KVStatusScreens::Screen::ShipStatus, nullptr);
}

// A skill test rolls the crew's dice against the opposition; a failure is
// rescued by one ready talent of the skill, which is then used for the
// turn, and a second failure on the turn is not.
TEST_F(ExploreScreenTest, SkillSavesAndTheirRescuingTalents)
{
    landInWilderness(6);
    addTalent(1194, 26, 5, 0, "Pathfinder");
    giveTalent(0, 1194);
    KVRegionMapScene* map = nullptr;
    KVZoneExplore* screen = openedOver(map);
    ASSERT_NE(screen, nullptr);
    auto lastLine = [screen]() {
        sg::SGArray* labels = screen->getResultLabels();
        return std::string(static_cast<sg::SGLabelBMFont*>(labels->lastObject())->getString());
    };
    setRandomState(99);
    EXPECT_TRUE(sgtest::inCallersStep(*databases().save->getDb(), [&] { return screen->rollSkillSave(17, 4, 400); }));
    EXPECT_EQ(lastLine(), "Pathfinder Talent allows us to pass an Explore + Wisdom test.");
    EXPECT_EQ(usedTurnOf(1194), 400);
    EXPECT_FALSE(sgtest::inCallersStep(*databases().save->getDb(), [&] { return screen->rollSkillSave(17, 4, 400); }));
    EXPECT_EQ(lastLine(), "We failed an Explore + Wisdom test.");
    // Gunnery is never rescued.
    EXPECT_FALSE(sgtest::inCallersStep(*databases().save->getDb(), [&] { return screen->rollSkillSave(9, 4, 400); }));
    EXPECT_EQ(screen->getResultLabels()->count(), 6u);
}

// The dice line of a skill test tells what is rolled against what and
// always wears the plain mark; the verdict's line after it wears the
// approving mark over a pass and the warning over a failure.
TEST_F(ExploreScreenTest, TheDiceLineWearsThePlainMarkAndTheVerdictItsOwn)
{
    landInWilderness(6);
    KVRegionMapScene* map = nullptr;
    KVZoneExplore* screen = openedOver(map);
    ASSERT_NE(screen, nullptr);
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    sg::SGSpriteFrame* good = frames->spriteFrameByName("icon_event_good.png");
    sg::SGSpriteFrame* warning = frames->spriteFrameByName("icon_event_warning.png");
    ASSERT_NE(good, nullptr);
    ASSERT_NE(warning, nullptr);
    bool sawPass = false;
    bool sawFail = false;
    for (uint32_t seed = 1; seed <= 200 && !(sawPass && sawFail); ++seed) {
        setRandomState(seed);
        // Gunnery is never rescued: the dice alone decide.
        const bool passed =
            sgtest::inCallersStep(*databases().save->getDb(), [&] { return screen->rollSkillSave(9, 4, 0); });
        sg::SGArray* labels = screen->getResultLabels();
        sg::SGArray* icons = screen->getResultIcons();
        ASSERT_EQ(labels->count(), icons->count());
        ASSERT_GE(labels->count(), 2u);
        const unsigned int dice = labels->count() - 2;
        const std::string line = static_cast<sg::SGLabelBMFont*>(labels->objectAtIndex(dice))->getString();
        ASSERT_EQ(line.rfind("[Skill Save] Rolled our Skill", 0), 0u) << line;
        auto* icon = static_cast<sg::SGSprite*>(icons->objectAtIndex(dice));
        EXPECT_TRUE(icon->isFrameDisplayed(good)) << "seed " << seed << ", passed " << passed;
        auto* verdict = static_cast<sg::SGSprite*>(icons->objectAtIndex(dice + 1));
        EXPECT_TRUE(verdict->isFrameDisplayed(passed ? good : warning)) << "seed " << seed << ", passed " << passed;
        sawPass = sawPass || passed;
        sawFail = sawFail || !passed;
    }
    EXPECT_TRUE(sawPass);
    EXPECT_TRUE(sawFail);
}

// A story a card found plays once the card's result is shown, with the
// standing of faction 0; the card's step keeps it due in the save with that
// faction. Its own step refused, or the program ending before it played, the
// game made again plays it on the map once, with the same standing: a story
// that asks for a standing the quadrant's faction lacks still plays. Its
// test, which counts score 121 (requirement code 109), runs once in all.
TEST_F(ExploreScreenTest, AStoryACardFoundPlaysOnceWhenTheGameIsMadeAgainBeforeIt)
{
    // A word of 400 credits for a standing of at least -10: faction 0's (0)
    // gives it, the quadrant's (faction 6, at -30) does not.
    constexpr int kFoundBlock = 9961;
    const auto dataRow = [this](const std::string& text) { databases().data->getDb()->execDML(text.c_str()); };
    dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM Block2 WHERE _id = 22;");
    dataRow("UPDATE fixture SET _id = " + std::to_string(kFoundBlock) +
            ", eventType = 'Event', eventId = 0, postGold = 400, preDialogId = 0, preFactionRep = -10, "
            "preCode1 = 109, preCodeArg1 = 0;");
    dataRow("INSERT INTO Block2 SELECT * FROM fixture; DROP TABLE fixture;");
    setRep(6, -30);
    const auto money = [this] { return sql("SELECT money FROM GameData;"); };
    landInWilderness(6, 6);
    KVZoneExplore::setCardResolver([](KVZoneExplore* shown, int position) {
        KVExploreResolution(shown, position).run();
        shown->setPendingBlockId(kFoundBlock);
    });
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "the story's step refused" : "the program ends before the story plays");
        exec("DELETE FROM GameBlockDue; DELETE FROM GameScore WHERE scoreType = 121;");
        KVRegionMapScene* map = nullptr;
        KVZoneExplore* screen = openedOver(map);
        ASSERT_NE(screen, nullptr);
        sgtest::ReleaseRefusal refusal;
        refusal.name = "story_block";
        CppSQLite3DB* save = databases().save->getDb();
        if (refused) {
            refusal.watch(save->handle());
        }
        ASSERT_GT(screen->getDrawCardMenu()->getChildrenCount(), 0u);
        ASSERT_TRUE(sgtest::pressDrawn(
            static_cast<sg::SGNode*>(screen->getDrawCardMenu()->getChildren()->objectAtIndex(0)), "Draw Card"));
        const int afterCard = money();
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue WHERE blockId = " + std::to_string(kFoundBlock) + ";"), 1)
            << "the card keeps its story due";
        if (refused) {
            for (int i = 0; i < 80 && refusal.refused == 0; ++i) {
                tick(0.1f);
            }
            sgtest::ReleaseRefusal::unwatch(save->handle());
            ASSERT_EQ(refusal.refused, 1) << "the save refused the story";
            EXPECT_EQ(money(), afterCard) << "nothing of the story holds";
            tick(0.1f);
            KVRegionMapScene* again = mapInPlay();
            ASSERT_NE(again, map) << "the game is made again";
            ASSERT_TRUE(closeUndoneBox());
        } else {
            // The program ends: what it committed is loaded again.
            map->commitSaveTransaction();
            director->popToRootScene();
            tick(0.2f);
            scene->removeAllChildrenWithCleanup(true);
            exec("ROLLBACK; BEGIN;");
            ASSERT_NE(openOwnMap(), nullptr);
        }
        for (int i = 0; i < 60 && money() == afterCard; ++i) {
            tick(0.1f);
        }
        EXPECT_EQ(money(), afterCard + 400) << "the map made again plays the story";
        tick(2.0f);
        EXPECT_EQ(money(), afterCard + 400) << "once";
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 0);
        EXPECT_EQ(sql("SELECT IFNULL(MAX(scoreValue), 0) FROM GameScore WHERE scoreType = 121;"), 1)
            << "the story was tested once";
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
    }
}

}  // namespace
