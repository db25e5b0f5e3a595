#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/zone/LandedZoneFixture.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "extensions/SGTableView.h"
#include "hud/KVHudBarkBox.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVZoneServiceRules.h"
#include "spicehall/KVSpiceHallOpeners.h"
#include "spicehall/KVZoneRecruit.h"
#include "state/KVMapShipSprite.h"
#include "support/SGPressDrawn.h"
#include "turn/KVTurnProcessor.h"
#include "models/crew/KVEJobModel.h"
#include "ui/KVHover.h"
#include "zone/KVZone.h"
#include "support/SGPressRow.h"

namespace {

class RecruitScreenTest : public zonetest::LandedZoneTest {
protected:
    // The hub as the game lays it out in a 1280 x 720 window: the service
    // panel then stands clear of the event list's column beside it.
    sg::SGSize windowSize() const override { return sg::SGSize(1742.0f, 980.0f); }

    void SetUp() override
    {
        LandedZoneTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        serve(6, [](KVZone* hub, int) -> sg::SGNode* { return spicehallopen::openForHub(hub, hub->getRegionMap(), 6); });
        exec("UPDATE GameData SET money = 50000, turn = 200;");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; DELETE FROM "
             "GameCharacter; DELETE FROM Character; DELETE FROM CaptainsLog; DELETE FROM GameTalent; DELETE FROM "
             "GameCharacterTrait; DELETE FROM RumorZone; DELETE FROM GameJob; DELETE FROM GameWeapon; DELETE FROM "
             "GameState WHERE stateType = 141;");
    }

    // A town of world 1 with a starport of the rating and a spice hall,
    // where the ship is landed, with the zone's recruits.
    int landInTown(int starport, int recruits)
    {
        const int zone = addZone(1, 3, 2, starport, 6, 4);
        landIn(zone);
        stockZone(zone, 2, recruits, 2, 1);
        setRep(2, 10);
        return zone;
    }
    // A crew member of the ship (no job row), to fill berths.
    void addCrew(int n)
    {
        for (int i = 0; i < n; ++i) {
            exec("INSERT INTO Character (characterId, health, spirit, experience, level, status) VALUES "
                 "(2, 100, 100, 0, 1, 0);");
            const int id = sql("SELECT MAX(_id) FROM Character;");
            exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, storyCharacterId, displayName, "
                 "payRate, payTurn, jobType, createdTurn, factionId) VALUES (" +
                 std::to_string(id) + ", " + std::to_string(ship) + ", 3, 0, 'Filler', 10, 200, 7, 100, 2);");
        }
    }
    // The hub's recruiting plate (or its tab while a service is open), as
    // the player touches it.
    KVZoneRecruit* openRecruiting(KVZone* hub)
    {
        const std::vector<sg::SGMenuItem*> found = items(
            hub->getServicePanelNode(),
            [&](sg::SGMenuItem* item) {
                auto* hover = dynamic_cast<KVHover*>(item->getHoverNode());
                if (hover != nullptr && hover->getTitle() == "Recruit New Crew") {
                    return true;
                }
                auto* record = dynamic_cast<KVEZoneCrewResultModel*>(item->getUserObject());
                return hub->isServiceOpen() && record != nullptr && record->getServiceCode() == 6;
            });
        if (found.empty()) {
            ADD_FAILURE() << "no way into recruiting";
            return nullptr;
        }
        if (::testing::AssertionResult pressed = pressDrawn(found.front(), "the way into recruiting"); !pressed) {
            ADD_FAILURE() << pressed.message();
            return nullptr;
        }
        return dynamic_cast<KVZoneRecruit*>(hub->getOpenServiceScreen());
    }
    // The first roster row that offers a deckhand, -1 when none does.
    static int deckhandRow(KVZoneRecruit* screen)
    {
        for (int i = 0; i < screen->getRowCount(); ++i) {
            if (screen->rosterRow(i)->getValue1() == 1) {
                return i;
            }
        }
        return -1;
    }
    static sg::SGMenuItemSprite* rowButton(KVZoneRecruit* screen, int index)
    {
        sg::extension::SGTableViewCell* cell = screen->getTableView()->cellAtIndex(static_cast<unsigned>(index));
        sg::SGNode* menu = cell != nullptr ? cell->getChildByTag(KVZoneRecruit::kRowMenuTag) : nullptr;
        return dynamic_cast<sg::SGMenuItemSprite*>(menu != nullptr ? menu->getChildByTag(KVZoneRecruit::kRowButtonTag)
                                                                   : nullptr);
    }
    static std::string rowText(KVZoneRecruit* screen, int index, int tag)
    {
        sg::extension::SGTableViewCell* cell = screen->getTableView()->cellAtIndex(static_cast<unsigned>(index));
        auto* label = cell != nullptr ? dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag)) : nullptr;
        return label != nullptr ? label->getString() : std::string("<none>");
    }
    void touchRow(KVZoneRecruit* screen, int index)
    {
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), static_cast<unsigned>(index), pressWay()));
    }
    // The review checkbox of the recruiting panel.
    static sg::SGMenuItem* reviewBox(KVZoneRecruit* screen)
    {
        const std::vector<sg::SGMenuItem*> found = items(
            screen->getFrameLayer(),
            [](sg::SGMenuItem* item) {
                auto* menu = dynamic_cast<sg::SGMenu*>(item->getParent());
                return menu != nullptr && menu->getTag() == KVZoneRecruit::kCheckboxMenuTag;
            });
        return found.empty() ? nullptr : found.front();
    }
    // The one drawn line of the screen that starts so; a rebuilt panel
    // leaves only its own.
    static std::string drawnLine(sg::SGNode* screen, const std::string& head)
    {
        std::vector<std::string> found;
        walk(screen, [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            if (label != nullptr && label->getString() != nullptr && std::string(label->getString()).rfind(head, 0) == 0) {
                found.push_back(label->getString());
            }
        });
        return found.size() == 1 ? found.front() : "<" + std::to_string(found.size()) + " lines>";
    }
    static bool hasLine(const std::vector<std::string>& lines, const std::string& text)
    {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    int committed(const std::string& text)
    {
        CCGGameDb reopened;
        reopened.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
        return reopened.getDb()->execScalar(text.c_str(), -1);
    }
    std::string zoneRecruits(int zone)
    {
        return "SELECT zoneRecruits FROM GameZoneState WHERE mapZoneId = " + std::to_string(zone) + ";";
    }
};

