/*
 * Shows recent events as a column of rows, and the full log as a scrolling table, both fed from
 * the event store held by the region map. addEvent numbers an entry and files it; refresh then
 * rebuilds the rows if something changed, trims them to maxRows and slides in the entries still
 * waiting in incomingEvents. The store's recent events and eventRows are parallel arrays whose
 * oldest element is last, and they have to be shortened together. A row's tag is its entry's id,
 * which is how its hovers are found again when the row goes.
 */
#include "hud/KVHudEventList.h"

#include <algorithm>
#include <cstdio>

#include "actions/SGMoveBy.h"
#include "base/SGArray.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVERetainedMember.h"
#include "models/story/KVEShipsLogModel.h"
#include "rules/KVEffectLines.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHoverEvent.h"
#include "ui/KVHoverLateBindGenericArray.h"

namespace {
constexpr const char* kEventDefaultIcon = "icon_event_travel_good.png";
constexpr const char* kEventTitleFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kEventTextFont = "fonts/kv2_body_small_blue.fnt";
constexpr std::size_t kEventTitleLimit = 80;

// Builds the frame name from the skill and a suffix: skill 7 with "_fail" gives
// "icon_event_skill_pilot_fail.png". A skill outside the switch gets the default icon and the
// suffix is ignored.
std::string eventSkillIcon(int skillId, const char* suffix)
{
    const char* name = nullptr;
    switch (skillId) {
    case 5: name = "tactics"; break;
    case 7: name = "pilot"; break;
    case 8: name = "shipops"; break;
    case 10: name = "repair"; break;
    case 11: name = "electronics"; break;
    case 12: name = "navigation"; break;
    case 13: name = "doctor"; break;
    case 14: name = "command"; break;
    case 16: name = "intimidate"; break;
    default: return kEventDefaultIcon;
    }
    return std::string("icon_event_skill_") + name + suffix + ".png";
}

bool eventFrameExists(const std::string& name)
{
    return sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str()) != nullptr;
}
}  // namespace

KVHudEventListCell* KVHudEventListCell::create()
{
    auto* cell = new KVHudEventListCell();
    if (cell->init()) {
        cell->autorelease();
        return cell;
    }
    // Only a cell that passed init is autoreleased, so a failed one has to be deleted here.
    delete cell;
    return nullptr;
}

KVHudEventList* KVHudEventList::create(KVRegionMap* regionMap)
{
    auto* list = new KVHudEventList();
    if (list->initWithRegionMap(regionMap)) {
        list->autorelease();
        return list;
    }
    delete list;
    return nullptr;
}

// Lets go of the entries and arrays set through retainMember. The row, panel and hover layer
// pointers need nothing here, since those nodes are children of this layer.
KVHudEventList::~KVHudEventList()
{
    retainMember(pinnedEntry, static_cast<KVEShipsLogModel*>(nullptr));
    retainMember(secondPinnedEntry, static_cast<KVEShipsLogModel*>(nullptr));
    retainMember(eventRows, static_cast<sg::SGArray*>(nullptr));
    retainMember(incomingEvents, static_cast<sg::SGArray*>(nullptr));
}

bool KVHudEventList::initWithRegionMap(KVRegionMap* regionMap)
{
    // The null test comes first, so nothing is initialised without a region map. The base init has
    // to succeed before the children below are added.
    if (regionMap == nullptr || !KVLayer::init()) {
        return false;
    }
    setGameDb(regionMap->getGameDb());
    setCoreDb(regionMap->getCoreDb());
    setActiveGame(regionMap->getActiveGame());
    setGameData(regionMap->getGameData());
    setRegionMap(regionMap);
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    screenWidth = win.width;
    screenHeight = win.height;
    hoverLayer = KV2HoverLayer::create();
    if (hoverLayer != nullptr) {
        // The high z order keeps hovers above the rows and above the log table, which showLogTable
        // adds at 100 and 101.
        addChild(hoverLayer, 1000);
    }
    cellWidth = kRowWidth;
    cellHeight = kRowHeight;
    panelBackground = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg12.png");
    if (panelBackground != nullptr) {
        panelBackground->setContentSize(sg::SGSize(kPanelWidth, kPanelHeight));
        // Anchored at its bottom right corner, so the position below states where the right edge
        // stands, whatever the panel's width.
        panelBackground->setAnchorPoint(sg::SGPoint(1.0f, 0.0f));
        panelBackground->setPosition(sg::SGPoint(screenWidth + kPanelPastEdge, kPanelBottom));
        panelBackground->setVisible(false);  // until a refresh shows rows
        addChild(panelBackground);
    }
    // Pinned rows count towards this limit as well as events.
    maxRows = 7;
    retainMember(eventRows, sg::SGArray::create());
    retainMember(incomingEvents, sg::SGArray::create());
    return true;
}

