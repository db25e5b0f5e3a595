#include <gtest/gtest.h>

#include "Classes/contacts/ContactScreenFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/hud/RecordingBarkBox.h"
#include "Classes/map/RegionMapSaveFixture.h"
#include "Classes/zone/ZoneHubPresses.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "extensions/SGScale9Sprite.h"
#include "contacts/KVZoneContactDetails.h"
#include "db/datadb/CCGDataDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "map/KVRegionMapScene.h"
#include "hud/KVHudBarkBox.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "nodes/SGTransitionScene.h"
#include "rules/KVContactOffers.h"
#include "rules/KVRandom.h"
#include "rules/KVRankTitles.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVContactDetailsOpener.h"
#include "services/KVZoneHubOpener.h"
#include "sprites/SGSprite.h"
#include "story/KVBlockPlayer.h"
#include "support/SGNameField.h"
#include "support/SGPressDrawn.h"
#include "support/SGReleaseRefusal.h"
#include "support/SGShownText.h"
#include "support/SGTestFrameCapture.h"
#include "ui/KVEGridView.h"
#include "ui/SGScrollViewHover.h"
#include "zone/KVZone.h"

namespace {

// What an exchange opened over the contact does: it reports to its host.
class RecordingExchange : public sg::SGNode {
public:
    explicit RecordingExchange(KVLayer* host) : host(host) {}
    void traded(int repChange) { host->screenHook(4, repChange); }
    void closed() { host->screenHook(12, 0); }

private:
    KVLayer* host;
};

using contacttest::kContactRow;
using contacttest::kFaction;

class ContactDetailsScreenTest : public contacttest::ContactScreenTest {
protected:
    // The visit: a press on the hub's one contact row.
    bool pressContactRow(KVZone* hub)
    {
        std::vector<sg::SGNode*> rows;
        collect(
            hub->getContactsLayer(),
            contacttest::isContactRow,
            rows);
        if (rows.size() != 1u) {
            return false;
        }
        clickNode(rows.front());
        return true;
    }
};

// A player landed in a zone visits a known contact from the hub's contact
// row, reads the header, touches Promote Rank, presses the purchase button,
// goes back to the hub; the save holds the rank, the money, the burn, the
// turns and the log, and the screen opened again shows them.
TEST_F(ContactDetailsScreenTest, VisitBuyARankAndLeave)
{
    addContact(13, kFaction, 50, 20);  // an Admiral: missions, rank 1, permit 1, recruits, rumours
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(pressContactRow(hub)) << "the contact's row on the hub";
    KVZoneContactDetails* screen = waitFor<KVZoneContactDetails>();
    ASSERT_NE(screen, nullptr) << "the visit pushes the contact's screen";
    tick(1.0f);

    KVEGameContactModel* contact = screen->getContact();
    const int effective = contact->computeRepChange(40);
    EXPECT_EQ(std::string(screen->getPersonalRepLabel()->getString()), "20");
    EXPECT_EQ(std::string(screen->getFactionRepLabel()->getString()), "40");
    EXPECT_EQ(std::string(screen->getEffectiveRepLabel()->getString()), std::to_string(effective));
    EXPECT_EQ(std::string(screen->getInfluenceLabel()->getString()), "50/100 Influence");
    EXPECT_EQ(rowKinds(screen), (std::vector<int>{5, 1, 3, 4, 7, 28}));

    sg::SGNode* rank = serviceCell(screen, "Promote Rank");
    ASSERT_NE(rank, nullptr);
    clickNode(rank);
    ASSERT_TRUE(screen->isOfferViewOpen()) << "the rank's offer panel";
    EXPECT_EQ(std::string(screen->getOfferTitleLabel()->getString()), "Military Promotion");
    sg::SGMenuItem* buy = purchaseButton(screen, KVZoneContactDetails::kRank);
    ASSERT_NE(buy, nullptr) << "rank 1 is for sale";
    // The dialog stands under the ladder: the wheel brings it into view.
    for (int i = 0; i < 60 && !inOfferView(screen, buy); ++i) {
        wheelDown();
    }
    for (int i = 0; i < 120 && !inOfferView(screen, buy); ++i) {
        wheelUp();
    }
    ASSERT_TRUE(inOfferView(screen, buy));
    const int turnBefore = turn();
    clickNode(buy);
    EXPECT_EQ(money(), 4000);
    EXPECT_EQ(personalRep(), 16);
    EXPECT_EQ(sql("SELECT rank FROM CharacterRank WHERE factionId = 3;"), 1);
    EXPECT_EQ(turn(), turnBefore + 2);
    EXPECT_EQ(sql("SELECT entryTypeId FROM CaptainsLog ORDER BY _id DESC LIMIT 1;"), 7);
    EXPECT_EQ(lastLog().rfind("We have been promoted to Private (Rank 1) in the ", 0), 0u) << lastLog();
    EXPECT_FALSE(screen->isOfferViewOpen()) << "the panel closes after the purchase";
    EXPECT_EQ(hub->getFactionRank()->getRank(), 1) << "the hub holds the new standing";

    pressBack();
    for (int i = 0; i < 30 && dynamic_cast<KVZoneContactDetails*>(topScreen()) != nullptr; ++i) {
        tick(0.1f);
    }
    EXPECT_EQ(dynamic_cast<KVZoneContactDetails*>(topScreen()), nullptr) << "back leaves the contact";

    dropUncommitted();
    EXPECT_EQ(money(), 4000);
    EXPECT_EQ(personalRep(), 16);
    EXPECT_EQ(sql("SELECT rank FROM CharacterRank WHERE factionId = 3;"), 1);
    KVZoneContactDetails* again = screenOver(hub);
    ASSERT_NE(again, nullptr);
    again->refreshHeader(false);
    EXPECT_EQ(std::string(again->getPersonalRepLabel()->getString()), "16");
}

// The contact's title line and Influence read from the screen's first frame:
// through the fade that brings the screen in they already say what they say
// once it stands.
TEST_F(ContactDetailsScreenTest, TheTitleAndInfluenceLinesReadThroughTheFadeIn)
{
    addContact(13, kFaction, 50, 20);
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(pressContactRow(hub));
    std::vector<std::pair<std::string, std::string>> fading;
    for (int frame = 0; frame < 40; ++frame) {
        tick(0.02f);
        auto* fade = dynamic_cast<sg::SGTransitionScene*>(director->getRunningScene());
        if (fade == nullptr || fade->getInScene() == nullptr) {
            continue;
        }
        std::vector<sg::SGNode*> found;
        collect(
            fade->getInScene(), [](sg::SGNode* n) { return dynamic_cast<KVZoneContactDetails*>(n) != nullptr; }, found);
        if (!found.empty()) {
            auto* coming = static_cast<KVZoneContactDetails*>(found.front());
            fading.emplace_back(coming->getContactTitleLabel()->getString(), coming->getInfluenceLabel()->getString());
        }
    }
    ASSERT_FALSE(fading.empty()) << "the screen came in through a fade";
    KVZoneContactDetails* screen = waitFor<KVZoneContactDetails>();
    ASSERT_NE(screen, nullptr);
    tick(1.0f);
    const std::string title = screen->getContactTitleLabel()->getString();
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(std::string(screen->getInfluenceLabel()->getString()), "50/100 Influence");
    for (const auto& [shownTitle, shownInfluence] : fading) {
        EXPECT_EQ(shownTitle, title) << "the title line during the fade";
        EXPECT_EQ(shownInfluence, "50/100 Influence") << "the Influence line during the fade";
    }
}

// A contact gone from the save gives no screen; the hub refuses the visit as
// a closed service.
TEST_F(ContactDetailsScreenTest, AStaleContactIsRefused)
{
    // The hub shows the contact; the save loses it before the visit.
    addContact(13, kFaction, 50, 20, 98765);
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    exec("DELETE FROM GameContact WHERE _id = 98765;");
    EXPECT_EQ(KVZoneContactDetails::create(hub, map, 98765), nullptr);
    ASSERT_TRUE(sgtest::pressMatching(hub, "the contact's button", zonetest::contactCard(98765), pressWay()));
    tick(0.5f);
    EXPECT_EQ(dynamic_cast<KVZoneContactDetails*>(topScreen()), nullptr);
    EXPECT_EQ(hub->lastSpokenLine(), "That service is closed to us here for now.");
}

// A panel built while the money sufficed no longer buys once the money is
// gone: nothing is written.
TEST_F(ContactDetailsScreenTest, AStalePanelBuysNothing)
{
    addContact(13, kFaction, 50, 20);
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRank));
    sg::SGMenuItem* buy = purchaseButton(screen, KVZoneContactDetails::kRank);
    ASSERT_NE(buy, nullptr);
    screen->getGameData()->setMoney(999);
    exec("UPDATE GameData SET money = 999;");
    const int turnBefore = turn();
    ASSERT_TRUE(pressDrawn(buy, "the offer's purchase button"));
    EXPECT_EQ(money(), 999);
    EXPECT_EQ(personalRep(), 20);
    EXPECT_EQ(sql("SELECT rank FROM CharacterRank WHERE factionId = 3;"), 0);
    EXPECT_EQ(turn(), turnBefore);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog;"), 0);
    EXPECT_EQ(screen->lastSpokenLine(), "That offer no longer stands, Captain.");
}

