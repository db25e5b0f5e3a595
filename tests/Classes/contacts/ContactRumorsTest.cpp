#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/contacts/ContactScreenFixture.h"

namespace {

using contacttest::kContactRow;
using contacttest::kFaction;

constexpr int kMagistrate = 4;  // sells economic rumours
constexpr int kEconomic = KVZoneContactDetails::kEconomicRumors;

class ContactRumorsTest : public contacttest::ContactScreenTest {
protected:
    void touchService(KVZoneContactDetails* screen, int kind) { ASSERT_TRUE(pressService(screen, kind)); }
    std::vector<std::string> offerTexts(KVZoneContactDetails* screen)
    {
        std::vector<sg::SGNode*> found;
        collect(
            screen->getOfferBody(), [](sg::SGNode* n) { return dynamic_cast<sg::SGLabelBMFont*>(n) != nullptr; },
            found);
        std::vector<std::string> texts;
        for (sg::SGNode* n : found) {
            texts.push_back(static_cast<sg::SGLabelBMFont*>(n)->getString());
        }
        return texts;
    }
    static bool hasText(const std::vector<std::string>& texts, const std::string& part)
    {
        return std::any_of(texts.begin(), texts.end(),
                           [&part](const std::string& t) { return t.find(part) != std::string::npos; });
    }
    // The result panel's button that carries the system to plot to.
    sg::SGMenuItem* waypointButton(KVZoneContactDetails* screen)
    {
        std::vector<sg::SGNode*> found;
        collect(
            screen->getOfferBody(),
            [](sg::SGNode* n) {
                return dynamic_cast<sg::SGMenuItem*>(n) != nullptr &&
                       dynamic_cast<sg::SGInteger*>(n->getUserObject()) != nullptr && n->getParent() != nullptr &&
                       n->getParent()->getTag() == KVZoneContactDetails::kRumorButtonsTag;
            },
            found);
        return found.empty() ? nullptr : static_cast<sg::SGMenuItem*>(found.front());
    }
    int rumorEnd(int id) { return sql("SELECT turnEnding FROM RumorZone WHERE _id = " + std::to_string(id) + ";"); }
    int rumorKnown(int id) { return sql("SELECT characterKnows FROM RumorZone WHERE _id = " + std::to_string(id) + ";"); }
    // A zone rumour of the type in the zone, unknown, ending 10 turns after now.
    int addZoneRumor(int zoneId, int type)
    {
        exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows, characterIgnored, "
             "altId, altCount, gameContactId) VALUES (" +
             std::to_string(zoneId) + ", " + std::to_string(type) + ", 150, " + std::to_string(turn() + 10) +
             ", 0, 0, 0, 0, 0);");
        return sql("SELECT MAX(_id) FROM RumorZone;");
    }
    // A new planet in another quadrant of the map (the nth with worlds),
    // reached through a gate or cut off; its id.
    int addFarPlanet(int nth, bool gated)
    {
        const int quadrant = sql("SELECT _id FROM map.MapQuadrant WHERE _id != " + std::to_string(quadrantId) +
                                 " ORDER BY _id LIMIT 1 OFFSET " + std::to_string(nth) + ";");
        EXPECT_GT(quadrant, 0);
        const std::string q = std::to_string(quadrant);
        // A region of the shipped worlds, given to that quadrant.
        const int region = 10 + nth;
        exec("UPDATE map.MapQuadrant SET regionId = " + std::to_string(region) + " WHERE _id = " + q + ";");
        const int world = sql("SELECT MIN(worldId) FROM data.RegionMapWorld WHERE regionId = " +
                              std::to_string(region) + ";");
        const int planet = 9900 + nth;
        exec("INSERT INTO map.MapPlanet (_id, regionId, worldId, name, factionId) VALUES (" + std::to_string(planet) +
             ", " + std::to_string(region) + ", " + std::to_string(world) + ", 'Far World', 3);");
        if (gated) {
            exec("INSERT INTO map.MapGate (quadrant1_id, quadrant1_dir, quadrant2_id, quadrant2_dir, active) VALUES (" +
                 q + ", 1, " + std::to_string(quadrantId) + ", 2, 1);");
        }
        return planet;
    }
    int pathSteps() { return sql("SELECT COUNT(*) FROM GamePathStep;"); }
};

