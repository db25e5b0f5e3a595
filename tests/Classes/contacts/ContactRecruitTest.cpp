/*
 * Drives the Recruit and Known Details offers of one contact's screen and compares what the screen
 * shows with what the database holds. A hire runs from the offer's button to a new crew row and,
 * when review is on, to a sheet whose answer keeps or deletes that row. The tests prepare the save
 * with SQL before the contact is visited, press the controls, then call dropUncommitted before
 * reading rows that must have been committed. Review is on while GameState has a row of stateType
 * 141. Random outcomes are fixed by seeding just before the step that draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/contacts/ContactScreenFixture.h"
#include "models/ship/KVEShipComponentModel.h"
#include "state/KVMapShipSprite.h"
#include "rules/KVRandom.h"
#include "sprites/SGSprite.h"
#include "support/SGPressDrawn.h"

namespace {

using contacttest::kContactRow;
using contacttest::kFaction;

constexpr int kAdmiral = 13;  // recruits kind 7, a kind of the low-level step

// The helpers read the offer as it stands at the moment of the call. Closing a sheet or ticking
// the box shows the offer again, so nodes found earlier should be looked up anew instead of kept.
class ContactRecruitTest : public contacttest::ContactScreenTest {
protected:
    // The service's offer on show: pressed among the services, unless an
    // offer, shown again after the last recruit, stands open already.
    void touchService(KVZoneContactDetails* screen, int kind)
    {
        // A fatal assertion here leaves this helper only, not the test that called it, so a caller
        // that depends on the offer has to check isOfferViewOpen itself.
        if (!screen->isOfferViewOpen()) {
            ASSERT_TRUE(pressService(screen, kind));
        }
    }
    // Counts the whole crew, not just recruits, so it means something only against a count taken
    // before the hire.
    int crewCount() { return sql("SELECT COUNT(*) FROM GameCharacter;"); }
    // Returns copies of the label strings, which stay valid after the offer is closed or shown
    // again.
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
    // The part has to lie within a single label; a phrase spread over two labels is not found.
    static bool hasText(const std::vector<std::string>& texts, const std::string& part)
    {
        return std::any_of(texts.begin(), texts.end(),
                           [&part](const std::string& t) { return t.find(part) != std::string::npos; });
    }
};

// With "Review Each Recruit" on, a recruit is hired at the level its button
// shows, shown on the sheet and kept; a second one is dismissed: its rows
// are gone, the log says so, and the money and the turn stay spent.
TEST_F(ContactRecruitTest, RecruitsHiredReviewedKeptAndDismissed)
{
    addContact(kAdmiral, kFaction, 50, 20);
    // This row switches the review on; without it the hire would not be expected to stop at the
    // sheet.
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (141, 1);");
    exec("UPDATE GameData SET money = 50000;");
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    ASSERT_NE(hub, nullptr);
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    tick(1.0f);
    ASSERT_TRUE(screen->isReviewEachRecruit());
    ASSERT_TRUE(screen->hasRoomAboard(false)) << "the fixture ship has a free bunk";

    // Keeping comes first, and the second pass starts from the offer the first one brought back,
    // so touchService presses nothing then.
    for (const int answer : {1, 2}) {
        SCOPED_TRACE(answer == 1 ? "kept" : "dismissed");
        touchService(screen, KVZoneContactDetails::kRecruit);
        ASSERT_TRUE(screen->isOfferViewOpen());
        // Read before the press, since the hire spends money and a turn and the level promised
        // beforehand is the one to compare.
        const int level = screen->recruitLevelFor(7);
        EXPECT_TRUE(hasText(offerTexts(screen), "Review Each Recruit"));
        sg::SGMenuItem* hire = purchaseButton(screen, KVZoneContactDetails::kRecruit);
        ASSERT_NE(hire, nullptr) << "the crew button is enabled";
        // Taken anew in each pass, because the kept recruit, the price and the turn of the first
        // pass carry over into the second.
        const int crewBefore = crewCount();
        const int moneyBefore = money();
        const int turnBefore = turn();
        ASSERT_TRUE(pressDrawn(hire, "the purchase button"));
        ASSERT_TRUE(screen->isRecruitSheetOpen()) << "the review sheet opens";
        // An id of -1 means that no recruit awaits an answer. The recruit's row exists while the
        // sheet is still open, as the count below shows, so keeping leaves it in place and
        // dismissing has to delete it.
        const int recruit = screen->getPendingRecruitId();
        ASSERT_NE(recruit, -1);
        EXPECT_EQ(crewCount(), crewBefore + 1);
        // The level is stored in Character, which GameCharacter points to through gameCharacterId,
        // hence the join.
        EXPECT_EQ(sql("SELECT c.level FROM GameCharacter g JOIN Character c ON c._id = g.gameCharacterId WHERE "
                      "g.gameCharacterId = " + std::to_string(recruit) + ";"), level)
            << "the button's level is the level recruited";
        ASSERT_FALSE(screen->getRecruitSheetTexts().empty());
        EXPECT_EQ(screen->getRecruitSheetTexts().front().rfind("Keep ", 0), 0u);
        EXPECT_NE(screen->getRecruitSheetTexts().front().find("(level " + std::to_string(level) + " "),
                  std::string::npos);
        // Price and turn are taken at the hire, before the sheet is answered; the dismissed branch
        // checks that they stay taken.
        EXPECT_LT(money(), moneyBefore);
        EXPECT_EQ(turn(), turnBefore + 1);

        ASSERT_TRUE(pressIcon(screen, answer == 1 ? "btn_keeptext_normal.png" : "btn_dismisstext_normal.png"));
        EXPECT_FALSE(screen->isRecruitSheetOpen());
        EXPECT_EQ(screen->getPendingRecruitId(), -1);
        EXPECT_TRUE(screen->isOfferViewOpen()) << "the Recruit offer is shown again";
        dropUncommitted();
        if (answer == 1) {
            EXPECT_EQ(crewCount(), crewBefore + 1) << "kept and committed";
        } else {
            EXPECT_EQ(crewCount(), crewBefore);
            // The total alone would also fit if another crew member had been deleted, so the
            // recruit's own id is looked up too.
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter WHERE gameCharacterId = " + std::to_string(recruit) + ";"), 0);
            EXPECT_EQ(lastLog().rfind("Dismissed Crew ", 0), 0u) << lastLog();
            EXPECT_LT(money(), moneyBefore) << "nothing is refunded";
            EXPECT_EQ(turn(), turnBefore + 1);
        }
    }
}

// The "Review Each Recruit" box of the Recruit offer: ticking it, silently,
// stores the choice at once and shows the offer again, ticked, the header refreshed as
// after any closed offer; ticking it again leaves no stored choice.
TEST_F(ContactRecruitTest, ReviewEachRecruitToggles)
{
    KVZoneContactDetails* screen = visitNewContact(kAdmiral, 50, 20);
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->isReviewEachRecruit());
    touchService(screen, KVZoneContactDetails::kRecruit);
    sgtest::PressWay way;
    // The press advances the game by sixtieths of a second, short enough for the header's bounce
    // to be caught still under way right after it. A longer tick between the press and the opacity
    // check could let the figures settle and hide the refresh.
    way.frame = [this] { tick(1.0f / 60.0f); };
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "ticked" : "unticked");
        ASSERT_TRUE(screen->isOfferViewOpen());
        // The header has settled from whatever came before.
        tick(2.0f);
        // Full opacity is the starting point; otherwise a bounce left over from the previous
        // showing could satisfy the check after the press.
        ASSERT_EQ(screen->getPersonalRepLabel()->getOpacity(), 255);
        // Searched for in each pass, since ticking shows the offer again and a box found earlier
        // may be gone.
        std::vector<sg::SGNode*> boxes;
        collect(
            screen->getOfferBody(),
            [](sg::SGNode* n) { return dynamic_cast<sg::SGMenuItem*>(n) != nullptr && n->getTag() == 1; }, boxes);
        ASSERT_EQ(boxes.size(), 1u) << "one review box";
        // Emptied just before the press, so that an effect found afterwards can come only from it.
        clearPlayedEffects();
        ASSERT_TRUE(sgtest::pressDrawn(boxes.front(), "the Review Each Recruit box", way));
        EXPECT_TRUE(playedEffects().empty()) << "the box ticks without a sound";
        EXPECT_LT(screen->getPersonalRepLabel()->getOpacity(), 255) << "the header's figures bounce in again";
        dropUncommitted();
        EXPECT_EQ(screen->isReviewEachRecruit(), on);
        // Unticking removes the row instead of storing a status of 0, so the number of rows tells
        // the two choices apart.
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 141;"), on ? 1 : 0) << "stored at once";
        EXPECT_TRUE(screen->isOfferViewOpen()) << "the Recruit offer shows again";
        EXPECT_TRUE(hasText(offerTexts(screen), "Review Each Recruit"));
    }
}

// A touch outside the review sheet's two buttons keeps the recruit, gives the
// contact's trait its chance once, and shows the Recruit offer again.
TEST_F(ContactRecruitTest, LeavingTheReviewSheetKeepsTheRecruit)
{
    // The trait starts unknown, with characterKnows at 0; the last check of each pass reads
    // whether leaving the sheet turned it to 1.
    exec("INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) VALUES (" +
         std::to_string(kContactRow) + ", 12, 0);");
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (141, 1);");
    exec("UPDATE GameData SET money = 50000;");
    KVZoneContactDetails* screen = visitNewContact(kAdmiral, 50, 20);
    ASSERT_NE(screen, nullptr);
    // The contact's trait shows on a first draw below 20, else on a second
    // below 5. The first seed fails both and would pass a second chance's
    // first draw; the second passes at once.
    const auto seedFor = [](bool learnt) {
        // Tries seeds upward from 1 until the draws fit. About one seed in five fits the learnt
        // case and about one in seven the other, so the search ends quickly. It leaves the random
        // state advanced by three draws, which is why the caller seeds again with the result.
        for (uint32_t seed = 1;; ++seed) {
            setRandomState(seed);
            const int first = randomBelow(100);
            const int second = randomBelow(100);
            const int third = randomBelow(100);
            // Draws of 45, 60 and 10 suit the first case: one chance uses 45 and 60 and leaves the
            // trait unknown, while a wrongly repeated chance would start at 10 and reveal it.
            if (learnt ? first < 20 : (first >= 20 && second >= 5 && third < 20)) {
                return seed;
            }
        }
    };
    // The failing case has to run first, because a trait once known stays known and would spoil
    // the check for 0.
    for (const bool learnt : {false, true}) {
        SCOPED_TRACE(learnt ? "the trait shows" : "one chance only");
        touchService(screen, KVZoneContactDetails::kRecruit);
        sg::SGMenuItem* hire = purchaseButton(screen, KVZoneContactDetails::kRecruit);
        ASSERT_NE(hire, nullptr);
        const int crewBefore = crewCount();
        ASSERT_TRUE(pressDrawn(hire, "the purchase button"));
        ASSERT_TRUE(screen->isRecruitSheetOpen());
        const int recruit = screen->getPendingRecruitId();
        ASSERT_NE(recruit, -1);
        // Seeded after the hire, which may draw numbers of its own, so that the first draw made on
        // closing the sheet is the trait's.
        setRandomState(seedFor(learnt));
        // A click beside the sheet, in the window's corner, closes it.
        clickAt(sg::SGPoint(4, 4));
        tick(0.1f);
        EXPECT_FALSE(screen->isRecruitSheetOpen());
        EXPECT_TRUE(screen->isOfferViewOpen()) << "the Recruit offer is shown again";
        dropUncommitted();
        EXPECT_EQ(crewCount(), crewBefore + 1) << "kept and committed";
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter WHERE gameCharacterId = " + std::to_string(recruit) + ";"),
                  1);
        // Read after dropUncommitted as well, so a trait that shows has to be committed along with
        // the recruit.
        EXPECT_EQ(sql("SELECT characterKnows FROM GameContactTrait WHERE gameContactId = " +
                      std::to_string(kContactRow) + ";"),
                  learnt ? 1 : 0);
    }
}

// The recruit dialogs' buttons say what they do: "Recruit Crew" and
// "Recruit Officer", and a button the money cannot pay for shows its caption
// on its disabled look.
TEST_F(ContactRecruitTest, RecruitButtonsCarryTheirCaptions)
{
    exec("UPDATE GameData SET money = 50000;");
    KVZoneContactDetails* screen = visitNewContact(kAdmiral, 50, 20);
    ASSERT_NE(screen, nullptr);
    // The frames a caption is matched against. The plain purchase captions are among them so that
    // a button carrying one is reported by that name instead of as an empty string.
    const std::vector<std::string> names = {"btn_text_recruitcrew_normal.png", "btn_text_recruitcrew_pressed.png",
                                            "btn_text_recruitofficer_normal.png",
                                            "btn_text_recruitofficer_pressed.png", "btn_text_purchase_normal.png",
                                            "btn_text_purchase_pressed.png"};
    // Finds the caption among the sprites that are direct children of a button's look and returns
    // the first known frame. A missing look, a look without children or one with no known frame
    // gives an empty string, which fails the comparison without a crash.
    const auto captionOn = [&names](sg::SGNode* look) {
        sg::SGArray* children = look != nullptr ? look->getChildren() : nullptr;
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* sprite = dynamic_cast<sg::SGSprite*>(children->objectAtIndex(i))) {
                const std::string frame = frameOf(sprite, names);
                if (!frame.empty()) {
                    return frame;
                }
            }
        }
        return std::string();
    };
    // A hire button carries the kind it hires as its tag, so crew and officer are told apart
    // within the one Recruit offer. Returns null when no such button is drawn.
    const auto buttonOf = [&](int tag) -> sg::SGMenuItemSprite* {
        std::vector<sg::SGNode*> found;
        collect(
            screen->getOfferBody(),
            [tag](sg::SGNode* n) { return dynamic_cast<sg::SGMenuItemSprite*>(n) != nullptr && n->getTag() == tag; },
            found);
        return found.empty() ? nullptr : static_cast<sg::SGMenuItemSprite*>(found.front());
    };
    touchService(screen, KVZoneContactDetails::kRecruit);
    sg::SGMenuItemSprite* crew = buttonOf(KVZoneContactDetails::kRecruit);
    ASSERT_NE(crew, nullptr);
    EXPECT_EQ(captionOn(crew->getNormalImage()), "btn_text_recruitcrew_normal.png");
    EXPECT_EQ(captionOn(crew->getSelectedImage()), "btn_text_recruitcrew_pressed.png");
    sg::SGMenuItemSprite* officer = buttonOf(KVZoneContactDetails::kRecruitOfficer);
    ASSERT_NE(officer, nullptr);
    EXPECT_EQ(captionOn(officer->getNormalImage()), "btn_text_recruitofficer_normal.png");

    // The offer is opened again after the money is set to 0, so that its buttons are made for an
    // empty purse. The crew and officer pointers belong to the earlier showing and are not used
    // from here on.
    screen->getGameData()->setMoney(0);
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRecruit));
    std::vector<sg::SGNode*> disabled;
    collect(
        screen->getOfferBody(),
        [](sg::SGNode* n) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
            return item != nullptr && !item->isEnabled();
        },
        disabled);
    std::vector<std::string> captions;
    for (sg::SGNode* n : disabled) {
        // A disabled button carries the pressed caption on its disabled look, so these names end
        // in pressed although nothing was pressed.
        captions.push_back(captionOn(static_cast<sg::SGMenuItemSprite*>(n)->getDisabledImage()));
    }
    EXPECT_NE(std::find(captions.begin(), captions.end(), "btn_text_recruitcrew_pressed.png"), captions.end())
        << "the crew button without the money";
    EXPECT_NE(std::find(captions.begin(), captions.end(), "btn_text_recruitofficer_pressed.png"), captions.end());
}

// A hire pressed after the last bunk or cabin was taken buys nothing: the
// contact says so in its own words.
TEST_F(ContactRecruitTest, NoRoomAboardBuysNoRecruit)
{
    exec("UPDATE GameData SET money = 50000;");
    KVZoneContactDetails* screen = visitNewContact(kAdmiral, 50, 20);
    ASSERT_NE(screen, nullptr);
    struct Case {
        int kind;
        const char* line;
    };
    // The lines are compared whole, down to the full stop that the second has and the first has
    // not.
    const Case cases[] = {
        {KVZoneContactDetails::kRecruit, "Your ship lacks the bunks, captain"},
        {KVZoneContactDetails::kRecruitOfficer, "Your ship lacks the cabins, captain."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        touchService(screen, KVZoneContactDetails::kRecruit);
        std::vector<sg::SGNode*> found;
        collect(
            screen->getOfferBody(),
            [&c](sg::SGNode* n) { return dynamic_cast<sg::SGMenuItemSprite*>(n) != nullptr && n->getTag() == c.kind; },
            found);
        ASSERT_FALSE(found.empty());
        auto* hire = static_cast<sg::SGMenuItemSprite*>(found.front());
        // The button has to be drawn while there is still room; the places are taken away
        // afterwards, so it is the press itself that must notice and refuse.
        ASSERT_TRUE(hire->isEnabled());
        KVEShipComponentModel* summary = screen->getRegionMap()->getShipFigure()->getShipSummary();
        // Kept so that the ship's own room can be put back at the end of the pass and the next
        // case again finds its button enabled.
        const int bunks = summary->getHoldsCrew();
        const int cabins = summary->getHoldsOfficer();
        // Changes only the summary held in memory. Both figures go to 0 in either case, so the
        // line spoken has to follow from the kind pressed and not from which figure is empty.
        summary->setHoldsCrew(0);
        summary->setHoldsOfficer(0);
        const int crewBefore = crewCount();
        const int moneyBefore = money();
        ASSERT_TRUE(pressDrawn(hire, "the purchase button"));
        EXPECT_EQ(screen->lastSpokenLine(), c.line);
        EXPECT_EQ(crewCount(), crewBefore);
        EXPECT_EQ(money(), moneyBefore);
        summary->setHoldsCrew(bunks);
        summary->setHoldsOfficer(cabins);
    }
}

// Known Details lists the influence lines, the unknown traits and the
// connections both ways when there are any.
TEST_F(ContactRecruitTest, KnownDetailsWithAndWithoutConnections)
{
    addContact(kAdmiral, kFaction, 40, 20);
    // The 60 written here is the figure the influence sentence must quote, and the unknown trait
    // inserted next is the one it must count.
    exec("UPDATE GameContact SET influenceScoreMax = 60 WHERE _id = 501;");
    exec("INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) VALUES (501, 12, 0);");
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    ASSERT_NE(hub, nullptr);
    {
        KVZoneContactDetails* screen = screenOver(hub);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kKnownDetails));
        const std::vector<std::string> texts = offerTexts(screen);
        EXPECT_TRUE(hasText(texts, "Influence among the"));
        EXPECT_TRUE(hasText(texts, "This Contact's highest obtained Influence score is 60."));
        EXPECT_TRUE(hasText(texts, "has 1 Trait that is currently unknown."));
        // With no links stored, the heading for connections to others still stands, while the one
        // for connections from others is left out.
        EXPECT_TRUE(hasText(texts, "Connections To Other Contacts"));
        EXPECT_FALSE(hasText(texts, "Connections From Other Contacts"));
        EXPECT_FALSE(hasText(texts, "Supports "));
        // Takes the first screen off the hub, so that the second is built after the links exist
        // and reads them.
        screen->removeFromParentAndCleanup(true);
    }
    addContact(kAdmiral, kFaction, 30, 0, 502);
    // One link each way: 501 to 502 with a score of 0 and 502 to 501 with 40. Seen from 501, the
    // first is listed as its own opposition and the second as support received, so both headings
    // and both wordings are covered.
    exec("INSERT INTO GameContactLink (gameContactId1, gameContactId2, linkTypeId, characterKnows, createdTurn, "
         "linkScore) VALUES (501, 502, 1, 1, 35, 0), (502, 501, 1, 1, 35, 40);");
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kKnownDetails));
    const std::vector<std::string> texts = offerTexts(screen);
    EXPECT_TRUE(hasText(texts, "Opposes ")) << "a link score of 0 opposes";
    EXPECT_TRUE(hasText(texts, "(Rating 0)"));
    EXPECT_TRUE(hasText(texts, "Connections From Other Contacts"));
    EXPECT_TRUE(hasText(texts, "Supported by "));
}

}  // namespace
