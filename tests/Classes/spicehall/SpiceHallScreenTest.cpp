#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/zone/LandedZoneFixture.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "extensions/SGScrollView.h"
#include "extensions/SGTableView.h"
#include "hud/KVHudBarkBox.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"
#include "rules/KVZoneServiceRules.h"
#include "spicehall/KVSpiceHallOpeners.h"
#include "spicehall/KVZoneSpiceHallDoctorCrew.h"
#include "spicehall/KVZoneSpiceHallPayCrew.h"
#include "spicehall/KVZoneSpiceHallSpiceCrew.h"
#include "services/KVSoundEffects.h"
#include "state/KVMapShipSprite.h"
#include "support/SGFixedSqlRandom.h"
#include "support/SGGlyphInk.h"
#include "support/SGNameField.h"
#include "support/SGNodeWorldBox.h"
#include "support/SGPressDrawn.h"
#include "support/SGShownText.h"
#include "turn/KVTraitDrift.h"
#include "ui/KVHover.h"
#include "ui/KVScrollController.h"
#include "ui/SGScrollViewHover.h"
#include "zone/KVZone.h"
#include "support/SGPlayerMouse.h"
#include "support/SGPressRow.h"
#include "support/SGGuardCall.h"

namespace {

// A crew member of the fixture ship.
struct Member {
    const char* name;
    int crewType;
    int health, spirit, experience, level;
    int payRate, payTurn;
    int characterId = 2;
};

class SpiceHallScreenTest : public zonetest::LandedZoneTest {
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
        for (int service : {3, 4, 5}) {
            serve(service, [service](KVZone* hub, int) -> sg::SGNode* {
                return spicehallopen::openForHub(hub, hub->getRegionMap(), service);
            });
        }
        exec("UPDATE GameData SET money = 50000, turn = 200;");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; DELETE FROM "
             "GameCharacter; DELETE FROM Character; DELETE FROM CaptainsLog; DELETE FROM GameTalent; DELETE FROM "
             "GameCharacterTrait; DELETE FROM RumorZone;");
    }

    // A town of world 1 with a clinic and a spice hall of the rating, where
    // the ship is landed, with known supplies.
    int landInTown(int faction, int spiceRating, int doctor, int spice, int population = 3)
    {
        const int zone = addZone(1, 3, faction, 8, 12, spiceRating);
        exec("UPDATE map.MapZone SET populationRating = " + std::to_string(population) + " WHERE _id = " +
             std::to_string(zone) + ";");
        landIn(zone);
        stockZone(zone, spice, 2, doctor, 1);
        setRep(faction, 10);
        return zone;
    }
    int addMember(const Member& m)
    {
        exec("INSERT INTO Character (characterId, health, spirit, experience, level, status) VALUES (" +
             std::to_string(m.characterId) + ", " + std::to_string(m.health) + ", " + std::to_string(m.spirit) + ", " +
             std::to_string(m.experience) + ", " + std::to_string(m.level) + ", 0);");
        const int id = sql("SELECT MAX(_id) FROM Character;");
        exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, storyCharacterId, displayName, "
             "attQuickness, attStrength, attFortitude, attWisdom, attCharisma, attResilience, payRate, payTurn, "
             "jobType, createdTurn, factionId) VALUES (" +
             std::to_string(id) + ", " + std::to_string(ship) + ", " + std::to_string(m.crewType) + ", 0, '" + m.name +
             "', 12, 12, 12, 12, 5, 12, " + std::to_string(m.payRate) + ", " + std::to_string(m.payTurn) + ", 1, 100, 2);");
        return id;
    }
    int levelXp(int level, int type)
    {
        return databases().data->getDb()->execScalar(("SELECT xp FROM CharacterLevel WHERE level = " +
                                                      std::to_string(level) + " AND levelType = " +
                                                      std::to_string(type) + ";")
                                                         .c_str(),
                                                     -1);
    }
    // The hub's way into a service: the plate over its block (known by its
    // hover's title), or its tab while another service is open.
    sg::SGMenuItem* serviceOpener(KVZone* hub, int code)
    {
        const char* title = code == 3 ? "Heal Wounds" : code == 4 ? "Spice Hall Leave" : "Pay Crew Wages";
        const std::vector<sg::SGMenuItem*> found = items(hub->getServicePanelNode(), [&](sg::SGMenuItem* item) {
            auto* hover = dynamic_cast<KVHover*>(item->getHoverNode());
            if (hover != nullptr && hover->getTitle() == title) {
                return true;
            }
            auto* record = dynamic_cast<KVEZoneCrewResultModel*>(item->getUserObject());
            return hub->isServiceOpen() && record != nullptr && record->getServiceCode() == code;
        });
        return found.empty() ? nullptr : found.front();
    }
    // The service's opener pressed where it is drawn.
    template <class T>
    T* openService(KVZone* hub, int code)
    {
        sg::SGMenuItem* opener = serviceOpener(hub, code);
        if (opener == nullptr) {
            ADD_FAILURE() << "no way into service " << code;
            return nullptr;
        }
        if (::testing::AssertionResult pressed = pressDrawn(opener, "the way into service " + std::to_string(code));
            !pressed) {
            ADD_FAILURE() << pressed.message();
            return nullptr;
        }
        return dynamic_cast<T*>(hub->getOpenServiceScreen());
    }
    // A table case starts again from no crew, no town and a full purse.
    void startCaseAfresh()
    {
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameCharacterTrait; DELETE FROM "
             "GameZoneState; DELETE FROM CaptainsLog; DELETE FROM map.MapZone WHERE planetId = 9001;");
        exec("UPDATE GameData SET money = 50000, turn = 200;");
    }
    // The service as a player reaches it in the town: the map, the hub over
    // it, then the service's opener.
    template <class T>
    T* openInTown(int zone, int code)
    {
        KVRegionMapScene* map = openOwnMap();
        KVZone* hub = map != nullptr ? hubOver(map, zone) : nullptr;
        if (hub == nullptr) {
            ADD_FAILURE() << "no hub over zone " << zone;
            return nullptr;
        }
        return openService<T>(hub, code);
    }
    // A player's touch on a table row.
    void touchRow(KVZoneSpiceHallBase* screen, int index)
    {
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), static_cast<unsigned>(index), pressWay()));
    }
    static std::string rowText(KVZoneSpiceHallBase* screen, int index, int tag)
    {
        sg::extension::SGTableViewCell* cell = screen->getTableView()->cellAtIndex(static_cast<unsigned>(index));
        auto* label = cell != nullptr ? dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag)) : nullptr;
        return label != nullptr ? label->getString() : std::string("<none>");
    }
    static std::string costText(KVZoneSpiceHallBase* screen)
    {
        return screen->getCostLabel() != nullptr ? screen->getCostLabel()->getString() : std::string("<none>");
    }
    std::vector<std::string> names(KVZoneSpiceHallBase* screen)
    {
        std::vector<std::string> out;
        for (int i = 0; i < screen->getRowCount(); ++i) {
            out.push_back(screen->crewAt(i)->getDisplayName());
        }
        return out;
    }
    int money() { return sql("SELECT money FROM GameData;"); }
    int turn() { return sql("SELECT turn FROM GameData;"); }
    std::string health(int id) { return "SELECT health FROM Character WHERE _id = " + std::to_string(id) + ";"; }
    std::string spirit(int id) { return "SELECT spirit FROM Character WHERE _id = " + std::to_string(id) + ";"; }
    // The save read again through a connection of its own: only what was
    // committed shows.
    int committed(const std::string& text)
    {
        CCGGameDb reopened;
        reopened.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
        return reopened.getDb()->execScalar(text.c_str(), -1);
    }
};

// A captain landed in a town opens the clinic from the hub: the wounded are
// listed by health, the two most wounded marked as the two supplies allow,
// the bill and days shown; marking a third disables the heal and the
// refusal writes nothing; the heal charges the bill and the days, spends the
// supplies, heals, and is committed; the close button closes the service.
TEST_F(SpiceHallScreenTest, ClinicHealsTheMarkedWoundedFromTheHub)
{
    const int zone = landInTown(2, 5, 2, 10);
    const int c = addMember({"Cole", 3, 30, 90, 0, 1, 10, 200});
    const int a = addMember({"Ashe", 3, 10, 90, 0, 1, 10, 200});
    const int b = addMember({"Bren", 3, 20, 90, 0, 1, 10, 200});
    addMember({"Dane", 3, 500, 90, 0, 1, 10, 200});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    auto* clinic = openService<KVZoneSpiceHallDoctorCrew>(hub, 3);
    ASSERT_NE(clinic, nullptr) << "the hub's clinic opener opens the clinic";
    EXPECT_EQ(clinic->getParent(), hub);
    EXPECT_EQ(clinic->getZOrder(), 22);
    EXPECT_EQ(hub->getCurrentService(), 3);

    KVMapShipSprite* figure = map->getShipFigure();
    const int max = figure->getCrewMember(a)->getMaxHealth();
    ASSERT_GT(max, 30);
    EXPECT_EQ(names(clinic), (std::vector<std::string>{"Ashe", "Bren", "Cole"})) << "most wounded first";
    EXPECT_TRUE(clinic->crewAt(0)->isChecked());
    EXPECT_TRUE(clinic->crewAt(1)->isChecked());
    EXPECT_FALSE(clinic->crewAt(2)->isChecked()) << "beyond the two supplies";
    EXPECT_EQ(clinic->pointRate(), 5);
    const int bill = ((max - 10) + (max - 20)) * 5;
    EXPECT_EQ(clinic->getTotalCost(), bill);
    EXPECT_EQ(clinic->getEstimatedDays(), (max - 10) / 3);
    EXPECT_EQ(costText(clinic), std::string(formatMoney(bill)) + " for 2 Crew");
    EXPECT_EQ(rowText(clinic, 0, KVZoneSpiceHallBase::kValueTag), "10 / " + std::to_string(max) + " HP");
    EXPECT_EQ(rowText(clinic, 2, KVZoneSpiceHallBase::kAmountTag), "$" + std::to_string((max - 30) * 5));
    EXPECT_TRUE(clinic->getCanHeal());

    // A third mark is more than the supplies: the heal is refused.
    touchRow(clinic, 2);
    EXPECT_TRUE(clinic->crewAt(2)->isChecked());
    EXPECT_FALSE(clinic->getCanHeal());
    EXPECT_FALSE(clinic->getActionButton()->isEnabled());
    EXPECT_TRUE(sgtest::callBehindUnpressable(clinic->getActionButton(), "Heal"));
    EXPECT_EQ(clinic->lastNotice(), "Too many crew are selected for the available supplies.");
    EXPECT_EQ(money(), 50000);
    EXPECT_EQ(sql(health(a)), 10);
    touchRow(clinic, 2);
    EXPECT_TRUE(clinic->getCanHeal());

    clickNode(clinic->getActionButton());
    EXPECT_EQ(money(), 50000 - bill);
    EXPECT_EQ(turn(), 200 + std::max(1, (max - 10) / 3));
    EXPECT_EQ(sql(health(a)), max);
    EXPECT_EQ(sql(health(b)), max);
    EXPECT_EQ(sql(health(c)), 30);
    EXPECT_EQ(committed("SELECT zoneDoctor FROM GameZoneState WHERE mapZoneId = " + std::to_string(zone) + ";"), 0);
    EXPECT_EQ(committed("SELECT money FROM GameData;"), 50000 - bill) << "the heal is committed";
    EXPECT_EQ(committed(health(a)), max);
    EXPECT_EQ(names(clinic), (std::vector<std::string>{"Cole"})) << "the healed left the list";
    EXPECT_FALSE(clinic->crewAt(0)->isChecked()) << "no supplies left to mark with";
    EXPECT_FALSE(clinic->getActionButton()->isEnabled());

    // The close button closes the service; the hub stays.
    const std::vector<sg::SGMenuItem*> closeItems = items(
        clinic->getFrameLayer(), [](sg::SGMenuItem* item) { return dynamic_cast<sg::SGMenuItemSprite*>(item) != nullptr; });
    ASSERT_FALSE(closeItems.empty());
    ASSERT_TRUE(pressIcon(clinic->getFrameLayer(), "btn_closemodal_normal.png"));
    EXPECT_FALSE(hub->isServiceOpen());
    EXPECT_EQ(hub->getCurrentService(), 12);
}

