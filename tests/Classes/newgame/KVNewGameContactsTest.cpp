// The starting contacts screen: picks kept in order and renumbered on a drop,
// ordinals, locked contacts refused, the offers text and the summary column's
// counts, and the save button handing back to the customising screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVNewCaptainChecks.h"
#include "db/datadb/CCGDataDb.h"
#include "base/SGArray.h"
#include "labels/SGLabelBMFont.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/profile/KVEUnlock2Model.h"
#include "models/world/KVEContactModel.h"
#include "newgame/KVNewGameContacts.h"
#include "newgame/KVNewGameDelegate.h"
#include "newgame/KVNewGamePriorityList.h"
#include "rules/KVAwardTexts.h"
#include "extensions/SGTableView.h"
#include "support/SGNodeWorldBox.h"
#include "support/SGOwnRows.h"
#include "support/SGPlayerMouse.h"
#include "support/SGPressRow.h"
#include "support/SGScreenHarness.h"
#include "DrawnLines.h"

namespace {

using Captain = KVEGameNewCharacterModel;

// Stands in for the wizard behind the screens: the inherited part keeps the captain that screens
// and tests share, and reloading templates does nothing here.
class ContactsWizard : public KVNewGameDelegate {
public:
    void reloadTemplates(int) override {}
};

TEST(ContactPickOrdinal, LocalForTheFirstThree)
{
    // An order of 0 or below means not picked and gives no text. Picks 1 to 3 are local, 4 and
    // later are not, and 10 is the last with a number of its own: 11 shows a tilde instead.
    const std::pair<int, const char*> cases[] = {
        {0, ""}, {-1, ""}, {1, "1st / Local Quad"}, {3, "3rd / Local Quad"}, {4, "4th / Not Local"},
        {10, "10th / Not Local"}, {11, "~ / Not Local"},
    };
    for (const auto& [order, text] : cases) {
        EXPECT_EQ(KVNewGameContacts::pickOrdinal(order), text) << order;
    }
}

TEST(ContactOfferLines, CountOnlyPickedCandidatesInTableOrder)
{
    sg::SGArray* candidates = sg::SGArray::create();
    // Builds one candidate, picked or not, and lets the caller set what it offers, so each call
    // below reads as one contact.
    const auto add = [&](bool picked, const std::function<void(KVEContactModel*)>& offers) {
        KVEContactModel* c = KVEContactModel::create();
        c->setIsSelected(picked);
        offers(c);
        candidates->addObject(c);
    };
    add(true, [](KVEContactModel* c) {
        c->setOfferMission(1);
        c->setOfferService(26);
    });
    add(true, [](KVEContactModel* c) {
        c->setOfferService(26);
        c->setOfferMarket(1);  // 1 is no black market
    });
    add(true, [](KVEContactModel* c) { c->setOfferDiscount(3); });  // counts nowhere
    add(true, [](KVEContactModel* c) { c->setOfferService(41); });
    // Offers missions but is not picked, so the missions line must stay at 1 and not reach 2.
    add(false, [](KVEContactModel* c) { c->setOfferMission(1); });
    const std::vector<KVContactSummaryLine> lines = KVNewGameContacts::offerLines(candidates);
    // Three lines from five candidates: the market value 1 and the discount add none. Service 41
    // is found once and service 26 twice, yet the line for 41 comes first, because the order is
    // that of the table and not that of the candidates.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "1 of your Contacts offers Missions.");
    EXPECT_EQ(lines[0].icon, "icon_prop_missions.png");
    EXPECT_EQ(lines[1].text,
              "1 of your Contacts offers weapons, armor or specialist gear for your captain or officers.");
    EXPECT_EQ(lines[2].text, "2 of your Contacts may sell Rare Trade Goods if their Quadrant can provide them.");
}

class KVNewGameContactsTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip inside the base set-up only leaves that function, so it has to be asked for here
        // before the databases are touched.
        if (IsSkipped()) {
            return;
        }
        databases();
        wizard.setNewCharacter(Captain::create());
        // This priority allows four starting contacts, the 4 in the headers below, and puts the
        // contacts row at C.
        wizard.getNewCharacter()->setPriority(Captain::kContacts, 3);
    }

    // The screen takes its picks from the wizard's captain, so calling this again after removing a
    // screen shows what was kept, not what the old screen remembered.
    KVNewGameContacts* open()
    {
        KVNewGameContacts* screen = KVNewGameContacts::create(&wizard);
        EXPECT_NE(screen, nullptr);
        scene->addChild(screen);
        frame();
        return screen;
    }

    // Presses a row as a player would, which picks a free contact and drops a picked one. The
    // ASSERT ends only this helper; the calling test goes on after a failed press.
    void touch(KVNewGameContacts* screen, int index)
    {
        ASSERT_TRUE(sgtest::pressRow(screen->getContactTable(), index, pressWay()));
        frame();
    }

    // Contact ids are not row numbers, so tests name a contact by its id and find its row here.
    // The result is -1 when the contact is not listed.
    int indexOf(KVNewGameContacts* screen, int contactId)
    {
        for (int i = 0; i < screen->getCandidateCount(); ++i) {
            if (screen->candidateAt(i)->getId() == contactId) {
                return i;
            }
        }
        return -1;
    }

    // Read from the captain and not from the screen, so it shows what would be saved, in the order
    // of picking.
    std::vector<int> pickedIds()
    {
        std::vector<int> ids;
        sg::SGArray* contacts = wizard.getNewCharacter()->getContacts();
        for (unsigned i = 0; i < contacts->count(); ++i) {
            ids.push_back(static_cast<KVEContactModel*>(contacts->objectAtIndex(i))->getId());
        }
        return ids;
    }

    // Gives the text of the first label that carries the notice tag, or an empty string when no
    // notice is up. Other nodes with that tag are passed over.
    std::string notice()
    {
        for (sg::SGNode* node : findAllByTag(scene, KVLayer::kNoticeTag)) {
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
                return label->getString();
            }
        }
        return "";
    }

    ContactsWizard wizard;
};