// A captain landed at a town with a starport of 8 touches recruiting: the
// roster offers the three starport kinds with their lines and counts; a
// row shows its job panel and, touched again, the recruiting panel; the
// review is switched on; two recruits are made and reviewed, the first kept
// and the second dismissed; the close button returns to the hub; the save
// read anew holds one recruit, no recruits left in the zone, two turns
// spent and the credits untouched.
// A kind whose job the data has no configuration for is still offered, by
// the name "ERROR" and the question-mark icon.
TEST_F(RecruitScreenTest, AKindWithoutItsJobsConfigurationIsOfferedAsAnError)
{
    const int zone = landInTown(8, 2);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    sg::SGDictionary* configs = databases().data->getJobConfigs();
    ASSERT_NE(configs, nullptr);
    sg::SGObject* deckhand = configs->objectForKey(1);
    ASSERT_NE(deckhand, nullptr);
    deckhand->retain();
    configs->removeObjectForKey(1);
    KVZoneRecruit* screen = openRecruiting(hub);
    configs->setObject(deckhand, 1);
    deckhand->release();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getRowCount(), 3) << "no kind left out";
    EXPECT_EQ(screen->rosterRow(0)->getValue1(), 1);
    EXPECT_EQ(rowText(screen, 0, KVZoneRecruit::kRowTitleTag), "ERROR (Lvl 1)");
    EXPECT_EQ(screen->rosterRow(0)->getIcon(), "icon_job_question.png");
}

