/*
 * Carries what the spice hall's service screens share: the framed window, the crew table with its
 * check marks, the scrolling info panel, the price line and the running of a paid action. A screen
 * starts with initServiceScreen, then builds its frame, and a screen with a table goes on to the
 * header and the table, since each step reads the sizes the one before it stored. A touch on a row
 * flips the member's mark, after which updateCostLine and a table reload bring the display in
 * line. An action runs its database work through runHallAction, charges through chargeAndWrite and
 * ends with refreshAfterAction.
 */
#include "spicehall/KVZoneSpiceHallBase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CardHands.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KV2GameDataModel.h"
#include "services/KVSoundEffects.h"
#include "services/KVTextFit.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHoverScroll.h"
#include "ui/KVLabelFit.h"
#include "ui/KVScrollController.h"
#include "ui/SGScrollViewHover.h"

namespace {

constexpr int kHallTablePriority = -512;
// The lowest turn number chargeAndWrite will store.
constexpr int kHallLowestTurn = 35;
constexpr int kPageUpKey = 33;
constexpr int kPageDownKey = 34;
// The face a row's note takes where the screen's own leaves it no room.
constexpr const char* kNarrowNoteFont = "fonts/kv2_hall_note_yellow.fnt";
// The face of a wages row's longest notes, where the narrower one still
// crosses a rule.
constexpr const char* kNarrowestNoteFont = "fonts/kv2_hall_note_narrow.fnt";
// The face a row's name takes where even the long name face leaves it no room.
constexpr const char* kNarrowestHallNameFont = "fonts/kv2_hall_name.fnt";

// Insets without width choose the creation call that takes none, which is how the plain inner
// panel and the column rules are made. With ownHeight the given height is ignored in favour of the
// picture's.
sg::extension::SGScale9Sprite* hallFramePiece(const char* frame, sg::SGRect insets, sg::SGPoint anchor,
                                              sg::SGPoint position, sg::SGSize size, bool ownHeight)
{
    sg::extension::SGScale9Sprite* sprite =
        insets.size.width > 0 ? sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame, insets)
                              : sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) {
        return nullptr;
    }
    if (ownHeight) {
        size.height = sprite->getContentSize().height;
    }
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    sprite->setContentSize(size);
    return sprite;
}

// Makes a sprite only to measure it. A frame that cannot be found counts as 0 wide, so its column
// shrinks to nothing and the layout still goes on.
float hallSpriteWidth(const char* frame)
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame);
    return sprite != nullptr ? sprite->getContentSize().width : 0.0f;
}

}  // namespace

