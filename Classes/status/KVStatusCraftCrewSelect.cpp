/*
 * Lets the player put wing specialists in command of the ship's small craft. init() gathers two
 * lists, the crafts and the crew fit to be listed, and the rest of the screen draws from them: the
 * table shows the crew, the detail area shows either the selected member or the craft panel. Both
 * ways of assigning, the dropdown's buttons and the bar under each craft, name a craft by its
 * position in the craft list and end in writePilot(), which commits at once. afterPilotChange()
 * then brings the ship, the calling screen, the table and the panel into line and turns input back
 * on.
 */
#include "status/KVStatusCraftCrewSelect.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "actions/SGShow.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/Talents.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVCrewOrder.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "models/world/KVERegionModel.h"
#include "panels/KVCrewCell.h"
#include "panels/KVCrewSheet.h"
#include "panels/KVPanels.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVKindIcons.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "status/KVStatusMainDelegate.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVSenderInteger.h"
#include "ui/SGScrollViewHover.h"

namespace {

constexpr float kCraftPopFade = 0.17f;
constexpr int kCraftStarSound = 78;
constexpr int kCraftPanelPriority = -1024;
constexpr const char* kCraftTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kCraftSmallBlue = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kCraftSmallWhite = "fonts/kv2_body_small_white.fnt";

// Reads the craft position that a menu item carries as its user object. Any sender that is not a
// menu item, or holds no integer, gives the fallback; the callers here pass -1, which craftAt()
// turns into no craft.
int craftUserInteger(sg::SGObject* sender, int fallback)
{
    auto* item = dynamic_cast<sg::SGMenuItem*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    return value != nullptr ? value->getValue() : fallback;
}

// One non-zero skill out of heavy firearms, light firearms and melee is enough. The member itself
// must not be null, while a member without job skills simply does not count as a fighter.
bool craftIsFighter(const KVEGameCharacterModel* member)
{
    const KVEJobModel* jobs = member->getJobSkills();
    return jobs != nullptr && (jobs->getSkHeavyFirearms() != 0 || jobs->getSkLightFirearms() != 0 ||
                               jobs->getSkMelee() != 0);
}

}  // namespace