TEST_F(RecruitScreenTest, RecruitsTwiceWithReviewKeepingOneFromTheHub)
{
    const int zone = landInTown(8, 2);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVMapShipSprite* figure = map->getShipFigure();
    const int places = std::min(figure->getShipSummary()->getHoldsCrew(), figure->getShipType()->getMaxLifeSupport());
    ASSERT_GT(places, 1) << "the fixture ship has berths";

    KVZoneRecruit* screen = openRecruiting(hub);
    ASSERT_NE(screen, nullptr) << "the hub's recruiting opener opens the screen";
    // A second touch of the recruit service closes it, and so does Escape.
    openRecruiting(hub);
    EXPECT_FALSE(hub->isServiceOpen());
    ASSERT_NE(openRecruiting(hub), nullptr);
    pressBack();
    EXPECT_FALSE(hub->isServiceOpen());
    screen = openRecruiting(hub);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getParent(), hub);
    EXPECT_EQ(screen->getZOrder(), 22);
    EXPECT_EQ(hub->getCurrentService(), 6);
    EXPECT_EQ(screen->getFreeBerths(), places);
    EXPECT_FALSE(screen->isReviewEachRecruit());
    ASSERT_EQ(screen->getRowCount(), 3);
    EXPECT_EQ(screen->rosterRow(0)->getValue1(), 1);
    EXPECT_EQ(rowText(screen, 0, KVZoneRecruit::kRowTitleTag), "Deckhand (Lvl 1)");
    EXPECT_EQ(rowText(screen, 1, KVZoneRecruit::kRowTitleTag), "Helmsman (Lvl 1)");
    EXPECT_EQ(rowText(screen, 2, KVZoneRecruit::kRowSkillTag), "Adds +Repair, +Ship Ops, +Electronics");
    EXPECT_EQ(rowText(screen, 2, KVZoneRecruit::kRowAvailabilityTag), "Available when Starport > 7");
    EXPECT_EQ(rowText(screen, 0, KVZoneRecruit::kRowCountTag), "0 on board");
    EXPECT_TRUE(rowButton(screen, 0)->isEnabled());
    EXPECT_TRUE(hasLine(screen->panelLines(), "There are no Talents ready that will improve recruiting."));
    EXPECT_TRUE(hasLine(screen->panelLines(), "Crew (0/" + std::to_string(places) + ")"));

    // A row shows its job panel; touched again, the recruiting panel.
    touchRow(screen, 1);
    EXPECT_EQ(screen->getSelectedIndex(), 1);
    EXPECT_EQ(rowText(screen, 0, KVZoneRecruit::kRowCountTag), "0 on board") << "a row filled again reads as before";
    EXPECT_EQ(screen->panelLines().front(), "Helmsman (Lvl 1)");
    EXPECT_TRUE(hasLine(screen->panelLines(), "No members of the crew are trained in this Job."));
    touchRow(screen, 1);
    EXPECT_EQ(screen->getSelectedIndex(), -1);
    EXPECT_TRUE(hasLine(screen->panelLines(), "Current Head Count and Skill Pools"));

    // The review is switched on and kept in the save.
    sg::SGMenuItem* box = reviewBox(screen);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(pressDrawn(box, "the Review Each Recruit box"));
    EXPECT_TRUE(screen->isReviewEachRecruit());
    EXPECT_EQ(committed("SELECT COUNT(*) FROM GameState WHERE stateType = 141;"), 1);

    // The first recruit, reviewed and kept.
    setRandomState(4242);
    ASSERT_TRUE(pressDrawn(rowButton(screen, 0), "the recruit button of row 0"));
    const int first = sql("SELECT MAX(gameCharacterId) FROM GameCharacter;");
    ASSERT_GT(first, 0);
    EXPECT_EQ(sql("SELECT jobType FROM GameCharacter WHERE gameCharacterId = " + std::to_string(first) + ";"), 1);
    EXPECT_EQ(screen->getPendingRecruitId(), first);
    EXPECT_EQ(screen->getModalTag(), KVZoneRecruit::kReviewBoxKind);
    ASSERT_FALSE(screen->reviewLines().empty());
    EXPECT_EQ(screen->reviewLines().front().rfind("Keep ", 0), 0u) << screen->reviewLines().front();
    EXPECT_NE(screen->reviewLines().front().find("Deckhand)?"), std::string::npos);
    EXPECT_TRUE(hasLine(screen->reviewLines(), "Hit Points: " + std::to_string(figure->getCrewMember(first)->getMaxHealth()) +
                                                   " // Morale: " +
                                                   std::to_string(figure->getCrewMember(first)->getMaxSpirit())));
    EXPECT_EQ(committed(zoneRecruits(zone)), 1);
    EXPECT_EQ(committed("SELECT turn FROM GameData;"), 201);
    EXPECT_EQ(screen->getFreeBerths(), places - 1);
    EXPECT_EQ(rowText(screen, 0, KVZoneRecruit::kRowCountTag), "1 on board");
    ASSERT_TRUE(pressIcon(screen, "btn_keeptext_normal.png"));
    EXPECT_EQ(screen->getModalTag(), 0);
    EXPECT_EQ(screen->getPendingRecruitId(), -1);
    EXPECT_NE(figure->getCrewMember(first), nullptr) << "kept";

    // The second recruit, reviewed and dismissed: the save, the crew and the
    // counts are as before it, the zone's recruit and the turn stay spent.
    ASSERT_TRUE(pressDrawn(rowButton(screen, 2), "the recruit button of row 2"));
    const int second = sql("SELECT MAX(gameCharacterId) FROM GameCharacter;");
    ASSERT_GT(second, first);
    EXPECT_EQ(screen->getRecruitRowIndex(), 2);
    EXPECT_EQ(screen->rosterRow(2)->getCount(), 1);
    EXPECT_FALSE(rowButton(screen, 0)->isEnabled()) << "no recruits left";
    // The recruit was handed a weapon of the ship's stores: it goes back.
    const int weapon =
        databases().data->getDb()->execScalar("SELECT _id FROM Weapon WHERE groupId >= 100 ORDER BY _id LIMIT 1;", -1);
    ASSERT_GT(weapon, 0);
    figure->getCrewMember(second)->setWeapon1Id(weapon);
    ASSERT_TRUE(pressIcon(screen, "btn_dismisstext_normal.png"));
    EXPECT_EQ(committed("SELECT COUNT(*) FROM GameWeapon WHERE gameCharacterId = 0 AND itemId = " +
                        std::to_string(weapon) + ";"),
              1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter WHERE gameCharacterId = " + std::to_string(second) + ";"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Character WHERE _id = " + std::to_string(second) + ";"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameJob WHERE gameCharacterId = " + std::to_string(second) + ";"), 0);
    EXPECT_EQ(figure->getCrewMember(second), nullptr);
    EXPECT_EQ(screen->rosterRow(2)->getCount(), 0);
    EXPECT_EQ(screen->getFreeBerths(), places - 1);
    EXPECT_EQ(screen->getPendingRecruitId(), -1);
    EXPECT_EQ(screen->getRecruitRowIndex(), -1);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 8 AND logEntry LIKE 'Dismissed Crew %';"),
              1);

    ASSERT_TRUE(pressIcon(screen, "btn_closemodal_normal.png"));
    EXPECT_FALSE(hub->isServiceOpen());
    EXPECT_EQ(hub->getCurrentService(), 12);

    EXPECT_EQ(committed("SELECT COUNT(*) FROM GameCharacter WHERE crewTypeId = 3;"), 1);
    EXPECT_EQ(committed(zoneRecruits(zone)), 0);
    EXPECT_EQ(committed("SELECT turn FROM GameData;"), 202);
    EXPECT_EQ(committed("SELECT money FROM GameData;"), 50000);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE 'Recruited %';"), 2);

    // Opened again, the screen reads the review setting back and counts the
    // kept recruit.
    KVZoneRecruit* again = KVZoneRecruit::create(hub, map);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isReviewEachRecruit());
    EXPECT_EQ(again->rosterRow(0)->getCount(), 1);
}

