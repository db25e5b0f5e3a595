#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "CrewCombatFixture.h"
#include "support/SGEnginePick.h"
#include "support/SGGlyphInk.h"
#include "support/SGLongNames.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressRow.h"
#include "support/SGTestFrameCapture.h"
#include "base/SGDictionary.h"
#include "db/gamedb/CombatPending.h"
#include "extensions/SGScale9Sprite.h"
#include "models/crew/KVEJobModel.h"
#include "rules/KVRandom.h"
#include "ui/CCGDropdownWidget.h"
#include "crewcombat/KVCombatCrewSelect.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "panels/KVCrewCell.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KVELinearLayerColumns.h"

namespace crewselect {

// Every label's text below the node, depth first.
void collectTexts(sg::SGNode* node, std::vector<std::string>& out)
{
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
        out.push_back(label->getString());
    }
    for (unsigned i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i) {
        collectTexts(static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i)), out);
    }
}

// The team selection over a real save: the captain, two officers and a
// deckhand without fighting skill aboard; a boarding left an enemy line and
// no crew line.
class CrewSelectTest : public CrewCombatTest {
protected:
    void SetUp() override
    {
        CrewCombatTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVCombatCrewSelect::registerCombatScreen();
        fightId = addPending();
        const char* crew[] = {"Captain Vale", "Ada Kell", "Borin Tash", "Cyra Moon"};
        const int types[] = {1, 2, 2, 3};
        for (int i = 0; i < 4; ++i) {
            crewIds.push_back(addMember(playerShipId, types[i], crew[i], 10 + i));
            enemyIds.push_back(addMember(enemyShipId, 3, std::string("Foe ") + std::to_string(i), 10));
            addCombatant(fightId, enemyIds[i], 1, i);
        }
        // The newest row is routed first.
        sql("UPDATE GameCombatPending SET _id = 901 WHERE _id = " + std::to_string(fightId) + ";");
        sql("UPDATE GameCombatCharacter SET gameCombatPendingId = 901;");
        fightId = 901;
        loadShip();
    }

    KVCombatCrewSelect* runningSelect()
    {
        sg::SGScene* running = director->getRunningScene();
        for (unsigned i = 0; running != nullptr && running->getChildren() != nullptr &&
                             i < running->getChildren()->count();
             ++i) {
            if (auto* select = dynamic_cast<KVCombatCrewSelect*>(running->getChildren()->objectAtIndex(i))) {
                return select;
            }
        }
        return nullptr;
    }

    // The model of a crew member on the ship the screen reads.
    KVEGameCharacterModel* crewModel(int gameCharacterId)
    {
        SGDICT_FOREACH(figure->getCrew(), element)
        {
            auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject());
            if (member != nullptr && member->getGameCharacterId() == gameCharacterId) {
                return member;
            }
        }
        return nullptr;
    }

    KVCombatCrewSelect* openSelect()
    {
        if (!KVCombatRouterOpener::push(host.get())) {
            return nullptr;
        }
        tick(1.0f);
        KVCombatCrewSelect* select = runningSelect();
        if (select != nullptr) {
            select->retain();
        }
        return select;
    }

    std::vector<std::string> rowNames(KVCombatCrewSelect* select)
    {
        std::vector<std::string> names;
        for (unsigned i = 0; i < select->getRows()->count(); ++i) {
            names.push_back(static_cast<KVEGameCharacterModel*>(select->getRows()->objectAtIndex(i))->getDisplayName());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The ship read again from the save, as the map reads it.
    void reloadShip()
    {
        figure->release();
        figure = nullptr;
        gameData->release();
        gameData = nullptr;
        loadShip();
    }

    int crewRows() { return scalar("SELECT COUNT(*) FROM GameCombatCharacter WHERE characterPlayerId = -1;"); }
    int state(int type)
    {
        return scalar("SELECT IFNULL(MAX(stateStatus), -1) FROM GameState WHERE stateType = " + std::to_string(type) +
                      ";");
    }
};

// The router opens the team selection; a touched row joins the team, a second
// touch takes it off; the understaffed fight is confirmed, filled from the
// ship's whole crew, written, and the router opens the fight.
TEST_F(CrewSelectTest, TheTeamIsChosenConfirmedAndTheFightOpens)
{
    setRandomState(77);
    ASSERT_TRUE(KVCombatRouterOpener::push(host.get()));
    tick(1.0f);
    KVCombatCrewSelect* select = runningSelect();
    ASSERT_NE(select, nullptr) << "the router opened the team selection";
    select->retain();
    EXPECT_EQ(select->getCandidates()->count(), 3u) << "the deckhand without fighting skill stays behind";
    EXPECT_EQ(select->getTeam()->count(), 0u);
    EXPECT_EQ(select->getRowCount(), 3);

    sg::extension::SGTableView* table = select->getTableView();
    ASSERT_NE(table, nullptr);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    auto* first = dynamic_cast<KVEGameCharacterModel*>(select->getRows()->objectAtIndex(0));
    ASSERT_TRUE(sgtest::pressRow(table, 0, way));
    tick(0.5f);
    const int slot = select->slotOf(first);
    ASSERT_NE(slot, -1);
    EXPECT_EQ(slot, std::clamp(first->getPreferredPosition(), 0, 3)) << "the preferred slot was free";
    ASSERT_TRUE(sgtest::pressRow(table, 0, way));
    tick(0.5f);
    EXPECT_EQ(select->slotOf(first), -1) << "a second touch takes the member off";
    ASSERT_TRUE(sgtest::pressRow(table, 0, way));
    tick(0.5f);
    EXPECT_EQ(select->slotOf(first), slot);

    // Refusing the understaffed start changes nothing.
    ASSERT_TRUE(sgtest::pressIcon(select, "btn_text_fightblue_normal.png"));
    tick(0.2f);
    ASSERT_NE(select->getModalLayer(), nullptr) << "the understaffed start is confirmed first";
    ASSERT_TRUE(sgtest::pressIcon(select->getModalLayer(), "btn_no_normal.png"));
    tick(0.2f);
    EXPECT_EQ(crewRows(), 0);
    // Confirming it fills from the whole crew (three more) and writes them.
    ASSERT_TRUE(sgtest::pressIcon(select, "btn_text_fightblue_normal.png"));
    tick(0.2f);
    ASSERT_NE(select->getModalLayer(), nullptr);
    ASSERT_TRUE(sgtest::pressIcon(select->getModalLayer(), "btn_yes_normal.png"));
    EXPECT_EQ(crewRows(), 4);
    EXPECT_EQ(state(80 + slot), first->getGameCharacterId()) << "the chosen member is remembered";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameState WHERE stateType BETWEEN 80 AND 83;"), 1)
        << "members drawn to fill are not remembered";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCombatCharacter WHERE characterPlayerId = -1 AND gameCharacterId = " +
                     std::to_string(crewIds[3]) + ";"),
              1)
        << "the deckhand left out of the list is drawn to fill";
    select->release();

    tick(2.0f);
    KVCombatCrew* combat = runningCombat();
    ASSERT_NE(combat, nullptr) << "the router opened the fight";
    combat->retain();
    made.push_back(combat);
    EXPECT_EQ(combat->getPlayerFigures()->count(), 4u);
}

// Escape on the team selection the router opened leaves it standing with
// its Fight button, as the selection draws no close button (it closed the
// list and left an empty scene, the fight waiting in the save).
TEST_F(CrewSelectTest, EscapeLeavesTheTeamSelectionStanding)
{
    KVCombatCrewSelect* select = openSelect();
    ASSERT_NE(select, nullptr) << "the router opened the team selection";
    pressBack();
    tick(0.5f);
    EXPECT_EQ(runningSelect(), select) << "the selection still stands";
    EXPECT_NE(select->getParent(), nullptr);
    EXPECT_TRUE(sgtest::pressIcon(select, "btn_text_fightblue_normal.png")) << "its Fight button is there to press";
    tick(0.2f);
    EXPECT_NE(select->getModalLayer(), nullptr) << "and it answers";
    select->release();
}