KVStatusCraftCrewSelect* KVStatusCraftCrewSelect::create(KVStatusMainDelegate* statusDelegate,
                                                         KVRegionMap* regionMap)
{
    // Construction has two steps because init() can fail, for instance without a map. A failed
    // screen is deleted directly, since autorelease() has not been called for it yet; a good one
    // is returned autoreleased, so a caller that wants to keep it has to retain it or add it to a
    // parent.
    auto* screen = new KVStatusCraftCrewSelect();
    if (!screen->init(statusDelegate, regionMap)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

KVStatusCraftCrewSelect::~KVStatusCraftCrewSelect()
{
    // Storing null gives up the reference that init() took on each list. The cast gives the null
    // its array type for the call.
    retainMember(pilotCandidates, static_cast<sg::SGArray*>(nullptr));
    retainMember(crafts, static_cast<sg::SGArray*>(nullptr));
}

// ---- rules ----

std::string KVStatusCraftCrewSelect::pilotRefusal(const KVEGameCharacterModel* member, int craftTypeId,
                                                  int craftsFlown)
{
    // An empty string means the member may fly; any other result is the text shown to the player.
    // The order matters: the null test has to come before the hasJob() calls, and a member who
    // already flies a craft hears that instead of a complaint about training.
    if (member == nullptr) {
        return kNoSelection;
    }
    if (craftsFlown != 0) {
        return kAlreadyFlying;
    }
    // Each craft type asks for its own job, and type 3 accepts either of two. A member with job 35
    // alone may take a type 2 craft but is refused for types 1 and 3. A type not listed here asks
    // for no job at all.
    switch (craftTypeId) {
    case 1:
        return member->hasJob(36) ? ""
                                  : "In order to handle the extreme speeds and agility of an Interdictor Craft, the "
                                    "pilot must be trained as Wing Leader.";
    case 2:
        return member->hasJob(35) ? ""
                                  : "In order to handle the larger and complex Bomber Craft, the pilot must be "
                                    "trained as Wing Bomber.";
    case 3:
        return member->hasJob(25) || member->hasJob(38)
                   ? ""
                   : "In order to handle the challenging assault Shuttle Craft, the pilot must be trained as Wing "
                     "Commando or Saboteur.";
    default: return "";
    }
}

std::pair<std::string, std::string> KVStatusCraftCrewSelect::skillColumns(const KVEGameCharacterModel* member)
{
    return kvcrewsheet::skillColumns(member);
}

std::pair<int, int> KVStatusCraftCrewSelect::initiativeRange(int wisdom, int quickness)
{
    // The arguments change places: this method takes wisdom first, the shared helper takes
    // quickness first. Both are plain ints, so the compiler would not notice a mix-up.
    return kvcrewsheet::initiativeRange(quickness, wisdom);
}

// ---- making the screen ----

bool KVStatusCraftCrewSelect::init(KVStatusMainDelegate* delegate, KVRegionMap* map)
{
    // The map is required, as it is used without further tests below. The delegate may be null,
    // which afterPilotChange() allows for.
    if (!sg::SGLayer::init() || map == nullptr) {
        return false;
    }
    statusDelegate = delegate;
    borrowFrom(map, map->getStaticData());
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/statusbatch.plist");
    // The craft panel's Assign Pilot caption.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/tradebatch.plist");
    // The crew cards' frames, bars and badges.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/crewbatch.plist");
    buildHud(map);
    setRows(sg::SGArray::create());
    // Both lists start out as empty arrays, so later code can count them without a null test even
    // when there is no database, no ship or no crew.
    retainMember(pilotCandidates, sg::SGArray::create());
    retainMember(crafts, sg::SGArray::create());
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KVMapShipSprite* ship = map->getShipFigure();
    sg::SGDictionary* crew = ship != nullptr ? ship->getCrew() : nullptr;
    if (db != nullptr && ship != nullptr) {
        if (sg::SGArray* read = gamedb::readGameSmallCrafts(*db, shipId())) {
            retainMember(crafts, read);
        }
    }
    // The models are prepared once, here; buildCraftPanel() later reads the weapon and the pilot
    // from these same objects.
    for (unsigned i = 0; i < crafts->count(); ++i) {
        auto* craft = static_cast<KVEGameSmallCraftModel*>(crafts->objectAtIndex(i));
        // The craft panel tells what each craft fights with.
        if (db != nullptr) {
            craft->setAttachedObject(gamedb::readShipWeapon(*db, craft->getShipWeaponId()));
        }
        // A pilot id that matches nobody in the ship's crew is cleared, so the craft is offered as
        // free. This changes only the model in memory and writes nothing. With no crew dictionary
        // at all, every craft loses its pilot id here.
        if (craft->getGameCharacterId() != 0 &&
            (crew == nullptr || crew->objectForKey(craft->getGameCharacterId()) == nullptr)) {
            craft->setGameCharacterId(0);
        }
    }
    if (crew != nullptr && data != nullptr) {
        SGDICT_FOREACH(crew, element)
        {
            // Being listed does not mean being allowed to fly every craft. This test looks at the
            // member's three jobs together, while pilotRefusal() checks the job that a particular
            // craft needs once the player tries to assign.
            auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject());
            if (member != nullptr && member->getCrewTypeId() != 1 &&
                data->hasJobConfigOption1InRange(member->getJobType(), member->getJobType2(),
                                                 member->getJobType3())) {
                pilotCandidates->addObject(member);
            }
        }
    }
    const sg::SGSize size = getContentSize();
    // buildPanels() places its strip, Save button and bars from layerWidth, so the size has to be
    // stored before it is called.
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    setListWidth(525);
    setRowHeight(182);
    setPinStateKey(kPinStateType);
    initHalfTable(kHostCrewSelection, kTitle, kEmpty);
    // The grid repeats over the screen, as on the Ship Status.
    if (sg::SGSprite* grid = createTiledSprite(size.width, size.height, "tiles/scene_bg_grid.png")) {
        grid->setAnchorPoint(sg::SGPoint(0, 0));
        grid->setPosition(sg::SGPoint(0, 0));
        addChild(grid, -1);
    }
    const bool orbitBelow = map->canReturnToOrbit();
    // Return to Quadrant (and with it Return to Orbit) waits while a fight
    // is pending.
    const bool pending = getGameDb() != nullptr && gamedb::countGameCombatPending(*getGameDb()) > 0;
    addMainMenuTrio(!pending, true, orbitBelow, menu_selector(KVStatusCraftCrewSelect::onSave),
                    kitAction(KitAction::Back), kitAction(KitAction::ReturnToOrbit),
                    map->keyLabels());
    buildPanels();
    // The table is filled first and the craft panel built after it, so the screen opens with the
    // crafts in the detail area whatever the state of the pin.
    refreshTable(false, true);
    buildCraftPanel();
    return true;
}

// The map's bar across the top, headed "Small Craft Status", with the same
// figures the Ship Status shows; its footer's cargo tray does nothing here.
void KVStatusCraftCrewSelect::buildHud(KVRegionMap* map)
{
    hud = KVRegionMapHudEverywhere::create();
    // The screen works without the bar, so a failed create only leaves it out.
    if (hud == nullptr) {
        return;
    }
    hud->setDelegate(map);
    // Local Reputation as Ship Status, which opens this screen, shows it:
    // the quadrant owner's.
    const int faction = map->localFactionId();
    KVERegionModel* region = map->getRegion();
    KV2GameDataModel* data = map->getGameData();
    // The header returns the position from which the warnings start, so it has to be built before
    // buildWarnings(). The level figure is the sum of the region's two limits: 2 and 6 give 8, and
    // no region gives 0.
    const int left = hud->buildHeader(6, data != nullptr ? data->getTurn() : 0, hud->reputationWith(faction),
                                      region != nullptr ? region->getMinLevel() + region->getMaxLevel() : 0, faction,
                                      kHudTitle);
    // The list's bar: no warning row or alert list, the wide fuel gauge.
    hud->setHudMode(4);
    hud->buildWarnings(left);
    // The casts bring both labels to one common type, which the braced list needs in order to be
    // looped over. Either label may be missing.
    for (sg::SGNode* label : {static_cast<sg::SGNode*>(hud->getCaptainNameLabel()),
                              static_cast<sg::SGNode*>(hud->getShipNameLabel())}) {
        if (label != nullptr) {
            label->setVisible(false);
        }
    }
    hud->buildFooter(KVRegionMapHudEverywhere::kHostInert, data != nullptr ? data->getMoney() : 0);
    addChild(hud, 23);
}

int KVStatusCraftCrewSelect::shipId()
{
    // Gives 0 when there is no map, no ship figure or no ship model. That 0 is passed on to the
    // database calls as the ship's id.
    KVMapShipSprite* ship = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    return ship != nullptr && ship->getShip() != nullptr ? ship->getShip()->getId() : 0;
}

void KVStatusCraftCrewSelect::buildPanels()
{
    // Only the first kMaxAssignButtons crafts get a button in the dropdown. Those beyond the limit
    // can still be given a pilot through the bar under their block in the craft panel.
    const int count = std::min(static_cast<int>(crafts->count()), kMaxAssignButtons);
    // The panel keeps a place for every craft, buttons or not.
    sg::SGMenu* assign = buildAssignMenu(count, static_cast<int>(crafts->count()),
                                         menu_selector(KVStatusCraftCrewSelect::onAssignButton));
    sg::SGNode* filters = buildFilterPanel(
        {{"btn_filter_crew_craft_normal", 1}, {"btn_filter_leveling_normal", 2}, {"btn_filter_injured_normal", 9}},
        {{"btn_filter_officers_normal", 5}, {"btn_filter_fighters_normal", 6}}, kCraftPanelPriority);
    sg::SGNode* sorts = buildSortPanel("btn_sort_name_az_normal", "btn_sort_name_za_normal", kCraftPanelPriority);
    // The three panels are built first and handed over together, as the dropdown's contents for
    // assigning, filtering and sorting.
    setDropdownContents(assign, filters, sorts);

    const float w = static_cast<float>(layerWidth);
    if (sg::SGSprite* strip = sg::SGSprite::createWithSpriteFrameName("textarea_bg6.png")) {
        strip->setAnchorPoint(sg::SGPoint(0.5f, 1));
        strip->setPosition(sg::SGPoint(w / 2, 50));
        // Under the HUD's footer, whose range line it would otherwise hide.
        addChild(strip, 0);
    }
    if (sg::SGMenuItemSprite* save = createCaptionedButton("btn_text_save_normal.png", "btn_text_save_pressed.png",
                                                           menu_selector(KVStatusCraftCrewSelect::onSave))) {
        sg::SGMenu* menu = sg::SGMenu::create(save, nullptr);
        menu->alignItemsVertically();
        menu->setAnchorPoint(sg::SGPoint(0, 0));
        menu->setPosition(sg::SGPoint(w / 2, 60));
        addChild(menu, 100, kSaveMenuTag);
    }
    // The two header bars either side of the Save button, turned upside
    // down so that they rise from the bottom strip.
    for (const bool right : {true, false}) {
        sg::extension::SGScale9Sprite* bar =
            sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table6_header.png");
        if (bar == nullptr) {
            continue;
        }
        const sg::SGSize picture = bar->getOriginalSize();
        // The stretchable middle starts at 184, 33 and measures 6 by 10, so it only fits a picture
        // larger than 190 by 43. A smaller picture keeps its default insets, since this rectangle
        // would reach outside it.
        if (picture.width > 184.0f + 6.0f && picture.height > 33.0f + 10.0f) {
            bar->setCapInsets(sg::SGRect(184, 33, 6, 10));
        }
        // The two bars leave a gap of 120 for the Save button. On a screen 1280 wide each is 520
        // long: the left one runs from 60 to 580, the right one from 700 to 1220.
        bar->setContentSize(sg::SGSize(w * 0.5f - 120.0f, bar->getContentSize().height));
        bar->setAnchorPoint(sg::SGPoint(1, 0));
        bar->setScaleY(-1.0f);
        if (right) {
            // The anchor is on the bar's right edge, so mirroring makes the bar extend to the
            // right of its position instead of the left. Without this the right bar would lie
            // across the Save button.
            bar->setScaleX(-1.0f);
        }
        bar->setPosition(sg::SGPoint(right ? w * 0.5f + 60.0f : w * 0.5f - 60.0f, 94));
        addChild(bar, 1);
    }
}

// ---- the table ----

bool KVStatusCraftCrewSelect::passesFilter(KVEGameCharacterModel* member, int filterId)
{
    // The fighters filter is decided here from the firearms and melee skills; every other id goes
    // to the picker's own test.
    return filterId == 6 ? craftIsFighter(member) : KVCrewPicker::passesFilter(member, filterId);
}

void KVStatusCraftCrewSelect::refreshTable(bool keepOffset, bool showDetail)
{
    fillCrewRows(pilotCandidates, {2, 5, 6, 9, 10, 11, 12, 13, 14}, nullptr);
    // A list filtered to nobody only disables Take Action: the pinned detail
    // area keeps the craft panel.
    showRefreshedRows(keepOffset, showDetail);
}

KVEGameCharacterModel* KVStatusCraftCrewSelect::selectedMember()
{
    // The selection can be out of step with the rows, for example when a filter leaves fewer of
    // them, so the index is checked against the current list each time. A row that is not a crew
    // member also gives null.
    if (rows == nullptr || selectedIndex < 0 || selectedIndex >= static_cast<int>(rows->count())) {
        return nullptr;
    }
    return dynamic_cast<KVEGameCharacterModel*>(rows->objectAtIndex(static_cast<unsigned>(selectedIndex)));
}

KVEGameSmallCraftModel* KVStatusCraftCrewSelect::craftAt(int index) const
{
    // Negative and too large positions give null, so a button without a valid craft position ends
    // up as no craft. The position counts within the crafts list, whose order must not change
    // while buttons made from it are on screen.
    if (crafts == nullptr || index < 0 || index >= static_cast<int>(crafts->count())) {
        return nullptr;
    }
    return static_cast<KVEGameSmallCraftModel*>(crafts->objectAtIndex(static_cast<unsigned>(index)));
}

sg::extension::SGTableViewCell* KVStatusCraftCrewSelect::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                         unsigned int idx)
{
    return crewCell(table, idx, kvcrewcell::Variant::CraftRow,
                    regionMap != nullptr ? regionMap->getShipFigure() : nullptr,
                    menu_selector(KVStatusCraftCrewSelect::cycleZuzaMark));
}