KVZoneSpiceHallBaseCell* KVZoneSpiceHallBaseCell::create()
{
    auto* cell = new KVZoneSpiceHallBaseCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

KVZoneSpiceHallBase::KVZoneSpiceHallBase() = default;

KVZoneSpiceHallBase::~KVZoneSpiceHallBase()
{
    // Both members are let go through their setters, the same path that replaces them, so the
    // retain counting stays in retainMember alone.
    setCrewList(nullptr);
    setScrollController(nullptr);
}

void KVZoneSpiceHallBase::setCrewList(sg::SGArray* list) { retainMember(crewList, list); }

void KVZoneSpiceHallBase::setScrollController(KVScrollController* controller)
{
    retainMember(scrollController, controller);
}

// Null for an index outside the list and also for an object that is no crew member. Callers loop
// up to rowCount, which is kept apart from the list's own count, so they must check the result.
KVEGameCharacterModel* KVZoneSpiceHallBase::crewAt(int index)
{
    if (crewList == nullptr || index < 0 || index >= static_cast<int>(crewList->count())) {
        return nullptr;
    }
    return dynamic_cast<KVEGameCharacterModel*>(crewList->objectAtIndex(static_cast<unsigned>(index)));
}

// Must succeed before any other building step. A null host fails it before anything is changed; a
// null zone is accepted, and the later uses of zoneDelegate check for it.
bool KVZoneSpiceHallBase::initServiceScreen(KVZoneDelegate* zone, KVRegionMap* host)
{
    if (host == nullptr) {
        return false;
    }
    // The frames are looked up by name from here on, so the sheet is loaded before any piece of
    // the window is built.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/tradebatch.plist");
    zoneDelegate = zone;
    KVTurnProcessor* turns = host->getTurnProcessor();
    // The data database comes from the turn processor's host when there is a processor, otherwise
    // from the map's static data.
    borrowFrom(host, turns != nullptr ? turns->host().turnDataDb() : host->getStaticData());
    const sg::SGSize size = getContentSize();
    screenWidth = static_cast<int>(size.width);
    screenHeight = static_cast<int>(size.height);
    frameLayer = sg::SGLayer::create();
    hoverLayer = KV2HoverLayer::create();
    addChild(hoverLayer, 1000);
    setScrollController(KVScrollController::create());
    setCrewList(sg::SGArray::create());
    rowCount = 0;
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    return true;
}

// Lays out a list on the left and an info panel on the right, sharing the width less 40 as 60 to
// 40. On a 1920 by 1080 screen the window is 1600 by 850, the columns are 936 and 624, the table
// is 918 by 636 at (193, 191) and the info area is 576 by 726 at (984, 62).
void KVZoneSpiceHallBase::buildModalFrame(const std::string& title)
{
    frameLayer = sg::SGLayer::create();
    const int W = screenWidth;
    const int H = screenHeight;
    const int w = std::max(860, std::min(1600, W - 120));
    const int h = std::max(560, std::min(850, H - 180));
    const int c1 = static_cast<int>(static_cast<float>(w - 40) * 0.6f);
    const int c2 = static_cast<int>(static_cast<float>(w - 40) * 0.4f);
    frameSize = sg::SGSize(w, h);
    const auto add = [this](sg::SGNode* node, int z) {
        if (node != nullptr) {
            frameLayer->addChild(node, z);
        }
    };
    add(hallFramePiece("ui_table4_body.png", sg::SGRect(145, 110, 10, 10), sg::SGPoint(0, 0), sg::SGPoint(5, 0),
                       sg::SGSize(w, h - 74), false),
        0);
    add(hallFramePiece("ui_table4_top.png", sg::SGRect(193, 30, 5, 10), sg::SGPoint(0, 0), sg::SGPoint(3, h - 74),
                       sg::SGSize(w + 6, 0), true),
        0);
    float titleWidth = 0;
    if (sg::SGLabelBMFont* label = createLabel(title.c_str(), 0, kTitleTag, kOptionTitleFont)) {
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        label->setPosition(sg::SGPoint(138, h - 28));
        titleWidth = label->getContentSize().width;
        add(label, 5);
    }
    add(hallFramePiece("ui_table4_titlebox.png", sg::SGRect(100, 30, 50, 10), sg::SGPoint(0.5f, 0),
                       sg::SGPoint(138, h - 64), sg::SGSize(std::max(titleWidth + 100, 273.0f), 0), true),
        0);
    sg::extension::SGScale9Sprite* info =
        hallFramePiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(0, 0),
                       sg::SGPoint(c1 + 34, 56), sg::SGSize(c2, h - 146), false);
    add(info, 0);
    // Kept so that scrollInfoUnder can register this frame as the area where the pointer scrolls
    // the info panel.
    infoFrame = info;
    scrollInfoUnder();
    add(hallFramePiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(0, 0), sg::SGPoint(24, 56),
                       sg::SGSize(c1, h - 146), false),
        0);
    add(hallFramePiece("ui_table5_inner.png", sg::SGRect(), sg::SGPoint(0, 0), sg::SGPoint(30, 62),
                       sg::SGSize(c1 - 12, h - 158), false),
        0);
    tableSize = sg::SGSize(c1 - 18, h - 214);
    // The table is added to the screen itself, so its position includes the window's offset, while
    // infoPosition is relative to frameLayer. Both start at the same height: 76 here less the
    // frame's own shift of 14 is the 62 used below. A change to the frame's shift must be made
    // here too.
    tablePosition = sg::SGPoint((W - w) / 2 + 33, (H - h) / 2 + 76);
    infoSize = sg::SGSize(c2 - 48, h - 124);
    infoPosition = sg::SGPoint(c1 + 48, 62);
    sg::SGMenuItemSprite* close = createCloseButton();
    sg::SGMenu* closeMenu = sg::SGMenu::create(close, nullptr);
    closeMenu->setTouchPriority(kHallTablePriority);
    closeMenu->setPosition(sg::SGPoint(w - 24, infoSize.height + infoPosition.y + 20));
    add(closeMenu, 5);
    frameLayer->setPosition(sg::SGPoint((W - w) / 2, (H - h) / 2 + 14));
    addChild(frameLayer);
}

