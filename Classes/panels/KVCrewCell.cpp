/*
 * Builds and updates one crew member's cell, as a manifest card or as a list or combat row, and
 * works out the values it shows. build creates the child nodes, gives them tags and then calls
 * refresh, which finds them again by tag and writes the member's current data. A reused cell
 * therefore needs refresh alone. Parts that a variant lacks, or that could not be created, are
 * skipped by null checks and casts. cycleStar stands apart: it stores the next star mark and then
 * changes the member, but redraws no cell.
 */
#include "panels/KVCrewCell.h"

#include <algorithm>
#include <utility>
#include <cstdio>
#include <exception>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVCrewOrder.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVStarMarks.h"
#include "services/KVTextFit.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVEInterfaceBuilder.h"
#include "ui/KVLabelFit.h"
#include "ui/KVLayer.h"
#include "ui/KVFrameOrBlank.h"

namespace kvcrewcell {

namespace {

// The combat row's star menu takes this priority too; kRowStarPriority goes to the remaining row
// variant or variants.
constexpr int kManifestStarPriority = -998;
constexpr int kRowStarPriority = -1024;
constexpr float kRefreshedBarHeight = 15.0f;
constexpr int kMinimumBarWidth = 23;
constexpr float kRowBannerScale = 0.4f;
// The marker is built lying down and turned by 90 degrees, so this is the height of its content
// size but its width on screen.
constexpr float kSelectionWidth = 50.0f;
// The combat row's text line ends this far before the selection marker at
// its right edge.
constexpr float kCombatRowMargin = 10.0f;
constexpr const char* kJobFallbackIcon = "icon_job_question.png";

// A frame that the data names but the sheets lack shows the question mark.
std::string jobIcon(CCGDataDb* data, int jobType)
{
    // Without a database the fallback name goes through the same frame lookup as a name from the
    // data.
    std::string icon = data != nullptr ? data->readJobConfigIcon(jobType) : std::string(kJobFallbackIcon);
    if (sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(icon.c_str()) == nullptr) {
        sg::SGLog("Job %d has no icon frame \"%s\"", jobType, icon.c_str());
        icon = kJobFallbackIcon;
    }
    return icon;
}

// Falls back to the question mark when the frame gives no sprite. The result can still be null if
// that frame is missing as well, which place in build tolerates.
sg::SGSprite* frameSprite(const std::string& frame)
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
    return sprite != nullptr ? sprite : sg::SGSprite::createWithSpriteFrameName(kJobFallbackIcon);
}

// Lends a frame's texture and rectangle to a sprite of the cell.
void lendFrame(sg::SGNode* node, const std::string& frame)
{
    // A null node, a node that is no sprite or an unknown frame changes nothing, so the node keeps
    // the picture it had. Job icons have been through jobIcon first and arrive with a known frame
    // name or the question mark.
    auto* sprite = dynamic_cast<sg::SGSprite*>(node);
    sg::SGSpriteFrame* source = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str());
    if (sprite != nullptr && source != nullptr) {
        sprite->setDisplayFrame(source);
    }
}

sg::extension::SGScale9Sprite* barSprite(const char* frame)
{
    return nineSliceOrBlank(frame, sg::SGRect(10.0f, 15.0f, 6.0f, 1.0f));
}

// Raises small widths to kMinimumBarWidth, so a member with 0 health still gets a bar 23 wide, and
// a width of 79 stays 79.
void sizeBar(sg::SGNode* bar, int width, float height)
{
    if (bar != nullptr) {
        bar->setContentSize(sg::SGSize(static_cast<float>(std::max(width, kMinimumBarWidth)), height));
    }
}

void setText(sg::SGNode* node, const std::string& text)
{
    // The cast also yields null for a null node, so callers can pass the result of getChildByTag
    // unchecked.
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
        label->setString(text.c_str());
    }
}

// The face of a card's name: the card's own where the name ends before the
// star, 100 points in from the card's right end, else a narrower name face
// (a name the player gave, as long as a rename takes).
const char* cardNameFont(const std::string& name, float wrapWidth, float cardWidth)
{
    // Must match the x position at which build places the name label.
    constexpr float kNameLeft = 144;
    // The 100 repeats the star menu's distance from the right end in build, so moving the star
    // means changing both.
    constexpr float kStarLeftOfEnd = 100 + 12 + 4;
    // On a card 700 wide the name may take 700 - 116 - 144 = 440 points before a narrower face is
    // chosen.
    return textfit::nameFont(name, kvcrewcell::kNameFont, wrapWidth, {cardWidth - kStarLeftOfEnd - kNameLeft, 1});
}