// The grid lists what each kind of contact offers under the faction's rules.
TEST_F(ContactDetailsScreenTest, ServicesPerContactKindAndFaction)
{
    struct Case {
        const char* name;
        int kind;
        int faction;
        std::vector<int> rows;
    } cases[] = {
        {"magistrate", 4, 3, {5, 4, 2, 16, 29}},
        {"magistrate of faction 12 sells no permit", 4, 12, {5, 2, 16, 29}},
        {"magistrate of faction 11 sells no ladder", 4, 11, {5, 16, 29}},
        {"broker: missions, intel, discount, rumours", 2, 3, {5, 1, 15, 19, 28}},
        {"envoy brokers universal pardons", 14, 3, {5, 1, 3, 2, 16, 25, 29}},
        {"admiral of faction 10 has no rank or recruits", 13, 10, {5, 1, 4, 28}},
        {"surveyor buys scientific intel", 10, 3, {5, 1, 43}},
    };
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    ASSERT_NE(hub, nullptr);
    int id = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addContact(c.kind, c.faction, 50, 10, ++id);
        KVZoneContactDetails* screen = KVZoneContactDetails::create(hub, map, id);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(rowKinds(screen), c.rows);
        EXPECT_EQ(screen->getServiceRowCount(), static_cast<int>(c.rows.size()));
    }
}