// Needs the table's size and position and the cell size to be set. Besides drawing the head it
// works out ruleX, which crewCell uses to fit its texts, so it has to run before the table first
// asks for rows.
void KVZoneSpiceHallBase::buildTableHeader(const char* nameHead, const char* costHead)
{
    const float x = tablePosition.x;
    const float y = tablePosition.y + tableSize.height;
    if (sg::extension::SGScale9Sprite* header = createTableHeader(cellWidth, cellHeight)) {
        header->setPosition(sg::SGPoint(x, y));
        addChild(header);
    }
    if (sg::SGLabelBMFont* name = createLabel(nameHead, 0, kNameHeadTag, kTitleFont)) {
        name->setAnchorPoint(sg::SGPoint(0, 0));
        name->setPosition(sg::SGPoint(x + 70, y + 10));
        addChild(name, 101);
    }
    sg::SGMenuItemSprite* all =
        createButton("btn_option_checked", this, menu_selector(KVZoneSpiceHallBase::toggleAllMarks));
    all->setScale(0.8f);
    all->setAnchorPoint(sg::SGPoint(1, 0));
    sg::SGMenu* allMenu = sg::SGMenu::create(all, nullptr);
    allMenu->setTouchPriority(kHallTablePriority);
    allMenu->setPosition(sg::SGPoint(x + 28, y + 24));
    addChild(allMenu, 101);
    if (sg::SGLabelBMFont* cost = createLabel(costHead, 0, kCostHeadTag, kTitleFont)) {
        cost->setAnchorPoint(sg::SGPoint(0.5f, 0));
        cost->setPosition(sg::SGPoint(x + cellWidth - 60, y + 10));
        addChild(cost, 101);
    }
    // The columns are measured by the four head icons, which are not shown:
    // they name the recruiting columns ("Skills", "Recruit"), not the
    // health, morale, spice and wages these rows show; the rows place their
    // values by their own rule.
    const char* const heads[4] = {"ui_exchange_header_resource.png", "ui_recruit_header_skills.png",
                                  "ui_recruit_header_recruit.png", "ui_recruit_header_skills.png"};
    const float icons[4] = {hallSpriteWidth(heads[0]), hallSpriteWidth(heads[1]), hallSpriteWidth(heads[2]),
                            hallSpriteWidth(heads[3])};
    // What is left of the row after the 82 before the names and the four icon widths. The name
    // column takes at most 200 of it and the rest is split into three equal gaps. A row 918 wide
    // with icons of 40 leaves 676, so names get 200 and each gap is 158; with 150 left, names get
    // all 150 and the gaps are 0.
    const int usable = static_cast<int>(cellWidth - 82 - (icons[0] + icons[1] + icons[2] + icons[3]));
    nameColumnWidth = usable > 200 ? 200 : usable;
    const int gap = usable > 200 ? (usable - 200) / 3 : 0;
    // The first head stands over the name column, at the name head's place:
    // the name head is the label, so the first picture only measures.
    float column = 82.0f + static_cast<float>(nameColumnWidth);
    // Lets the loop store each column's centre in its own field. In the example above the columns
    // start at 440, 638 and 836 and their centres are 460, 658 and 856.
    int* centres[3] = {&columnX1, &columnX2, &columnX3};
    for (int i = 0; i < 3; ++i) {
        column += static_cast<float>(gap);
        *centres[i] = static_cast<int>(column + icons[i + 1] / 2);
        ruleX[static_cast<size_t>(i)] = column;
        // Anchored at its middle, the rule of width 4 reaches 2 to either side of the column's
        // start; crewCell allows for that half when it measures free room.
        if (sg::extension::SGScale9Sprite* rule =
                hallFramePiece("ui_table5_column.png", sg::SGRect(), sg::SGPoint(0.5f, 0),
                               sg::SGPoint(x + column, tablePosition.y), sg::SGSize(4, tableSize.height), false)) {
            addChild(rule, 5);
        }
        column += icons[i + 1];
    }
}