TEST_F(KVNewGameContactsTest, PicksKeepTheirOrderAndADropMovesLaterOnesUp)
{
    KVNewGameContacts* screen = open();
    EXPECT_EQ(screen->getSummaryLines().front().text, "0/4 Starting Contacts");
    // The ids are deliberately out of numerical order, so that a list sorted by id would not pass
    // for one kept in the order of picking.
    for (int id : {3, 1, 7, 2}) {
        touch(screen, indexOf(screen, id));
    }
    EXPECT_EQ(pickedIds(), (std::vector<int>{3, 1, 7, 2}));
    EXPECT_EQ(screen->candidateAt(indexOf(screen, 2))->getSelectionOrder(), 4);
    EXPECT_EQ(screen->getSummaryLines().front().text, "4/4 Starting Contacts");

    // Dropping the 2nd of 3, 1, 7, 2 moves contact 7 from 3 to 2 and contact 2 from 4 to 3, and
    // sets the dropped one back to 0. Contact 2 thereby becomes local, since local ends at the
    // third pick.
    touch(screen, indexOf(screen, 1));  // drop the 2nd
    EXPECT_EQ(pickedIds(), (std::vector<int>{3, 7, 2}));
    EXPECT_EQ(screen->candidateAt(indexOf(screen, 7))->getSelectionOrder(), 2);
    EXPECT_EQ(screen->candidateAt(indexOf(screen, 2))->getSelectionOrder(), 3);
    EXPECT_EQ(screen->candidateAt(indexOf(screen, 1))->getSelectionOrder(), 0);
    EXPECT_FALSE(screen->candidateAt(indexOf(screen, 1))->getIsSelected());
    EXPECT_EQ(KVNewGameContacts::pickOrdinal(screen->candidateAt(indexOf(screen, 2))->getSelectionOrder()),
              "3rd / Local Quad");

    // More than allowed is accepted here; the header shows it.
    for (int id : {1, 4}) {
        touch(screen, indexOf(screen, id));
    }
    EXPECT_EQ(screen->getSummaryLines().front().text, "5/4 Starting Contacts");
    EXPECT_FALSE(isNewCaptainValid(wizard.getNewCharacter(), databases().profile.get()));

    // Reopened, the screen restores the picks from the captain.
    screen->removeFromParentAndCleanup(true);
    // The captain now holds 3, 7, 2, 1, 4, so contact 4 has to come back as the fifth and contact
    // 3 as the first.
    KVNewGameContacts* again = open();
    EXPECT_EQ(again->candidateAt(indexOf(again, 4))->getSelectionOrder(), 5);
    EXPECT_EQ(again->candidateAt(indexOf(again, 3))->getSelectionOrder(), 1);
}