// Pardons are priced by the debt and bought when the money reaches the
// price; one credit less is refused with the contact's line.
TEST_F(ContactDetailsScreenTest, PardonsPricedByTheDebt)
{
    struct Case {
        const char* name;
        int money;
        int moneyAfter;
        int repAfter;
        const char* line;
    } cases[] = {
        {"money equal to the price", 6500, 0, 0, ""},
        {"one credit short", 6499, 6499, -3, "You cannot afford that, Captain"},
    };
    addContact(4, kFaction, 50, 10);  // a Magistrate: the faction's pardons
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM CaptainsLog;");
        exec("UPDATE GameData SET money = " + std::to_string(c.money) + ";");
        exec("UPDATE CharacterRank SET rep = -3 WHERE factionId = 3;");
        map->getCharacterRank(kFaction)->setRep(-3);
        map->getGameData()->setMoney(c.money);
        KVZoneContactDetails* screen = screenOver(hub);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kPardon));
        EXPECT_EQ(std::string(screen->getOfferTitleLabel()->getString()), "Purchase Pardon");
        screen->purchaseOffer(KVZoneContactDetails::kPardon, 0);
        EXPECT_EQ(money(), c.moneyAfter);
        EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = 3;"), c.repAfter);
        if (c.line[0] == '\0') {
            EXPECT_EQ(lastLog(), "Purchased a pardon for $6,500 from Vessa Korr, absolving -3 Reputation.");
        } else {
            EXPECT_EQ(screen->lastSpokenLine(), c.line);
            EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog;"), 0);
        }
        screen->removeFromParentAndCleanup(true);
    }
}

// A universal deal is made once per faction and moves the turn by two.
TEST_F(ContactDetailsScreenTest, UniversalPardonOncePerFaction)
{
    addContact(14, kFaction, 60, 60);  // an Envoy brokers universal pardons
    setRep(5, -3);
    exec("UPDATE GameData SET money = 100000;");
    ASSERT_NE(openOwnMap(), nullptr);
    map->getGameData()->setMoney(100000);
    KVZone* hub = hubOver();
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kPardon));
    sg::SGMenuItem* deal = purchaseButton(screen, KVZoneContactDetails::kUniversalPardon);
    ASSERT_NE(deal, nullptr) << "faction 5's priced dialog";
    const int turnBefore = turn();
    ASSERT_TRUE(pressDrawn(deal, "the offer's deal button"));
    EXPECT_EQ(money(), 100000 - 6500);
    EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = 5;"), 0);
    EXPECT_EQ(turn(), turnBefore + 2);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 6095;"), 1);
    // A new debt with faction 5 finds the deal made.
    exec("UPDATE CharacterRank SET rep = -10 WHERE factionId = 5;");
    map->getCharacterRank(5)->setRep(-10);
    screen->purchaseOffer(KVZoneContactDetails::kUniversalPardon, 5);
    EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = 5;"), -10);
    EXPECT_EQ(screen->lastSpokenLine(), "That offer no longer stands, Captain.");
}

// A universal pardon whose rows cannot be written has the game made again
// with the save's and the map's standing with that faction as they were.
TEST_F(ContactDetailsScreenTest, AUniversalPardonThatCannotBeWrittenLeavesTheDebt)
{
    addContact(14, kFaction, 60, 60);
    setRep(5, -3);
    exec("UPDATE GameData SET money = 100000;");
    ASSERT_NE(openOwnMap(), nullptr);
    map->getGameData()->setMoney(100000);
    KVZone* hub = hubOver();
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kPardon));
    sg::SGMenuItem* deal = purchaseButton(screen, KVZoneContactDetails::kUniversalPardon);
    ASSERT_NE(deal, nullptr);
    exec("CREATE TRIGGER refuse_deal BEFORE INSERT ON GameState BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    ASSERT_TRUE(pressDrawn(deal, "the offer's deal button"));
    tick(0.1f);
    exec("DROP TRIGGER refuse_deal;");
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, map) << "the game was made again";
    map = again;
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk full");
    EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = 5;"), -3);
    EXPECT_EQ(again->getCharacterRank(5)->getRep(), -3);
    EXPECT_EQ(money(), 100000);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 6095;"), 0);
}

// Child screens report through the message hook: the exchange's trade
// changes the Personal Reputation and its closing gives the screen back.
TEST_F(ContactDetailsScreenTest, ChildMessagesFromTheExchange)
{
    addContact(13, kFaction, 50, 20);
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    RecordingExchange exchange(screen);
    screen->getScreenCloseMenu()->setVisible(false);
    screen->getServiceGrid()->setTouchEnabled(false);
    struct Case {
        int change;
        int rep;
    } trades[] = {{5, 25}, {-3, 22}, {0, 22}};
    for (const Case& t : trades) {
        exchange.traded(t.change);
        EXPECT_EQ(personalRep(), t.rep);
        EXPECT_EQ(std::string(screen->getPersonalRepLabel()->getString()), std::to_string(t.rep));
    }
    exchange.closed();
    EXPECT_TRUE(screen->getScreenCloseMenu()->isVisible());
    EXPECT_TRUE(screen->getServiceGrid()->isTouchEnabled());

    screen->screenHook(2, -5);
    EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = 3;"), 35);
    screen->screenHook(6, 0);
    EXPECT_EQ(personalRep(), 20);
    EXPECT_EQ(screen->lastSpokenLine(), "All yours, Velmorran.");
    screen->screenHook(8, 0);
    EXPECT_EQ(screen->lastSpokenLine(), "You don't have the credits, Captain.");
    EXPECT_EQ(personalRep(), 20) << "code 8 changes nothing";
}

