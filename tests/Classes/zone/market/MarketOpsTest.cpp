#include <gtest/gtest.h>

#include "services/KVSoundEffects.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/hud/HudHeaderReading.h"
#include "hud/KVHudBarRules.h"
#include "Classes/hud/RecordingBarkBox.h"
#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "base/SGRandom.h"
#include "cards/KVStatusOverlays.h"
#include "db/gamedb/CCGGameDb.h"
#include "hud/KVHudBarkBox.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "rules/KVRandom.h"
#include "services/KVBlackMarketScreens.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVZoneHubOpener.h"
#include "sprites/SGSpriteFrameCache.h"
#include "story/KVBlockPlayer.h"
#include "support/SGPressGrid.h"
#include "ui/KVLayer.h"
#include "zone/KVZone.h"
#include "zone/KVZoneRules.h"
#include "zone/market/KVZoneMarketOps.h"

namespace {

// Stands where the contact's screen will: it records what the black market
// tells it through its screen hook.
class RecordingSponsor : public KVLayer {
public:
    static RecordingSponsor* create()
    {
        auto* sponsor = new RecordingSponsor();
        sponsor->init();
        sponsor->autorelease();
        return sponsor;
    }
    void screenHook(int code, int value) override { messages.emplace_back(code, value); }
    // The value of the one message of the code; 0 when there is none, and a
    // failure when it came more than once.
    int valueOf(int code) const
    {
        int found = 0;
        int n = 0;
        for (const auto& [c, v] : messages) {
            if (c == code) {
                found = v;
                ++n;
            }
        }
        EXPECT_LE(n, 1) << "code " << code;
        return found;
    }
    bool heard(int code) const
    {
        for (const auto& m : messages) {
            if (m.first == code) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::pair<int, int>> messages;
};

constexpr int kMarketTestStart = 400;
constexpr int kMarketTestFaction = 3;

class MarketOpsTest : public maptest::RegionMapSaveTest {
public:
    using maptest::RegionMapSaveTest::ship;
    using maptest::RegionMapSaveTest::sql;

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
        resetSave();
    }
    void TearDown() override
    {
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
        statusoverlay::setMaker(nullptr);
        if (!IsSkipped()) {
            exec("DROP TRIGGER IF EXISTS market_fault;");
        }
        RegionMapSaveTest::TearDown();
    }

    void resetSave()
    {
        exec("UPDATE GameData SET money = 5000, turn = " + std::to_string(kMarketTestStart) + ";");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; DELETE FROM "
             "GameCharacter; DELETE FROM Character; DELETE FROM GameTalent; DELETE FROM GameCharacterTrait; "
             "DELETE FROM GameExplorerPending; DELETE FROM GameScore; DELETE FROM GameCombatPending; "
             "DELETE FROM GameRecord; DELETE FROM ShipCargo; DELETE FROM GameGear; DELETE FROM CaptainsLog;");
    }

