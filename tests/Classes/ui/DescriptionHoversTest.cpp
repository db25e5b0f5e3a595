/*
 * Checks the hover boxes for ship components, small craft and talents as a player would meet them.
 * Rows are read from the test databases, adjusted where a test needs known values, and given to a
 * box; showOver then ties the box to a trigger, rests the pointer there and returns what the hover
 * layer shows. From that box the tests go down by tag to the content and its linear layout, and
 * compare texts, sizes and positions. Unlike the combat boxes, these keep the content built at the
 * first showing, and a later showing only adjusts it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/ui/KitBuilder.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/SmallCraft.h"
#include "db/sqlite/CppSQLite3.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVETalentModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVESmallCraftModel.h"
#include "panels/KVPanels.h"
#include "rules/KVEnumTexts.h"
#include "support/SGOwnRows.h"
#include "support/SGScreenHarness.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "panels/KVHoverLateBindShipComp.h"
#include "panels/KVHoverLateBindTalent.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

using kittest::Builder;

// The late-bound hover boxes of components, craft and talents, shown by
// resting the pointer on their triggers.
class DescriptionHoverTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip in the base SetUp does not stop this function, so the layer is created only after
        // the check.
        if (IsSkipped()) {
            return;
        }
        layer = KV2HoverLayer::create();
        scene->addChild(layer, 1000);
    }

    // Finds a component in the save by size, type and name, taking the first match. When there is
    // none, or no list at all, the test is marked as failed but still gets an empty model, so
    // callers can go on without a null check.
    KVEShipDeckCompartmentModel* shipped(int size, int type, const std::string& name)
    {
        sg::SGArray* list = gamedb::readShipComponentsBySizeType(*databases().save, size, type);
        for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
            auto* c = static_cast<KVEShipDeckCompartmentModel*>(list->objectAtIndex(i));
            if (c->getComponentName() == name) {
                return c;
            }
        }
        ADD_FAILURE() << "no shipped component " << name;
        return KVEShipDeckCompartmentModel::create();
    }

    // A trigger on the scene whose box shows while the pointer rests on it.
    KVHover* showOver(KVHover* box)
    {
        sg::SGNode* trigger = sg::SGNode::create();
        trigger->setContentSize(SGSize(40, 40));
        // Each trigger on a spot of its own, so that earlier ones never catch the pointer.
        trigger->setPosition(SGPoint(100.0f + 60.0f * static_cast<float>(triggers++), 300));
        scene->addChild(trigger);
        layer->addHover(trigger, box);
        tick(0.05f);
        restOnNode(trigger);
        tick(0.05f);
        // The cast gives null when nothing is shown or when the shown node is not a KVHover, which
        // is why callers assert on the result before using it.
        return dynamic_cast<KVHover*>(layer->getShownHover());
    }

    // The texts of the labels directly held by a layout, in order.
    static std::vector<std::string> layoutTexts(KVELinearLayer* layout)
    {
        std::vector<std::string> texts;
        sg::SGArray* nodes = layout->getNodes();
        for (unsigned int i = 0; i < nodes->count(); ++i) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(nodes->objectAtIndex(i));
            // A node that is not a label still takes an entry, so an index into these texts is
            // also the index into the layout's nodes.
            texts.push_back(label != nullptr ? label->getString() : "<node>");
        }
        return texts;
    }

    // Searches direct children only, so a layout nested deeper is not found. Null means there is
    // none, which one test expects; the node passed in must not be null.
    static KVELinearLayer* layoutIn(sg::SGNode* node)
    {
        sg::SGArray* children = node->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* layout = dynamic_cast<KVELinearLayer*>(children->objectAtIndex(i))) {
                return layout;
            }
        }
        return nullptr;
    }

    KV2HoverLayer* layer = nullptr;
    // Number of triggers placed so far. They are 40 wide and 60 apart, so the first at x 100 and
    // the second at x 160 leave a gap of 20 between them.
    int triggers = 0;
};

TEST_F(DescriptionHoverTest, ComponentBoxShowsThePanelAlone)
{
    struct Case {
        const char* name;
        int size, type;
        bool compact;
    };
    // The second case is a weapon in compact form: it has crippling effects to list, yet the box
    // must leave them out and use the narrower 500 width.
    const Case cases[] = {{"Cargo Hold", 2, 2, false}, {"Pulse Laser Mount", 1, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEShipDeckCompartmentModel* part = shipped(c.size, c.type, c.name);
        // The component row carries only the weapon's id; the weapon itself has to be read and
        // attached before the box is shown.
        part->setShipWeapon(databases().data->readShipWeapon(part->getShipWeaponId()));
        KVHover* box = showOver(KVHoverLateBindShipComp::create(part, c.compact, 2, databases().data.get()));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getHoverTag(), 2);
        ASSERT_EQ(box->getChildrenCount(), 1u);
        sg::SGNode* panel = box->getChildByTag(KVHoverLateBindShipComp::kContentTag);
        ASSERT_NE(panel, nullptr);
        EXPECT_STREQ(static_cast<sg::SGLabelBMFont*>(panel->getChildByTag(201))->getString(), c.name);
        EXPECT_EQ(panel->getContentSize().width, c.compact ? 500 : 800);
        EXPECT_EQ(layoutIn(panel), nullptr) << "no crippling section";
        // The pointer leaves this trigger before the next case puts up its own box, so the two
        // showings do not overlap.
        moveOn();
        tick(0.05f);
    }
}

TEST_F(DescriptionHoverTest, WeaponBoxListsItsCripplingEffects)
{
    // The test's copy holds two of the three crippling effects of attack
    // type 1, with known texts; the third has no row.
    CppSQLite3DB* data = databases().data->getDb();
    sgtest::ownSql(*data,
                   "INSERT OR REPLACE INTO ShipEffect (_id, effectType, effectName, effectDesc, pngPath, reactorBonus) "
                   "VALUES (24, 2, 'Reactor Leak', 'Leaks.', 'effects/hull.png', -1);");
    sgtest::ownSql(*data,
                   "INSERT OR REPLACE INTO ShipEffect (_id, effectType, effectName, effectDesc, pngPath, moveBonus) "
                   "VALUES (16, 2, 'Fin Damage', 'Slow.', 'effects/mask.png', -2);");
    // Removing the row makes the gap certain whatever the shipped data holds. These changes come
    // before the box is created, so it finds the prepared rows.
    sgtest::ownSql(*data, "DELETE FROM ShipEffect WHERE _id = 131;");
    KVEShipDeckCompartmentModel* laser = shipped(1, 4, "Pulse Laser Mount");
    KVEShipWeaponModel* weapon = databases().data->readShipWeapon(laser->getShipWeaponId());
    // The expected rows below belong to attack type 1, so another type in the data should stop the
    // test here and not as a confusing list mismatch.
    ASSERT_EQ(weapon->getAttackType(), 1);
    laser->setShipWeapon(weapon);

    KVHover* box = showOver(KVHoverLateBindShipComp::create(laser, false, 0, databases().data.get()));
    ASSERT_NE(box, nullptr);
    sg::SGNode* frame = box->getChildByTag(KVHoverLateBindShipComp::kContentTag);
    ASSERT_NE(frame, nullptr);
    KVELinearLayer* layout = layoutIn(frame);
    ASSERT_NE(layout, nullptr);
    const std::vector<std::string> texts = layoutTexts(layout);
    // The first node is the component panel. Effects 24 and 131 belong under the first rule line
    // and 16 under the second; as 131 has no row it is passed over without a placeholder, leaving
    // six entries where a full set would give seven.
    const std::vector<std::string> expected = {
        "<node>",
        std::string(" ") + shipWeaponTypeName(weapon->getWeaponType()) + " Crippling Effects",
        "  When a Crippling Hit is scored, one of the two base Crippling Effects is applied.",
        "<node>",  // effect 24; 131 has no row
        "  If both base Crippling Effects are already present, the prime Crippling Effect is applied.",
        "<node>",  // effect 16
    };
    EXPECT_EQ(texts, expected);
    EXPECT_FLOAT_EQ(frame->getContentSize().height, static_cast<float>(layout->getTotalHeight()));
    // Index 3 is the row of effect 24 in the list above. Its label is the second child of the row.
    auto* row = static_cast<sg::SGNode*>(layout->getNodes()->objectAtIndex(3));
    EXPECT_GE(row->getContentSize().height, 60.0f);
    EXPECT_STREQ(static_cast<sg::SGLabelBMFont*>(row->getChildren()->objectAtIndex(1))->getString(),
                 databases().data->readShipEffect(24)->getDisplayName().c_str());

    // A second showing after the anchor moved only re-anchors.
    moveOn();
    tick(0.05f);
    box->setAnchorPoint(SGPoint(1, 0));
    box->setVisible(true);
    // The same pointer as before shows that the content was kept, while the next check shows that
    // the new anchor reached it.
    EXPECT_EQ(box->getChildByTag(KVHoverLateBindShipComp::kContentTag), frame);
    EXPECT_POINT_EQ(frame->getAnchorPoint(), SGPoint(1, 0));
}

TEST_F(DescriptionHoverTest, WeaponOfAnUnknownAttackTypeHasNoEffectRows)
{
    KVEShipDeckCompartmentModel* laser = shipped(1, 4, "Pulse Laser Mount");
    KVEShipWeaponModel* known = databases().data->readShipWeapon(laser->getShipWeaponId());
    // This call on a weapon with real effects comes first on purpose: if results were kept between
    // calls, its values would turn up in the check on the odd weapon below.
    EXPECT_NE(known->getCripplingEffects()[0], 0);
    KVEShipWeaponModel* odd = databases().data->readShipWeapon(laser->getShipWeaponId());
    odd->setAttackType(9);
    EXPECT_EQ(odd->getCripplingEffects(), (std::array<int, 3>{0, 0, 0})) << "nothing left from the last call";
    laser->setShipWeapon(odd);
    KVHover* box = showOver(KVHoverLateBindShipComp::create(laser, false, 0, databases().data.get()));
    ASSERT_NE(box, nullptr);
    const std::vector<std::string> texts = layoutTexts(layoutIn(box->getChildByTag(1)));
    // Two fewer than the six entries of the weapon test, because neither effect row is there while
    // the heading and rule lines remain.
    EXPECT_EQ(texts.size(), 4u) << "panel, heading and the two rule lines";
}

TEST_F(DescriptionHoverTest, BoxesKeepTheirRowsAlive)
{
    KVEShipDeckCompartmentModel* part = shipped(2, 2, "Cargo Hold");
    // Counts are compared relative to this value, since the list the component came from may hold
    // references too.
    const uint32_t before = part->retainCount();
    KVHoverLateBindShipComp* box = KVHoverLateBindShipComp::create(part, false, 0, databases().data.get());
    EXPECT_EQ(part->retainCount(), before + 1);
    // Setting null drops the box's reference, so the count returns to where it began.
    box->setCompartment(nullptr);
    EXPECT_EQ(part->retainCount(), before);

    KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
    KVHoverLateBindShipCompCraft* craftBox = KVHoverLateBindShipCompCraft::create(craft, true);
    // One reference from create and one held by the box. The talent below follows the same rule.
    EXPECT_EQ(craft->retainCount(), 2u);
    EXPECT_EQ(craftBox->getHoverTag(), 0);

    KVETalentModel* talent = KVETalentModel::create();
    // This box is only created and never shown, so it can do without a database.
    KVHoverLateBindTalent* talentBox = KVHoverLateBindTalent::create(talent, nullptr, false, nullptr);
    EXPECT_EQ(talent->retainCount(), 2u);
    EXPECT_EQ(talentBox->getHoverTag(), 2);
}

TEST_F(DescriptionHoverTest, CraftBoxShowsTheOwnedPanelOnce)
{
    sg::SGArray* types = gamedb::readSmallCrafts(*databases().save);
    ASSERT_GT(types->count(), 0u);
    auto* type = static_cast<KVESmallCraftModel*>(types->objectAtIndex(0));
    KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
    // Name and picture come from the first craft type in the save, so the title expected below
    // depends on that row being the "Wasp".
    craft->setCraftName(type->getCraftName());
    craft->setCraftTypeId(3);
    craft->setMaxHull(20);
    craft->setCraftDamage(5);
    craft->setPngPath(type->getPngPath());
    craft->setAttachedObject(KVEShipWeaponModel::create());
    KVHover* box = showOver(KVHoverLateBindShipCompCraft::create(craft, true));
    ASSERT_NE(box, nullptr);
    sg::SGNode* panel = box->getChildByTag(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_STREQ(static_cast<sg::SGLabelBMFont*>(panel->getChildByTag(201))->getString(), "Wasp");
    // Damage of 5 against a maximum hull of 20 is 25%.
    EXPECT_STREQ(static_cast<sg::SGLabelBMFont*>(panel->getChildByTag(211))->getString(), "25% Damage +0 MP");
    moveOn();
    tick(0.05f);
    box->setVisible(true);
    EXPECT_EQ(box->getChildByTag(1), panel) << "built once";
}

TEST_F(DescriptionHoverTest, TalentBoxLayout)
{
    KVETalentModel* talent = databases().data->readTalent(2);
    // The fields that shape the sentence are overwritten, and the optional ones emptied, so the
    // wording does not depend on the rest of the shipped talent.
    talent->setActionType(-2);
    talent->setTargetType("SELF_SHIP");
    talent->setEffect(3);
    talent->setDuration(2);
    talent->setTalentName2("");
    talent->setHealsType("");
    talent->setReqCraftType(0);
    talent->setResultType(0);
    KVHover* box = showOver(KVHoverLateBindTalent::create(talent, nullptr, false, databases().data.get()));
    ASSERT_NE(box, nullptr);
    sg::SGNode* content = box->getChildByTag(KVHoverLateBindTalent::kContentTag);
    ASSERT_NE(content, nullptr);
    KVELinearLayer* layout = layoutIn(content);
    ASSERT_NE(layout, nullptr);
    Builder builder;
    const std::string sentence = shipTalentDescription(talent, databases().data->readShipEffect(3),
                                                               databases().data->readShipEffect(0));
    // Pins the wording itself. The layout check below only shows that the box uses the same
    // function, so it would not notice a change in the text. The duration of 2 set above is worded
    // as "1 Turn".
    EXPECT_EQ(sentence, "Buffs Ship with " + databases().data->readShipEffect(3)->getDescription() + " for next 1 Turn");
    EXPECT_EQ(layoutTexts(layout), (std::vector<std::string>{talent->getTalentName(), sentence}));
    const float h = static_cast<float>(layout->getTotalHeight());
    // Guards the size check: a column this short plus 40 of margin stays under 160, so the minimum
    // height applies.
    ASSERT_LT(h, 110.0f);
    EXPECT_SIZE_EQ(content->getContentSize(), SGSize(640, 160));
    // 140 is the height of 160 less a top margin of 20; x 120 is the same for short and tall
    // boxes.
    EXPECT_POINT_EQ(layout->getPosition(), SGPoint(120, 140));
    EXPECT_POINT_EQ(content->getAnchorPoint(), box->getAnchorPoint());

    // A long sentence grows the box with the column.
    std::string longWords;
    for (int i = 0; i < 60; ++i) {
        // Sixty times 16 characters gives 960, enough to wrap over many lines at the box's fixed
        // width.
        longWords += "a long sentence ";
    }
    moveOn();
    tick(0.05f);
    KVETalentModel* wordy = databases().data->readTalent(2);
    wordy->setActionType(-2);
    wordy->setTargetType("OTHER");
    // The long text goes in through the second name, which the short case left empty.
    wordy->setTalentName2(longWords);
    wordy->setReqCraftType(0);
    KVHover* tall = showOver(KVHoverLateBindTalent::create(wordy, nullptr, false, databases().data.get()));
    ASSERT_NE(tall, nullptr);
    sg::SGNode* tallContent = tall->getChildByTag(1);
    const float th = static_cast<float>(layoutIn(tallContent)->getTotalHeight());
    // Above 120 the column plus 40 exceeds the minimum of 160, so the height must follow the text.
    // A column of 200, for example, gives a box of 240 with the layout at y 220, again 20 below
    // the top.
    ASSERT_GT(th, 120.0f);
    EXPECT_SIZE_EQ(tallContent->getContentSize(), SGSize(640, th + 40));
    EXPECT_POINT_EQ(layoutIn(tallContent)->getPosition(), SGPoint(120, th + 20));
}

}  // namespace