// The clinic's price per point and discounts: a First Infections rumour
// doubles the rate, a populous zone and the Ve Zevivo and Veruva clinics
// take one off each, and a crew talent of medical care takes its holder's
// skill + 10 percent; a hypochondriac's row shows twice his amount, within
// the supplies or past them, and the bill is the marked rows' sum.
TEST_F(SpiceHallScreenTest, ClinicRatesDiscountsAndDoubledRows)
{
    struct Case {
        const char* name;
        int faction, population;
        bool infections, talent, hypochondriac;
        int rate;
        // A crew member worse hurt who takes the zone's only supply.
        bool outranked = false;
    } cases[] = {
        {"plain town", 2, 3, false, false, false, 5},
        {"populous", 2, 6, false, false, false, 4},
        {"Ve Zevivo", 1, 3, false, false, false, 4},
        {"Veruva populous", 9, 6, false, false, false, 3},
        {"First Infections at Veruva, populous", 9, 6, true, false, false, 8},
        {"First Infections", 2, 3, true, false, false, 10},
        {"talent", 2, 3, false, true, false, 5},
        {"hypochondriac", 2, 3, false, false, true, 5},
        {"hypochondriac past the supplies", 2, 3, false, false, true, 5, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameTalent; DELETE FROM "
             "GameCharacterTrait; DELETE FROM RumorZone; DELETE FROM GameZoneState; DELETE FROM map.MapZone WHERE "
             "planetId = 9001;");
        const int zone = landInTown(k.faction, 5, k.outranked ? 1 : 3, 10, k.population);
        const int a = addMember({"Ashe", 3, 10, 90, 0, 1, 10, 200});
        const int worse = k.outranked ? addMember({"Bryn", 3, 4, 90, 0, 1, 10, 200}) : 0;
        const int medic = addMember({"Mara", 3, 500, 90, 0, 1, 10, 200});
        if (k.infections) {
            exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
                 std::to_string(zone) + ", 15, 190, 400, 1);");
        }
        if (k.talent) {
            exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
                 std::to_string(medic) + ", 407, 1, 0);");
        }
        if (k.hypochondriac) {
            exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" +
                 std::to_string(a) + ", 195, 1);");
        }
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        auto* clinic = openService<KVZoneSpiceHallDoctorCrew>(hub, 3);
        ASSERT_NE(clinic, nullptr);
        KVMapShipSprite* figure = map->getShipFigure();
        const int missing = figure->getCrewMember(a)->getMaxHealth() - 10;
        EXPECT_EQ(clinic->pointRate(), k.rate);
        const int row = missing * k.rate * (k.hypochondriac ? 2 : 1);
        EXPECT_EQ(rowText(clinic, k.outranked ? 1 : 0, KVZoneSpiceHallBase::kAmountTag), "$" + std::to_string(row));
        const int discount = k.talent ? figure->getCrewMember(medic)->getSkillByKey("SKILLS_DOCTOR") + 10 : 0;
        EXPECT_EQ(clinic->getDiscountPercent(), discount);
        const int billed = k.outranked ? (figure->getCrewMember(worse)->getMaxHealth() - 4) * k.rate : row;
        EXPECT_EQ(clinic->getTotalCost(), zoneHealingPrice(billed, discount)) << "the marked rows' sum, discounted";
        // The heal button ends the info panel's text: scrolled to, then pressed.
        sgtest::PressWay way;
        way.frame = [this] { tick(1.0f / 60.0f); };
        ASSERT_TRUE(sgtest::pressDrawn(clinic->getActionButton(), "Heal", way));
        EXPECT_EQ(money(), 50000 - zoneHealingPrice(billed, discount));
        if (k.talent) {
            EXPECT_EQ(committed("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 407;"), 200);
        }
        exec("UPDATE GameData SET money = 50000, turn = 200;");
        map->getGameData()->setMoney(50000);
        map->getGameData()->setTurn(200);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// Every screen that quotes a heal quotes what the heal takes: the hub's Medic