// The store belongs to the region map, so this may be called only after initWithRegionMap has set
// the map.
KVHudEventStore& KVHudEventList::store() { return getRegionMap()->hudEvents(); }

// Stores the entry without numbering it or marking the list dirty. Its row appears at the next
// refresh that rebuilds, so call this before setPinnedEntry or set dirty as well.
void KVHudEventList::setSecondPinnedEntry(KVEShipsLogModel* entry)
{
    retainMember(secondPinnedEntry, entry);
}

void KVHudEventList::addEvent(KVEShipsLogModel* entry, bool immediate)
{
    if (entry == nullptr) {
        return;
    }
    KVHudEventStore& events = store();
    // The id has to be set before the entry is shown: refresh compares ids to detect change, and
    // buildEventRow uses the id as the row's tag.
    entry->setId(events.takeEventId());
    events.eventLog()->addObject(entry);
    if (events.eventLog()->count() > static_cast<unsigned int>(KVHudEventStore::kLogLimit)) {
        // The log is kept oldest first, the reverse of the recent events, so index 0 is the one to
        // drop. One removal is enough because one entry was added.
        events.eventLog()->removeObjectAtIndex(0);
    }
    // An immediate entry goes to the recent events only and appears without a slide. A deferred
    // one on the region map waits in incomingEvents alone until refresh moves it over. A deferred
    // one elsewhere goes into both, and refresh then draws it from the recent events and empties
    // incomingEvents.
    if (immediate || !hostIsRegionMap) {
        events.recentEvents()->insertObject(entry, 0);
    }
    if (!immediate) {
        incomingEvents->addObject(entry);
    }
}

// Null is accepted and removes the pin. A new pin takes a fresh id, so its row and hover get a tag
// of their own, and the list is redrawn at once.
void KVHudEventList::setPinnedEntry(KVEShipsLogModel* entry)
{
    if (entry != nullptr) {
        entry->setId(store().takeEventId());
    }
    retainMember(pinnedEntry, entry);
    dirty = true;
    refresh();
}

// Forgets both pins but leaves their rows on screen until the next refresh rebuilds the list.
void KVHudEventList::clearPinnedEntry()
{
    retainMember(pinnedEntry, static_cast<KVEShipsLogModel*>(nullptr));
    retainMember(secondPinnedEntry, static_cast<KVEShipsLogModel*>(nullptr));
    dirty = true;
}

// Empties the rows and then the store. The pinned entries are kept, so the closing refresh draws
// their rows again.
void KVHudEventList::clearEvents()
{
    resetEvents();
    store().reset();
    dirty = true;
    refresh();
}

// Clears the rows, the recent events and the waiting entries. The event log and the pinned entries
// stay, so a later refresh brings the pins back.
void KVHudEventList::resetEvents()
{
    // The hover layer and the panel stay: only the rows go.
    for (sg::SGNode* row : {pinnedRow, secondPinnedRow}) {
        removeRow(row);
    }
    pinnedRow = nullptr;
    secondPinnedRow = nullptr;
    while (eventRows->count() > 0) {
        removeRow(static_cast<sg::SGNode*>(eventRows->lastObject()));
        eventRows->removeLastObject();
    }
    store().recentEvents()->removeAllObjects();
    incomingEvents->removeAllObjects();
    shownRowCount = 0;
    dirty = true;
}

// Takes a row off the screen together with its hovers. Null is ignored, which lets callers pass
// pinnedRow and secondPinnedRow unchecked.
void KVHudEventList::removeRow(sg::SGNode* row)
{
    if (row == nullptr) {
        return;
    }
    if (hoverLayer != nullptr) {
        // Done before the row is removed, because the tag is read from the row and it may not
        // outlive its removal from the layer.
        hoverLayer->removeHoversWithTag(row->getTag());
    }
    removeChild(row, true);
}