// The wheel turned over the list pages it, as the other pickers' lists: a
// notch down one page of 190 points towards the last row, a notch up back
// towards the first, never past either end.
TEST_F(KVNewGameContactsTest, TheWheelPagesTheList)
{
    KVNewGameContacts* screen = open();
    sg::extension::SGTableView* table = screen->getContactTable();
    ASSERT_NE(table, nullptr);
    // The offset is negative at the first row and rises to 0 at the last, so paging down adds to
    // it.
    const float top = table->getContentOffset().y;
    ASSERT_LT(top, -190.0f) << "the list is longer than two pages";
    const sg::SGRect view = sgtest::nodeWorldBox(table);
    sgtest::PlayerMouse mouse;
    // The pointer has to rest over the list before the wheel is turned.
    mouse.restAt(sg::SGPoint(view.getMidX(), view.getMidY()));
    const struct {
        bool up;
        // Each offset is the place expected after that notch. From a top of -500 they are -310,
        // -120, -310, -500 and again -500, since the fifth notch finds the list already at its
        // first row.
        float offset;
    } notches[] = {{false, top + 190.0f}, {false, top + 380.0f}, {true, top + 190.0f}, {true, top}, {true, top}};
    for (const auto& notch : notches) {
        mouse.wheel(notch.up);
        frame();
        EXPECT_FLOAT_EQ(table->getContentOffset().y, std::min(notch.offset, 0.0f)) << (notch.up ? "up" : "down");
    }
}

TEST_F(KVNewGameContactsTest, EachOfferLineStandsOnItsTextArea)
{
    KVNewGameContacts* screen = open();
    for (int id : {3, 1, 7, 2}) {
        touch(screen, indexOf(screen, id));
    }
    int offers = 0;
    for (const KVContactSummaryLine& line : screen->getSummaryLines()) {
        // The header line has no icon, so this picks out the offer lines. They are counted because
        // a summary without offers would otherwise pass with nothing checked.
        if (!line.icon.empty()) {
            ++offers;
            EXPECT_TRUE(newgametest::standsOnTextArea(screen, line.text, "textarea_bg3.png"));
        }
    }
    EXPECT_GT(offers, 0);
}

TEST_F(KVNewGameContactsTest, LockedContactsAreRefusedUntilEarned)
{
    KVNewGameContacts* screen = open();
    // Syndicate Boss (12) needs unlock 101.
    const int boss = indexOf(screen, 12);
    ASSERT_NE(boss, -1);
    EXPECT_FALSE(screen->candidateAt(boss)->getIsUnlocked());
    touch(screen, boss);
    // A refused press must leave the captain untouched as well as show the notice.
    EXPECT_TRUE(pickedIds().empty());
    EXPECT_EQ(notice(), std::string("This Starting Contact requires the \"") + achievementName(101) + "\" unlock.");
    screen->removeFromParentAndCleanup(true);

    // The unlock is stored while no screen is open, and the screen opened afterwards has to find
    // it.
    KVEUnlock2Model* unlock = KVEUnlock2Model::create();
    unlock->setLockId(101);
    sgtest::ownRows([&] { databases().profile->insertUnlock(unlock); });
    screen = open();
    touch(screen, indexOf(screen, 12));
    EXPECT_EQ(pickedIds(), (std::vector<int>{12}));
}