// One unknown trait becomes known on a successful roll, in list order; a
// failed roll or a contact with nothing left to learn changes nothing.
TEST_F(ContactDetailsScreenTest, LearningTraitsOnAFixedSeed)
{
    addContact(13, kFaction, 50, 20);
    exec("INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) VALUES (" +
         std::to_string(kContactRow) + ", 1, 1), (" + std::to_string(kContactRow) + ", 2, 0), (" +
         std::to_string(kContactRow) + ", 3, 0);");
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    // States whose draws pass (first draw below 20) or fail both draws.
    auto stateWhere = [](const std::function<bool(int, int)>& test) {
        for (uint32_t s = 1; s < 100000; ++s) {
            setRandomState(s);
            const int a = randomBelow(100);
            const int b = randomBelow(100);
            if (test(a, b)) {
                return s;
            }
        }
        return 0u;
    };
    const uint32_t passes = stateWhere([](int a, int) { return a < 20; });
    const uint32_t fails = stateWhere([](int a, int b) { return a >= 20 && b >= 5; });
    auto known = [this](int trait) {
        return sql("SELECT characterKnows FROM GameContactTrait WHERE traitId = " + std::to_string(trait) + ";");
    };
    setRandomState(fails);
    screen->learnContactTrait();
    EXPECT_EQ(known(2), 0);
    setRandomState(passes);
    screen->learnContactTrait();
    EXPECT_EQ(known(2), 1);
    EXPECT_EQ(known(3), 0);
    sg::SGArray* log = map->hudEvents().eventLog();
    ASSERT_NE(log, nullptr);
    auto* entry = dynamic_cast<KVEShipsLogModel*>(log->lastObject());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getLogEntry(), "Realized that Vessa Korr has Greedy Trait");
    setRandomState(passes);
    screen->learnContactTrait();
    EXPECT_EQ(known(3), 1);
    const unsigned entries = log->count();
    setRandomState(passes);
    screen->learnContactTrait();
    EXPECT_EQ(map->hudEvents().eventLog()->count(), entries) << "nothing left to learn";
}


// The three ladders: the next grade's price, burn and requirements, and why
// it cannot be bought now, as the offer shows them and the purchase weighs
// them again.
TEST_F(ContactDetailsScreenTest, StandingLaddersAndPrices)
{
    struct Case {
        const char* name;
        int kind;
        int held;
        int money;
        int level, price, burn, repRequired, influence;  // -1: not shown
        bool blocked;
        const char* note;  // the note's first words
    } cases[] = {
        {"rank 4", 3, 3, 4000, 4, 4000, 4, 40, 25, false, ""},
        {"rank 4 one credit short", 3, 3, 3999, 4, 4000, 4, 40, 25, true,
         "We lack the Credits required to purchase this rank and title."},
        {"the top rank", 3, 21, 100000, 22, -1, -1, -1, -1, true, "We already hold the most prestigious military title"},
        {"rank 7 above the effective reputation", 3, 6, 100000, 7, 7000, 4, 70, 45, true,
         "Our Effective Reputation is too low to warrant a new military promotion."},
        {"edict 3", 2, 2, 5000, 3, 5000, 6, 45, 30, false, ""},
        {"edict 6 above the effective reputation", 2, 5, 100000, 6, 40000, 6, 90, 60, true,
         "Our Effective Reputation is too low to allow for a more powerful edict."},
        {"permit 2", 4, 1, 4800, 2, 4800, 4, 10, 15, false, ""},
        {"permit 3 too dear", 4, 2, 5000, 3, 26000, 6, 25, 30, true,
         "We lack the Credits required to purchase this more powerful trade permit."},
        {"the top permit", 4, 4, 100000, 5, -1, -1, -1, -1, true,
         "We hold the most advantageous trading Permit that any Exchange will accept from a Velmorran Captain, that "
         "of a Principal Trader Permit (Rank 4)"},
    };
    addContact(13, kFaction, 100, 50);
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getEffectiveRep(), 69);
    KVEGameContactModel* contact = screen->getContact();
    contact->setOfferRank(21);
    contact->setOfferPermit(4);
    contact->setOfferEdict(9);
    KVECharacterRankModel* standing = screen->getFactionStanding();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standing->setRank(c.kind == 3 ? c.held : 0);
        standing->setEdict(c.kind == 2 ? c.held : 0);
        standing->setPermit(c.kind == 4 ? c.held : 0);
        screen->getGameData()->setMoney(c.money);
        const KVZoneContactDetails::StandingQuote q = screen->quoteStanding(c.kind, nullptr);
        EXPECT_EQ(q.level, c.level);
        if (c.price >= 0) {  // a grade above the ladder has no figures to show
            EXPECT_EQ(q.price, c.price);
            EXPECT_EQ(q.burn, c.burn);
            EXPECT_EQ(q.repRequired, c.repRequired);
            EXPECT_EQ(q.influence, c.influence);
        }
        EXPECT_EQ(q.blocked, c.blocked);
        EXPECT_EQ(q.note.rfind(c.note, 0), 0u) << q.note;
    }
    // A contact who grants no more edicts.
    contact->setOfferEdict(3);
    standing->setEdict(3);
    const KVZoneContactDetails::StandingQuote limit = screen->quoteStanding(2, nullptr);
    EXPECT_TRUE(limit.blocked);
    EXPECT_EQ(limit.note, "The " + contact->getTitle() +
                              "'s right to sponsor a Velmorran has limitations. Vessa Korr can offer no more powerful "
                              "edicts.");
}