// An understaffed start fills the empty slots, 1, 2, 3 then 0, with the
// engine's picks over the ship's whole crew, a member already placed drawn
// again; the rules' generator is not stepped.
TEST_F(CrewSelectTest, AnUnderstaffedStartFillsFromTheWholeCrewByTheEnginesPick)
{
    KVCombatCrewSelect* select = openSelect();
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->getTeam()->count(), 0u);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressCellCaption(select->getTableView(), "Ada Kell", way));
    tick(0.5f);
    ASSERT_EQ(select->getTeam()->count(), 1u);
    KVEGameCharacterModel* ada = crewModel(crewIds[1]);
    const int adaSlot = select->slotOf(ada);
    ASSERT_NE(adaSlot, -1);

    // The members the engine's picks give, drawn again on a placed one.
    const uint32_t seed = 777777;
    sg::SGDictionary* crew = figure->getCrew();
    std::map<int, int> expected{{adaSlot, ada->getGameCharacterId()}};
    sg::sgSrand(seed);
    for (int slot : {1, 2, 3, 0}) {
        if (expected.count(slot) != 0 || expected.size() == crew->count()) {
            continue;
        }
        for (;;) {
            const int id = static_cast<KVEGameCharacterModel*>(crew->randomObject())->getGameCharacterId();
            if (std::none_of(expected.begin(), expected.end(), [id](const auto& e) { return e.second == id; })) {
                expected[slot] = id;
                break;
            }
        }
    }
    sg::sgSrand(seed);
    setRandomState(4321);
    ASSERT_TRUE(sgtest::pressIcon(select, "btn_text_fightblue_normal.png"));
    tick(0.2f);
    ASSERT_NE(select->getModalLayer(), nullptr) << "one of four: the start is confirmed first";
    ASSERT_TRUE(sgtest::pressIcon(select->getModalLayer(), "btn_yes_normal.png"));
    EXPECT_EQ(getRandomState(), 4321u) << "no draw of the rules' generator";
    for (const auto& [slot, id] : expected) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCombatCharacter WHERE characterPlayerId = -1 AND slot = " +
                         std::to_string(slot) + " AND gameCharacterId = " + std::to_string(id) + ";"),
                  1);
    }
    EXPECT_EQ(crewRows(), 4) << "the deckhand without fighting skill may be drawn too";
    select->release();
    tick(2.0f);
    if (KVCombatCrew* combat = runningCombat()) {
        combat->retain();
        made.push_back(combat);
    }
}

// Placement: the preferred slot, else its partner, else the first free of
// 1, 2, 3, 0; a full team takes nobody; moves stop at the ends.
TEST_F(CrewSelectTest, MembersArePlacedByPreferenceAndMovedWithinTheLine)
{
    delegate.setCombatPendingId(fightId);
    delegate.setCombatPending(gamedb::readGameCombatPendingById(*db, fightId));
    KVCombatCrewSelect* select = KVCombatCrewSelect::create(&delegate, host.get());
    ASSERT_NE(select, nullptr);
    select->retain();
    std::vector<KVEGameCharacterModel*> members;
    for (unsigned i = 0; i < select->getCandidates()->count(); ++i) {
        members.push_back(static_cast<KVEGameCharacterModel*>(select->getCandidates()->objectAtIndex(i)));
    }
    ASSERT_EQ(members.size(), 3u);
    for (KVEGameCharacterModel* m : members) {
        select->placeMember(m);
        m->setPreferredPosition(0);
    }
    // Re-place them all preferring slot 0: 0, then its partner 1, then the
    // first free of 1, 2, 3, 0 (slot 2).
    for (KVEGameCharacterModel* m : members) {
        select->removeMember(m);
    }
    std::vector<int> slots;
    for (KVEGameCharacterModel* m : members) {
        slots.push_back(select->placeMember(m));
    }
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2}));
    // The member of slot 0 cannot move lower; slot 2's moves up into 3. A
    // slot's arrows, pressed where the screen draws them: the pair over its
    // number, the lower slot's the mirrored one.
    scene->addChild(select);
    frame();
    const auto move = [&](bool lower, int slot, const char* what) {
        return pressMatching(select, what, [lower, slot](sg::SGNode* node) {
            return sgtest::itemWithIcon("btn_skin_switch_normal.png")(node) && node->getTag() == 100 + slot &&
                   (node->getScaleX() < 0) == lower;
        });
    };
    ASSERT_TRUE(move(true, 0, "slot 0's lower arrow"));
    EXPECT_EQ(select->slotOf(members[0]), 0);
    ASSERT_TRUE(move(false, 2, "slot 2's higher arrow"));
    EXPECT_EQ(select->slotOf(members[2]), 3);
    // A swap: slot 0 moves up into slot 1, whose member comes down.
    ASSERT_TRUE(move(true, 1, "slot 1's lower arrow"));
    EXPECT_EQ(select->slotOf(members[1]), 0);
    EXPECT_EQ(select->slotOf(members[0]), 1);
    select->removeFromParentAndCleanup(true);
    select->release();
}

// An officer's row: the crew row of the crew screens with the preferred
// slot before the jobs, the level and no small-craft mark; the detail panel reads
// the position, initiative, attributes, skills and traits.
TEST_F(CrewSelectTest, TheRowAndDetailPanelShowTheMembersCombatSheet)
{
    delegate.setCombatPendingId(fightId);
    delegate.setCombatPending(gamedb::readGameCombatPendingById(*db, fightId));
    KVCombatCrewSelect* select = KVCombatCrewSelect::create(&delegate, host.get());
    ASSERT_NE(select, nullptr);
    select->retain();
    int index = -1;
    for (unsigned i = 0; i < select->getRows()->count(); ++i) {
        auto* m = static_cast<KVEGameCharacterModel*>(select->getRows()->objectAtIndex(i));
        if (m->getDisplayName() == "Ada Kell") {
            index = static_cast<int>(i);
        }
    }
    ASSERT_NE(index, -1);
    auto* member = static_cast<KVEGameCharacterModel*>(select->getRows()->objectAtIndex(static_cast<unsigned>(index)));
    if (member->getTraits() == nullptr) {
        member->setTraits(sg::SGArray::create());
    }
    for (int known : {1, 0, 0}) {
        KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
        trait->setTraitName(known == 1 ? "Steady Hands" : "Secret");
        trait->setCharacterKnows(known);
        member->getTraits()->addObject(trait);
    }

    sg::SGNode* panel = select->buildDetailPanel(index);
    ASSERT_NE(panel, nullptr);
    // The column layout keeps its nodes until it enters the stage.
    auto* columns = dynamic_cast<KVELinearLayerColumns*>(panel);
    ASSERT_NE(columns, nullptr);
    std::vector<std::string> texts;
    for (unsigned i = 0; i < columns->getNodes()->count(); ++i) {
        collectTexts(static_cast<sg::SGNode*>(columns->getNodes()->objectAtIndex(i)), texts);
    }
    auto has = [&](const std::string& part) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(part) != std::string::npos; });
    };
    for (const char* heading : {"Combat Position", "Character Level 4", "Attributes", "Skills",
                                "Combat and Boarding Talents", "Traits"}) {
        EXPECT_TRUE(has(heading)) << heading;
    }
    EXPECT_TRUE(has("With his set of Talents and armaments, Ada Kell would be optimally positioned in slot " +
                    std::to_string(member->getPreferredPosition() + 1) + "."));
    EXPECT_TRUE(has("Ada Kell has an Initiative roll between 8 and 14 with a fixed bonus of +"));
    EXPECT_TRUE(has("14 Strength\n14 Quickness\n20 Fortitude"));
    EXPECT_TRUE(has("14 Wisdom\n11 Resilience"));
    EXPECT_TRUE(has("Steady Hands"));
    EXPECT_TRUE(has("Ada Kell has 2 Traits that are currently unknown. A man of intrigue."));
    EXPECT_FALSE(has("Secret")) << "unknown traits are not named";

    sg::extension::SGTableViewCell* cell = select->tableCellAtIndex(select->getTableView(), static_cast<unsigned>(index));
    ASSERT_NE(cell, nullptr);
    auto* line = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kvcrewcell::kTextTag));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line->getString()), "Prefers Slot " + std::to_string(member->getPreferredPosition() + 1) +
                                                   "; " + data->readJobConfigName(12, true));
    auto* level = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kvcrewcell::kLevelTag));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(std::string(level->getString()), "Lvl 4");
    EXPECT_EQ(cell->getChildByTag(kvcrewcell::kCraftTag), nullptr);
    // A row refreshed in a reused cell keeps its bars as high as a new row
    // has them; only their widths follow the member.
    std::map<int, float> builtHeights;
    for (int tag : {kvcrewcell::kXpBarTag, kvcrewcell::kHealthBarTag, kvcrewcell::kMoraleBarTag}) {
        ASSERT_NE(cell->getChildByTag(tag), nullptr) << tag;
        builtHeights[tag] = cell->getChildByTag(tag)->getContentSize().height;
    }
    select->getTableView()->reloadData();
    sg::extension::SGTableViewCell* reused = select->getTableView()->cellAtIndex(static_cast<unsigned>(index));
    ASSERT_NE(reused, nullptr);
    for (const auto& [tag, height] : builtHeights) {
        ASSERT_NE(reused->getChildByTag(tag), nullptr);
        EXPECT_FLOAT_EQ(reused->getChildByTag(tag)->getContentSize().height, height) << tag;
    }
    select->release();
}

