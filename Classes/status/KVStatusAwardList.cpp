/*
 * Shows the awards and the unlocks tied to them as a scrolling grid, with a filter between all
 * award types and those achieved in this game. Loading gathers the rows from the game database,
 * stores each award's unlock state on its model, and then has the grid ask for its cells. The
 * cells are drawn from those models alone, so scrolling causes no database reads. Two separate
 * facts meet in a row: whether the award was achieved in this save, and whether the player's
 * profile holds the unlock. Choosing a filter runs the whole load again.
 */
#include "status/KVStatusAwardList.h"

#include <exception>
#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/Awards.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterAwardModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "rules/KVAwardGoalTexts.h"
#include "rules/KVAwardTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "status/KVStatusCaptainsLog.h"
#include "status/KVStatusRecordsTabs.h"
#include "status/KVStatusScoreList.h"
#include "turn/KVTurnProcessor.h"
#include "ui/CCGDropdownWidget.h"

namespace {

constexpr float kAwardsPopFade = 0.17f;
// The size of a grid cell. The row drawn inside is 10 smaller each way, 900 by 160, which leaves a
// gap between neighbours.
constexpr int kAwardItemWidth = 910;
constexpr int kAwardItemHeight = 170;

}  // namespace

// The new object belongs to this function until init succeeds, hence the delete on failure. After
// that it is autoreleased, and the caller must retain it or add it to a parent to keep it.
KVStatusAwardList* KVStatusAwardList::create(KVRegionMap* regionMap)
{
    auto* screen = new KVStatusAwardList();
    if (!screen->init(0, regionMap)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// Storing null through retainMember gives up the list held since init. The cast is there because a
// bare nullptr carries no element type.
KVStatusAwardList::~KVStatusAwardList() { retainMember(awards, static_cast<sg::SGArray*>(nullptr)); }

// Any status without a line of its own, including the -1 used when there is no turn processor,
// gives an empty text, so the label stays blank.
const char* KVStatusAwardList::unlockLine(int unlockStatus)
{
    switch (unlockStatus) {
    case 2: return "Can still achieve this unlock.";
    case 3: return "Unable to achieve unlock due to timing.";
    case 4: return "Unable to achieve unlock due to difficulty.";
    case 5: return "Unable to achieve unlock due to failed condition";
    default: return "";
    }
}

// The number is ignored; a missing map makes the set-up fail. The grid and the filter button are
// built before loadAwards runs, because it updates both.
bool KVStatusAwardList::init(int, KVRegionMap* map)
{
    if (!sg::SGLayer::init() || map == nullptr) {
        return false;
    }
    borrowFrom(map, map->getStaticData());
    // The sheets have to be loaded before any button or sprite below is created, since those look
    // up their images by frame name.
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("sheets/statusbatch.plist");
    // The filter button and its mark, and the all filter's button.
    frames->addSpriteFramesWithFile("sheets/tradebatch.plist");
    frames->addSpriteFramesWithFile("sheets/crewcombatbatch.plist");
    // An empty list and a count of 0 are in place before the grid exists, so a grid that asks for
    // cells while being built finds a valid state.
    retainMember(awards, sg::SGArray::create());
    awardCount = 0;
    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    // The whole window: as many columns of rows as its width holds.
    sg::SGSize viewSize(0.0f, 0.0f);
    gridView = createGridWindow(size, this, this, this, sg::SGSize(kAwardItemWidth, kAwardItemHeight),
                                sg::SGSize(150, 57), sg::SGSize(150, 57), sg::SGSize(423, 57), viewSize,
                                "AWARDS AND UNLOCKS");
    if (gridView == nullptr) {
        return false;
    }
    gridView->setItemCount(awardCount);
    // The grid is added here only if createGridWindow has not already given it a parent; a node
    // cannot be added to two.
    if (gridView->getParent() == nullptr) {
        addChild(gridView, 1);
    }
    gridView->reloadData();
    KVStatusRecordsTabs::addTabBar(this, nullptr, menu_selector(KVStatusAwardList::onScoresTab),
                                   menu_selector(KVStatusAwardList::onLogTab));

    sg::SGMenu* items = sg::SGMenu::createWithArray(sg::SGArray::create());
    for (const auto& [frame, mode] : {std::pair<const char*, int>{"btn_filter_all_normal", kFilterAll},
                                      std::pair<const char*, int>{"btn_filter_achieved_normal", kFilterAchieved}}) {
        if (sg::SGMenuItemSprite* item =
                createImageButton(frame, this, menu_selector(KVStatusAwardList::onFilterChosen), -1, true)) {
            // The mode travels with the button as its user object, so one handler serves both
            // filters. A further filter needs only another pair in the list above and a case in
            // loadAwards.
            item->setUserObject(sg::SGInteger::create(mode));
            items->addChild(item);
        }
    }
    items->alignItemsHorizontallyWithPadding(14);
    items->setTouchPriority(-1024);
    filterDropdown = CCGDropdownWidget::create(size);
    filterDropdown->setContent(items);
    filterDropdown->setTitle("Filter by:");
    addChild(filterDropdown, 100);
    // Starts hidden; showFilterMenu opens it and onFilterChosen closes it again.
    filterDropdown->setVisible(false);
    filterButton = createImageButton("btn_filter_normal", this, menu_selector(KVStatusAwardList::showFilterMenu), -1,
                                     true);
    if (filterButton != nullptr) {
        if (sg::SGSprite* mark = sg::SGSprite::createWithSpriteFrameName("btn_filter_on_normal.png")) {
            mark->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            mark->setPosition(sg::SGPoint(23, 19));
            mark->setVisible(false);
            // The mark hangs on the button's normal image under tag 1, and loadAwards finds it by
            // that tag, so the two must stay in step.
            filterButton->getNormalImage()->addChild(mark, 1, 1);
        }
        sg::SGMenu* menu = sg::SGMenu::create(filterButton, nullptr);
        menu->alignItemsHorizontallyWithPadding(10);
        menu->setTouchPriority(-1024);
        menu->setPosition(sg::SGPoint(size.width / 2 + 220, size.height - 28));
        addChild(menu, 2);
    }
    loadAwards();
    KVStatusRecordsTabs::addMenuAndCreditTray(this, map, layerWidth, menu_selector(KVStatusAwardList::onShipStatus),
                                              menu_selector(KVStatusAwardList::onLeave),
                                              kitAction(KitAction::ReturnToOrbit));
    return true;
}

// The unlock's status in this game and whether the profile holds it.
void KVStatusAwardList::fillUnlock(KVECharacterAwardModel* award)
{
    const int lockId = awardUnlockIndex(award->getAward_type_id());
    // Without a turn processor the status stays -1, for which the row shows neither a status line
    // nor the icon.
    KVTurnProcessor* turns = regionMap != nullptr ? regionMap->getTurnProcessor() : nullptr;
    award->setUnlockStatus(turns != nullptr ? turns->getUnlockStatus(lockId) : -1);
    KV2CoreDb* profile = getCoreDb();
    int earned = 0;
    try {
        // A profile that is missing or not open leaves the unlock as not earned, without a
        // message. Only a read that throws reaches the player.
        if (profile != nullptr && profile->getDb() != nullptr && profile->getDb()->isOpen()) {
            earned = profile->isUnlocked(lockId);
        }
    } catch (const std::exception& e) {
        // Without the profile no unlock reads as earned; the awards still
        // show, and the player is told why.
        sg::SGLog("The unlocks of the profile could not be read: %s", e.what());
        tellRefusal("The unlocks the awards earned could not be read; none shows as recorded.", e);
    }
    // Kept on the model so that gridCellForItem can pick the crown and the picture's opacity
    // without asking the profile again.
    award->setProfileUnlocked(earned >= 1);
}

// Rebuilds the list for the current filter and swaps it in. Under the all filter there is one row
// per award type, in type order, achieved or not; otherwise there is one per award read from the
// save.
void KVStatusAwardList::loadAwards()
{
    if (filterButton != nullptr) {
        if (sg::SGNode* mark = filterButton->getNormalImage()->getChildByTag(1)) {
            // The mark on the button tells the player that the list is narrowed, so it is hidden
            // while everything is shown.
            mark->setVisible(filterMode != kFilterAll);
        }
    }
    sg::SGArray* rows = sg::SGArray::create();
    CCGGameDb* db = getGameDb();
    if (filterMode == kFilterAll) {
        // With no database the dictionary is null, and each type then gets a blank award, so the
        // full list still appears with nothing achieved.
        sg::SGDictionary* byType = db != nullptr ? gamedb::readCharacterAwardsDict(*db) : nullptr;
        for (int type = 1; type <= kAwardTypeCount; ++type) {
            auto* award =
                byType != nullptr ? dynamic_cast<KVECharacterAwardModel*>(byType->objectForKey(type)) : nullptr;
            if (award == nullptr) {
                award = KVECharacterAwardModel::create();
                // Turn 0 is what gridCellForItem takes as not achieved, so a placeholder must
                // carry it.
                award->setTurnCreated(0);
                award->setAward_type_id(type);
            }
            fillUnlock(award);
            rows->addObject(award);
        }
    } else if (sg::SGArray* read = db != nullptr ? gamedb::readCharacterAwards(*db) : nullptr) {
        for (unsigned i = 0; i < read->count(); ++i) {
            // A type the game does not know still lists, as "ERROR".
            auto* award = static_cast<KVECharacterAwardModel*>(read->objectAtIndex(i));
            fillUnlock(award);
            rows->addObject(award);
        }
    }
    // The new list and its count go in before the reload, because the grid calls back for cells,
    // and those index this array up to awardCount.
    retainMember(awards, rows);
    awardCount = static_cast<int>(rows->count());
    gridView->setItemCount(awardCount);
    gridView->reloadData();
    // Read after the reload, once the container has been placed for the new number of rows.
    // Scrolling by the wheel keys takes this as its starting height.
    listStartY = static_cast<int>(gridView->getContainer()->getPosition().y);
}

// Builds the row's parts once and fills them on every call. A row handed back for reuse still
// shows another award, so whatever depends on the award has to be set again in the second half.
// Parts are found by tag, and a new part that varies needs both a tag and an update there.
sg::SGNode* KVStatusAwardList::gridCellForItem(sg::extension::SGTableView*, int itemIndex, sg::SGNode* existing)
{
    // An index outside the list gives no award. The values below then fall back to type 0, not
    // achieved and not earned, instead of reading past the array.
    auto* award = itemIndex >= 0 && itemIndex < awardCount
                      ? static_cast<KVECharacterAwardModel*>(awards->objectAtIndex(static_cast<unsigned>(itemIndex)))
                      : nullptr;
    const int type = award != nullptr ? award->getAward_type_id() : 0;
    // Achieved refers to this game and earned to the profile, and neither implies the other. An
    // award missing from this save can still show the open crown, because an earlier game may have
    // recorded the unlock.
    const bool achieved = award != nullptr && award->getTurnCreated() != 0;
    const int lockId = awardUnlockIndex(type);
    const bool earned = award != nullptr && award->getProfileUnlocked();
    const int status = award != nullptr ? award->getUnlockStatus() : -1;
    const std::string achievement = lockId != -1 ? achievementName(lockId) : "";
    // An index of -1 means the award type has no unlock, so the achievement, goal and reward texts
    // stay empty.
    const std::string goal =
        lockId != -1 ? panelText("%s on %s", achievementGoal(lockId), achievementTimeLimitText(lockId)) : "";
    const std::string reward = lockId != -1 ? unlockRewardText(lockId) : "";
    const std::string date =
        achieved ? panelText("Achieved on %s", formatGameDate(award->getTurnCreated())) : std::string();
    const std::string text = awardGoalText(type, achieved);
    const float W = static_cast<float>(kAwardItemWidth - 10);
    const float H = static_cast<float>(kAwardItemHeight - 10);
    // Whole-number division: 160 / 3 gives 53, which puts the centre of the achieved mark at
    // height 58 and the date at 63.
    const float third = static_cast<float>((kAwardItemHeight - 10) / 3);
    sg::SGNode* row = existing;
    if (row == nullptr) {
        row = sg::SGNode::create();
        if (auto* back = createSplitRowBackground(static_cast<int>(W), static_cast<int>(H))) {
            back->setAnchorPoint(sg::SGPoint(0, 0));
            row->addChild(back);
        }
        // Adds a sprite under a tag and returns it, or null when the frame is missing. The row
        // then simply lacks that part, which is why each later lookup by tag is checked.
        auto sprite = [&](int tag, const char* frame, sg::SGPoint anchor, sg::SGPoint at, int z) {
            sg::SGSprite* node = sg::SGSprite::createWithSpriteFrameName(frame);
            if (node != nullptr) {
                node->setAnchorPoint(anchor);
                node->setPosition(at);
                row->addChild(node, z, tag);
            }
            return node;
        };
        auto label = [&](int tag, const char* font, float width, sg::SGPoint anchor, sg::SGPoint at, int z) {
            if (sg::SGLabelBMFont* node = createLabel("", width, tag, font)) {
                node->setAnchorPoint(anchor);
                node->setPosition(at);
                row->addChild(node, z, tag);
            }
        };
        sprite(kIconTag, awardImage(type), sg::SGPoint(0, 1), sg::SGPoint(5, H - 5), 0);
        sprite(kAchievedMarkTag, "unlock_achieve.png", sg::SGPoint(0.5f, 0.5f), sg::SGPoint(35, third + 5), 0);
        // The divider is the same for each award, so it takes -1 instead of a tag of its own and
        // is not touched again.
        if (sg::SGSprite* divider = sprite(-1, "textarea_bg8.png", sg::SGPoint(1, 0), sg::SGPoint(260, 0), 0)) {
            divider->setRotation(90);
            divider->setScaleX(0.5f);
            divider->setScaleY(0.75f);
        }
        label(kNameTag, "fonts/font_kv2_modal_title.fnt", 0, sg::SGPoint(0, 1), sg::SGPoint(72, H - 5), 0);
        label(kDateTag, "fonts/font_kv2_body_small_gold.fnt", 500, sg::SGPoint(0, 0.5f),
              sg::SGPoint(72, third + 10), 0);
        label(kTextTag, "fonts/kv2_body_small_blue.fnt", 250, sg::SGPoint(0, 1), sg::SGPoint(76, H - 32), 0);
        label(kUnlockLineTag, "fonts/kv2_body_small_blue.fnt", 250, sg::SGPoint(0, 0), sg::SGPoint(76, 3), 0);
        sprite(kStatusIconTag, "icon_prop_checkmark.png", sg::SGPoint(0.5f, 0.5f), sg::SGPoint(35, 26), 0);
        sprite(kCrownTag, "lock_crown.png", sg::SGPoint(1, 0), sg::SGPoint(W, 2), 2);
        sprite(kUnlockPictureTag, "unlock_none.png", sg::SGPoint(1, 0.5f), sg::SGPoint(W, H / 2), 0);
        label(kAchievementTag, "fonts/font_kv2_modal_title.fnt", 0, sg::SGPoint(0, 1), sg::SGPoint(380, H - 5), 0);
        label(kGoalTag, "fonts/kv2_body_small_blue.fnt", 315, sg::SGPoint(0, 1), sg::SGPoint(384, H - 32), 2);
        label(kRewardTag, "fonts/font_kv2_table4_title.fnt", 280, sg::SGPoint(0, 0), sg::SGPoint(384, 18), 0);
    }
    // Does nothing when the label was never created, for example because createLabel returned
    // none.
    auto setText = [row](int tag, const std::string& value) {
        if (auto* node = dynamic_cast<sg::SGLabelBMFont*>(row->getChildByTag(tag))) {
            node->setString(value.c_str());
        }
    };
    setText(kNameTag, awardName(type));
    setText(kDateTag, date);
    setText(kTextTag, text);
    setText(kUnlockLineTag, unlockLine(status));
    setText(kAchievementTag, achievement);
    setText(kGoalTag, goal);
    setText(kRewardTag, reward);
    if (auto* icon = dynamic_cast<sg::SGSprite*>(row->getChildByTag(kStatusIconTag))) {
        setSpriteImage(icon, status == 2 ? "icon_prop_checkmark.png" : "icon_prop_fail.png", true);
        // Shown only for status 2, the one whose line says the unlock can still be achieved.
        icon->setVisible(status == 2);
    }
    auto* crown = dynamic_cast<sg::SGSprite*>(row->getChildByTag(kCrownTag));
    auto* picture = dynamic_cast<sg::SGSprite*>(row->getChildByTag(kUnlockPictureTag));
    if (lockId != -1) {
        if (picture != nullptr) {
            setSpriteImage(picture, unlockImage(lockId), false);
            // The picture is drawn at full strength once the profile holds the unlock and at 156
            // of 255, about 61 percent, until then.
            picture->setOpacity(earned ? 255 : 156);
        }
        if (crown != nullptr) {
            setSpriteImage(crown, earned ? "unlock_crown.png" : "lock_crown.png", true);
            crown->setVisible(true);
        }
    } else {
        if (picture != nullptr) {
            // An award without an unlock has to undo what a reused row may still carry: another
            // picture, a dimmed opacity and a visible crown.
            setSpriteImage(picture, "unlock_none.png", true);
            picture->setOpacity(255);
        }
        if (crown != nullptr) {
            crown->setVisible(false);
        }
    }
    if (auto* icon = dynamic_cast<sg::SGSprite*>(row->getChildByTag(kIconTag))) {
        setSpriteImage(icon, awardImage(type), true);
        // White leaves the icon's colours as they are, while 64 of 255 darkens it to about a
        // quarter for an award not achieved.
        icon->setColor(achieved ? sg::sgc3(255, 255, 255) : sg::sgc3(64, 64, 64));
    }
    if (sg::SGNode* mark = row->getChildByTag(kAchievedMarkTag)) {
        mark->setVisible(achieved);
    }
    if (sg::SGNode* label = row->getChildByTag(kDateTag)) {
        label->setVisible(achieved);
    }
    return row;
}

void KVStatusAwardList::showFilterMenu(sg::SGObject*)
{
    // Placing the drop-down leaves it hidden as it was built: it is shown here.
    filterDropdown->showAt(layerWidth / 2 + 120, layerHeight - 168);
    filterDropdown->setVisible(true);
}

void KVStatusAwardList::onFilterChosen(sg::SGObject* sender)
{
    // Closed before the sender is examined, so the menu goes away even when no mode can be read
    // from it. In that case the filter and the list stay as they were.
    filterDropdown->setVisible(false);
    auto* item = dynamic_cast<sg::SGMenuItem*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    if (value == nullptr) {
        return;
    }
    filterMode = value->getValue();
    loadAwards();
}

void KVStatusAwardList::onScoresTab(sg::SGObject*)
{
    // Hands the map and the status delegate on, so the sibling screen works on the same game; the
    // last argument is specific to the tab being opened.
    KVStatusRecordsTabs::switchToSibling<KVStatusScoreList>(this, regionMap, statusDelegate, KVStatusRecordsTabs::kScoresMissing);
}

void KVStatusAwardList::onLogTab(sg::SGObject*)
{
    KVStatusRecordsTabs::switchToSibling<KVStatusCaptainsLog>(this, regionMap, statusDelegate, KVStatusRecordsTabs::kLogMissing);
}

void KVStatusAwardList::onShipStatus(sg::SGObject*)
{
    if (regionMap != nullptr) {
        regionMap->openShipStatus();
    }
}

void KVStatusAwardList::onLeave(sg::SGObject*)
{
    // The sound belongs to the button alone: the back key goes straight to keyBackClicked and
    // leaves silently.
    playSoundEffect(1, false);
    keyBackClicked();
}

void KVStatusAwardList::keyBackClicked()
{
    // Input goes off before the fade begins, so that a second press during those 0.17 seconds does
    // not pop another scene.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kAwardsPopFade);
}

void KVStatusAwardList::keyReleased(int keyCode)
{
    // Wheel keys scroll the grid and stop here; all other keys, and the wheel keys while there is
    // no grid, go on to the base layer.
    if ((keyCode == kWheelUpKey || keyCode == kWheelDownKey) && gridView != nullptr) {
        scrollByKey(keyCode, gridView, listStartY, -1);
        return;
    }
    KVLayer::keyReleased(keyCode);
}

// Keys are switched on only when the opening transition has ended, and onExitTransitionDidStart
// switches them off as the closing one begins. A key pressed during a transition therefore does
// not act on this screen.
void KVStatusAwardList::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
}

void KVStatusAwardList::onExitTransitionDidStart()
{
    // The reverse of entering: keys go off first, and the base layer is told afterwards.
    setKeypadEnabled(false);
    setKeyboardEnabled(false);
    KVLayer::onExitTransitionDidStart();
}