void KVStatusCraftCrewSelect::cycleZuzaMark(sg::SGObject* sender) { cycleRowStar(sender, kCraftStarSound); }

void KVStatusCraftCrewSelect::tableCellTouched(sg::extension::SGTableView* table,
                                               sg::extension::SGTableViewCell* cell)
{
    // Leaves before input is switched off. Past this point input is off while the selection is
    // worked out and is put back straight afterwards, so a new early return in between would leave
    // the screen dead.
    if (cell == nullptr) {
        return;
    }
    setInputEnabled(false);
    selectCell(table, cell);
    setInputEnabled(true);
}

void KVStatusCraftCrewSelect::pinToggled()
{
    // Unpinned, the detail area is the selected pilot's, or empty when the
    // list has nobody.
    if (getPinned()) {
        buildCraftPanel();
    } else if (craftPanel) {
        // The panel is taken off the screen before its reference is dropped. buildCraftPanel()
        // makes a new one when the pin is set again.
        craftPanel->removeFromParentAndCleanup(true);
        craftPanel.reset();
    }
}

// ---- the craft panel ----

sg::SGNode* KVStatusCraftCrewSelect::buildPilotRow(KVEGameCharacterModel* pilot, int w)
{
    // The row is 142 high, but its plate starts at -16 and is 182 high, so it reaches 24 above the
    // row's top. That is the part tucked behind the craft's block. The pilot must not be null.
    sg::SGNode* row = sg::SGNode::create();
    row->setContentSize(sg::SGSize(static_cast<float>(w), 142));
    row->setTag(kPilotRowTag);
    // Its plate reaches up behind the craft's block, which stays over it.
    row->setZOrder(-1);
    CCGDataDb* data = getDataDb();
    if (auto* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table9_menubar.png")) {
        back->setAnchorPoint(sg::SGPoint(0, 0));
        back->setPosition(sg::SGPoint(0, -16));
        back->setContentSize(sg::SGSize(static_cast<float>(w), 182));
        row->addChild(back, -1);
    }
    const int jobs[] = {pilot->getJobType(), pilot->getJobType2(), pilot->getJobType3()};
    const int tags[] = {127, 140, 141};
    std::string jobLine;
    for (int i = 0; i < 3; ++i) {
        // A job id of 0 is an empty slot. It adds no name and no comma, but its icon place stays
        // empty: with w at 600 the icons stand at 550, 500 and 450, and a missing second job
        // leaves 500 bare.
        if (jobs[i] == 0 || data == nullptr) {
            continue;
        }
        jobLine += (jobLine.empty() ? "" : ", ") + data->readJobConfigName(jobs[i], true);
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(data->readJobConfigIcon(jobs[i]).c_str())) {
            icon->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            icon->setScale(0.7f);
            icon->setPosition(sg::SGPoint(static_cast<float>(w - 50 - 50 * i), 104));
            row->addChild(icon, 1, tags[i]);
        }
    }
    CCGGameDb* db = getGameDb();
    // Talents are read with the member's getId(), whereas crafts and the crew dictionary go by
    // getGameCharacterId(). The two must not be swapped.
    sg::SGArray* talents = db != nullptr ? gamedb::readGameCharacterTalents(*db, pilot->getId()) : nullptr;
    int plans = 0;
    for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
        auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i));
        // Only talents of action type 113 appear in this row. They run from the left in steps of
        // 76, at 160, 236, 312 and so on.
        if (talent == nullptr || talent->getActionType() != 113) {
            continue;
        }
        const std::string frame = talent->getPngPath() + "_normal.png";
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(frame.c_str())) {
            icon->setAnchorPoint(sg::SGPoint(0, 0));
            icon->setScale(0.7f);
            icon->setPosition(sg::SGPoint(static_cast<float>(160 + 76 * plans), 0));
            row->addChild(icon, 1);
        }
        // Counted even when the icon's frame could not be found, so the talent keeps its place as
        // a gap.
        ++plans;
    }
    if (sg::SGSprite* portrait = pilot->buildPortrait(2, nullptr)) {
        portrait->setAnchorPoint(sg::SGPoint(0, 0));
        portrait->setScale(0.38f);
        portrait->setPosition(sg::SGPoint(10, -4));
        row->addChild(portrait, 1, 124);
    }
    const std::string name = panelText("Piloted by %s", pilot->getDisplayName().c_str());
    if (sg::SGLabelBMFont* label = createLabel(name.c_str(), static_cast<float>(listWidth), 200, kCraftTitleFont)) {
        label->setAnchorPoint(sg::SGPoint(0, 0));
        label->setPosition(sg::SGPoint(164, 108));
        row->addChild(label, 1, 200);
    }
    if (sg::SGLabelBMFont* label = createLabel(jobLine.c_str(), 200, 350, kCraftSmallBlue)) {
        label->setAnchorPoint(sg::SGPoint(0, 1));
        label->setPosition(sg::SGPoint(168, 108));
        row->addChild(label, 1, 350);
    }
    return row;
}