// The recruiting panel's head count and skill pools follow the crew: a
// recruit made with the drawn button, and then dismissed at its review,
// shows at once in the bars and skill lines the panel draws, each the sum
// the ship's crew holds then.
TEST_F(RecruitScreenTest, ThePanelsSkillPoolsFollowARecruitAndItsDismissal)
{
    const int zone = landInTown(8, 2);
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (141, 1);");
    // A high military rank: recruits come a level up, at the level that
    // trains a deckhand in his job.
    exec("UPDATE CharacterRank SET rank = 12 WHERE factionId = 2;");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneRecruit* screen = openRecruiting(hub);
    ASSERT_NE(screen, nullptr);
    tick(0.3f);
    const int deckhand = deckhandRow(screen);
    ASSERT_GE(deckhand, 0) << "the starport offers deckhands";
    KVMapShipSprite* figure = map->getShipFigure();
    const auto drawn = [screen](const std::string& head) { return drawnLine(screen, head); };
    // What the panel should read: the crew's sums as the save holds them.
    const auto held = [&](int skill) {
        map->getTurnProcessor()->refreshShipCrewTotals();
        return figure->getCrewJobSkills() != nullptr ? figure->getCrewJobSkills()->getSkill(skill) : 0;
    };
    // Each bar and line with the pool of its own skill: 7 Pilot, 8 Ship Ops,
    // 9 Gunnery, 10 Repair.
    KVEShipComponentModel* summary = figure->getShipSummary();
    const struct {
        const char* head;
        int skill;
        int maximum;
    } bars[] = {
        {"Pilot (", 7, summary->getSkPilot()},
        {"Ship Ops (", 8, summary->getSkShipOps()},
        {"Gunnery (", 9, summary->getSkGunnery()},
    };
    // Every bar and the Repair line as they should read now, and as drawn.
    const auto expected = [&] {
        std::vector<std::string> out;
        for (const auto& b : bars) {
            out.push_back(b.head + std::to_string(held(b.skill)) + "/" + std::to_string(b.maximum) + ")");
        }
        const int officer = figure->getBonusJobSkills() != nullptr ? figure->getBonusJobSkills()->getSkill(10) : 0;
        out.push_back("Repair: " + std::to_string(held(10)) + " [+" + std::to_string(officer) + "]");
        return out;
    };
    const auto shown = [&] {
        std::vector<std::string> out;
        for (const auto& b : bars) {
            out.push_back(drawn(b.head));
        }
        out.push_back(drawn("Repair: "));
        return out;
    };
    const std::vector<std::string> before = shown();
    EXPECT_EQ(before, expected());
    const int places = screen->getFreeBerths();
    EXPECT_EQ(drawn("Crew ("), "Crew (0/" + std::to_string(places) + ")");

    // A deckhand (Ship Ops, Repair, Gunnery) comes aboard.
    setRandomState(4242);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressDrawn(rowButton(screen, deckhand), "the deckhand row's recruit button", way));
    tick(0.2f);
    ASSERT_EQ(screen->getModalTag(), KVZoneRecruit::kReviewBoxKind);
    const std::vector<std::string> withHim = shown();
    const std::string crewWithHim = drawn("Crew (");
    EXPECT_EQ(withHim, expected());
    EXPECT_NE(withHim, before) << "a deckhand adds to the pools";
    EXPECT_EQ(crewWithHim, "Crew (1/" + std::to_string(places) + ")");

    // Dismissed at the review: the pools are as before him.
    ASSERT_TRUE(sgtest::pressIcon(screen, "btn_dismisstext_normal.png", way));
    tick(0.2f);
    ASSERT_EQ(screen->getModalTag(), 0);
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(drawn("Crew ("), "Crew (0/" + std::to_string(places) + ")");
}

