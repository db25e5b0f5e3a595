/*
 * Shows the starting contacts in a table beside a summary column and lets the player pick among
 * them. The picks themselves live in the captain's contact array, reached through the wizard
 * delegate; the selected flag and pick order on each candidate are only a copy that syncPickOrder
 * derives from that array. A touch edits the array, then syncs the copy, reloads the table and
 * rebuilds the summary, in that order, because both the rows and the summary lines read the copied
 * flags. Loading the candidates comes before building the table, which asks for their count.
 */
#include "newgame/KVNewGameContacts.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "services/KVSoundEffects.h"
#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/world/KVEContactModel.h"
#include "newgame/KVNewGameDelegate.h"
#include "newgame/KVNewGamePriorityList.h"
#include "rules/KVAwardTexts.h"
#include "rules/KVContactOfferTexts.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayer.h"
#include "ui/SGScrollViewHover.h"

using sg::extension::SGTableView;
using sg::extension::SGTableViewCell;

namespace {

// The format must hold exactly one %d and no other conversion, since only one int is passed. Text
// beyond 255 characters is cut off, not overrun.
std::string contactsFormat(const char* format, int value)
{
    char text[256];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// One kind of offer the summary counts: a test on a contact, the icon, and the wording for a count
// of one and for a larger count. The test is a plain function pointer, so a lambda used here can't
// capture anything.
struct ContactOfferCounter {
    bool (*counts)(const KVEContactModel&);
    const char* icon;
    const char* one;
    const char* more;
};

// The order of the rows is the order of the lines in the summary. The tests are independent, so a
// contact with several offers is counted in several rows. Thresholds differ: a market value has to
// be above 1, and the two values of the data offer have a row each. Both wordings of a row need
// their %d.
const ContactOfferCounter kContactOfferCounters[] = {
    {[](const KVEContactModel& c) { return c.getOfferMission() > 0; }, "icon_prop_missions.png",
     "%d of your Contacts offers Missions.", "%d of your Contacts offer Missions."},
    {[](const KVEContactModel& c) { return c.getOfferPermit() > 0; }, "icon_prop_permit.png",
     "%d of your Contacts offers access to Trade Permits.", "%d of your Contacts offer access to Trade Permits."},
    {[](const KVEContactModel& c) { return c.getOfferRank() > 0; }, "icon_prop_rank.png",
     "%d of your Contacts offers military promotions to gain Rank.",
     "%d of your Contacts offer military promotions to gain Rank."},
    {[](const KVEContactModel& c) { return c.getOfferEdict() > 0; }, "icon_prop_edict.png",
     "%d of your Contacts offers Edicts which allow you to act as a bounty hunter.",
     "%d of your Contacts offer Edicts which allow you to act as a bounty hunter."},
    {[](const KVEContactModel& c) { return c.getOfferMarket() > 1; }, "icon_prop_tradelaw.png",
     "%d of your Contacts offers Black Market access to trade goods illegally.",
     "%d of your Contacts offer Black Market access to trade goods illegally."},
    {[](const KVEContactModel& c) { return c.getOfferRecruit() > 0; }, "icon_prop_population.png",
     "%d of your Contacts offers special recruits for staffing your ship.",
     "%d of your Contacts offer special recruits for staffing your ship."},
    {[](const KVEContactModel& c) { return c.getOfferBuyData() == 1; }, "icon_prop_intel.png",
     "%d of your Contacts offers to buy intelligence data.", "%d of your Contacts offer to buy intelligence data."},
    {[](const KVEContactModel& c) { return c.getOfferBuyData() == 2; }, "icon_prop_intel_science.png",
     "%d of your Contacts offers to buy scientific data.", "%d of your Contacts offer to buy scientific data."},
    {[](const KVEContactModel& c) { return c.getOfferPardon() > 0; }, "icon_prop_rep.png",
     "%d of your Contacts offers pardons to purge negative standing with their faction.",
     "%d of your Contacts offer pardons to purge negative standing with their faction."},
    {[](const KVEContactModel& c) { return c.getOfferService() == 25; }, "icon_prop_influence.png",
     "%d of your Contacts offers to introduce new contacts.", "%d of your Contacts offer to introduce new contacts."},
    {[](const KVEContactModel& c) {
         // Services 21 to 24 and 41 share this line, while 25 and 26 have rows of their own. A
         // contact with service 23 is counted here, one with 25 is not.
         const int s = c.getOfferService();
         return (s >= 21 && s <= 24) || s == 41;
     },
     "icon_prop_icon_contact_service_gear.png",
     "%d of your Contacts offers weapons, armor or specialist gear for your captain or officers.",
     "%d of your Contacts offer weapons, armor or specialist gear for your captain or officers."},
    {[](const KVEContactModel& c) { return c.getOfferService() == 26; }, "icon_prop_icon_contact_utr.png",
     "%d of your Contacts may sell Rare Trade Goods if their Quadrant can provide them.",
     "%d of your Contacts may sell Rare Trade Goods if their Quadrant can provide them."},
    {[](const KVEContactModel& c) { return c.getOfferBuyRumor() > 0; }, "icon_prop_icon_contact_rumor.png",
     "%d of your Contacts offers access to Salvage, Economic or Recruitment Rumors.",
     "%d of your Contacts offer access to Salvage, Economic or Recruitment Rumors."},
};

}  // namespace

// The cell comes back autoreleased, so whoever wants to keep it has to retain it.
KVNewGameContactsCell* KVNewGameContactsCell::create()
{
    auto* cell = new KVNewGameContactsCell();
    cell->autorelease();
    return cell;
}

// Returns null when init fails. The half-built screen is deleted directly there, as it has not
// been handed to the autorelease pool yet.
KVNewGameContacts* KVNewGameContacts::create(KVNewGameDelegate* wizardDelegate)
{
    auto* screen = new KVNewGameContacts();
    if (!screen->init(wizardDelegate)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// Balances the retain in init and the one in buildSummary. Either pointer can still be null when
// init gave up early.
KVNewGameContacts::~KVNewGameContacts()
{
    if (m_candidateContacts != nullptr) {
        m_candidateContacts->release();
    }
    if (m_summaryContent != nullptr) {
        m_summaryContent->release();
    }
}

// Null for an index outside the list, before the list is loaded, or for an object of another type.
// Callers have to check the result.
KVEContactModel* KVNewGameContacts::candidateAt(int index)
{
    if (m_candidateContacts == nullptr || index < 0 || index >= m_candidateCount) {
        return nullptr;
    }
    return dynamic_cast<KVEContactModel*>(m_candidateContacts->objectAtIndex(static_cast<unsigned>(index)));
}

// Joins the contact's offers into one sentence, in the order of the checks below. A contact with
// faction rank and pardons gives "Offers Faction Rank, Pardons"; one with no offer gives "Offers"
// alone.
std::string KVNewGameContacts::offersText(const KVEContactModel& c, CCGDataDb& data)
{
    std::string text = "Offers";
    const char* separator = " ";
    // The separator is a space for the first offer and becomes a comma after it, so no check needs
    // to know whether another one came before.
    const auto add = [&](const std::string& words) {
        text += separator;
        text += words;
        separator = ", ";
    };
    if (c.getOfferMission() > 0) {
        add(missionFamilyName(c.getOfferMission()));
    }
    if (c.getOfferRank() > 0) {
        add("Faction Rank");
    }
    if (c.getOfferPermit() > 0) {
        add("Trade Permits");
    }
    if (c.getOfferRecruit() > 0) {
        add(data.readJobConfigName(c.getOfferRecruit(), false) + " Recruits");
    }
    if (c.getOfferEdict() > 0) {
        add("Edicts");
    }
    if (c.getOfferService() > 0) {
        add(contactServiceName(c.getOfferService()));
    }
    if (c.getOfferBuyData() == 1) {
        add("to Buy Intel");
    } else if (c.getOfferBuyData() == 2) {
        add("to Buy Scientific Intel");
    }
    // The same threshold as in the counter table above; a change to one without the other would
    // make the row and the summary disagree.
    if (c.getOfferMarket() > 1) {
        add("Black Market");
    }
    if (c.getOfferPardon() > 0) {
        add("Pardons");
    }
    if (c.getOfferDiscount() > 0) {
        add(contactDiscountName(c.getOfferDiscount()));
    }
    // The rumor value goes through the same name lookup as the service value.
    if (c.getOfferBuyRumor() > 0) {
        add(contactServiceName(c.getOfferBuyRumor()));
    }
    return text;
}

// The text for a 1-based pick order, empty for 0, which marks a contact that isn't picked. Order 3
// gives "3rd / Local Quad", 4 gives "4th / Not Local" and 11 gives "~ / Not Local".
std::string KVNewGameContacts::pickOrdinal(int pickOrder)
{
    static constexpr std::array<const char*, 10> ordinals = {"1st", "2nd", "3rd", "4th", "5th",
                                                             "6th", "7th", "8th", "9th", "10th"};
    if (pickOrder <= 0) {
        return "";
    }
    // The limit of 10 is the size of the array; a longer array needs a higher limit here too.
    const std::string ordinal = pickOrder <= 10 ? ordinals[static_cast<size_t>(pickOrder - 1)] : "~";
    // Orders 1 to 3 are local, matching the "first 3 Contacts" promised in the summary text.
    return ordinal + (pickOrder < 4 ? " / Local Quad" : " / Not Local");
}

// One line for each counter that at least one selected candidate meets, in the order of the
// counter table. With three contacts picked and two of them offering missions, the line reads "2
// of your Contacts offer Missions." A null array gives no lines.
std::vector<KVContactSummaryLine> KVNewGameContacts::offerLines(sg::SGArray* candidates)
{
    std::vector<KVContactSummaryLine> lines;
    for (const ContactOfferCounter& counter : kContactOfferCounters) {
        int count = 0;
        for (unsigned i = 0; candidates != nullptr && i < candidates->count(); ++i) {
            auto* contact = dynamic_cast<KVEContactModel*>(candidates->objectAtIndex(i));
            // The pick is read from the candidate's flag, not from the captain's array, so
            // syncPickOrder has to run before this.
            if (contact != nullptr && contact->getIsSelected() && counter.counts(*contact)) {
                ++count;
            }
        }
        if (count > 0) {
            lines.push_back({counter.icon, contactsFormat(count == 1 ? counter.one : counter.more, count)});
        }
    }
    return lines;
}

// The steps depend on each other: the databases are opened before anything is read from them, the
// candidates are loaded and counted before the table is made, and the picks are synced before the
// summary counts them.
bool KVNewGameContacts::init(KVNewGameDelegate* wizardDelegate)
{
    if (!KVLayer::init()) {
        return false;
    }
    m_wizardDelegate = wizardDelegate;
    getDataDb()->openDatabase(false);
    openCoreDb();
    sg::SGArray* candidates = getDataDb()->readStartingContacts();
    // The extra contact is offered only when the data holds it.
    KVEContactModel* extra = getDataDb()->readContact(kExtraContactId);
    // The id is compared as well as the pointer, so a model that doesn't carry the requested id is
    // not added either.
    if (extra != nullptr && extra->getId() == kExtraContactId) {
        candidates->addObject(extra);
    }
    // The screen keeps its own reference until the destructor releases it. The count is taken
    // after the extra contact is added, so it includes that row.
    candidates->retain();
    m_candidateContacts = candidates;
    m_candidateCount = static_cast<int>(candidates->count());
    for (int i = 0; i < m_candidateCount; ++i) {
        KVEContactModel* contact = candidateAt(i);
        // Only ids from 0 up are looked up as unlocks. A contact with a negative id keeps the
        // unlocked state it was read with.
        if (contact != nullptr && contact->getUnlockId() >= 0 && getCoreDb()->isUnlocked(contact->getUnlockId()) == 0) {
            contact->setIsUnlocked(false);
        }
    }
    // The captain may already hold picks when the screen opens; this marks them before the first
    // rows are drawn.
    syncPickOrder();

    const sg::SGSize size = getContentSize();
    m_screenWidth = static_cast<int>(size.width);
    m_screenHeight = static_cast<int>(size.height);
    // Centring a table of this height puts its bottom edge at 90. At a screen height of 900 it is
    // 720 high and starts at 450 - 360 = 90. buildSummary repeats this sum to line up its column.
    const int tableHeight = m_screenHeight - 180;
    addPickerFrame("ui_table8_large.png", sg::SGRect(630, 40, 10, 10),
                   sg::SGSize(size.width - 100, size.height - 130), sg::SGPoint(size.width / 2, size.height / 2));
    m_contactTable =
        addPickerTable(sg::SGSize(static_cast<float>(m_cellWidth), static_cast<float>(tableHeight)),
                       sg::SGPoint(50, static_cast<float>(m_screenHeight / 2 - tableHeight / 2)), -1024);
    // Kept for keyReleased, which passes it to the wheel paging. It is taken anew after each
    // reload in tableCellTouched.
    m_listTopOffset = static_cast<int>(m_contactTable->getContentOffset().y);
    buildSummary();
    return true;
}

// Rebuilds the flags and orders of the candidates from the captain's array. Entries are matched by
// id, so a picked object need not be the same instance as the candidate in this list. Without a
// captain or an array, no candidate ends up selected.
void KVNewGameContacts::syncPickOrder()
{
    KVEGameNewCharacterModel* captain = m_wizardDelegate != nullptr ? m_wizardDelegate->getNewCharacter() : nullptr;
    sg::SGArray* picked = captain != nullptr ? captain->getContacts() : nullptr;
    // Everything is cleared first; otherwise a contact just dropped would keep its highlight and
    // its old order.
    for (int i = 0; i < m_candidateCount; ++i) {
        if (KVEContactModel* candidate = candidateAt(i)) {
            candidate->setIsSelected(false);
            candidate->setSelectionOrder(0);
        }
    }
    for (unsigned p = 0; picked != nullptr && p < picked->count(); ++p) {
        auto* entry = dynamic_cast<KVEContactModel*>(picked->objectAtIndex(p));
        if (entry == nullptr) {
            continue;
        }
        for (int i = 0; i < m_candidateCount; ++i) {
            KVEContactModel* candidate = candidateAt(i);
            if (candidate != nullptr && candidate->getId() == entry->getId()) {
                candidate->setIsSelected(true);
                // The order is the position in the array plus one, leaving 0 for "not picked".
                // When the first of three picks is dropped, the other two move up to 1 and 2.
                candidate->setSelectionOrder(static_cast<int>(p) + 1);
            }
        }
    }
}

sg::SGSize KVNewGameContacts::cellSizeForTable(SGTableView*)
{
    return sg::SGSize(static_cast<float>(m_cellWidth), static_cast<float>(m_cellHeight));
}

unsigned int KVNewGameContacts::numberOfCellsInTableView(SGTableView*)
{
    return static_cast<unsigned int>(m_candidateCount);
}

// Cells are reused for different rows, so the children are created once and found again by tag.
// Whatever depends on the contact has to be set below the creation block, or a reused cell would
// show the values of its former row.
SGTableViewCell* KVNewGameContacts::tableCellAtIndex(SGTableView* table, unsigned int idx)
{
    KVEContactModel* contact = candidateAt(static_cast<int>(idx));
    auto* cell = static_cast<KVNewGameContactsCell*>(table->dequeueCell());
    if (cell == nullptr) {
        cell = KVNewGameContactsCell::create();
        if (auto* background = createSplitRowBackground(m_cellWidth, m_cellHeight)) {
            cell->addChild(background, 0);
        }
        if (auto* highlight = createSplitRowHighlight(m_cellWidth, m_cellHeight, false)) {
            cell->addChild(highlight, 0, kHighlightTag);
        }
        sg::SGSprite* portrait = sg::SGSprite::create();
        portrait->setAnchorPoint(sg::SGPoint(0, 0));
        portrait->setPosition(sg::SGPoint(12, 20));
        cell->addChild(portrait, 2, kPortraitTag);
        sg::SGSprite* crown = sg::SGSprite::create();
        crown->setScale(0.65f);
        crown->setAnchorPoint(sg::SGPoint(0.5f, 0));
        crown->setPosition(sg::SGPoint(60, 14));
        cell->addChild(crown, 4, kCrownTag);
        if (sg::SGSprite* frame = sg::SGSprite::createWithSpriteFrameName("ui_frame_dropout.png")) {
            frame->setAnchorPoint(sg::SGPoint(0, 0));
            frame->setPosition(sg::SGPoint(12, 20));
            cell->addChild(frame, 0);
        }
        // The tag given here is the one setLabelText uses later to fill the label, which starts
        // out empty.
        const auto addLabel = [&](int tag, const char* font, float width, sg::SGPoint anchor, sg::SGPoint at) {
            if (sg::SGLabelBMFont* label = createLabel("", width, tag, font)) {
                label->setAnchorPoint(anchor);
                label->setPosition(at);
                cell->addChild(label, 0, tag);
            }
        };
        const float top = m_cellHeight - 6.0f;
        addLabel(kNameTag, kTitleFont, 0, sg::SGPoint(0, 1), sg::SGPoint(122, top));
        addLabel(kOrdinalTag, kOptionTitleFont, 0, sg::SGPoint(1, 1), sg::SGPoint(m_cellWidth - 5.0f, top));
        addLabel(kDescTag, kBodyFont, m_cellWidth - 126.0f, sg::SGPoint(0, 1), sg::SGPoint(126, 110));
        addLabel(kOffersTag, kSmallBlueFont, m_cellWidth - 126.0f, sg::SGPoint(0, 0), sg::SGPoint(126, 10));
    }
    if (contact == nullptr) {
        return cell;
    }
    if (sg::SGNode* highlight = cell->getChildByTag(kHighlightTag)) {
        highlight->setVisible(contact->getIsSelected());
    }
    setLabelText(cell, kNameTag, contact->getTypeName());
    setLabelText(cell, kOrdinalTag, pickOrdinal(contact->getSelectionOrder()));
    setLabelText(cell, kDescTag, contact->getDescription());
    setLabelText(cell, kOffersTag, offersText(*contact, *getDataDb()));
    if (sg::SGNode* offers = cell->getChildByTag(kOffersTag)) {
        // Only the width is set, to the same value the label was created with; the height stays as
        // it is after the text was set.
        offers->setContentSize(sg::SGSize(m_cellWidth - 126.0f, offers->getContentSize().height));
    }
    if (auto* portrait = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kPortraitTag))) {
        // The picture follows the row number, not the contact: even rows get the first image, odd
        // rows the second.
        setSpriteImage(portrait, idx % 2 == 0 ? "ui_newgame_contact1.png" : "ui_newgame_contact2.png", true);
    }
    if (auto* crown = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kCrownTag))) {
        setSpriteImage(crown, contact->getIsUnlocked() ? "unlock_crown_stacked.png" : "lock_crown_stacked.png", true);
        // An unlock id of -1 means that no unlock applies, so such a row shows no crown.
        crown->setVisible(contact->getUnlockId() != -1);
    }
    return cell;
}