// block and its hover, and the clinic's marks, rows, bill and time line all
// come from the ward's one order (the most wounded first, as far as the
// supplies go) and one bill (a Hypochondriac's share doubled in his row and
// in the sum, a discount off the sum, at least the turn the visit is made
// in). The hub's block or the clinic's heal then charges that bill, spends
// those turns and heals those members. A purse a credit short is refused.
TEST_F(SpiceHallScreenTest, EveryScreenQuotesWhatTheHealTakes)
{
    enum class Press { Hub, Clinic };
    struct Patient {
        const char* name;
        int missing;
        bool hypochondriac;
    };
    struct Case {
        const char* name;
        std::vector<Patient> crew; // in the crew's order
        int supplies;
        int talents; // medics with a ready doctor talent, each of her own skill
        bool creditShort;
        Press press;
        std::vector<std::string> treated; // most wounded first
        bool spent = false;               // the quote's talent used elsewhere before the press
    };
    const std::vector<Patient> pair = {{"Ashe", 30, true}, {"Bren", 20, false}};
    const std::vector<Patient> outranked = {{"Cole", 10, false}, {"Ashe", 30, false}};
    const std::vector<Patient> light = {{"Dane", 2, false}};
    const Case cases[] = {
        {"a Hypochondriac and another, at the hub", pair, 3, false, false, Press::Hub, {"Ashe", "Bren"}},
        {"a Hypochondriac and another, in the clinic", pair, 3, false, false, Press::Clinic, {"Ashe", "Bren"}},
        {"one supply, the most wounded second in the crew, at the hub", outranked, 1, false, false, Press::Hub,
         {"Ashe"}},
        {"one supply, the most wounded second in the crew, in the clinic", outranked, 1, false, false,
         Press::Clinic, {"Ashe"}},
        {"a light wound, at the hub", light, 2, false, false, Press::Hub, {"Dane"}},
        {"a light wound, in the clinic", light, 2, false, false, Press::Clinic, {"Dane"}},
        {"a talent and a Hypochondriac, at the hub", pair, 3, true, false, Press::Hub, {"Ashe", "Bren"}},
        {"a talent and a Hypochondriac, in the clinic", pair, 3, true, false, Press::Clinic, {"Ashe", "Bren"}},
        {"a purse a credit short, at the hub", pair, 3, false, true, Press::Hub, {"Ashe", "Bren"}},
        {"a purse a credit short, in the clinic", pair, 3, true, true, Press::Clinic, {"Ashe", "Bren"}},
        {"two ready talents, at the hub", pair, 3, 2, false, Press::Hub, {"Ashe", "Bren"}},
        {"two ready talents, in the clinic", pair, 3, 2, false, Press::Clinic, {"Ashe", "Bren"}},
        {"a talent spent between the quote and the press, at the hub", pair, 3, 1, false, Press::Hub,
         {"Ashe", "Bren"}, true},
        {"a talent spent between the quote and the press, in the clinic", pair, 3, 1, false, Press::Clinic,
         {"Ashe", "Bren"}, true},
    };
    // Every member here has the same attributes and so the same maximum.
    startCaseAfresh();
    const int probeZone = landInTown(2, 5, 1, 10);
    const int probe = addMember({"Probe", 3, 10, 90, 0, 1, 10, 200});
    KVRegionMapScene* probeMap = openOwnMap();
    ASSERT_NE(probeMap, nullptr);
    ASSERT_NE(hubOver(probeMap, probeZone), nullptr);
    const int max = probeMap->getShipFigure()->getCrewMember(probe)->getMaxHealth();
    ASSERT_GT(max, 30);
    scene->removeAllChildrenWithCleanup(true);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCaseAfresh();
        exec("DELETE FROM GameTalent;");
        const int zone = landInTown(2, 5, c.supplies, 10);
        std::vector<int> ids;
        for (const Patient& p : c.crew) {
            ids.push_back(addMember({p.name, 3, max - p.missing, 90, 0, 1, 10, 200}));
            if (p.hypochondriac) {
                exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" +
                     std::to_string(ids.back()) + ", 195, 1);");
            }
        }
        const std::vector<int> medics = {addMember({"Mara", 3, 500, 90, 0, 1, 10, 200}),
                                         addMember({"Nell", 3, 500, 90, 0, 1, 10, 200})};
        exec("UPDATE GameCharacter SET skDoctor = COALESCE(skDoctor, 0) + 7 WHERE gameCharacterId = " + std::to_string(medics[1]) +
             ";");
        for (int t = 0; t < c.talents; ++t) {
            exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
                 std::to_string(medics[static_cast<size_t>(t)]) + ", 407, 1, 0);");
        }
        // A screen that draws its own of two ready talents quotes the other.
        sgtest::alternateTalentPicks(databases().save->getDb()->handle());
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        KVMapShipSprite* figure = map->getShipFigure();
        std::vector<int> parts;
        for (int id : medics) {
            parts.push_back(figure->getCrewMember(id)->getSkillByKey("SKILLS_DOCTOR") + 10);
        }
        ASSERT_NE(parts[0], parts[1]) << "the two medics' talents quote two discounts";
        // The talent the hub's Medic block was quoted with.
        const std::vector<sg::SGMenuItem*> quotedBlocks = items(hub->getServicePanelNode(), [](sg::SGMenuItem* item) {
            auto* record = dynamic_cast<KVEZoneCrewResultModel*>(item->getUserObject());
            return record != nullptr && record->getServiceCode() == 3;
        });
        ASSERT_FALSE(quotedBlocks.empty());
        auto* quotedTalent = dynamic_cast<KVETalentModel*>(
            static_cast<KVEZoneCrewResultModel*>(quotedBlocks.front()->getUserObject())->getTalent());
        ASSERT_EQ(quotedTalent != nullptr, c.talents > 0);
        const int holder = quotedTalent == nullptr ? -1 : quotedTalent->getGameCharacterId() == medics[0] ? 0 : 1;
        const int discount = holder >= 0 ? parts[static_cast<size_t>(holder)] : 0;

        // The bill as the ward makes it, at 5 credits a point here.
        int sum = 0;
        int turns = 0;
        for (const std::string& name : c.treated) {
            for (const Patient& p : c.crew) {
                if (name == p.name) {
                    sum += p.missing * 5 * (p.hypochondriac ? 2 : 1);
                    turns = std::max(turns, p.missing / 3);
                }
            }
        }
        turns = std::max(turns, 1);
        const int price = zoneHealingPrice(sum, discount);
        const int count = static_cast<int>(c.treated.size());
        const int purse = c.creditShort ? price - 1 : 50000;
        exec("UPDATE GameData SET money = " + std::to_string(purse) + ";");
        map->getGameData()->setMoney(purse);
        hub->refreshServicePanel();

        // The hub's Medic block and its hover.
        const std::vector<std::string> panel = sgtest::labelTexts(hub->getServicePanelNode());
        if (c.creditShort) {
            EXPECT_EQ(sgtest::textStartingWith(panel, "Not enough"), "Not enough credits.");
        } else {
            EXPECT_EQ(sgtest::textStartingWith(panel, "Heal "), "Heal " + std::to_string(count) +
                                                        (count == 1 ? " crew member for " : " crew members for ") +
                                                        formatMoney(price) + ".");
            sgtest::DrawnControl block;
            ASSERT_TRUE(sgtest::findDrawnIcon(hub->getServicePanelNode(), "icon_landed_doctor.png", &block));
            const std::vector<sg::SGMenuItem*> bodies = items(hub->getServicePanelNode(), [](sg::SGMenuItem* item) {
                auto* record = dynamic_cast<KVEZoneCrewResultModel*>(item->getUserObject());
                return record != nullptr && record->getServiceCode() == 3;
            });
            ASSERT_FALSE(bodies.empty());
            sg::SGNode* hover = bodies.front()->getHoverNode();
            ASSERT_NE(hover, nullptr);
            restAt(block.point);
            tick(0.1f);
            ASSERT_TRUE(hover->isVisible());
            const std::vector<std::string> texts = sgtest::labelTexts(hover);
            moveOn();
            EXPECT_EQ(sgtest::textStartingWith(texts, "Takes "), std::string("Takes ") + formatDuration(turns, true));
            EXPECT_EQ(sgtest::textStartingWith(texts, "$"), std::string(formatMoney(price)) + " for " + std::to_string(count) +
                                                    " Crew");
        }

        // The clinic: the same members marked, each row its share, the same
        // bill and time.
        auto* clinic = openService<KVZoneSpiceHallDoctorCrew>(hub, 3);
        ASSERT_NE(clinic, nullptr);
        std::vector<std::string> marked;
        for (int i = 0; i < clinic->getRowCount(); ++i) {
            KVEGameCharacterModel* m = clinic->crewAt(i);
            if (m->isChecked()) {
                marked.push_back(m->getDisplayName());
            }
            for (const Patient& p : c.crew) {
                if (m->getDisplayName() == p.name) {
                    EXPECT_EQ(rowText(clinic, i, KVZoneSpiceHallBase::kAmountTag),
                              "$" + std::to_string(p.missing * 5 * (p.hypochondriac ? 2 : 1)))
                        << p.name << "'s row";
                }
            }
        }
        EXPECT_EQ(marked, c.treated);
        EXPECT_EQ(costText(clinic), std::string(formatMoney(price)) + " for " + std::to_string(count) + " Crew");
        ASSERT_NE(clinic->getTimeLabel(), nullptr);
        EXPECT_EQ(std::string(clinic->getTimeLabel()->getString()),
                  std::string("This visit to the medical clinic will require ") + formatDuration(turns, false) + ".");
        EXPECT_EQ(clinic->getActionButton()->isEnabled(), !c.creditShort);

        if (holder >= 0) {
            const std::string line = std::string(holder == 0 ? "Mara" : "Nell") + "'s ";
            bool named = false;
            for (const std::string& t : sgtest::labelTexts(clinic)) {
                named = named || t.rfind(line, 0) == 0;
                if (t.rfind(line, 0) == 0) {
                    EXPECT_NE(t.find(" Talent grants us a " + std::to_string(discount) + "% discount"),
                              std::string::npos)
                        << t;
                }
            }
            EXPECT_TRUE(named) << "the clinic names the talent the hub quoted";
        }
        const auto spend = [&] {
            if (c.spent) {
                exec("UPDATE GameTalent SET talentUsedTurn = 200;");
            }
        };
        if (c.press == Press::Clinic) {
            if (!c.creditShort) {
                spend();
                sgtest::PressWay way;
                way.frame = [this] { tick(1.0f / 60.0f); };
                ASSERT_TRUE(sgtest::pressDrawn(clinic->getActionButton(), "Heal", way));
            }
        } else {
            ASSERT_TRUE(pressIcon(clinic->getFrameLayer(), "btn_closemodal_normal.png"));
            ASSERT_FALSE(hub->isServiceOpen());
            spend();
            ASSERT_TRUE(sgtest::pressIcon(hub->getServicePanelNode(),
                                          c.creditShort ? "icon_landed_doctor_notok.png" : "icon_landed_doctor.png",
                                          pressWay()));
        }

        // What the heal took, read back from the save: committed, or for a
        // refusal as the save stands.
        const bool refused = c.creditShort || c.spent;
        const auto read = [&](const std::string& query) { return refused ? sql(query) : committed(query); };
        const int paid = purse - read("SELECT money FROM GameData;");
        const int spent = read("SELECT turn FROM GameData;") - 200;
        const int suppliesLeft =
            read("SELECT zoneDoctor FROM GameZoneState WHERE mapZoneId = " + std::to_string(zone) + ";");
        if (c.spent) {
            EXPECT_EQ(paid, 0);
            EXPECT_EQ(spent, 0);
            EXPECT_EQ(suppliesLeft, c.supplies);
            const std::string told = c.press == Press::Hub ? hub->lastSpokenLine() : clinic->lastNotice();
            EXPECT_EQ(told.substr(0, 7), "Mara's ");
            EXPECT_NE(told.find(" Talent is no longer ready, so its discount no longer holds."), std::string::npos)
                << told;
            if (c.press == Press::Hub) {
                EXPECT_TRUE(hasLabel(hub->getServicePanelNode(), "Heal " + std::to_string(count) +
                                                                     " crew members for " +
                                                                     formatMoney(zoneHealingPrice(sum, 0)) + "."))
                    << "the block quotes again without the talent";
            } else {
                EXPECT_EQ(costText(clinic), std::string(formatMoney(zoneHealingPrice(sum, 0))) + " for " +
                                                std::to_string(count) + " Crew")
                    << "the clinic quotes again without the talent";
            }
        } else if (c.creditShort) {
            EXPECT_EQ(paid, 0);
            EXPECT_EQ(spent, 0);
            EXPECT_EQ(suppliesLeft, c.supplies);
            if (c.press == Press::Hub) {
                EXPECT_EQ(hub->lastSpokenLine(), "Not enough credits for " + std::to_string(count) + " crew, costs " +
                                                     formatMoney(price) + ".");
            }
        } else {
            EXPECT_EQ(paid, price) << "the quote is charged";
            EXPECT_EQ(spent, turns) << "the quoted time is spent";
            EXPECT_EQ(suppliesLeft, c.supplies - count);
        }
        for (size_t i = 0; i < c.crew.size(); ++i) {
            const bool healed = !refused && std::find(c.treated.begin(), c.treated.end(),
                                                            std::string(c.crew[i].name)) != c.treated.end();
            EXPECT_EQ(read(health(ids[i])), healed ? max : max - c.crew[i].missing) << c.crew[i].name;
        }
        scene->removeAllChildrenWithCleanup(true);
    }
}

