#include <gtest/gtest.h>

#include <functional>
#include <typeindex>
#include <typeinfo>
#include <string>
#include <vector>

#include "Classes/zone/LandedZoneFixture.h"
#include "base/SGHeld.h"
#include "base/SGInteger.h"
#include "host/KVRegionMap.h"
#include "services/KVContactDetailsOpener.h"
#include "map/KVRegionMapScene.h"
#include "platform/SGKeyMap.h"
#include "spicehall/KVSpiceHallOpeners.h"
#include "starport/KVStarportOpeners.h"
#include "status/KVStatusMain.h"
#include "support/SGPressDrawn.h"
#include "trade/KVZoneExchangeOpeners.h"
#include "zone/KVZoneRules.h"

namespace {

// Escape on a hub with a service open after another screen was pushed over
// the hub and popped: the order the screens came back on stage in must not
// let the hub take the same press and leave.
class ZoneBackKeyTest : public zonetest::LandedZoneTest {
protected:
    void SetUp() override
    {
        LandedZoneTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        serve(zoneservice::kExchange, [](KVZone* hub, int kind) -> sg::SGNode* {
            return exchangeopen::openForHub(hub, hub->getRegionMap(), kind);
        });
        serve(zoneservice::kSpiceHall, [](KVZone* hub, int) -> sg::SGNode* {
            return spicehallopen::openForHub(hub, hub->getRegionMap(), zoneservice::kSpiceHall);
        });
        serve(zoneservice::kRefuel, [](KVZone* hub, int kind) -> sg::SGNode* {
            return starportopen::repairBayForHub(hub, hub->getRegionMap(), kind);
        });
        KVStatusMain::registerMaker();
        exec("UPDATE GameData SET money = 50000, turn = 200;");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; DELETE FROM RumorZone;");
    }
    void TearDown() override
    {
        KVStatusScreens::setMaker(KVStatusScreens::Screen::ShipStatus, nullptr);
        LandedZoneTest::TearDown();
    }
    // The key the player's bindings give the action, bound to the letter
    // when the bindings have none for it.
    int keyFor(KVRegionMapScene* map, int action, int letter)
    {
        for (int code = 1; code < 256; ++code) {
            if (map->keyActionOf(code) == action) {
                return code;
            }
        }
        map->keyBindings[letter] = action;
        return letter;
    }
};

// A service hosted over the hub stands over what it covers: a press on it
// and Return and Space reach nothing of the hub beneath; the bound key of
// Ship Status goes over it, as the hub's keys reach past its services, and
// Escape, back on the hub, closes the service alone.
TEST_F(ZoneBackKeyTest, BackClosesTheServiceAloneAfterAScreenWasPushedOverTheHub)
{
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    landIn(zone);
    setRep(2, 10);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    map->returnToLandingZone();
    KVZone* hub = waitFor<KVZone>();
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    const int statusKey = keyFor(map, 6011, 'S');
    const int exchangeKey = keyFor(map, 6018, 'E');

    const struct {
        const char* service;
        std::function<void()> open;
    } cases[] = {
        {"the exchange, by its key", [&] { ASSERT_TRUE(strikeKey(exchangeKey)); }},
        {"the spice hall, by its news button", [&] { ASSERT_TRUE(sgtest::pressIcon(hub, "btn_service_news_normal.png")); }},
        {"the repair bay, by its block",
         [&] { ASSERT_TRUE(sgtest::pressDrawn(plateTitled(hub, "Refuel Tanks"), "the refuel block")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        c.open();
        tick(0.3f);
        ASSERT_TRUE(hub->isServiceOpen());
        sg::SGNode* service = hub->getOpenServiceScreen();
        ASSERT_NE(service, nullptr);

        // The hub's panels the service covers take no press, and Return and
        // Space reach nothing beneath it.
        const struct {
            const char* what;
            std::function<void()> press;
        } presses[] = {
            {"a press in the service's middle", [&] { clickAt(centreOf(hub)); }},
            {"Return", [&] { EXPECT_TRUE(strikeKey(sg::kSGKeyReturn)); }},
            {"Space", [&] { EXPECT_TRUE(strikeKey(sg::kSGKeySpace)); }},
        };
        for (const auto& press : presses) {
            SCOPED_TRACE(press.what);
            press.press();
            tick(0.3f);
            EXPECT_EQ(hub->getOpenServiceScreen(), service) << "the service stands";
            EXPECT_EQ(topScreen(), hub);
        }

        // Ship Status over the hub, and Escape back from it.
        ASSERT_TRUE(strikeKey(statusKey));
        ASSERT_NE(waitFor<KVStatusMain>(), nullptr) << "Ship Status comes up";
        pressBack();
        ASSERT_EQ(waitFor<KVZone>(), hub) << "Escape returns to the hub";
        tick(0.5f);
        ASSERT_TRUE(hub->isServiceOpen()) << "the service is still open";

        pressBack();
        tick(0.5f);
        EXPECT_FALSE(hub->isServiceOpen()) << "Escape closes the service";
        EXPECT_EQ(topScreen(), hub) << "and the hub stays";
        EXPECT_EQ(hub->getOpenServiceScreen(), nullptr);
    }
    // With nothing open Escape leaves the hub.
    pressBack();
    for (int i = 0; i < 20 && topScreen() != map; ++i) {
        tick(0.1f);
    }
    EXPECT_EQ(topScreen(), map);
}

// The risk box of a contact visit in Civil Unrest is on top of the hub:
// Escape closes the box as its third answer would (the visit forgotten),
// and the hub stays.
TEST_F(ZoneBackKeyTest, BackClosesTheRiskBoxAndTheHubStays)
{
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    landIn(zone);
    setRep(2, 5);
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
         std::to_string(zone) + ", 7, 100, 900, 1);");
    exec("INSERT INTO GameContact (_id, contactId, factionId, faceId, displayName, mapZoneId, characterKnows) "
         "VALUES (42, 1, 2, 1, 'Risa Venn', " + std::to_string(zone) + ", 1);");
    int visits = 0;
    KVContactDetailsOpener::setMaker([&visits](KVZoneDelegate*, KVRegionMap*, int) -> sg::SGNode* {
        ++visits;
        return nullptr;
    });
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    map->returnToLandingZone();
    KVZone* hub = waitFor<KVZone>();
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    const std::vector<sg::SGMenuItem*> cards = items(hub, [](sg::SGMenuItem* item) {
        auto* id = dynamic_cast<sg::SGInteger*>(item->getUserObject());
        return id != nullptr && id->getValue() == 42;
    });
    ASSERT_FALSE(cards.empty()) << "the contact's card";
    ASSERT_TRUE(sgtest::pressDrawn(cards.front(), "the contact's card"));
    ASSERT_EQ(hub->getModalTag(), KVZone::kRiskBoxTag) << "the risk box asks";
    ASSERT_EQ(hub->getVisitingContactId(), 42);

    pressBack();
    tick(0.5f);
    EXPECT_EQ(hub->getModalTag(), 0) << "Escape closed the box";
    EXPECT_EQ(hub->getVisitingContactId(), -1) << "the visit is forgotten";
    EXPECT_EQ(topScreen(), hub) << "the hub stays";
    EXPECT_EQ(visits, 0);
    KVContactDetailsOpener::setMaker(nullptr);
}

// A quick service's key let go beneath an open service screen of the hub
// (as the hub's keys reach past its services) runs its step on the save, and
// the open screen then shows what the save holds: the refuel bay no longer
// offers the fuel the key bought, the repair bay no longer lists the damage
// the key mended. (The screen kept the figures of before the key: "40 / 100"
// and a $900 fill.) The exchange switched between Buy and Sell is still the
// service's screen, made again as the Buy it was switched to, though the hub
// records no service open after the switch. (The hub knew of no screen to
// make again, and the exchange stood as it was.) The hold carries cargo, so
// that the exchange opens on Sell.
TEST_F(ZoneBackKeyTest, AQuickServicesKeyUnderAnOpenServiceLeavesItShowingTheSave)
{
    serve(zoneservice::kRepair, [](KVZone* hub, int kind) -> sg::SGNode* {
        return starportopen::repairBayForHub(hub, hub->getRegionMap(), kind);
    });
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    landIn(zone);
    setRep(2, 10);
    exec("UPDATE GameShip SET fuel = 40, fuelMax = 100;");
    const std::string damaged =
        "(SELECT MIN(_id) FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(ship) + ")";
    exec("UPDATE ShipDeckCompartment SET componentDamage = 80 WHERE _id = " + damaged + ";");
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoCount, cargoCost) VALUES (" + std::to_string(ship) +
         ", 3, 7, 90);");
    // A hand whose wages are long due.
    exec("INSERT INTO Character (characterId, health, spirit, experience, level, status) VALUES (2, 90, 90, 0, 1, 0);");
    exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, storyCharacterId, displayName, "
         "attQuickness, attStrength, attFortitude, attWisdom, attCharisma, attResilience, payRate, payTurn, jobType, "
         "createdTurn, factionId) VALUES ((SELECT MAX(_id) FROM Character), " + std::to_string(ship) +
         ", 3, 0, 'Cole', 12, 12, 12, 12, 5, 12, 40, 100, 1, 100, 2);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    map->returnToLandingZone();
    KVZone* hub = waitFor<KVZone>();
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    // The screen's words, as drawn.
    const auto shownLines = [hub] {
        std::string lines;
        sgtest::findNode(hub->getOpenServiceScreen(), [&lines](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            bool drawn = label != nullptr;
            for (sg::SGNode* at = node; drawn && at != nullptr; at = at->getParent()) {
                drawn = at->isVisible();
            }
            if (drawn) {
                lines += std::string(label->getString()) + "\n";
            }
            return false;
        });
        return lines;
    };
    const int exchangeKey = keyFor(map, 6018, 'E');
    const struct {
        const char* service;
        std::function<void()> open;
        int action;
        int letter;
        // What the screen shows that the key changes, and shows after it
        // (null where it shows nothing of what the key changes).
        const char* before;
        const char* after;
    } cases[] = {
        {"the refuel bay, under the refuel key",
         [&] { ASSERT_TRUE(sgtest::pressDrawn(plateTitled(hub, "Refuel Tanks"), "Refuel Tanks")); }, 6016, 'V',
         "Our Water-Fuel reserves are at 40 / 100.", "Our water-fuel tanks are completely full."},
        {"the repair bay, under the repair key",
         [&] {
             ASSERT_TRUE(sgtest::pressDrawn(plateTitled(hub, "Patch Hull and Repair Components"),
                                            "Patch Hull and Repair Components"));
         },
         6039, 'N', "80% Dmg", "The ship's hull and components are not damaged at this time."},
        {"the exchange switched from Sell to Buy, under the wages key",
         [&] {
             ASSERT_TRUE(strikeKey(exchangeKey));
             tick(0.3f);
             ASSERT_TRUE(sgtest::pressIcon(hub, "btn_buycargo_normal.png")) << "the exchange's Buy tab";
         },
         6037, 'W', nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        const int key = keyFor(map, c.action, c.letter);
        c.open();
        tick(0.3f);
        ASSERT_TRUE(hub->isServiceOpen());
        sg::SGNode* shown = hub->getOpenServiceScreen();
        ASSERT_NE(shown, nullptr);
        const std::type_index kind(typeid(*shown));
        const sg::SGHeld heldShown(shown);
        const std::string before = shownLines();
        if (c.before != nullptr) {
            EXPECT_NE(before.find(c.before), std::string::npos) << before;
        }
        const int money = sql("SELECT money FROM GameData;");
        ASSERT_TRUE(strikeKey(key));
        tick(0.3f);
        EXPECT_LT(sql("SELECT money FROM GameData;"), money) << "the key's service ran and was paid";
        ASSERT_TRUE(hub->isServiceOpen()) << "the service stays open";
        sg::SGNode* again = hub->getOpenServiceScreen();
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again, shown) << "the screen is made again from the save";
        EXPECT_EQ(std::type_index(typeid(*again)), kind) << "as the screen that stood";
        EXPECT_EQ(shown->getParent(), nullptr) << "in place of the one that stood";
        const std::string after = shownLines();
        if (c.before != nullptr) {
            EXPECT_EQ(after.find(c.before), std::string::npos) << "the screen still shows what the key changed:\n"
                                                               << after;
            EXPECT_NE(after.find(c.after), std::string::npos) << after;
        }
        pressBack();
        tick(0.5f);
        EXPECT_FALSE(hub->isServiceOpen()) << "Escape closes the screen made again";
    }
}

}  // namespace