// The detail panel's talents are rows of their own: the talent's picture
// under the crew-combat badge, and the strip of the slots it is used from
// and aimed at, with the area marks of a talent that strikes several.
// Every rank reads its slot and jobs with single spaces: the captain and the
// two officers (Ada Kell of level 10 or below).
TEST_F(CrewSelectTest, EveryRowReadsItsPreferredSlotAndJobsSingleSpaced)
{
    delegate.setCombatPendingId(fightId);
    delegate.setCombatPending(gamedb::readGameCombatPendingById(*db, fightId));
    KVCombatCrewSelect* select = KVCombatCrewSelect::create(&delegate, host.get());
    ASSERT_NE(select, nullptr);
    select->retain();
    std::vector<int> seenTypes;
    for (unsigned i = 0; i < select->getRows()->count(); ++i) {
        auto* member = static_cast<KVEGameCharacterModel*>(select->getRows()->objectAtIndex(i));
        seenTypes.push_back(member->getCrewTypeId());
        SCOPED_TRACE(member->getDisplayName());
        sg::extension::SGTableViewCell* cell = select->tableCellAtIndex(select->getTableView(), i);
        ASSERT_NE(cell, nullptr);
        auto* line = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kvcrewcell::kTextTag));
        ASSERT_NE(line, nullptr);
        const std::string text = line->getString();
        EXPECT_EQ(text.rfind("Prefers Slot " + std::to_string(member->getPreferredPosition() + 1) + "; ", 0), 0u)
            << text;
        EXPECT_EQ(text.find("  "), std::string::npos) << text;
    }
    std::sort(seenTypes.begin(), seenTypes.end());
    EXPECT_EQ(seenTypes, (std::vector<int>{1, 2, 2}));
    select->release();
}

TEST_F(CrewSelectTest, EachTalentOfTheDetailPanelShowsItsPictureBadgeAndPositionStrip)
{
    const int ada = crewIds[1];
    // Sweeping Burst (enemy line 0-1, area), Hold the Line (self, used from
    // 0-1), Field Triage (own line 0-1, area).
    sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) SELECT " +
        std::to_string(ada) + ", talentType, talentLevel, 0 FROM data.Talent WHERE _id IN (1510, 1517, 1518);");
    delegate.setCombatPendingId(fightId);
    delegate.setCombatPending(gamedb::readGameCombatPendingById(*db, fightId));
    KVCombatCrewSelect* select = KVCombatCrewSelect::create(&delegate, host.get());
    ASSERT_NE(select, nullptr);
    select->retain();
    int index = -1;
    for (unsigned i = 0; i < select->getRows()->count(); ++i) {
        if (static_cast<KVEGameCharacterModel*>(select->getRows()->objectAtIndex(i))->getDisplayName() == "Ada Kell") {
            index = static_cast<int>(i);
        }
    }
    ASSERT_NE(index, -1);
    auto* columns = dynamic_cast<KVELinearLayerColumns*>(select->buildDetailPanel(index));
    ASSERT_NE(columns, nullptr);
    std::map<std::string, sg::SGNode*> rows;
    for (unsigned i = 0; i < columns->getNodes()->count(); ++i) {
        auto* node = static_cast<sg::SGNode*>(columns->getNodes()->objectAtIndex(i));
        if (node->getChildByTag(KVCombatCrewSelect::kTalentRowStripTag) == nullptr) {
            continue;
        }
        auto* name = dynamic_cast<sg::SGLabelBMFont*>(node->getChildByTag(KVCombatCrewSelect::kTalentRowNameTag));
        ASSERT_NE(name, nullptr);
        rows[name->getString()] = node;
    }
    ASSERT_EQ(rows.count("Sweeping Burst"), 1u);
    ASSERT_EQ(rows.count("Hold the Line"), 1u);
    ASSERT_EQ(rows.count("Field Triage"), 1u);

    auto shows = [](sg::SGNode* row, int tag, const char* frame) {
        auto* sprite = dynamic_cast<sg::SGSprite*>(row->getChildByTag(tag));
        sg::SGSpriteFrame* wanted = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame);
        return sprite != nullptr && wanted != nullptr && sprite->isVisible() && sprite->isFrameDisplayed(wanted);
    };
    auto hidden = [](sg::SGNode* row, int tag) {
        sg::SGNode* node = row->getChildByTag(tag);
        return node != nullptr && !node->isVisible();
    };
    const char* gray = "ui_combat_rangefinder_gray.png";
    const char* blue = "ui_combat_rangefinder_blue.png";
    const char* green = "ui_combat_rangefinder_green.png";
    const char* red = "ui_combat_rangefinder_red.png";
    const int mark = KVCombatCrewSelect::kTalentRowFirstMarkTag;
    struct Case {
        const char* talent;
        const char* marks[8];  // left to right; null: hidden
        bool firstArea;
        bool secondArea;
    };
    const Case cases[] = {
        // Own line 3..0 all usable; the enemy line 0..3, reached at 0 and 1.
        {"Sweeping Burst", {blue, blue, blue, blue, red, red, gray, gray}, true, false},
        // Used from 0-1 only, on the user alone: no second group.
        {"Hold the Line", {gray, gray, green, green, nullptr, nullptr, nullptr, nullptr}, false, false},
        // The own line again, 3..0, reached at 1 and 0.
        {"Field Triage", {blue, blue, blue, blue, gray, gray, green, green}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.talent);
        sg::SGNode* row = rows[c.talent];
        EXPECT_NE(row->getChildByTag(KVCombatCrewSelect::kTalentRowIconTag), nullptr) << "the talent's picture";
        EXPECT_TRUE(shows(row, KVCombatCrewSelect::kTalentRowBadgeTag, "talent_badge_crewcombat.png"));
        EXPECT_TRUE(shows(row, KVCombatCrewSelect::kTalentRowStripTag, "ui_combat_rangefinder.png"));
        for (int k = 0; k < 8; ++k) {
            if (c.marks[k] == nullptr) {
                EXPECT_TRUE(hidden(row, mark + k)) << "mark " << k;
            } else {
                EXPECT_TRUE(shows(row, mark + k, c.marks[k])) << "mark " << k << " " << c.marks[k];
            }
        }
        EXPECT_EQ(!hidden(row, KVCombatCrewSelect::kTalentRowAreaTag), c.firstArea);
        EXPECT_EQ(!hidden(row, KVCombatCrewSelect::kTalentRowAreaTag + 1), c.secondArea);
        // The two markers lie over the target side's two pairs of marks.
        for (int a = 0; a < 2; ++a) {
            const sg::SGRect bar = row->getChildByTag(KVCombatCrewSelect::kTalentRowAreaTag + a)->boundingBox();
            EXPECT_NEAR(bar.getMinX(), row->getChildByTag(mark + 4 + 2 * a)->boundingBox().getMinX(), 3.0f) << a;
            EXPECT_NEAR(bar.getMaxX(), row->getChildByTag(mark + 5 + 2 * a)->boundingBox().getMaxX(), 3.0f) << a;
        }
        auto* status = dynamic_cast<sg::SGLabelBMFont*>(row->getChildByTag(KVCombatCrewSelect::kTalentRowStatusTag));
        ASSERT_NE(status, nullptr);
        EXPECT_NE(std::string(status->getString()).find("Initiative"), std::string::npos) << status->getString();
    }
    select->release();
}

}  // namespace crewselect

