/*
 * Runs the wizard screen on which five areas of a new captain are ranked from A (level 1) to E
 * (level 5), and from which the screen for each area is opened. The captain holds the ranking; the
 * rows are a copy of it in slot order, where the item at index i has level i + 1 and its node
 * stands at the same index in a second array. The buttons belong to the slots and carry the slot's
 * index, so a move swaps items and nodes beneath them. A change goes into the captain first, since
 * the row texts are worked out from the captain, and then into the rows, the summary and the save
 * bar. Touch input is switched off while a move or the opening of a detail screen is under way,
 * and each of those paths has to switch it on again.
 */
#include "newgame/KVNewGamePriorityList.h"
#include "db/coredb/KVNewCaptainChecks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "actions/SGActions.h"
#include "services/KVSoundEffects.h"
#include "services/KVTextFit.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "newgame/KVNewGameDelegate.h"
#include "newgame/KVNewGameDetailScreens.h"
#include "newgame/KVNewGameShipList.h"
#include "newgame/KVPriorityRules.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"
#include "ui/KVLabelFit.h"

namespace {

using Captain = KVEGameNewCharacterModel;

// Content size of one row node. The distance between rows comes from kRowSpacing, so changing the
// height here does not move them apart.
constexpr int kPriorityRowWidth = 410;
constexpr int kPriorityRowHeight = 154;

// Indexed by slot, 0 for A to 4 for E; each entry is a hover title and its text.
const char* const kPriorityEditHovers[5][2] = {
    {"Edit A Priority", "Update the configuration of the Captain's highest priority item."},
    {"Edit B Priority", "Update the configuration of the Captain's priority B item."},
    {"Edit C Priority", "Update the configuration of the Captain's priority C item."},
    {"Edit D Priority", "Update the configuration of the Captain's priority D item."},
    {"Edit E Priority", "Update the configuration of the Captain's lowest priority item."},
};

// Indexed by the slot whose arrow is pressed. Slot A has nothing above it, so its entry is null
// and buildButtonColumns attaches no hover there.
const char* const kPriorityMoveHovers[5][2] = {
    {nullptr, nullptr},
    {"Move B to A", "Move your current B Priority up to the A slot, making it your highest priority for this Captain. "
                    "The current A priority will drop down to B."},
    {"Move C to B", "Move your current C Priority up to the B slot, making it your second priority for this Captain. "
                    "The current B priority will drop down to C."},
    {"Move D to C", "Move your current D Priority up to the C slot, making it a middle priority for this Captain. "
                    "The current C priority will drop down to D."},
    {"Move E to D", "Move your current E Priority up to the D slot.   Your current D priority will drop to E, making "
                    "it your lowest priority for this Captain."},
};

// A button from normal, pressed and (optionally) disabled frames; a plain
// node of the given size stands in when the sheets lack them, so the screen
// keeps working without its art.
sg::SGMenuItemSprite* priorityListButton(const std::string& normal, const std::string& pressed,
                                         const std::string& disabled, sg::SGObject* target,
                                         sg::SEL_MenuHandler selector, sg::SGSize fallback)
{
    sg::SGSprite* up = sg::SGSprite::createWithSpriteFrameName(normal.c_str());
    sg::SGSprite* down = sg::SGSprite::createWithSpriteFrameName(pressed.c_str());
    sg::SGSprite* off = disabled.empty() ? nullptr : sg::SGSprite::createWithSpriteFrameName(disabled.c_str());
    // One missing frame replaces both images, so normal and pressed have the same size. The
    // disabled image is dropped with them; a null one is also what an empty name gives.
    if (up == nullptr || down == nullptr) {
        up = sg::SGSprite::create();
        up->setContentSize(fallback);
        down = sg::SGSprite::create();
        down->setContentSize(fallback);
        off = nullptr;
    }
    return sg::SGMenuItemSprite::create(up, down, off, target, selector);
}

// Gives an empty sprite when the frame is missing, so callers can place and tag the result without
// a null check.
sg::SGSprite* priorityListSprite(const std::string& frame)
{
    if (sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame.c_str())) {
        return sprite;
    }
    return sg::SGSprite::create();
}

// The format must hold exactly one %s. The 128 spare bytes are for the fixed text and the
// terminator: the longer lock text has 51 fixed characters, so a one-letter argument makes 52 in a
// buffer of 129. Longer output would be cut by snprintf, not overrun.
std::string priorityListFormat(const char* format, const std::string& a)
{
    std::vector<char> text(a.size() + 128);
    std::snprintf(text.data(), text.size(), format, a.c_str());
    return text.data();
}

}  // namespace