// A skill pool the ship's components do not call for (a maximum of 0) reads
// 0% whatever the crew brings, as the same pool reads everywhere else.
TEST_F(RecruitScreenTest, APoolOfNoCapacityReadsNoPercent)
{
    const int zone = landInTown(8, 2);
    exec("UPDATE CharacterRank SET rank = 12 WHERE factionId = 2;");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    map->getShipFigure()->getShipSummary()->setSkGunnery(0);
    KVZoneRecruit* screen = openRecruiting(hub);
    ASSERT_NE(screen, nullptr);
    tick(0.3f);
    const int deckhand = deckhandRow(screen);
    ASSERT_GE(deckhand, 0) << "the starport offers deckhands";
    setRandomState(4242);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressDrawn(rowButton(screen, deckhand), "the deckhand row's recruit button", way));
    tick(0.2f);
    sg::SGLabelBMFont* caption = nullptr;
    walk(screen, [&](sg::SGNode* n) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
        if (label != nullptr && label->getString() != nullptr && std::string(label->getString()).rfind("Gunnery (", 0) == 0) {
            caption = label;
        }
    });
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(std::string(caption->getString()), "Gunnery (0/0)") << "the deckhand brings gunnery";
    EXPECT_EQ(std::string(caption->getString()).substr(std::string(caption->getString()).size() - 3), "/0)");
    auto* percent = dynamic_cast<sg::SGLabelBMFont*>(caption->getParent()->getChildByTag(24000 + 5));
    ASSERT_NE(percent, nullptr);
    EXPECT_STREQ(percent->getString(), "0%");
}

// A recruit of the level the panel offers without rank or rumour works his
// job at the ranks his level allows, from at least its first: his skills
// join the pools the panel draws at once.
TEST_F(RecruitScreenTest, ARecruitOfAnyLevelBringsHisJobToThePools)
{
    const int zone = landInTown(8, 2);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneRecruit* screen = openRecruiting(hub);
    ASSERT_NE(screen, nullptr);
    tick(0.3f);
    const int deckhand = deckhandRow(screen);
    ASSERT_GE(deckhand, 0) << "the starport offers deckhands";
    const std::string maximum =
        std::to_string(map->getShipFigure()->getShipSummary()->getSkShipOps()) + ")";
    ASSERT_EQ(drawnLine(screen, "Ship Ops ("), "Ship Ops (0/" + maximum);

    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressDrawn(rowButton(screen, deckhand), "the deckhand row's recruit button", way));
    tick(0.2f);
    const int level = sql("SELECT level FROM Character ORDER BY _id DESC LIMIT 1;");
    const int ranks = databases().data->getDb()->execScalar(
        ("SELECT job FROM CharacterLevel WHERE levelType = 3 AND level = " + std::to_string(level) + ";").c_str(),
        -1);
    ASSERT_GE(ranks, 1) << "level " << level;
    EXPECT_EQ(sql("SELECT jobLevel FROM GameJob;"), ranks);
    const int grant = databases().data->getDb()->execScalar(
        ("SELECT skShipOps FROM Job WHERE jobType = 1 AND jobLevel = " + std::to_string(ranks) + ";").c_str(), -1);
    ASSERT_GT(grant, 0);
    EXPECT_EQ(drawnLine(screen, "Ship Ops ("), "Ship Ops (" + std::to_string(grant) + "/" + maximum);
}