namespace crewselect {

// Three of the crew can fight: with all three in the line the fight button
// starts the fight at once; with two it asks first.
TEST_F(CrewSelectTest, AFightWithFewerThanFourIsAskedFirstEvenWithEveryoneAboard)
{
    setRandomState(78);
    ASSERT_TRUE(KVCombatRouterOpener::push(host.get()));
    tick(1.0f);
    KVCombatCrewSelect* select = runningSelect();
    ASSERT_NE(select, nullptr);
    select->retain();
    ASSERT_EQ(select->getCandidates()->count(), 3u);
    sg::extension::SGTableView* table = select->getTableView();
    auto* fightMenu = select->getChildByTag(9972);
    ASSERT_NE(fightMenu, nullptr);
    auto* fight = static_cast<sg::SGNode*>(fightMenu->getChildren()->objectAtIndex(0));
    for (unsigned row = 0; row < 2; ++row) {
        clickNode(table->cellAtIndex(row));
    }
    ASSERT_EQ(select->getTeam()->count(), 2u);
    clickNode(fight);
    EXPECT_NE(select->getModalLayer(), nullptr) << "two of three: the understaffed line is confirmed first";
    // "btn_no", the second button of the box's row.
    auto answerButton = [&](unsigned which) {
        sg::SGNode* row = sgtest::findNode(select->getModalLayer(), [](sg::SGNode* node) {
            auto* menu = dynamic_cast<sg::SGMenu*>(node);
            return menu != nullptr && menu->getChildren() != nullptr && menu->getChildren()->count() == 2;
        });
        return row != nullptr ? static_cast<sg::SGNode*>(row->getChildren()->objectAtIndex(which)) : nullptr;
    };
    ASSERT_NE(answerButton(1), nullptr);
    clickNode(answerButton(1));
    tick(0.2f);
    EXPECT_EQ(select->getModalLayer(), nullptr);
    EXPECT_EQ(crewRows(), 0);

    sg::extension::SGTableViewCell* third = table->cellAtIndex(2);
    ASSERT_NE(third, nullptr);
    // The third row stands low in the list: pressed near its top, the part
    // the list shows above the buttons under it.
    clickAt(centreOf(third) + sg::SGPoint(0.0f, 70.0f));
    ASSERT_EQ(select->getTeam()->count(), 3u);
    clickNode(fight);
    ASSERT_NE(select->getModalLayer(), nullptr) << "three of four is asked too, though the list holds no more";
    EXPECT_EQ(crewRows(), 0);
    ASSERT_NE(answerButton(0), nullptr);
    clickNode(answerButton(0));
    EXPECT_EQ(crewRows(), 4) << "the empty slot is filled from the whole crew";
    select->release();
    tick(2.0f);
    KVCombatCrew* combat = runningCombat();
    ASSERT_NE(combat, nullptr) << "the fight opened";
    combat->retain();
    made.push_back(combat);
}

// The pin puts the slots away and brings them back: their tap areas follow,
// so a press where an unpinned slot's area stood takes nobody off the team.
TEST_F(CrewSelectTest, TheSlotTapAreasFollowThePin)
{
    KVCombatCrewSelect* select = openSelect();
    ASSERT_NE(select, nullptr);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressCellCaption(select->getTableView(), "Ada Kell", way));
    KVEGameCharacterModel* ada = crewModel(crewIds[1]);
    const int slot = select->slotOf(ada);
    ASSERT_NE(slot, -1);
    sg::SGNode* tapMenu = select->getChildByTag(KVCombatCrewSelect::kSlotTapTag + slot);
    ASSERT_NE(tapMenu, nullptr);
    const sg::SGPoint tapAt = centreOf(static_cast<sg::SGNode*>(tapMenu->getChildren()->objectAtIndex(0)));
    for (const bool pinned : {false, true}) {
        SCOPED_TRACE(pinned ? "pinned again" : "unpinned");
        ASSERT_TRUE(sgtest::pressDrawn(select->getPinButton(), "the pin"));
        tick(1.0f);
        ASSERT_EQ(select->getPinned(), pinned);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(select->getChildByTag(KVCombatCrewSelect::kSlotTapTag + i)->isVisible(), pinned) << i;
        }
    }
    ASSERT_TRUE(sgtest::pressDrawn(select->getPinButton(), "the pin"));
    tick(1.0f);
    clickAt(tapAt);
    EXPECT_EQ(select->slotOf(ada), slot) << "the hidden slot's area takes no press";
    select->release();
}

// A member is worked out once: a preferred slot found before the screen
// opened stands with its talents, and a member taken off the team drops its
// fighting talents.
TEST_F(CrewSelectTest, AMemberIsPreparedOnceAndLeavesTheTeamWithoutItsTalents)
{
    KVEGameCharacterModel* ada = crewModel(crewIds[1]);
    sg::SGArray* earlier = sg::SGArray::create();
    ada->setTalents(earlier);
    ada->setPreferredPosition(2);
    KVCombatCrewSelect* select = openSelect();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(ada->getPreferredPosition(), 2);
    EXPECT_EQ(ada->getTalents(), earlier) << "not read again";
    EXPECT_EQ(ada->getSlot(), -1) << "off the team at the start";
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressCellCaption(select->getTableView(), "Ada Kell", way));
    ASSERT_EQ(select->slotOf(ada), 2) << "placed by the preference it had";
    EXPECT_EQ(ada->getSlot(), 2);
    ASSERT_TRUE(sgtest::pressCellCaption(select->getTableView(), "Ada Kell", way));
    ASSERT_EQ(select->slotOf(ada), -1);
    EXPECT_EQ(ada->getSlot(), -1);
    EXPECT_EQ(ada->getTalents(), nullptr) << "its fighting talents go with it";
    select->release();
}

// The filters as the captain presses them in their drop-down: the star
// filters are alternatives, the others must all pass; "all" clears them.
// Each filter is one picture that dims while pressed.
TEST_F(CrewSelectTest, TheFilterPanelNarrowsTheRowsAsPressed)
{
    crewModel(crewIds[0])->setIsStarred(1);
    crewModel(crewIds[1])->setIsStarred(2);
    crewModel(crewIds[1])->setHealth(40);
    crewModel(crewIds[2])->setIsStarred(3);
    crewModel(crewIds[2])->setSpirit(30);
    KVCombatCrewSelect* select = openSelect();
    ASSERT_NE(select, nullptr);
    std::map<int, sg::SGMenuItemSprite*> items;
    for (unsigned i = 0; i < select->getFilterItems()->count(); ++i) {
        auto* item = static_cast<sg::SGMenuItemSprite*>(select->getFilterItems()->objectAtIndex(i));
        items[item->getTag()] = item;
        EXPECT_EQ(static_cast<sg::SGSprite*>(item->getSelectedImage())->getOpacity(), 128) << item->getTag();
        EXPECT_EQ(static_cast<sg::SGSprite*>(item->getDisabledImage())->getOpacity(), 64) << item->getTag();
    }
    ASSERT_EQ(items.size(), 11u);
    const std::vector<std::string> all = {"Ada Kell", "Borin Tash", "Captain Vale"};
    const struct {
        int filter;
        std::vector<std::string> rows;
    } presses[] = {
        {10, {"Captain Vale"}},
        {11, {"Ada Kell", "Captain Vale"}},     // gold or red
        {9, {"Ada Kell"}},                      // and injured
        {11, {}},                               // gold, injured: nobody
        {1, all},                               // all clears every filter
        {5, {"Ada Kell", "Borin Tash", "Captain Vale"}},
        {14, {}},                               // officers without a star
        {12, {"Borin Tash"}},                   // or with blue
    };
    for (const auto& press : presses) {
        if (!select->getFilterDropdown()->isVisible()) {
            clickNode(select->getFilterButton());
        }
        ASSERT_TRUE(select->getFilterDropdown()->isVisible());
        clickNode(items[press.filter]);
        EXPECT_EQ(rowNames(select), press.rows) << "after filter " << press.filter;
        EXPECT_EQ(select->getRowCount(), static_cast<int>(press.rows.size()));
    }
    select->release();
}

