#include <algorithm>
#include <string>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "crew/KVCrewListParts.h"
#include "crew/KVStatusCrewList.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVCrewOrder.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "rules/KVStarMarks.h"
#include "rules/KVFactionTexts.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"

namespace {

constexpr int kCrewCellStarSound = 78;
constexpr int kCrewCellStarPriority = -998;
constexpr float kCrewCellBarHeight = 15.0f;
constexpr const char* kCrewCellJobFallback = "icon_job_question.png";

// A frame that the data names but the sheets lack shows the question mark.
std::string crewCellJobIcon(CCGDataDb* data, int jobType)
{
    std::string icon = data != nullptr ? data->readJobConfigIcon(jobType) : std::string(kCrewCellJobFallback);
    if (sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(icon.c_str()) == nullptr) {
        sg::SGLog("Job %d has no icon frame \"%s\"", jobType, icon.c_str());
        icon = kCrewCellJobFallback;
    }
    return icon;
}

sg::SGSprite* crewCellSprite(const std::string& frame)
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
    return sprite != nullptr ? sprite : sg::SGSprite::createWithSpriteFrameName(kCrewCellJobFallback);
}

void crewCellLendFrame(sg::SGNode* node, const std::string& frame)
{
    auto* sprite = dynamic_cast<sg::SGSprite*>(node);
    sg::SGSpriteFrame* source = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str());
    if (sprite != nullptr && source != nullptr) {
        sprite->setDisplayFrame(source);
    }
}

sg::extension::SGScale9Sprite* crewCellBar(const char* frame)
{
    return sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame, sg::SGRect(10.0f, 15.0f, 6.0f, 1.0f));
}

void crewCellSizeBar(sg::SGNode* bar, int width, float height)
{
    if (bar != nullptr) {
        bar->setContentSize(sg::SGSize(static_cast<float>(std::max(width, 23)), height));
    }
}

void crewCellSetText(sg::SGNode* node, const std::string& text)
{
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
        label->setString(text.c_str());
    }
}

}  // namespace

const char* KVStatusCrewList::starFrameName(int mark) { return starMarkFrame(mark); }

bool KVStatusCrewList::hasLevelUp(KVEGameCharacterModel* m)
{
    KVECharacterLevelModel* level = m->getLevelInfo();
    return level != nullptr && level->getId() != -1 &&
           (level->getJob() > m->getJobLevelTotal() || level->getTalent() > m->getTalentCount());
}

int KVStatusCrewList::experienceBarWidth(KVEGameCharacterModel* m)
{
    KVECharacterLevelModel* level = m->getLevelInfo();
    KVECharacterLevelModel* next = m->getNextLevelInfo();
    const int base = level != nullptr ? level->getXp() : 0;
    // The top level has no next row: its bar is full.
    if (next == nullptr || next->getId() == -1) {
        return 243;
    }
    const int span = next->getXp() - base;
    double fraction = 0.0;
    if (span <= 0) {
        fraction = m->getExperience() >= base ? 1.0 : 0.0;
    } else {
        fraction = std::clamp(static_cast<double>(m->getExperience() - base) / span, 0.0, 1.0);
    }
    return static_cast<int>(243.0 * fraction);
}

int KVStatusCrewList::healthBarWidth(KVEGameCharacterModel* m)
{
    const int maximum = m->getCharacterType() != nullptr ? m->getMaxHealth() : 0;
    return maximum > 0 ? 108 * m->getHealth() / maximum : 0;
}

int KVStatusCrewList::moraleBarWidth(KVEGameCharacterModel* m)
{
    const int maximum = m->getCharacterType() != nullptr ? m->getMaxSpirit() : 0;
    return maximum > 0 ? 108 * m->getSpirit() / maximum : 0;
}

sg::SGSize KVStatusCrewList::cellSizeForTable(sg::extension::SGTableView*)
{
    const float width = gridView != nullptr ? gridView->getViewSize().width : 0.0f;
    return sg::SGSize(width, static_cast<float>(kCellHeight));
}

sg::SGNode* KVStatusCrewList::gridCellForItem(sg::extension::SGTableView*, int itemIndex, sg::SGNode* existing)
{
    KVEGameCharacterModel* member = memberAt(itemIndex);
    if (member == nullptr) {
        return existing != nullptr ? existing : sg::SGNode::create();
    }
    if (existing == nullptr) {
        return buildCell(member, itemIndex);
    }
    refreshCell(existing, member, itemIndex);
    return existing;
}