    // A zone of world 1 of the faction where the ship is landed, with a crew
    // of `crew` (the first is the captain).
    int landInZone(int crew, int military = 5)
    {
        const int zone = addZone(1, 9, kMarketTestFaction, 0, 0, 0, 2, 4);
        exec("UPDATE map.MapZone SET richnessRating = 5, dangerRating = 4, govRating = 4, lawType = 5, "
             "militaryRating = " +
             std::to_string(military) + " WHERE _id = " + std::to_string(zone) + ";");
        exec("DELETE FROM GameState WHERE stateType = 48;");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        exec("INSERT INTO GameZoneState (mapZoneId, createdTurn, zoneSpice, zoneRecruits, zoneDoctor, explorerRuns) "
             "VALUES (" + std::to_string(zone) + ", " + std::to_string(kMarketTestStart) + ", 1, 1, 1, 3);");
        for (int i = 0; i < crew; ++i) {
            // The captain is character 1.
            exec(std::string("INSERT INTO Character (") + (i == 0 ? "_id, " : "") +
                 "characterId, health, spirit, experience, level, status) VALUES (" + (i == 0 ? "1, " : "") +
                 "1, 80, 40, 0, 1, 0);");
            const std::string id = std::to_string(sql("SELECT MAX(_id) FROM Character;"));
            exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, storyCharacterId, displayName, "
                 "attQuickness, attStrength, attFortitude, attWisdom, attCharisma, attResilience, payRate, payTurn, "
                 "jobType, createdTurn, factionId) VALUES (" +
                 id + ", " + std::to_string(ship) + ", " + (i == 0 ? "1" : "3") + ", 0, 'Hand " + id +
                 "', 12, 12, 12, 9, 5, 12, 10, 400, 1, 100, 2);");
        }
        return zone;
    }
    // A stored black-market hand of five copies of the card.
    void storeHand(int zone, int card, int expires = kMarketTestStart + 500)
    {
        const std::string c = std::to_string(card);
        exec("INSERT INTO GameExplorerPending (mapZoneId, pendingType, turnExpires, slot1Id, slot2Id, slot3Id, "
             "slot4Id, slot5Id) VALUES (" +
             std::to_string(zone) + ", 2, " + std::to_string(expires) + ", " + c + ", " + c + ", " + c + ", " + c +
             ", " + c + ");");
    }
    void giveTalent(int talentType, int holder = 0)
    {
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
             (holder > 0 ? std::to_string(holder) : std::string("(SELECT MAX(_id) FROM GameCharacter)")) + ", " +
             std::to_string(talentType) + ", 1, 0);");
    }
    sg::SGNode* topScreen()
    {
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0 ? static_cast<sg::SGNode*>(children->objectAtIndex(0))
                                                            : nullptr;
    }
    // The hub through the map, the contact's screen over it, and the black
    // market opened from there as the contact's service opens it.
    KVZoneMarketOps* openMarket(int serviceLevel)
    {
        KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map == nullptr) {
            return nullptr;
        }
        map->setHud(&hud);
        scene->addChild(map);
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        map->returnToLandingZone();
        hub = waitFor<KVZone>();
        if (hub == nullptr) {
            ADD_FAILURE() << "no hub";
            return nullptr;
        }
        tick(0.5f);
        sponsor = RecordingSponsor::create();
        sg::SGScene* contactScene = sg::SGScene::create();
        contactScene->addChild(sponsor);
        director->pushScene(contactScene);
        tick(0.2f);
        if (!openBlackMarketAccess(sponsor, hub, -1, serviceLevel, hub->getRegionMap())) {
            ADD_FAILURE() << "the black market did not open";
            return nullptr;
        }
        KVZoneMarketOps* screen = waitFor<KVZoneMarketOps>();
        if (screen != nullptr) {
            tick(1.0f);
        }
        return screen;
    }
    void touchMenu(sg::SGMenu* menu)
    {
        ASSERT_NE(menu, nullptr);
        sg::SGArray* items = menu->getChildren();
        ASSERT_TRUE(items != nullptr && items->count() > 0);
        clickNode(static_cast<sg::SGNode*>(items->objectAtIndex(0)));
    }
    void touchDrawCard(KVZoneMarketOps* screen)
    {
        touchMenu(screen->getDrawCardMenu());
        for (int i = 0; i < 80; ++i) {
            tick(0.1f);
        }
    }
    static std::vector<std::string> resultLines(KVZoneMarketOps* screen)
    {
        std::vector<std::string> lines;
        sg::SGArray* labels = screen->getResultLabels();
        for (unsigned i = 0; labels != nullptr && i < labels->count(); ++i) {
            lines.push_back(static_cast<sg::SGLabelBMFont*>(labels->objectAtIndex(i))->getString());
        }
        return lines;
    }
    static bool anyLineHas(const std::vector<std::string>& lines, const std::string& part)
    {
        for (const std::string& l : lines) {
            if (l.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    void closeAll()
    {
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
        hub = nullptr;
        sponsor = nullptr;
    }

public:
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
    int score(int type)
    {
        return sql("SELECT IFNULL(SUM(scoreValue), 0) FROM GameScore WHERE scoreType = " + std::to_string(type) + ";");
    }
    int turn() { return sql("SELECT turn FROM GameData;"); }

    std::vector<hudtest::RecordingBarkBox*> boxes;
    KVZone* hub = nullptr;
    RecordingSponsor* sponsor = nullptr;
};

bool between(int value, int low, int high) { return value >= low && value <= high; }

// The card at the first place of the screen's hand.
int firstCard(KVZoneMarketOps* screen)
{
    return static_cast<KVEExplorerResultModel*>(screen->getCardHand()->objectAtIndex(0))->getId();
}

// Every card, forced through a stored hand and played with a fixed seed: the
// common writes (the attempt's turns, the hand gone, committed) and the
// card's own rows and reports to the contact.
TEST_F(MarketOpsTest, EveryCardTakesItsEffect)
{
    using Check = std::function<void(MarketOpsTest&, KVZoneMarketOps*, const RecordingSponsor&,
                                     const std::vector<std::string>&)>;
    struct Case {
        int card;
        Check check;
        // Changes to the landed crew before the market opens.
        std::function<void()> before = nullptr;
    };
    const auto tier = [](int expected, int influenceLow, int influenceHigh) -> Check {
        return [=](MarketOpsTest&, KVZoneMarketOps* s, const RecordingSponsor& r, const std::vector<std::string>& l) {
            EXPECT_EQ(s->getGrantedTier(), expected);
            EXPECT_EQ(r.valueOf(KVZoneMarketOps::kTierMessage), expected);
            EXPECT_TRUE(between(r.valueOf(KVZoneMarketOps::kInfluenceMessage), influenceLow, influenceHigh));
            EXPECT_TRUE(anyLineHas(l, "Under the cover of secrecy"));
        };
    };
    const auto fight = [](int ai, int personal) -> Check {
        return [=](MarketOpsTest& t, KVZoneMarketOps* s, const RecordingSponsor& r, const std::vector<std::string>&) {
            ASSERT_NE(s->getPendingCombatId(), -1);
            const std::string id = std::to_string(s->getPendingCombatId());
            EXPECT_EQ(t.sql("SELECT combatType FROM GameCombatPending WHERE _id = " + id + ";"), 2);
            EXPECT_EQ(t.sql("SELECT aiType FROM GameCombatPending WHERE _id = " + id + ";"), ai);
            EXPECT_EQ(t.sql("SELECT combatTurn FROM GameCombatPending WHERE _id = " + id + ";"), 1);
            EXPECT_EQ(t.score(19), 1);
            EXPECT_EQ(r.valueOf(KVZoneMarketOps::kPersonalRepMessage), -personal);
            EXPECT_FALSE(r.heard(KVZoneMarketOps::kTierMessage));
        };
    };
    const auto testOutcome = [](const char* failure) -> Check {
        return [=](MarketOpsTest&, KVZoneMarketOps* s, const RecordingSponsor& r, const std::vector<std::string>& l) {
            EXPECT_TRUE(anyLineHas(l, "[Skill Save]"));
            if (s->getGrantedTier() != -1) {
                EXPECT_TRUE(between(s->getGrantedTier(), 1, 3));
                EXPECT_EQ(r.valueOf(KVZoneMarketOps::kTierMessage), s->getGrantedTier());
            } else {
                EXPECT_TRUE(anyLineHas(l, failure)) << failure;
            }
        };
    };
    const Case cases[] = {
        {1, tier(1, 0, 0)},
        {2, tier(2, 0, 0)},
        {3, tier(3, 0, 0)},
        {4, tier(4, 0, 0)},
        {5, tier(1, 1, 3)},
        {24, tier(2, 2, 4)},
        {25, tier(3, 2, 4)},
        {26, tier(4, 3, 6)},
        {6, [](MarketOpsTest&, KVZoneMarketOps*, const RecordingSponsor&, const std::vector<std::string>& l) {
             EXPECT_TRUE(anyLineHas(l, "We learned a new Rumor: ") || anyLineHas(l, "turned cold"));
             EXPECT_TRUE(anyLineHas(l, "while trying to reach the illegal trading house"));
         }},
        {7, [](MarketOpsTest&, KVZoneMarketOps*, const RecordingSponsor&, const std::vector<std::string>& l) {
             EXPECT_TRUE(anyLineHas(l, "important introduction") || anyLineHas(l, "It turned out to be nothing"));
         }},
        {8, [](MarketOpsTest& t, KVZoneMarketOps*, const RecordingSponsor&, const std::vector<std::string>& l) {
             EXPECT_EQ(t.sql("SELECT COUNT(*) FROM GameRecord WHERE planetId = 9001 AND recordCount BETWEEN 1 AND 3;"),
                       1);
             EXPECT_TRUE(anyLineHas(l, "Records detailing"));
         }},
        {9, [](MarketOpsTest&, KVZoneMarketOps* s, const RecordingSponsor& r, const std::vector<std::string>& l) {
             EXPECT_TRUE(between(-r.valueOf(KVZoneMarketOps::kFactionRepMessage), 2, 4));
             EXPECT_EQ(r.valueOf(KVZoneMarketOps::kPersonalRepMessage), -2);
             EXPECT_EQ(s->getGrantedTier(), -1);
             EXPECT_TRUE(anyLineHas(l, "Rep with the"));
         }},
        {10, [](MarketOpsTest&, KVZoneMarketOps*, const RecordingSponsor& r, const std::vector<std::string>& l) {
             EXPECT_TRUE(between(-r.valueOf(KVZoneMarketOps::kInfluenceMessage), 2, 4));
             EXPECT_EQ(r.valueOf(KVZoneMarketOps::kPersonalRepMessage), -2);
             EXPECT_TRUE(anyLineHas(l, "Our underworld blunders have cost our sponsoring contact up to"));
         }},
        {11, testOutcome("disputed our right to entry")},
        {12, testOutcome("Faction")},
        {13, testOutcome("started a scuffle")},
        {14, testOutcome("thieves")},
        {15, [](MarketOpsTest& t, KVZoneMarketOps*, const RecordingSponsor&, const std::vector<std::string>& l) {
             EXPECT_TRUE(anyLineHas(l, "has died during an attempted smuggling run."));
             EXPECT_TRUE(anyLineHas(l, "a senseless killing claims one of your crew"));
             // One of the crew, never the captain.
             EXPECT_EQ(t.sql("SELECT COUNT(*) FROM GameCharacter WHERE gameShipId = " + std::to_string(t.ship) + ";"),
                       5);
             EXPECT_EQ(t.sql("SELECT COUNT(*) FROM GameCharacter WHERE gameCharacterId = 1;"), 1);
         }},
        {16, [](MarketOpsTest& t, KVZoneMarketOps*, const RecordingSponsor& r, const std::vector<std::string>& l) {
             EXPECT_TRUE(between(t.sql("SELECT health FROM Character WHERE _id = 1;"), 80 - 39, 80 - 20));
             EXPECT_TRUE(anyLineHas(l, "the Captain suffers"));
             EXPECT_EQ(r.valueOf(KVZoneMarketOps::kPersonalRepMessage), -1);
         }},
        // A brawl never kills: a captain of 5 health is left with 1.
        {16,
         [](MarketOpsTest& t, KVZoneMarketOps*, const RecordingSponsor&, const std::vector<std::string>& l) {
             EXPECT_EQ(t.sql("SELECT health FROM Character WHERE _id = 1;"), 1);
             EXPECT_TRUE(anyLineHas(l, "the Captain suffers 4 Damage."));
         },
         [this] { exec("UPDATE Character SET health = 5 WHERE _id = 1;"); }},
        {17, [](MarketOpsTest& t, KVZoneMarketOps*, const RecordingSponsor& r, const std::vector<std::string>& l) {
             EXPECT_TRUE(anyLineHas(l, "Exhausted, 2 Crew lose"));
             EXPECT_LT(t.sql("SELECT SUM(spirit) FROM Character;"), 6 * 40);
             EXPECT_EQ(r.valueOf(KVZoneMarketOps::kPersonalRepMessage), -1);
         }},
        {18, [](MarketOpsTest& t, KVZoneMarketOps*, const RecordingSponsor&, const std::vector<std::string>& l) {
             EXPECT_TRUE(anyLineHas(l, "Morale loss."));
             EXPECT_LT(t.sql("SELECT SUM(spirit) FROM Character;"), 6 * 40);
             // 3 or 4, then 2 + a die of 2 on Military 5.
             EXPECT_GE(t.turn(), kMarketTestStart + 3 + 3);
         }},
        {19, [&](MarketOpsTest& t, KVZoneMarketOps* s, const RecordingSponsor& r, const std::vector<std::string>& l) {
             fight(1, 2)(t, s, r, l);
             EXPECT_TRUE(between(-r.valueOf(KVZoneMarketOps::kFactionRepMessage), 4, 8));
         }},
        {20, [](MarketOpsTest&, KVZoneMarketOps*, const RecordingSponsor& r, const std::vector<std::string>&) {
             EXPECT_TRUE(between(-r.valueOf(KVZoneMarketOps::kFactionRepMessage), 3, 4));
             EXPECT_TRUE(between(-r.valueOf(KVZoneMarketOps::kPersonalRepMessage), 3, 4));
         }},
        {21, [](MarketOpsTest&, KVZoneMarketOps*, const RecordingSponsor& r, const std::vector<std::string>& l) {
             // No illegal cargo: nothing taken and no standing lost.
             EXPECT_TRUE(anyLineHas(l, "had nothing to confiscate"));
             EXPECT_FALSE(r.heard(KVZoneMarketOps::kFactionRepMessage));
         }},
        {22, [](MarketOpsTest&, KVZoneMarketOps*, const RecordingSponsor& r, const std::vector<std::string>& l) {
             EXPECT_TRUE(anyLineHas(l, "had nothing to confiscate"));
             EXPECT_TRUE(between(-r.valueOf(KVZoneMarketOps::kFactionRepMessage), 2, 4));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("card " + std::to_string(c.card));
        resetSave();
        const int zone = landInZone(6);
        if (c.before) {
            c.before();
        }
        storeHand(zone, c.card);
        KVZoneMarketOps* screen = openMarket(1);
        ASSERT_NE(screen, nullptr);
        setRandomState(4242);
        touchDrawCard(screen);
        const std::vector<std::string> lines = resultLines(screen);
        EXPECT_TRUE(anyLineHas(lines, "Our attempt to gain access to the illegal trading house took"));
        EXPECT_GE(turn(), kMarketTestStart + 3);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameExplorerPending;"), 0);
        EXPECT_TRUE(screen->isCardDrawn());
        c.check(*this, screen, *sponsor, lines);
        closeAll();
    }
}

// Which of four illegal rows card 21 takes follows the engine's pick: set
// to the same seeds again, a draw confiscates the same row.
TEST_F(MarketOpsTest, TheConfiscatedRowReplaysFromTheEngineSeed)
{
    const int types[] = {2, 5, 8, 10};
    const auto confiscated = [&](uint32_t engineSeed) {
        resetSave();
        const int zone = landInZone(6);
        for (int type : types) {
            exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
                 std::to_string(ship) + ", " + std::to_string(type) + ", 0, 3, 10);");
        }
        storeHand(zone, 21);
        KVZoneMarketOps* screen = openMarket(1);
        if (screen == nullptr) {
            ADD_FAILURE() << "no market screen";
            return -1;
        }
        setRandomState(11);
        sg::sgSrand(engineSeed);
        touchDrawCard(screen);
        const int taken = sql("SELECT SUM(cargoTypeId) FROM ShipCargo WHERE cargoTypeId IN (2, 5, 8, 10);");
        closeAll();
        return 25 - taken;
    };
    std::vector<int> seen;
    for (uint32_t engineSeed : {77777777u, 123456789u, 1000003u, 3000000000u}) {
        SCOPED_TRACE(engineSeed);
        const int first = confiscated(engineSeed);
        EXPECT_NE(std::find(std::begin(types), std::end(types), first), std::end(types)) << first;
        EXPECT_EQ(confiscated(engineSeed), first);
        seen.push_back(first);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1) << "the seed decides the row";
}

// The illegal cargo of the hold (legal below the trade law of 5) is
// confiscated by card: one row, two rows, or every row in read order with
// one unit said as "unit".
TEST_F(MarketOpsTest, ConfiscationsTakeIllegalRows)
{
    struct Case {
        int card;
        int rowsLeft;  // of the four illegal rows
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {21, 3, {"confiscated"}},
        {22, 2, {"confiscated", "They also confiscated"}},
        {23, 0, {"they took it all", "confiscated 1 unit of", "They also confiscated 5 units of",
                 "They also confiscated 1 unit of", "They also confiscated 2 units of"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("card " + std::to_string(c.card));
        resetSave();
        const int zone = landInZone(6);
        // Four illegal rows of 1, 5, 1 and 2 units and one legal row.
        const int types[] = {2, 5, 8, 10};
        const int counts[] = {1, 5, 1, 2};
        for (int i = 0; i < 4; ++i) {
            exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
                 std::to_string(ship) + ", " + std::to_string(types[i]) + ", 0, " + std::to_string(counts[i]) +
                 ", 10);");
        }
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
             std::to_string(ship) + ", 1, 0, 3, 10);");
        ASSERT_EQ(sql("SELECT COUNT(*) FROM data.ResourcesByResource WHERE _id IN (2, 5, 8, 10) AND legal < 5;"), 4);
        ASSERT_GE(sql("SELECT legal FROM data.ResourcesByResource WHERE _id = 1;"), 5);
        // Goods legal up to exactly the trade law are legal here.
        const int atLaw = sql("SELECT _id FROM data.ResourcesByResource WHERE legal = 5 AND _id NOT IN (1, 2, 5, 8, 10) "
                              "ORDER BY _id LIMIT 1;");
        ASSERT_GT(atLaw, 0);
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
             std::to_string(ship) + ", " + std::to_string(atLaw) + ", 0, 4, 10);");
        storeHand(zone, c.card);
        KVZoneMarketOps* screen = openMarket(1);
        ASSERT_NE(screen, nullptr);
        setRandomState(11);
        touchDrawCard(screen);
        const std::vector<std::string> lines = resultLines(screen);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM ShipCargo WHERE cargoTypeId IN (2, 5, 8, 10);"), c.rowsLeft);
        EXPECT_EQ(sql("SELECT cargoCount FROM ShipCargo WHERE cargoTypeId = 1;"), 3) << "legal goods stay";
        EXPECT_EQ(sql("SELECT cargoCount FROM ShipCargo WHERE cargoTypeId = " + std::to_string(atLaw) + ";"), 4)
            << "goods legal at the trade law stay";
        for (const std::string& part : c.lines) {
            EXPECT_TRUE(anyLineHas(lines, part)) << part;
        }
        EXPECT_TRUE(between(-sponsor->valueOf(KVZoneMarketOps::kFactionRepMessage), 2, 6));
        closeAll();
    }
}

// The granted tier: raised to the contact's guarantee, then by a ready
// access talent of result type 1 (at most to 4, used only when it raised);
// no talent line without a tier.
TEST_F(MarketOpsTest, TiersFollowTheGuaranteeAndTheAccessTalent)
{
    struct Case {
        int card;
        int serviceLevel;
        bool talent;
        int tier;
        bool talentUsed;
    };
    const Case cases[] = {
        {3, 5, false, 4, false}, {1, 2, false, 2, false}, {2, 1, true, 3, true},
        {4, 1, true, 4, false},  {9, 1, true, -1, false}, {1, 3, true, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("card " + std::to_string(c.card) + " level " + std::to_string(c.serviceLevel));
        resetSave();
        const int zone = landInZone(6);
        if (c.talent) {
            giveTalent(2701);
        }
        storeHand(zone, c.card);
        KVZoneMarketOps* screen = openMarket(c.serviceLevel);
        ASSERT_NE(screen, nullptr);
        setRandomState(5);
        touchDrawCard(screen);
        const std::vector<std::string> lines = resultLines(screen);
        EXPECT_EQ(screen->getGrantedTier(), c.tier);
        EXPECT_EQ(sponsor->heard(KVZoneMarketOps::kTierMessage), c.tier != -1);
        if (c.tier != -1) {
            EXPECT_EQ(sponsor->valueOf(KVZoneMarketOps::kTierMessage), c.tier);
        }
        EXPECT_EQ(anyLineHas(lines, "Talent increased our Access Level to the Black Market by +1."), c.talentUsed);
        if (c.talent) {
            EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 2701;"),
                      c.talentUsed ? kMarketTestStart : 0);
        }
        closeAll();
    }
}

// A tier reached: the way on pops back to the contact with the access
// score one higher; the contact heard the tier once.
TEST_F(MarketOpsTest, AReachedTradingHouseReturnsToTheContact)
{
    const int zone = landInZone(6);
    storeHand(zone, 25);
    KVZoneMarketOps* screen = openMarket(1);
    ASSERT_NE(screen, nullptr);
    setRandomState(3);
    touchDrawCard(screen);
    ASSERT_EQ(screen->getGrantedTier(), 3);
    touchMenu(screen->getRepeatMenu());
    EXPECT_EQ(waitFor<RecordingSponsor>(), sponsor);
    EXPECT_EQ(score(KVZoneMarketOps::kAccessScore), 1);
    EXPECT_EQ(sponsor->valueOf(KVZoneMarketOps::kTierMessage), 3);
}

// A story block a card's resolution queues plays, once the result is
// shown, against the captain's standing with the world's faction.
TEST_F(MarketOpsTest, AQueuedStoryPlaysWithTheStandingOfTheWorldsFaction)
{
    const int zone = landInZone(6);
    storeHand(zone, 25);
    setRep(kMarketTestFaction, 7);
    KVZoneMarketOps* screen = openMarket(1);
    ASSERT_NE(screen, nullptr);
    std::vector<int> factions;
    KVBlockPlayerOpener::setMaker([&factions](KVMapGameActivity*, int, KVECharacterRankModel* standing,
                                              KVEGameContactModel*, KVZoneDelegate*) -> sg::SGNode* {
        factions.push_back(standing != nullptr ? standing->getFactionId() : -1);
        return nullptr;
    });
    // A shipped block that asks nothing of the game: it holds wherever it falls due.
    screen->setPendingBlockId(7850);
    setRandomState(3);
    touchDrawCard(screen);
    KVBlockPlayerOpener::setMaker(nullptr);
    ASSERT_EQ(factions.size(), 1u) << "the queued story played once";
    EXPECT_EQ(factions[0], kMarketTestFaction);
    EXPECT_EQ(screen->getPendingBlockId(), 0);
}

// The black market's header stands for the zone, as the hub's does and as
// the card's Rep loss names it: the standing with the zone's faction beside
// its banner, before a card and after it, on a world another faction owns.
TEST_F(MarketOpsTest, TheHeaderStandsForTheZoneBeforeAndAfterACard)
{
    for (const hudtest::ZoneOnAnotherFactionsWorld& c : hudtest::kZonesOnAnotherFactionsWorld) {
        SCOPED_TRACE(c.name);
        resetSave();
        exec("DELETE FROM CharacterRank;");
        const int zone = landInZone(6);
        exec("UPDATE map.MapZone SET factionId = " + std::to_string(c.zoneFaction) + " WHERE _id = " +
             std::to_string(zone) + ";");
        exec("UPDATE map.MapPlanet SET factionId = " + std::to_string(hudtest::kWorldOwner) + " WHERE _id = 9001;");
        setRep(hudtest::kWorldOwner, hudtest::kWorldOwnerRep);
        if (c.zoneFaction != 0) {
            setRep(c.zoneFaction, c.zoneRep);
        }
        storeHand(zone, 25);
        const std::string zoneStanding = hudbar::signedFigure(c.zoneRep);
        KVZoneMarketOps* screen = openMarket(1);
        ASSERT_NE(screen, nullptr);
        const hudtest::HeaderStanding atHub = hudtest::headerStanding(hub);
        EXPECT_EQ(atHub.reputation, zoneStanding) << "the hub";
        EXPECT_EQ(atHub.bannerFactions, std::vector<int>{c.zoneFaction}) << "the hub";
        const hudtest::HeaderStanding opened = hudtest::headerStanding(screen);
        EXPECT_EQ(opened.reputation, zoneStanding) << "the market at its opening";
        EXPECT_EQ(opened.bannerFactions, std::vector<int>{c.zoneFaction}) << "the market at its opening";
        setRandomState(3);
        touchDrawCard(screen);
        ASSERT_TRUE(screen->isCardDrawn()) << "a card was played";
        const hudtest::HeaderStanding after = hudtest::headerStanding(screen);
        EXPECT_EQ(after.reputation, zoneStanding) << "the market after a card";
        EXPECT_EQ(after.bannerFactions, std::vector<int>{c.zoneFaction}) << "the market after a card";
        closeAll();
    }
}

// A write that fails half-way through a card undoes all of it: no record,
// no turn, no report to the contact, the hand kept; the game is made again
// from the save, and the market opened again draws the same hand.
TEST_F(MarketOpsTest, AFailingCardIsUndoneWhole)
{
    const int zone = landInZone(6);
    storeHand(zone, 8);
    KVZoneMarketOps* screen = openMarket(1);
    ASSERT_NE(screen, nullptr);
    KVRegionMap* before = hub->getRegionMap();
    exec("CREATE TRIGGER market_fault BEFORE INSERT ON GameRecord BEGIN SELECT RAISE(ABORT, 'disk on fire'); END;");
    setRandomState(7);
    // The sponsor's screen goes with the rest: its record is kept to be read.
    sponsor->retain();
    touchDrawCard(screen);
    EXPECT_TRUE(sponsor->messages.empty()) << "the sponsor heard nothing of an undone card";
    sponsor->release();
    sponsor = nullptr;
    hub = nullptr;
    EXPECT_EQ(turn(), kMarketTestStart);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameRecord;"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameExplorerPending WHERE pendingType = 2 AND slot2Id = 8;"), 1);

    // The game is made again from the save, which says why in a box.
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, before) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk on fire");
    EXPECT_EQ(again->getGameData()->getTurn(), kMarketTestStart);
    EXPECT_EQ(waitFor<KVZoneMarketOps>(5), nullptr) << "no market shows the undone card";
    ASSERT_TRUE(closeUndoneBox());

    // Mended, the same hand plays.
    exec("DROP TRIGGER market_fault;");
    closeAll();
    screen = openMarket(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isCardDrawn());
    touchDrawCard(screen);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameRecord;"), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameExplorerPending;"), 0);
}