sg::SGNode* KVStatusCraftCrewSelect::buildDetailPanel(int index)
{
    // An index outside the rows, or a row that holds no crew member, gives null and so no detail
    // panel.
    KVEGameCharacterModel* member =
        rows != nullptr && index >= 0 && index < static_cast<int>(rows->count())
            ? dynamic_cast<KVEGameCharacterModel*>(rows->objectAtIndex(static_cast<unsigned>(index)))
            : nullptr;
    return member != nullptr ? buildPilotDetail(member) : nullptr;
}

void KVStatusCraftCrewSelect::buildCraftPanel()
{
    // The blocks below are filled with the same hover layer and the same 0. Old hovers are removed
    // first, because this method runs again after each pilot change and they would otherwise pile
    // up over blocks that are gone.
    if (hoverLayer != nullptr) {
        hoverLayer->removeHoversWithTag(0);
    }
    // A starting width for the case that no craft block reports its own. With a view 1000 wide it
    // is 800 until a filled block replaces it; from then on the pilot row, the note, the bar and
    // the centring below follow the block's width.
    int w = static_cast<int>(detailViewSize.x) - 200;
    craftPanel = KVELinearLayerColumns::create();
    craftPanel->setSpacing(10);
    craftPanel->setTag(kCraftPanelTag);
    KVMapShipSprite* ship = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    sg::SGDictionary* crew = ship != nullptr ? ship->getCrew() : nullptr;
    for (unsigned k = 0; k < crafts->count(); ++k) {
        auto* craft = static_cast<KVEGameSmallCraftModel*>(crafts->objectAtIndex(k));
        sg::SGNode* node = sg::SGNode::create();
        fillSmallCraftDetail(*this, node, craft, false, 0, 1.0f, -1, -1, -1, -1, hoverLayer, 0);
        if (node->getContentSize().width > 0) {
            w = static_cast<int>(node->getContentSize().width);
        }
        craftPanel->addNode(node, -1);
        // No pilot is found when the craft names none, or when the named one is not in the crew.
        // Either way the note that asks for a wing specialist takes the pilot row's place.
        auto* pilot = craft->getGameCharacterId() > 0 && crew != nullptr
                          ? dynamic_cast<KVEGameCharacterModel*>(crew->objectForKey(craft->getGameCharacterId()))
                          : nullptr;
        if (pilot != nullptr) {
            craftPanel->addNode(buildPilotRow(pilot, w), -1);
        } else {
            sg::SGNode* note = sg::SGNode::create();
            note->setContentSize(sg::SGSize(static_cast<float>(w), 80));
            note->setZOrder(-1);
            if (auto* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table9_menubar.png")) {
                back->setAnchorPoint(sg::SGPoint(0, 0));
                back->setPosition(sg::SGPoint(0, -16));
                back->setContentSize(sg::SGSize(static_cast<float>(w), 120));
                note->addChild(back, -1);
            }
            if (sg::SGNode* text = createTextBlock(
                    "This craft requires a wing specialist as its pilot. Select a pilot from the crew list and click "
                    "Assign Pilot.",
                    static_cast<float>(w - 30), -1, kCraftSmallWhite, 3, "icon_prop_craft_launched.png")) {
                text->setPosition(sg::SGPoint(15, 15));
                note->addChild(text, 1);
            }
            craftPanel->addNode(note, -1);
        }
        // The bar offers what its press does: a craft that names a pilot,
        // found aboard or not, offers to remove it.
        const bool flown = craft->getGameCharacterId() != 0;
        // The position k travels with the button and comes back through craftUserInteger() in
        // onPilotButton(). That handler tests the pilot id against 0 just as the flag above does;
        // if the two tests differed, the button would do the opposite of its caption.
        sg::SGNode* bar = createMiniGameBar(
            w, this, menu_selector(KVStatusCraftCrewSelect::onPilotButton), static_cast<int>(k), 1,
            flown ? "btn_text_removepilot" : "btn_text_assign", flown ? "Remove Pilot" : "Assign Pilot",
            flown ? panelText("Eject this pilot from the %s to make space for another Wing specialist.",
                                craft->getCraftName().c_str())
                  : panelText("This wing specialist pilot will be assigned to this %s craft and ready to fly it "
                                "into battle or other operations at any time.",
                                craft->getCraftName().c_str()),
            "");
        if (bar != nullptr) {
            bar->removeChildByTag(99, true);
            // The bar is raised by 20 inside a holder of its own size, so the shift belongs to the
            // bar within the holder and is separate from the place the column gives the holder.
            sg::SGNode* holder = sg::SGNode::create();
            holder->setContentSize(bar->getContentSize());
            bar->setPosition(sg::SGPoint(0, 20));
            holder->addChild(bar);
            craftPanel->addNode(holder, -1);
        }
        if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
            craftPanel->addNode(spacer, -1);
        }
    }
    // The craft blocks centred on the detail view, right of the pinned
    // column's pin and close buttons.
    // A view hidden by the pinning stays hidden: the blocks come in 0.6 s
    // later, once the column has slid aside.
    const bool hidden = scrollView != nullptr && !scrollView->isVisible();
    showInDetailView(craftPanel.get(),
                     sg::SGPoint((detailViewSize.x - static_cast<float>(w)) / 2 + detailOrigin.x + 125,
                                 detailOrigin.y + 38),
                     sg::SGSize(detailViewSize.x, detailViewSize.y + 60));
    // Tested again because showInDetailView() has run since the first look at the view.
    if (scrollView != nullptr) {
        if (hidden) {
            scrollView->setVisible(false);
        }
        // A show left over from an earlier build is stopped first. Otherwise two builds within 0.6
        // s would let the older timer reveal the view too early.
        scrollView->stopActionByTag(kCraftShowTag);
        sg::SGAction* show = sg::SGSequence::create(sg::SGDelayTime::create(0.6f), sg::SGShow::create(), nullptr);
        show->setTag(kCraftShowTag);
        scrollView->runAction(show);
    }
}