sg::SGNode* KVStatusCrewList::buildCell(KVEGameCharacterModel* member, int index)
{
    const float w = kCellWidth;
    const float h = kCellHeight;
    CCGDataDb* data = getDataDb();
    sg::SGNode* cell = sg::SGNode::create();
    cell->setContentSize(sg::SGSize(w, h));
    auto place = [cell](sg::SGNode* node, sg::SGPoint anchor, sg::SGPoint at, float scale, int z, int tag) {
        if (node == nullptr) {
            return;
        }
        node->setAnchorPoint(anchor);
        node->setPosition(at);
        node->setScale(scale);
        cell->addChild(node, z, tag);
    };
    place(sg::SGSprite::createWithSpriteFrameName("table_crew_grid.png"), {0, 0}, {0, 0}, 1, -1, kCellBackgroundTag);
    place(sg::SGSprite::createWithSpriteFrameName("icon_officer_badge.png"), {0.5f, 0}, {73, 0}, 1, 2,
          kCellBadgeTag);
    if (sg::SGMenuItemSprite* star =
            createImageButton(starFrameName(member->getIsStarred()), this,
                              menu_selector(KVStatusCrewList::cycleZuza), -1, true)) {
        star->setTag(kCellStarTag);
        star->setUserObject(sg::SGInteger::create(index));
        sg::SGMenu* menu = sg::SGMenu::create(star, nullptr);
        menu->alignItemsHorizontallyWithPadding(0.0f);
        menu->setTouchPriority(kCrewCellStarPriority);
        menu->setPosition(sg::SGPoint(w - 100.0f, h - 32.0f));
        cell->addChild(menu, 1, kCellStarMenuTag);
    }
    place(crewCellSprite(factionSmallBannerImage(member->getFactionId())), {0, 1}, {w - 75.0f, h - 9.0f}, 1, 1,
          kCellBannerTag);
    place(crewCellSprite(crewCellJobIcon(data, member->getJobType())), {0.5f, 0.5f}, {164, 52}, 0.7f, 1,
          kCellJob1Tag);
    place(crewCellSprite(crewCellJobIcon(data, member->getJobType2())), {0.5f, 0.5f}, {214, 52}, 0.7f, 1,
          kCellJob2Tag);
    place(crewCellSprite(crewCellJobIcon(data, member->getJobType3())), {0.5f, 0.5f}, {264, 52}, 0.7f, 1,
          kCellJob3Tag);
    place(member->buildPortrait(2, nullptr), {0, 0}, {15, 18}, 0.38f, 1, kCellPortraitTag);
    place(createLabel(member->getDisplayName().c_str(), w, kCellNameTag, "fonts/font_kv2_modal_title.fnt"), {0, 0},
          {144, 132}, 1, 1, kCellNameTag);
    place(createLabel("", w, kCellLevelTag, "fonts/kv2_body_yellow.fnt"), {0, 0}, {136, 102}, 0.8f, 1,
          kCellLevelTag);
    place(createLabel("", 200.0f, kCellTextTag, "fonts/kv2_body_small_blue.fnt"), {0, 1}, {290, 80}, 1, 1,
          kCellTextTag);
    place(crewCellBar("table_crew_xpbar.png"), {0, 0}, {195, 107}, 1, 1, kCellXpBarTag);
    place(crewCellBar("table_crew_hpbar.png"), {0, 0}, {177, 85}, 1, 1, kCellHealthBarTag);
    place(crewCellBar("table_crew_mpbar.png"), {0, 0}, {333, 85}, 1, 1, kCellMoraleBarTag);
    place(sg::SGSprite::createWithSpriteFrameName("icon_prop_smallcraft_empty.png"), {0.5f, 0.5f},
          {118, h - 34.0f}, 1, 20, kCellCraftTag);
    if (auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("table_crew_levelup_list.png")) {
        frame->setContentSize(sg::SGSize(w - 16.0f, h));
        place(frame, {0, 0}, {0, 0}, 1, 0, kCellLevelUpFrameTag);
    }
    place(sg::SGSprite::createWithSpriteFrameName("table_crew_levelup.png"), {0.5f, 0.5f}, {25, h - 34.0f}, 1, 20,
          kCellLevelUpMarkTag);
    refreshCell(cell, member, index);
    // A built bar keeps its frame's height; a refreshed one is 15 high.
    const char* barFrames[] = {"table_crew_xpbar.png", "table_crew_hpbar.png", "table_crew_mpbar.png"};
    const int barTags[] = {kCellXpBarTag, kCellHealthBarTag, kCellMoraleBarTag};
    for (int i = 0; i < 3; ++i) {
        sg::SGNode* bar = cell->getChildByTag(barTags[i]);
        sg::SGSpriteFrame* frame = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(barFrames[i]);
        if (bar != nullptr && frame != nullptr) {
            bar->setContentSize(sg::SGSize(bar->getContentSize().width, frame->getOriginalSize().height));
        }
    }
    return cell;
}