// Removes the last element of both parallel arrays, which is the oldest event and its row.
// Shortening just one would pair the remaining rows with the wrong events. Each array is checked
// separately because their counts can differ.
void KVHudEventList::dropOldestRow()
{
    sg::SGArray* recent = store().recentEvents();
    if (recent->count() > 0) {
        recent->removeLastObject();
    }
    if (eventRows->count() > 0) {
        removeRow(static_cast<sg::SGNode*>(eventRows->lastObject()));
        eventRows->removeLastObject();
    }
}

// Slots count upwards from the bottom: slot 0 stands at y 106 and slot 3 at 106 + 3 * 52 = 262. On
// a 1920 wide screen full rows begin at x 1408 and compact ones at 1860.
sg::SGPoint KVHudEventList::slotPosition(int slot) const
{
    const float offset = compact ? kCompactRowsFromEdge : 512.0f;
    return sg::SGPoint(screenWidth - offset, static_cast<float>(kFirstSlotY + kSlotStep * slot));
}

void KVHudEventList::addHoveredRow(sg::SGNode* row, KVEShipsLogModel* entry)
{
    if (hoverLayer != nullptr) {
        if (KVHoverEvent* hover = KVHoverEvent::create(entry, getRegionMap())) {
            hoverLayer->addHover(row, hover);
        }
    }
    addChild(row);
}