std::string bannerFrame(Variant variant, int factionId)
{
    // The two kinds of picture go with different scales: build draws the manifest's at full size
    // and the others at kRowBannerScale. refresh swaps the picture without touching the scale, so
    // both must choose the frame here.
    return variant == Variant::Manifest ? factionSmallBannerImage(factionId) : factionBannerImage(factionId);
}

bool fliesACraft(KVMapShipSprite* ship, KVEGameCharacterModel* member)
{
    // A null ship gives a null list, which the loop condition treats like an empty one.
    sg::SGArray* crafts = ship != nullptr ? ship->getSmallCrafts() : nullptr;
    for (unsigned i = 0; crafts != nullptr && i < crafts->count(); ++i) {
        auto* row = dynamic_cast<KVEGameSmallCraftModel*>(crafts->objectAtIndex(i));
        if (row != nullptr && row->getGameCharacterId() == member->getGameCharacterId()) {
            return true;
        }
    }
    return false;
}

}  // namespace

const char* starFrameName(int mark) { return starMarkFrame(mark); }

// Compares the job and talent numbers of the member's level row with what the member has. A row
// with job 4 against a total of 3 gives true; once both numbers are reached it gives false. A null
// row or one with id -1 counts as no level-up.
bool hasLevelUp(KVEGameCharacterModel* m)
{
    KVECharacterLevelModel* level = m->getLevelInfo();
    return level != nullptr && level->getId() != -1 &&
           (level->getJob() > m->getJobLevelTotal() || level->getTalent() > m->getTalentCount());
}

// Measures progress from the current level's experience to the next level's. With 1000 and 3000 as
// the two thresholds, 1500 gives 500 / 2000 = 0.25, and 900 is clamped to 0.
double experienceFraction(KVEGameCharacterModel* m)
{
    KVECharacterLevelModel* level = m->getLevelInfo();
    KVECharacterLevelModel* next = m->getNextLevelInfo();
    // Past the top level the data lists no next row: there is nothing left
    // to earn, whether the member's own level has a row or not.
    if (next == nullptr || next->getId() == -1) {
        return 0.0;
    }
    const int base = level != nullptr ? level->getXp() : 0;
    const int span = next->getXp() - base;
    // Equal thresholds would make the division below give infinity or NaN, and a NaN would pass
    // through the clamp into the integer cast in experienceBarWidth.
    if (span == 0) {
        return m->getExperience() >= base ? 1.0 : 0.0;
    }
    // The cast to double comes before the division; whole-number division would give 0 for
    // anything short of the next level.
    return std::clamp(static_cast<double>(m->getExperience() - base) / span, 0.0, 1.0);
}

// A full bar is 243 wide and fractions are cut off: 0.25 gives 60.75, hence 60.
int experienceBarWidth(KVEGameCharacterModel* m) { return static_cast<int>(243.0 * experienceFraction(m)); }

// A full bar is 108 wide. The multiplication comes first because health / maximum in whole numbers
// would be 0 below full health: 37 of 50 gives 3996 / 50 = 79. A member without a character type,
// or with a maximum of 0, gets width 0 instead of a division by zero.
int healthBarWidth(KVEGameCharacterModel* m)
{
    const int maximum = m->getCharacterType() != nullptr ? m->getMaxHealth() : 0;
    return maximum > 0 ? 108 * m->getHealth() / maximum : 0;
}

// The same sum as for health, with the member's spirit as the value behind the morale bar.
int moraleBarWidth(KVEGameCharacterModel* m)
{
    const int maximum = m->getCharacterType() != nullptr ? m->getMaxSpirit() : 0;
    return maximum > 0 ? 108 * m->getSpirit() / maximum : 0;
}

// Joins the job names with commas. The first job is looked up whatever its number, while 0 in the
// second or third place means no job and adds nothing.
std::string jobLine(CCGDataDb* data, KVEGameCharacterModel* member)
{
    if (data == nullptr) {
        return "-";
    }
    std::string line = data->readJobConfigName(member->getJobType(), true);
    for (int job : {member->getJobType2(), member->getJobType3()}) {
        if (job != 0) {
            line += ", " + data->readJobConfigName(job, true);
        }
    }
    return line;
}

std::string combatRowLine(CCGDataDb* data, KVEGameCharacterModel* member)
{
    const std::string jobs = data != nullptr ? jobLine(data, member) : std::string("-");
    char text[256];
    // The preferred position counts from 0 and the text from 1, so position 0 reads "Prefers Slot
    // 1". snprintf cuts a line that exceeds the buffer at 255 characters, so long job names cannot
    // overrun it.
    std::snprintf(text, sizeof text, "Prefers Slot %d; %s", member->getPreferredPosition() + 1, jobs.c_str());
    return text;
}