// The hub's wages line follows the crew and the turns as the payment does:
// crew long unpaid, two recruits made through the drawn recruiting screen
// (each spends a turn, so the old hands are owed a little more), and back
// at the hub the line names what the drawn quick payment then takes.
TEST_F(RecruitScreenTest, TheWagesLineAfterRecruitsNamesWhatThePaymentTakes)
{
    const int zone = landInTown(8, 2);
    addCrew(3);
    exec("UPDATE GameCharacter SET payRate = 37, payTurn = 140 WHERE crewTypeId = 3;");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    // The wages plate's body as drawn, and its line.
    const auto wagesBody = [&]() -> sg::SGMenuItem* {
        const std::vector<sg::SGMenuItem*> found = items(hub->getServicePanelNode(), [](sg::SGMenuItem* item) {
            auto* record = dynamic_cast<KVEZoneCrewResultModel*>(item->getUserObject());
            return record != nullptr && record->getServiceCode() == 5;
        });
        return found.size() == 1 ? found.front() : nullptr;
    };
    const auto wagesLine = [&] {
        std::string line = "<none>";
        if (sg::SGMenuItem* body = wagesBody()) {
            walk(body, [&](sg::SGNode* n) {
                auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
                if (label != nullptr && label->isVisible() && label->getTag() == 10 && label->getString() != nullptr) {
                    line = label->getString();
                }
            });
        }
        return line;
    };
    const auto owed = [&] {
        return 3 * zoneWageDue(37, sql("SELECT turn FROM GameData;") - 140);
    };
    EXPECT_EQ(wagesLine(), "Pay 3 crew their wages, in total " + std::string(formatMoney(owed())) + ".");
    const int before = owed();

    ASSERT_TRUE(sgtest::pressMatching(
        hub->getServicePanelNode(), "the recruiting plate",
        [](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItem*>(node);
            auto* record = item != nullptr ? dynamic_cast<KVEZoneCrewResultModel*>(item->getUserObject()) : nullptr;
            return record != nullptr && record->getServiceCode() == 6;
        },
        way));
    auto* screen = dynamic_cast<KVZoneRecruit*>(hub->getOpenServiceScreen());
    ASSERT_NE(screen, nullptr);
    tick(0.3f);
    for (int i = 0; i < 2; ++i) {
        const int deckhand = deckhandRow(screen);
        ASSERT_GE(deckhand, 0);
        ASSERT_TRUE(sgtest::pressDrawn(rowButton(screen, deckhand), "the deckhand row's recruit button", way));
        tick(0.2f);
    }
    pressBack();
    tick(0.3f);
    ASSERT_FALSE(hub->isServiceOpen());
    ASSERT_EQ(sql("SELECT COUNT(*) FROM GameCharacter WHERE crewTypeId = 3;"), 5);
    const int due = owed();
    ASSERT_GT(due, before) << "the recruits' turns add to what the old hands are owed";
    const std::string line = wagesLine();
    EXPECT_EQ(line, "Pay 3 crew their wages, in total " + std::string(formatMoney(due)) + ".");

    const int money = sql("SELECT money FROM GameData;");
    sg::SGMenuItem* body = wagesBody();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(body, "the wages plate", way));
    tick(0.2f);
    EXPECT_EQ(money - sql("SELECT money FROM GameData;"), due) << "the line read " << line;
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter WHERE crewTypeId = 3 AND payTurn = 140;"), 0);
}

// A button drawn while a recruit was possible is refused when the berths
// or the zone's recruits have run out since: nothing is written, the turn
// stays, and the officer says why.
TEST_F(RecruitScreenTest, StaleRecruitButtonIsRefused)
{
    struct Case {
        const char* name;
        bool fillBerths;
        const char* line;
    } cases[] = {
        {"no recruits left", false, "There are no promising recruits left to be found."},
        {"no free berths", true, "All bunks in our crew barracks are currently full."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameZoneState; DELETE FROM map.MapZone "
             "WHERE planetId = 9001;");
        const int zone = landInTown(8, 2);
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        KVZoneRecruit* screen = openRecruiting(hub);
        ASSERT_NE(screen, nullptr);
        sg::SGMenuItemSprite* button = rowButton(screen, 0);
        ASSERT_TRUE(button->isEnabled());
        if (c.fillBerths) {
            addCrew(screen->getFreeBerths());
        } else {
            hub->getZoneState()->setZoneRecruits(0);
        }
        ASSERT_TRUE(pressDrawn(button, "the recruit's button"));
        EXPECT_EQ(screen->lastNotice(), c.line);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter WHERE displayName <> 'Filler';"), 0) << "no recruit made";
        EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog;"), 0);
        EXPECT_EQ(sql("SELECT turn FROM GameData;"), 200);
        EXPECT_EQ(screen->getPendingRecruitId(), -1);
        EXPECT_FALSE(rowButton(screen, 0)->isEnabled()) << "redrawn as refused";
        scene->removeAllChildrenWithCleanup(true);
    }
}