// The screen's grid repeats at its own size under the whole screen, and the
// action drop-down is as large as its four assignment buttons.
TEST_F(CrewSelectTest, TheGridIsTiledAndTheActionPanelFitsItsButtons)
{
    KVCombatCrewSelect* select = openSelect();
    ASSERT_NE(select, nullptr);
    sg::SGNode* assign = select->getActionDropdown()->getContent();
    ASSERT_NE(assign, nullptr);
    EXPECT_FLOAT_EQ(assign->getContentSize().width, 130.0f);
    EXPECT_FLOAT_EQ(assign->getContentSize().height, 170.0f);
    EXPECT_FLOAT_EQ(select->getActionDropdown()->getPanel()->getContentSize().width, 170.0f);
    sg::SGSprite* grid = nullptr;
    for (unsigned i = 0; i < select->getChildren()->count(); ++i) {
        auto* sprite = dynamic_cast<sg::SGSprite*>(select->getChildren()->objectAtIndex(i));
        if (sprite != nullptr && sprite->getZOrder() == -1 && sprite->getPosition().x == 0.0f &&
            sprite->getContentSize().width == select->getContentSize().width) {
            grid = sprite;
        }
    }
    ASSERT_NE(grid, nullptr);
    EXPECT_FLOAT_EQ(grid->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(grid->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(grid->getContentSize().height, select->getContentSize().height);
    select->release();
}

// An ordinary crew member comes only with a positive pistol, rifle or blade
// skill from its jobs; a negative one leaves it behind like none.
TEST_F(CrewSelectTest, AnOrdinaryCrewMemberWithoutPositiveFightingSkillStaysBehind)
{
    const struct {
        int light, heavy, melee;
        bool comes;
    } cases[] = {{0, 0, 0, false}, {0, 0, -1, false}, {-2, -1, -3, false}, {0, 1, 0, true}, {-1, 0, 2, true}};
    for (const auto& c : cases) {
        KVEJobModel* skills = KVEJobModel::create();
        skills->setSkLightFirearms(c.light);
        skills->setSkHeavyFirearms(c.heavy);
        skills->setSkMelee(c.melee);
        crewModel(crewIds[3])->setJobSkills(skills);
        KVCombatCrewSelect* select = openSelect();
        ASSERT_NE(select, nullptr);
        bool found = false;
        for (unsigned i = 0; i < select->getCandidates()->count(); ++i) {
            found = found || select->getCandidates()->objectAtIndex(i) == crewModel(crewIds[3]);
        }
        EXPECT_EQ(found, c.comes) << c.light << " " << c.heavy << " " << c.melee;
        select->release();
        director->popScene();
        tick(0.5f);
    }
}

// A member shown in a slot box stands after a wait drawn from the game's
// generator: one draw for each member shown, none for an emptied box.
TEST_F(CrewSelectTest, AMemberShownInASlotDrawsItsWaitFromTheGamesGenerator)
{
    KVCombatCrewSelect* select = openSelect();
    ASSERT_NE(select, nullptr);
    auto* member = static_cast<KVEGameCharacterModel*>(select->getRows()->objectAtIndex(0));
    const int slot = select->placeMember(member);
    ASSERT_NE(slot, -1);
    const int target = slot == 3 ? 2 : slot + 1;
    sg::SGNode* box = select->getChildByTag(KVCombatCrewSelect::kSlotBoxTag + slot);
    ASSERT_NE(box, nullptr);
    // The arrow of the box's menu that moves towards the target slot.
    sg::SGMenuItemSprite* arrow = nullptr;
    for (unsigned i = 0; i < box->getChildren()->count(); ++i) {
        auto* menu = dynamic_cast<sg::SGMenu*>(box->getChildren()->objectAtIndex(i));
        if (menu != nullptr && menu->getChildren()->count() == 2) {
            arrow = static_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(target > slot ? 1 : 0));
        }
    }
    ASSERT_NE(arrow, nullptr);
    setRandomState(4242);
    (void)nextRandomValue();
    const uint32_t afterOne = getRandomState();
    setRandomState(4242);
    clickNode(arrow);
    EXPECT_EQ(select->slotOf(member), target);
    EXPECT_EQ(getRandomState(), afterOne) << "one draw for the member shown in its new box";
    select->release();
}

}  // namespace crewselect

namespace crewselect {

// The names in the table's order.
std::vector<std::string> shownOrder(KVCombatCrewSelect* select)
{
    std::vector<std::string> names;
    for (unsigned i = 0; i < select->getRows()->count(); ++i) {
        names.push_back(static_cast<KVEGameCharacterModel*>(select->getRows()->objectAtIndex(i))->getDisplayName());
    }
    return names;
}

// The sort drop-down offers the lists' common name sorts, and they sort the
// rows as pressed; the footer lies under the To Battle button.
TEST_F(CrewSelectTest, TheNameSortsArePressedInTheirDropDownAndTheFooterLiesUnderTheFightButton)
{
    KVCombatCrewSelect* select = openSelect();
    ASSERT_NE(select, nullptr);
    const struct {
        const char* icon;
        std::vector<std::string> rows;
    } presses[] = {
        {"btn_sort_name_za_normal.png", {"Captain Vale", "Borin Tash", "Ada Kell"}},
        {"btn_sort_name_az_normal.png", {"Ada Kell", "Borin Tash", "Captain Vale"}},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.icon);
        if (!select->getSortDropdown()->isVisible()) {
            ASSERT_TRUE(sgtest::pressDrawn(select->getSortButton(), "Sort by"));
            tick(0.5f);
        }
        ASSERT_TRUE(sgtest::pressIcon(select, press.icon));
        EXPECT_EQ(shownOrder(select), press.rows);
    }
    sg::SGSprite* footer = nullptr;
    for (unsigned i = 0; i < select->getChildren()->count(); ++i) {
        auto* node = static_cast<sg::SGNode*>(select->getChildren()->objectAtIndex(i));
        if (sgtest::showsFrame(node, "textarea_bg6.png")) {
            footer = static_cast<sg::SGSprite*>(node);
        }
    }
    ASSERT_NE(footer, nullptr) << "the footer is drawn";
    EXPECT_TRUE(footer->isVisible());
    EXPECT_FLOAT_EQ(footer->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(footer->getAnchorPoint().y, 1.0f);
    EXPECT_FLOAT_EQ(footer->getPosition().x,
                    static_cast<float>(static_cast<int>(select->getContentSize().width) / 2));
    EXPECT_FLOAT_EQ(footer->getPosition().y, 50.0f);
    EXPECT_LT(footer->getZOrder(), select->getChildByTag(KVCombatCrewSelect::kFightMenuTag)->getZOrder())
        << "under the button";
    select->release();
}

// The Templar assigned to the slot it holds stays as it stands: the
// message, the same figure in the box and no draw of the game's generator.
TEST_F(CrewSelectTest, TheTemplarAssignedToItsOwnSlotWillNotStandDown)
{
    crewModel(crewIds[1])->setCharacterId(7);
    KVCombatCrewSelect* select = openSelect();
    ASSERT_NE(select, nullptr);
    KVEGameCharacterModel* templar = crewModel(crewIds[1]);
    ASSERT_EQ(select->slotOf(templar), 0) << "the Templar takes slot 1";
    sg::SGNode* box = select->getChildByTag(KVCombatCrewSelect::kSlotBoxTag);
    ASSERT_NE(box, nullptr);
    sg::SGNode* figureShown = box->getChildByTag(352);
    ASSERT_NE(figureShown, nullptr);
    // With the slots put away a touch on the Templar's row selects it.
    ASSERT_TRUE(sgtest::pressDrawn(select->getPinButton(), "the pin"));
    tick(1.0f);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressCellCaption(select->getTableView(), "Ada Kell", way));
    ASSERT_GE(select->getSelectedIndex(), 0);
    ASSERT_EQ(select->getRows()->objectAtIndex(static_cast<unsigned>(select->getSelectedIndex())), templar);
    tick(1.0f);
    ASSERT_TRUE(sgtest::pressDrawn(select->getActionButton(), "Take Action"));
    tick(0.5f);
    setRandomState(4242);
    ASSERT_TRUE(sgtest::pressIcon(select, "btn_table9_assign1_normal.png"));
    EXPECT_EQ(getRandomState(), 4242u) << "no figure is drawn anew";
    EXPECT_EQ(select->slotOf(templar), 0);
    EXPECT_EQ(box->getChildByTag(352), figureShown) << "the box is not rebuilt";
    tick(0.5f);
    sgtest::DrawnControl notice;
    EXPECT_TRUE(sgtest::findDrawnCaption(director->getRunningScene(), "The Templar will not stand down.", &notice));
    select->release();
}