// At the game's narrowest 16:9 size, every tile of a level track carries
// its number, name and state at half its own width, the last tile too; and
// every name that can stand on the last tile ends inside the services grid.
class ContactDetailsScreenTestAtGameSize : public ContactDetailsScreenTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1743.0f, 980.0f); }
};

TEST_F(ContactDetailsScreenTestAtGameSize, LevelTextsStandAtTheTilesHalfWidthAndFitTheGrid)
{
    addContact(13, kFaction, 100, 50);
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getServiceGrid(), nullptr);
    const float gridWidth = screen->getServiceGrid()->getViewSize().width;
    const KVContactOfferLevels rules = screen->levels();
    for (int kind = 1; kind <= 44; ++kind) {
        const int top = contactOfferMaxLevel(kind);
        if (top <= 0) {
            continue;
        }
        SCOPED_TRACE(kind);
        sg::SGNode* track = screen->buildLevelTrack(kind);
        ASSERT_NE(track, nullptr);
        sg::SGNode* lastTile = nullptr;
        for (unsigned i = 0; track->getChildren() != nullptr && i < track->getChildren()->count(); ++i) {
            auto* tile = static_cast<sg::SGNode*>(track->getChildren()->objectAtIndex(i));
            sg::SGArray* labels = tile->getChildren();
            for (unsigned j = 0; labels != nullptr && j < labels->count(); ++j) {
                auto* label = dynamic_cast<sg::SGLabelBMFont*>(labels->objectAtIndex(j));
                if (label == nullptr) {
                    continue;
                }
                EXPECT_FLOAT_EQ(label->getPosition().x, tile->getContentSize().width / 2) << label->getString();
                if (lastTile == nullptr || tile->getPosition().x > lastTile->getPosition().x) {
                    lastTile = tile;
                }
            }
        }
        ASSERT_NE(lastTile, nullptr) << "the track shows its levels";
        // A track shows at most five levels: every level from the fifth up
        // stands on this same last tile once the captain holds enough.
        // The grid keeps the margin on its right that the track's first
        // tile keeps on its left. Edicts and ranks are named by faction:
        // every faction's names are measured.
        for (int level = std::min(top, 5); level <= top; ++level) {
            std::vector<std::string> names{rules.offerLevelText(kind, level)};
            for (int faction = 0; faction <= 12 && (kind == 2 || kind == 3); ++faction) {
                names.emplace_back(kind == 2 ? hunterRankTitle(level, faction)
                                             : militaryRankTitle(level, factionRankTitleSet(faction)));
            }
            for (const std::string& name : names) {
                sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(name.c_str(), "fonts/font_kv2_table4_title.fnt");
                ASSERT_NE(label, nullptr);
                EXPECT_LE(lastTile->getPosition().x + label->getContentSize().width / 2, gridWidth - 50.0f)
                    << "level " << level << " \"" << name << "\" runs past the grid";
            }
        }
    }
}

// The faction banner by the contact's name stands on its foot: the foot is
// drawn under the banner alone, not as lines running out beside it.
TEST_F(ContactDetailsScreenTestAtGameSize, TheBannersFootIsDrawnUnderTheBannerAlone)
{
    addContact(13, kFaction, 100, 50);
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    sg::SGNode* foot = sgtest::findNode(screen, [](sg::SGNode* node) {
        return dynamic_cast<sg::extension::SGScale9Sprite*>(node) != nullptr && node->getZOrder() < 0 &&
               dynamic_cast<sg::SGSprite*>(node->getParent()) != nullptr;
    });
    ASSERT_NE(foot, nullptr) << "the banner has its foot";
    const sg::SGRect banner = sgtest::nodeWorldBox(foot->getParent());
    const sgtest::WindowSizeView view(director);
    const sgtest::DrawnFrame with = view.drawn([this] { redraw(); });
    foot->setVisible(false);
    const sgtest::DrawnFrame without = view.drawn([this] { redraw(); });
    foot->setVisible(true);
    ASSERT_FALSE(with.empty());
    const float scale = static_cast<float>(with.width) / director->getWinSize().width;
    const float low = (banner.getMinY() - 4.0f) * scale;
    const float high = (banner.getMinY() + banner.size.height * 0.5f) * scale;
    const float leftFrom = std::max(0.0f, banner.getMinX() - 80.0f);
    const sg::SGRect left(leftFrom * scale, low, (banner.getMinX() - 4.0f - leftFrom) * scale, high - low);
    const sg::SGRect right((banner.getMaxX() + 4.0f) * scale, low, 76.0f * scale, high - low);
    EXPECT_EQ(sgtest::differingShare(with, without, left), 0.0f) << "the foot runs out left of the banner";
    EXPECT_EQ(sgtest::differingShare(with, without, right), 0.0f) << "the foot runs out right of the banner";
}