// Works in three stages: a full rebuild if dirty, a trim to maxRows, then the slide-in of waiting
// entries. The rebuild has to come first, because the slide moves the existing rows relative to
// where they stand.
void KVHudEventList::refresh()
{
    KVHudEventStore& events = store();
    sg::SGArray* recent = events.recentEvents();
    if (panelBackground != nullptr) {
        panelBackground->setPosition(
            sg::SGPoint(screenWidth + (compact ? kCompactPanelPastEdge : kPanelPastEdge), kPanelBottom));
    }
    // The store is shared between screens, so another list may have added events since this one
    // last drew. A different newest id reveals that and forces a rebuild.
    if (recent->count() > 0 && static_cast<KVEShipsLogModel*>(recent->objectAtIndex(0))->getId() != lastShownEventId) {
        dirty = true;
    }
    if (dirty) {
        removeRow(pinnedRow);
        removeRow(secondPinnedRow);
        pinnedRow = nullptr;
        secondPinnedRow = nullptr;
        for (unsigned int i = 0; i < eventRows->count(); ++i) {
            removeRow(static_cast<sg::SGNode*>(eventRows->objectAtIndex(i)));
        }
        eventRows->removeAllObjects();
        int slot = 0;
        // Slots are handed out from the bottom: the pins first, then the recent events from newest
        // to oldest. With one pin and two events, the pin stands at y 106, the newer event at 158
        // and the older at 210.
        if (pinnedEntry != nullptr) {
            sg::SGNode* row = buildEventRow(pinnedEntry, false);
            row->setPosition(slotPosition(slot++));
            if (hoverLayer != nullptr) {
                const int scope = pinnedEntry->getSubjectKind();
                const int type = pinnedEntry->getSubjectValue();
                // The subject kind selects the table of rumour lines: 1 zone, 2 planet, anything
                // else quadrant.
                sg::SGArray* lines = scope == 1   ? zoneRumorPropertyLines(type)
                                     : scope == 2 ? planetRumorPropertyLines(type)
                                                  : quadrantRumorPropertyLines(type);
                // The hover is given the row's tag, the same value removeRow uses to take it away.
                if (auto* hover = KVHoverLateBindGenericArray::create(lines, row->getTag(), pinnedEntry->getLogEntry(),
                                                                      pinnedEntry->getDetailText(), "")) {
                    hoverLayer->addHover(row, hover);
                }
            }
            addChild(row);
            pinnedRow = row;
        }
        if (secondPinnedEntry != nullptr) {
            sg::SGNode* row = buildEventRow(secondPinnedEntry, false);
            row->setPosition(slotPosition(slot++));
            addChild(row);
            secondPinnedRow = row;
        }
        for (unsigned int i = 0; i < recent->count(); ++i) {
            auto* entry = static_cast<KVEShipsLogModel*>(recent->objectAtIndex(i));
            sg::SGNode* row = buildEventRow(entry, false);
            row->setPosition(slotPosition(slot++));
            // Appended in the order of the recent events, which keeps the two arrays parallel for
            // dropOldestRow.
            eventRows->addObject(row);
            addHoveredRow(row, entry);
        }
        if (recent->count() > 0) {
            lastShownEventId = static_cast<KVEShipsLogModel*>(recent->objectAtIndex(0))->getId();
        }
        // Off the region map, addEvent has already put these entries among the recent events drawn
        // above; left here they would be drawn a second time by the slide-in.
        if (!hostIsRegionMap) {
            incomingEvents->removeAllObjects();
        }
        shownRowCount = slot;
        dirty = false;
    }
    // Pins are never dropped to make room, only events: with maxRows 7 and one pin, six events
    // remain.
    const int pinned = (pinnedEntry != nullptr ? 1 : 0) + (secondPinnedEntry != nullptr ? 1 : 0);
    while (pinned + static_cast<int>(recent->count()) > maxRows) {
        dropOldestRow();
    }
    if (incomingEvents->count() == 0) {
        showBackgroundWithRows();
        return;
    }
    // The slide takes half the time when the region map runs at double speed; other hosts always
    // use 0.2.
    const float slide = hostIsRegionMap && getRegionMap()->isMapSpeedDouble() ? 0.1f : 0.2f;
    // Rows already shown move up one slot for each waiting entry, so two entries lift them by 104
    // and free the two slots just above the pins.
    const float lift = static_cast<float>(kSlotStep * static_cast<int>(incomingEvents->count()));
    for (unsigned int i = 0; i < eventRows->count(); ++i) {
        static_cast<sg::SGNode*>(eventRows->objectAtIndex(i))
            ->runAction(sg::SGMoveBy::create(slide, sg::SGPoint(0.0f, lift)));
    }
    // After a single event has slid in, this matches the newest recent id, so the next refresh
    // does not rebuild the list for it.
    lastShownEventId = static_cast<KVEShipsLogModel*>(incomingEvents->objectAtIndex(0))->getId();
    int slot = pinned;
    for (unsigned int i = 0; i < incomingEvents->count(); ++i) {
        auto* entry = static_cast<KVEShipsLogModel*>(incomingEvents->objectAtIndex(i));
        if (hostIsRegionMap) {
            // Filed before the trim below, because dropOldestRow shortens the recent events along
            // with the rows.
            recent->insertObject(entry, 0);
        }
        sg::SGNode* row = buildEventRow(entry, false);
        row->setPosition(slotPosition(slot++));
        addHoveredRow(row, entry);
        eventRows->insertObject(row, 0);
        // Trimmed after each insertion. With one pin, maxRows 7 and six event rows, the new row
        // makes eight in all, so the oldest row at the top goes.
        while (pinned + static_cast<int>(eventRows->count()) > maxRows) {
            dropOldestRow();
        }
    }
    // Emptied once shown, or the next refresh would slide the same entries in again.
    incomingEvents->removeAllObjects();
    showBackgroundWithRows();
}

// A list with no rows shows no empty panel over the screen behind it.
void KVHudEventList::showBackgroundWithRows()
{
    if (panelBackground != nullptr) {
        panelBackground->setVisible(pinnedRow != nullptr || secondPinnedRow != nullptr || eventRows->count() > 0);
    }
}

