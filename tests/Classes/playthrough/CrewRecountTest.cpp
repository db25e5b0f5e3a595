// The ship's crew figures as the landed hub draws them, after a change the
// player makes elsewhere: a hand hired through a contact frees one berth
// fewer on the HUD's recruit badge.

#include <gtest/gtest.h>

#include <string>

#include "Classes/playthrough/RunningGameFixture.h"
#include "Classes/zone/ZoneHubPresses.h"
#include "base/SGInteger.h"
#include "contacts/KVZoneContactDetails.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "menus/SGMenuItem.h"
#include "state/KVMapShipSprite.h"
#include "support/SGPressDrawn.h"
#include "zone/KVZone.h"

namespace {

using playthrough::RunningGameTest;

class CrewRecountTest : public RunningGameTest {
protected:
    // What the hub's recruit badge says: the free berths it counts, 0 when
    // it is hidden.
    static int recruitBadge(KVZone* hub)
    {
        KVRegionMapHudEverywhere* bar = hub->getHud();
        sg::SGSprite* badge = bar != nullptr ? bar->getBadge(KVRegionMapHudEverywhere::kRecruit) : nullptr;
        if (badge == nullptr || !badge->isVisible()) {
            return 0;
        }
        const std::string frame = bar->badgeFrame(KVRegionMapHudEverywhere::kRecruit);
        return std::stoi(frame.substr(std::string("pc_hover_").size()));
    }
    // The hub's button of the contact, pressed where it is drawn.
    void pressContact(int contactId)
    {
        ASSERT_TRUE(sgtest::pressMatching(director->getRunningScene(), "the contact's button",
                                          zonetest::contactCard(contactId)));
    }
};

// A crew member hired through the town's contact takes a berth: back in the
// hub the recruit badge counts one free berth fewer, as the save holds it.
TEST_F(CrewRecountTest, AHireThroughAContactTakesABerthOnTheHubsBadge)
{
    exec("UPDATE GameData SET money = 50000;");
    exec("UPDATE GameContact SET contactId = 12, influenceScore = 60, influenceScoreMax = 60, contactRep = 40 WHERE "
         "_id = " + std::to_string(contact) + ";");
    KVZone* hub = landOn(town);
    ASSERT_NE(hub, nullptr);
    tick(1.0f);
    const int before = recruitBadge(hub);
    ASSERT_GT(before, 0) << "the ship has a free berth to hire into";
    const int crewBefore = sql("SELECT COUNT(*) FROM GameCharacter;");

    pressContact(contact);
    auto* details = shown<KVZoneContactDetails>();
    ASSERT_NE(details, nullptr);
    tick(1.0f);
    ASSERT_TRUE(pressCellCaption(details->getServiceGrid(), "Recruit"));
    tick(0.5f);
    auto* hire = dynamic_cast<sg::SGMenuItem*>(findNode(details->getOfferBody(), [](sg::SGNode* node) {
        return dynamic_cast<sg::SGMenuItem*>(node) != nullptr && node->getTag() == KVZoneContactDetails::kRecruit;
    }));
    ASSERT_NE(hire, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(hire, "the Recruit Crew button"));
    tick(0.5f);
    ASSERT_EQ(sql("SELECT COUNT(*) FROM GameCharacter;"), crewBefore + 1) << "the hand is hired";

    pressBack();
    ASSERT_EQ(shown<KVZone>(), hub);
    tick(1.0f);
    EXPECT_EQ(recruitBadge(hub), before - 1);
}

}  // namespace
