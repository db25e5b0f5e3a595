/*
 * Holds two faction hover boxes that share one layout, the static buildBox. The first finds its
 * rank row through the region map and adds a row for each conflict read from the game database;
 * the second is handed a rank row, retains it and adds no conflicts. Both are created hidden,
 * build on the first show and afterwards only pass their anchor on to the frame. Faction, map or
 * rank must therefore be set before that first show, as both create methods do.
 */
#include "ui/KVHoverLateBindFaction.h"


#include "base/SGArray.h"
#include "db/gamedb/Conflicts.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "rules/KVRules.h"
#include "rules/KVTextFormat.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

constexpr const char* kFactionHoverTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kFactionHoverBlueFont = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kFactionHoverWhiteFont = "fonts/kv2_body_small_white.fnt";
constexpr int kVersusTag = 14513;
constexpr int kBannerATag = 14511;
constexpr int kBannerBTag = 14512;

// Gives an empty sprite for an unknown frame, since addVersusBanners uses the result without a
// null check.
sg::SGSprite* bannerSprite(int faction)
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(factionBannerImage(faction));
    return sprite != nullptr ? sprite : sg::SGSprite::create();
}

}  // namespace

// ---- The box of a running game ----

KVHoverLateBindFaction* KVHoverLateBindFaction::create(int factionId, KVRegionMap* map)
{
    auto* box = new KVHoverLateBindFaction();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    // Set after init, which is possible because init only hides the node and reads neither value.
    // The map is not retained.
    box->regionMap = map;
    box->factionId = factionId;
    return box;
}

bool KVHoverLateBindFaction::init()
{
    if (!SGNode::init()) {
        return false;
    }
    hoverTag = 0;
    built = false;
    setNodeVisible(false);
    setAnchorPoint(SGPoint(0.0f, 1.0f));
    return true;
}

// Fills the given box with a frame holding title, motto, standing and then the extra nodes in
// their order. The rank must not be null, as it is read without a check. The name comes from
// factionId, the motto from the rank row. Old children are removed first, so the extra nodes must
// not already be children of the box.
void KVHoverLateBindFaction::buildBox(KVHover* hover, KVECharacterRankModel* rank, int factionId, int width,
                                      const std::vector<sg::SGNode*>& extra)
{
    hover->removeAllChildrenWithCleanup(true);
    sg::extension::SGScale9Sprite* frame =
        sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_hoverbox_3.png");
    frame->setAnchorPoint(hover->getAnchorPoint());
    frame->setTag(kFrameTag);
    const auto w = static_cast<float>(width);

    KVELinearLayer* layout = KVELinearLayer::create();
    layout->addNode(hover->createTextLabel(formatText("%s (Rep %d)", factionName(factionId), rank->getRep()), w, -1,
                                           kFactionHoverTitleFont));
    layout->addNode(hover->createTextLabel("\"" + std::string(factionMotto(rank->getFactionId())) + "\"", w, -1,
                                           kFactionHoverBlueFont));
    // Faction 0 gets one sentence in place of the rank, permit and edict figures.
    if (factionId == 0) {
        layout->addNode(hover->createIconLine("Indies are too disorganized to retain Rep", -1, "icon_prop_rep.png",
                                              0.0f, 0.0f, true, 1.0f));
    } else {
        // The three entries share one layout row, so they are spaced by hand at x 0, 150 and 300,
        // and the node needs an explicit size for the layout to reserve its height.
        sg::SGNode* standing = sg::SGNode::create();
        standing->setContentSize(SGSize(w, 36.0f));
        standing->addChild(hover->createIconLine(formatText("Rank %d", rank->getRank()), -1,
                                                 "icon_prop_icon_contact_rank.png", 0.0f, 0.0f, true, 1.0f));
        standing->addChild(hover->createIconLine(formatText("Permit %d", rank->getPermit()), -1,
                                                 "icon_prop_icon_contact_permit.png", 150.0f, 0.0f, true, 1.0f));
        standing->addChild(hover->createIconLine(formatText("Edict %d", rank->getEdict()), -1,
                                                 "icon_prop_icon_contact_edict.png", 300.0f, 0.0f, true, 1.0f));
        layout->addNode(standing);
    }
    for (sg::SGNode* node : extra) {
        layout->addNode(node);
    }
    // Taken after the last node is added. A height of 150 puts the layout at y 160 in a frame 170
    // high, 10 below its top edge; the width likewise gets 10 on both sides.
    const auto height = static_cast<float>(layout->getTotalHeight());
    layout->setPosition(SGPoint(10.0f, height + 10.0f));
    frame->addChild(layout);
    frame->setContentSize(SGSize(w + 20.0f, height + 20.0f));
    hover->addChild(frame);
}