// Starts from the default icon and fonts, and each entry type overrides only what differs, so an
// unlisted type keeps all three defaults.
KVHudEventList::RowLook KVHudEventList::rowLook(const KVEShipsLogModel* entry)
{
    RowLook look{kEventDefaultIcon, kEventTitleFont, kEventTextFont};
    const std::string own = entry->getIconName();
    switch (entry->getEntryTypeId()) {
    case 1:
    case 6:
    case 10:
    case 32: look.icon = "icon_event_travel_warning.png"; break;
    case 2: look.icon = "icon_event_mission_fail.png"; break;
    case 3:
    case 4: look.icon = "icon_event_mission_success.png"; break;
    // These types may bring their own icon; without one they keep the default.
    case 8:
    case 36:
    case 37:
        if (!own.empty()) {
            look.icon = own;
        }
        break;
    case 9: look.icon = "icon_event_levelup.png"; break;
    case 16: look.icon = "icon_event_trait.png"; break;
    case 17: look.icon = "icon_event_trait_bad.png"; break;
    case 18:
        look.icon = own.empty() ? "icon_event_travel_rumor.png" : own;
        look.titleFont = "fonts/font_kv2_yellow.fnt";
        break;
    case 22:
    case 25: look.icon = eventSkillIcon(entry->getSkillId(), ""); break;
    case 24:
    case 27:
        // Failed skill entries differ twice: the "_fail" icon and the red text font. A skill
        // without an icon of its own still gets the red text.
        look.icon = eventSkillIcon(entry->getSkillId(), "_fail");
        look.textFont = "fonts/font_body_red.fnt";
        break;
    case 23:
    case 26: look.icon = own; break;
    case 33: look.icon = "icon_event_conflict_tradeban.png"; break;
    case 34: look.icon = "icon_event_refuel.png"; break;
    case 35: look.icon = "icon_event_trait_mutate.png"; break;
    case 38: look.icon = "icon_event_skill_repair.png"; break;
    case 39: look.icon = "icon_event_rtg.png"; break;
    default: break;
    }
    return look;
}

// The letters are added in a fixed order, because the result has to equal the name of a sprite
// frame. Component damage gives S when negative and R when positive, never both. Crew hits 2,
// component damage -5 and extra fuel 1 give "icon_event_HSF.png"; no effects at all give
// "icon_event_.png".
std::string KVHudEventList::badgeFrameName(const KVEShipsLogModel* entry)
{
    std::string name = "icon_event_";
    if (entry->getCrewHits() > 0) {
        name += 'H';
    }
    if (entry->getComponentDamage() < 0) {
        name += 'S';
    } else if (entry->getComponentDamage() > 0) {
        name += 'R';
    }
    if (entry->getMoraleHits() > 0) {
        name += 'M';
    }
    if (entry->getExtraFuelCost() > 0) {
        name += 'F';
    }
    if (entry->getCrewGainedXp() > 0) {
        name += 'X';
    }
    return name + ".png";
}

bool KVHudEventList::hasEffects(const KVEShipsLogModel* entry)
{
    // Any non-zero value counts here, negative ones included, while badgeFrameName adds most of
    // its letters only for values above 0.
    return entry->getCrewHits() != 0 || entry->getMoraleHits() != 0 || entry->getComponentDamage() != 0 ||
           entry->getExtraFuelCost() != 0 || entry->getCrewGainedXp() != 0;
}

// Builds an unpositioned row that the caller has to place and add. Table rows are always full
// width, even when the list is compact, and get their tag from tableCellAtIndex instead of the
// entry's id.
sg::SGNode* KVHudEventList::buildEventRow(KVEShipsLogModel* entry, bool forTable)
{
    const int width = (compact && !forTable) ? kCompactRowWidth : kRowWidth;
    sg::SGNode* row = sg::SGNode::create();
    if (!forTable) {
        row->setTag(entry->getId());
    }
    row->setContentSize(sg::SGSize(static_cast<float>(width - 20), static_cast<float>(kRowHeight)));
    // The sign carries the compact choice into fillRow: a compact row passes -73, a full one 525.
    fillRow(row, entry, (compact && !forTable) ? -width : width);
    return row;
}