// A new hand: stored with the zone as type 2 for 400 to 599 turns, the same
// hand shown again on the next visit, a new one once it has expired; the
// odds lines are written either way.
TEST_F(MarketOpsTest, AHandIsDealtKeptAndRenewed)
{
    const int zone = landInZone(6);
    setRandomState(21);
    KVZoneMarketOps* screen = openMarket(3);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getReducedRisk(), 5);
    EXPECT_EQ(screen->getImprovedAccess(), 5);
    EXPECT_EQ(screen->getMinimumTier(), 2);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameExplorerPending WHERE pendingType = 2 AND mapZoneId = " +
                  std::to_string(zone) + ";"),
              1);
    const int expires = sql("SELECT turnExpires FROM GameExplorerPending;");
    EXPECT_TRUE(between(expires, kMarketTestStart + 400, kMarketTestStart + 599));
    // The five places as one number.
    const std::string slots = "SELECT slot1Id + 27 * (slot2Id + 27 * (slot3Id + 27 * (slot4Id + 27 * slot5Id))) "
                              "FROM GameExplorerPending;";
    const int hand = sql(slots);
    // Two reward cards, two risk cards and one of either.
    const std::string rewards = "(1, 2, 3, 4, 5, 6, 7, 8, 24, 25, 26)";
    const std::string risks = "(10, 15, 16, 17, 18, 19, 20, 21, 22, 23)";
    int rewardCount = 0;
    int riskCount = 0;
    for (int slot = 1; slot <= 5; ++slot) {
        const std::string column = "slot" + std::to_string(slot) + "Id";
        rewardCount += sql("SELECT COUNT(*) FROM GameExplorerPending WHERE " + column + " IN " + rewards + ";");
        riskCount += sql("SELECT COUNT(*) FROM GameExplorerPending WHERE " + column + " IN " + risks + ";");
    }
    EXPECT_EQ(rewardCount + riskCount, 5);
    EXPECT_GE(rewardCount, 2);
    EXPECT_GE(riskCount, 2);
    EXPECT_NE(std::string(screen->getRiskOddsLabel()->getString()).find("% Max Risk"), std::string::npos);
    EXPECT_NE(std::string(screen->getRewardOddsLabel()->getString()).find("% Rare Reward"), std::string::npos);
    closeAll();

    // Shown again while it lives, to its last turn.
    setTurn(expires);
    screen = openMarket(3);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(sql(slots), hand);
    EXPECT_NE(std::string(screen->getRiskOddsLabel()->getString()).find("% Max Risk"), std::string::npos);
    closeAll();

    // Dealt anew a turn later.
    setTurn(expires + 1);
    screen = openMarket(3);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameExplorerPending;"), 1);
    EXPECT_GE(sql("SELECT turnExpires FROM GameExplorerPending;"), expires + 1 + 400);
    closeAll();

    // A stored hand an edit damaged is dealt anew, not shown.
    exec("UPDATE GameExplorerPending SET slot3Id = 99;");
    screen = openMarket(3);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameExplorerPending WHERE slot3Id BETWEEN 0 AND 26;"), 1);
    for (unsigned i = 0; i < 5; ++i) {
        EXPECT_NE(static_cast<KVEExplorerResultModel*>(screen->getCardHand()->objectAtIndex(i))->getId(), -1);
    }
}

