#include "ShipFightFixture.h"

#include <string>
#include <vector>

#include "labels/SGLabelBMFont.h"
#include "nodes/SGRGBAProtocol.h"

namespace {

// The node and every node above it are shown, and it is not faded out.
bool drawnNow(sg::SGNode* node)
{
    if (node == nullptr || !node->isRunning()) {
        return false;
    }
    auto* rgba = dynamic_cast<sg::SGRGBAProtocol*>(node);
    if (rgba != nullptr && rgba->getDisplayedOpacity() == 0) {
        return false;
    }
    for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

sg::SGLabelBMFont* labelWith(sg::SGNode* root, const std::string& text)
{
    return dynamic_cast<sg::SGLabelBMFont*>(sgtest::findNode(root, [&](sg::SGNode* n) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
        return label != nullptr && std::string(label->getString()) == text;
    }));
}

using ShipMoraleTest = ShipFightTest;

// A crew whose average morale is down to 25 gives the fight up as it
// starts: the player sees why, on the banner and in the log, with the crew's
// morale on the ship's panel.
TEST_F(ShipMoraleTest, AFightLostToMoraleSaysWhyOnScreen)
{
    sql("UPDATE Character SET spirit = 20 WHERE _id IN (SELECT gameCharacterId FROM GameCharacter WHERE gameShipId = " +
        std::to_string(playerShipId) + ");");
    KVCombatShip* combat = open(0, 3, -3, 3);
    ASSERT_NE(combat, nullptr);
    combat->retain();
    EXPECT_EQ(combat->getEndNotice(), DEFEAT_NOTICE);
    EXPECT_EQ(pendingColumn("resAltTypeId"), 11);
    sg::SGLabelBMFont* reason = labelWith(combat, "Demoralized crew surrenders!");
    ASSERT_NE(reason, nullptr) << "the banner names the reason";
    EXPECT_TRUE(drawnNow(reason));
    ASSERT_FALSE(host->combatLog.empty());
    EXPECT_EQ(host->combatLog.back(),
              "Defeated! Morale has fallen so low that the crew rises against the captain and surrenders.");
    sg::SGLabelBMFont* morale = labelWith(combat->getPlayerStatusNode(), "20 Avg Morale");
    ASSERT_NE(morale, nullptr);
    EXPECT_TRUE(drawnNow(morale)) << "the crew's morale stands on the ship's panel";
    combat->autorelease();
}

// A fight not decided as it opens builds its status panels at the first
// turn start, after the crew's morale has been read anew, and not before.
TEST_F(ShipMoraleTest, TheStatusPanelsComeWithTheFirstTurnStart)
{
    sql("UPDATE Character SET spirit = 60 WHERE _id IN (SELECT gameCharacterId FROM GameCharacter WHERE gameShipId = " +
        std::to_string(playerShipId) + ");");
    KVCombatShip* combat = open(0, 3, -3, 3, false);
    ASSERT_NE(combat, nullptr);
    combat->retain();
    EXPECT_EQ(combat->getPlayerStatusNode()->getChildrenCount(), 0u) << "nothing built before the turn start";
    combat->getPlayerShipSprite()->setAverageSpirit(90);  // held before the turn reads the crew
    tick(1.5f);
    EXPECT_EQ(labelWith(combat->getPlayerStatusNode(), "90 Avg Morale"), nullptr);
    sg::SGLabelBMFont* morale = labelWith(combat->getPlayerStatusNode(), "60 Avg Morale");
    ASSERT_NE(morale, nullptr);
    EXPECT_TRUE(drawnNow(morale));
    combat->autorelease();
}

}  // namespace