// Wages: crew 40 turns past their pay day are not owed, at 41 they are, at
// a wage counted from their rate; the captain shows only with a level-up
// waiting, his wage as "-"; a purse holding exactly the ticked total pays
// everyone; pay day brings the level-ups and the log line at level 20.
TEST_F(SpiceHallScreenTest, WagesPayEveryoneWithExactlyTheTotalAndLevelUp)
{
    const int zone = landInTown(2, 5, 2, 10);
    const int fresh = addMember({"Fresh", 3, 500, 90, 0, 1, 100, 160});
    const int due = addMember({"Owed", 3, 500, 90, 0, 1, 100, 159});
    const int climber = addMember({"Climb", 3, 500, 90, levelXp(20, 3), 19, 80, 100});
    const int captain = addMember({"Skip", 1, 500, 90, levelXp(2, 1), 1, 200, 100, 1});
    const int wageDue = zoneWageDue(100, 41);
    const int wageClimber = zoneWageDue(80, 100);
    const int wageCaptain = zoneWageDue(200, 100);
    ASSERT_EQ(wageDue, 102);
    const int total = wageDue + wageClimber + wageCaptain;
    exec("UPDATE GameData SET money = " + std::to_string(total) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    auto* wages = openService<KVZoneSpiceHallPayCrew>(hub, 5);
    ASSERT_NE(wages, nullptr);
    // The crew in the save's order (the captain first): each pending
    // level-up goes to the top or just below it.
    EXPECT_EQ(names(wages), (std::vector<std::string>{"Skip", "Climb", "Owed"}))
        << "level-ups first, the captain only with one waiting, the fresh not owed";
    EXPECT_EQ(rowText(wages, 0, KVZoneSpiceHallBase::kAmountTag), "-");
    EXPECT_EQ(rowText(wages, 1, KVZoneSpiceHallBase::kAmountTag), "$" + std::to_string(wageClimber));
    EXPECT_EQ(rowText(wages, 2, KVZoneSpiceHallBase::kAmountTag), "$102");
    EXPECT_EQ(rowText(wages, 2, KVZoneSpiceHallBase::kValueTag), "Char Level 1");
    EXPECT_FALSE(wages->levelNote(0).empty());
    EXPECT_TRUE(wages->levelNote(2).empty());
    EXPECT_EQ(wages->getTotalCost(), total);
    EXPECT_EQ(costText(wages), std::string(formatMoney(total)) + " for 3 Crew");

    // The captain's own mark stays; the others flip, one by one.
    touchRow(wages, 0);
    EXPECT_TRUE(wages->crewAt(0)->isChecked());
    ASSERT_TRUE(sgtest::pressMatching(wages, "Check All", sgtest::itemWithIcon("btn_option_checked_normal.png"), pressWay()));
    EXPECT_TRUE(wages->crewAt(0)->isChecked());
    EXPECT_FALSE(wages->crewAt(1)->isChecked());
    EXPECT_FALSE(wages->crewAt(2)->isChecked());
    ASSERT_TRUE(sgtest::pressMatching(wages, "Check All", sgtest::itemWithIcon("btn_option_checked_normal.png"), pressWay()));
    EXPECT_EQ(wages->getTotalCost(), total);

    clickNode(wages->getPayButton());
    EXPECT_EQ(money(), 0) << "exactly the ticked total pays every ticked member";
    EXPECT_EQ(turn(), 201);
    for (int id : {due, climber, captain}) {
        EXPECT_EQ(committed("SELECT payTurn FROM GameCharacter WHERE gameCharacterId = " + std::to_string(id) + ";"),
                  200);
    }
    EXPECT_EQ(committed("SELECT payTurn FROM GameCharacter WHERE gameCharacterId = " + std::to_string(fresh) + ";"),
              160);
    EXPECT_EQ(committed("SELECT level FROM Character WHERE _id = " + std::to_string(climber) + ";"), 20);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE '%Climb has reached level 20 as a%';"), 1);
    EXPECT_EQ(committed("SELECT money FROM GameData;"), 0);
    EXPECT_EQ(wages->getRowCount(), 0);
    // With no one listed the Pay button stands without a handler: a press does nothing.
    ASSERT_TRUE(pressDrawn(wages->getPayButton(), "Pay"));
    EXPECT_EQ(wages->lastNotice(), "");
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(turn(), 201);
}

// A deckhand hired at the first level with his job's first rank and paid
// once he has the experience of a later level gains, on that pay day, every
// job rank the levels between grant: the level rows hold allowances up to
// their level, so the picks gained are the difference of the two rows.
TEST_F(SpiceHallScreenTest, APaydayLevelUpTrainsTheJobRanksTheLevelsBetweenGrant)
{
    const int zone = landInTown(2, 5, 2, 10);
    addMember({"Skip", 1, 500, 90, 0, 1, 200, 200, 1});
    const int hand = addMember({"Hand", 3, 500, 90, levelXp(6, 3), 1, 10, 100});
    exec("DELETE FROM GameJob WHERE gameCharacterId = " + std::to_string(hand) +
         "; INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) VALUES (" + std::to_string(hand) +
         ", 1, 1, 0);");
    const auto allowance = [this](int level) {
        return databases().data->getDb()->execScalar(
            ("SELECT job FROM CharacterLevel WHERE levelType = 3 AND level = " + std::to_string(level) + ";").c_str(),
            -1);
    };
    const int gained = allowance(6) - allowance(1);
    ASSERT_GT(gained, 0) << "the levels up to 6 grant a job rank";
    auto* wages = openInTown<KVZoneSpiceHallPayCrew>(zone, 5);
    ASSERT_NE(wages, nullptr);
    ASSERT_EQ(names(wages), (std::vector<std::string>{"Hand"}));
    EXPECT_NE(wages->levelNote(0).find("Auto Job Rank"), std::string::npos) << wages->levelNote(0);
    ASSERT_TRUE(sgtest::pressDrawn(wages->getPayButton(), "Pay"));
    EXPECT_EQ(committed("SELECT level FROM Character WHERE _id = " + std::to_string(hand) + ";"), 6);
    EXPECT_EQ(committed("SELECT jobLevel FROM GameJob WHERE gameCharacterId = " + std::to_string(hand) + ";"),
              1 + gained);
}

// A payday takes the crew in the order of the engine's picks: the rules'
// generator draws only the payday's own dice (the two spirit values and the
// charisma roll), however many are paid.
TEST_F(SpiceHallScreenTest, APaydayDrawsOnlyItsOwnDice)
{
    const int zone = landInTown(2, 5, 2, 10);
    addMember({"Skip", 1, 500, 90, 0, 1, 200, 200, 1});
    for (const char* name : {"Ashe", "Bren", "Cole", "Dara"}) {
        addMember({name, 3, 500, 50, 0, 1, 10, 100});
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    auto* wages = openService<KVZoneSpiceHallPayCrew>(hub, 5);
    ASSERT_NE(wages, nullptr);
    ASSERT_EQ(wages->getRowCount(), 4);
    setRandomState(8);
    for (int i = 0; i < 3; ++i) {
        nextRandomValue();
    }
    const uint32_t after = getRandomState();
    setRandomState(8);
    ASSERT_TRUE(sgtest::pressDrawn(wages->getPayButton(), "Pay"));
    EXPECT_EQ(getRandomState(), after);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter WHERE payTurn = 200 AND crewTypeId = 3;"), 4) << "all four paid";
}

// Wages the purse cannot meet are refused before anything is paid; an
// unticked member stays unpaid.
TEST_F(SpiceHallScreenTest, WagesRefusedBeyondThePurseAndUntickedStayUnpaid)
{
    const int zone = landInTown(2, 5, 2, 10);
    const int a = addMember({"Ashe", 3, 500, 90, 0, 1, 100, 100});
    const int b = addMember({"Bren", 3, 500, 90, 0, 1, 100, 100});
    exec("UPDATE GameData SET money = 300;");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    auto* wages = openService<KVZoneSpiceHallPayCrew>(hub, 5);
    ASSERT_NE(wages, nullptr);
    ASSERT_EQ(wages->getRowCount(), 2);
    EXPECT_EQ(wages->getTotalCost(), 500);
    ASSERT_TRUE(pressDrawn(wages->getPayButton(), "Pay"));
    EXPECT_EQ(wages->lastNotice(), "Cannot afford to pay these wages.");
    EXPECT_EQ(money(), 300);
    EXPECT_EQ(turn(), 200);
    touchRow(wages, 1);
    EXPECT_EQ(wages->getTotalCost(), 250);
    const int ticked = wages->crewAt(0)->getGameCharacterId();
    ASSERT_TRUE(pressDrawn(wages->getPayButton(), "Pay"));
    EXPECT_EQ(money(), 50);
    EXPECT_EQ(sql("SELECT payTurn FROM GameCharacter WHERE gameCharacterId = " + std::to_string(ticked) + ";"), 200);
    const int unticked = ticked == a ? b : a;
    EXPECT_EQ(sql("SELECT payTurn FROM GameCharacter WHERE gameCharacterId = " + std::to_string(unticked) + ";"), 100);
    EXPECT_EQ(names(wages).size(), 1u) << "the unpaid stays listed";
}

// Spice leave at a rating-4 hall: Morale 60 or more is not listed (cap 60),
// Morale 55 without the addict trait gets "Spice + Entertain" at 35; the
// hall's spice ticks the lowest first; the leave lifts Morale within the
// cap, spends spice, charges the per diems and carousing and commits.
TEST_F(SpiceHallScreenTest, SpiceLeaveWithinStockAndCap)
{
    setRandomState(7);
    const int zone = landInTown(2, 4, 2, 2);
    const int high = addMember({"High", 3, 500, 60, 0, 1, 10, 200});
    const int a = addMember({"Ashe", 3, 500, 55, 0, 1, 10, 200});
    const int b = addMember({"Bren", 3, 500, 40, 0, 1, 10, 200});
    const int c = addMember({"Cole", 3, 500, 50, 0, 1, 10, 200});
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" + std::to_string(c) +
         ", 87, 1);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    auto* leave = openService<KVZoneSpiceHallSpiceCrew>(hub, 4);
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->hallRating(), 4);
    // The gain it tells is the one a leave draws at a hall of 4: 3 or 4.
    bool told = false;
    walk(leave, [&](sg::SGNode* n) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
        told = told || (label != nullptr && std::string(label->getString()).find(
                                                "each crew will gain between 3 and 4 Morale") != std::string::npos);
    });
    EXPECT_TRUE(told) << "the hall tells the gain its leave draws";
    EXPECT_EQ(names(leave), (std::vector<std::string>{"Bren", "Cole", "Ashe"}));
    EXPECT_EQ(rowText(leave, 2, KVZoneSpiceHallBase::kNoteTag), "Spice + Entertain");
    EXPECT_EQ(rowText(leave, 2, KVZoneSpiceHallBase::kAmountTag), "$35");
    EXPECT_EQ(rowText(leave, 1, KVZoneSpiceHallBase::kNoteTag), "Spice") << "the addict wants no entertainment";
    EXPECT_TRUE(leave->crewAt(0)->isChecked());
    EXPECT_TRUE(leave->crewAt(1)->isChecked());
    EXPECT_FALSE(leave->crewAt(2)->isChecked()) << "two spice in the hall";
    const int carousing = 4 * 1;
    EXPECT_EQ(leave->getTotalCost(), 35 + 10 + carousing);
    touchRow(leave, 2);
    EXPECT_FALSE(leave->getSpiceAvailable());
    EXPECT_FALSE(leave->getPayButton()->isEnabled());
    EXPECT_TRUE(sgtest::callBehindUnpressable(leave->getPayButton(), "Send on Leave"));
    EXPECT_EQ(leave->lastNotice(), "Not enough spice in the hall.");
    EXPECT_EQ(money(), 50000);
    touchRow(leave, 2);

    clickNode(leave->getPayButton());
    EXPECT_EQ(money(), 50000 - (45 + carousing));
    EXPECT_EQ(turn(), 204);
    EXPECT_GT(sql(spirit(b)), 40);
    EXPECT_LE(sql(spirit(b)), 60);
    EXPECT_GT(sql(spirit(c)), 50);
    EXPECT_LE(sql(spirit(c)), 60) << "never past 15 x the rating";
    EXPECT_EQ(sql(spirit(a)), 55);
    EXPECT_EQ(sql(spirit(high)), 60);
    EXPECT_EQ(committed("SELECT zoneSpice FROM GameZoneState WHERE mapZoneId = " + std::to_string(zone) + ";"), 0);
    EXPECT_EQ(committed("SELECT money FROM GameData;"), 50000 - (45 + carousing));
    EXPECT_EQ(committed(spirit(b)), sql(spirit(b)));
}

// A leave that carries the day past the hall's restocking keeps the hall as
// the leave left it: the spice it spent stays spent and the row keeps its
// day, the clinic's and the recruits' counts untouched; the next visit of
// the hub restocks it.
TEST_F(SpiceHallScreenTest, ALeavePastTheRestockingDayKeepsTheHallAsTheLeaveLeftIt)
{
    setRandomState(7);
    const int zone = landInTown(2, 4, 2, 2);
    // The row is 98 days old: the leave's four days take it past a hundred.
    exec("UPDATE GameZoneState SET createdTurn = 102 WHERE mapZoneId = " + std::to_string(zone) + ";");
    const int b = addMember({"Bren", 3, 500, 40, 0, 1, 10, 200});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    auto* leave = openService<KVZoneSpiceHallSpiceCrew>(hub, 4);
    ASSERT_NE(leave, nullptr);
    ASSERT_EQ(names(leave), (std::vector<std::string>{"Bren"}));
    ASSERT_TRUE(leave->crewAt(0)->isChecked());
    clickNode(leave->getPayButton());
    ASSERT_EQ(turn(), 204) << "the leave was taken";
    EXPECT_GT(sql(spirit(b)), 40);
    const std::string row = " FROM GameZoneState WHERE mapZoneId = " + std::to_string(zone) + ";";
    EXPECT_EQ(committed("SELECT zoneSpice" + row), 1) << "one spice spent of two, none rolled anew";
    EXPECT_EQ(committed("SELECT createdTurn" + row), 102);
    EXPECT_EQ(committed("SELECT zoneDoctor" + row), 2);
    EXPECT_EQ(committed("SELECT zoneRecruits" + row), 2);
    EXPECT_EQ(hub->getZoneState()->getZoneSpice(), 1);
}

// A member already at her own Morale maximum (55 for a Human of Wisdom and
// Resilience 10), under the hall's line of 60, cannot gain: she is not
// listed, pays no per diem and spends no spice; the member who can gain does.
TEST_F(SpiceHallScreenTest, SpiceLeaveSkipsAMemberAtHerOwnMoraleMaximum)
{
    setRandomState(7);
    const int zone = landInTown(2, 4, 2, 2);
    Member fullMember{"Full", 3, 500, 55, 0, 1, 10, 200};
    fullMember.characterId = 1;
    const int full = addMember(fullMember);
    exec("UPDATE GameCharacter SET attWisdom = 10, attResilience = 10 WHERE gameCharacterId = " +
         std::to_string(full) + ";");
    const int b = addMember({"Bren", 3, 500, 40, 0, 1, 10, 200});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    auto* leave = openService<KVZoneSpiceHallSpiceCrew>(hub, 4);
    ASSERT_NE(leave, nullptr);
    ASSERT_EQ(leave->crewAt(0) != nullptr ? leave->crewAt(0)->getSpirit() : -1, 40);
    EXPECT_EQ(names(leave), (std::vector<std::string>{"Bren"})) << "a member who cannot gain is not listed";
    const int carousing = 2 * 1;
    EXPECT_EQ(leave->getTotalCost(), 35 + carousing);
    ASSERT_TRUE(sgtest::pressDrawn(leave->getPayButton(), "Pay"));
    EXPECT_EQ(money(), 50000 - (35 + carousing));
    EXPECT_EQ(sql(spirit(full)), 55);
    EXPECT_GT(sql(spirit(b)), 40);
    EXPECT_EQ(committed("SELECT zoneSpice FROM GameZoneState WHERE mapZoneId = " + std::to_string(zone) + ";"), 1)
        << "one spice, for the one member who gained";
}