// A permit talent that also cuts the burn: the burn the dialog shows is the
// one the purchase takes, the price falls by the talent's share, and the
// talent goes on cool-down with its entry in the hub's list.
TEST_F(ContactDetailsScreenTest, PermitTalentCutsPriceAndBurnAlike)
{
    addContact(13, kFaction, 50, 3);
    exec("UPDATE CharacterRank SET permit = 1 WHERE factionId = 3;");
    exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, attCharisma, "
         "skNegotiate) VALUES (7001, 7001, " + std::to_string(ship) + ", 2, 'Tamsin', 30, 20);");
    exec("INSERT INTO Character (_id) VALUES (7001);");
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (7001, 50, 1, 0);");
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    screen->getContact()->setOfferPermit(4);
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kPermit));
    ASSERT_NE(screen->getPendingTalent(), nullptr) << "the offer found the talent";
    const KVZoneContactDetails::StandingQuote q = screen->quoteStanding(4, screen->getPendingTalent());
    EXPECT_EQ(q.discount, 30);
    EXPECT_EQ(q.price, 3360);
    EXPECT_EQ(q.burn, 3) << "4 less 30 percent of it, cut toward zero";
    EXPECT_FALSE(q.blocked) << "a Personal Reputation of 3 meets the cut burn";
    sg::SGMenuItem* buy = purchaseButton(screen, KVZoneContactDetails::kPermit);
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(pressDrawn(buy, "the offer's purchase button"));
    EXPECT_EQ(money(), 5000 - 3360);
    EXPECT_EQ(personalRep(), 0) << "the burn shown is the burn taken";
    EXPECT_EQ(sql("SELECT permit FROM CharacterRank WHERE factionId = 3;"), 2);
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE gameCharacterId = 7001;"), 200);
    EXPECT_EQ(screen->getPendingTalent(), nullptr);
    EXPECT_EQ(sql("SELECT entryTypeId FROM CaptainsLog;"), 6);
    bool talentEntry = false;
    sg::SGArray* log = map->hudEvents().eventLog();
    for (unsigned i = 0; log != nullptr && i < log->count(); ++i) {
        auto* entry = dynamic_cast<KVEShipsLogModel*>(log->objectAtIndex(i));
        talentEntry = talentEntry || (entry != nullptr && entry->getLogEntry() == "Gained a 30% discount on Trade Permit" &&
                                      entry->getDetailText() == "Also reduced Contact Rep cost by 30%.");
    }
    EXPECT_TRUE(talentEntry);
}


// Offers opened one after another on one visit, each closed by its drawn
// close button: every one reads in the offer view as it reads opened first
// on a visit of its own, with nothing of the offers before it, and the
// button a press finds on the last is its own.
TEST_F(ContactDetailsScreenTest, EachOfferStandsAloneInTheOfferView)
{
    addContact(13, kFaction, 50, 20);  // an Admiral: rank, permit, recruits, rumours
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    ASSERT_NE(hub, nullptr);
    const std::vector<std::string> offers = {"Trade Permit", "Known Details", "Recruit", "Promote Rank"};
    const auto openAndRead = [&](KVZoneContactDetails* screen, const std::string& offer) {
        if (!pressCellCaption(screen->getServiceGrid(), offer)) {
            return std::string("(") + offer + " not pressed)";
        }
        tick(0.5f);
        return sgtest::shownText(screen->getScrollView());
    };
    std::vector<std::string> alone;
    for (const std::string& offer : offers) {
        KVZoneContactDetails* own = screenOver(hub);
        ASSERT_NE(own, nullptr);
        tick(1.0f);
        alone.push_back(openAndRead(own, offer));
        ASSERT_FALSE(alone.back().empty()) << offer;
        scene->removeChild(own, true);
    }
    const auto readsAlone = [&](const std::string& text, size_t i) -> ::testing::AssertionResult {
        if (text == alone[i]) {
            return ::testing::AssertionSuccess();
        }
        for (size_t j = 0; j < offers.size(); ++j) {
            if (j != i && text.find(alone[j]) != std::string::npos) {
                return ::testing::AssertionFailure() << "the " << offers[j] << " page is drawn with it";
            }
        }
        return ::testing::AssertionFailure() << "it reads \"" << text.substr(0, 160) << "...\"";
    };

    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    tick(1.0f);
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < offers.size(); ++i) {
            SCOPED_TRACE(offers[i] + ", round " + std::to_string(round + 1));
            EXPECT_TRUE(readsAlone(openAndRead(screen, offers[i]), i));
            if (round == 0 || i + 1 < offers.size()) {
                EXPECT_TRUE(pressIcon(screen, "btn_closemodal_normal.png")) << "the offer's close button";
                tick(0.2f);
            }
        }
    }
    // The rank's page stands last: its button buys the rank and nothing else.
    sg::SGMenuItem* buy = purchaseButton(screen, KVZoneContactDetails::kRank);
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(pressDrawn(buy, "the rank's purchase button"));
    dropUncommitted();
    EXPECT_EQ(sql("SELECT rank FROM CharacterRank WHERE factionId = 3;"), 1);
    EXPECT_EQ(sql("SELECT permit FROM CharacterRank WHERE factionId = 3;"), 0);
}

