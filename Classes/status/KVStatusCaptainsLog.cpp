/*
 * Shows the captain's log as a table of fixed-height rows on a map layer. init() reads the entries
 * from the game database once and keeps them retained, then builds the table, the tab bar and the
 * menu tray around them. The table then pulls its rows through the data source methods, which read
 * from that array and reuse cells that scrolled away. The tabs swap this screen for the awards or
 * the scores, and leaving pops the scene with a short fade.
 */
#include "status/KVStatusCaptainsLog.h"

#include "base/SGArray.h"
#include "db/gamedb/Logs.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "rules/KVLogTexts.h"
#include "rules/KVMoneyTexts.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "status/KVStatusAwardList.h"
#include "status/KVStatusRecordsTabs.h"
#include "status/KVStatusScoreList.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"

namespace {

constexpr float kLogPopFade = 0.17f;

}  // namespace

// Two-step creation: a cell whose init() fails is deleted at once and null is returned. A good one
// is autoreleased, so it lives on only if someone retains it or adds it to a node.
KVStatusCaptainsLogCell* KVStatusCaptainsLogCell::create()
{
    auto* cell = new KVStatusCaptainsLogCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

KVStatusCaptainsLog* KVStatusCaptainsLog::create(KVRegionMap* regionMap)
{
    auto* log = new KVStatusCaptainsLog();
    if (!log->init(0, regionMap)) {
        delete log;
        return nullptr;
    }
    log->autorelease();
    return log;
}

// Swapping the held array for null gives back the reference taken in init(). The cast gives the
// bare nullptr the array's pointer type.
KVStatusCaptainsLog::~KVStatusCaptainsLog() { retainMember(entries, static_cast<sg::SGArray*>(nullptr)); }

bool KVStatusCaptainsLog::init(int, KVRegionMap* map)
{
    if (!sg::SGLayer::init() || map == nullptr) {
        return false;
    }
    borrowFrom(map, map->getStaticData());
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/statusbatch.plist");
    CCGGameDb* db = getGameDb();
    // With no database, or when the read gives null, an empty array is kept instead. The entries
    // are therefore non-null after this step, and the screen shows its empty text rather than
    // failing.
    sg::SGArray* read = db != nullptr ? gamedb::readCaptainsLogs(*db) : nullptr;
    retainMember(entries, read != nullptr ? read : sg::SGArray::create());
    entryCount = static_cast<int>(entries->count());
    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    rowHeight = 60;
    // The table is moved to x = 30 further down, so taking 60 off leaves a margin of 30 on both
    // sides. On a layer 1280 wide, rows are 1220 wide and run from 30 to 1250.
    rowWidth = layerWidth - 60;

    // The whole window: the table runs from the footer up to the title.
    sg::SGSize viewSize(0.0f, 0.0f);
    tableView = createTableWindow(size, this, this, this, sg::SGSize(150, 57), sg::SGSize(150, 57),
                                  sg::SGSize(423, 57), viewSize, "CAPTAIN'S LOG");
    if (tableView == nullptr) {
        return false;
    }
    tableView->setPosition(sg::SGPoint(30, tableView->getPosition().y));
    // A node can have one parent, so the table is added here only if the helper has not placed it
    // already.
    if (tableView->getParent() == nullptr) {
        addChild(tableView, 1);
    }
    tableView->reloadData();
    // Taken after reloadData(), when the container has its position for the loaded rows. Wheel
    // scrolling uses this value as its starting point.
    listStartY = static_cast<int>(tableView->getContainer()->getPosition().y);
    if (entryCount == 0) {
        if (sg::SGLabelBMFont* empty = createLabel(kEmptyText, 3003, kEmptyTag, "fonts/kv2_font_body.fnt")) {
            empty->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            empty->setPosition(sg::SGPoint(size.width / 2, size.height / 2));
            addChild(empty, 2, kEmptyTag);
        }
    }
    // Awards and scores get a handler. The third selector is null, as this class has no method
    // that switches to itself.
    KVStatusRecordsTabs::addTabBar(this, menu_selector(KVStatusCaptainsLog::onAwardsTab),
                                   menu_selector(KVStatusCaptainsLog::onScoresTab), nullptr);
    KVStatusRecordsTabs::addMenuAndCreditTray(this, map, layerWidth, menu_selector(KVStatusCaptainsLog::onLeave),
                                              menu_selector(KVStatusCaptainsLog::onLeave),
                                              kitAction(KitAction::ReturnToOrbit));
    return true;
}

sg::SGSize KVStatusCaptainsLog::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(static_cast<float>(rowWidth), static_cast<float>(rowHeight));
}

unsigned int KVStatusCaptainsLog::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    // A negative count would turn into a huge unsigned number, so it is held at zero.
    return static_cast<unsigned>(std::max(entryCount, 0));
}