// The cell size, rowCount and the crew list must be ready, because reloadData asks for them at
// once. The container's offset is read only after that load, when the content has its height.
void KVZoneSpiceHallBase::buildTableView()
{
    tableView = createTableView(this, tableSize, this);
    tableView->setPosition(tablePosition);
    tableView->setTouchPriority(kHallTablePriority);
    addChild(tableView);
    tableView->reloadData();
    tableOffsetY = static_cast<int>(tableView->getContainer()->getPosition().y);
    scrollController->setListView(tableView);
}

void KVZoneSpiceHallBase::reloadKeepingOffset()
{
    if (tableView == nullptr) {
        return;
    }
    // The offset is taken before the reload and put back without animation, so that marking a row
    // far down does not throw the list back to another place.
    const sg::SGPoint offset = tableView->getContentOffset();
    tableView->reloadData();
    tableView->setContentOffset(offset, false);
}

// Call this before building a new panel. It drops the hover boxes of the old lines (tag 0) but not
// the scroll box (tag 1), and empties the content while keeping the scroll view for reuse. The
// cost label goes with the old content, so its pointer is cleared; a price holder built before
// this call would lose its label.
void KVZoneSpiceHallBase::beginInfoPanel()
{
    hoverLayer->removeHoversWithTag(0);
    if (infoBuilt && infoContent != nullptr) {
        infoContent->removeAllChildrenWithCleanup(true);
        scrollController->setDetailView(nullptr);
    }
    costLabel = nullptr;
}

// Swaps the panel's content for the given stack. The first call creates the scroll view inside
// frameLayer, which must exist by then; later calls reset that same view to the new height.
void KVZoneSpiceHallBase::showInfoStack(KVELinearLayer* stack)
{
    const int height = stack->getTotalHeight();
    const sg::SGPoint viewPosition = infoPosition;
    const sg::SGSize view(infoSize.width + 50, infoSize.height - 30);
    if (infoContent == nullptr) {
        infoContent = sg::SGLayer::create();
    }
    infoContent->removeAllChildrenWithCleanup(true);
    // The stack's origin goes to the top edge of the content, whose height is the stack's total: a
    // stack 900 high sits at y 900.
    stack->setPosition(sg::SGPoint(0, height));
    infoContent->addChild(stack);
    infoContent->setContentSize(sg::SGSize(infoSize.width, height));
    setHasScrollView(false);
    if (!infoBuilt) {
        createScrollView(infoContent, viewPosition, frameLayer, view, sg::SGSize(infoSize.width, height));
        infoBuilt = true;
    } else {
        resetScrollView(infoContent, viewPosition, view, sg::SGSize(infoSize.width, height));
    }
    if (getScrollView() != nullptr) {
        // Lifts the view above the frame pieces, which lie at 0, and the close button at 5.
        getScrollView()->setZOrder(10);
        scrollController->setDetailView(static_cast<sg::extension::SGScrollView*>(getScrollView()));
    }
    scrollInfoUnder();
}

void KVZoneSpiceHallBase::scrollInfoUnder()
{
    // Does nothing until the frame, the hover layer and the controller are all there.
    if (infoFrame == nullptr || hoverLayer == nullptr || scrollController == nullptr) {
        return;
    }
    // Registered again after the info's lines: the first trigger under the
    // pointer wins, and a line must win over its frame. The scroll box is
    // the only box of tag 1 here.
    hoverLayer->removeHoversWithTag(1);
    hoverLayer->addHover(infoFrame, KVHoverScroll::create(scrollController));
}