// A negative width marks the compact row: the icon only.
void KVHudEventList::fillRow(sg::SGNode* row, KVEShipsLogModel* entry, int width)
{
    const bool iconOnly = width < 0;
    const float w = static_cast<float>(iconOnly ? -width : width);
    const RowLook look = rowLook(entry);
    if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(look.icon.c_str())) {
        const float height = icon->getContentSize().height;
        // Only taller icons are scaled, down to the row's height: one 80 high gets 0.625. Smaller
        // ones keep their size.
        if (height > static_cast<float>(kRowHeight)) {
            icon->setScale(static_cast<float>(kRowHeight) / height);
        }
        icon->setAnchorPoint(sg::SGPoint(1.0f, 0.5f));
        // The right edge of the icon stands at x 502 in a full row and 50 in a compact one.
        icon->setPosition(sg::SGPoint(w - 23.0f, 25.0f));
        row->addChild(icon, 0, kIconTag);
    }
    if (iconOnly) {
        return;
    }
    std::string title = entry->getLogEntry();
    if (title.size() > kEventTitleLimit) {
        title.resize(kEventTitleLimit);
    }
    // Stays 0 if the text label cannot be made, which puts the badge where the text would have
    // ended.
    float textWidth = 0.0f;
    if (sg::SGLabelBMFont* label = createLabel(title.c_str(), w - 82.0f, kTitleTag, look.titleFont.c_str())) {
        label->setScale(0.96f);
        label->setAnchorPoint(sg::SGPoint(1.0f, 1.0f));
        label->setPosition(sg::SGPoint(w - 80.0f, 47.0f));
        row->addChild(label, 2, kTitleTag);
    }
    const std::string text = entry->getHeadline();
    if (sg::SGLabelBMFont* label = createLabel(text.c_str(), 0.0f, kTextTag, look.textFont.c_str())) {
        label->setScale(0.96f);
        label->setAnchorPoint(sg::SGPoint(1.0f, 1.0f));
        label->setPosition(sg::SGPoint(w - 80.0f, 25.0f));
        label->setVisible(!text.empty());
        textWidth = label->getContentSize().width;
        row->addChild(label, 2, kTextTag);
    }
    const std::string badgeName = badgeFrameName(entry);
    const bool badgeExists = eventFrameExists(badgeName);
    // If no frame exists for this combination of letters, a known frame stands in so that the row
    // still has a badge sprite; the next check then keeps it hidden.
    sg::SGSprite* badge = sg::SGSprite::createWithSpriteFrameName(badgeExists ? badgeName.c_str() : "icon_event_X.png");
    if (badge != nullptr) {
        badge->setVisible(badgeExists && hasEffects(entry));
        badge->setAnchorPoint(sg::SGPoint(1.0f, 0.0f));
        // Places the badge 10 to the left of the text, cut to a whole point: with width 525 and
        // text 200 wide its right edge is at 525 - 280 - 10 = 235.
        badge->setPosition(sg::SGPoint(static_cast<float>(static_cast<int>(w - (textWidth + 80.0f) - 10.0f)), 0.0f));
        row->addChild(badge, 0, kBadgeTag);
    }
}

// Centres the log table on the screen, leaving 100 free above and below. The list itself is the
// table's data source and delegate, so it has to stay alive as long as the table is in use.
void KVHudEventList::showLogTable()
{
    const sg::SGSize view(525.0f, screenHeight - 200.0f);
    sg::extension::SGTableView* table = sg::extension::SGTableView::create(this, view);
    if (table == nullptr) {
        return;
    }
    table->setDirection(sg::extension::kSGScrollViewDirectionVertical);
    table->setVerticalFillOrder(sg::extension::kSGTableViewFillTopDown);
    const sg::SGPoint at(static_cast<float>(static_cast<int>((screenWidth - 525.0f) / 2.0f)), 100.0f);
    table->setPosition(at);
    table->setDelegate(this);
    addChild(table, 101);
    // Called after the direction and fill order are set, so the cells are laid out by them.
    table->reloadData();
    if (auto* panel = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table1.png")) {
        panel->setContentSize(view);
        panel->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        panel->setPosition(at);
        // One level below the table's 101, so the panel stays behind the rows although it is added
        // later.
        addChild(panel, 100);
    }
}

sg::SGSize KVHudEventList::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(static_cast<float>(cellWidth), static_cast<float>(cellHeight));
}

unsigned int KVHudEventList::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    // Counts the whole log, not just the recent events. addEvent appends to it, so cell 0 at the
    // top is the oldest entry kept.
    return store().eventLog()->count();
}

sg::extension::SGTableViewCell* KVHudEventList::tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx)
{
    auto* entry = static_cast<KVEShipsLogModel*>(store().eventLog()->objectAtIndex(idx));
    sg::extension::SGTableViewCell* cell = table->dequeueCell();
    // The table has no spare cell to hand out until some have scrolled out of view, so new ones
    // are made as needed.
    if (cell == nullptr) {
        cell = KVHudEventListCell::create();
    }
    // A reused cell takes the new entry's row whole: icon, fonts, texts and
    // badge all follow the entry.
    cell->removeChildByTag(kTableRowTag, true);
    sg::SGNode* row = buildEventRow(entry, true);
    // This tag is how the next reuse of the cell finds and removes the row.
    row->setTag(kTableRowTag);
    cell->addChild(row);
    return cell;
}