// The hall's Pay is drawn lit only when pressing it acts: Spice Leave opened
// with nobody wanting leave (the hall's fee alone opens it) reads "$0" over
// the button's off face, as the clinic does when the purse cannot meet its
// bill; neither can be pressed. With somebody to serve it is lit.
TEST_F(SpiceHallScreenTest, APayWithNothingToPayIsDrawnOff)
{
    struct Case {
        const char* name;
        int code;
        bool somebody;
        int purse;
        bool lit;
    } cases[] = {
        {"spice leave, nobody wanting", 4, false, 50000, false},
        {"spice leave, one wanting", 4, true, 50000, true},
        {"the clinic, one wounded, the purse short", 3, true, 10, false},
        {"the clinic, one wounded", 3, true, 50000, true},
        {"pay wages, one due", 5, true, 50000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCaseAfresh();
        exec("UPDATE GameData SET money = " + std::to_string(c.purse) + ";");
        const int zone = landInTown(2, 5, 2, 3);
        addMember({"Ashe", 3, c.code == 3 && c.somebody ? 10 : 500, c.code == 4 && c.somebody ? 40 : 90, 0, 1, 10,
                   c.code == 5 && c.somebody ? 100 : 200});
        auto* screen = openInTown<KVZoneSpiceHallBase>(zone, c.code);
        ASSERT_NE(screen, nullptr);
        sg::SGMenuItemSprite* pay = nullptr;
        if (auto* clinic = dynamic_cast<KVZoneSpiceHallDoctorCrew*>(screen)) {
            pay = clinic->getActionButton();
        } else if (auto* leave = dynamic_cast<KVZoneSpiceHallSpiceCrew*>(screen)) {
            pay = leave->getPayButton();
        } else if (auto* wages = dynamic_cast<KVZoneSpiceHallPayCrew*>(screen)) {
            pay = wages->getPayButton();
        }
        ASSERT_NE(pay, nullptr);
        EXPECT_EQ(screen->getRowCount() > 0, c.somebody);
        EXPECT_EQ(pay->isEnabled(), c.lit);
        sgtest::DrawnControl drawn;
        EXPECT_EQ(pay->isEnabled() && sgtest::findDrawn(pay, "Pay", &drawn), c.lit) << "a player can press Pay";
        if (!c.somebody) {
            EXPECT_EQ(costText(screen), "$0");
        }
        if (c.lit) {
            EXPECT_TRUE(sgtest::showsFrame(pay->getNormalImage(), "btn_pay_normal.png"));
        } else {
            ASSERT_NE(pay->getDisabledImage(), nullptr);
            EXPECT_TRUE(pay->getDisabledImage()->isVisible());
            EXPECT_TRUE(sgtest::showsFrame(pay->getDisabledImage(), "btn_pay_disabled.png"))
                << "the off face, not the lit one";
        }
        scene->removeAllChildrenWithCleanup(true);
    }
}

// With spice for one, the hub's Spice Leave and the hall's list send the
// same member, the lowest Morale first though she stands second in the
// crew, at the same bill: the hub's block quotes it, the list marks her and
// totals it, and the block pressed charges it and raises only her.
TEST_F(SpiceHallScreenTest, TheHubAndTheHallSendTheLowestMoraleFirst)
{
    setRandomState(7);
    const int zone = landInTown(2, 4, 2, 1);
    const int b = addMember({"Bren", 3, 500, 45, 0, 1, 10, 200});
    const int c = addMember({"Cara", 3, 500, 30, 0, 1, 10, 200});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    // Cara's per diem (spice and entertainment) and the hall's fee for two.
    const int bill = 35 + 2 * zoneSpiceHallFee(4);
    EXPECT_TRUE(
        hasLabel(hub->getServicePanelNode(), "Spice leave for 1 crew costs " + std::string(formatMoney(bill)) + "."));
    auto* leave = openService<KVZoneSpiceHallSpiceCrew>(hub, 4);
    ASSERT_NE(leave, nullptr);
    ASSERT_EQ(names(leave), (std::vector<std::string>{"Cara", "Bren"}));
    EXPECT_TRUE(leave->crewAt(0)->isChecked());
    EXPECT_FALSE(leave->crewAt(1)->isChecked()) << "the one spice goes to the lowest Morale";
    EXPECT_EQ(costText(leave), std::string(formatMoney(bill)) + " for 1 Crew");
    ASSERT_TRUE(pressIcon(leave->getFrameLayer(), "btn_closemodal_normal.png"));
    ASSERT_FALSE(hub->isServiceOpen());
    ASSERT_TRUE(sgtest::pressIcon(hub->getServicePanelNode(), "icon_landed_spice.png", pressWay()));
    EXPECT_EQ(committed("SELECT money FROM GameData;"), 50000 - bill);
    EXPECT_GT(committed(spirit(c)), 30);
    EXPECT_EQ(committed(spirit(b)), 45);
}

// A member whose leave comes to no gain spends no spice and is not counted
// on the leave's log line: here she has reached the hall's line of 60 since
// the list was drawn (her Morale raised on her model, as a change made
// elsewhere leaves it), so the leave raises her by nothing; the member who
// gains spends the one spice and is the one crew the line counts.
TEST_F(SpiceHallScreenTest, ALeaveOfNoGainSpendsNoSpiceAndIsNotCounted)
{
    setRandomState(7);
    const int zone = landInTown(2, 4, 2, 3);
    const int b = addMember({"Bren", 3, 500, 40, 0, 1, 10, 200});
    const int c = addMember({"Cara", 3, 500, 45, 0, 1, 10, 200});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    auto* leave = openService<KVZoneSpiceHallSpiceCrew>(hub, 4);
    ASSERT_NE(leave, nullptr);
    ASSERT_EQ(names(leave), (std::vector<std::string>{"Bren", "Cara"}));
    ASSERT_TRUE(leave->crewAt(0)->isChecked() && leave->crewAt(1)->isChecked());
    KVEGameCharacterModel* cara = map->getShipFigure()->getCrewMember(c);
    ASSERT_NE(cara, nullptr);
    const int line = zoneSpiceMemberLine(4, cara->getMaxSpirit());
    ASSERT_EQ(line, 60);
    cara->setSpirit(line);
    ASSERT_TRUE(sgtest::pressDrawn(leave->getPayButton(), "Pay"));
    EXPECT_GT(sql(spirit(b)), 40);
    EXPECT_EQ(cara->getSpirit(), line);
    EXPECT_EQ(committed("SELECT zoneSpice FROM GameZoneState WHERE mapZoneId = " + std::to_string(zone) + ";"), 2)
        << "one spice, for the one member who gained";
    std::string counted = "<no leave line>";
    sg::SGArray* log = map->hudEvents().eventLog();
    for (unsigned i = 0; log != nullptr && i < log->count(); ++i) {
        auto* entry = dynamic_cast<KVEShipsLogModel*>(log->objectAtIndex(i));
        const std::string headline = entry != nullptr ? entry->getHeadline() : "";
        const size_t place = headline.find(" in the spice hall for ");
        if (place != std::string::npos) {
            counted = headline.substr(place);
        }
    }
    EXPECT_EQ(counted, " in the spice hall for 1 crew");
}

// A purse holding exactly the leave's cost pays for it: the button is
// lit and the leave is taken down to the last credit.
TEST_F(SpiceHallScreenTest, SpiceLeaveIsGrantedWithExactlyItsCost)
{
    setRandomState(7);
    const int zone = landInTown(2, 4, 2, 2);
    const int b = addMember({"Bren", 3, 500, 40, 0, 1, 10, 200});
    const int c = addMember({"Cole", 3, 500, 50, 0, 1, 10, 200});
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" + std::to_string(c) +
         ", 87, 1);");
    const int carousing = 2 * 1;
    const int cost = 35 + 10 + carousing;
    exec("UPDATE GameData SET money = " + std::to_string(cost) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    auto* leave = openService<KVZoneSpiceHallSpiceCrew>(hub, 4);
    ASSERT_NE(leave, nullptr);
    ASSERT_EQ(leave->getTotalCost(), cost);
    EXPECT_TRUE(leave->getSpiceAvailable());
    EXPECT_TRUE(leave->getPayButton()->isEnabled());
    clickNode(leave->getPayButton());
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(turn(), 204) << "the leave was taken";
    EXPECT_GT(sql(spirit(b)), 40);
    EXPECT_EQ(committed("SELECT money FROM GameData;"), 0);
}

// After a leave the hall may leave its mark on one of the crew: on a seed
// that draws it, a member gains a known trait of the leave's good kind, the
// log says which, and the save keeps it; on another seed nobody changes.
// Every trait the leave can give is a shipped trait.
TEST_F(SpiceHallScreenTest, SpiceLeaveTraitDriftOnAFixedSeed)
{
    bool hidden = false;
    KVEWeightedRoller* roller = buildTraitDriftRoller({}, KVZoneSpiceHallSpiceCrew::kLeaveCause, true, 3, false, hidden);
    std::vector<int> leaveTraits;
    for (int trait = 1; trait <= 300; ++trait) {
        if (roller->getWeight(trait) > 0) {
            leaveTraits.push_back(trait);
            EXPECT_EQ(sql("SELECT COUNT(*) FROM data.Trait WHERE _id = " + std::to_string(trait) + ";"), 1)
                << "trait " << trait << " is shipped";
        }
    }

    struct Case {
        uint32_t seed;
        int trait;  // 0: none gained
        const char* name;
    } cases[] = {{36, 39, "Enduring"}, {37, 143, "Intrepid"}, {1, 0, ""}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.seed);
        startCaseAfresh();
        const int zone = landInTown(2, 5, 2, 10);
        // Morale above 35: the hall's own pull towards vice stays out of it.
        addMember({"Ashe", 3, 500, 40, 0, 1, 10, 200});
        addMember({"Bren", 3, 500, 50, 0, 1, 10, 200});
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        auto* leave = openService<KVZoneSpiceHallSpiceCrew>(hub, 4);
        ASSERT_NE(leave, nullptr);
        ASSERT_TRUE(leave->getSpiceAvailable());
        setRandomState(k.seed);
        clickNode(leave->getPayButton());
        ASSERT_EQ(turn(), 204) << "the leave was taken";
        if (k.trait == 0) {
            EXPECT_EQ(committed("SELECT COUNT(*) FROM GameCharacterTrait;"), 0);
            EXPECT_EQ(committed("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE '%new Trait%';"), 0);
        } else {
            EXPECT_EQ(committed("SELECT COUNT(*) FROM GameCharacterTrait;"), 1);
            EXPECT_EQ(committed("SELECT traitId FROM GameCharacterTrait;"), k.trait);
            EXPECT_EQ(committed("SELECT characterKnows FROM GameCharacterTrait;"), 1);
            EXPECT_NE(std::find(leaveTraits.begin(), leaveTraits.end(), k.trait), leaveTraits.end())
                << "a trait of the leave's good kind";
            const int member = committed("SELECT gameCharacterId FROM GameCharacterTrait;");
            const std::string who = member == sql("SELECT gameCharacterId FROM GameCharacter WHERE displayName = 'Ashe';")
                                        ? "Ashe"
                                        : "Bren";
            EXPECT_EQ(committed("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry = '" + who + " gained new Trait: " +
                                k.name + ".';"),
                      1);
            KVEGameCharacterModel* m = map->getShipFigure()->getCrewMember(member);
            ASSERT_NE(m, nullptr);
            ASSERT_NE(m->getTraits(), nullptr);
            EXPECT_EQ(m->getTraits()->count(), 1u) << "the crew member aboard knows it at once";
        }
        map->getGameData()->setMoney(50000);
        map->getGameData()->setTurn(200);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// A Blade Dancer's performance makes the leave free: nothing is charged,
// yet the days pass and the Morale rises.
TEST_F(SpiceHallScreenTest, BladeDancerMakesTheLeaveFree)
{
    const int zone = landInTown(2, 5, 2, 10);
    const int a = addMember({"Ashe", 3, 500, 30, 0, 1, 10, 200});
    const int b = addMember({"Bren", 3, 500, 50, 0, 1, 10, 200});
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
         std::to_string(b) + ", 409, 1, 0);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    auto* leave = openService<KVZoneSpiceHallSpiceCrew>(hub, 4);
    ASSERT_NE(leave, nullptr);
    ASSERT_EQ(leave->getRowCount(), 2);
    EXPECT_GT(leave->getTotalCost(), 0);
    clickNode(leave->getPayButton());
    EXPECT_EQ(money(), 50000) << "free by the talent";
    EXPECT_EQ(turn(), 204);
    EXPECT_GT(sql(spirit(a)), 30);
    EXPECT_EQ(committed("SELECT turn FROM GameData;"), 204);
}

// A local ally whose service is medical care lowers the clinic's bill: the
// panel names the ally and the share, the bill and the heal take it off,
// together with a medical talent's share when one is ready.
TEST_F(SpiceHallScreenTest, ClinicShowsAndChargesTheLocalAllysDiscount)
{
    struct Case {
        const char* name;
        bool talent;
    } cases[] = {{"the ally alone", false}, {"the ally and a talent", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameTalent; DELETE FROM GameContact; "
             "DELETE FROM GameZoneState; DELETE FROM map.MapZone WHERE planetId = 9001;");
        const int zone = landInTown(2, 5, 3, 10);
        setRep(2, 60);
        exec("INSERT INTO GameContact (_id, contactId, factionId, displayName, contactRep, characterKnows, mapZoneId) "
             "VALUES (8100, 15, 2, 'Sella', 40, 1, " + std::to_string(zone) + ");");
        const int a = addMember({"Ashe", 3, 10, 90, 0, 1, 10, 200});
        const int medic = addMember({"Mara", 3, 500, 90, 0, 1, 10, 200});
        if (k.talent) {
            exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
                 std::to_string(medic) + ", 407, 1, 0);");
        }
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        const int ally = hub->serviceDiscount(36);
        ASSERT_GT(ally, 0) << "the medic's patronage";
        auto* clinic = openService<KVZoneSpiceHallDoctorCrew>(hub, 3);
        ASSERT_NE(clinic, nullptr);
        bool named = false;
        walk(clinic, [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            named = named || (label != nullptr &&
                              std::string(label->getString()) ==
                                  "We are offered a " + std::to_string(ally) +
                                      "% discount at the medical clinic due to the patronage of our local ally, " +
                                      hub->serviceDiscountSource(36) + ".");
        });
        EXPECT_TRUE(named) << "the panel names the ally and the share";
        EXPECT_NE(hub->serviceDiscountSource(36).find("Sella"), std::string::npos);
        KVMapShipSprite* figure = map->getShipFigure();
        const int row = (figure->getCrewMember(a)->getMaxHealth() - 10) * 5;
        const int talent = k.talent ? figure->getCrewMember(medic)->getSkillByKey("SKILLS_DOCTOR") + 10 : 0;
        EXPECT_EQ(clinic->getDiscountPercent(), ally + talent);
        const int price = zoneHealingPrice(row, ally + talent);
        ASSERT_LT(price, row);
        EXPECT_EQ(clinic->getTotalCost(), price);
        EXPECT_EQ(costText(clinic), std::string(formatMoney(price)) + " for 1 Crew");
        clickNode(clinic->getActionButton());
        EXPECT_EQ(committed("SELECT money FROM GameData;"), 50000 - price);
        exec("UPDATE GameData SET money = 50000, turn = 200;");
        map->getGameData()->setMoney(50000);
        map->getGameData()->setTurn(200);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// A hub whose local ally grants the spice hall a chosen share off.
class SpiceAllyZone : public KVZone {
public:
    int spiceAlly = 0;
    int serviceDiscount(int key) override { return key == 35 ? spiceAlly : KVZone::serviceDiscount(key); }
    std::string serviceDiscountSource(int key) override
    {
        return key == 35 ? std::string("Vell Darro") : KVZone::serviceDiscountSource(key);
    }
};

// A local ally with influence in the spice hall lowers the leave's price:
// the panel names the ally and the share, and the cost line and the leave
// take the share left of the bill, in floats, truncated (two at 50 Morale
// and three content at a hall of 5: 35 + 35 + 5 = 75, at 16 percent 62).
TEST_F(SpiceHallScreenTest, SpiceLeaveShowsAndChargesTheLocalAllysDiscount)
{
    struct Case {
        const char* name;
        int allyShare;  // 0: a syndicate boss met in the zone
        int price;      // -1: the share left of the boss's discount
    } cases[] = {{"a syndicate boss's patronage", 0, -1}, {"an ally's 16 percent", 16, 62}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameContact; DELETE FROM GameZoneState; "
             "DELETE FROM map.MapZone WHERE planetId = 9001;");
        const int zone = landInTown(2, 5, 3, 10);
        if (k.allyShare == 0) {
            setRep(2, 60);
            exec("INSERT INTO GameContact (_id, contactId, factionId, displayName, contactRep, characterKnows, "
                 "mapZoneId) VALUES (8100, 12, 2, 'Vell', 40, 1, " + std::to_string(zone) + ");");
        }
        addMember({"Ashe", 3, 500, 50, 0, 1, 10, 200});
        addMember({"Bren", 3, 500, 50, 0, 1, 10, 200});
        for (const char* name : {"Cole", "Dane", "Eska"}) {
            addMember({name, 3, 500, 90, 0, 1, 10, 200});
        }
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = nullptr;
        if (k.allyShare == 0) {
            hub = hubOver(map, zone);
        } else {
            auto* allied = new SpiceAllyZone();
            ASSERT_TRUE(allied->init(zone, map));
            allied->autorelease();
            allied->spiceAlly = k.allyShare;
            scene->addChild(allied, 10);
            tick(0.3f);
            hub = allied;
        }
        ASSERT_NE(hub, nullptr);
        const int ally = hub->serviceDiscount(35);
        ASSERT_GT(ally, 0);
        auto* leave = openService<KVZoneSpiceHallSpiceCrew>(hub, 4);
        ASSERT_NE(leave, nullptr);
        bool named = false;
        walk(leave, [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            named = named || (label != nullptr &&
                              std::string(label->getString()) ==
                                  "We are offered a " + std::to_string(ally) +
                                      "% discount at the spice hall due to the patronage of our local ally, " +
                                      hub->serviceDiscountSource(35) + ".");
        });
        EXPECT_TRUE(named) << "the panel names the ally and the share";
        EXPECT_NE(hub->serviceDiscountSource(35).find("Vell"), std::string::npos);
        EXPECT_EQ(leave->getDiscountPercent(), ally);
        const int price = k.price >= 0 ? k.price : zoneHealingPrice(75, ally);
        ASSERT_LT(price, 75);
        EXPECT_EQ(leave->getTotalCost(), price);
        EXPECT_EQ(costText(leave), std::string(formatMoney(price)) + " for 2 Crew");
        clickNode(leave->getPayButton());
        EXPECT_EQ(committed("SELECT money FROM GameData;"), 50000 - price);
        exec("UPDATE GameData SET money = 50000, turn = 200;");
        map->getGameData()->setMoney(50000);
        map->getGameData()->setTurn(200);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// The page keys and the wheel scroll the crew table a hundred points a
// step, never past its ends, while the pointer is away from the info
// panel; resting on the panel hands them to the panel, and resting on a
// row gives them back to the table. Other keys scroll nothing.
TEST_F(SpiceHallScreenTest, KeysScrollTheTableOrTheInfoPanel)
{
    const int zone = landInTown(2, 5, 2, 10);
    const char* crewNames[] = {"Ashe", "Bren", "Cole", "Dane", "Eska", "Finn", "Gale", "Hask", "Ivo", "Jura", "Kest",
                               "Lune"};
    for (const char* name : crewNames) {
        addMember({name, 3, 500, 90, 0, 1, 100, 100});
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    auto* wages = openService<KVZoneSpiceHallPayCrew>(hub, 5);
    ASSERT_NE(wages, nullptr);
    tick(0.2f);
    ASSERT_EQ(wages->getRowCount(), 12);
    sg::extension::SGTableView* table = wages->getTableView();
    const float top = table->getContentOffset().y;
    ASSERT_LT(top, -200.0f) << "more rows than the view holds";

    struct Step {
        int key;
        float offset;  // from the top
    } steps[] = {
        {288, 100}, {34, 200}, {33, 100}, {287, 0}, {287, 0}, {65, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        typeKey(step.key);
        EXPECT_FLOAT_EQ(table->getContentOffset().y, top + step.offset);
    }
    for (int i = 0; i < 40; ++i) {
        typeKey(34);
    }
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 0.0f) << "no further than the last row";
    for (int i = 0; i < 40; ++i) {
        typeKey(33);
    }
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top);

    // The pointer on the info panel: the keys are the panel's.
    ASSERT_NE(wages->getScrollView(), nullptr);
    restOnNode(wages->getScrollView());
    tick(0.5f);
    EXPECT_EQ(wages->getScrollController()->getMode(), 1);
    typeKey(34);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top) << "the table stays";
    moveOn();

    // The pointer on a row: the keys are the table's again.
    restOnNode(table->cellAtIndex(0));
    tick(0.5f);
    EXPECT_EQ(wages->getScrollController()->getMode(), 0);
    typeKey(34);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top + 100);
    moveOn();
}

// A heal whose writes fail is undone whole: money, turn, health and the
// clinic's supplies stay as the save had them, the notice says so, and the
// clinic and the hub stay usable.
// The clinic's sounds: a heal begins with effect 11; a refusal before it
// begins sounds nothing; an empty selection, found once it has begun,
// follows with the refusal's 24.
TEST_F(SpiceHallScreenTest, TheClinicSoundsOnlyTheHealAndAnEmptySelection)
{
    const int zone = landInTown(2, 5, 2, 10);
    addMember({"Ashe", 3, 10, 90, 0, 1, 10, 200});
    addMember({"Bren", 3, 20, 90, 0, 1, 10, 200});
    addMember({"Cole", 3, 30, 90, 0, 1, 10, 200});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    auto* clinic = openService<KVZoneSpiceHallDoctorCrew>(hub, 3);
    ASSERT_NE(clinic, nullptr);
    std::vector<int> sounds;
    setSoundEffectListener([&sounds](int n, bool) {
        if (n == 11 || n == 24) {
            sounds.push_back(n);
        }
    });
    // Three marks for two supplies.
    touchRow(clinic, 2);
    ASSERT_FALSE(clinic->getCanHeal());
    EXPECT_TRUE(sgtest::callBehindUnpressable(clinic->getActionButton(), "Heal"));
    EXPECT_EQ(clinic->lastNotice(), "Too many crew are selected for the available supplies.");
    EXPECT_EQ(sounds, std::vector<int>{}) << "too many";
    // No mark at all.
    for (int i = 0; i < 3; ++i) {
        touchRow(clinic, i);
    }
    ASSERT_FALSE(clinic->crewAt(0)->isChecked());
    sounds.clear();
    EXPECT_TRUE(sgtest::callBehindUnpressable(clinic->getActionButton(), "Heal"));
    EXPECT_EQ(clinic->lastNotice(), "No crew selected for heal.");
    EXPECT_EQ(sounds, (std::vector<int>{11, 24})) << "none marked";
    // One mark, pressed where drawn.
    touchRow(clinic, 0);
    ASSERT_TRUE(clinic->getCanHeal());
    sounds.clear();
    clickNode(clinic->getActionButton());
    EXPECT_EQ(sounds, std::vector<int>{11}) << "a heal";
    setSoundEffectListener({});
}

// A heal the save refuses has the game made again from the save, which
// says why in a box: the money, the turn, the crew's health and the doctor's
// count are the save's, and the same heal goes through on the game made
// again once the save takes writes.
TEST_F(SpiceHallScreenTest, FailedHealIsRolledBackAndTheGameMadeAgain)
{
    const int zone = landInTown(2, 5, 2, 10);
    const int a = addMember({"Ashe", 3, 10, 90, 0, 1, 10, 200});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    auto* clinic = openService<KVZoneSpiceHallDoctorCrew>(hub, 3);
    ASSERT_NE(clinic, nullptr);
    ASSERT_TRUE(clinic->getCanHeal());
    exec("CREATE TRIGGER refuse_game_data BEFORE UPDATE ON GameData BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    ASSERT_TRUE(pressDrawn(clinic->getActionButton(), "Heal"));
    tick(0.1f);
    exec("DROP TRIGGER refuse_game_data;");
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk full");
    EXPECT_EQ(money(), 50000);
    EXPECT_EQ(turn(), 200);
    EXPECT_EQ(sql(health(a)), 10) << "the healing was undone with the rest";
    EXPECT_EQ(sql("SELECT zoneDoctor FROM GameZoneState WHERE mapZoneId = " + std::to_string(zone) + ";"), 2);
    EXPECT_EQ(again->getGameData()->getMoney(), 50000);
    EXPECT_EQ(again->getShipFigure()->getCrewMember(a)->getHealth(), 10);
    ASSERT_TRUE(closeUndoneBox());
    tick(0.5f);

    // The same heal goes through once the save takes writes again.
    hub = hubOver(again, zone);
    ASSERT_NE(hub, nullptr);
    clinic = openService<KVZoneSpiceHallDoctorCrew>(hub, 3);
    ASSERT_NE(clinic, nullptr);
    ASSERT_EQ(clinic->getRowCount(), 1) << "the wounded are still listed";
    ASSERT_TRUE(clinic->getCanHeal());
    clickNode(clinic->getActionButton());
    EXPECT_EQ(committed(health(a)), again->getShipFigure()->getCrewMember(a)->getMaxHealth());
    EXPECT_LT(committed("SELECT money FROM GameData;"), 50000);
}

// The spice hall's screens open one at a time over the hub: a second use of
// an open service's tab closes it; Escape closes a service too.
TEST_F(SpiceHallScreenTest, ServicesOpenAndCloseOverTheHub)
{
    const int zone = landInTown(2, 5, 2, 10);
    addMember({"Ashe", 3, 10, 30, 0, 1, 10, 100});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(openService<KVZoneSpiceHallDoctorCrew>(hub, 3), nullptr);
    auto* leave = openService<KVZoneSpiceHallSpiceCrew>(hub, 4);
    ASSERT_NE(leave, nullptr) << "another service replaces the open one";
    EXPECT_EQ(hub->getCurrentService(), 4);
    auto* wages = openService<KVZoneSpiceHallPayCrew>(hub, 5);
    ASSERT_NE(wages, nullptr);
    EXPECT_EQ(leave->getParent(), nullptr);
    pressBack();
    EXPECT_FALSE(hub->isServiceOpen());
    EXPECT_EQ(hub->getCurrentService(), 12);
}

// The hall's tables measure their columns by the recruiting screen's four
// column-head icons but draw none of them: over the clinic's health, Spice
// Leave's morale and spice and the wages, "Skills" and "Recruit" would name
// columns these rows do not have.
TEST_F(SpiceHallScreenTest, TableHeadsNameNoColumnTheRowsDoNotHave)
{
    const int zone = landInTown(2, 5, 2, 10);
    addMember({"Ashe", 3, 10, 30, 0, 1, 10, 100});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    const char* const heads[] = {"ui_exchange_header_resource.png", "ui_recruit_header_skills.png",
                                 "ui_recruit_header_recruit.png"};
    for (int code : {3, 4, 5}) {
        SCOPED_TRACE(code);
        auto* screen = openService<KVZoneSpiceHallBase>(hub, code);
        ASSERT_NE(screen, nullptr);
        tick(1.0f / 60.0f);
        int icons = 0;
        std::function<void(sg::SGNode*)> count = [&](sg::SGNode* node) {
            for (const char* head : heads) {
                icons += sgtest::showsFrame(node, head) ? 1 : 0;
            }
            sg::SGArray* children = node->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                count(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        };
        count(screen);
        EXPECT_EQ(icons, 0) << "no column head of the recruiting screen";
        // The columns stand where the heads measure them.
        EXPECT_GT(screen->getColumnX(1), 0);
        EXPECT_GT(screen->getColumnX(3), screen->getColumnX(1));
    }
}

// The price holder with its button is the last item of the info panel's
// stack: it scrolls with the text, in the view the panel gives the whole
// column, and its button is pressed where it is drawn there.
TEST_F(SpiceHallScreenTest, ThePriceHolderEndsTheInfoPanelsScrolledStack)
{
    const int zone = landInTown(2, 5, 2, 10);
    addMember({"Ashe", 3, 10, 30, 0, 1, 10, 100});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    const auto bottomOf = [](sg::SGNode* node) { return node->convertToWorldSpace(sg::SGPoint(0, 0)).y; };
    for (int code : {3, 4, 5}) {
        SCOPED_TRACE(code);
        KVZoneSpiceHallBase* screen = nullptr;
        sg::SGMenuItemSprite* button = nullptr;
        if (code == 3) {
            auto* clinic = openService<KVZoneSpiceHallDoctorCrew>(hub, code);
            screen = clinic;
            button = clinic != nullptr ? clinic->getActionButton() : nullptr;
        } else if (code == 4) {
            auto* leave = openService<KVZoneSpiceHallSpiceCrew>(hub, code);
            screen = leave;
            button = leave != nullptr ? leave->getPayButton() : nullptr;
        } else {
            auto* wages = openService<KVZoneSpiceHallPayCrew>(hub, code);
            screen = wages;
            button = wages != nullptr ? wages->getPayButton() : nullptr;
        }
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(button, nullptr);
        auto* view = dynamic_cast<sg::extension::SGScrollView*>(screen->getScrollView());
        ASSERT_NE(view, nullptr);
        EXPECT_FLOAT_EQ(view->getPositionX(), screen->getInfoPosition().x);
        EXPECT_FLOAT_EQ(view->getPositionY(), screen->getInfoPosition().y);
        EXPECT_FLOAT_EQ(view->getViewSize().width, screen->getInfoSize().width + 50);
        EXPECT_FLOAT_EQ(view->getViewSize().height, screen->getInfoSize().height - 30);
        // The holder: the stack's item that holds the button's menu.
        sg::SGNode* holder = button->getParent() != nullptr ? button->getParent()->getParent() : nullptr;
        ASSERT_NE(holder, nullptr);
        sg::SGNode* stack = holder->getParent();
        ASSERT_NE(stack, nullptr);
        bool inView = false;
        for (sg::SGNode* up = stack; up != nullptr; up = up->getParent()) {
            inView = inView || up == view;
        }
        EXPECT_TRUE(inView) << "the holder scrolls with the panel's text";
        sg::SGArray* items = stack->getChildren();
        ASSERT_NE(items, nullptr);
        for (unsigned i = 0; i < items->count(); ++i) {
            auto* item = static_cast<sg::SGNode*>(items->objectAtIndex(i));
            if (item != holder && item->isVisible()) {
                EXPECT_GE(bottomOf(item), bottomOf(holder) + holder->getContentSize().height * holder->getScaleY() - 1)
                    << "item " << i << " stands above the holder";
            }
        }
        // A panel taller than its view shows its top: the button is scrolled
        // to as a player would, then pressed.
        sgtest::PressWay way;
        way.frame = [this] { tick(1.0f / 60.0f); };
        EXPECT_TRUE(sgtest::pressDrawn(button, "the holder's button", way));
    }
}

}  // namespace


// A due member left unticked on pay day stays unpaid and resents it: one
// trait roll of the payday's bad kind, then the morale the zone's population
// sets (16 less a draw below it, at least 10), after the payday's own three
// dice. Seed 22 draws 54 for the charisma roll (no reveal, even at the
// stored charisma of 100, which counts as 30) and 88 for the trait chance
// (none, the payday's chance being 2 in 100); seed 37 draws 1 for it, and
// the trait roll takes one more draw.
TEST_F(SpiceHallScreenTest, AnUntickedMemberOwedWagesLosesMoraleAndMayTurn)
{
    struct Case {
        uint32_t seed;
        bool trait;
    } cases[] = {{22, false}, {37, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.seed);
        startCaseAfresh();
        const int zone = landInTown(2, 5, 2, 10);
        const int captain = addMember({"Skip", 1, 500, 90, 0, 1, 200, 200, 1});
        exec("UPDATE GameCharacter SET attCharisma = 100 WHERE gameCharacterId = " + std::to_string(captain) + ";");
        const int paid = addMember({"Ashe", 3, 500, 50, 0, 1, 10, 100});
        const int owed = addMember({"Bren", 3, 500, 50, 0, 1, 10, 100});
        exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" +
             std::to_string(paid) + ", 205, 0);");
        auto* wages = openInTown<KVZoneSpiceHallPayCrew>(zone, 5);
        ASSERT_NE(wages, nullptr);
        ASSERT_EQ(names(wages), (std::vector<std::string>{"Ashe", "Bren"}));
        touchRow(wages, 1);
        ASSERT_FALSE(wages->crewAt(1)->isChecked());

        setRandomState(k.seed);
        nextRandomValue();
        const int loss = std::max(16 - static_cast<int>(nextRandomValue() % 3), 10);
        ASSERT_GE(nextRandomValue() % 100, 30u) << "no reveal by charisma";
        ASSERT_EQ(nextRandomValue() % 100 <= 2, k.trait);
        if (k.trait) {
            nextRandomValue();
        }
        const uint32_t after = getRandomState();
        setRandomState(k.seed);
        ASSERT_TRUE(sgtest::pressDrawn(wages->getPayButton(), "Pay"));
        EXPECT_EQ(getRandomState(), after);
        EXPECT_EQ(sql("SELECT payTurn FROM GameCharacter WHERE gameCharacterId = " + std::to_string(owed) + ";"), 100)
            << "left unpaid";
        EXPECT_EQ(sql(spirit(owed)), 50 - loss);
        EXPECT_GT(sql(spirit(paid)), 50) << "the paid member's morale rises";
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacterTrait WHERE gameCharacterId = " + std::to_string(owed) +
                      ";"),
                  k.trait ? 1 : 0);
        EXPECT_EQ(sql("SELECT characterKnows FROM GameCharacterTrait WHERE traitId = 205;"), 0)
            << "a stored charisma of 100 reveals only below 30";
        EXPECT_EQ(names(wages), (std::vector<std::string>{"Bren"})) << "the unpaid stays listed";
        scene->removeAllChildrenWithCleanup(true);
    }
}