// ---- pilots ----

bool KVStatusCraftCrewSelect::writePilot(KVEGameSmallCraftModel* craft, int pilot)
{
    CCGGameDb* db = getGameDb();
    // A craft position that led to no craft arrives here as null, for example from removePilot(),
    // and nothing is written.
    if (db == nullptr || craft == nullptr) {
        return false;
    }
    try {
        // The savepoint lives only inside this block. If the update throws, release() is never
        // reached and the savepoint's destructor runs before the handler below, so the refusal is
        // shown with the savepoint already closed.
        KVESavepoint savepoint(*db->getDb(), "craft_pilot");
        craft->setGameCharacterId(pilot);
        gamedb::updateGameSmallCraft(*db, craft);
        savepoint.release();
    } catch (const std::exception& e) {
        sg::SGLog("The pilot of small craft %d could not be written: %s", craft->getId(), e.what());
        tellRefusal("The pilot could not be saved.", e);
        return false;
    }
    if (regionMap != nullptr) {
        // Reached only after a successful update, when the savepoint's scope has ended. The change
        // is therefore kept from here on and does not wait for the Save button.
        regionMap->commitSaveTransaction();
    }
    return true;
}

bool KVStatusCraftCrewSelect::assignPilot(int craftIndex)
{
    KVEGameSmallCraftModel* craft = craftAt(craftIndex);
    KVEGameCharacterModel* member = selectedMember();
    CCGGameDb* db = getGameDb();
    if (craft == nullptr || db == nullptr) {
        return false;
    }
    // The count comes from the database, not from the craft list in memory. Without a selected
    // member it stays 0, and pilotRefusal() answers for the missing member before it looks at the
    // count.
    const int flown =
        member != nullptr ? gamedb::countGameSmallCraftOfCharacter(*db, shipId(), member->getGameCharacterId()) : 0;
    const std::string refusal = pilotRefusal(member, craft->getCraftTypeId(), flown);
    if (!refusal.empty()) {
        showNotice(refusal);
        return false;
    }
    // The member is used without another null test, which relies on pilotRefusal() returning a
    // non-empty text for null; kNoSelection must never be empty. A pilot already named by the
    // craft is simply replaced.
    return writePilot(craft, member->getGameCharacterId());
}