// Builds the strip with the price and the pay button and returns it unattached, so the caller has
// to place it. It also sets costLabel, the label a screen's cost update writes to. The button
// pointer is optional, and a null action leaves the button without a target.
sg::SGNode* KVZoneSpiceHallBase::buildPriceHolder(sg::SEL_MenuHandler action, sg::SGMenuItemSprite** button)
{
    const float w = infoSize.width;
    sg::extension::SGScale9Sprite* holder =
        hallFramePiece("ui_exchange_purchase_holder.png", sg::SGRect(125, 25, 5, 10), sg::SGPoint(0, 0),
                       sg::SGPoint(0, 0), sg::SGSize(w + 20, 0), true);
    // Without the holder picture a plain node of fixed height 60 takes its place, so the price and
    // the button still have a parent.
    sg::SGNode* node = holder != nullptr ? static_cast<sg::SGNode*>(holder) : sg::SGNode::create();
    if (holder == nullptr) {
        node->setContentSize(sg::SGSize(w + 20, 60));
    }
    costLabel = createLabel("$0", 0, kCostLabelTag, "fonts/font_kv2_yellow.fnt");
    if (costLabel != nullptr) {
        // Anchored at its right edge, so a longer price grows to the left, away from the button.
        costLabel->setAnchorPoint(sg::SGPoint(1, 0.5f));
        costLabel->setPosition(sg::SGPoint(w + 20 - 168, 34));
        node->addChild(costLabel);
    }
    // Drawn off until the screen's own rule turns it on: a Pay that reads as
    // ready must do something when pressed.
    sg::SGMenuItemSprite* pay = createButton("btn_pay", action != nullptr ? this : nullptr, action, -1, false);
    sg::SGMenu* menu = sg::SGMenu::create(pay, nullptr);
    menu->alignItemsHorizontallyWithPadding(15);
    menu->setTouchPriority(kHallTablePriority);
    menu->setPosition(sg::SGPoint(w - 57, 30));
    node->addChild(menu);
    if (button != nullptr) {
        *button = pay;
    }
    return node;
}

// Crew types 1 and 2 have fixed titles whatever their job; any other type shows its job's name, or
// nothing without a data database. The member must not be null.
std::string KVZoneSpiceHallBase::rankText(KVEGameCharacterModel* member)
{
    if (member->getCrewTypeId() == 1) {
        return "Captain";
    }
    if (member->getCrewTypeId() == 2) {
        return "Officer";
    }
    CCGDataDb* data = getDataDb();
    return data != nullptr ? data->readJobConfigName(member->getJobType(), false) : std::string();
}