// On a wide window the row of slot boxes lies clear of the To Battle
// button, and the boxes stand 55 points above the backdrop's bottom edge.
class CrewSelectWideTest : public CrewSelectTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(2560.0f, 1080.0f); }
};

TEST_F(CrewSelectWideTest, TheSlotBoxesStandOnTheBackdrop)
{
    KVCombatCrewSelect* select = openSelect();
    ASSERT_NE(select, nullptr);
    ASSERT_FLOAT_EQ(select->getContentSize().width, 2560.0f);
    // The backdrop is scaled to the width; its height is 687.
    ASSERT_NE(select->getBackdrop(), nullptr);
    const float scale = 2560.0f / select->getBackdrop()->getContentSize().width;
    EXPECT_FLOAT_EQ(select->getBackdrop()->getScale(), scale);
    const float onBackdrop = 540.0f - scale * 687.0f * 0.5f + 55.0f;
    for (int slot = 0; slot < 4; ++slot) {
        sg::SGNode* box = select->getChildByTag(KVCombatCrewSelect::kSlotBoxTag + slot);
        ASSERT_NE(box, nullptr);
        EXPECT_FLOAT_EQ(box->getPosition().y, onBackdrop) << "slot " << slot + 1;
        EXPECT_FLOAT_EQ(box->getPosition().x, 2540.0f - 220.0f * (static_cast<float>(slot) + 0.4f));
    }
    select->release();
}


// A node's box in window points.
sg::SGRect windowBox(sg::SGNode* node)
{
    const sg::SGSize size = node->getContentSize();
    const sg::SGPoint a = node->convertToWorldSpace(sg::SGPoint(0.0f, 0.0f));
    const sg::SGPoint b = node->convertToWorldSpace(sg::SGPoint(size.width, size.height));
    return sg::SGRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// The two arrow buttons of a slot box.
std::vector<sg::SGNode*> slotArrows(sg::SGNode* box)
{
    std::vector<sg::SGNode*> arrows;
    for (unsigned i = 0; i < box->getChildren()->count(); ++i) {
        if (auto* menu = dynamic_cast<sg::SGMenu*>(box->getChildren()->objectAtIndex(i))) {
            for (unsigned k = 0; k < menu->getChildren()->count(); ++k) {
                arrows.push_back(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(k)));
            }
        }
    }
    return arrows;
}

// At every window the slot boxes stand where the backdrop puts them, 55
// points above its bottom edge, and the numbered icon, name and preference
// line hanging under a lower box stay clear above the To Battle button.
class CrewSelectAtWindowTest : public CrewSelectTest, public ::testing::WithParamInterface<sg::SGSize> {
protected:
    sg::SGSize windowSize() const override { return GetParam(); }
};

TEST_P(CrewSelectAtWindowTest, TheSlotsStandOnTheBackdropClearOfTheFightButton)
{
    KVCombatCrewSelect* select = openSelect();
    ASSERT_NE(select, nullptr);
    const sg::SGSize window = GetParam();
    ASSERT_FLOAT_EQ(select->getContentSize().width, window.width);
    // Every member the captain can field, touched in the list, joins the line.
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    for (const char* name : {"Captain Vale", "Ada Kell", "Borin Tash"}) {
        ASSERT_TRUE(sgtest::pressCellCaption(select->getTableView(), name, way));
    }
    ASSERT_EQ(select->getTeam()->count(), 3u);
    ASSERT_NE(select->getBackdrop(), nullptr);
    const float scale = window.width / select->getBackdrop()->getContentSize().width;
    const float onBackdrop = static_cast<float>(static_cast<int>(window.height) / 2) - scale * 687.0f * 0.5f + 55.0f;
    auto* fightMenu = select->getChildByTag(KVCombatCrewSelect::kFightMenuTag);
    ASSERT_NE(fightMenu, nullptr);
    const sg::SGRect fight = windowBox(static_cast<sg::SGNode*>(fightMenu->getChildren()->objectAtIndex(0)));
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot + 1));
        sg::SGNode* box = select->getChildByTag(KVCombatCrewSelect::kSlotBoxTag + slot);
        ASSERT_NE(box, nullptr);
        EXPECT_FLOAT_EQ(box->getPosition().y, onBackdrop);
        EXPECT_FLOAT_EQ(box->getPosition().x, window.width - 20.0f - select->getSlotBoxScale() * 220.0f *
                                                                         (static_cast<float>(slot) + 0.4f));
        // The icon and the lines written on it, whatever hangs below the box.
        sg::SGNode* icon = box->getChildByTag(100);
        ASSERT_NE(icon, nullptr);
        std::vector<sg::SGNode*> hanging = {icon};
        for (int tag : {350, 351}) {
            auto* line = dynamic_cast<sg::SGLabelBMFont*>(icon->getChildByTag(tag));
            if (line != nullptr && line->getString()[0] != '\0') {
                hanging.push_back(line);
            }
        }
        for (sg::SGNode* node : hanging) {
            const sg::SGRect drawn = windowBox(node);
            if (drawn.getMaxX() <= fight.getMinX() || drawn.getMinX() >= fight.getMaxX()) {
                continue;
            }
            EXPECT_GT(drawn.getMinY(), fight.getMaxY()) << sgtest::describeNode(node) << " over the To Battle button";
        }
    }
    select->release();
}

// Under a lower slot's numbered icon hang the member's name and preferred
// slot, just under the icon; above an upper one they stand over it. Neither
// runs under the slot's arrows beside the icon.
TEST_F(CrewSelectTest, TheSlotNamesHangByTheirIconsClearOfTheArrows)
{
    KVCombatCrewSelect* select = openSelect();
    ASSERT_NE(select, nullptr);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    for (const char* name : {"Captain Vale", "Ada Kell", "Borin Tash"}) {
        ASSERT_TRUE(sgtest::pressCellCaption(select->getTableView(), name, way));
    }
    int named = 0;
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot + 1));
        sg::SGNode* box = select->getChildByTag(KVCombatCrewSelect::kSlotBoxTag + slot);
        ASSERT_NE(box, nullptr);
        sg::SGNode* icon = box->getChildByTag(100);
        ASSERT_NE(icon, nullptr);
        auto* name = dynamic_cast<sg::SGLabelBMFont*>(icon->getChildByTag(350));
        auto* preference = dynamic_cast<sg::SGLabelBMFont*>(icon->getChildByTag(351));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(preference, nullptr);
        const bool lower = slot % 2 == 1;
        const sg::SGSize size = icon->getContentSize();
        EXPECT_FLOAT_EQ(name->getPosition().x, size.width * 0.5f);
        EXPECT_FLOAT_EQ(name->getPosition().y, lower ? -4.0f : size.height + 38.0f);
        EXPECT_FLOAT_EQ(preference->getPosition().x, size.width * 0.5f);
        EXPECT_FLOAT_EQ(preference->getPosition().y, lower ? -20.0f : size.height + 23.0f);
        named += preference->getString()[0] != '\0' ? 1 : 0;
        const std::vector<sg::SGNode*> arrows = slotArrows(box);
        ASSERT_EQ(arrows.size(), 2u);
        // What the player reads is the letters: theirs stay off the arrows
        // and off each other.
        for (sg::SGLabelBMFont* line : {name, preference}) {
            if (line->getString()[0] == '\0') {
                continue;
            }
            for (sg::SGNode* arrow : arrows) {
                EXPECT_FALSE(sgtest::glyphInk(line).intersectsRect(windowBox(arrow)))
                    << sgtest::describeNode(line) << " under " << sgtest::describeNode(arrow);
            }
        }
        if (preference->getString()[0] != '\0') {
            EXPECT_FALSE(sgtest::glyphInk(name).intersectsRect(sgtest::glyphInk(preference)))
                << sgtest::describeNode(name) << " over " << sgtest::describeNode(preference);
        }
    }
    EXPECT_EQ(named, 3) << "each member on the line shows its preferred slot";
    select->release();
}