// A pilot id of 0 stands for a craft without a pilot.
bool KVStatusCraftCrewSelect::removePilot(int craftIndex) { return writePilot(craftAt(craftIndex), 0); }

void KVStatusCraftCrewSelect::onAssignButton(sg::SGObject* sender)
{
    // Input stays off until afterPilotChange() turns it on again, so that call must be reached on
    // every path, including a refused assignment or a button without a craft position.
    setInputEnabled(false);
    if (getActionDropdown() != nullptr) {
        getActionDropdown()->setVisible(false);
    }
    const int index = craftUserInteger(sender, -1);
    if (index >= 0) {
        assignPilot(index);
    }
    afterPilotChange();
}

void KVStatusCraftCrewSelect::onPilotButton(sg::SGObject* sender)
{
    // This return comes before input is switched off. Moved below that line, it would leave the
    // screen without input, since only afterPilotChange() restores it.
    if (selectedMember() == nullptr) {
        showNotice(kNoSelection);
        return;
    }
    setInputEnabled(false);
    const int index = craftUserInteger(sender, -1);
    KVEGameSmallCraftModel* craft = craftAt(index);
    // The press works as a toggle on the craft's current state: no pilot means assign the selected
    // member, a pilot means take the named one off.
    if (craft != nullptr && craft->getGameCharacterId() == 0) {
        assignPilot(index);
    } else if (craft != nullptr) {
        removePilot(index);
    }
    afterPilotChange();
}