// Call this once for each cell: it adds children without looking for earlier ones, so a second
// call would leave two sets under the same tags. The cell and the member must not be null. Later
// changes go through refresh.
void build(sg::SGNode* cell, const Context& context, KVEGameCharacterModel* member, int index, bool selected,
           float w, float h)
{
    const bool manifest = context.variant == Variant::Manifest;
    KVEInterfaceBuilder* builder = context.builder;
    CCGDataDb* data = context.data;
    // The row form draws its pictures and labels on the cell's own level.
    const int partZ = manifest ? 1 : 0;
    // Has to be set before refresh runs, which reads the cell's width to choose the name's face
    // and to fit the combat row's line.
    cell->setContentSize(sg::SGSize(w, h));
    // Skips a null node, so a missing frame costs one picture and not the whole cell.
    auto place = [cell](sg::SGNode* node, sg::SGPoint anchor, sg::SGPoint at, float scale, int z, int tag) {
        if (node == nullptr) {
            return;
        }
        node->setAnchorPoint(anchor);
        node->setPosition(at);
        node->setScale(scale);
        cell->addChild(node, z, tag);
    };
    // A card puts its background at -1, the level-up frame at 0 and most parts at 1. In the row
    // form the background shares level 0 with the parts and is added before them.
    place(sg::SGSprite::createWithSpriteFrameName("table_crew_grid.png"), {0, 0}, {0, 0}, 1, manifest ? -1 : 0,
          kBackgroundTag);
    place(sg::SGSprite::createWithSpriteFrameName("icon_officer_badge.png"), {0.5f, 0}, {73, 0}, 1, 2, kBadgeTag);
    if (!manifest) {
        if (auto* marker = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_frame_bottom.png")) {
            // Width and height are swapped because of the rotation that follows: for a row 160
            // high the sprite is 160 by 50 and stands 50 wide and 160 high once turned.
            marker->setContentSize(sg::SGSize(h, kSelectionWidth));
            marker->setRotation(-90.0f);
            place(marker, {0.5f, 0}, {w - 10.0f, static_cast<float>(static_cast<int>(h / 2.0f))}, 1, 1,
                  kSelectionTag);
        }
    }
    // Without a builder the cell gets no star and, further down, no labels; refresh then finds
    // nothing under those tags and passes over them.
    if (builder != nullptr) {
        if (sg::SGMenuItemSprite* star = builder->createImageButton(starFrameName(member->getIsStarred()),
                                                                    context.starTarget, context.starSelector, -1,
                                                                    true)) {
            star->setTag(kStarTag);
            // The row index travels on the star item itself, where the star's handler can read it.
            // refresh replaces it when the cell is reused for another row.
            star->setUserObject(sg::SGInteger::create(index));
            sg::SGMenu* menu = sg::SGMenu::create(star, nullptr);
            menu->alignItemsHorizontallyWithPadding(0.0f);
            menu->setTouchPriority(manifest || context.variant == Variant::CombatRow ? kManifestStarPriority
                                                                                     : kRowStarPriority);
            menu->setPosition(sg::SGPoint(w - 100.0f, h - 32.0f));
            cell->addChild(menu, manifest ? 1 : 2, kStarMenuTag);
        }
    }
    place(frameSprite(bannerFrame(context.variant, member->getFactionId())), {0, 1}, {w - 75.0f, h - 9.0f},
          manifest ? 1.0f : kRowBannerScale, partZ, kBannerTag);
    place(frameSprite(jobIcon(data, member->getJobType())), {0.5f, 0.5f}, {164, 52}, 0.7f, partZ, kJob1Tag);
    // The second and third icons are created even for job 0, so that the nodes exist when the cell
    // is reused for a member with more jobs. refresh hides them while the job is 0.
    place(frameSprite(jobIcon(data, member->getJobType2())), {0.5f, 0.5f}, {214, 52}, 0.7f, partZ, kJob2Tag);
    place(frameSprite(jobIcon(data, member->getJobType3())), {0.5f, 0.5f}, {264, 52}, 0.7f, partZ, kJob3Tag);
    // A null second argument asks for a new portrait; refresh passes the existing sprite instead
    // and ignores the return value.
    place(member->buildPortrait(2, nullptr), {0, 0}, {15, 18}, 0.38f, partZ, kPortraitTag);
    if (builder != nullptr) {
        const float nameWidth = manifest ? w : w - 184.0f;
        place(builder->createLabel(member->getDisplayName().c_str(), nameWidth, kNameTag,
                                   cardNameFont(member->getDisplayName(), nameWidth, w)),
              {0, 0}, {144, 132}, 1, partZ, kNameTag);
        // The level and text labels start empty, since refresh fills them before build returns.
        place(builder->createLabel("", w, kLevelTag, "fonts/kv2_body_yellow.fnt"), {0, 0}, {136, 102}, 0.8f, partZ,
              kLevelTag);
        place(builder->createLabel("", 200.0f, kTextTag, "fonts/kv2_body_small_blue.fnt"), {0, 1}, {290, 80}, 1,
              partZ, kTextTag);
    }
    place(barSprite("table_crew_xpbar.png"), {0, 0}, {195, 107}, 1, 1, kXpBarTag);
    place(barSprite("table_crew_hpbar.png"), {0, 0}, {177, 85}, 1, 1, kHealthBarTag);
    place(barSprite("table_crew_mpbar.png"), {0, 0}, {333, 85}, 1, 1, kMoraleBarTag);
    if (context.variant != Variant::CombatRow) {
        place(sg::SGSprite::createWithSpriteFrameName("icon_prop_smallcraft_empty.png"), {0.5f, 0.5f},
              {118, h - 34.0f}, 1, 20, kCraftTag);
    }
    if (manifest) {
        if (auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("table_crew_levelup_list.png")) {
            frame->setContentSize(sg::SGSize(w - 16.0f, h));
            place(frame, {0, 0}, {0, 0}, 1, 0, kLevelUpFrameTag);
        }
    }
    // Without the small-craft mark the combat row shows the level-up mark
    // in its place.
    const float levelUpX = context.variant == Variant::CombatRow ? 130.0f : 25.0f;
    place(sg::SGSprite::createWithSpriteFrameName("table_crew_levelup.png"), {0.5f, 0.5f}, {levelUpX, h - 34.0f}, 1,
          20, kLevelUpMarkTag);
    // Must run after all children are added, because it finds them by tag, and before the loop
    // below, because outside the combat row it sets the bars to 15 high.
    refresh(cell, context, member, index, selected);
    // A built bar keeps its frame's height; a refreshed one is 15 high.
    const char* barFrames[] = {"table_crew_xpbar.png", "table_crew_hpbar.png", "table_crew_mpbar.png"};
    const int barTags[] = {kXpBarTag, kHealthBarTag, kMoraleBarTag};
    for (int i = 0; i < 3; ++i) {
        sg::SGNode* bar = cell->getChildByTag(barTags[i]);
        sg::SGSpriteFrame* frame = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(barFrames[i]);
        if (bar != nullptr && frame != nullptr) {
            // Replaces only the height and keeps the width refresh has just set. A combat row
            // keeps this height through later refreshes.
            bar->setContentSize(sg::SGSize(bar->getContentSize().width, frame->getOriginalSize().height));
        }
    }
}

