/*
 * Tallies the talents of one ship by class and shows them as a scrolling list of sections that
 * open and close. The init step prepares frames, menus, tab bar and hud, then fills the two tally
 * maps, and buildManifest turns those maps into headers and rows. A click on a header flips that
 * section's entry in sectionOpen and runs buildManifest again, which works from the stored tallies
 * without reading the database. The frame must be built before the first manifest, because it sets
 * the list's size and origin. Input is switched off on the way out and comes back when an enter
 * transition finishes.
 */
#include "crew/KVStatusTalentSummary.h"

#include <algorithm>
#include <string>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "crew/KVCrewListParts.h"
#include "crew/KVStatusCrewBlobList.h"
#include "crew/KVStatusCrewList.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Talents.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "render/SGGLProgram.h"
#include "rules/KVTalentManifestRows.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVSenderInteger.h"
#include "ui/SGScrollViewHover.h"
#include "ui/KVGreyDrawing.h"

namespace {

constexpr float kSummaryPopFade = 0.17f;
constexpr const char* kSummaryTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kSummaryGoldFont = "fonts/font_body_gold.fnt";
constexpr const char* kSummaryBlueFont = "fonts/kv2_body_small_blue.fnt";
// Goes into the column layout as a gap between sections and after the last one.
constexpr const char* kSummarySpacer = "small_clear_button2.png";

// Insets of zero width leave the sprite's own cap insets alone, which is what callers get by
// passing an empty rect. The result can be null, so callers check it or hand it to a helper that
// does.
sg::extension::SGScale9Sprite* summaryNine(const char* frame, sg::SGRect insets)
{
    auto* sprite = sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame);
    if (sprite != nullptr && insets.size.width > 0) {
        sprite->setCapInsets(insets);
    }
    return sprite;
}

}  // namespace