void KVHoverLateBindFaction::setVisible(bool visible)
{
    setNodeVisible(visible);
    if (!visible) {
        return;
    }
    // Conflicts and rank are not read again once built; the anchor may have changed since, so the
    // frame follows it.
    if (built) {
        if (sg::SGNode* frame = getChildByTag(kFrameTag)) {
            frame->setAnchorPoint(getAnchorPoint());
        }
        return;
    }
    // Must be set before the rows are made, because buildConflictRow takes its width from here.
    boxWidth = kBoxWidth;
    // Without a map a row made for faction 0 is used, so that buildBox has a rank to read.
    KVECharacterRankModel* rank =
        regionMap != nullptr ? regionMap->getCharacterRank(factionId) : KVECharacterRankModel::createForFaction(0);
    std::vector<sg::SGNode*> rows;
    CCGGameDb* db = regionMap != nullptr ? regionMap->getGameDb() : nullptr;
    // No map, no database or a null result all lead to a box without conflict rows.
    if (sg::SGArray* conflicts = db != nullptr ? gamedb::readGameConflictsByFaction(*db, factionId) : nullptr) {
        for (unsigned int i = 0; i < conflicts->count(); ++i) {
            if (auto* conflict = dynamic_cast<KVEGameConflictModel*>(conflicts->objectAtIndex(i))) {
                rows.push_back(buildConflictRow(conflict));
            }
        }
    }
    buildBox(this, rank, factionId, boxWidth, rows);
    built = true;
}

sg::SGNode* KVHoverLateBindFaction::buildConflictRow(KVEGameConflictModel* conflict)
{
    const int w = boxWidth;
    const auto fw = static_cast<float>(w);
    sg::SGNode* row = sg::SGNode::create();
    row->setContentSize(SGSize(fw, 120.0f));

    const int score1 = conflict->getFactionScore();
    const int score2 = conflict->getFactionScore2();
    // Stays as it is when the scores are equal. Otherwise the leader is named and the lower score
    // subtracted from the higher, so the margin is positive: 120 against 90 reads as the first
    // faction winning by 30 pts.
    std::string status = "Factions locked in a tie";
    if (score1 > score2) {
        status = formatText("%s is winning by %d pts", factionShortName(conflict->getFactionId()), score1 - score2);
    } else if (score2 > score1) {
        status = formatText("%s is winning by %d pts", factionShortName(conflict->getFactionId2()), score2 - score1);
    }
    // The conflict may store this box's faction on either side. Picking the opposite one keeps the
    // box's own faction on the left banner; if it is on neither side, the opponent stays 0.
    int other = 0;
    if (conflict->getFactionId() == factionId) {
        other = conflict->getFactionId2();
    } else if (conflict->getFactionId2() == factionId) {
        other = conflict->getFactionId();
    }

    sg::SGNode* banners = sg::SGNode::create();
    // The banners get a node of their own so that they can be scaled to 0.6 together, on top of
    // the scale each banner has.
    addVersusBanners(banners, factionId, other, SGPoint(0.0f, 0.0f));
    banners->setScale(0.6f);
    banners->setPosition(SGPoint(12.0f, 0.0f));
    row->addChild(banners);

    sg::SGLabelBMFont* title = createTextLabel(conflictName(conflict->getConflictType()), fw, -1, kFactionHoverTitleFont);
    title->setAnchorPoint(SGPoint(0.5f, 1.0f));
    title->setPosition(SGPoint(static_cast<float>(w / 2), 96.0f));
    row->addChild(title);

    sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(conflictIcon(conflict->getConflictType()));
    if (icon == nullptr) {
        icon = sg::SGSprite::create();
    }
    icon->setScale(0.4f);
    icon->setAnchorPoint(SGPoint(0.0f, 0.5f));
    icon->setTag(kConflictIconTag);
    // Depends on the measured title, so the title must be made first. With a row 400 wide and a
    // title 160 wide, x is 200 - 40 - 80 = 80, which is 40 left of the title's edge at 120.
    icon->setPosition(SGPoint(static_cast<float>(w / 2) - 40.0f - title->getContentSize().width / 2.0f, 86.0f));
    row->addChild(icon);

    int turn = 0;
    if (regionMap != nullptr && regionMap->getGameData() != nullptr) {
        turn = regionMap->getGameData()->getTurn();
    }
    // The age is counted in turns: a conflict begun in turn 45 and seen in turn 60 passes 15 to
    // formatDuration.
    const std::string duration = "For " + std::string(formatDuration(turn - conflict->getTurnStarted(), false));
    sg::SGLabelBMFont* since = createTextLabel(duration, fw - 110.0f, -1, kFactionHoverBlueFont);
    since->setAnchorPoint(SGPoint(0.0f, 0.0f));
    since->setPosition(SGPoint(120.0f, 35.0f));
    row->addChild(since);

    sg::SGLabelBMFont* standing = createTextLabel(status, fw - 120.0f, -1, kFactionHoverWhiteFont);
    standing->setAnchorPoint(SGPoint(0.0f, 0.5f));
    standing->setPosition(SGPoint(120.0f, 25.0f));
    row->addChild(standing);

    sg::extension::SGScale9Sprite* background =
        sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png");
    background->setContentSize(SGSize(fw + 10.0f, 82.0f));
    background->setAnchorPoint(SGPoint(0.0f, 0.0f));
    background->setPosition(SGPoint(0.0f, -10.0f));
    // The negative order draws the background behind the texts although it is added last. It runs
    // from y -10 to 72, behind the duration and status lines.
    row->addChild(background, -1);
    return row;
}