// Fills one row, reusing a cell the table has released where there is one. Fixed parts are made
// once and found again by tag; every text, the job picture and the marks are set on each call,
// because a reused cell still shows another member. What value, amount and note mean is up to the
// calling screen.
sg::extension::SGTableViewCell* KVZoneSpiceHallBase::crewCell(sg::extension::SGTableView* table,
                                                              KVEGameCharacterModel* member, const std::string& value,
                                                              const std::string& amount, const std::string& note)
{
    CCGDataDb* data = getDataDb();
    const std::string icon = data != nullptr ? data->readJobConfigIcon(member->getJobType()) : std::string();
    const int valueX = (cellWidth - 520) / 2 + 400;
    sg::extension::SGTableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        cell = KVZoneSpiceHallBaseCell::create();
        if (sg::extension::SGScale9Sprite* back = createSplitRowBackground(cellWidth, cellHeight + 6)) {
            cell->addChild(back);
        }
        // Both boxes are placed on the same spot and stay in the cell; the member's mark decides
        // at the end which one is visible.
        const auto mark = [&](const char* frame, int tag) {
            if (sg::SGSprite* box = sg::SGSprite::createWithSpriteFrameName(frame)) {
                box->setAnchorPoint(sg::SGPoint(0, 0.5f));
                box->setPosition(sg::SGPoint(6, cellHeight / 2 - 5));
                box->setScale(0.8f);
                box->setTag(tag);
                cell->addChild(box);
            }
        };
        mark("btn_option_checked_normal.png", kCheckedTag);
        mark("btn_option_unchecked_normal.png", kUncheckedTag);
        if (sg::SGSprite* job = sg::SGSprite::createWithSpriteFrameName(icon.c_str())) {
            job->setPosition(sg::SGPoint(90, cellHeight / 2 - 5));
            job->setScale(0.8f);
            job->setTag(kJobIconTag);
            cell->addChild(job);
        }
        const auto label = [&](const char* font, int tag, sg::SGPoint at, sg::SGPoint anchor) {
            if (sg::SGLabelBMFont* l = createLabel("", 0, tag, font)) {
                l->setAnchorPoint(anchor);
                l->setPosition(at);
                cell->addChild(l);
            }
        };
        label(kTitleFont, kNameTag, sg::SGPoint(126, 36), sg::SGPoint(0, 0));
        label(kOptionTitleFont, kRankTag, sg::SGPoint(134, 10), sg::SGPoint(0, 0));
        label(kSmallWhiteFont, kValueTag, sg::SGPoint(valueX, 36), sg::SGPoint(0.5f, 0));
        label(kSmallBlueFont, kAmountTag, sg::SGPoint(cellWidth - 60, cellHeight / 2), sg::SGPoint(0.5f, 0.5f));
        label(kYellowFont, kNoteTag, sg::SGPoint(valueX, 4), sg::SGPoint(0.5f, 0));
    } else if (auto* job = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kJobIconTag))) {
        setSpriteImage(job, icon.c_str(), true);
    }
    // The name ends before the first column's rule, and the note under the
    // figure stands between the rules either side of it; a text its face
    // would run across a rule takes a narrower one.
    constexpr float kClear = 2.0f + 2.0f;  // half a rule and a gap
    // Names start at 126, so a first rule at 440 leaves 440 - 4 - 126 = 310 for them.
    const float nameRoom = ruleX[0] - kClear - 126.0f;
    // The note is centred on valueX, so its room is twice the distance to the nearest limit,
    // starting with the row's right edge. With a row 918 wide, valueX is 599; rules at 440, 638
    // and 836 are 159, 39 and 237 away, so 39 wins and the note gets 2 * (39 - 4) = 70.
    float noteHalf = static_cast<float>(cellWidth) - static_cast<float>(valueX);
    for (float rule : ruleX) {
        noteHalf = std::min(noteHalf, std::abs(rule - static_cast<float>(valueX)));
    }
    // The font is passed on every write, even for texts with one fixed face, since a reused label
    // may still carry the narrower face chosen for an earlier row.
    const auto write = [cell](int tag, const std::string& text, const char* font) {
        return rewriteInFace(dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag)), text, font);
    };
    const std::string& name = member->getDisplayName();
    write(kNameTag, name,
          textfit::fittingFont(
              name, {kTitleFont, textfit::kNarrowNameFont, textfit::kNarrowestNameFont, kNarrowestHallNameFont}, 0,
              {nameRoom}));
    write(kRankTag, rankText(member), kOptionTitleFont);
    write(kValueTag, value, kSmallWhiteFont);
    write(kAmountTag, amount, kSmallBlueFont);
    const float noteRoom = 2.0f * (noteHalf - kClear);
    write(kNoteTag, note, textfit::fittingFont(note, {kYellowFont, kNarrowNoteFont, kNarrowestNoteFont}, 0, {noteRoom}));
    if (sg::SGNode* on = cell->getChildByTag(kCheckedTag)) {
        on->setVisible(member->isChecked());
    }
    if (sg::SGNode* off = cell->getChildByTag(kUncheckedTag)) {
        off->setVisible(!member->isChecked());
    }
    return cell;
}

// ---- Closing ----