// A screen whose init fails is deleted directly, as it has not been autoreleased yet. On success
// the caller gets an autoreleased object and must give it a parent or retain it.
KVStatusTalentSummary* KVStatusTalentSummary::create(KVRegionMap* regionMap)
{
    auto* screen = new KVStatusTalentSummary();
    if (!screen->init(0, regionMap)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// Both fields are filled through retainMember, so they are emptied through it as well.
KVStatusTalentSummary::~KVStatusTalentSummary()
{
    retainMember(shipTalents, static_cast<sg::SGArray*>(nullptr));
    retainMember(grayscaleShader, static_cast<sg::SGGLProgram*>(nullptr));
}

// The map's turn processor decides when there is one. The database count is the fallback, and
// without a database the answer is false.
bool KVStatusTalentSummary::isCombatPending()
{
    if (regionMap != nullptr && regionMap->getTurnProcessor() != nullptr) {
        return regionMap->getTurnProcessor()->hasPendingCombat();
    }
    return getGameDb() != nullptr && gamedb::countGameCombatPending(*getGameDb()) > 0;
}

// The integer argument is ignored. Init fails on a null map, so the steps after the check use the
// map without testing it again.
bool KVStatusTalentSummary::init(int, KVRegionMap* map)
{
    if (!sg::SGLayer::init() || map == nullptr) {
        return false;
    }
    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    borrowFrom(map, map->getStaticData());
    regionMap = map;
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    // The sheets have to be loaded before any sprite below is created by frame name.
    for (const char* sheet : {"sheets/crewbatch.plist", "sheets/talentbatch.plist"}) {
        frames->addSpriteFramesWithFile(sheet);
    }
    // Every section starts closed, so the first manifest shows headers only.
    for (int s = 0; s < kSectionCount; ++s) {
        sectionOpen[s] = 0;
    }
    retainMember(grayscaleShader, crewlistparts::grayscaleProgram());
    hoverLayer = KV2HoverLayer::create();
    if (hoverLayer != nullptr) {
        addChild(hoverLayer, 1000);
    }
    buildFrame();

    // With a combat pending the second and third flags are both false; the third also needs the
    // map to allow a return to orbit.
    const bool pending = isCombatPending();
    addMainMenuTrio(true, !pending, !pending && regionMap->canReturnToOrbit(),
                    menu_selector(KVStatusTalentSummary::onShipStatus), kitAction(KitAction::Back),
                    kitAction(KitAction::ReturnToOrbit), regionMap->keyLabels());
    // The talent tab has a null selector because it stands for this very screen.
    crewlistparts::addCrewTabBar(
        this, layerWidth,
        {{"ui_table6_tab_talents_normal", "Talent Manifest", "Overview of the entire crew's Talent set", nullptr},
         {"ui_table6_tab_traits_normal", "Trait List", "View your crew's known Traits",
          menu_selector(KVStatusTalentSummary::onTraitListTab)},
         {"ui_table6_tab_crewlist_normal", "Main Crew List", "View your crew's vital stats, Jobs and levels",
          menu_selector(KVStatusTalentSummary::onCrewListTab)}});
    hud = KVRegionMapHudEverywhere::create();
    if (hud != nullptr) {
        hud->setDelegate(regionMap);
        KV2GameDataModel* data = getGameData();
        hud->buildFooter(KVRegionMapHudEverywhere::kHostReplaces, data != nullptr ? data->getMoney() : 0);
        addChild(hud, 23);
    }
    // The rows read the tallies, so counting comes before building.
    countShipTalents();
    buildManifest();
    return true;
}

// Lays out the fixed decoration and, on the way, sets listSize and listOrigin for buildManifest.
// The outer panel has a minimum of 860 by 560: a 1280 by 720 layer gives panelW 1270 and panelH
// 600, while a height of 640 would give 520 and is raised to 560.
void KVStatusTalentSummary::buildFrame()
{
    const int w = layerWidth;
    const int h = layerHeight;
    const int panelW = std::max(w - 10, 860);
    const int panelH = std::max(h - 120, 560);
    auto add = [this](sg::SGNode* node, sg::SGPoint anchor, sg::SGPoint at, sg::SGSize box, int z, int tag) {
        if (node == nullptr) {
            return;
        }
        node->setAnchorPoint(anchor);
        node->setPosition(at);
        // A box of zero width keeps the node's own size. A width with zero height stretches the
        // node sideways only, so header art keeps its natural height.
        if (box.width > 0) {
            node->setContentSize(box.height > 0 ? box : sg::SGSize(box.width, node->getContentSize().height));
        }
        addChild(node, z, tag);
    };
    add(summaryNine("ui_table4_body.png", sg::SGRect(145, 110, 10, 10)), {0, 0}, {5, 50},
        sg::SGSize(static_cast<float>(panelW), static_cast<float>(panelH + 66)), 0, -1);
    add(summaryNine("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10)), {0, 0}, {34, 96},
        sg::SGSize(static_cast<float>(w - 68), static_cast<float>(panelH - 56)), 0, -1);
    // Same size as the inner frame above; buildManifest shifts the origin before it places the
    // scroll view.
    listSize = sg::SGPoint(static_cast<float>(w - 68), static_cast<float>(panelH - 56));
    listOrigin = sg::SGPoint(34, 60);

    sg::SGLabelBMFont* title = createLabel("TALENT MANIFEST", 0.0f, kTitleTag, kSummaryTitleFont);
    float titleBoxWidth = 255.0f;
    if (title != nullptr) {
        // The box leaves 135 around the title but is never narrower than 255: a title 200 wide
        // gives 335, one 100 wide gives 255. A missing label also leaves 255.
        titleBoxWidth = std::max(title->getContentSize().width + 135.0f, 255.0f);
        add(title, {0.5f, 0.5f}, {w / 2.0f, h - 30.0f}, sg::SGSize(0, 0), 2, kTitleTag);
    }
    titleBoxWidth = static_cast<float>(static_cast<int>(titleBoxWidth));
    add(summaryNine("ui_table6_titlebox.png", sg::SGRect()), {0.5f, 1}, {w / 2.0f, static_cast<float>(h)},
        sg::SGSize(titleBoxWidth, 0), 1, kTitleBoxTag);
    const float left = w / 2.0f - titleBoxWidth / 2;
    const float right = w / 2.0f + titleBoxWidth / 2;
    add(summaryNine("ui_table6_headerbox.png", sg::SGRect()), {1, 1}, {left, static_cast<float>(h)},
        sg::SGSize(150, 57), 2, -1);
    if (auto* mirrored = summaryNine("ui_table6_headerbox.png", sg::SGRect())) {
        // Flipped about its right-hand anchor, the box extends to the right of the title box
        // instead of to the left.
        mirrored->setScaleX(-1);
        add(mirrored, {1, 1}, {right, static_cast<float>(h)}, sg::SGSize(150, 57), 2, -1);
    }
    // The band fills what remains between the screen edge and the 150 wide header box. For a width
    // of 1280 and a title box of 335, left is 472.5 and the band 322. On a narrow layer nothing
    // remains and both bands are left out.
    const float bandWidth = static_cast<float>(static_cast<int>(left - 150));
    if (bandWidth > 0) {
        add(summaryNine("ui_table6_header.png", sg::SGRect(184, 33, 6, 10)), {0, 1}, {0, static_cast<float>(h)},
            sg::SGSize(bandWidth, 0), 1, -1);
        if (auto* mirrored = summaryNine("ui_table6_header.png", sg::SGRect(184, 33, 6, 10))) {
            mirrored->setScaleX(-1);
            add(mirrored, {0, 1}, {static_cast<float>(w), static_cast<float>(h)}, sg::SGSize(bandWidth, 0), 1, -1);
        }
    }
    add(summaryNine("ui_table6_centerbox.png", sg::SGRect()), {0.5f, 1}, {w / 2.0f, 64}, sg::SGSize(433, 57), 1, -1);
    // Each foot runs outward from the 433 wide centre box and stops 120 short of the screen edge:
    // 640 - 120 - 216.5 = 303.5 for a width of 1280.
    const float footWidth = w / 2.0f - 120 - 433 / 2.0f;
    if (footWidth > 0) {
        for (int side = 0; side < 2; ++side) {
            if (auto* foot = summaryNine("ui_table6_header.png", sg::SGRect(184, 33, 6, 10))) {
                // Turned upside down about its bottom anchor, the strip hangs down from y 72.
                foot->setScaleY(-1);
                if (side == 1) {
                    foot->setScaleX(-1);
                }
                add(foot, {1, 0}, {side == 0 ? w / 2.0f - 433 / 2.0f : w / 2.0f + 433 / 2.0f, 72},
                    sg::SGSize(footWidth, 0), 1, -1);
            }
        }
    }
}

// The maps are cleared first, so without a database or a ship every class reads as zero instead of
// keeping old numbers.
void KVStatusTalentSummary::countShipTalents()
{
    talentTotals.clear();
    talentCooling.clear();
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* ship = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    if (db == nullptr || ship == nullptr || ship->getShip() == nullptr) {
        return;
    }
    retainMember(shipTalents, gamedb::readShipTalents(*db, ship->getShip()->getId()));
    const int turn = getGameData() != nullptr ? getGameData()->getTurn() : 0;
    for (unsigned i = 0; shipTalents != nullptr && i < shipTalents->count(); ++i) {
        auto* talent = dynamic_cast<KVETalentModel*>(shipTalents->objectAtIndex(i));
        if (talent == nullptr) {
            break;
        }
        const int kind = talentmanifest::talentClass(talent->getTalentType(), talent->getActionType(),
                                                     talent->getResultType(), talent->getSkillType());
        // A class seen for the first time starts from zero in the map. The total includes the
        // talents that are cooling down.
        ++talentTotals[kind];
        // A talent used on turn 10 with a cooldown of 5 still counts as cooling on turn 14 and is
        // ready on turn 15.
        if (talent->getTalentUsedTurn() + talent->getCooldown() > turn) {
            ++talentCooling[kind];
        }
    }
}

// Looks the class up without inserting it; a class the ship has no talent for gives 0.
int KVStatusTalentSummary::totalOf(int countingClass) const
{
    auto at = talentTotals.find(countingClass);
    return at != talentTotals.end() ? at->second : 0;
}

int KVStatusTalentSummary::coolingOf(int countingClass) const
{
    auto at = talentCooling.find(countingClass);
    return at != talentCooling.end() ? at->second : 0;
}

bool KVStatusTalentSummary::isSectionOpen(int section) const
{
    auto at = sectionOpen.find(section);
    return at != sectionOpen.end() && at->second != 0;
}

// Shows ready over total: 5 talents with 2 cooling give "3/5", all 5 cooling give "0/5", and a
// dash means the ship has none.
std::string KVStatusTalentSummary::countText(int total, int cooling)
{
    return total > 0 ? std::to_string(total - cooling) + "/" + std::to_string(total) : "-";
}

// Builds the whole list anew, on first display and after each toggle. The new layout goes into a
// fresh page, which replaces the old page in the scroll view.
void KVStatusTalentSummary::buildManifest()
{
    columnLayout = KVELinearLayerColumns::create();
    const std::vector<talentmanifest::Row>& rows = talentmanifest::rows();
    for (int s = 0; s < kSectionCount; ++s) {
        if (s > 0) {
            // An open section switches the layout to three columns, so it is reset before the next
            // header is added.
            columnLayout->resetLayout();
            if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName(kSummarySpacer)) {
                columnLayout->addNode(spacer, 1);
            }
        }
        columnLayout->addNode(buildSectionHeader(s, talentmanifest::sectionTitle(s)), 1);
        if (!isSectionOpen(s)) {
            continue;
        }
        columnLayout->setColumnCount(3);
        // buildTalentRow derives its row width from the same layerWidth - 90, so the two must
        // change together.
        columnLayout->setColumnsWidth(layerWidth - 90);
        // The skill saves start in the second column.
        int position = s == 0 ? 1 : 0;
        for (const talentmanifest::Row& row : rows) {
            if (row.section != s) {
                continue;
            }
            // Columns are numbered from 1. Section 0 starts at position 1 and fills columns 2, 3,
            // 1, 2 and so on; the others start at 0 and fill 1, 2, 3.
            columnLayout->addNode(buildTalentRow(totalOf(row.countingClass), coolingOf(row.countingClass), row.title,
                                                 row.text, row.icon),
                                  position % 3 + 1);
            ++position;
        }
    }
    columnLayout->resetLayout();
    if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName(kSummarySpacer)) {
        columnLayout->addNode(spacer, 1);
    }

    const int height = std::max(columnLayout->getTotalHeight(), columnLayout->getLayoutHeight());
    int oldOffset = 0;
    int oldHeight = 0;
    const bool rebuild = listContent != nullptr && getScrollView() != nullptr;
    // The old offset and height must be read before the old page is replaced, since the new offset
    // is worked out from them.
    if (rebuild) {
        oldOffset = static_cast<int>(getScrollView()->getContentOffset().y);
        oldHeight = static_cast<int>(listContent->getContentSize().height);
        listContent->removeAllChildrenWithCleanup(true);
    }
    sg::SGNode* page = sg::SGNode::create();
    page->setContentSize(sg::SGSize(listSize.x, static_cast<float>(height)));
    columnLayout->setPosition(sg::SGPoint(0.0f, static_cast<float>(height)));
    page->addChild(columnLayout);
    // On a 720 high layer the view is 538 high and starts at y 100, so it spans 100 to 638, just
    // inside the inner frame's 96 to 640.
    const sg::SGSize view(listSize.x, listSize.y - 6);
    placeInScrollView(listContent, page, sg::SGPoint(listOrigin.x + 20, listOrigin.y + 40), view,
                      sg::SGSize(listSize.x, static_cast<float>(height)), -9);
    // Offsets count from the bottom of the content, so the change in height has to be added. With
    // offset -300, an old height of 1000 and a new one of 1400, the result is -700.
    if (rebuild && getScrollView() != nullptr) {
        // The list keeps its distance from the top.
        getScrollView()->setContentOffset(sg::SGPoint(0.0f, static_cast<float>(oldOffset + oldHeight - height)),
                                          false);
    }
}

sg::SGNode* KVStatusTalentSummary::buildSectionHeader(int section, const std::string& title)
{
    const float listWidth = listSize.x;
    const char* icon = isSectionOpen(section) ? "btn_options_minus_normal.png" : "btn_options_plus_normal.png";
    sg::SGNode* block = createTextBlock(title.c_str(), listWidth - 75, -1, kSummaryTitleFont, 14, icon);
    // An empty node stands in for a failed text block, so the header's button still has a parent.
    if (block == nullptr) {
        block = sg::SGNode::create();
    }
    // Each state of the menu item needs its own sprite, because a node can have only one parent.
    auto* normal = summaryNine("textarea_bg11.png", sg::SGRect());
    auto* pressed = summaryNine("textarea_bg11.png", sg::SGRect());
    auto* disabled = summaryNine("textarea_bg11.png", sg::SGRect());
    if (normal != nullptr && pressed != nullptr && disabled != nullptr) {
        const sg::SGSize box(listWidth - 60, 72);
        normal->setContentSize(box);
        pressed->setContentSize(box);
        pressed->setOpacity(128);
        disabled->setContentSize(box);
        sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(
            normal, pressed, disabled, this, menu_selector(KVStatusTalentSummary::onSectionToggled));
        // onSectionToggled reads the section number back from the sender.
        item->setUserObject(sg::SGInteger::create(section));
        item->setTag(section);
        sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
        menu->setPosition(sg::SGPoint((listWidth - 65) / 2, 36));
        menu->setTouchPriority(-10);
        // Behind the block's frame, title and icon; the whole header answers
        // a click.
        block->addChild(menu, -1);
    }
    return block;
}

// The description sits at the bottom with the title above it, and the count to the left of the
// title. A layer 1280 wide gives rows of 1190 / 3 - 10 = 386. Texts of 40 and 20 make the row 65
// high; shorter ones still get 60.
sg::SGNode* KVStatusTalentSummary::buildTalentRow(int total, int cooling, const std::string& title,
                                                  const std::string& text, const std::string& icon)
{
    const int cw = (layerWidth - 90) / 3 - 10;
    sg::SGNode* row = sg::SGNode::create();
    sg::SGLabelBMFont* count = createLabel(countText(total, cooling).c_str(), 100, kRowCountTag, kSummaryGoldFont);
    sg::SGLabelBMFont* name = createLabel(title.c_str(), static_cast<float>(cw - 90), kRowTitleTag, kSummaryTitleFont);
    sg::SGLabelBMFont* line = createLabel(text.c_str(), static_cast<float>(cw - 90), kRowTextTag, kSummaryBlueFont);
    const float textHeight = line != nullptr ? line->getContentSize().height : 0.0f;
    const float titleHeight = name != nullptr ? name->getContentSize().height : 0.0f;
    if (sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(icon.c_str())) {
        sprite->setAnchorPoint(sg::SGPoint(0, 0.5f));
        sprite->setPosition(sg::SGPoint(5, (textHeight + 5 + titleHeight) / 2));
        sprite->setScale(0.7f);
        // Grey means the ship has no such talent at all; an icon whose talents are all cooling
        // stays coloured.
        greydrawing::draw(sprite, total == 0);
        row->addChild(sprite, 0, kRowIconTag);
    } else {
        sg::SGLog("The talent manifest's icon %s is missing", icon.c_str());
    }
    float countWidth = 0.0f;
    if (count != nullptr) {
        count->setAnchorPoint(sg::SGPoint(0, 0.5f));
        count->setPosition(sg::SGPoint(88, textHeight + 18));
        countWidth = count->getContentSize().width;
        row->addChild(count, 0, kRowCountTag);
    }
    if (name != nullptr) {
        name->setAnchorPoint(sg::SGPoint(0, 0));
        // The title starts behind the measured count: a count 40 wide puts it at 88 + 40 + 6 =
        // 134.
        name->setPosition(sg::SGPoint(88 + countWidth + 6, textHeight));
        row->addChild(name, 0, kRowTitleTag);
    }
    if (line != nullptr) {
        line->setAnchorPoint(sg::SGPoint(0, 0));
        line->setPosition(sg::SGPoint(90, 2));
        row->addChild(line, 0, kRowTextTag);
    }
    row->setContentSize(sg::SGSize(static_cast<float>(cw), std::max(textHeight + 5 + titleHeight, 60.0f)));
    return row;
}

// A section number out of range changes no state, though the list is still rebuilt.
void KVStatusTalentSummary::onSectionToggled(sg::SGObject* sender)
{
    const int section = senderInteger(sender);
    if (section >= 0 && section < kSectionCount) {
        sectionOpen[section] = sectionOpen[section] == 0 ? 1 : 0;
    }
    buildManifest();
}

// Input goes off before the next screen is built, so a second tap cannot start another change of
// screen. The new list is filled before it is shown.
void KVStatusTalentSummary::onTraitListTab(sg::SGObject*)
{
    setInputEnabled(false);
    KVStatusCrewBlobList* traits = KVStatusCrewBlobList::create(regionMap);
    if (traits != nullptr) {
        traits->refreshCrewList(false);
    }
    crewlistparts::replaceWith(this, traits, "trait list");
}

void KVStatusTalentSummary::onCrewListTab(sg::SGObject*)
{
    setInputEnabled(false);
    KVStatusCrewList* manifest = KVStatusCrewList::create(regionMap);
    if (manifest != nullptr) {
        manifest->refreshCrewList(false);
    }
    crewlistparts::replaceWith(this, manifest, "crew manifest");
}

void KVStatusTalentSummary::onShipStatus(sg::SGObject*) { crewlistparts::openShipStatus(this, regionMap); }

// Input comes back only once the transition has ended, also when this screen is returned to after
// an exit switched it off.
void KVStatusTalentSummary::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setInputEnabled(true);
}

void KVStatusTalentSummary::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setInputEnabled(false);
}

// Goes back to the scene underneath by popping, whereas the tabs replace this screen.
void KVStatusTalentSummary::keyBackClicked()
{
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kSummaryPopFade);
}