// Each slot's two arrows stand in a row with no gap over the slot's
// numbered icon, the one to the lower slot first, and the number reads
// between them.
TEST_F(CrewSelectTest, TheSlotArrowsStandSideBySideTheLowerFirstAroundTheNumber)
{
    KVCombatCrewSelect* select = openSelect();
    ASSERT_NE(select, nullptr);
    const sgtest::WindowSizeView view(director);
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot + 1));
        sg::SGNode* box = select->getChildByTag(KVCombatCrewSelect::kSlotBoxTag + slot);
        ASSERT_NE(box, nullptr);
        sg::SGMenu* arrows = nullptr;
        for (unsigned i = 0; i < box->getChildren()->count(); ++i) {
            if (auto* menu = dynamic_cast<sg::SGMenu*>(box->getChildren()->objectAtIndex(i))) {
                arrows = menu;
            }
        }
        ASSERT_NE(arrows, nullptr);
        ASSERT_EQ(arrows->getChildren()->count(), 2u);
        auto* lower = static_cast<sg::SGNode*>(arrows->getChildren()->objectAtIndex(0));
        auto* higher = static_cast<sg::SGNode*>(arrows->getChildren()->objectAtIndex(1));
        const sg::SGRect a = windowBox(lower);
        const sg::SGRect b = windowBox(higher);
        EXPECT_LT(a.getMidX(), b.getMidX()) << "the lower slot's arrow first";
        EXPECT_NEAR(a.getMaxX(), b.getMinX(), 0.5f) << "no gap";
        const sg::SGPoint middle = box->convertToWorldSpace(arrows->getPosition());
        EXPECT_NEAR((a.getMinX() + b.getMaxX()) * 0.5f, middle.x, 0.5f) << "the row centred on its place";

        sg::SGNode* icon = box->getChildByTag(100);
        ASSERT_NE(icon, nullptr);
        sg::SGLabelBMFont* number = nullptr;
        for (unsigned i = 0; i < icon->getChildren()->count(); ++i) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(icon->getChildren()->objectAtIndex(i));
            if (label != nullptr && std::string(label->getString()) == std::to_string(slot + 1)) {
                number = label;
            }
        }
        ASSERT_NE(number, nullptr);
        const sg::SGRect letters = windowBox(number);
        EXPECT_TRUE(letters.intersectsRect(a) || letters.intersectsRect(b)) << "the arrows lie over the number";
        const sgtest::DrawnFrame with = view.drawn([this] { redraw(); });
        number->setVisible(false);
        const sgtest::DrawnFrame without = view.drawn([this] { redraw(); });
        number->setVisible(true);
        ASSERT_FALSE(with.empty());
        EXPECT_GT(sgtest::differingShare(with, without, letters), 0.15f) << "the number reads between the arrows";
    }
    select->release();
}

INSTANTIATE_TEST_SUITE_P(Windows, CrewSelectAtWindowTest,
                         ::testing::Values(sg::SGSize(1270.0f, 612.0f), sg::SGSize(1280.0f, 720.0f),
                                           sg::SGSize(1590.0f, 792.0f), sg::SGSize(1910.0f, 972.0f),
                                           sg::SGSize(1422.0f, 800.0f)));

}  // namespace crewselect

namespace crewselect {

// An ordinary crew member comes to the fight by the pistol, rifle or blade
// skill of the jobs the save gives it: the ship as the map loads it carries
// each member's job sums.
TEST_F(CrewSelectTest, AnOrdinaryCrewMemberComesByTheFightingSkillOfItsJobs)
{
    const struct {
        const char* job;
        int jobType;  // 0: no job
        int jobLevel;
        bool comes;
    } cases[] = {{"Soldier II", 5, 2, true}, {"Pistoleer I", 6, 1, true}, {"Deckhand I", 1, 1, false},
                 {"no job", 0, 0, false}};
    const std::string deckhand = std::to_string(crewIds[3]);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        sql("DELETE FROM GameJob WHERE gameCharacterId = " + deckhand + ";");
        if (c.jobType != 0) {
            sql("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) VALUES (" + deckhand + ", " +
                std::to_string(c.jobType) + ", " + std::to_string(c.jobLevel) + ", 0);");
        }
        reloadShip();
        KVCombatCrewSelect* select = openSelect();
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->getCandidates()->count(), c.comes ? 4u : 3u);
        std::vector<std::string> names = rowNames(select);
        EXPECT_EQ(std::count(names.begin(), names.end(), "Cyra Moon"), c.comes ? 1 : 0);
        select->release();
        director->popScene();
        tick(0.5f);
    }
}

