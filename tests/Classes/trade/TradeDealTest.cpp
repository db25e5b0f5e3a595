/*
 * Checks which trade-deal talent acts on a purchase or sale, what it writes to the save, how many
 * random draws it takes and which texts it logs. The fixture writes a crew member and the talents
 * straight into the tables, then opens an exchange and a black market over one zone. Most tests
 * call runTradeDeal on those screens; others press the real buy and sell buttons. Table cases
 * share one open game, so a case first clears the rows of the one before, then writes its own,
 * seeds the generator, makes the deal and reads back the rows, models and contact events.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Classes/trade/ExchangeScreenFixture.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/TalentPicks.h"
#include "host/KVHudEventStore.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "support/SGFixedSqlRandom.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "trade/KVTradeDeals.h"

namespace {

using exchangetest::kDemanded;
using exchangetest::kSupplied;

// Some SQL below writes this faction as a plain 3 (the conflict's first side and the known
// contacts), so a change here has to be made there too.
constexpr int kWorldFaction = 3;
// Talent types of the tests' own: no shipped talent carries them.
constexpr int kDealTalent = 7890;
// clearDeals deletes the static rows of the tests' own types by name. A further type needs a place
// in that list, or its data.Talent row stays behind for the next case.
constexpr int kSecondDealTalent = 7891;
constexpr int kXenoTalent = 7892;
// Shipped trade-deal talents, read from the static data as the game has them.
constexpr int kShippedIntelTalent = 7800;
// The static rows of these types belong to the game data: tests only add a GameTalent row that
// holds them and never insert or delete the talent itself.
constexpr int kShippedContactTalent = 7801;
constexpr int kFactionContactTalent = 71;
bool isShippedTalent(int type)
{
    return type == kShippedIntelTalent || type == kShippedContactTalent || type == kFactionContactTalent;
}

class TradeDealTest : public exchangetest::ExchangeScreenTest {
protected:
    // A skip in the base SetUp returns from that function only, so it has to be asked for here
    // before the databases are touched.
    void SetUp() override
    {
        ExchangeScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        sgtest::fixSqlRandom(databases().save->getDb()->handle(), 11);
        // Emptied so that later queries can read a single value without a WHERE clause: the one
        // row in GameRecord or GameScore is then the row the deal wrote.
        exec("DELETE FROM GameTalent; DELETE FROM GameRecord; DELETE FROM GameConflict; DELETE FROM GameScore;");
        // A dealer aboard: Charisma 30, Negotiate 20.
        member = 7001;
        // Written before any test opens its map, because the tests then ask the map's ship figure
        // for this crew member. One id, 7001, serves as row id and as gameCharacterId, the key
        // that GameTalent rows refer to.
        exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, attCharisma, "
             "skNegotiate) VALUES (7001, 7001, " + std::to_string(ship) + ", 2, 'Tamsin', 30, 20);");
        exec("INSERT INTO Character (_id) VALUES (7001);");
    }

    // A talent of the static data held by the fixture's crew member, ready.
    void giveTalent(int type, int actionType, int resultType)
    {
        // Both rows use level 1, so the held talent finds its static row. The skill type is the
        // Negotiate skill the member was given, and the name 'Dealmaker' is what the
        // refused-purchase test searches the log for.
        exec("INSERT INTO data.Talent (talentType, talentLevel, actionType, resultType, skillType, jobType, cooldown, "
             "talentName, pngPath) VALUES (" +
             std::to_string(type) + ", 1, " + std::to_string(actionType) + ", " + std::to_string(resultType) +
             ", 'SKILLS_NEGOTIATE', 0, 20, 'Dealmaker', 'talents/t_2');");
        holdTalent(type);
    }
    // A talent of the static data, shipped or the test's, held ready.
    void holdTalent(int type)
    {
        // Turn -1000 puts the last use far in the past: with a cooldown of 20 turns the talent was
        // ready again at turn -980. The same value serves the tests as the mark of a talent that
        // has not fired.
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
             std::to_string(member) + ", " + std::to_string(type) + ", 1, -1000);");
    }
    int usedTurnOf(int type)
    {
        // Looks the talent up by type alone, which is enough because a test holds a type at most
        // once.
        return sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = " + std::to_string(type) + ";");
    }
    // An unknown contact of a kind and faction somewhere on the map.
    void addUnknownContact(int id, int kind, int faction, int zone)
    {
        // characterKnows is 0, so a learned contact shows up as a rise in the count of known ones.
        // The display name is the one the contact case expects in the entry's detail.
        exec("INSERT INTO GameContact (_id, contactId, factionId, faceId, displayName, influenceScore, "
             "influenceScoreMax, contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (" +
             std::to_string(id) + ", " + std::to_string(kind) + ", " + std::to_string(faction) +
             ", 13, 'Orla Venn', 20, 20, 0, 0, " + std::to_string(zone) + ", 0, 0);");
    }
    // A faction world's exchange (its buy screen) and a black market of tier
    // 2 a contact opened there; false when either is missing.
    bool openExchanges()
    {
        // The order matters: the landing gives the zone that the economy is set for, the economy
        // is in place before the map is made, and the hub is taken from that map.
        zone = landIn(1, kWorldFaction, 20);
        setEconomy(zone, {{kSupplied, 6.5}, {kDemanded, -6.0}});
        map = openOwnMap();
        hub = map != nullptr ? hubOver(map, zone) : nullptr;
        if (hub == nullptr) {
            return false;
        }
        tick(0.3f);
        // EXPECT instead of ASSERT, since a failing ASSERT returns without a value and this
        // function returns a bool. A failed press still shows as a null screen in the result.
        EXPECT_TRUE(pressExchange(hub, 9));
        legal = openScreenOf<KVZoneExchangeBuy>(hub);
        sg::SGNode* contact = sg::SGNode::create();
        scene->addChild(contact, 50);
        // What the market tells its contact is collected as pairs of code and value. The list only
        // grows, so a test that compares it whole clears it before the deal.
        market = exchangeopen::openBlackMarket(hub, map, 2, contact,
                                               [this](int code, int value) { contactEvents.emplace_back(code, value); });
        return legal != nullptr && market != nullptr;
    }
    // Forgets the talents, records, conflicts, scores and test contacts of a
    // case.
    void clearDeals()
    {
        // Only the tests' own types leave data.Talent; shipped talents lose just their holder.
        // Ranks, the captain's log and the contacts 7811 and 7812 are not touched, so the tests
        // reset those themselves or compare them with a count taken before.
        exec("DELETE FROM GameTalent; DELETE FROM data.Talent WHERE talentType IN (" + std::to_string(kDealTalent) +
             ", " + std::to_string(kSecondDealTalent) + ", " + std::to_string(kXenoTalent) +
             "); DELETE FROM GameRecord; DELETE FROM GameConflict; DELETE FROM GameScore; "
             "DELETE FROM GameContact WHERE _id IN (7801, 7802);");
    }
    // Asked of the crew model, not taken as the 30 written in SetUp, so that thresholds built on
    // it follow whatever value the model gives.
    int charisma() { return map->getShipFigure()->getCrewMember(member)->getAttribute(5); }
    // Sets the game's generator where its next d100 passes (or fails) a roll
    // below the threshold.
    void seedPercentRoll(int threshold, bool passes)
    {
        // Tries seeds from 1 upward until the first draw falls on the wanted side. The comparison
        // is strict: with a threshold of 40 a roll of 39 passes and a roll of 40 fails. The
        // threshold must leave both sides possible, from 2 to 100, or the search finds no seed.
        for (uint32_t seed = 1;; ++seed) {
            setRandomState(seed);
            const int roll = nextRandomValue() % 100 + 1;
            if ((roll < threshold) == passes) {
                // The trial draw moved the generator on, so the seed is set again; the deal's
                // first draw then repeats the roll just tested.
                setRandomState(seed);
                return;
            }
        }
    }
    // The texts of the turn's events the hub lists.
    std::vector<std::string> zoneLog()
    {
        // A missing log gives an empty list, and entries of another model type are passed over. It
        // reads from the map field, so that must point at the map in play.
        std::vector<std::string> texts;
        sg::SGArray* log = map->hudEvents().eventLog();
        for (unsigned i = 0; log != nullptr && i < log->count(); ++i) {
            if (auto* entry = dynamic_cast<KVEShipsLogModel*>(log->objectAtIndex(i))) {
                texts.push_back(entry->getLogEntry());
            }
        }
        return texts;
    }

    int member = 0;
    int zone = 0;
    KVRegionMapScene* map = nullptr;
    KVZone* hub = nullptr;
    // The exchange's buy screen. Deals of either kind are run on it, because runTradeDeal is told
    // the kind and does not depend on which button opened the screen.
    KVZoneExchangeBase* legal = nullptr;
    KVZoneExchangeBase* market = nullptr;
    std::vector<std::pair<int, int>> contactEvents;
};

// The intel and contact effects of a trade-deal talent, at an exchange and
// at a black market, for trades above and at their thresholds and for rolls
// that pass and fail: what fires, what it writes, and what it logs.
TEST_F(TradeDealTest, IntelAndContactResultsAsATable)
{
    // None marks cases whose outcome does not hang on a percent roll; they get a fixed seed
    // instead of a searched one.
    enum class Roll { None, Passes, Fails };
    struct Case {
        const char* name;
        // 0 is the exchange and anything above it the black market. The tier picks both the screen
        // and the action type of the talent that is written.
        int tier;
        int talentType;
        // In this table 22 stands for intel records and 4 for a contact; the checks after the deal
        // branch on it.
        int resultType;
        TradeDealKind kind;
        // The intel and illicit-contact thresholds are strict: 60000 fires, while exactly 50000
        // does not.
        int total;
        Roll roll;
        int rollBonus;  // added to Charisma for the threshold
        bool conflict;
        int contactKind;  // an unknown contact of this kind exists; 0: none
        bool fires;
        const char* text;    // the entry's start
        const char* detail;  // a part of its detail
    } cases[] = {
        {"intel from a large purchase, about a war", 0, kDealTalent, 22, TradeDealKind::Buying, 60000, Roll::None, 0,
         true, 0, true, "Gained ", "secrets about the ongoing"},
        {"intel from a large sale names the faction", 0, kDealTalent, 22, TradeDealKind::Selling, 60000, Roll::None,
         0, false, 0, true, "Gained ", "Intel Records from mercantile intelligence."},
        {"intel needs more than 50000", 0, kDealTalent, 22, TradeDealKind::Buying, 50000, Roll::None, 0, false, 0,
         false, "", ""},
        {"a contact learned of in the negotiation", 0, kDealTalent, 4, TradeDealKind::Buying, 6000, Roll::Passes, 10,
         false, 5, true, "Learned of ", "While negotiating the trade deal, we learned of "},
        {"a failed Charisma roll learns nothing", 0, kDealTalent, 4, TradeDealKind::Buying, 6000, Roll::Fails, 10,
         false, 5, false, "", ""},
        {"no unknown contact is left", 0, kDealTalent, 4, TradeDealKind::Selling, 6000, Roll::Passes, 10, false, 0,
         false, "", ""},
        {"a black market passes intel over", 2, kDealTalent, 22, TradeDealKind::Buying, 60000, Roll::None, 0, true, 0,
         false, "", ""},
        {"the shipped faction-contact talent at a black market", 2, kFactionContactTalent, 4, TradeDealKind::Buying,
         6000, Roll::Passes, 30, false, 5, true, "Learned of ", "While negotiating the trade deal, we learned of "},
        {"the shipped intel talent names itself", 0, kShippedIntelTalent, 22, TradeDealKind::Buying, 60000,
         Roll::None, 0, true, 0, true, "Gained ", "Market Intelligence Talent has created "},
        {"the shipped contact talent at an exchange", 0, kShippedContactTalent, 4, TradeDealKind::Selling, 6000,
         Roll::Passes, 10, false, 5, true, "Learned of ", "While negotiating the trade deal, we learned of "},
        {"an illicit contact from a large black-market deal", 2, kDealTalent, 4, TradeDealKind::Selling, 60000,
         Roll::Passes, 50, false, 38, true, "Learned of ", "In our illicit dealings, we learned of "},
        {"an illicit contact needs more than 50000", 2, kDealTalent, 4, TradeDealKind::Buying, 50000, Roll::Passes,
         50, false, 38, false, "", ""},
        {"an illicit contact with a failed roll", 2, kDealTalent, 4, TradeDealKind::Buying, 60000, Roll::Fails, 50,
         false, 38, false, "", ""},
    };
    ASSERT_TRUE(openExchanges());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDeals();
        if (isShippedTalent(c.talentType)) {
            // The case table assumes what the shipped talent does. If the static data changes,
            // this stops the test here with a clear cause instead of letting a later check fail.
            ASSERT_EQ(sql("SELECT resultType FROM data.Talent WHERE talentType = " + std::to_string(c.talentType) +
                          " AND talentLevel = 1;"),
                      c.resultType);
            holdTalent(c.talentType);
        } else {
            // Action type 94 is looked for at a black market and 95 at an exchange, so a talent
            // written with the wrong one would never be tried.
            giveTalent(c.talentType, c.tier > 0 ? 94 : 95, c.resultType);
        }
        if (c.conflict) {
            // The war has the world's faction, 3, on one side and runs to turn 9999, so it is
            // still going on when the deal is made.
            exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, "
                 "factionScore, factionScore2) VALUES (3, 5, 100, 9999, 2, 0, 0);");
        }
        KVZoneExchangeBase* screen = c.tier > 0 ? market : legal;
        if (c.contactKind != 0) {
            // Both sides of the coin: a kind-1 and a kind-38 contact wait.
            addUnknownContact(7801, c.contactKind, kWorldFaction, zone);
            if (c.contactKind == 38) {
                // The second contact has another kind and another faction, 6, so an illicit deal
                // has a candidate whichever kind it looks for.
                addUnknownContact(7802, 1, 6, zone);
            }
        }
        if (c.roll != Roll::None) {
            // Done after the rows are written and directly before the deal's own draws, as any
            // draw in between would shift the roll. With a Charisma of 30 and a bonus of 10, rolls
            // from 1 to 39 pass.
            seedPercentRoll(charisma() + c.rollBonus, c.roll == Roll::Passes);
        } else {
            setRandomState(5);
        }
        // Known contacts and log lines are not cleared between cases, so the checks compare
        // against counts taken just before the deal, not against fixed numbers.
        const int records = sql("SELECT COUNT(*) FROM GameRecord;");
        const int known = sql("SELECT COUNT(*) FROM GameContact WHERE characterKnows = 1;");
        const int captainsLog = sql("SELECT COUNT(*) FROM CaptainsLog;");
        const int turn = screen->getGameData()->getTurn();

        TradeDealOutcome outcome =
            sgtest::inCallersStep(*databases().save->getDb(), [&] { return runTradeDeal(*screen, c.kind, c.total); });

        EXPECT_EQ(outcome.fired, c.fires);
        EXPECT_EQ(outcome.discount, 0) << "no price effect";
        EXPECT_EQ(usedTurnOf(c.talentType), c.fires ? turn : -1000) << "only a fired talent rests";
        // An effect that fails must leave no trace: no entry, no new record and no newly known
        // contact. The checks below need a log entry, so the case ends here.
        if (!c.fires) {
            EXPECT_TRUE(outcome.logEntries.empty());
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameRecord;"), records);
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameContact WHERE characterKnows = 1;"), known);
            continue;
        }
        ASSERT_EQ(outcome.logEntries.size(), 1u);
        KVEShipsLogModel* entry = outcome.logEntries.front();
        // rfind with a start position of 0 can match only at the beginning, so a result of 0 means
        // the entry starts with the text.
        EXPECT_EQ(entry->getLogEntry().rfind(c.text, 0), 0u) << entry->getLogEntry();
        EXPECT_NE(entry->getDetailText().find(c.detail), std::string::npos) << entry->getDetailText();
        EXPECT_EQ(entry->getCharacterId(), member);
        if (c.resultType == 22) {
            ASSERT_EQ(sql("SELECT COUNT(*) FROM GameRecord;"), records + 1);
            // Safe to read without a WHERE clause because clearDeals emptied the table and the
            // line above found exactly one new row.
            const int count = sql("SELECT recordCount FROM GameRecord;");
            EXPECT_GE(count, 10) << "never fewer than 10 records";
            EXPECT_EQ(entry->getLogEntry(), "Gained " + std::to_string(count) + " Intel Records from the trade");
            EXPECT_EQ(sql("SELECT factionId FROM GameRecord;"), kWorldFaction);
            EXPECT_EQ(sql("SELECT turnCreated FROM GameRecord;"), turn);
            // Records tied to a war carry its row id; without a war the field is 0.
            EXPECT_EQ(sql("SELECT conflictId FROM GameRecord;"),
                      c.conflict ? sql("SELECT _id FROM GameConflict;") : 0);
            // With a war under way the detail speaks of the conflict, so the count and faction
            // name are looked for only in cases without one.
            if (!c.conflict) {
                EXPECT_NE(entry->getDetailText().find(std::to_string(count) + " " + factionShortName(kWorldFaction) +
                                                      " Intel Records"),
                          std::string::npos)
                    << "a sale names the records' faction";
            }
            continue;
        }
        ASSERT_EQ(sql("SELECT COUNT(*) FROM GameContact WHERE characterKnows = 1;"), known + 1);
        // Only the two ids this test adds are searched, so contacts known from elsewhere in the
        // save cannot be mistaken for the new one.
        const int learned = sql("SELECT _id FROM GameContact WHERE characterKnows = 1 AND _id IN (7801, 7802);");
        EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 10;"), 1) << "one more contact learned";
        EXPECT_NE(entry->getDetailText().find("Orla Venn who resides on Zone in the "), std::string::npos)
            << entry->getDetailText();
        // Only the illicit-contact rows use a bonus of 50, so the number doubles as their mark
        // here. Either waiting contact may be learned in that case, and the captain's log must not
        // grow. The contact found by faction has to be 7801 and adds one line.
        if (c.rollBonus == 50) {
            EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog;"), captainsLog) << "no introduction in the log";
        } else {
            EXPECT_EQ(learned, 7801) << "a contact of the world's faction";
            EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog;"), captainsLog + 1) << "the introduction's log line";
        }
    }
}

// The reputation effects of a trade-deal talent: the zone's faction (capped
// at 4 above a rep of 75, the roll made before the faction is looked at),
// the zone's known contacts by the Trade Permit, and a black market's
// sponsoring contact; each passes when its condition fails.
TEST_F(TradeDealTest, ReputationResultsAsATable)
{
    // Names the chain of draws behind a gain, since the test repeats it call by call. Die is one
    // roll of the skill; the other two draw a limit first and then a number below it.
    enum class Gain { None, Die, HalfToFull, BelowDie };
    struct Case {
        const char* name;
        int tier;
        int resultType;
        TradeDealKind kind;
        bool independent;  // the zone belongs to no faction
        int rep;
        // The permit is itself the size of the local gain: with a permit of 2, a contact at rep 5
        // goes to 7. At 0 there is nothing to give and the talent does not fire.
        int permit;
        int knownContacts;  // known contacts of the zone
        bool contactScreen;
        // Set even for cases that do not fire when the roll comes before the failing condition,
        // because the generator must have moved there too.
        Gain gain;
        int cap;  // the most the faction gain may be; 0: no cap
        bool fires;
    } cases[] = {
        {"faction rep from a purchase", 0, 9, TradeDealKind::Buying, false, 10, 1, 0, true, Gain::Die, 0, true},
        {"faction rep from a sale", 0, 9, TradeDealKind::Selling, false, 10, 1, 0, true, Gain::HalfToFull, 0, true},
        {"a rep of 75 gains the full roll", 0, 9, TradeDealKind::Buying, false, 75, 1, 0, true, Gain::Die, 0, true},
        {"a rep of 80 gains at most 4", 0, 9, TradeDealKind::Buying, false, 80, 1, 0, true, Gain::Die, 4, true},
        {"no faction rep at an independent world", 0, 9, TradeDealKind::Buying, true, 10, 1, 0, true, Gain::Die, 0,
         false},
        {"local contacts by the permit", 0, 8, TradeDealKind::Buying, false, 10, 2, 2, true, Gain::None, 0, true},
        {"the one local contact by name", 0, 8, TradeDealKind::Selling, false, 10, 3, 1, true, Gain::None, 0, true},
        {"no local rep without a permit", 0, 8, TradeDealKind::Buying, false, 10, 0, 2, true, Gain::None, 0, false},
        {"no local rep at an independent world", 0, 8, TradeDealKind::Buying, true, 10, 2, 2, true, Gain::None, 0,
         false},
        {"no local rep without known contacts", 0, 8, TradeDealKind::Buying, false, 10, 2, 0, true, Gain::None, 0,
         false},
        {"the sponsoring contact from a purchase", 2, 9, TradeDealKind::Buying, false, 10, 1, 0, true, Gain::Die, 0,
         true},
        {"the sponsoring contact from a sale", 2, 9, TradeDealKind::Selling, false, 10, 1, 0, true, Gain::BelowDie, 0,
         true},
        {"no sponsor without a contact screen", 2, 9, TradeDealKind::Buying, false, 10, 1, 0, false, Gain::Die, 0,
         false},
        {"a black market passes local rep over", 2, 8, TradeDealKind::Buying, false, 10, 2, 2, true, Gain::None, 0,
         false},
    };
    setRep(kWorldFaction, 10);
    ASSERT_TRUE(openExchanges());
    // One rank model serves all cases and is changed in place, so a case sets both rep and permit
    // before its deal.
    KVECharacterRankModel* rank = hub->getFactionRank();
    ASSERT_NE(rank, nullptr);
    ASSERT_EQ(rank->getFactionId(), kWorldFaction);
    KVEMapZoneModel* world = hub->getMapZone();
    ASSERT_NE(world, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDeals();
        // clearDeals does not know these two ids, so the case before would otherwise leave its
        // known contacts in the zone.
        exec("DELETE FROM GameContact WHERE _id IN (7811, 7812);");
        giveTalent(kDealTalent, c.tier > 0 ? 94 : 95, c.resultType);
        const char* names[] = {"Orla Venn", "Brisk Adem"};
        for (int i = 0; i < c.knownContacts; ++i) {
            // The contacts start at rep 5 and are already known, unlike those of
            // addUnknownContact. With a count of 0 nothing is inserted and the zone has none.
            exec("INSERT INTO GameContact (_id, contactId, factionId, faceId, displayName, influenceScore, "
                 "influenceScoreMax, contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (" +
                 std::to_string(7811 + i) + ", 5, 3, 13, '" + names[i] + "', 20, 20, 5, 1, " + std::to_string(zone) +
                 ", 0, 0);");
        }
        const int others = sql("SELECT COUNT(*) FROM GameContact WHERE characterKnows = 1 AND mapZoneId = " +
                               std::to_string(zone) + " AND _id NOT IN (7811, 7812);");
        ASSERT_EQ(others, 0) << "the case's contacts are the zone's only known ones";
        rank->setRep(c.rep);
        rank->setPermit(c.permit);
        // The model and the save must agree before the deal: the talent works with the rank held
        // by the game, while the check afterwards reads the saved row.
        sgtest::ownRows([&] { gamedb::updateCharacterRank(*databases().save, rank); });
        // Changed in the model only, without a write to the save, and put back right after the
        // deal so the next case finds the world's faction again.
        world->setFactionId(c.independent ? 0 : kWorldFaction);
        KVZoneExchangeBase* screen = c.tier > 0 ? market : legal;
        if (c.tier > 0 && !c.contactScreen) {
            // An empty callback is how this test takes the sponsoring contact away. The market is
            // shared, so the callback is set again after the deal.
            screen->setContactScreen(scene, nullptr);
        }
        KVEGameCharacterModel* owner = map->getShipFigure()->getCrewMember(member);
        ASSERT_NE(owner, nullptr);
        const int turn = screen->getGameData()->getTurn();
        // The talent is read ahead of the deal, while it is still ready, because its holder's
        // skill is the size of the die the test must roll itself. The count also proves that no
        // other talent of this action type can step in.
        sg::SGArray* held = gamedb::readShipTalentsRandomByAction(*databases().save, turn, c.tier > 0 ? 94 : 95, ship);
        ASSERT_EQ(held->count(), 1u);
        const int skill = owner->getSkillForTalent(static_cast<KVETalentModel*>(held->objectAtIndex(0)));
        // This also keeps the seed search below finite: it stops only at a roll above 4, which a
        // small die could never give.
        ASSERT_GE(skill, 8) << "a roll can pass the cap";
        // A start where the roll comes out above the cap; the state after
        // the roll is where the talent leaves the generator.
        int roll = 0;
        uint32_t afterRoll = 0;
        // Cases without a gain roll skip the loop, so their roll stays 0 and the generator state
        // is not compared later.
        for (uint32_t seed = 1; c.gain != Gain::None; ++seed) {
            setRandomState(seed);
            switch (c.gain) {
            case Gain::Die: roll = rollDie(skill); break;
            case Gain::HalfToFull: roll = randomBelow(rollHalfToFull(skill)); break;
            case Gain::BelowDie: roll = randomBelow(rollDie(skill)); break;
            case Gain::None: break;
            }
            // Only a roll above 4 tells a capped gain from a free one: a roll of 6 must give 6 at
            // a rep of 75 but 4 at a rep of 80.
            if (roll > 4) {
                afterRoll = getRandomState();
                // Back to the seed that gave the roll, so that the deal draws the same numbers and
                // should end in the state kept in afterRoll.
                setRandomState(seed);
                break;
            }
        }
        const int gain = c.cap > 0 ? std::min(roll, c.cap) : roll;
        contactEvents.clear();

        TradeDealOutcome outcome =
            sgtest::inCallersStep(*databases().save->getDb(), [&] { return runTradeDeal(*screen, c.kind, 6000); });

        world->setFactionId(kWorldFaction);
        if (c.tier > 0 && !c.contactScreen) {
            screen->setContactScreen(scene, [this](int code, int value) { contactEvents.emplace_back(code, value); });
        }
        EXPECT_EQ(outcome.fired, c.fires);
        EXPECT_EQ(outcome.discount, 0);
        EXPECT_EQ(usedTurnOf(kDealTalent), c.fires ? turn : -1000);
        if (c.gain != Gain::None) {
            // Equal states mean the deal took the same draws as the test did. This holds for cases
            // that fail as well: an independent world or a missing contact screen is noticed only
            // after the roll.
            EXPECT_EQ(getRandomState(), afterRoll) << "the gain is rolled first";
        }
        const bool factionRep = c.tier == 0 && c.resultType == 9 && c.fires;
        // Read from the save, so a gain that reached only the model would fail here. Cases with
        // any other effect must leave the rep where it was set.
        EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kWorldFaction) + ";"),
                  c.rep + (factionRep ? gain : 0));
        const bool localRep = c.resultType == 8 && c.fires;
        for (int i = 0; i < c.knownContacts; ++i) {
            EXPECT_EQ(sql("SELECT contactRep FROM GameContact WHERE _id = " + std::to_string(7811 + i) + ";"),
                      5 + (localRep ? c.permit : 0));
        }
        const bool sponsor = c.tier > 0 && c.fires;
        // The sponsor hears one event, code 4 with the gain as its value; in all other cases the
        // list must stay empty.
        const std::vector<std::pair<int, int>> heard =
            sponsor ? std::vector<std::pair<int, int>>{{4, gain}} : std::vector<std::pair<int, int>>{};
        EXPECT_EQ(contactEvents, heard);
        if (!c.fires) {
            EXPECT_TRUE(outcome.logEntries.empty());
            continue;
        }
        ASSERT_EQ(outcome.logEntries.size(), 1u);
        std::string text;
        if (factionRep) {
            text = "Gained +" + std::to_string(gain) + " Rep with " + factionShortName(kWorldFaction);
        } else if (localRep) {
            // Several contacts are counted and a single one is named. The only contact of a
            // one-contact case is the first in the list, hence names[0].
            text = "Gained +" + std::to_string(c.permit) + " Rep with " +
                   (c.knownContacts > 1 ? std::to_string(c.knownContacts) + " local Contacts" : names[0]);
        } else {
            text = "Gained +" + std::to_string(gain) + " Rep with our sponsoring contact";
        }
        EXPECT_EQ(outcome.logEntries.front()->getLogEntry(), text);
        EXPECT_TRUE(outcome.logEntries.front()->getDetailText().empty());
    }
    // The last case's rep is put back to the starting 10 in the model and in the save alike.
    rank->setRep(10);
    sgtest::ownRows([&] { gamedb::updateCharacterRank(*databases().save, rank); });
}

// The price talent's amount: the holder's skill in percent of the trade and a
// tenth more (a fifth at a black market), truncated; a purchase's discount
// stops at its price, a sale's extra profit goes past it.
TEST(TradeDealAmountTest, ASalesExtraIsNotBoundByTheTrade)
{
    // Traced by hand, a skill of 50 on 6000 gives 3000 plus a tenth, 600, so 3600; at a black
    // market the fifth, 1200, makes it 4200. A skill of 90 there on 10000 comes to 11000, which a
    // purchase cuts to 10000. With no skill, a tenth of 7005 is 700.5 and becomes 700.
    const struct {
        int skill, tier, total;
        TradeDealKind kind;
        int amount;
    } cases[] = {
        {50, 0, 6000, TradeDealKind::Buying, 3600},   {50, 2, 6000, TradeDealKind::Selling, 4200},
        {100, 0, 6000, TradeDealKind::Buying, 6000},  {100, 0, 6000, TradeDealKind::Selling, 6600},
        {90, 2, 10000, TradeDealKind::Buying, 10000}, {90, 2, 10000, TradeDealKind::Selling, 11000},
        {0, 0, 7005, TradeDealKind::Selling, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.skill) + (c.kind == TradeDealKind::Buying ? " buying" : " selling"));
        EXPECT_EQ(tradeDealAmount(c.skill, c.tier, c.total, c.kind), c.amount);
    }
}

// A holder with no skill for the talent rolls a die of none: it gives 0 and
// takes no draw, so the gain is the least of 2; a draw below that nothing
// still takes its one draw.
TEST_F(TradeDealTest, AHolderWithoutTheSkillRollsNoDie)
{
    setRep(kWorldFaction, 10);
    ASSERT_TRUE(openExchanges());
    const struct {
        const char* name;
        int tier;
        TradeDealKind kind;
        // How many numbers the deal may take from the generator. The sale's gain is a draw below
        // the die's result, and that outer draw happens even when the die gave 0.
        int draws;
    } cases[] = {
        {"faction rep from a purchase", 0, TradeDealKind::Buying, 0},
        {"the sponsoring contact from a purchase", 2, TradeDealKind::Buying, 0},
        {"the sponsoring contact from a sale", 2, TradeDealKind::Selling, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearDeals();
        // Written by hand because giveTalent ties the talent to the Negotiate skill, which this
        // member has. The skill type used here is one the holder has nothing in.
        exec("INSERT INTO data.Talent (talentType, talentLevel, actionType, resultType, skillType, jobType, "
             "cooldown, talentName, pngPath) VALUES (" + std::to_string(kDealTalent) + ", 1, " +
             std::to_string(c.tier > 0 ? 94 : 95) + ", 9, 'SKILLS_NONE_HELD', 0, 20, 'Dealmaker', 'talents/t_2');");
        holdTalent(kDealTalent);
        contactEvents.clear();
        setRandomState(4243u);
        uint32_t expected = 4243u;
        // Works out where the generator should stand after the deal: with 0 draws it stays at the
        // seed, with 1 it is the state that follows one call.
        for (int i = 0; i < c.draws; ++i) {
            setRandomState(expected);
            nextRandomValue();
            expected = getRandomState();
        }
        // The loop above may have moved the generator, so the seed is set again before the deal.
        setRandomState(4243u);
        KVECharacterRankModel* rank = hub->getFactionRank();
        ASSERT_NE(rank, nullptr);
        // The cases share one game, and an earlier one raises the rep. Starting again from 10
        // makes the expected value 10 plus the least gain of 2, so 12.
        rank->setRep(10);
        sgtest::ownRows([&] { gamedb::updateCharacterRank(*databases().save, rank); });
        TradeDealOutcome outcome = sgtest::inCallersStep(
            *databases().save->getDb(), [&] { return runTradeDeal(*(c.tier > 0 ? market : legal), c.kind, 6000); });
        // Having no skill does not make the effect fail: the talent fires and gives its least
        // gain.
        EXPECT_TRUE(outcome.fired);
        EXPECT_EQ(getRandomState(), expected);
        if (c.tier > 0) {
            EXPECT_EQ(contactEvents, (std::vector<std::pair<int, int>>{{4, 2}}));
        } else {
            EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kWorldFaction) + ";"), 12);
        }
    }
}

// A large purchase the save refuses after a trade-deal talent acted keeps
// nothing of the talent: the money and the faction's standing held are the
// save's, the header and the credits show them once the exchange closes,
// and the talent is ready for the next purchase, which it serves.
TEST_F(TradeDealTest, ARefusedPurchaseKeepsNothingOfItsTalent)
{
    // Advanced Electronics: what the screen offers of them costs more than
    // the talents' threshold.
    constexpr int kDear = 40;
    struct Case {
        const char* name;
        // Action type 36 with result 1 lowers the price and 95 with result 9 raises the standing.
        // Between them they cover the two things held in memory that a refused save must put back,
        // money and rep.
        int actionType, resultType;
    } cases[] = {
        {"a discount on the price", 36, 1},
        {"Rep with the world's faction", 95, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh game, as the one before ends with goods bought and the talent
        // used. The calls stay paired: these two fall between the framework's own SetUp and its
        // final TearDown.
        TearDown();
        SetUp();
        giveTalent(kDealTalent, c.actionType, c.resultType);
        setRep(kWorldFaction, 10);
        zone = landIn(1, kWorldFaction, 20);
        setEconomy(zone, {{kDear, 40.0}});
        holdSize = 400;
        map = openOwnMap();
        ASSERT_NE(map, nullptr);
        hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        tick(0.3f);
        sgtest::PressWay way;
        // Presses run the fixture's own frame step, so the screens are drawn and updated in the
        // same way as in the rest of the test.
        way.frame = [this] { frame(); };
        ASSERT_TRUE(sgtest::pressDrawn(exchangeButton(hub, 9), "the exchange's buy button", way));
        auto* buy = openScreenOf<KVZoneExchangeBuy>(hub);
        ASSERT_NE(buy, nullptr);
        const int turn = buy->getGameData()->getTurn();
        const int before = money();
        // Captures by reference, so the second call works on the new buy screen once the pointer
        // has been replaced. The ASSERT inside leaves only this lambda; the test itself goes on to
        // its next line.
        const auto purchase = [&] {
            EXPECT_TRUE(sgtest::pressCellCaption(buy->getTableView(), resourceName(kDear), way));
            frame();
            ASSERT_GT(buy->getQuantity() * resourceBasePrice(kDear), 5000) << "a trade the talents act on";
            EXPECT_TRUE(sgtest::pressDrawn(firstItem(buy->getDetailContent()), "the purchase button", way));
        };
        // Makes any update of GameData fail with the text 'disk full', which the player's box must
        // repeat. In SQLite an ABORT undoes only the failing statement, so rows the talent wrote
        // earlier disappear only if the whole purchase is rolled back.
        exec("CREATE TEMP TRIGGER refuse_data BEFORE UPDATE ON GameData BEGIN SELECT RAISE(ABORT, 'disk full'); "
             "END;");
        purchase();
        // Dropped as soon as the refusal has happened, so that later updates, above all those of
        // the second purchase, go through.
        exec("DROP TRIGGER refuse_data;");
        frame();
        // The refused step makes the game anew, so the old map, hub and buy screen must not be
        // used from here on. The map field is replaced first because zoneLog and hubOver depend on
        // it.
        KVRegionMapScene* again = mapInPlay();
        ASSERT_NE(again, map) << "the game was made again";
        map = again;
        EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk full");
        EXPECT_EQ(units(kDear), 0) << "nothing was bought";
        EXPECT_EQ(usedTurnOf(kDealTalent), -1000) << "the talent is still ready";
        EXPECT_EQ(money(), before);
        // Checked on the model as well as in the save: a discount or payment kept only in memory
        // would show on the header although the save never took it.
        EXPECT_EQ(again->getGameData()->getMoney(), before) << "the money held is the save's";
        EXPECT_EQ(again->getCharacterRank(kWorldFaction)->getRep(), 10) << "the standing held is the save's";
        for (const std::string& line : zoneLog()) {
            // Three searches, because a talent's line may carry its name, the price text or the
            // rep text. The last two are matched only at the start of a line.
            EXPECT_EQ(line.find("Dealmaker"), std::string::npos) << "no talent's line tells of it: " << line;
            EXPECT_NE(line.rfind("Reduced price of trade", 0), 0u) << line;
            EXPECT_NE(line.rfind("Gained +", 0), 0u) << line;
        }
        // The box is closed before the hub is looked up and its exchange button pressed again.
        ASSERT_TRUE(closeUndoneBox());
        tick(0.5f);
        hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        tick(0.3f);

        // The same purchase kept: the talent serves it.
        ASSERT_TRUE(sgtest::pressDrawn(exchangeButton(hub, 9), "the exchange's buy button", way));
        buy = openScreenOf<KVZoneExchangeBuy>(hub);
        ASSERT_NE(buy, nullptr);
        purchase();
        EXPECT_GT(units(kDear), 0) << buy->lastNotice();
        // The turn was read before the refusal, so this also shows that the retry takes place in
        // the same turn.
        EXPECT_EQ(usedTurnOf(kDealTalent), turn);
    }
}

// The talents of the first action type come first; one whose effect fails
// leaves the next its chance, and only one talent fires.
TEST_F(TradeDealTest, AFailedEffectPassesToTheNextTalent)
{
    // At an exchange type 95 is tried before 36. Intel needs more than 50000 and the trade is only
    // 20000, so the first talent fails and the price talent gets its turn.
    giveTalent(kDealTalent, 95, 22);
    giveTalent(kSecondDealTalent, 36, 1);
    ASSERT_TRUE(openExchanges());
    KVZoneExchangeBase* screen = legal;
    const int turn = screen->getGameData()->getTurn();
    KVEGameCharacterModel* owner = map->getShipFigure()->getCrewMember(member);
    ASSERT_NE(owner, nullptr);
    // Read before the deal, while the talent is still ready, to learn the skill from which the
    // expected discount is worked out.
    sg::SGArray* talents = gamedb::readShipTalentsRandomByAction(*databases().save, turn, 36, ship);
    ASSERT_EQ(talents->count(), 1u);
    const int skill = owner->getSkillForTalent(static_cast<KVETalentModel*>(talents->objectAtIndex(0)));
    setRandomState(3);
    TradeDealOutcome outcome = sgtest::inCallersStep(
        *databases().save->getDb(), [&] { return runTradeDeal(*screen, TradeDealKind::Buying, 20000); });
    EXPECT_TRUE(outcome.fired);
    EXPECT_EQ(usedTurnOf(kDealTalent), -1000) << "intel needs a larger trade";
    EXPECT_EQ(usedTurnOf(kSecondDealTalent), turn);
    // A skill of 20, for example, would take 4000 plus a tenth of the trade, 2000, off the price:
    // 6000 in all.
    EXPECT_EQ(outcome.discount, tradeDealAmount(skill, 0, 20000, TradeDealKind::Buying));
    ASSERT_EQ(outcome.logEntries.size(), 1u);
    EXPECT_EQ(outcome.logEntries.front()->getLogEntry(),
              std::string("Reduced price of trade by ") + formatMoney(outcome.discount));
}

// Rideze and Duvori artifacts let a ready xeno-artifact talent rake in a
// quarter and the holder's skill more; then no trade-deal talent acts.
// Other goods, or a talent of another result, leave the sale to the
// trade-deal talent.
TEST_F(TradeDealTest, XenoArtifactSalesAsATable)
{
    struct Case {
        const char* name;
        int resource;
        // Only result 1 is a sales bonus for this action type; the last case uses 2 to show that
        // the action type alone is not enough.
        int xenoResult;
        bool xenoFires;
    } cases[] = {
        {"Rideze artifacts", 51, 1, true},
        {"Duvori artifacts", 61, 1, true},
        {"other goods", kDemanded, 1, false},
        {"a xeno talent of another result", 51, 2, false},
    };
    constexpr int kUnits = 150;
    zone = landIn(1, kWorldFaction, 20);
    // All three goods are in demand here, so the one sell screen can serve every case.
    setEconomy(zone, {{kDemanded, -8.0}, {51, -8.0}, {61, -8.0}});
    map = openOwnMap();
    ASSERT_NE(map, nullptr);
    hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    ASSERT_TRUE(pressExchange(hub, 10));
    auto* sell = openScreenOf<KVZoneExchangeSell>(hub);
    ASSERT_NE(sell, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDeals();
        // Both talents are held and ready in all cases, so the turns of use afterwards show which
        // one the sale chose.
        giveTalent(kXenoTalent, 37, c.xenoResult);
        giveTalent(kDealTalent, 95, 1);
        exec("DELETE FROM ShipCargo; INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, "
             "cargoCost) VALUES (" +
             std::to_string(ship) + ", " + std::to_string(c.resource) + ", 0, " + std::to_string(kUnits) + ", 40);");
        // The cargo was replaced behind the screen's back, straight in the table, so the rows must
        // be read again before one is looked for.
        sell->refreshTable();
        KVEShipCargoModel* row = nullptr;
        for (int i = 0; i < sell->getRowCount(); ++i) {
            auto* r = dynamic_cast<KVEShipCargoModel*>(sell->getRows()->objectAtIndex(static_cast<unsigned>(i)));
            // The rows can hold other model types, which the cast turns into null. The hold has a
            // single lot, so the match by cargo type is unambiguous.
            if (r != nullptr && r->getCargoTypeId() == c.resource) {
                row = r;
            }
        }
        ASSERT_NE(row, nullptr);
        // Worked out before the sale, while the row still holds its cargo; it is the plain price,
        // without any talent.
        const int saleTotal = kUnits * sell->unitSellPrice(row);
        ASSERT_GT(saleTotal, 5000) << "large enough for a trade-deal talent";
        KVEGameCharacterModel* owner = map->getShipFigure()->getCrewMember(member);
        ASSERT_NE(owner, nullptr);
        const int now = turn();
        sg::SGArray* held = gamedb::readShipTalentsRandomByAction(*databases().save, now, 37, ship);
        ASSERT_EQ(held->count(), 1u);
        // This is the xeno talent's skill, yet it also serves the trade-deal check further down:
        // giveTalent ties both talents to the same skill and the same holder.
        const int skill = owner->getSkillForTalent(static_cast<KVETalentModel*>(held->objectAtIndex(0)));
        const int before = money();
        setRandomState(9);

        sell->sellCargo(row, kUnits, false);

        // Whatever the money rose by beyond the plain price is the talent's share, so the price
        // must be the same before and during the sale.
        const int extra = money() - before - saleTotal;
        EXPECT_EQ(usedTurnOf(kXenoTalent), c.xenoFires ? now : -1000);
        EXPECT_EQ(usedTurnOf(kDealTalent), c.xenoFires ? -1000 : now) << "one talent a sale";
        const std::vector<std::string> log = zoneLog();
        if (c.xenoFires) {
            EXPECT_EQ(extra, xenoArtifactExtra(skill, saleTotal));
            EXPECT_NE(std::find(log.begin(), log.end(),
                                std::string("Raked in ") + formatMoney(extra) + " extra for xeno artifacts."),
                      log.end());
        } else {
            EXPECT_EQ(extra, tradeDealAmount(skill, 0, saleTotal, TradeDealKind::Selling));
            EXPECT_NE(std::find(log.begin(), log.end(),
                                std::string("Scored extra ") + formatMoney(extra) + " in trade profits"),
                      log.end());
        }
    }
}

// A contact screen may show what a black-market sale did as soon as it
// hears of it, reading the hold again in the middle of Sell All: the run
// still sells every row it set out to sell, the one sold out before the
// reading included, and reports each.
TEST_F(TradeDealTest, SellAllGoesOnWhenTheHoldIsReadAgainMidRun)
{
    constexpr int kOther = 5;
    giveTalent(kDealTalent, 94, 9);
    zone = landIn(1, kWorldFaction, 20);
    setEconomy(zone, {{kDemanded, -8.0}, {kOther, -3.0}});
    holdSize = 400;
    // 300 units make a sale large enough for the talent, while 2 units do not, so the contact is
    // told during the first row and the second still has to be sold. The cargo is written before
    // the map is opened.
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
         std::to_string(ship) + ", " + std::to_string(kDemanded) + ", 0, 300, 300), (" + std::to_string(ship) + ", " +
         std::to_string(kOther) + ", 0, 2, 2);");
    map = openOwnMap();
    ASSERT_NE(map, nullptr);
    hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    sg::SGNode* contact = sg::SGNode::create();
    scene->addChild(contact, 50);
    // Declared ahead of the callback that captures it. It stays null until the market has been
    // opened, which is why the callback tests it first.
    KVZoneExchangeSell* sell = nullptr;
    market = exchangeopen::openBlackMarket(hub, map, 2, contact, [&](int code, int value) {
        contactEvents.emplace_back(code, value);
        if (code == 4 && sell != nullptr) {
            // Rebuilds the rows while Sell All is still walking through them. A run that relied on
            // the live list would lose its place or skip the second lot.
            sell->refreshTable();
        }
    });
    sell = dynamic_cast<KVZoneExchangeSell*>(market);
    ASSERT_NE(sell, nullptr) << "a hold with cargo opens the market's sell screen";
    ASSERT_EQ(sell->getRowCount(), 2);
    frame();
    setRandomState(5);
    ASSERT_TRUE(sgtest::pressIcon(sell, "btn_text_sell_all_normal.png"));
    ASSERT_FALSE(contactEvents.empty()) << "the first sale is large enough for the talent to tell the contact";
    EXPECT_EQ(contactEvents.front().first, 4);
    // One line for each lot, in the order they were sold, although the first lot had already left
    // the hold when the rows were read again.
    ASSERT_EQ(sell->reportLines().size(), 2u);
    EXPECT_EQ(sell->reportLines()[0].rfind("Sold 300 of " + std::string(resourceName(kDemanded)), 0), 0u)
        << sell->reportLines()[0];
    EXPECT_EQ(sell->reportLines()[1].rfind("Sold 2 of " + std::string(resourceName(kOther)), 0), 0u)
        << sell->reportLines()[1];
    // The reports alone could be wrong about the hold, so the table is checked too: both lots must
    // be gone.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ShipCargo;"), 0);
}

}  // namespace