// An economic rumour bought through the contact as a player buys it: paid in
// money, Personal Reputation and two turns, the drawn rumour extended by 400
// to 599 turns, every rumour of its zone learned, the waypoint plotted, and
// all of it kept by the save without any later write.
TEST_F(ContactRumorsTest, RumorBoughtExtendedPlottedAndKept)
{
    setRep(kFaction, 120);
    addContact(kMagistrate, kFaction, 50, 20);
    exec("UPDATE GameData SET money = 50000;");
    // The rumours lie in another zone: landing in a zone learns its own.
    const int elsewhere = addZone(2, 3, kFaction, 0, 5);
    ASSERT_NE(openOwnMap(), nullptr);
    const int drawn = addZoneRumor(elsewhere, 1);
    const int sibling = addZoneRumor(elsewhere, 8);  // a recruitment rumour of the same zone
    const int siblingEnd = rumorEnd(sibling);
    KVZone* hub = hubOver();
    ASSERT_NE(hub, nullptr);
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    tick(1.0f);

    touchService(screen, kEconomic);
    ASSERT_TRUE(screen->isOfferViewOpen());
    sg::SGMenuItem* buy = purchaseButton(screen, kEconomic);
    ASSERT_NE(buy, nullptr) << "the dialog is enabled";
    const int moneyBefore = money();
    const int turnBefore = turn();
    const int endBefore = rumorEnd(drawn);
    const int repBefore = personalRep();
    KVContactOfferLevels rules = screen->levels();
    const int level = std::max(rules.currentOfferLevel(kEconomic), 1);
    const int price = rules.creditCost(kEconomic, level);
    const int burn = rules.personalRepCost(kEconomic, level);
    ASSERT_TRUE(pressDrawn(buy, "the purchase button"));

    EXPECT_EQ(screen->getOfferTitleLabel()->getString(), std::string("Rumor Uncovered"));
    EXPECT_TRUE(hasText(offerTexts(screen), "we have learned of a new economic opportunity."));
    EXPECT_TRUE(hasText(offerTexts(screen), "It is estimated that the Rumor will last another"));
    sg::SGMenuItem* plot = waypointButton(screen);
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(pressDrawn(plot, "Plot Route"));
    EXPECT_EQ(screen->lastNotice(), "Plotted route within quadrant to affected system");

    // What a captain who leaves now finds in the save.
    dropUncommitted();
    EXPECT_EQ(money(), moneyBefore - price);
    EXPECT_EQ(turn(), turnBefore + 2);
    EXPECT_EQ(personalRep(), repBefore - burn);
    EXPECT_EQ(rumorKnown(drawn), 1);
    EXPECT_GE(rumorEnd(drawn), endBefore + 400);
    EXPECT_LE(rumorEnd(drawn), endBefore + 599);
    EXPECT_EQ(rumorKnown(sibling), 1) << "every rumour of the zone is learned";
    EXPECT_EQ(rumorEnd(sibling), siblingEnd) << "only the drawn rumour is extended";
}

// The dialog's refusals, first failing test first: a lack of credits is told
// before a lack of Personal Reputation, and no rumour left disables it even
// when all else is met.
TEST_F(ContactRumorsTest, RumorOfferRefusals)
{
    struct Case {
        const char* name;
        int money;
        int personalRep;
        bool rumor;
        const char* note;
    } cases[] = {
        {"credits before reputation", 1000, 0, true, "We lack the credits to convince"},
        {"personal reputation", 50000, 0, true, "can only leak precious intel about Economic Rumors"},
        {"no rumour left", 50000, 20, false, "There are no unknown Economic Rumors to learn at this time."},
    };
    setRep(kFaction, 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameContact; DELETE FROM RumorZone;");
        addContact(kMagistrate, kFaction, 50, c.personalRep);
        exec("UPDATE GameData SET money = " + std::to_string(c.money) + ";");
        if (c.rumor) {
            addZoneRumor(addZone(2, 3, kFaction, 0, 5), 2);
        }
        if (map == nullptr) {
            ASSERT_NE(openOwnMap(), nullptr);
        }
        KVZone* hub = hubOver();
        ASSERT_NE(hub, nullptr);
        KVZoneContactDetails* screen = screenOver(hub);
        ASSERT_NE(screen, nullptr);
        screen->getGameData()->setMoney(c.money);
        ASSERT_TRUE(screen->openOffer(kEconomic));
        EXPECT_TRUE(hasText(offerTexts(screen), c.note));
        EXPECT_EQ(purchaseButton(screen, kEconomic), nullptr);
        const int before = money();
        screen->purchaseRumor(kEconomic);
        EXPECT_EQ(money(), before) << "a stale button buys nothing";
        screen->removeFromParentAndCleanup(true);
        hub->removeFromParentAndCleanup(true);
    }
}

// A route through a gate names its jumps; a system no route reaches says so
// and leaves the course as it was.
TEST_F(ContactRumorsTest, WaypointWithAndWithoutRoute)
{
    setRep(kFaction, 120);
    addContact(kMagistrate, kFaction, 50, 20);
    exec("UPDATE GameData SET money = 50000;");
    const int reachable = addFarPlanet(0, true);
    const int cutOff = addFarPlanet(1, false);
    const int elsewhere = addZone(2, 3, kFaction, 0, 5);
    ASSERT_NE(openOwnMap(), nullptr);
    addZoneRumor(elsewhere, 1);
    KVZone* hub = hubOver();
    ASSERT_NE(hub, nullptr);
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    tick(1.0f);
    touchService(screen, kEconomic);
    sg::SGMenuItem* buy = purchaseButton(screen, kEconomic);
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(pressDrawn(buy, "the purchase button"));
    sg::SGMenuItem* plot = waypointButton(screen);
    ASSERT_NE(plot, nullptr);

    // The result's Plot Route carries the rumour's system: here the far ones.
    plot->setUserObject(sg::SGInteger::create(cutOff));
    ASSERT_TRUE(pressDrawn(plot, "Plot Route"));
    EXPECT_EQ(screen->lastNotice(), "No route to the affected system could be found.");
    EXPECT_EQ(pathSteps(), 0) << "the course is left as it was";
    ASSERT_EQ(waypointButton(screen), plot) << "the result stays";

    // A Plot Route that carries no system: its press does nothing.
    plot->setUserObject(nullptr);
    ASSERT_TRUE(pressDrawn(plot, "Plot Route without a system"));
    EXPECT_EQ(screen->lastNotice(), "No route to the affected system could be found.") << "nothing happens";
    EXPECT_EQ(pathSteps(), 0);

    plot->setUserObject(sg::SGInteger::create(reachable));
    ASSERT_TRUE(pressDrawn(plot, "Plot Route"));
    EXPECT_EQ(screen->lastNotice(), "Plotted route to affected system 1 jump away");
    EXPECT_GT(pathSteps(), 0);
}

}  // namespace