// A write that fails halfway through a recruit or a dismissal undoes the
// whole of it: the character's rows, the zone's recruits and the turn, or
// the log line and the deletion; the game is made again from the save, and
// recruits again from the hub made again.
TEST_F(RecruitScreenTest, FailedWritesUndoTheWholeRecruitOrDismissal)
{
    const int zone = landInTown(8, 2);
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (141, 1);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneRecruit* screen = openRecruiting(hub);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->isReviewEachRecruit()) << "read from the save";

    exec("CREATE TRIGGER refuse_zone_state BEFORE UPDATE ON GameZoneState BEGIN SELECT RAISE(ABORT, 'disk full'); "
         "END;");
    ASSERT_TRUE(pressDrawn(rowButton(screen, 0), "the recruit button of row 0"));
    tick(0.1f);
    exec("DROP TRIGGER refuse_zone_state;");
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk full");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter;"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog;"), 0);
    EXPECT_EQ(sql(zoneRecruits(zone)), 2);
    EXPECT_EQ(sql("SELECT turn FROM GameData;"), 200);
    EXPECT_EQ(again->getGameData()->getTurn(), 200);
    ASSERT_TRUE(closeUndoneBox());
    tick(0.5f);

    map = again;
    hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    screen = openRecruiting(hub);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(hub->getZoneState()->getZoneRecruits(), 2);
    ASSERT_TRUE(pressDrawn(rowButton(screen, 0), "the recruit button of row 0"));
    const int recruit = sql("SELECT MAX(gameCharacterId) FROM GameCharacter;");
    ASSERT_GT(recruit, 0);
    ASSERT_EQ(screen->getModalTag(), KVZoneRecruit::kReviewBoxKind);
    exec("CREATE TRIGGER refuse_delete BEFORE DELETE ON GameJob BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    ASSERT_TRUE(pressIcon(screen, "btn_dismisstext_normal.png"));
    tick(0.1f);
    exec("DROP TRIGGER refuse_delete;");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter WHERE gameCharacterId = " + std::to_string(recruit) + ";"), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Character WHERE _id = " + std::to_string(recruit) + ";"), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 8 AND logEntry LIKE 'Dismissed%';"), 0);
    again = mapInPlay();
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_NE(again->getShipFigure()->getCrewMember(recruit), nullptr) << "still in the crew";
    EXPECT_EQ(committed("SELECT COUNT(*) FROM GameCharacter;"), 1);
}