void KVZoneSpiceHallBase::closeService()
{
    // The screen does not remove itself; it only tells the zone, which is also where the back key
    // and the close button end up.
    if (zoneDelegate != nullptr) {
        zoneDelegate->onServiceClosed();
    }
}

void KVZoneSpiceHallBase::onCloseButton(sg::SGObject*)
{
    playSoundEffect(kClickSound, false);
    closeService();
}

void KVZoneSpiceHallBase::showNotice(std::string text)
{
    // The copy is taken first because the next line moves the text away.
    noticeText = text;
    KVLayer::showNotice(std::move(text));
}

// ---- Table plumbing ----

sg::SGSize KVZoneSpiceHallBase::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(static_cast<float>(cellWidth), static_cast<float>(cellHeight));
}

unsigned int KVZoneSpiceHallBase::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    // A negative count is cut to 0 before the conversion, as -1 would otherwise turn into a huge
    // unsigned number of rows.
    return static_cast<unsigned int>(std::max(0, rowCount));
}

void KVZoneSpiceHallBase::tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell* cell)
{
    if (cell != nullptr) {
        toggleRow(static_cast<int>(cell->getIdx()));
    }
}

void KVZoneSpiceHallBase::tableCellHoverBegan(sg::extension::SGTableView*, sg::extension::SGTableViewCell*,
                                              const sg::SGPoint&)
{
    // Mode 0 gives the scroll keys to the list. Leaving a row sets the same mode, so the list
    // keeps the keys until something else changes it.
    scrollController->setMode(0);
}

void KVZoneSpiceHallBase::tableCellHoverEnded(sg::extension::SGTableView*, sg::extension::SGTableViewCell*)
{
    scrollController->setMode(0);
}

// The sound answers any touch on a valid row, even where canToggle refuses the change. The mark is
// flipped before the cost is worked out, and the reload comes last because the boxes are drawn
// only when a cell is filled.
void KVZoneSpiceHallBase::toggleRow(int index)
{
    KVEGameCharacterModel* member = crewAt(index);
    if (member == nullptr) {
        return;
    }
    playSoundEffect(kRowSound, false);
    if (canToggle(member)) {
        member->setChecked(!member->isChecked());
    }
    updateCostLine();
    reloadKeepingOffset();
}

// Flips each row on its own instead of setting all alike: marked, unmarked, marked becomes
// unmarked, marked, unmarked. Rows that canToggle refuses keep their mark, and the cost and the
// table are updated once, after the loop.
void KVZoneSpiceHallBase::toggleAllMarks(sg::SGObject*)
{
    for (int i = 0; i < rowCount; ++i) {
        KVEGameCharacterModel* member = crewAt(i);
        if (member != nullptr && canToggle(member)) {
            member->setChecked(!member->isChecked());
        }
    }
    updateCostLine();
    reloadKeepingOffset();
}

// ---- Keys ----

void KVZoneSpiceHallBase::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
}

// Keys are switched off as soon as the screen starts to leave, so that a key pressed during the
// transition no longer scrolls or closes it; onEnterTransitionDidFinish switches them on again.
void KVZoneSpiceHallBase::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}

void KVZoneSpiceHallBase::keyBackClicked() { closeService(); }

void KVZoneSpiceHallBase::keyReleased(int keyCode)
{
    if (keyCode == kPageUpKey || keyCode == kPageDownKey || keyCode == kWheelUpKey || keyCode == kWheelDownKey) {
        if (scrollController != nullptr) {
            scrollController->handleKey(keyCode);
        }
    }
}

// ---- The running game ----

KVMapShipSprite* KVZoneSpiceHallBase::shipFigure()
{
    KVRegionMap* map = getRegionMap();
    return map != nullptr ? map->getShipFigure() : nullptr;
}