sg::extension::SGTableViewCell* KVStatusCaptainsLog::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                      unsigned int idx)
{
    // An index past the end, or an object of another type, gives a null entry. The row is then
    // built with empty texts instead of reading outside the array.
    KVECaptainsLogModel* entry = idx < entries->count()
                                     ? dynamic_cast<KVECaptainsLogModel*>(entries->objectAtIndex(idx))
                                     : nullptr;
    const std::string icon = entry != nullptr ? logEntryTypeIcon(entry->getEntryTypeId()) : "";
    const std::string date = entry != nullptr ? formatGameDate(entry->getGameTurn()) : "";
    const std::string text = entry != nullptr ? entry->getLogEntry() : "";
    const float w = static_cast<float>(rowWidth);
    const float h = static_cast<float>(rowHeight);
    auto* cell = dynamic_cast<KVStatusCaptainsLogCell*>(table->dequeueCell());
    // Without a reusable cell, the row is built in full and returned early. The parts that change
    // get a tag so a later call can find them; the background gets none, since row size stays the
    // same after init().
    if (cell == nullptr) {
        cell = KVStatusCaptainsLogCell::create();
        if (auto* back = createSplitRowBackground(rowWidth, rowHeight)) {
            back->setAnchorPoint(sg::SGPoint(0, 0));
            cell->addChild(back, 0);
        }
        if (sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(icon.c_str())) {
            sprite->setAnchorPoint(sg::SGPoint(0, 0.5f));
            sprite->setPosition(sg::SGPoint(10, h / 2));
            cell->addChild(sprite, 1, kIconTag);
        }
        if (sg::SGLabelBMFont* label = createLabel(date.c_str(), 0, kDateTag, "fonts/kv2_body_yellow.fnt")) {
            label->setAnchorPoint(sg::SGPoint(1, 0.5f));
            label->setPosition(sg::SGPoint(w - 10, h / 2));
            cell->addChild(label, 1, kDateTag);
        }
        // The text starts at x = 66 and wraps at w - 165, so it ends at w - 99 and leaves room for
        // the date. In a row 1220 wide it spans 66 to 1121, and the date ends at 1210.
        if (sg::SGLabelBMFont* label = createLabel(text.c_str(), w - 165, kTextTag, "fonts/kv2_font_body.fnt")) {
            label->setAnchorPoint(sg::SGPoint(0, 0.5f));
            label->setPosition(sg::SGPoint(66, h / 2));
            cell->addChild(label, 1, kTextTag);
        }
        return cell;
    }
    // A reused cell needs new contents but no new positions: the date is anchored at its right
    // edge, so a longer or shorter one still ends at the same place.
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kDateTag))) {
        label->setString(date.c_str());
    }
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kTextTag))) {
        label->setString(text.c_str());
    }
    if (auto* sprite = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kIconTag))) {
        setSpriteImage(sprite, icon.c_str(), true);
    }
    return cell;
}

void KVStatusCaptainsLog::onAwardsTab(sg::SGObject*)
{
    playSoundEffect(1, false);
    // The map and the status delegate are handed on, so the sibling screen works with the same
    // ones.
    KVStatusRecordsTabs::switchToSibling<KVStatusAwardList>(this, regionMap, statusDelegate, KVStatusRecordsTabs::kAwardsMissing);
}

void KVStatusCaptainsLog::onScoresTab(sg::SGObject*)
{
    playSoundEffect(1, false);
    KVStatusRecordsTabs::switchToSibling<KVStatusScoreList>(this, regionMap, statusDelegate, KVStatusRecordsTabs::kScoresMissing);
}

void KVStatusCaptainsLog::onLeave(sg::SGObject*)
{
    playSoundEffect(1, false);
    keyBackClicked();
}

void KVStatusCaptainsLog::keyBackClicked()
{
    // Input goes off before the pop, so a second tap during the fade does not pop another scene.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kLogPopFade);
}

void KVStatusCaptainsLog::keyReleased(int keyCode)
{
    // The wheel keys are used up here when there is a table to scroll; other keys go on to the
    // base layer.
    if ((keyCode == kWheelUpKey || keyCode == kWheelDownKey) && tableView != nullptr) {
        scrollByKey(keyCode, tableView, listStartY, -1);
        return;
    }
    KVLayer::keyReleased(keyCode);
}

void KVStatusCaptainsLog::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    // Keys are taken only once the entering transition is over, and onExitTransitionDidStart()
    // gives them up as soon as leaving begins. The two methods have to stay a pair.
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
}

void KVStatusCaptainsLog::onExitTransitionDidStart()
{
    setKeypadEnabled(false);
    setKeyboardEnabled(false);
    KVLayer::onExitTransitionDidStart();
}