// Rewrites what depends on the member, the index or the selection, including visibility, so
// nothing from the member shown before should linger in a reused cell. It creates no nodes and can
// be called as often as needed.
void refresh(sg::SGNode* cell, const Context& context, KVEGameCharacterModel* member, int index, bool selected)
{
    const bool manifest = context.variant == Variant::Manifest;
    CCGDataDb* data = context.data;
    // The dash stays for cards and lists when there is no database; combatRowLine handles that
    // case itself.
    std::string text = "-";
    if (context.variant == Variant::CombatRow) {
        text = combatRowLine(data, member);
    } else if (data != nullptr) {
        text = manifest ? crewDescription(member, data) : jobLine(data, member);
    }
    const bool levelUp = hasLevelUp(member);
    // Only cards have the frame, while the mark is created for all variants, so either lookup may
    // come back empty.
    for (int tag : {kLevelUpFrameTag, kLevelUpMarkTag}) {
        if (sg::SGNode* mark = cell->getChildByTag(tag)) {
            mark->setVisible(levelUp);
        }
    }
    if (sg::SGNode* marker = cell->getChildByTag(kSelectionTag)) {
        marker->setVisible(selected);
    }
    if (auto* craft = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kCraftTag))) {
        // The manifest never marks the captain; the small craft screen
        // follows the pilot jobs alone.
        const bool pilot =
            (!manifest || member->getCrewTypeId() != 1) && data != nullptr &&
            data->hasJobConfigOption1InRange(member->getJobType(), member->getJobType2(), member->getJobType3());
        craft->setVisible(pilot);
        // The ship's crafts are searched only for a pilot; for others the mark is hidden anyway
        // and gets the empty picture.
        const bool flies = pilot && fliesACraft(context.ship, member);
        lendFrame(craft, flies ? "icon_prop_smallcraft_filled.png" : "icon_prop_smallcraft_empty.png");
    }
    // The combat team's row only stretches its bars; the lists of the crew
    // screens draw them 15 high once refreshed.
    const bool keepHeight = context.variant == Variant::CombatRow;
    for (const auto& [tag, width] : {std::pair<int, int>{kXpBarTag, experienceBarWidth(member)},
                                     std::pair<int, int>{kHealthBarTag, healthBarWidth(member)},
                                     std::pair<int, int>{kMoraleBarTag, moraleBarWidth(member)}}) {
        sg::SGNode* bar = cell->getChildByTag(tag);
        // The null test guards the height read here, not sizeBar, which checks the node itself.
        sizeBar(bar, width, keepHeight && bar != nullptr ? bar->getContentSize().height : kRefreshedBarHeight);
    }
    setText(cell->getChildByTag(kTextTag), text);
    if (context.variant == Variant::CombatRow) {
        // The line ends before the selection marker at the row's right: a
        // long job name is drawn smaller rather than under the marker.
        if (auto* line = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kTextTag))) {
            // Needs the new text in place, so it follows setText. In a cell 900 wide with the line
            // starting at 290, the text may take 900 - 10 - 50 - 4 - 290 = 546.
            fitLabelToWidth(line, cell->getContentSize().width - kCombatRowMargin - kSelectionWidth - 4.0f -
                                      line->getPositionX());
        }
    }
    if (auto* name = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kNameTag))) {
        // A reused card writes its new name in the face that name takes.
        rewriteInFace(name, member->getDisplayName(),
                      cardNameFont(member->getDisplayName(), name->getWidth(), cell->getContentSize().width));
    }
    setText(cell->getChildByTag(kLevelTag), "Lvl " + std::to_string(member->getLevel()));
    if (auto* portrait = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kPortraitTag))) {
        member->buildPortrait(2, portrait);
    }
    lendFrame(cell->getChildByTag(kBannerTag), bannerFrame(context.variant, member->getFactionId()));
    if (sg::SGNode* badge = cell->getChildByTag(kBadgeTag)) {
        // Crew type 3 is the one type shown without the badge.
        badge->setVisible(member->getCrewTypeId() != 3);
    }
    lendFrame(cell->getChildByTag(kJob1Tag), jobIcon(data, member->getJobType()));
    lendFrame(cell->getChildByTag(kJob2Tag), jobIcon(data, member->getJobType2()));
    lendFrame(cell->getChildByTag(kJob3Tag), jobIcon(data, member->getJobType3()));
    if (sg::SGNode* job2 = cell->getChildByTag(kJob2Tag)) {
        job2->setVisible(member->getJobType2() != 0);
    }
    if (sg::SGNode* job3 = cell->getChildByTag(kJob3Tag)) {
        job3->setVisible(member->getJobType3() != 0);
    }
    // The star is a child of the menu and not of the cell, so it takes two lookups, and the first
    // may find no menu.
    sg::SGNode* menu = cell->getChildByTag(kStarMenuTag);
    if (auto* star = dynamic_cast<sg::SGMenuItemSprite*>(menu != nullptr ? menu->getChildByTag(kStarTag) : nullptr)) {
        star->setUserObject(sg::SGInteger::create(index));
        // The star names carry no extension, but the frame lookup in lendFrame needs the full
        // name. Both the normal and the selected image change, or the old mark would reappear
        // while the star is pressed.
        const std::string frame = std::string(starFrameName(member->getIsStarred())) + ".png";
        lendFrame(star->getNormalImage(), frame);
        lendFrame(star->getSelectedImage(), frame);
    }
}

// Moves the member to the next star mark and returns whether the change took hold. The database is
// written first, so a failed write leaves the member's mark as it was. With a null db the mark
// changes in memory only and the result is true. The screen must not be null, as it reports a
// failure.
bool cycleStar(KVLayer* screen, CCGGameDb* db, KVEGameCharacterModel* member)
{
    const int mark = nextCrewStarMark(member->getIsStarred());
    if (db != nullptr) {
        try {
            // Lives inside the try block, so when the update throws, release is skipped and the
            // savepoint is destroyed before the handler runs.
            KVESavepoint savepoint(*db->getDb(), "crew_star");
            gamedb::updateCharacterStarred(*db, member->getId(), mark);
            savepoint.release();
        } catch (const std::exception& e) {
            sg::SGLog("The star of crew member %d could not be stored: %s", member->getId(), e.what());
            screen->tellRefusal("The star could not be saved.", e);
            return false;
        }
    }
    member->setIsStarred(mark);
    return true;
}

}  // namespace kvcrewcell