// Touching a row toggles its contact: a picked one is dropped, another is appended. Nothing
// happens without a captain or a contact array to edit.
void KVNewGameContacts::tableCellTouched(SGTableView*, SGTableViewCell* cell)
{
    KVEContactModel* contact = candidateAt(static_cast<int>(cell->getIdx()));
    KVEGameNewCharacterModel* captain = m_wizardDelegate != nullptr ? m_wizardDelegate->getNewCharacter() : nullptr;
    if (contact == nullptr || captain == nullptr || captain->getContacts() == nullptr) {
        return;
    }
    // A locked contact is turned away before the array is touched, with a notice naming the unlock
    // it needs.
    if (!contact->getIsUnlocked()) {
        char text[256];
        std::snprintf(text, sizeof text, "This Starting Contact requires the \"%s\" unlock.",
                      achievementName(contact->getUnlockId()));
        showNotice(text);
        return;
    }
    sg::SGArray* picked = captain->getContacts();
    bool dropped = false;
    for (unsigned i = 0; i < picked->count(); ++i) {
        auto* entry = dynamic_cast<KVEContactModel*>(picked->objectAtIndex(i));
        if (entry != nullptr && entry->getId() == contact->getId()) {
            // The loop ends right after the removal, since the later entries shift down and the
            // index would no longer fit.
            picked->removeObjectAtIndex(i);
            dropped = true;
            break;
        }
    }
    if (!dropped) {
        // A new pick goes to the end and so gets the last order. With A, B and C picked, touching
        // A twice leaves B, C, A, which makes B the 1st.
        picked->addObject(contact);
    }
    syncPickOrder();
    m_listTopOffset = static_cast<int>(reloadKeepingPlace(m_contactTable));
    refreshSummary();
}