void KVStatusCraftCrewSelect::afterPilotChange()
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* ship = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    if (db != nullptr && ship != nullptr) {
        // The ship figure gets a freshly read list, and it gets it before the delegate is told, so
        // a status screen that redraws from the ship finds the new pilots. This screen keeps its
        // own craft models, in which writePilot() has already set the pilot id, so the panel can
        // be rebuilt without another read.
        ship->setSmallCrafts(gamedb::readGameSmallCrafts(*db, shipId()));
    }
    if (statusDelegate != nullptr) {
        statusDelegate->refreshShipStatus();
    }
    reloadRows();
    buildCraftPanel();
    // Input comes back only after the rows and the panel have been rebuilt, so no press can reach
    // a button of the old panel.
    setInputEnabled(true);
}

// Nothing is left to write at this point, as each assignment was committed when it was made.
// Saving just leaves the screen.
void KVStatusCraftCrewSelect::onSave(sg::SGObject*) { keyBackClicked(); }

void KVStatusCraftCrewSelect::modalBoxClosed(int tag, int answer)
{
    // Only answer 1 to the box with tag 1 leaves the screen; any other box or answer changes
    // nothing.
    if (tag == 1 && answer == 1) {
        keyBackClicked();
    }
}

void KVStatusCraftCrewSelect::keyBackClicked()
{
    // Input is not switched on again, because the screen is on its way out. A second press during
    // the fade could otherwise pop the scene beneath as well.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kCraftPopFade);
}

// ---- the pilot's details ----