// A story block due for the contact heads the services as its narrative row;
// touching it plays the block in its own scene.
TEST_F(ContactDetailsScreenTest, TheStoryServicePlaysTheContactsBlock)
{
    constexpr int kQuietWord = 1300;
    addContact(13, kFaction, 50, 20);
    exec("INSERT INTO GameBlockContact (gameContactId, blockId, turn) VALUES (" + std::to_string(kContactRow) + ", " +
         std::to_string(kQuietWord) + ", 0);");
    KVBlockPlayer::registerOpener();
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(rowKinds(screen).empty());
    EXPECT_EQ(rowKinds(screen).front(), KVZoneContactDetails::kStoryService);
    sg::SGNode* story = serviceCell(screen, "A quiet word with your contact");
    ASSERT_NE(story, nullptr);
    clickNode(story);
    EXPECT_TRUE(screen->getStoryBlockRan());
    EXPECT_NE(waitFor<KVBlockPlayer>(), nullptr) << "the block plays over the contact";
    KVBlockPlayerOpener::setMaker(nullptr);
}

}  // namespace

namespace {

// A player buys a death-warrant Edict from the Envoy: the Edict cell, its
// panel's purchase button, and the save holds the grade, the money, the burn,
// the turn and the log line once the uncommitted rest is dropped.
TEST_F(ContactDetailsScreenTest, EdictBoughtOnScreen)
{
    KVZoneContactDetails* screen = visitNewContact(14, 50, 20);  // an Envoy: edicts of grade 1
    ASSERT_NE(screen, nullptr);
    sg::SGNode* edict = serviceCell(screen, "Edict");
    ASSERT_NE(edict, nullptr) << "the Envoy grants edicts";
    clickNode(edict);
    ASSERT_TRUE(screen->isOfferViewOpen());
    EXPECT_FALSE(screen->getServiceGrid()->isVisible()) << "the offer panel takes the services' place";
    // The dialog's backdrop opens out to the panel's width over a quarter second.
    sg::SGNode* backdrop = nullptr;
    std::function<void(sg::SGNode*)> seek = [&](sg::SGNode* node) {
        if (node == nullptr || backdrop != nullptr) {
            return;
        }
        if (sgtest::showsNineSlice(node, "textarea_bg11.png")) {
            backdrop = node;
            return;
        }
        for (unsigned i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i) {
            seek(static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i)));
        }
    };
    seek(screen->getOfferBody());
    ASSERT_NE(backdrop, nullptr) << "the purchase dialog stands on its backdrop";
    const float width = static_cast<float>(screen->getOfferPanelWidth());
    EXPECT_LT(backdrop->getContentSize().width, width - 1) << "not yet opened out";
    tick(0.3f);
    EXPECT_FLOAT_EQ(backdrop->getContentSize().width, width);
    const KVZoneContactDetails::StandingQuote q = screen->quoteStanding(KVZoneContactDetails::kEdict, nullptr);
    ASSERT_FALSE(q.blocked) << q.note;
    ASSERT_EQ(q.level, 1);
    sg::SGMenuItem* buy = purchaseButton(screen, KVZoneContactDetails::kEdict);
    ASSERT_NE(buy, nullptr) << "grade 1 is for sale";
    const int turnBefore = turn();
    ASSERT_TRUE(pressDrawn(buy, "the offer's purchase button"));
    dropUncommitted();
    EXPECT_EQ(sql("SELECT edict FROM CharacterRank WHERE factionId = 3;"), 1);
    EXPECT_EQ(money(), 5000 - q.price);
    EXPECT_EQ(personalRep(), 20 - q.burn);
    EXPECT_EQ(turn(), turnBefore + 1);
    EXPECT_EQ(sql("SELECT entryTypeId FROM CaptainsLog ORDER BY _id DESC LIMIT 1;"), 5);
    EXPECT_EQ(lastLog().rfind("We now carry a ", 0), 0u) << lastLog();
    EXPECT_NE(lastLog().find("(Rank 1)"), std::string::npos) << lastLog();
    EXPECT_FALSE(screen->isOfferViewOpen()) << "the panel closes after the purchase";
    EXPECT_TRUE(screen->getServiceGrid()->isVisible()) << "the services show again";
}

// Stars sweep once around the missions cell when the count of the contact's
// pending missions changed since the last rebuild; an unchanged count, or a
// count the mission list reported itself, starts none; the sweep removes
// itself when it has gone round.
TEST_F(ContactDetailsScreenTest, MissionsCellSweepsWhenTheCountChanges)
{
    KVZoneContactDetails* screen = visitNewContact(14, 50, 20);  // an Envoy offers missions
    ASSERT_NE(screen, nullptr);
    tick(1.0f);
    const auto sweeps = [screen]() {
        int n = 0;
        sg::SGArray* children = screen->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* sprite = dynamic_cast<sg::SGSprite*>(children->objectAtIndex(i));
            n += sprite != nullptr && sprite->getZOrder() == 100 && !frameOf(sprite, {"hwjump_stars2.png"}).empty();
        }
        return n;
    };
    ASSERT_EQ(sweeps(), 0);
    screen->buildServiceList();
    EXPECT_EQ(sweeps(), 0) << "nothing changed";

    exec("INSERT INTO GameMission (contactId, acceptState) VALUES (" + std::to_string(kContactRow) + ", 1);");
    screen->buildServiceList();
    EXPECT_EQ(sweeps(), 1);
    EXPECT_EQ(screen->getPendingMissionCount(), 1);
    screen->buildServiceList();
    EXPECT_EQ(sweeps(), 1) << "the same count starts no second sweep";
    tick(1.5f);
    EXPECT_EQ(sweeps(), 0) << "the sweep went round and left";

    exec("INSERT INTO GameMission (contactId, acceptState) VALUES (" + std::to_string(kContactRow) + ", 1);");
    screen->screenHook(13, 0);
    screen->buildServiceList();
    EXPECT_EQ(sweeps(), 0) << "the mission list's own report sweeps nothing";
    EXPECT_EQ(screen->getPendingMissionCount(), 2);
}