// The chosen member's row is marked by a bar standing up along its right
// side; the widest name the name lists make, at its face's size, ends
// before the row's star, and a long job line ends before the marker.
TEST_F(CrewSelectTest, TheChosenRowIsMarkedAtItsRightAndItsLongLinesEndBeforeStarAndMarker)
{
    sql("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) VALUES (" +
        std::to_string(crewIds[1]) + ", 5, 2, 0), (" + std::to_string(crewIds[1]) + ", 6, 1, 0);");
    reloadShip();
    crewModel(crewIds[1])->setDisplayName("Baemgakan Raz-Zyhaeskum");
    KVCombatCrewSelect* select = openSelect();
    ASSERT_NE(select, nullptr);
    sg::extension::SGTableView* table = select->getTableView();
    unsigned index = 0;
    while (index < select->getRows()->count() &&
           select->getRows()->objectAtIndex(index) != crewModel(crewIds[1])) {
        ++index;
    }
    ASSERT_LT(index, select->getRows()->count());
    ASSERT_TRUE(select->getPinned());
    // With the slots put away a touch only chooses the row.
    ASSERT_TRUE(sgtest::pressDrawn(select->getPinButton(), "the pin"));
    tick(1.0f);
    clickNode(table->cellAtIndex(index));
    tick(0.5f);
    ASSERT_EQ(select->getSelectedIndex(), static_cast<int>(index));
    sg::extension::SGTableViewCell* cell = table->cellAtIndex(index);
    ASSERT_NE(cell, nullptr);
    const sg::SGSize row = cell->getContentSize();

    auto* marker = dynamic_cast<sg::extension::SGScale9Sprite*>(cell->getChildByTag(kvcrewcell::kSelectionTag));
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isVisible());
    EXPECT_FLOAT_EQ(marker->getContentSize().width, 182.0f);
    EXPECT_FLOAT_EQ(marker->getContentSize().height, 50.0f);
    EXPECT_FLOAT_EQ(marker->getRotation(), -90.0f);
    EXPECT_FLOAT_EQ(marker->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(marker->getAnchorPoint().y, 0.0f);
    EXPECT_FLOAT_EQ(marker->getPosition().x, row.width - 10.0f);
    EXPECT_FLOAT_EQ(marker->getPosition().y, 91.0f);
    EXPECT_EQ(marker->getZOrder(), 1);
    const sg::SGRect marked = marker->boundingBox();
    EXPECT_NEAR(marked.getMinX(), row.width - 60.0f, 1.0f) << "a bar 50 wide along the right side";
    EXPECT_NEAR(marked.getMaxY(), row.height, 1.0f);
    auto* jobs = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kvcrewcell::kTextTag));
    ASSERT_NE(jobs, nullptr);
    EXPECT_NE(std::string(jobs->getString()).find(", "), std::string::npos) << "the further jobs are named";
    EXPECT_LT(jobs->boundingBox().getMaxX(), marked.getMinX());

    auto* name = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kvcrewcell::kNameTag));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name->getString()), "Baemgakan Raz-Zyhaeskum");
    EXPECT_FLOAT_EQ(name->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(name->getScaleY(), 1.0f);
    sg::SGNode* starMenu = cell->getChildByTag(kvcrewcell::kStarMenuTag);
    ASSERT_NE(starMenu, nullptr);
    sg::SGNode* star = starMenu->getChildByTag(kvcrewcell::kStarTag);
    ASSERT_NE(star, nullptr);
    const float starLeft = starMenu->convertToWorldSpace(star->boundingBox().origin).x;
    const sg::SGRect nameBox = name->boundingBox();
    EXPECT_LT(cell->convertToWorldSpace(sg::SGPoint(nameBox.getMaxX(), 0.0f)).x, starLeft);
    EXPECT_LT(nameBox.size.height,
              1.5f * sg::SGLabelBMFont::create("Ada", kvcrewcell::kNameFont)->getContentSize().height)
        << "one line";
    // The other rows are not framed.
    for (unsigned i = 0; i < select->getRows()->count(); ++i) {
        if (i != index && table->cellAtIndex(i) != nullptr) {
            EXPECT_FALSE(table->cellAtIndex(i)->getChildByTag(kvcrewcell::kSelectionTag)->isVisible()) << i;
        }
    }
    // The bar is lit along the row's edge: the faction flag it lies over
    // reads whole.
    sg::SGNode* flag = cell->getChildByTag(kvcrewcell::kBannerTag);
    ASSERT_NE(flag, nullptr);
    ASSERT_LT(flag->boundingBox().getMinX(), marked.getMaxX());
    ASSERT_GT(flag->boundingBox().getMaxX(), marked.getMinX()) << "the bar lies over the flag";
    const sg::SGPoint flagLow = cell->convertToWorldSpace(flag->boundingBox().origin);
    const sg::SGPoint flagHigh = cell->convertToWorldSpace(
        sg::SGPoint(flag->boundingBox().getMaxX(), flag->boundingBox().getMaxY()));
    const sgtest::WindowSizeView view(director);
    const sgtest::DrawnFrame with = view.drawn([this] { redraw(); });
    marker->setVisible(false);
    const sgtest::DrawnFrame without = view.drawn([this] { redraw(); });
    marker->setVisible(true);
    ASSERT_FALSE(with.empty());
    const float scale = static_cast<float>(with.width) / director->getWinSize().width;
    const sg::SGRect flagPixels(flagLow.x * scale, flagLow.y * scale, (flagHigh.x - flagLow.x) * scale,
                                (flagHigh.y - flagLow.y) * scale);
    EXPECT_EQ(sgtest::differingShare(with, without, flagPixels), 0.0f) << "the bar is drawn over the flag";
    select->release();
}

// At the design size that a window of 1280 x 720 and one of 1600 x 900 both
// lay out at, names the player gave, as long as a rename takes, of the widest
// letters in one word or two, or of everyday letters, stand over their own
// slots, within the slot's breadth and clear of its arrows.
class CrewSelectAtGameSizeTest : public sgtest::AtDesignSize<CrewSelectTest> {};

TEST_F(CrewSelectAtGameSizeTest, LongNamesStandWithinTheirSlotsClearOfTheArrows)
{
    // The three who may fight take three of the names.
    const std::vector<std::string> names(std::begin(sgtest::kLongNames), std::begin(sgtest::kLongNames) + 3);
    const char* given[] = {"Captain Vale", "Ada Kell", "Borin Tash"};
    for (int i = 0; i < 3; ++i) {
        sql("UPDATE GameCharacter SET displayName = '" + names[i] + "' WHERE displayName = '" + given[i] + "';");
    }
    reloadShip();
    KVCombatCrewSelect* select = openSelect();
    ASSERT_NE(select, nullptr);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    for (const std::string& name : names) {
        ASSERT_TRUE(sgtest::pressCellCaption(select->getTableView(), name, way)) << name;
    }
    int named = 0;
    for (int slot = 0; slot < 4; ++slot) {
        sg::SGNode* box = select->getChildByTag(KVCombatCrewSelect::kSlotBoxTag + slot);
        ASSERT_NE(box, nullptr);
        auto* name = dynamic_cast<sg::SGLabelBMFont*>(box->getChildByTag(100)->getChildByTag(350));
        ASSERT_NE(name, nullptr);
        if (std::find(names.begin(), names.end(), std::string(name->getString())) == names.end()) {
            continue;
        }
        SCOPED_TRACE(name->getString());
        ++named;
        const sg::SGRect ink = sgtest::glyphInk(name);
        const sg::SGRect breadth = windowBox(box);
        EXPECT_GE(ink.getMinX(), breadth.getMinX());
        EXPECT_LE(ink.getMaxX(), breadth.getMaxX());
        for (sg::SGNode* arrow : slotArrows(box)) {
            EXPECT_FALSE(ink.intersectsRect(windowBox(arrow))) << sgtest::describeNode(arrow);
        }
    }
    EXPECT_EQ(named, 3);
    select->release();
}

// The captions on a slot's numbered icon, drawn at the icon's half size,
// read at the design size a 1280 x 720 window lays out at: their letters
// stand nearly as tall as the same words in the title face and the small
// blue text drawn at full size elsewhere, and stay off each other and off
// the slot's arrows.
TEST_F(CrewSelectAtGameSizeTest, TheSlotCaptionsReadAtTheSizeOfTheScreensOwnTexts)
{
    KVCombatCrewSelect* select = openSelect();
    ASSERT_NE(select, nullptr);
    ASSERT_FLOAT_EQ(select->getSlotBoxScale(), 1.0f);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    for (const char* name : {"Captain Vale", "Ada Kell", "Borin Tash"}) {
        ASSERT_TRUE(sgtest::pressCellCaption(select->getTableView(), name, way)) << name;
    }
    // How tall the words stand written in a face at full size.
    const auto fullHeight = [](const std::string& text, const char* font) {
        sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(text.c_str(), font);
        return label != nullptr ? sgtest::glyphInk(label).size.height : 0.0f;
    };
    int empty = 0;
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot + 1));
        sg::SGNode* box = select->getChildByTag(KVCombatCrewSelect::kSlotBoxTag + slot);
        ASSERT_NE(box, nullptr);
        sg::SGNode* icon = box->getChildByTag(100);
        ASSERT_NE(icon, nullptr);
        auto* name = dynamic_cast<sg::SGLabelBMFont*>(icon->getChildByTag(350));
        auto* preference = dynamic_cast<sg::SGLabelBMFont*>(icon->getChildByTag(351));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(preference, nullptr);
        const std::string named = name->getString();
        empty += named == "<No Crew Selected>" ? 1 : 0;
        const sg::SGRect nameInk = sgtest::glyphInk(name);
        EXPECT_GE(nameInk.size.height, 0.7f * fullHeight(named, "fonts/font_kv2_table4_title.fnt")) << named;
        std::vector<sg::SGRect> letters = {nameInk};
        if (preference->getString()[0] != '\0') {
            const sg::SGRect preferenceInk = sgtest::glyphInk(preference);
            EXPECT_GE(preferenceInk.size.height,
                      0.7f * fullHeight(preference->getString(), "fonts/kv2_body_small_blue.fnt"))
                << preference->getString();
            EXPECT_FALSE(nameInk.intersectsRect(preferenceInk)) << named << " over " << preference->getString();
            letters.push_back(preferenceInk);
        }
        const std::vector<sg::SGNode*> arrows = slotArrows(box);
        ASSERT_EQ(arrows.size(), 2u);
        for (sg::SGNode* arrow : arrows) {
            for (const sg::SGRect& ink : letters) {
                EXPECT_FALSE(ink.intersectsRect(windowBox(arrow))) << named << " under " << sgtest::describeNode(arrow);
            }
        }
    }
    EXPECT_EQ(empty, 1) << "three members and one empty slot";
    select->release();
}

}  // namespace crewselect