TEST_F(KVNewGameContactsTest, APickedContactWhoseUnlockIsMissingCannotBeDropped)
{
    // Put straight into the captain's list, because a press on the locked row would be refused. It
    // is added before the screen opens, so that the screen finds it there and marks the row as
    // picked.
    KVEContactModel* boss = databases().data->readContact(12);
    wizard.getNewCharacter()->getContacts()->addObject(boss);
    KVNewGameContacts* screen = open();
    KVEContactModel* row = screen->candidateAt(indexOf(screen, 12));
    EXPECT_TRUE(row->getIsSelected());
    EXPECT_FALSE(row->getIsUnlocked());
    touch(screen, indexOf(screen, 12));
    // The lock is respected in both directions: a press on a locked row neither picks nor drops
    // it.
    EXPECT_EQ(pickedIds(), (std::vector<int>{12}));
}

TEST_F(KVNewGameContactsTest, OffersTextJoinsWhatTheContactOffers)
{
    struct Case {
        std::function<void(KVEContactModel*)> offers;
        const char* text;
    };
    // The parts are joined with commas in a fixed order, so the rank comes before the permits
    // although the permit is set first. Some values add nothing, such as 1 for the market or 3 for
    // buying data, and with no parts left only the first word remains.
    const Case cases[] = {
        {[](KVEContactModel*) {}, "Offers"},
        {[](KVEContactModel* c) {
             c->setOfferPermit(1);
             c->setOfferRank(2);
         },
         "Offers Faction Rank, Trade Permits"},
        {[](KVEContactModel* c) { c->setOfferMarket(1); }, "Offers"},
        {[](KVEContactModel* c) { c->setOfferMarket(2); }, "Offers Black Market"},
        {[](KVEContactModel* c) { c->setOfferBuyData(3); }, "Offers"},
        {[](KVEContactModel* c) {
             c->setOfferBuyData(2);
             c->setOfferPardon(1);
         },
         "Offers to Buy Scientific Intel, Pardons"},
        {[](KVEContactModel* c) { c->setOfferRecruit(2); }, "Offers Mechanic Recruits"},
    };
    for (const Case& c : cases) {
        KVEContactModel* contact = KVEContactModel::create();
        c.offers(contact);
        EXPECT_EQ(KVNewGameContacts::offersText(*contact, *databases().data), c.text);
    }
}

TEST_F(KVNewGameContactsTest, TheListOnlyOffersContactsThatExist)
{
    KVNewGameContacts* screen = open();
    for (int i = 0; i < screen->getCandidateCount(); ++i) {
        EXPECT_GT(screen->candidateAt(i)->getId(), 0) << i;
        EXPECT_EQ(screen->candidateAt(i)->getStartingContact(), 1) << i;
    }
}

TEST_F(KVNewGameContactsTest, SaveClosesThroughTheHostWithTheContactsRowRefreshed)
{
    // Here the contacts screen is opened by its host and not by the test, so that saving has
    // somewhere to return to.
    KVNewGamePriorityList* host = KVNewGamePriorityList::create(&wizard);
    scene->addChild(host);
    frame();
    // The contacts row, at C.
    ASSERT_TRUE(sgtest::pressMatching(host, "priority C", sgtest::itemWithIcon("btn_priority3_normal.png")));
    frame();
    auto* screen = dynamic_cast<KVNewGameContacts*>(host->getOpenDetail());
    ASSERT_NE(screen, nullptr);
    // Two picks out of four are enough to tell a refreshed row from the one drawn before the
    // screen was opened.
    touch(screen, indexOf(screen, 5));
    touch(screen, indexOf(screen, 6));
    frame();
    ASSERT_TRUE(sgtest::pressMatching(screen, "Save", sgtest::itemWithIcon("btn_newgame_save_normal.png")));
    frame();
    EXPECT_FALSE(host->isDetailOpen());
    // Rows count from 0, so C is row 2.
    EXPECT_EQ(host->rowAt(2)->summaryLine,
              "2/4 Contacts, each starting with 110% Influence, up to 1 foreign faction");
    // With two of four contacts picked the row still carries its fail icon, so saving does not
    // wait for the full number.
    EXPECT_EQ(host->rowAt(2)->failIcon, "icon_ccfail_points.png");
}

}  // namespace