// In the story's first phase a trusted contact of some kinds opens a story:
// its screen, shown, writes the story's marks and settles the story's first
// block to play a moment later. The block is kept due in the save with the
// marks: its own step refused, or the program ending before it played, the
// game made again plays it on the map once, with the marks written once.
TEST_F(ContactDetailsScreenTest, TheBlockAStoryHookSettlesPlaysOnceWhenTheGameIsMadeAgainBeforeIt)
{
    KVBlockPlayer::registerOpener();
    // The story's first block, made a word of 300 credits that tests nothing.
    constexpr int kFirstBlock = 2001;
    const auto dataRow = [this](const std::string& text) { databases().data->getDb()->execDML(text.c_str()); };
    dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM Block2 WHERE _id = 22;");
    dataRow("UPDATE fixture SET _id = " + std::to_string(kFirstBlock) +
            ", eventType = 'Event', eventId = 0, postGold = 300, preDialogId = 0;");
    dataRow("DELETE FROM Block2 WHERE _id = " + std::to_string(kFirstBlock) +
            "; INSERT INTO Block2 SELECT * FROM fixture; DROP TABLE fixture;");
    exec("DELETE FROM GameState WHERE stateType = 23; INSERT INTO GameState (stateType, stateStatus) VALUES (23, 1);");
    addContact(5, kFaction, 50, 20);
    const auto marks = [this] {
        return std::vector<int>{sql("SELECT COUNT(*) FROM GameState WHERE stateType IN (2007, 2009);"),
                                sql("SELECT COUNT(*) FROM GameBlockContact WHERE blockId = 2002;"),
                                sql("SELECT COUNT(*) FROM GameBlockZone WHERE blockId = 2010;")};
    };
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "the block's step refused" : "the program ends before the block plays");
        exec("DELETE FROM GameState WHERE stateType IN (2007, 2009); DELETE FROM GameBlockContact; "
             "DELETE FROM GameBlockZone; DELETE FROM GameBlockDue; UPDATE GameData SET money = 5000;");
        ASSERT_NE(openOwnMap(), nullptr);
        KVZone* hub = hubOver();
        ASSERT_NE(hub, nullptr);
        std::vector<sg::SGNode*> rows;
        collect(
            hub->getContactsLayer(),
            contacttest::isContactRow,
            rows);
        ASSERT_EQ(rows.size(), 1u) << "the contact's row on the hub";
        KVRegionMapScene* before = map;
        sgtest::ReleaseRefusal refusal;
        refusal.name = "story_block";
        CppSQLite3DB* save = databases().save->getDb();
        if (refused) {
            refusal.watch(save->handle());
        }
        clickNode(rows.front());
        for (int i = 0; i < 100 && marks()[0] == 0; ++i) {
            tick(0.01f);
        }
        ASSERT_EQ(marks(), (std::vector<int>{2, 1, 1})) << "the screen wrote the story's marks";
        if (refused) {
            for (int i = 0; i < 40 && refusal.refused == 0; ++i) {
                tick(0.1f);
            }
            sgtest::ReleaseRefusal::unwatch(save->handle());
            ASSERT_EQ(refusal.refused, 1) << "the save refused the block";
            EXPECT_EQ(money(), 5000) << "nothing of the block holds";
            tick(0.1f);
            map = mapInPlay();
            ASSERT_NE(map, before) << "the game is made again";
            ASSERT_TRUE(closeUndoneBox());
        } else {
            // The program ends: what it committed is loaded again.
            map->commitSaveTransaction();
            director->popToRootScene();
            tick(0.2f);
            scene->removeAllChildrenWithCleanup(true);
            map = nullptr;
            dropUncommitted();
            ASSERT_NE(openOwnMap(), nullptr);
        }
        for (int i = 0; i < 60 && money() == 5000; ++i) {
            tick(0.1f);
        }
        EXPECT_EQ(money(), 5300) << "the map made again plays the block";
        tick(2.0f);
        EXPECT_EQ(dynamic_cast<KVBlockPlayer*>(topScreen()), nullptr);
        EXPECT_EQ(money(), 5300) << "once";
        EXPECT_EQ(marks(), (std::vector<int>{2, 1, 1})) << "the marks written once";
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 0);
        // Nor once the career is loaded again.
        map->commitSaveTransaction();
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
        map = nullptr;
        dropUncommitted();
        ASSERT_NE(openOwnMap(), nullptr);
        tick(2.0f);
        EXPECT_EQ(money(), 5300);
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
        map = nullptr;
    }
    KVBlockPlayerOpener::setMaker(nullptr);
}

}  // namespace
