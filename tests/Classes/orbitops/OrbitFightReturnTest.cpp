#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/orbitops/OrbitOpsFixture.h"
#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "combat/KVCombatDelegate.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "menus/SGMenu.h"
#include "nodes/SGRGBAProtocol.h"
#include "shipcombat/KVCombatRouter.h"
#include "support/SGFoughtStandIn.h"

namespace {

using sgtest::FoughtStandIn;

class OrbitFightReturnTest : public WorldOrbitOpsTest {
protected:
    void SetUp() override
    {
        WorldOrbitOpsTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The real router between the card and the fight.
        KVCombatRouter::registerOpener();
        for (KVCombatScreen screen : {KVCombatScreen::Encounter, KVCombatScreen::Ship, KVCombatScreen::CrewSelect,
                                      KVCombatScreen::Crew}) {
            KVCombatScreens::setMaker(screen, [this](KVCombatDelegate* delegate, KVRegionMap*, int) -> sg::SGNode* {
                const int row = delegate->getCombatPendingId();
                ++fightsShown;
                // The fight's end, as the fight's screen writes it: one step.
                return FoughtStandIn::create([this, row] {
                    gamedb::runUnderSavepoint(*databases().save->getDb(), "fight_end", [this, row] {
                        exec("DELETE FROM GameCombatCharacter WHERE gameCombatPendingId = " + std::to_string(row) +
                             ";");
                        exec("DELETE FROM GameCombatPending WHERE _id = " + std::to_string(row) + ";");
                    });
                });
            });
        }
    }
    void TearDown() override
    {
        KVCombatScreens::clear();
        WorldOrbitOpsTest::TearDown();
    }

    // Every node from the one given up to the scene is shown, and neither
    // the node nor its menu is faded out.
    static bool drawn(sg::SGNode* node)
    {
        if (node == nullptr || !node->isRunning()) {
            return false;
        }
        for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
            if (!n->isVisible()) {
                return false;
            }
            auto* rgba = dynamic_cast<sg::SGRGBAProtocol*>(n);
            if (rgba != nullptr && (n == node || dynamic_cast<sg::SGMenu*>(n) != nullptr) &&
                (rgba->getOpacity() == 0 || rgba->getDisplayedOpacity() == 0)) {
                return false;
            }
        }
        return true;
    }
    // The one button of a card screen's action menu, pressed where it is
    // drawn.
    static sg::SGNode* buttonOf(sg::SGMenu* menu)
    {
        return menu != nullptr && menu->getChildren() != nullptr && menu->getChildren()->count() > 0
                   ? static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0))
                   : nullptr;
    }
    void press(sg::SGNode* node, const char* what)
    {
        ASSERT_TRUE(drawn(node)) << what << " is not drawn";
        clickNode(node);
    }

    int fightsShown = 0;
};

// A patrol card that leaves a crew fight: Start Fight takes the captain to
// the fight, and after its result the patrol goes on from the orbit on a
// fresh card screen, whose Draw Card answers.
TEST_F(OrbitFightReturnTest, AFightFromACardReturnsToALiveCardScreen)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(6);
    // Every card of the stored hand is the boarding party of card 50.
    storeHand(900, {50, 50, 50, 50, 50});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(KVOrbitScreens::pushOrbit(1, map, false));
    orbit = waitFor<KVWorldOrbit>();
    ASSERT_NE(orbit, nullptr);
    tick(0.5f);
    press(menuItem(orbit->getContentLayer()->getChildByTag(KVWorldOrbit::kOpsMenuTag), "Defensive Patrol"),
          "the orbit's Defensive Patrol");
    auto* ops = waitFor<KVWorldOrbitOps>();
    ASSERT_NE(ops, nullptr);
    tick(0.5f);

    press(buttonOf(ops->getDrawCardMenu()), "Draw Card");
    tick(8.0f);
    ASSERT_TRUE(ops->isCardDrawn());
    ASSERT_NE(ops->getPendingCombatId(), -1) << "the card left a fight";
    EXPECT_FALSE(drawn(buttonOf(ops->getRepeatMenu())));
    press(buttonOf(ops->getStartFightMenu()), "Start Fight");

    // The fight, its result, and the way back through the router and the
    // orbit to the operation.
    KVWorldOrbitOps* next = nullptr;
    for (int i = 0; i < 60 && (next == nullptr || next == ops); ++i) {
        tick(0.1f);
        next = dynamic_cast<KVWorldOrbitOps*>(topScreen());
    }
    EXPECT_EQ(fightsShown, 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0);
    ASSERT_NE(next, nullptr) << "back on a card screen of the operation";
    ASSERT_NE(next, ops) << "not the spent screen with its dead Start Fight";
    EXPECT_EQ(next->getOperationType(), 1);
    tick(0.5f);
    EXPECT_FALSE(next->isCardDrawn());
    EXPECT_FALSE(drawn(buttonOf(next->getStartFightMenu())));
    EXPECT_TRUE(inputOn());
    press(buttonOf(next->getDrawCardMenu()), "the new screen's Draw Card");
    tick(8.0f);
    EXPECT_TRUE(next->isCardDrawn()) << "the card screen answers";
}

}  // namespace