// The old panel is removed and its pointer cleared before buildSummary puts a new one in place.
void KVNewGameContacts::refreshSummary()
{
    if (m_summaryPanel != nullptr) {
        m_summaryPanel->removeFromParentAndCleanup(true);
        m_summaryPanel = nullptr;
    }
    buildSummary();
}

// Runs once from init and again after each touch, so it first takes away what the last run added:
// the content's children, the save menu and the bar. Without that they would pile up on each
// other.
void KVNewGameContacts::buildSummary()
{
    // The content layer is created on the first run only and retained, as later runs reuse it.
    if (m_summaryContent == nullptr) {
        m_summaryContent = sg::SGLayer::create();
        m_summaryContent->retain();
    }
    m_summaryContent->removeAllChildrenWithCleanup(true);
    removeTaggedChildren({kSaveMenuTag, kBarTag});
    // The column starts at x 670 and leaves 100 free on the right. On a screen 1280 wide it is 510
    // wide and ends at 1180.
    const float width = static_cast<float>(m_screenWidth - 770);
    const int bottom = m_screenHeight / 2 - (m_screenHeight - 180) / 2;
    KVEGameNewCharacterModel* captain = m_wizardDelegate != nullptr ? m_wizardDelegate->getNewCharacter() : nullptr;
    // Without a captain both numbers are 0 and the header reads "0/0 Starting Contacts".
    const int picked = captain != nullptr && captain->getContacts() != nullptr
                           ? static_cast<int>(captain->getContacts()->count())
                           : 0;
    const int allowed = captain != nullptr ? captain->getContactBudget() : 0;

    m_summaryPanel = KVELinearLayer::create();
    m_summaryPanel->setSpacing(10);
    // Keeps the texts of the panel in the order shown; the three fixed ones have an empty icon
    // name.
    m_summaryLines.clear();
    char header[64];
    std::snprintf(header, sizeof header, "%d/%d Starting Contacts", picked, allowed);
    const std::pair<std::string, const char*> texts[] = {
        {header, kTitleFont},
        {"Contacts are allies who are willing to help you, owe you a favor, or have access to important goods and "
         "services.",
         kSmallWhiteFont},
        {"Order matters when picking Contacts. Your first 3 Contacts will be live in your starting quadrant and be of "
         "your starting faction while any additional Contacts will start in nearby quadrants and be from a wide range "
         "of factions. Contacts offering Missions and Permits are especially helpful for starting Captains.",
         kSmallBlueFont},
    };
    for (const auto& [text, font] : texts) {
        m_summaryLines.push_back({"", text});
        if (sg::SGLabelBMFont* label = createLabel(text.c_str(), width, -1, font)) {
            m_summaryPanel->addNode(label);
        }
    }
    for (const KVContactSummaryLine& line : offerLines(m_candidateContacts)) {
        m_summaryLines.push_back(line);
        // The line's frame ends inside the column's view, its right border
        // in view.
        m_summaryPanel->addNode(
            createTextBlock(line.text.c_str(), blockWidthIn(width), -1, kSmallWhiteFont, 3, line.icon));
    }

    // With the bottom at 90, the bar is 62 high and centred on 108, so it ends at 139. The stack
    // starts at 140, just above it.
    const sg::SGPoint at(670, bottom + 50.0f);
    const sg::SGSize view(width, m_screenHeight - 220.0f);
    showDetailStack(m_summaryContent, m_summaryBuilt, m_summaryPanel, at, view, width);
    addConfirmBar(sg::SGPoint(670, bottom + 18.0f), sg::SGSize(width, 62), sg::SGPoint(0, 0.5f), 3, kBarTag);
    sg::SGMenu* menu = saveButtonMenu(menu_selector(KVNewGameContacts::closeScreen));
    menu->alignItemsHorizontally();
    // The middle of the column: at a width of 1280, 255 + 670 = 925.
    menu->setPosition(sg::SGPoint((m_screenWidth - 770) / 2 + 670.0f, bottom + 18.0f));
    addChild(menu, 4, kSaveMenuTag);
}

// Nothing is saved here, because each touch has already changed the captain's array. Without a
// host screen the button does nothing.
void KVNewGameContacts::closeScreen(sg::SGObject*)
{
    if (m_hostScreen != nullptr) {
        m_hostScreen->closeDetail(1, 0);
    }
}

// The base class handles the key first, then the wheel paging gets the same key for the contact
// table.
void KVNewGameContacts::keyReleased(int keyCode)
{
    KVLayer::keyReleased(keyCode);
    wheelPagesList(keyCode, m_contactTable, m_listTopOffset, -1);
}