// Spice leave and wages at the design sizes of a 1280 x 720 window, of a
// 1600 x 900 one after a first game at 1280 x 720 (whose interface scale,
// 73%, it keeps), and of the narrowest design, whose table is the narrowest.
class SpiceLeaveColumnsTest : public SpiceHallScreenTest, public testing::WithParamInterface<sg::SGSize> {
protected:
    sg::SGSize windowSize() const override { return GetParam(); }
};

// The three column rules of a hall screen, left to right, in world points.
std::vector<sg::SGRect> columnRules(KVZoneSpiceHallBase* screen)
{
    std::vector<sg::SGRect> rules;
    sgtest::findNode(screen, [&rules](sg::SGNode* node) {
        if (sgtest::showsNineSlice(node, "ui_table5_column.png")) {
            rules.push_back(sgtest::nodeWorldBox(node));
        }
        return false;
    });
    std::sort(rules.begin(), rules.end(), [](const sg::SGRect& a, const sg::SGRect& b) { return a.origin.x < b.origin.x; });
    return rules;
}

// No letter of a shown row's texts stands on a column's rule, and the name
// ends before the first.
void expectRowsClearOfRules(KVZoneSpiceHallBase* screen)
{
    const std::vector<sg::SGRect> rules = columnRules(screen);
    ASSERT_EQ(rules.size(), 3u);
    for (int row = 0; row < screen->getRowCount(); ++row) {
        sg::extension::SGTableViewCell* cell = screen->getTableView()->cellAtIndex(static_cast<unsigned>(row));
        ASSERT_NE(cell, nullptr) << "row " << row << " is shown";
        for (int tag : {KVZoneSpiceHallBase::kNameTag, KVZoneSpiceHallBase::kRankTag, KVZoneSpiceHallBase::kValueTag,
                        KVZoneSpiceHallBase::kAmountTag, KVZoneSpiceHallBase::kNoteTag}) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag));
            ASSERT_NE(label, nullptr) << "row " << row << ", tag " << tag;
            const sg::SGRect ink = sgtest::glyphInk(label);
            for (const sg::SGRect& rule : rules) {
                EXPECT_TRUE(ink.getMaxX() < rule.getMinX() || ink.getMinX() > rule.getMaxX())
                    << "\"" << label->getString() << "\" (" << label->getFntFile() << ") inks " << ink.getMinX()
                    << " to " << ink.getMaxX() << " across the rule at " << rule.getMinX();
            }
        }
        auto* name = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVZoneSpiceHallBase::kNameTag));
        EXPECT_LT(sgtest::glyphInk(name).getMaxX(), rules.front().getMinX()) << name->getString();
        // The note's line, as wide as its face lays it out, keeps a gap to
        // the rules either side of its middle: the room its face is fitted to.
        auto* note = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVZoneSpiceHallBase::kNoteTag));
        const sg::SGRect line = sgtest::nodeWorldBox(note);
        float left = -1e9f;
        float right = 1e9f;
        for (const sg::SGRect& rule : rules) {
            if (rule.getMaxX() < line.getMidX()) {
                left = std::max(left, rule.getMaxX());
            } else if (rule.getMinX() > line.getMidX()) {
                right = std::min(right, rule.getMinX());
            }
        }
        constexpr float kGap = 2.0f;
        EXPECT_TRUE(line.getMinX() >= left + kGap && line.getMaxX() <= right - kGap)
            << "\"" << note->getString() << "\" (" << note->getFntFile() << ") is laid out from " << line.getMinX()
            << " to " << line.getMaxX() << " between rules at " << left << " and " << right;
    }
}