// The item is returned autoreleased, so it lasts only if something retains it; buildRows puts it
// in the row array for that.
KVPriorityRowItem* KVPriorityRowItem::create()
{
    auto* item = new KVPriorityRowItem();
    item->autorelease();
    return item;
}

KVNewGamePriorityList* KVNewGamePriorityList::create(KVNewGameDelegate* wizardDelegate)
{
    auto* screen = new KVNewGamePriorityList();
    // Autorelease comes only after init has succeeded. A failed screen is deleted directly, which
    // would be a double release if the pool already held it.
    if (!screen->init(wizardDelegate)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

KVNewGamePriorityList::KVNewGamePriorityList() { setMaxTextLength(kTemplateNameLimit); }

// Gives back the references this screen holds itself: the row items retained in buildRows, the row
// nodes retained in init, and the summary content. Labels, layers and sprites are owned by the
// node tree and must not be released here.
KVNewGamePriorityList::~KVNewGamePriorityList()
{
    if (m_priorityRows != nullptr) {
        m_priorityRows->release();
    }
    if (m_rowViews != nullptr) {
        m_rowViews->release();
    }
    if (m_summaryContent != nullptr) {
        m_summaryContent->release();
    }
}

// Null when the screen has no delegate or the delegate returns no captain, so callers check before
// use. It is looked up at every call and not cached.
Captain* KVNewGamePriorityList::captain()
{
    return m_wizardDelegate != nullptr ? m_wizardDelegate->getNewCharacter() : nullptr;
}

// Returns null for an index outside the rows, including the -1 that rowIndexOf gives for a sender
// without an index. The index is the slot, so after a move the same index yields another item.
KVPriorityRowItem* KVNewGamePriorityList::rowAt(int index)
{
    if (m_priorityRows == nullptr || index < 0 || index >= static_cast<int>(m_priorityRows->count())) {
        return nullptr;
    }
    return dynamic_cast<KVPriorityRowItem*>(m_priorityRows->objectAtIndex(static_cast<unsigned>(index)));
}

// Uses the same index as rowAt. The two arrays must be changed together, or a row's texts would be
// written into another row's node.
sg::SGNode* KVNewGamePriorityList::rowViewAt(int index)
{
    if (m_rowViews == nullptr || index < 0 || index >= static_cast<int>(m_rowViews->count())) {
        return nullptr;
    }
    return dynamic_cast<sg::SGNode*>(m_rowViews->objectAtIndex(static_cast<unsigned>(index)));
}

// Lock buttons are kept by slot and stay in place when rows move. The bound of 5 is the number of
// buttons made in buildButtonColumns.
sg::SGMenuItemSprite* KVNewGamePriorityList::lockButtonAt(int index)
{
    return index >= 0 && index < 5 ? m_lockButtons[index] : nullptr;
}

std::string KVNewGamePriorityList::areaSummaryLine(int area, int level)
{
    Captain* held = captain();
    if (held == nullptr) {
        return "";
    }
    return priorityAreaSummaryLine(*held, *getDataDb(), area, level);
}

std::string KVNewGamePriorityList::areaHelpText(int area) { return priorityAreaHelpText(area); }

// The order matters here: the databases are opened before job data and the template count are
// read, the items are built before the nodes that show them, and m_rowsLayer exists before
// buildButtonColumns adds its menus to it.
bool KVNewGamePriorityList::init(KVNewGameDelegate* wizardDelegate)
{
    if (!KVLayer::init()) {
        return false;
    }
    getDataDb()->openDatabase(false);
    openCoreDb();
    m_wizardDelegate = wizardDelegate;
    const sg::SGSize size = getContentSize();
    m_screenWidth = static_cast<int>(size.width);
    m_screenHeight = static_cast<int>(size.height);
    const float midX = m_screenWidth / 2.0f;

    addFittedSprite(size, this, -1, "tiles/Blue-planet-and-interior.jpg");
    addMenuBorders(size, this);
    m_hoverLayer = KV2HoverLayer::create();
    addChild(m_hoverLayer, 1000);
    m_contentLayer = sg::SGLayer::create();
    addChild(m_contentLayer);

    if (sg::SGLabelBMFont* title = createLabel("Customize Template", 400, -1, kTitleFont)) {
        title->setScale(1.2f);
        title->setAnchorPoint(sg::SGPoint(0.5f, 1));
        title->setPosition(sg::SGPoint(midX, m_screenHeight - 41.0f));
        m_contentLayer->addChild(title, 5);
    }
    float portraitHeight = 0;
    if (sg::SGSprite* portrait = sg::SGSprite::create("tiles/captain_template.png")) {
        portrait->setAnchorPoint(sg::SGPoint(0.5f, 0));
        portrait->setPosition(sg::SGPoint(midX, 160));
        // An image without height would divide by zero. Otherwise the portrait is scaled to 65
        // percent of the screen's height, whatever its own size.
        if (portrait->getContentSize().height > 0) {
            portrait->setScale(0.65f * m_screenHeight / portrait->getContentSize().height);
        }
        portrait->setFlipX(true);
        portraitHeight = portrait->getContentSize().height * portrait->getScale();
        m_contentLayer->addChild(portrait);
    }
    // The badge follows the scaled portrait. On a screen 1000 high the portrait is 650 high and
    // the badge sits at 130 + 442 = 572; with no portrait it sits at 130.
    const sg::SGPoint badge(midX, 130 + 0.68f * portraitHeight);
    Captain* held = captain();
    // Job rows are addressed by profession id plus 100, so profession 3 reads row 103. Without a
    // captain the id counts as 0 and row 100 is read. refreshFromCaptain uses the same offset.
    KVEJobConfigModel* job = getDataDb()->readJobConfig((held != nullptr ? held->getProfessionId() : 0) + 100);
    m_professionIcon = priorityListSprite(job->getPngPath());
    m_professionIcon->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    m_professionIcon->setPosition(badge);
    m_contentLayer->addChild(m_professionIcon);
    if (sg::SGSprite* ring = sg::SGSprite::createWithSpriteFrameName("gmap_selector_ring_pluse.png")) {
        ring->setPosition(badge);
        ring->runAction(sg::SGRepeatForever::create(sg::SGRotateBy::create(6.0f, 360.0f, 360.0f)));
        m_contentLayer->addChild(ring);
    }

    if (sg::SGMenuItemSprite* rename =
            priorityListButton("btn_rename_normal.png", "btn_rename_normal.png", "", this,
                               menu_selector(KVNewGamePriorityList::onRenameButton), sg::SGSize(40, 40))) {
        // Normal and pressed share one frame, so half opacity is what makes a press visible.
        if (auto* pressed = dynamic_cast<sg::SGSprite*>(rename->getSelectedImage())) {
            pressed->setOpacity(128);
        }
        rename->attachHover(createHover("Rename Template", "Give your new Template a name to identify it.", ""),
                            this);
        sg::SGMenu* menu = sg::SGMenu::create(rename, nullptr);
        menu->setPosition(sg::SGPoint(midX, 128));
        m_contentLayer->addChild(menu, 1, kRenameMenuTag);
    }
    char name[64];
    // The default name takes the number of templates as it is, so a count of 4 gives "Template 4".
    // The typeface is chosen for this text at the same width and scale as the label gets below.
    std::snprintf(name, sizeof name, "Template %d", getCoreDb()->countTemplates());
    m_nameLabel = createLabel(name, midX, kNameLabelTag, renameFieldNameFont(name, midX, kNameScale));
    if (m_nameLabel != nullptr) {
        m_nameLabel->setScale(kNameScale);
        m_nameLabel->setAnchorPoint(sg::SGPoint(0.5f, 0));
        m_nameLabel->setPosition(sg::SGPoint(midX, 118));
        m_contentLayer->addChild(m_nameLabel, 2, kNameLabelTag);
        m_hoverLayer->addHover(m_nameLabel,
                               KVHover::create(0, "Rename Template", "Give your new Template a name to identify it.",
                                               "", ""));
    }
    // Set outside the label's check, so the template has a name even when no label could be made.
    m_templateName = name;
    if (auto* strip = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg6.png")) {
        strip->setAnchorPoint(sg::SGPoint(0.5f, 1));
        strip->setPosition(sg::SGPoint(midX, 50));
        m_contentLayer->addChild(strip);
    }

    buildRows();
    buildTemplateSummary();
    m_rowsLayer = sg::SGLayer::create();
    // The button menus go into the layer before the row nodes, so the names, marks and summaries
    // are drawn over the cards. The menus are built even when there are no rows.
    buildButtonColumns();
    sg::SGArray* views = sg::SGArray::create();
    for (int i = 0; i < m_rowCount; ++i) {
        sg::SGNode* view = buildRowView(rowAt(i));
        views->addObject(view);
        m_rowsLayer->addChild(view);
    }
    // The array comes back autoreleased, so it is retained to outlive this call; the destructor
    // releases it.
    views->retain();
    m_rowViews = views;
    m_rowsLayer->setPosition(sg::SGPoint(80, m_screenHeight / 2.0f - 430));
    m_contentLayer->addChild(m_rowsLayer);
    return true;
}

// Works out the summary line and problem icon from the captain as it is now, so a new level must
// be written there before this is called. The item's name and help text depend on its area alone
// and are left as they are. An empty icon name is later shown as the okay mark.
void KVNewGamePriorityList::setRowTexts(KVPriorityRowItem* item, int level)
{
    Captain* held = captain();
    item->summaryLine = areaSummaryLine(item->area, level);
    item->failIcon = held != nullptr ? newCaptainProblemIcon(held, item->area, getCoreDb()) : std::string();
}

// Turns the captain's ranking, stored as a level for each area, into items in slot order. If the
// ship has priority 1, the search for level 1 finds it and it becomes row 0. If two areas shared a
// level, the first in the table would get the row.
void KVNewGamePriorityList::buildRows()
{
    Captain* held = captain();
    sg::SGArray* rows = sg::SGArray::create();
    if (held != nullptr) {
        const std::array<std::pair<int, int>, 5> levels = {{{Captain::kAttributes, held->getAttributePriority()},
                                                            {Captain::kSkills, held->getSkillPriority()},
                                                            {Captain::kExperience, held->getExperiencePriority()},
                                                            {Captain::kShip, held->getShipPriority()},
                                                            {Captain::kContacts, held->getContactPriority()}}};
        for (int level = 1; level <= 5; ++level) {
            KVPriorityRowItem* item = KVPriorityRowItem::create();
            const auto holder = std::find_if(levels.begin(), levels.end(),
                                             [level](const std::pair<int, int>& a) { return a.second == level; });
            // A level that no area holds still gets an item, with its area and texts left at their
            // defaults. This keeps row index + 1 equal to the level for the rows below it.
            if (holder != levels.end()) {
                item->area = holder->first;
                item->name = priorityAreaName(item->area);
                held->setPriority(item->area, level);
                setRowTexts(item, level);
                item->helpText = areaHelpText(item->area);
            }
            item->level = level;
            rows->addObject(item);
        }
    }
    // The field owns one reference to its array, so the new one is retained and the previous one,
    // if any, released. The count is then 5, or 0 without a captain.
    rows->retain();
    if (m_priorityRows != nullptr) {
        m_priorityRows->release();
    }
    m_priorityRows = rows;
    m_rowCount = static_cast<int>(rows->count());
}

// Builds four columns of five buttons. The buttons of one slot share an index object, which
// rowIndexOf reads back to find the item now in that slot. Since the index means the slot and not
// the area, a move needs no change to the buttons.
void KVNewGamePriorityList::buildButtonColumns()
{
    sg::SGArray* cards = sg::SGArray::create();
    sg::SGArray* edits = sg::SGArray::create();
    sg::SGArray* arrows = sg::SGArray::create();
    sg::SGArray* locks = sg::SGArray::create();
    for (int i = 0; i < 5; ++i) {
        sg::SGInteger* index = sg::SGInteger::create(i);
        sg::SGMenuItemSprite* card =
            priorityListButton("textarea_bg14.png", "textarea_bg14.png", "", this,
                               menu_selector(KVNewGamePriorityList::onEditPriority), sg::SGSize(400, 130));
        if (auto* pressed = dynamic_cast<sg::SGSprite*>(card->getSelectedImage())) {
            pressed->setOpacity(128);
        }
        card->setUserObject(index);
        cards->addObject(card);

        char frame[64];
        // Frame names count from 1 and slots from 0, so slot 0 uses btn_priority1_normal.png.
        std::snprintf(frame, sizeof frame, "btn_priority%d_normal.png", i + 1);
        sg::SGMenuItemSprite* edit = priorityListButton(frame, frame, "", this,
                                                        menu_selector(KVNewGamePriorityList::onEditPriority),
                                                        sg::SGSize(60, 80));
        if (auto* pressed = dynamic_cast<sg::SGSprite*>(edit->getSelectedImage())) {
            pressed->setOpacity(128);
        }
        edit->setUserObject(index);
        edit->attachHover(createHover(kPriorityEditHovers[i][0], kPriorityEditHovers[i][1], ""), this);
        edits->addObject(edit);

        sg::SGMenuItemSprite* arrow =
            priorityListButton("btn_small_arrowup_normal.png", "btn_small_arrowup_pressed.png",
                               i > 0 ? "btn_small_arrowup_disabled.png" : "", this,
                               menu_selector(KVNewGamePriorityList::onMovePriorityUp), sg::SGSize(40, 40));
        arrow->setUserObject(index);
        if (kPriorityMoveHovers[i][0] != nullptr) {
            arrow->attachHover(createHover(kPriorityMoveHovers[i][0], kPriorityMoveHovers[i][1], ""), this);
        }
        arrows->addObject(arrow);

        sg::SGMenuItemSprite* lock =
            priorityListButton("btn_small_lock_normal.png", "btn_small_lock_pressed.png",
                               "btn_small_lock_disabled.png", this,
                               menu_selector(KVNewGamePriorityList::onToggleLock), sg::SGSize(40, 40));
        lock->setUserObject(index);
        const std::string letter = priorityLevelLetter(i + 1);
        lock->attachHover(createHover(priorityListFormat("Lock %s", letter),
                                      priorityListFormat("Lock your current selection for priority %s in place.",
                                                         letter),
                                      ""),
                          this);
        // Kept as a plain pointer for lockButtonAt; the menu built from the column below holds the
        // button.
        m_lockButtons[i] = lock;
        locks->addObject(lock);
    }
    // Centre of each column and the gap between its buttons. The gaps differ because the button
    // heights do: at the fallback sizes, cards step by 130 + 43 = 173 and edit buttons by 80 + 88
    // = 168. New art of another height needs new gaps to stay level with the rows.
    const struct {
        sg::SGArray* items;
        sg::SGPoint position;
        float gap;
    } columns[] = {{cards, sg::SGPoint(210, 432), 43},
                   {edits, sg::SGPoint(26, 475), 88},
                   {arrows, sg::SGPoint(310, 475), 92},
                   {locks, sg::SGPoint(380, 475), 92}};
    for (const auto& column : columns) {
        sg::SGMenu* menu = sg::SGMenu::createWithArray(column.items);
        menu->alignItemsVerticallyWithPadding(column.gap);
        menu->setPosition(column.position);
        // The cards lie beneath the other buttons and the row texts, so they must leave the
        // pointer's hover to whatever shares their area.
        if (column.items == cards) {
            menu->setHoverSwallowed(false);
        }
        m_rowsLayer->addChild(menu);
    }
}

// Builds the node for one item with its name, mark and summary. These are tagged because
// refreshRowView and the move animation find them again by tag. Either label may fail to be made
// and is then left out; the mark is always there.
sg::SGNode* KVNewGamePriorityList::buildRowView(KVPriorityRowItem* item)
{
    sg::SGNode* view = sg::SGNode::create();
    view->setContentSize(sg::SGSize(kPriorityRowWidth, kPriorityRowHeight));
    // Level 5 sits at the bottom of the layer and each better level one spacing higher: level 5
    // gives 0, level 1 gives 4 spacings.
    view->setPosition(sg::SGPoint(0, (5 - item->level) * kRowSpacing));
    if (sg::SGLabelBMFont* name = createLabel(item->name.c_str(), 400, kRowNameTag, kTitleFont)) {
        name->setScale(1.1f);
        name->setAnchorPoint(sg::SGPoint(0.5f, 0));
        name->setPosition(sg::SGPoint(169, 162));
        view->addChild(name, 1, kRowNameTag);
        m_hoverLayer->addHover(name, KVHover::create(0, item->name, item->helpText, "", ""));
    }
    sg::SGSprite* mark = priorityListSprite(item->failIcon.empty() ? "icon_cc_okay.png" : item->failIcon);
    mark->setAnchorPoint(sg::SGPoint(0.5f, 0));
    mark->setPosition(sg::SGPoint(204, 115));
    view->addChild(mark, 1, kRowMarkTag);
    if (sg::SGLabelBMFont* summary = createLabel(item->summaryLine.c_str(), 400, kRowSummaryTag, kSmallBlueFont)) {
        summary->setAnchorPoint(sg::SGPoint(0.5f, 1));
        summary->setPosition(sg::SGPoint(204, 122));
        view->addChild(summary, 1, kRowSummaryTag);
        m_hoverLayer->addHover(summary, KVHover::create(0, item->name, item->helpText, "", ""));
    }
    return view;
}

// Updates the mark and summary only. The name needs no update because a node stays with its item
// when rows are swapped. Null arguments are ignored, so results of rowViewAt and rowAt can be
// passed in directly.
void KVNewGamePriorityList::refreshRowView(sg::SGNode* view, KVPriorityRowItem* item)
{
    if (view == nullptr || item == nullptr) {
        return;
    }
    if (auto* mark = dynamic_cast<sg::SGSprite*>(view->getChildByTag(kRowMarkTag))) {
        setSpriteImage(mark, item->failIcon.empty() ? "icon_cc_okay.png" : item->failIcon.c_str(), true);
    }
    if (auto* summary = dynamic_cast<sg::SGLabelBMFont*>(view->getChildByTag(kRowSummaryTag))) {
        summary->setString(item->summaryLine.c_str());
    }
}

// Ends a move: writes the new texts of the row that dropped and switches touch back on. The slot
// index travels in the callback's data pointer as a number, not as an address, so it must not be
// dereferenced.
void KVNewGamePriorityList::refreshRowAfterMove(sg::SGNode*, void* index)
{
    const int at = static_cast<int>(reinterpret_cast<std::intptr_t>(index));
    refreshRowView(rowViewAt(at), rowAt(at));
    setTouchDispatch(true);
}

void KVNewGamePriorityList::onEnter()
{
    KVLayer::onEnter();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    // The captain may have changed since the rows were built, so they are read again on entering.
    // The profession icon is skipped, as init has set it. This call also builds the save bar,
    // which init does not do itself.
    refreshFromCaptain(false);
}

// Brings the rows and the template summary in line with the captain; without rows only the save
// bar is rebuilt. Order and names of the rows are kept, so this does not pick up a ranking changed
// elsewhere; buildRows does that.
void KVNewGamePriorityList::refreshFromCaptain(bool withProfessionIcon)
{
    if (m_rowCount > 0) {
        for (int i = 0; i < m_rowCount; ++i) {
            KVPriorityRowItem* item = rowAt(i);
            if (item != nullptr) {
                setRowTexts(item, i + 1);
                refreshRowView(rowViewAt(i), item);
            }
        }
        Captain* held = captain();
        if (withProfessionIcon && m_professionIcon != nullptr && held != nullptr) {
            KVEJobConfigModel* job = getDataDb()->readJobConfig(held->getProfessionId() + 100);
            setSpriteImage(m_professionIcon, job->getPngPath().c_str(), true);
        }
        buildTemplateSummary();
    }
    buildSaveBar();
}

// Acts on the director's shared dispatcher, so switching it off stops touches for the whole
// application and not just this screen. A path that returns without switching it on again would
// leave the game without touch input.
void KVNewGamePriorityList::setTouchDispatch(bool on)
{
    if (sg::SGDirector* director = sg::SGDirector::sharedDirector()) {
        if (sg::SGTouchDispatcher* touches = director->getTouchDispatcher()) {
            touches->setDispatchEvents(on);
        }
    }
}

// For refusals that come after touch was switched off, which is why it switches it on again.
void KVNewGamePriorityList::refuseWithMessage(const char* message)
{
    showNotice(message);
    setTouchDispatch(true);
}

// Returns the slot index stored on the button, or -1 when the sender is no node or carries no
// integer. rowAt turns that -1 into null.
int KVNewGamePriorityList::rowIndexOf(sg::SGObject* sender)
{
    auto* node = dynamic_cast<sg::SGNode*>(sender);
    auto* index = node != nullptr ? dynamic_cast<sg::SGInteger*>(node->getUserObject()) : nullptr;
    return index != nullptr ? index->getValue() : -1;
}

// Serves both the card and the edit button of a slot. The screen to open is chosen by the area of
// the item now in the slot, so after a move the same button opens a different one. A missing item
// is treated as area 0.
void KVNewGamePriorityList::onEditPriority(sg::SGObject* sender)
{
    playSoundEffect(1, false);
    KVPriorityRowItem* item = rowAt(rowIndexOf(sender));
    switch (item != nullptr ? item->area : 0) {
    case Captain::kAttributes:
        openAttributes(sender);
        break;
    case Captain::kSkills:
        openSkills(sender);
        break;
    case Captain::kExperience:
        openProfession(sender);
        break;
    case Captain::kShip:
        openShipList(sender);
        break;
    case Captain::kContacts:
        openContacts(sender);
        break;
    default:
        showNotice("Option not ready");
        break;
    }
}

// Callers switch touch off before they make the detail screen, and both ways out of here switch it
// on again. The detail is a child of this screen, so the screen cannot be hidden as a whole; its
// parts are hidden one by one instead.
void KVNewGamePriorityList::openDetailScreen(KVLayer* detail)
{
    if (detail == nullptr) {
        // A detail screen that could not be made leaves this one as it was.
        setTouchDispatch(true);
        showNotice("Option not ready");
        return;
    }
    addChild(detail, kDetailZOrder);
    m_detailOpen = true;
    // The parent holds the detail; this pointer adds no reference and is cleared when closeDetail
    // removes it.
    m_openDetail = detail;
    m_contentLayer->setVisible(false);
    m_hoverLayer->setVisible(false);
    showOwnPanels(false);
    setTouchDispatch(true);
}

// These nodes hang directly on this screen and not on m_contentLayer, so hiding that layer does
// not cover them. They are looked up by tag at each call, which also works after they have been
// rebuilt.
void KVNewGamePriorityList::showOwnPanels(bool shown)
{
    for (int tag : {kSummaryHolderTag, kSaveMenuTag, kSaveBarFrameTag}) {
        if (sg::SGNode* node = getChildByTag(tag)) {
            node->setVisible(shown);
        }
    }
}

void KVNewGamePriorityList::openAttributes(sg::SGObject*)
{
    // Touch is off while the detail is being made, so a second tap cannot open another on top. The
    // other open methods do the same.
    setTouchDispatch(false);
    openDetailScreen(createAttributesDetail(m_wizardDelegate, this));
}

void KVNewGamePriorityList::openSkills(sg::SGObject*)
{
    setTouchDispatch(false);
    openDetailScreen(createSkillsDetail(m_wizardDelegate, this));
}

void KVNewGamePriorityList::openProfession(sg::SGObject*)
{
    setTouchDispatch(false);
    openDetailScreen(createProfessionDetail(m_wizardDelegate, this));
}

void KVNewGamePriorityList::openShipList(sg::SGObject*)
{
    setTouchDispatch(false);
    KVNewGameShipList* ships = KVNewGameShipList::create(m_wizardDelegate);
    // The list learns its parent before it shows the ship's detail. A null list goes on to
    // openDetailScreen, which reports it and restores touch.
    if (ships != nullptr) {
        ships->setParentScreen(this);
        ships->showShipDetail();
    }
    openDetailScreen(ships);
}

void KVNewGamePriorityList::openContacts(sg::SGObject*)
{
    setTouchDispatch(false);
    openDetailScreen(createContactsDetail(m_wizardDelegate, this));
}

// Goes back one step: an open detail is removed and this screen shown again, and only without one
// is the screen itself left. A refresh of 1 first reads the captain again, including the
// profession icon, as the detail may have changed it.
void KVNewGamePriorityList::closeDetail(int refresh, int)
{
    if (refresh == 1) {
        refreshFromCaptain(true);
    }
    if (m_detailOpen) {
        if (m_openDetail != nullptr) {
            m_openDetail->removeFromParentAndCleanup(true);
        }
        m_openDetail = nullptr;
        m_detailOpen = false;
        m_contentLayer->setVisible(true);
        m_hoverLayer->setVisible(true);
        showOwnPanels(true);
        return;
    }
    navigateBack(false);
}

void KVNewGamePriorityList::onExitButton(sg::SGObject*)
{
    closeDetail(1, 0);
}

void KVNewGamePriorityList::keyBackClicked() { closeDetail(1, 0); }

// Returns true when Back was used up by ending a rename. With a detail open it returns false even
// if a name was being typed, so that Back can go to the detail.
bool KVNewGamePriorityList::endTypingOnBack()
{
    if (m_detailOpen || !fieldTakesTyping()) {
        return false;
    }
    finishRename();
    return true;
}

void KVNewGamePriorityList::onToggleLock(sg::SGObject* sender)
{
    playSoundEffect(78, false);
    setTouchDispatch(false);
    KVPriorityRowItem* item = rowAt(rowIndexOf(sender));
    auto* button = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    if (item != nullptr) {
        // The lock is kept on the item, while the picture belongs to the slot's button. They stay
        // in step because onMovePriorityUp moves unlocked items only.
        item->locked = !item->locked;
        if (button != nullptr) {
            // A locked button shows its pressed frame at rest and the normal one while held;
            // unlocking swaps them back.
            const char* normal = item->locked ? "btn_small_lock_pressed.png" : "btn_small_lock_normal.png";
            const char* pressed = item->locked ? "btn_small_lock_normal.png" : "btn_small_lock_pressed.png";
            if (auto* image = dynamic_cast<sg::SGSprite*>(button->getNormalImage())) {
                setSpriteImage(image, normal, true);
            }
            if (auto* image = dynamic_cast<sg::SGSprite*>(button->getSelectedImage())) {
                setSpriteImage(image, pressed, true);
            }
        }
    }
    setTouchDispatch(true);
}

// Swaps the item with the nearest unlocked one above; locked items between them keep their places.
// With C locked, moving D up gives from = 3 and to = 1: D's item becomes B, B's item becomes D,
// and C stays.
void KVNewGamePriorityList::onMovePriorityUp(sg::SGObject* sender)
{
    playSoundEffect(1, false);
    const int from = rowIndexOf(sender);
    // Returns before touch is switched off, so nothing has to be restored.
    if (from < 0 || from >= m_rowCount) {
        return;
    }
    setTouchDispatch(false);
    if (rowAt(from)->locked) {
        refuseWithMessage("Cannot change priority of locked items.");
        return;
    }
    int to = from - 1;
    // The bound is tested first, so rowAt is not asked for index -1. For the top row the loop does
    // not run and to is already -1.
    while (to >= 0 && rowAt(to)->locked) {
        --to;
    }
    if (to < 0) {
        refuseWithMessage("All priority items above are locked.");
        return;
    }
    // Both arrays are swapped with the same indexes to keep items and nodes paired. From here on,
    // rowAt(to) is the item that rose and rowAt(from) the one that fell.
    m_priorityRows->exchangeObjectAtIndex(static_cast<unsigned>(from), static_cast<unsigned>(to));
    m_rowViews->exchangeObjectAtIndex(static_cast<unsigned>(from), static_cast<unsigned>(to));
    KVPriorityRowItem* up = rowAt(to);
    KVPriorityRowItem* down = rowAt(from);
    Captain* held = captain();
    if (held != nullptr) {
        held->setPriority(up->area, to + 1);
        held->setPriority(down->area, from + 1);
        // When the attributes change their level, the points already spread over them are dropped
        // and the six values go back to the base. The base is read after both new levels have been
        // written to the captain.
        if (up->area == Captain::kAttributes || down->area == Captain::kAttributes) {
            const int base = held->getAttributeBase();
            for (auto set : {&Captain::setAttQuickness, &Captain::setAttStrength, &Captain::setAttFortitude,
                             &Captain::setAttWisdom, &Captain::setAttCharisma, &Captain::setAttResilience}) {
                (held->*set)(base);
            }
        }
    }
    // Must follow the writes to the captain, from which these texts are worked out.
    setRowTexts(up, to + 1);
    setRowTexts(down, from + 1);

    // The number of slots crossed times the spacing: from 3 to 1 is two spacings, up for one node
    // and down for the other.
    const float distance = (from - to) * kRowSpacing;
    sg::SGNode* downView = rowViewAt(from);
    sg::SGNode* upView = rowViewAt(to);
    for (int tag : {kRowNameTag, kRowMarkTag, kRowSummaryTag}) {
        if (sg::SGNode* child = downView->getChildByTag(tag)) {
            // The falling row's parts are faded out by 0.15 seconds and begin to return at 0.35.
            // The callback below rewrites its texts at 0.25, while they cannot be seen, so a
            // change to one of these times must respect the others.
            child->runAction(sg::SGSequence::create(sg::SGFadeOut::create(0.15f), sg::SGDelayTime::create(0.2f),
                                                    sg::SGFadeIn::create(0.25f), nullptr));
        }
    }
    downView->runAction(sg::SGSequence::create(sg::SGDelayTime::create(0.25f),
                                               sg::SGMoveBy::create(0.1f, sg::SGPoint(0, -distance)),
                                               sg::SGDelayTime::create(0.25f), nullptr));
    upView->runAction(sg::SGMoveBy::create(0.4f, sg::SGPoint(0, distance)));
    runAction(sg::SGSequence::create(
        sg::SGDelayTime::create(0.25f),
        sg::SGCallFuncND::create(this, callfuncND_selector(KVNewGamePriorityList::refreshRowAfterMove),
                                 reinterpret_cast<void*>(static_cast<std::intptr_t>(from))),
        nullptr));
    // The rising row stays visible and gets its new texts at once; the falling one waits for
    // refreshRowAfterMove.
    refreshRowView(upView, up);
    buildTemplateSummary();
    buildSaveBar();
}

// Works as a toggle: a press during text entry finishes the rename, otherwise entry starts with
// the name now on the label.
void KVNewGamePriorityList::onRenameButton(sg::SGObject*)
{
    if (isTextEntryActive()) {
        finishRename();
    } else if (m_nameLabel != nullptr) {
        addActivatePrompt(kNameLabelTag, m_nameLabel, m_nameLabel->getString());
    }
}

void KVNewGamePriorityList::textEntryChanged()
{
    m_templateName = getEnteredText();
    writeName(m_templateName);
}

void KVNewGamePriorityList::writeName(const std::string& text)
{
    // A name typed past what the title face holds on the field goes on in
    // the narrower face; the label written in it is the name's hover
    // trigger, and the entry moves to it.
    sg::SGLabelBMFont* written = rewriteOnRenameField(m_nameLabel, text);
    // The hover is still tied to the old label, so it is moved before m_nameLabel is overwritten.
    m_hoverLayer->replaceTrigger(m_nameLabel, written);
    m_nameLabel = written;
    moveTextFieldTo(written);
}

void KVNewGamePriorityList::keyReleased(int keyCode)
{
    // Enter ends the entry instead of being typed.
    if (keyCode == kEnterKey && fieldTakesTyping()) {
        finishRename();
        return;
    }
    KVLayer::keyReleased(keyCode);
}

void KVNewGamePriorityList::setInputText(std::string text)
{
    m_templateName = std::move(text);
    // The argument has been moved from, so the stored name is the one to write.
    writeName(m_templateName);
}

void KVNewGamePriorityList::finishRename()
{
    // The text is taken over before the field's frame and cursor are removed and the entry is
    // deactivated.
    setInputText(getEnteredText());
    m_contentLayer->removeChildByTag(kTextFieldFrameTag, true);
    m_contentLayer->removeChildByTag(kTextFieldCursorTag, true);
    activateTextFieldWithTag(-1);
}