// The recruiting panel explains the bonuses in force: the rumour's line
// (with the permit line during a Spice Festival), the military rank, and
// the job panel's button follows the zone's recruits.
TEST_F(RecruitScreenTest, PanelExplainsTheBonusesInForce)
{
    struct Case {
        const char* name;
        int rumor, rank, permit, recruits;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {"plain town", 0, 0, 0, 2, {"2 Recruits Available"}, {}},
        {"Mercenaries",
         8,
         0,
         0,
         2,
         {"Due to the Mercenaries Rumor, all recruits gain +2 additional levels and Pistoleers, Soldiers and "
          "Swordsman, are always available."},
         {}},
        {"Spice Festival with permit 1",
         18,
         0,
         1,
         2,
         {"Due to the Spice Festival Rumor, all recruits gains +1 additional level and Smugglers are available."},
         {}},
        {"rank 12, no recruits left", 0, 12, 0, 0, {"0 Recruits Available"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameZoneState; DELETE FROM RumorZone; "
             "DELETE FROM map.MapZone WHERE planetId = 9001;");
        const int zone = landInTown(8, c.recruits);
        exec("UPDATE CharacterRank SET rank = " + std::to_string(c.rank) + ", permit = " + std::to_string(c.permit) +
             " WHERE factionId = 2;");
        if (c.rumor != 0) {
            exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
                 std::to_string(zone) + ", " + std::to_string(c.rumor) + ", 190, 400, 1);");
        }
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        KVZoneRecruit* screen = KVZoneRecruit::create(hub, map);
        ASSERT_NE(screen, nullptr);
        hub->addChild(screen, 22);
        for (const std::string& line : c.present) {
            EXPECT_TRUE(hasLine(screen->panelLines(), line)) << line;
        }
        const bool ranked = c.rank >= 12;
        bool rankLine = false;
        bool permitLine = false;
        for (const std::string& line : screen->panelLines()) {
            rankLine = rankLine || line.rfind("Because we bear the military Rank of", 0) == 0;
            permitLine = permitLine || line.rfind("Because we are a licensed", 0) == 0;
        }
        EXPECT_EQ(rankLine, ranked);
        EXPECT_FALSE(permitLine) << "permit 1 earns no line";
        touchRow(screen, 0);
        const std::vector<sg::SGMenuItem*> found = items(
            screen->getFrameLayer(),
            [](sg::SGMenuItem* item) {
                auto* menu = dynamic_cast<sg::SGMenu*>(item->getParent());
                return menu != nullptr && menu->getTag() == KVZoneRecruit::kRowMenuTag;
            });
        sg::SGMenuItem* jobButton = found.empty() ? nullptr : found.front();
        ASSERT_NE(jobButton, nullptr) << "the job panel's recruit button";
        EXPECT_EQ(jobButton->isEnabled(), c.recruits > 0);
        EXPECT_EQ(rowButton(screen, 0)->isEnabled(), c.recruits > 0);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// A row's job title at its place and its face's size, its widest (the
// Academy's lieutenant) whole left of the name column's rule; the count line
// and the title as wide as the name column allows; the column titles under
// the rules.
TEST_F(RecruitScreenTest, RowTitlesStandWholeLeftOfTheNameColumnsRule)
{
    const int zone = landInTown(8, 2);
    exec("UPDATE CharacterRank SET rank = 12 WHERE factionId = 2;");
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
         std::to_string(zone) + ", 19, 190, 400, 1);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneRecruit* screen = openRecruiting(hub);
    ASSERT_NE(screen, nullptr);
    const float name = static_cast<float>(screen->getNameColumnWidth());
    ASSERT_GT(name, 0);
    // Every row as a cell made new (a table with no cells to reuse asks for
    // them).
    sg::extension::SGTableView* fresh = sg::extension::SGTableView::create(screen, sg::SGSize(800, 400));
    ASSERT_NE(fresh, nullptr);
    bool academy = false;
    for (int i = 0; i < screen->getRowCount(); ++i) {
        sg::extension::SGTableViewCell* cell = screen->tableCellAtIndex(fresh, static_cast<unsigned>(i));
        ASSERT_NE(cell, nullptr);
        auto* title = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVZoneRecruit::kRowTitleTag));
        auto* count = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVZoneRecruit::kRowCountTag));
        ASSERT_NE(title, nullptr);
        ASSERT_NE(count, nullptr);
        const std::string text = title->getString();
        SCOPED_TRACE(text);
        academy = academy || text.rfind("Academy Lieutenant (Lvl ", 0) == 0;
        EXPECT_FLOAT_EQ(title->getPositionX(), 74);
        EXPECT_FLOAT_EQ(title->getPositionY(), 28);
        EXPECT_FLOAT_EQ(title->getScaleX(), 1);
        EXPECT_FLOAT_EQ(title->getScaleY(), 1);
        EXPECT_FLOAT_EQ(title->getContentSize().width, name + 36);
        EXPECT_FLOAT_EQ(count->getContentSize().width, name + 44);
        // The title's glyphs end before the rule at 290.
        float right = 0;
        sg::SGArray* glyphs = title->getChildren();
        for (unsigned g = 0; glyphs != nullptr && g < glyphs->count(); ++g) {
            auto* glyph = static_cast<sg::SGNode*>(glyphs->objectAtIndex(g));
            if (glyph->isVisible()) {
                right = std::max(right, glyph->boundingBox().getMaxX());
            }
        }
        EXPECT_GT(right, 0);
        EXPECT_LT(74 + right, 290) << "the title reaches " << 74 + right;
    }
    EXPECT_TRUE(academy) << "the Academy's lieutenant is offered";
    for (const char* head : {"ui_exchange_header_resource.png", "ui_recruit_header_skills.png",
                             "ui_recruit_header_recruit.png"}) {
        SCOPED_TRACE(head);
        std::vector<sg::SGNode*> found;
        walk(screen, [&](sg::SGNode* n) {
            if (sgtest::showsFrame(n, head)) {
                found.push_back(n);
            }
        });
        ASSERT_EQ(found.size(), 1u);
        EXPECT_LT(found.front()->getZOrder(), 5) << "under the column rules";
    }
}

}  // namespace