// An absent map, ship figure or crew gives an empty list. The pointers are borrowed from the
// ship's crew and not retained, so use them at once and do not keep them across a change of crew.
std::vector<KVEGameCharacterModel*> KVZoneSpiceHallBase::crewMembers()
{
    std::vector<KVEGameCharacterModel*> members;
    KVMapShipSprite* figure = shipFigure();
    sg::SGDictionary* crew = figure != nullptr ? figure->getCrew() : nullptr;
    for (sg::SGDictElement* e = crew != nullptr ? crew->firstElement() : nullptr; e != nullptr; e = e->next()) {
        if (auto* member = dynamic_cast<KVEGameCharacterModel*>(e->getObject())) {
            members.push_back(member);
        }
    }
    return members;
}

KVTurnProcessor* KVZoneSpiceHallBase::turnProcessor()
{
    KVRegionMap* map = getRegionMap();
    return map != nullptr ? map->getTurnProcessor() : nullptr;
}

int KVZoneSpiceHallBase::currentTurn()
{
    KV2GameDataModel* data = getGameData();
    // Without game data this gives 0, as currentMoney does, so callers cannot tell that case from
    // a real 0.
    return data != nullptr ? data->getTurn() : 0;
}

int KVZoneSpiceHallBase::currentMoney()
{
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getMoney() : 0;
}

void KVZoneSpiceHallBase::setDispatchTouches(bool on)
{
    if (sg::SGTouchDispatcher* touches = sg::SGDirector::sharedDirector()->getTouchDispatcher()) {
        touches->setDispatchEvents(on);
    }
}

// Runs op under a named savepoint and reports whether it went through. Op must signal failure by
// throwing something derived from std::exception: that is what gets logged, told to the player and
// turned into false. Without a database or game data it returns false at once, with op not run and
// no notice shown.
bool KVZoneSpiceHallBase::runHallAction(const char* name, const std::function<void()>& op)
{
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* data = getGameData();
    if (db == nullptr || data == nullptr) {
        return false;
    }
    // Touches are held back while op runs, so a second press cannot start another action in the
    // middle of it; they come back after success and after a caught failure alike.
    setDispatchTouches(false);
    bool done = true;
    try {
        gamedb::runUnderSavepoint(*db->getDb(), name, op);
    } catch (const std::exception& error) {
        done = false;
        sg::SGLog("The spice hall's %s failed and was undone: %s", name, error.what());
        playSoundEffect(kRefusalSound, false);
        tellRefusal("That could not be done and was called off.", error);
    }
    setDispatchTouches(true);
    return done;
}

// Reads the game data and the database without checking them, so call it from an op given to
// runHallAction, which has checked both. An exception from a write then ends up in that method's
// handler.
void KVZoneSpiceHallBase::chargeAndWrite(int cost, int turns, bool zoneState)
{
    KV2GameDataModel* data = getGameData();
    CCGGameDb* db = getGameDb();
    // Neither side can go below zero: 100 with a cost of 250 leaves 0, and a cost of -20 charges
    // nothing. Whether the player can afford the cost must be settled before this.
    data->setMoney(std::max(0, data->getMoney() - std::max(0, cost)));
    // The result is held at the lowest turn: turn 20 plus 1 is stored as 35, turn 50 plus 1 as 51.
    data->setTurn(std::max(kHallLowestTurn, data->getTurn() + turns));
    db->updateGameData(data);
    // The zone's state is written only when the caller asks for it and the zone has one.
    if (zoneState && zoneDelegate != nullptr && zoneDelegate->getZoneState() != nullptr) {
        gamedb::updateGameZoneState(*db, zoneDelegate->getZoneState());
    }
}

// Meant for after a successful action: the save transaction is committed first, then the crew's
// condition and the ship's totals are brought up to date with the new state.
void KVZoneSpiceHallBase::refreshAfterAction()
{
    if (KVRegionMap* map = getRegionMap()) {
        map->commitSaveTransaction();
    }
    if (KVTurnProcessor* turns = turnProcessor()) {
        turns->refreshCrewCondition();
        turns->refreshShipCrewTotals();
    }
}

sg::SGMenuItemSprite* KVZoneSpiceHallBase::createCloseButton()
{
    return createButton("btn_closemodal", this, menu_selector(KVZoneSpiceHallBase::onCloseButton));
}