// Talents act on risk cards only: a change of card, an emptied place that
// the draw never takes, a whole hand discarded, and a tap on a reward card
// that changes nothing.
TEST_F(MarketOpsTest, TalentsChangeRiskCards)
{
    struct Case {
        int talentType;  // of the test data, result type in the name
        int card;
        std::function<void(MarketOpsTest&, KVZoneMarketOps*)> check;
    };
    const Case cases[] = {
        {2703, 17,
         [](MarketOpsTest& t, KVZoneMarketOps* s) {
             // Result type 3: the tapped card becomes Learn Rumor; the draw
             // plays the hand at random.
             EXPECT_EQ(firstCard(s), 6);
             EXPECT_TRUE(s->isCardDrawn());
             EXPECT_EQ(t.sql("SELECT talentUsedTurn FROM GameTalent;"), kMarketTestStart);
         }},
        {2712, 17,
         [](MarketOpsTest&, KVZoneMarketOps* s) {
             EXPECT_EQ(s->getRemovedCardPosition(), 1);
             EXPECT_TRUE(s->isCardDrawn());
         }},
        {2729, 17,
         [](MarketOpsTest& t, KVZoneMarketOps*) {
             // A fresh screen with a new hand, nothing drawn.
             KVZoneMarketOps* next = t.waitFor<KVZoneMarketOps>();
             ASSERT_NE(next, nullptr);
             EXPECT_FALSE(next->isCardDrawn());
             EXPECT_EQ(t.sql("SELECT COUNT(*) FROM GameExplorerPending;"), 1);
             EXPECT_EQ(t.sql("SELECT COUNT(*) FROM GameExplorerPending WHERE slot1Id = 17 AND slot2Id = 17 AND "
                             "slot3Id = 17 AND slot4Id = 17 AND slot5Id = 17;"),
                       0);
             EXPECT_EQ(t.turn(), kMarketTestStart);
         }},
        {2708, 17, [](MarketOpsTest&, KVZoneMarketOps* s) { EXPECT_EQ(firstCard(s), 26); }},
        {2713, 17, [](MarketOpsTest&, KVZoneMarketOps* s) { EXPECT_TRUE(between(firstCard(s), 1, 5)); }},
        {2723, 17, [](MarketOpsTest&, KVZoneMarketOps* s) { EXPECT_TRUE(between(firstCard(s), 2, 4)); }},
        {2711, 17,
         [](MarketOpsTest&, KVZoneMarketOps* s) {
             EXPECT_NE(firstCard(s), 17);
             EXPECT_TRUE(s->isCardDrawn());
         }},
        {2703, 2,
         [](MarketOpsTest& t, KVZoneMarketOps* s) {
             EXPECT_FALSE(s->isCardDrawn());
             EXPECT_EQ(t.sql("SELECT talentUsedTurn FROM GameTalent;"), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("talent " + std::to_string(c.talentType) + " on card " + std::to_string(c.card));
        resetSave();
        const int zone = landInZone(6);
        giveTalent(c.talentType);
        storeHand(zone, c.card);
        KVZoneMarketOps* screen = openMarket(1);
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->getTalentCount(), 1);
        setRandomState(8);
        ASSERT_TRUE(sgtest::pressGridPicture(screen->getTalentGrid(), 0, "the talent", pressWay()));
        ASSERT_NE(screen->getSelectedTalent(), nullptr);
        sg::SGNode* tapped = screen->getChildByTag(1) != nullptr ? screen->getChildByTag(1)->getChildByTag(1) : nullptr;
        ASSERT_NE(tapped, nullptr);
        auto* face = static_cast<KVEExplorerResultModel*>(screen->getCardHand()->objectAtIndex(0));
        const bool risk = face->getNumber() < 0;
        int clicks = 0;
        setSoundEffectListener([&clicks](int n, bool) { clicks += n == 1 ? 1 : 0; });
        ASSERT_TRUE(pressDrawn(tapped, "the first card"));
        setSoundEffectListener({});
        // The tap itself is silent: only the draw, or the fresh deal, that a
        // talent taking the card leads to clicks.
        EXPECT_EQ(clicks, risk ? 1 : 0);
        for (int i = 0; i < 80; ++i) {
            tick(0.1f);
        }
        c.check(*this, screen);
        closeAll();
    }
}

}  // namespace

namespace {

// Every card's art and icon, and the draw button's caption, are frames of
// the sheets the screen loads.
TEST_F(MarketOpsTest, EveryCardsArtIsAFrame)
{
    landInZone(6);
    KVZoneMarketOps* screen = openMarket(1);
    ASSERT_NE(screen, nullptr);
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    for (int id = -1; id <= marketcards::kLastCard; ++id) {
        KVEExplorerResultModel* card = screen->cardForId(id, 1);
        EXPECT_NE(frames->spriteFrameByName(card->getCardImage().c_str()), nullptr) << id << card->getCardImage();
        EXPECT_NE(frames->spriteFrameByName(card->getIcon().c_str()), nullptr) << id << card->getIcon();
    }
    for (const char* frame : {"btn_text_blackmarket_normal.png", "btn_text_blackmarket_pressed.png",
                              "ui_explorer_env_radiation.png", "icon_prop_checkmark.png"}) {
        EXPECT_NE(frames->spriteFrameByName(frame), nullptr) << frame;
    }
}

}  // namespace

namespace {

// A ready life-saving talent shows on the Deadly Encounter card and saves
// the victim: nobody dies, the talent is used and the captain's log tells.
TEST_F(MarketOpsTest, ALifeSavingTalentPreventsTheDeath)
{
    const int zone = landInZone(6);
    giveTalent(151);  // Field Surgery, of the life-saving action
    storeHand(zone, 15);
    KVZoneMarketOps* screen = openMarket(1);
    ASSERT_NE(screen, nullptr);
    auto* face = static_cast<KVEExplorerResultModel*>(screen->getCardHand()->objectAtIndex(0));
    EXPECT_EQ(face->getSubtitle(), "Near Death among Crew");
    EXPECT_EQ(face->getNote(), "Field Surgery Talent will prevent death");
    setRandomState(12);
    touchDrawCard(screen);
    const std::vector<std::string> lines = resultLines(screen);
    EXPECT_TRUE(anyLineHas(lines, "Field Surgery Talent saved"));
    EXPECT_FALSE(anyLineHas(lines, "has died"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter WHERE gameShipId = " + std::to_string(ship) + ";"), 6);
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 151;"), kMarketTestStart);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 15 AND logEntry LIKE "
                  "'%Field Surgery Talent saved%';"),
              1);
    // The victim lives, hurt at most down to 1 health.
    EXPECT_GE(sql("SELECT MIN(health) FROM Character;"), 1);
}

// A card that kills the only hand in low spirits leaves nobody shaken: the
// hub the player comes back to no longer calls for spice leave.
TEST_F(MarketOpsTest, ACardThatKillsTheOnlyShakenHandEndsTheCallForLeave)
{
    const int zone = landInZone(2);
    // A town with a spice hall; the captain in good spirits, the hand not,
    // and no death save holds.
    exec("UPDATE map.MapZone SET zoneType = 3, spiceRating = 6 WHERE _id = " + std::to_string(zone) + ";");
    exec("UPDATE Character SET spirit = 80 WHERE _id = 1; UPDATE Character SET spirit = 60 WHERE _id <> 1;");
    exec("UPDATE GameConfig SET baseDeathChance = -500;");
    storeHand(zone, 15);
    KVZoneMarketOps* screen = openMarket(1);
    ASSERT_NE(screen, nullptr);
    KVZone* landed = hub;
    // What the hub's Spice Leave block, as drawn, says of the crew.
    const auto callsForLeave = [landed]() {
        int found = -1;
        std::vector<sg::SGNode*> open{landed->getServicePanelNode()};
        while (!open.empty()) {
            sg::SGNode* node = open.back();
            open.pop_back();
            auto* item = dynamic_cast<sg::SGMenuItem*>(node);
            auto* record = item != nullptr ? dynamic_cast<KVEZoneCrewResultModel*>(item->getUserObject()) : nullptr;
            if (record != nullptr && record->getServiceCode() == zoneservice::kSpiceLeave) {
                found = record->getAccessLevel() == zoneaccess::kNeeded ? 1 : 0;
            }
            sg::SGArray* children = node != nullptr ? node->getChildren() : nullptr;
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                open.push_back(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        }
        return found;
    };
    ASSERT_EQ(callsForLeave(), 1) << "the shaken hand calls for leave";
    setRandomState(12);
    // The victim is picked from the crew by the engine's generator, which
    // the earlier cases drew from: seeded here, the pick is the hand.
    sg::sgSrand(7);
    touchDrawCard(screen);
    ASSERT_TRUE(anyLineHas(resultLines(screen), "has died")) << "the hand is killed";
    ASSERT_EQ(sql("SELECT COUNT(*) FROM Character WHERE spirit <= 70;"), 0);

    // Back through the contact's screen to the hub.
    for (int i = 0; i < 2 && director->getSceneStackCount() > 2; ++i) {
        director->popScene();
        tick(0.5f);
    }
    ASSERT_EQ(waitFor<KVZone>(), landed);
    tick(0.5f);
    EXPECT_EQ(callsForLeave(), 0);
}

}  // namespace