// No text of a row crosses a column's rule: a captain's long name, one in
// the widest letters, ends before the first column, and "Spice +
// Entertain" stands between the rules of its column.
TEST_P(SpiceLeaveColumnsTest, ARowsTextsStandBetweenTheColumnRules)
{
    const int zone = landInTown(2, 6, 2, 10);
    addMember({"Wilhelmina Wolfsmawmammoth", 1, 500, 55, 0, 1, 200, 200, 1});
    addMember({"WWWWWWWWWWWWWWWWWWWWWWWWWW", 3, 500, 50, 0, 1, 10, 200});
    addMember({"Ashe", 3, 500, 70, 0, 1, 10, 200});
    auto* leave = openInTown<KVZoneSpiceHallSpiceCrew>(zone, 4);
    ASSERT_NE(leave, nullptr);
    ASSERT_EQ(names(leave),
              (std::vector<std::string>{"WWWWWWWWWWWWWWWWWWWWWWWWWW", "Wilhelmina Wolfsmawmammoth", "Ashe"}));
    EXPECT_EQ(rowText(leave, 1, KVZoneSpiceHallBase::kNoteTag), "Spice + Entertain");
    EXPECT_EQ(rowText(leave, 2, KVZoneSpiceHallBase::kNoteTag), "Spice");
    expectRowsClearOfRules(leave);
}