// Draws the two banners and the mark between them at the given position. Earlier ones are removed
// by tag first, so a repeated call on the same parent replaces them. If both factions are equal,
// the mark and the left banner are still added but hidden, which leaves the single banner at the
// right-hand place, 85 from the position.
void KVHoverLateBindFaction::addVersusBanners(sg::SGNode* parent, int factionA, int factionB, SGPoint position)
{
    for (int tag : {kVersusTag, kBannerATag, kBannerBTag}) {
        parent->removeChildByTag(tag, true);
    }
    const bool same = factionA == factionB;
    sg::SGSprite* mark = spriteOrBlank("ui_mission_vs.png");
    mark->setAnchorPoint(SGPoint(0.0f, 0.0f));
    mark->setPosition(SGPoint(position.x + 50.0f, position.y + 50.0f));
    mark->setTag(kVersusTag);
    mark->setVisible(!same);
    parent->addChild(mark);

    sg::SGSprite* bannerA = bannerSprite(factionA);
    bannerA->setScale(0.5f);
    bannerA->setAnchorPoint(SGPoint(0.0f, 0.0f));
    bannerA->setPosition(position);
    bannerA->setTag(kBannerATag);
    bannerA->setVisible(!same);
    parent->addChild(bannerA);

    sg::SGSprite* bannerB = bannerSprite(factionB);
    bannerB->setScale(0.5f);
    bannerB->setAnchorPoint(SGPoint(0.0f, 0.0f));
    bannerB->setPosition(SGPoint(position.x + 85.0f, position.y));
    bannerB->setTag(kBannerBTag);
    parent->addChild(bannerB);
}

// ---- The box from a rank row ----

KVHoverLateBindFactionByModel::~KVHoverLateBindFactionByModel() { SG_SAFE_RELEASE(rankModel); }

KVHoverLateBindFactionByModel* KVHoverLateBindFactionByModel::create(KVECharacterRankModel* rank)
{
    auto* box = new KVHoverLateBindFactionByModel();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    // The rank must not be null here, as its faction id is read at once.
    box->factionId = rank->getFactionId();
    box->setRankModel(rank);
    return box;
}

bool KVHoverLateBindFactionByModel::init()
{
    if (!SGNode::init()) {
        return false;
    }
    hoverTag = 0;
    built = false;
    setNodeVisible(false);
    setAnchorPoint(SGPoint(0.0f, 1.0f));
    return true;
}

void KVHoverLateBindFactionByModel::setRankModel(KVECharacterRankModel* rank)
{
    // Retaining before releasing keeps the row alive when the one already held is passed in again.
    SG_SAFE_RETAIN(rank);
    SG_SAFE_RELEASE(rankModel);
    rankModel = rank;
}

void KVHoverLateBindFactionByModel::setVisible(bool visible)
{
    setNodeVisible(visible);
    if (!visible) {
        return;
    }
    if (built) {
        if (sg::SGNode* frame = getChildByTag(KVHoverLateBindFaction::kFrameTag)) {
            frame->setAnchorPoint(getAnchorPoint());
        }
        return;
    }
    boxWidth = KVHoverLateBindFaction::kBoxWidth;
    // The empty list means no conflict rows; this box has no map or database to read them from.
    KVHoverLateBindFaction::buildBox(this, rankModel, factionId, boxWidth, {});
    built = true;
}