void KVStatusCrewList::refreshCell(sg::SGNode* cell, KVEGameCharacterModel* member, int index)
{
    CCGDataDb* data = getDataDb();
    const std::string text = data != nullptr ? member->getCrewDescription(data) : std::string("-");
    const bool levelUp = hasLevelUp(member);
    for (int tag : {kCellLevelUpFrameTag, kCellLevelUpMarkTag}) {
        if (sg::SGNode* mark = cell->getChildByTag(tag)) {
            mark->setVisible(levelUp);
        }
    }
    if (auto* craft = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kCellCraftTag))) {
        const bool pilot =
            member->getCrewTypeId() != 1 && data != nullptr &&
            data->hasJobConfigOption1InRange(member->getJobType(), member->getJobType2(), member->getJobType3());
        craft->setVisible(pilot);
        bool flies = false;
        KVMapShipSprite* ship = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
        sg::SGArray* crafts = ship != nullptr ? ship->getSmallCrafts() : nullptr;
        for (unsigned i = 0; pilot && crafts != nullptr && i < crafts->count(); ++i) {
            auto* row = dynamic_cast<KVEGameSmallCraftModel*>(crafts->objectAtIndex(i));
            flies = flies || (row != nullptr && row->getGameCharacterId() == member->getGameCharacterId());
        }
        crewCellLendFrame(craft, flies ? "icon_prop_smallcraft_filled.png" : "icon_prop_smallcraft_empty.png");
    }
    crewCellSizeBar(cell->getChildByTag(kCellXpBarTag), experienceBarWidth(member), kCrewCellBarHeight);
    crewCellSizeBar(cell->getChildByTag(kCellHealthBarTag), healthBarWidth(member), kCrewCellBarHeight);
    crewCellSizeBar(cell->getChildByTag(kCellMoraleBarTag), moraleBarWidth(member), kCrewCellBarHeight);
    crewCellSetText(cell->getChildByTag(kCellTextTag), text);
    crewCellSetText(cell->getChildByTag(kCellNameTag), member->getDisplayName());
    crewCellSetText(cell->getChildByTag(kCellLevelTag), "Lvl " + std::to_string(member->getLevel()));
    if (auto* portrait = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kCellPortraitTag))) {
        member->buildPortrait(2, portrait);
    }
    crewCellLendFrame(cell->getChildByTag(kCellBannerTag), factionSmallBannerImage(member->getFactionId()));
    if (sg::SGNode* badge = cell->getChildByTag(kCellBadgeTag)) {
        badge->setVisible(member->getCrewTypeId() != 3);
    }
    crewCellLendFrame(cell->getChildByTag(kCellJob1Tag), crewCellJobIcon(data, member->getJobType()));
    crewCellLendFrame(cell->getChildByTag(kCellJob2Tag), crewCellJobIcon(data, member->getJobType2()));
    crewCellLendFrame(cell->getChildByTag(kCellJob3Tag), crewCellJobIcon(data, member->getJobType3()));
    if (sg::SGNode* job2 = cell->getChildByTag(kCellJob2Tag)) {
        job2->setVisible(member->getJobType2() != 0);
    }
    if (sg::SGNode* job3 = cell->getChildByTag(kCellJob3Tag)) {
        job3->setVisible(member->getJobType3() != 0);
    }
    sg::SGNode* menu = cell->getChildByTag(kCellStarMenuTag);
    if (auto* star = dynamic_cast<sg::SGMenuItemSprite*>(menu != nullptr ? menu->getChildByTag(kCellStarTag)
                                                                          : nullptr)) {
        star->setUserObject(sg::SGInteger::create(index));
        const std::string frame = std::string(starFrameName(member->getIsStarred())) + ".png";
        crewCellLendFrame(star->getNormalImage(), frame);
        crewCellLendFrame(star->getSelectedImage(), frame);
    }
}

void KVStatusCrewList::reloadGridKeepingOffset()
{
    if (gridView == nullptr) {
        return;
    }
    const sg::SGPoint kept = gridView->getContentOffset();
    gridView->reloadData();
    gridTopOffset = static_cast<int>(gridView->getContainer()->getPosition().y);
    gridView->setContentOffset(kept, false);
}

void KVStatusCrewList::cycleZuza(sg::SGObject* sender)
{
    playSoundEffect(kCrewCellStarSound, false);
    KVEGameCharacterModel* member = memberAt(crewlistparts::buttonCode(sender));
    if (member != nullptr && crewlistparts::cycleStar(this, getGameDb(), member)) {
        reloadGridKeepingOffset();
    }
}