KVELinearLayerColumns* KVStatusCraftCrewSelect::buildPilotDetail(KVEGameCharacterModel* member)
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    // Only a member whose preferred position still reads -1 goes through this, and only with both
    // databases at hand. A failed read becomes an empty array, so the calls below get a real list.
    // The talents are set before the position is computed from the member.
    if (member->getPreferredPosition() == -1 && db != nullptr && data != nullptr) {
        sg::SGArray* combat = gamedb::readTalentsCombat(*db, member->getId());
        if (combat == nullptr) {
            combat = sg::SGArray::create();
        }
        member->setTalents(combat);
        member->computePreferredPosition();
        completeCombatLoadout(member, data, combat, 0);
    }
    const float W = detailViewSize.x;
    KVELinearLayerColumns* layout = KVELinearLayerColumns::create();
    // The shared sheet helpers get the screen, the data, the target column and the width in one
    // bundle, and each adds its part to the same column. The order of the calls is therefore the
    // order on screen, with the talent cards placed between the first heading and the level bars.
    const kvcrewsheet::Sheet sheet{this, data, layout, W};
    kvcrewsheet::addHeading(sheet, "Flight Plan, Craft and Boarding Talents");
    KV2GameDataModel* game = getGameData();
    const int turn = game != nullptr ? game->getTurn() : 0;
    sg::SGArray* talents = db != nullptr ? gamedb::readGameCharacterTalents(*db, member->getId()) : nullptr;
    for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
        auto* t = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i));
        const int action = t != nullptr ? t->getActionType() : 0;
        // The talent list is cut down to four action types. The null test comes first, as a null
        // talent was given action 0 above only so that the type could be read without a crash.
        if (t == nullptr || (action != -2 && action != 77 && action != 113 && action != 121)) {
            continue;
        }
        auto* card = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png");
        if (card == nullptr) {
            continue;
        }
        card->setAnchorPoint(sg::SGPoint(0, 0));
        card->setContentSize(sg::SGSize(W - 50, 116));
        const std::string icon = t->getPngPath() + "_normal.png";
        if (sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(icon.c_str())) {
            sprite->setAnchorPoint(sg::SGPoint(0, 0));
            sprite->setPosition(sg::SGPoint(4, 14));
            card->addChild(sprite);
        }
        if (sg::SGSprite* frame = sg::SGSprite::createWithSpriteFrameName("ui_combat_rangefinder_empty.png")) {
            frame->setAnchorPoint(sg::SGPoint(0, 0));
            frame->setPosition(sg::SGPoint(4, 2));
            card->addChild(frame, 0, 800);
        }
        const std::string trigger = action == 77 ? talentTriggerLabel(77) : "";
        if (sg::SGLabelBMFont* node = createLabel(trigger.c_str(), W - 50, 301, kCraftSmallBlue)) {
            node->setAnchorPoint(sg::SGPoint(0.5f, 0));
            node->setScale(0.9f);
            node->setPosition(sg::SGPoint(54, 2));
            card->addChild(node, 0, 301);
        }
        const std::string clause =
            data != nullptr ? shipTalentDescription(t, data->readShipEffect(std::abs(t->getEffect())),
                                                    data->readShipEffect(std::abs(t->getTargetEffect())))
                            : "";
        if (sg::SGLabelBMFont* node = createLabel(clause.c_str(), W - 200, 203, kCraftSmallBlue)) {
            node->setAnchorPoint(sg::SGPoint(0, 1));
            node->setPosition(sg::SGPoint(122, 86));
            card->addChild(node, 0, 203);
        }
        // The range squares mean something only for action types -2 and 113. For 77 and 121 they
        // are still created with their tags, but hidden.
        const bool squares = action == -2 || action == 113;
        std::string lit = "ui_combat_rangefinder_blue.png";
        // Type 113 always lights up in the blue ship frame. For type -2 the target decides: own
        // ship or friendly craft blue, enemy ship or craft red, and any other target keeps the
        // plain blue frame.
        if (action == 113 || (action == -2 && (t->getTargetType() == "SELF_SHIP" ||
                                               t->getTargetType() == "FRIEND_CRAFT"))) {
            lit = "ui_combat_rangefinder_ship_blue.png";
        } else if (action == -2 && (t->getTargetType() == "ENEMY_SHIP" || t->getTargetType() == "ENEMY_CRAFT")) {
            lit = "ui_combat_rangefinder_ship_red.png";
        }
        // Position 5 stands on the left and 1 on the right, at 13, 29, 45, 61 and 77. A talent
        // usable from 2 to 4 lights the three in the middle, both limits included. The tags follow
        // the position, from 902 for 1 to 906 for 5.
        for (int p = 5; p >= 1; --p) {
            const bool on = t->getUseMinPos() <= p && p <= t->getUseMaxPos();
            if (sg::SGSprite* square = sg::SGSprite::createWithSpriteFrameName(
                    on ? lit.c_str() : "ui_combat_rangefinder_ship_gray.png")) {
                square->setAnchorPoint(sg::SGPoint(0, 0));
                square->setPosition(sg::SGPoint(static_cast<float>(13 + 16 * (5 - p)), 1));
                square->setVisible(squares);
                card->addChild(square, 0, 901 + p);
            }
        }
        if (sg::SGLabelBMFont* node = createLabel(t->getTalentName().c_str(), W - 50, -1, kCraftTitleFont)) {
            node->setAnchorPoint(sg::SGPoint(0, 0));
            node->setPosition(sg::SGPoint(110, 90));
            card->addChild(node);
        }
        std::string status;
        // A talent used on turn 90 with a cooldown of 20 gives 80 < 90 on turn 100, so it is still
        // waiting, with 90 + 20 - 100 = 10 turns left. On turn 110 it is 90 < 90, which fails, and
        // the talent is ready exactly when the remainder reaches 0.
        if (turn - t->getCooldown() < t->getTalentUsedTurn()) {
            status = panelText("On Cooldown (%s remaining)",
                                 formatDuration(t->getTalentUsedTurn() + t->getCooldown() - turn, false));
        } else if (t->getCooldown() == 0) {
            status = "Ready! (No Cooldown)";
        } else {
            status = panelText("Ready! (%s Cooldown)", formatDuration(t->getCooldown(), false));
        }
        if (sg::SGLabelBMFont* node = createLabel(status.c_str(), W - 120, -1, kCraftSmallWhite)) {
            node->setAnchorPoint(sg::SGPoint(0.5f, 0));
            node->setPosition(sg::SGPoint((W - 50) * 0.5f, 8));
            card->addChild(node);
        }
        layout->addNode(card, -1);
    }
    kvcrewsheet::addSpacer(sheet);
    kvcrewsheet::addLevelAndBars(sheet, member);
    kvcrewsheet::addAttributes(sheet, member);
    kvcrewsheet::addSkills(sheet, member);
    kvcrewsheet::addHeading(sheet, "Crew Combat");
    kvcrewsheet::addCombatPosition(sheet, member);
    kvcrewsheet::addGear(sheet, member);
    kvcrewsheet::addTraits(sheet, member);
    kvcrewsheet::addSpacer(sheet);
    kvcrewsheet::addSpacer(sheet);
    return layout;
}