// Every level-up note of a wages row, the longest ("Pick New Talent; Auto
// Job Rank") and "Assign New Job Rank" among them, stands between the rules
// either side of it.
TEST_P(SpiceLeaveColumnsTest, TheWagesLevelUpNotesStandBetweenTheColumnRules)
{
    const int zone = landInTown(2, 5, 2, 10);
    addMember({"Skip", 1, 500, 90, 0, 1, 200, 200, 1});
    // The first level of the type whose next one grants a job rank, and a
    // talent too or not.
    const auto levelGranting = [this](int type, bool talent) {
        return databases().data->getDb()->execScalar(
            ("SELECT a.level FROM CharacterLevel a JOIN CharacterLevel b ON b.levelType = a.levelType AND b.level = "
             "a.level + 1 WHERE a.levelType = " +
             std::to_string(type) + " AND b.job > a.job AND b.talent " + (talent ? ">" : "=") +
             " a.talent ORDER BY a.level LIMIT 1;")
                .c_str(),
            -1);
    };
    const std::vector<std::pair<int, const char*>> members = {{2, "Ines Abernathy-Wolfe"}, {3, "Moss Quillfeather"}};
    std::set<std::string> expected;
    for (const auto& [type, name] : members) {
        for (bool talent : {false, true}) {
            const int level = levelGranting(type, talent);
            ASSERT_GT(level, 0) << "type " << type << (talent ? " with" : " without") << " a talent";
            addMember({name, type, 500, 90, levelXp(level + 1, type), level, 100, 100});
        }
    }
    auto* wages = openInTown<KVZoneSpiceHallPayCrew>(zone, 5);
    ASSERT_NE(wages, nullptr);
    ASSERT_EQ(wages->getRowCount(), 4);
    std::set<std::string> notes;
    for (int row = 0; row < wages->getRowCount(); ++row) {
        notes.insert(rowText(wages, row, KVZoneSpiceHallBase::kNoteTag));
    }
    EXPECT_EQ(notes, (std::set<std::string>{"Assign New Job Rank", "Pick New Talent and Job Rank", "Auto Job Rank",
                                            "Pick New Talent; Auto Job Rank"}));
    expectRowsClearOfRules(wages);
}

INSTANTIATE_TEST_SUITE_P(DesignSizes, SpiceLeaveColumnsTest,
                         testing::Values(sg::SGSize(1742.0f, 980.0f), sg::SGSize(2191.0f, 1232.0f),
                                         sg::SGSize(1600.0f, 980.0f)),
                         [](const testing::TestParamInfo<sg::SGSize>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });




// The press that opens the clinic over the hub is the opener's alone: the
// clinic made in its handler, a crew row lying under the point pressed, takes
// nothing of it, whether the block's header is pressed where drawn or
// clicked by the mouse with the pointer resting before and after. Every row
// the hub quoted stays ticked, and the clinic's total is the hub's quote.
// (The row of tabs an open service leaves lies below the clinic's rows.)
TEST_F(SpiceHallScreenTest, ThePressThatOpensTheClinicTicksNoRowUnderIt)
{
    const int zone = landInTown(2, 5, 20, 10);
    const char* const crew[] = {"Abel", "Bryn", "Cato", "Dara", "Esme", "Finn", "Gale", "Hale", "Ives"};
    for (int i = 0; i < 9; ++i) {
        addMember({crew[i], 3, 10 + i, 40, 0, 1, 10, 200});
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    // The mouse as the window reports it: a rest opens a hover, a click
    // ends it, and a rest after the click opens one over what is then drawn.
    const auto clickResting = [](sg::SGPoint at) {
        sgtest::PlayerMouse mouse;
        mouse.restAt(at);
        mouse.click();
        mouse.pass(sgtest::PlayerMouse::kRestMs);
        mouse.moveTo(sg::SGPoint(at.x + 30.0f, at.y));
        mouse.pass(sgtest::PlayerMouse::kRestMs);
    };
    const struct {
        const char* way;
        bool mouse;
    } ways[] = {
        {"the Medic header pressed where drawn", false},
        {"the Medic header clicked by the mouse", true},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        KVEZoneCrewResultModel* quote = hub->doctorStatus();
        ASSERT_EQ(quote->getItems()->count(), 9u) << "the hub quotes a heal of all nine";
        const std::string quoted = std::string(formatMoney(quote->getCost())) + " for 9 Crew";
        sgtest::DrawnControl opener;
        ASSERT_TRUE(sgtest::findDrawn(serviceOpener(hub, 3), "the clinic's way in", &opener));
        if (w.mouse) {
            clickResting(opener.point);
        } else {
            ASSERT_TRUE(pressDrawn(serviceOpener(hub, 3), "the Medic header"));
        }
        auto* clinic = dynamic_cast<KVZoneSpiceHallDoctorCrew*>(hub->getOpenServiceScreen());
        ASSERT_NE(clinic, nullptr) << "the clinic opened";
        sg::extension::SGTableView* table = clinic->getTableView();
        ASSERT_TRUE(table->getViewRect().containsPoint(opener.point)) << "the press lay over the clinic's rows";
        ASSERT_EQ(clinic->getRowCount(), 9);
        for (int i = 0; i < clinic->getRowCount(); ++i) {
            EXPECT_TRUE(clinic->crewAt(i)->isChecked()) << clinic->crewAt(i)->getDisplayName();
        }
        EXPECT_EQ(costText(clinic), quoted) << "the clinic's total is the hub's";
        pressBack();
        tick(0.3f);
        ASSERT_FALSE(hub->isServiceOpen());
    }
}
