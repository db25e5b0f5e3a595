/*
 * Builds and runs the screen on which one compartment of a ship gets a different component.
 * Opening reads the compartment, fixes the price factor and loads the components of its size, and
 * the list shown is then a filtered and sorted selection of that set. The filter, sort and
 * drill-down handlers change shared state and rebuild the list, which drops the selection and
 * redraws the detail. A chosen row is judged against the ship, the zone and the money, and the
 * same judgement is made again at purchase. The installation writes the component, the price and
 * the time under one savepoint, then refreshes the ship and leaves the screen.
 */
#include "starport/KVZoneStarportRepComp.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <map>
#include <string>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/Talents.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "panels/KVPanels.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVTextFormat.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "starport/KVDeckCompsDelegate.h"
#include "starport/KVStarportFilterMenus.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVScrollController.h"
#include "ui/SGScrollViewHover.h"

namespace {

// The menus built here share this touch priority, and the list window is registered one step above
// it.
constexpr int kRepCompTouchPriority = -1024;
constexpr int kRepCompClickSound = 1;
constexpr int kRepCompInstallSound = 14;
constexpr int kRepCompRowSound = 20;
constexpr int kRepCompRefusalSound = 24;
constexpr float kRepCompPopFade = 0.17f;

template <class... Args>
std::string repCompText(const char* format, Args... args)
{
    return formatText(format, args...);
}

// The buttons of the filter drop-down, row by row (5, 5, 4, 5, 5, 5).
const std::vector<starportfilters::FilterOption> kRepCompFilters = starportfilters::withUpgradeFactions({
    {0, "btn_filter_avail_normal", "Clear Filters", "Show all upgrade options"},
    {47, "btn_filter_progression_normal", "Progression",
     "Show the top of every component progression, allowing a quick drill down into its specific levels"},
    {1, "btn_filter_exacttype_normal", "Exact Match",
     "Only show upgrade options that exactly match the type of the component we are replacing"},
    {13, "btn_filter_ignoremins_normal", "Ignore Upgrade Minimums",
     "Show all possible upgrades including those that are not for sale here due to low zone Military, Starport or "
     "Economy Rating"},
    {4, "btn_filter_ship_weapons_normal", "Ship Weapons", "Show ship weaponry upgrades"},
    {2, "btn_filter_ship_crew_normal", "Crew Components",
     "Show upgrades that provide bunks or cabins for the ship's crew or officers"},
    {38, "btn_filter_ship_medical_normal", "Medical Components",
     "Show upgrades that provide medical support or hospital services"},
    {3, "btn_filter_ship_cargo_normal", "Cargo Components", "Show upgrades that store cargo"},
    {37, "btn_filter_ship_mission_normal", "Mission Components", "Show upgrades that store passengers or prisoners"},
    {5, "btn_filter_ship_combat_normal", "Offensive Components",
     "Show upgrades that equip crew weaponry and boost aggressive combat operations"},
    {39, "btn_filter_ship_defense_normal", "Defensive Components",
     "Show upgrades that boost defensive combat operations or primarily provide armor or shield"},
    {6, "btn_filter_ship_ship_normal", "Ship Components",
     "Show upgrades that boost ship operational efficiency, safety or range"},
    {7, "btn_filter_ship_ops_normal", "Operational Components",
     "Show upgrades that provide ops bonuses for Explore, Spy, Patrol or Blockade or mission-objective advantage"},
    {33, "btn_filter_ship_craft_normal", "Carrier and Craft",
     "Show upgrades that provide carrier capability to launch interdictors, bombers and shuttles from our capital "
     "ship"},
    {8, "btn_filter_range1_normal", "Range 1", "Only show ship weapon upgrades with Optimal Range 1"},
    {9, "btn_filter_range2_normal", "Range 2", "Only show ship weapon upgrades with Optimal Range 2"},
    {10, "btn_filter_range3_normal", "Range 3", "Only show ship weapon upgrades with Optimal Range 3"},
    {11, "btn_filter_range4_normal", "Range 4", "Only show ship weapon upgrades with Optimal Range 4"},
    {12, "btn_filter_range5_normal", "Range 5", "Only show ship weapon upgrades with Optimal Range 5"},
});
// The row lengths add up to 29. The nineteen options written out above fill the first four rows (5
// + 5 + 4 + 5), so the last two rows need ten more from withUpgradeFactions. An option added to or
// taken from the list needs its row length changed as well.
const int kRepCompFilterRows[] = {5, 5, 4, 5, 5, 5};

// Seven orders: buildFilterControls puts four into the first row, which leaves three for the
// second. The number in each entry becomes sortMode when its button is chosen.
const starportfilters::SortOption kRepCompSorts[] = {
    {replacement::kSortType, "btn_sort_econtype_normal"}, {replacement::kSortNameAZ, "btn_sort_name_az_normal"},
    {replacement::kSortNameZA, "btn_sort_name_za_normal"}, {replacement::kSortPrice, "btn_sort_price_normal"},
    {replacement::kSortMass, "btn_sort_mass_normal"},      {replacement::kSortFaction, "btn_sort_faction_normal"},
    {replacement::kSortRange, "btn_sort_range_normal"},
};

// Gathers a component's capacities into the plain struct that the replacement rules take. A null
// component yields a default Holds, so callers need no test of their own.
replacement::Holds repCompHolds(const KVEShipDeckCompartmentModel* c)
{
    replacement::Holds h;
    if (c != nullptr) {
        h.cargo = c->getHoldsCargo();
        h.crew = c->getHoldsCrew();
        h.officer = c->getHoldsOfficer();
        h.guest = c->getHoldsGuest();
        h.prisoner = c->getHoldsPrisoner();
        h.craft = c->getHoldsCraft();
    }
    return h;
}

// The same gathering for the ship's summary, where the figures cover the ship instead of a single
// compartment. It is kept apart because the summary is of another model class.
replacement::Holds repCompSummaryHolds(const KVEShipComponentModel* s)
{
    replacement::Holds h;
    if (s != nullptr) {
        h.cargo = s->getHoldsCargo();
        h.crew = s->getHoldsCrew();
        h.officer = s->getHoldsOfficer();
        h.guest = s->getHoldsGuest();
        h.prisoner = s->getHoldsPrisoner();
        h.craft = s->getHoldsCraft();
    }
    return h;
}

// The lock belongs to the compartment being replaced, and a null one counts as unlinked. Both the
// detail text and judge ask here, so that the notice and the rule agree.
bool repCompLinkedByType(const KVEShipDeckCompartmentModel* c)
{
    return c != nullptr && c->isLocked();
}

}  // namespace

// ---- Making ----

KVZoneStarportRepComp* KVZoneStarportRepComp::create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap,
                                                     KVMapShipSprite* refitShip, int compartmentId)
{
    // Construction and building are separate steps because building can fail. The screen enters
    // the autorelease pool only after success, so until then this function owns it and has to
    // delete it itself.
    auto* screen = new KVZoneStarportRepComp();
    if (!screen->buildScreen(zoneDelegate, regionMap, refitShip, compartmentId)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// Passing null drops the reference held on each of these members. The rows in shownComponents are
// bare pointers into candidateComponents, so they must not be used once that array is let go.
KVZoneStarportRepComp::~KVZoneStarportRepComp()
{
    retainMember(candidateComponents, static_cast<sg::SGArray*>(nullptr));
    retainMember(replacedCompartment, static_cast<KVEShipDeckCompartmentModel*>(nullptr));
    retainMember(refitShip, static_cast<KVMapShipSprite*>(nullptr));
}

// Two figures can stand for the same ship, so different pointers are compared further by the id of
// their game ship. The answer decides whether a purchase may be queued, whether the crew is
// regeared and which ship state is read again afterwards. Without an active figure the answer is
// false.
bool KVZoneStarportRepComp::refitsActiveShip()
{
    KVMapShipSprite* active = activeFigure();
    if (refitShip == nullptr || active == nullptr) {
        return false;
    }
    if (refitShip == active) {
        return true;
    }
    KVEGameShipModel* own = refitShip->getGameShip();
    KVEGameShipModel* theirs = active->getGameShip();
    return own != nullptr && theirs != nullptr && own->getId() == theirs->getId();
}

// Returns 0 when there is no zone. The numbers matter to the callers: 6 brings the edict discount
// and 8 the shorter installation time.
int KVZoneStarportRepComp::zoneFactionId()
{
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    return zone != nullptr ? zone->getFactionId() : 0;
}

// Fills in the models that a compartment row names only by id. A weapon is read for component type
// 4 alone, since a type 10 locker keeps an equipment group in the same weapon id field, as
// regearLockers shows. The engine is looked up only when the weapon branch was not taken.
void KVZoneStarportRepComp::attachRelated(KVEShipDeckCompartmentModel* c)
{
    CCGDataDb* data = getDataDb();
    if (data == nullptr || c == nullptr) {
        return;
    }
    if (c->getShipEffectId() > 0) {
        c->setShipEffect(data->readShipEffect(c->getShipEffectId()));
    }
    if (c->getShipWeaponId() > 0 && c->getComponentType() == 4) {
        c->setShipWeapon(data->readShipWeapon(c->getShipWeaponId()));
    } else if (c->getShipEngineId() != 0) {
        c->setShipEngine(data->readShipEngine(c->getShipEngineId()));
    }
}

bool KVZoneStarportRepComp::buildScreen(KVZoneDelegate* zone, KVRegionMap* regionMap, KVMapShipSprite* ship,
                                        int compartmentId)
{
    // The base layer must be initialised first, and the short circuit stops everything else if
    // that fails. The pointers are checked here once, and the later methods use the zone delegate
    // and the ship without asking again.
    if (!KVLayer::init() || zone == nullptr || regionMap == nullptr || ship == nullptr) {
        return false;
    }
    openOn(zone, regionMap);
    // The cell size has to be set before buildFrame, which derives the table's width and the
    // position of the empty-list label from it.
    cellWidth = 800;
    cellHeight = 224;
    CCGGameDb* db = getGameDb();
    if (db == nullptr || ship->getShipType() == nullptr) {
        return false;
    }
    hoverLayer = KV2HoverLayer::create();
    addChild(hoverLayer, 1001);
    retainMember(scrollController, KVScrollController::create());
    retainMember(refitShip, ship);
    // An id of -1 marks a row that was not found, so it is refused just like a null result.
    // Everything after this relies on replacedCompartment being a real row.
    KVEShipDeckCompartmentModel* replaced = gamedb::readShipDeckCompartment(*db, compartmentId);
    if (replaced == nullptr || replaced->getId() == -1) {
        return false;
    }
    retainMember(replacedCompartment, replaced);
    attachRelated(replacedCompartment);
    // A compartment that holds craft gets the craft docked in it attached, because judge passes
    // that craft's name and type to the rules. The link is cleared first, so a bay with no
    // matching craft ends with null.
    if (replacedCompartment->getHoldsCraft() > 0) {
        replacedCompartment->setSmallCraft(nullptr);
        sg::SGArray* crafts = refitShip->getSmallCrafts();
        for (unsigned i = 0; crafts != nullptr && i < crafts->count(); ++i) {
            auto* craft = dynamic_cast<KVEGameSmallCraftModel*>(crafts->objectAtIndex(i));
            if (craft != nullptr && craft->getShipCompartmentId() == replacedCompartment->getId()) {
                replacedCompartment->setSmallCraft(craft);
            }
        }
    }
    // The order matters here. The price factor and the screen size feed what is drawn, and
    // readCandidates may switch on Exact Match, which the filter menu must already see when it
    // marks its buttons. The frame's labels have to exist before refreshComponentList and
    // writeMassLabel look them up by tag.
    fixPriceFactor();
    readScreenSize();
    readCandidates();
    buildFrame();
    addStarportMenu(menu_selector(KVZoneStarportRepComp::openShipStatus));
    buildFilterControls();
    refreshComponentList();
    writeMassLabel();
    refreshCreditTray();
    return true;
}

// The talent's holder is sought among the crew of the active ship, even when the ship being
// refitted is another one in dry dock. With no talent, no active ship or no such crew member the
// skill is 0.
int KVZoneStarportRepComp::talentSkill()
{
    KVMapShipSprite* active = activeFigure();
    KVEGameCharacterModel* holder =
        discountTalent != nullptr && active != nullptr ? active->getCrewMember(discountTalent->getGameCharacterId())
                                                       : nullptr;
    return holder != nullptr ? holder->getSkillForTalent(discountTalent) : 0;
}

void KVZoneStarportRepComp::fixPriceFactor()
{
    // Negative discounts are cut to 0, so neither the ally nor the edict can raise a price through
    // this sum. The rank is looked up only in a zone of faction 6; elsewhere the edict part stays
    // 0.
    const int ally = std::max(zoneDelegate->serviceDiscount(kUpgradeOffer), 0);
    int edict = 0;
    if (zoneFactionId() == 6) {
        KVECharacterRankModel* rank = zoneDelegate->getFactionRank();
        edict = rank != nullptr ? std::max(rank->getEdict(), 0) : 0;
    }
    const int skill = readDiscountTalent(kUpgradeTalentAction);
    // The talent's percentage is kept in a field of its own, as the detail names it in a separate
    // line, while priceFactor holds the three discounts combined.
    talentPart = discountTalent != nullptr ? replacement::talentPercent(skill) : 0;
    priceFactor = replacement::priceFactor(ally, edict, talentPart);
}

// Decides whether a component can be offered at all, and completes it on the way with its effect,
// weapon, engine and local installation time. It changes the component it is given, so it should
// run once per freshly read row: a second run in a zone of faction 8 would shorten the
// installation time again.
bool KVZoneStarportRepComp::keepsCandidate(KVEShipDeckCompartmentModel* c)
{
    CCGDataDb* data = getDataDb();
    CCGGameDb* db = getGameDb();
    if (c->getShipEffectId() > 0 && data != nullptr) {
        c->setShipEffect(data->readShipEffect(c->getShipEffectId()));
    }
    if (c->getShipWeaponId() > 0 && c->getComponentType() == 4 && data != nullptr) {
        c->setShipWeapon(data->readShipWeapon(c->getShipWeaponId()));
    }
    // Drives are built for one hull mass, so the ship type's base mass must be matched exactly.
    // There is no tolerance either way: for a hull of 5000 an engine designed for 4999 is dropped.
    const int baseMass = refitShip->getShipType()->getBaseMass();
    if (c->getShipEngineId() != 0 && c->getComponentType() == 3) {
        KVEShipEngineModel* engine = data != nullptr ? data->readShipEngine(c->getShipEngineId()) : nullptr;
        c->setShipEngine(engine);
        if (engine == nullptr || engine->getDesignMass() != baseMass) {
            return false;
        }
    } else if (replacedCompartment->getComponentType() == 9 && c->getDriveMass() != baseMass) {
        // This branch is decided by the type of the compartment being replaced. For type 9
        // readCandidates loads components of that type alone, so each of them is measured by its
        // own drive mass.
        return false;
    }
    if (zoneFactionId() == 8) {
        // The reduced time is stored in the component itself, so the judgement, the queue question
        // and the installation all work with the same figure without knowing about the faction.
        c->setInstallTime(replacement::altaMesaInstallTime(c->getInstallTime()));
    }
    // A minimum above 30 removes the component before any filter sees it, so Ignore Upgrade
    // Minimums cannot bring it back. A minimum of exactly 30 stays in the list and is left to the
    // later rules.
    if (c->getMinEcon() > 30 || c->getMinMil() > 30 || c->getMinZuza() > 30) {
        return false;
    }
    // The sign tells which way the condition works. A value of 120 keeps the component only if
    // state 120 is found in the save, while -120 keeps it only if state 120 is absent. Zero means
    // no condition, and without a game database the test is skipped.
    if (c->getGameState() != 0 && db != nullptr) {
        KVEGameStateModel* state = db->readGameState(std::abs(c->getGameState()));
        const bool holds = state != nullptr && state->getId() != -1;
        return c->getGameState() > 0 ? holds : !holds;
    }
    return true;
}

// Loads the set from which every later list is drawn; filtering and sorting do not read the
// components again. The candidates have the size of the replaced component, and keepsCandidate has
// the last word on each of them.
void KVZoneStarportRepComp::readCandidates()
{
    CCGGameDb* db = getGameDb();
    const int type = replacedCompartment->getComponentType();
    const int size = replacedCompartment->getComponentSize();
    sg::SGArray* read = nullptr;
    // These three types can only be replaced by their own kind, so the query itself is narrowed by
    // type. The list then starts flat instead of as progression heads, and typeLocked stops rows
    // from opening a progression. Even when the Exact Match mark is cleared later, no other type
    // can appear, because none was loaded.
    if (type == 3 || type == 9 || type == 1) {
        read = gamedb::readShipComponentsBySizeType(*db, size, type);
        activeFilters.insert(replacement::kFilterExactMatch);
        progressionView = false;
        typeLocked = true;
    } else {
        read = gamedb::readShipComponentsBySize(*db, size);
    }
    sg::SGArray* kept = sg::SGArray::create();
    for (unsigned i = 0; read != nullptr && i < read->count(); ++i) {
        auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(read->objectAtIndex(i));
        if (c != nullptr && keepsCandidate(c)) {
            kept->addObject(c);
        }
    }
    retainMember(candidateComponents, kept);
    // candidateFacts runs parallel to candidateComponents: entry i of one describes entry i of the
    // other. refreshComponentList relies on this when it turns the indexes returned by
    // shownCandidates into models, so neither may be reordered or shortened alone.
    candidateFacts.clear();
    for (unsigned i = 0; i < candidateComponents->count(); ++i) {
        // A static_cast is enough, as the array was filled above with rows that had already passed
        // the dynamic_cast.
        auto* c = static_cast<KVEShipDeckCompartmentModel*>(candidateComponents->objectAtIndex(i));
        replacement::Candidate f;
        f.id = c->getId();
        f.componentType = c->getComponentType();
        f.subType = c->getSubType();
        f.componentLevel = c->getComponentLevel();
        f.installCost = c->getInstallCost();
        f.installValue = c->getInstallValue();
        f.mass = c->getMass();
        f.factionId = c->getFactionId();
        f.minEcon = c->getMinEcon();
        f.minMil = c->getMinMil();
        f.minZuza = c->getMinZuza();
        f.holdsOfficer = c->getHoldsOfficer();
        f.holdsCraft = c->getHoldsCraft();
        // A range is given only for type 4 with a weapon attached by keepsCandidate. Everything
        // else gets 0, which none of the range options 1 to 5 asks for.
        f.weaponRange = c->getComponentType() == 4 && c->getShipWeapon() != nullptr ? c->getShipWeapon()->getRange() : 0;
        f.name = c->getComponentName();
        f.progressionName = componentTypeNamePlural(c->getSubType());
        candidateFacts.push_back(std::move(f));
    }
}

// ---- Layout ----

void KVZoneStarportRepComp::buildFrame()
{
    // The detail frame takes L and the list frame a fixed 848 beside it. A screen of 1920 by 1080
    // gives W = 1910, H = 960 and L = 1030, so the detail is 1012 wide and 836 high and the table
    // starts at x = 1078. At W of 1648 or less L stays at 800, and the lower bounds of 860 and 560
    // keep the sizes positive on small screens.
    const int W = std::max(screenWidth - 10, 860);
    const int H = std::max(screenHeight - 120, 560);
    const int L = W > 1648 ? W - 880 : 800;
    windowSize = sg::SGSize(static_cast<float>(W), static_cast<float>(H));
    detailOrigin = sg::SGPoint(32, 103);
    detailSize = sg::SGSize(static_cast<float>(L - 18), static_cast<float>(H - 124));
    tableOrigin = sg::SGPoint(static_cast<float>(L + 48), 103);
    tableSize = sg::SGSize(static_cast<float>(cellWidth), static_cast<float>(H - 124));
    addFramePiece("ui_table4_body.png", sg::SGRect(145, 110, 10, 10), sg::SGPoint(5, 50), sg::SGSize(W, H + 66));
    if (sg::SGNode* detailFrame =
            addFramePiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(24, 96),
                          sg::SGSize(L, H - 56))) {
        // Resting the pointer on the detail hands it the keys.
        scrollDetailUnder(detailFrame);
    }
    addFramePiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(L + 34, 96),
                  sg::SGSize(848, H - 56));
    addFramePiece("ui_table5_inner.png", sg::SGRect(), sg::SGPoint(L + 38, 102), sg::SGSize(836, H - 68));
    tableView = addListWindow("REPLACING COMPONENT", tableSize, tableOrigin, 1, kRepCompTouchPriority + 1);
    // The controller can be given the list only now, as the table has just been made. The detail
    // frame was connected above through scrollDetailUnder.
    scrollController->setListView(tableView);
    showAllButton = createButtonWithHover("btn_ship_comp_all", this, menu_selector(KVZoneStarportRepComp::showAllCategories),
                                          this, "Show All Categories",
                                          "Close the currently selected category and return to browsing all component "
                                          "categories",
                                          "");
    if (showAllButton != nullptr) {
        // Off at the start because no category has been opened yet. drillInto switches it on, and
        // each way back to the heads or to the flat progression list switches it off.
        showAllButton->setEnabled(false);
        sg::SGMenu* menu = sg::SGMenu::create(showAllButton, nullptr);
        menu->setTouchPriority(kRepCompTouchPriority);
        menu->setPosition(sg::SGPoint(tableOrigin.x + 70, tableOrigin.y + tableSize.height + 24));
        addChild(menu, 99);
    }
    noResultsLabel = createLabel("No components meet the current filter requirements", cellWidth - 200, -1,
                                 kSmallBlueFont);
    if (noResultsLabel != nullptr) {
        noResultsLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        noResultsLabel->setPosition(
            sg::SGPoint(tableOrigin.x + cellWidth / 2.0f, tableOrigin.y + tableSize.height / 2));
        // Hidden until refreshComponentList has counted the rows, which it does on every rebuild.
        noResultsLabel->setVisible(false);
        addChild(noResultsLabel, 2);
    }
    // The count and mass labels start empty and are found again by their tags when their text is
    // written, so the tags have to stay distinct among this screen's children. The anchors at 0
    // and 1 let the count grow to the right and the mass to the left, away from the controls in
    // the middle.
    if (sg::SGLabelBMFont* count = createLabel("", 0, kShownCountTag, kTitleFont)) {
        count->setAnchorPoint(sg::SGPoint(0, 0.5f));
        count->setPosition(sg::SGPoint(screenWidth * 0.5f + 332, screenHeight - 28));
        addChild(count, 6);
    }
    if (sg::SGLabelBMFont* mass = createLabel("", 0, kMassLabelTag, kTitleFont)) {
        mass->setAnchorPoint(sg::SGPoint(1, 0.5f));
        mass->setPosition(sg::SGPoint(screenWidth * 0.5f - 232, screenHeight - 28));
        addChild(mass, 6);
    }
    addZoneRatings();
}

void KVZoneStarportRepComp::buildFilterControls()
{
    starportfilters::Layout layout;
    // The first four rows in two columns of half the width, two rows each;
    // the faction rows span both.
    layout.filterWidth = 680;
    // Both arrays are read with the same index as kRepCompFilterRows, so all three need one entry
    // per row. With the filter width of 680 a row in column 1 or 2 gets a width of 340, and a row
    // in column 0 passes 0.
    const int columns[] = {1, 1, 2, 2, 0, 0};
    const int spacing[] = {18, 18, 18, 10, 18, 18};
    for (size_t i = 0; i < std::size(kRepCompFilterRows); ++i) {
        layout.rows.push_back(
            {kRepCompFilterRows[i], spacing[i], 70, columns[i], columns[i] > 0 ? layout.filterWidth / 2 : 0.0f});
    }
    layout.fitFilterPanel = true;
    layout.sortsInFirstRow = 4;
    layout.sortSize = sg::SGSize(280, 160);
    // Both rows under the panel's title.
    layout.sortFirstRowY = 104;
    layout.sortSecondRowY = 52;
    layout.sortPanel = sg::SGSize(280, 160);
    layout.belowToggles = true;
    layout.touchPriority = kRepCompTouchPriority;
    layout.barPosition = sg::SGPoint(screenWidth * 0.5f + toggleBarOffset(), screenHeight - 27);
    // The last argument tells the builder which options are already on. When the component is
    // locked to its type, that is Exact Match from readCandidates.
    buildFilterMenus(kRepCompFilters, kRepCompSorts, layout, menu_selector(KVZoneStarportRepComp::filterOptionChosen),
                     menu_selector(KVZoneStarportRepComp::sortOptionChosen),
                     [this](int id) { return activeFilters.count(id) > 0; });
}

// The mass is summed from the saved rows and set against the hull's base mass, for example "Ship
// Mass 4900/5000". Without a database or a game ship the first number is 0.
void KVZoneStarportRepComp::writeMassLabel()
{
    CCGGameDb* db = getGameDb();
    KVEGameShipModel* row = refitShip->getGameShip();
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kMassLabelTag))) {
        label->setString(repCompText("Ship Mass %d/%d",
                                     db != nullptr && row != nullptr ? gamedb::sumShipMass(*db, row->getId()) : 0,
                                     refitShip->getShipType()->getBaseMass())
                             .c_str());
    }
}

// ---- The list ----

void KVZoneStarportRepComp::refreshComponentList()
{
    // Rebuilds everything that depends on filters, sorting or progression. Callers change those
    // fields first and then call this; the drill-down and filter state is not altered here except
    // for the single-head case below.
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    replacement::ListContext context;
    context.zoneFactionId = zone != nullptr ? zone->getFactionId() : 0;
    context.econRating = zone != nullptr ? zone->getEconRating() : 0;
    context.militaryRating = zone != nullptr ? zone->getMilitaryRating() : 0;
    context.starportRating = zoneDelegate->effectiveStarportRating();
    context.replacedType = replacedCompartment->getComponentType();
    context.progressionView = progressionView;
    context.drillSubType = drillSubType;
    // The result holds indexes into candidateFacts in display order, not components or ids.
    const std::vector<int> order = replacement::shownCandidates(candidateFacts, activeFilters, context, sortMode);
    // A single head left under Exact Match opens its progression at once.
    if (progressionView && order.size() == 1 && activeFilters.count(replacement::kFilterExactMatch) > 0 &&
        candidateFacts[static_cast<size_t>(order.front())].componentLevel > 0 && !typeLocked) {
        // drillInto turns progressionView off, so the nested call cannot enter this branch again
        // and the recursion ends after one step. The early return keeps the outdated order from
        // overwriting the list that the nested call has just built.
        drillInto(candidateFacts[static_cast<size_t>(order.front())].subType);
        refreshComponentList();
        return;
    }
    shownComponents.clear();
    for (int i : order) {
        shownComponents.push_back(static_cast<KVEShipDeckCompartmentModel*>(candidateComponents->objectAtIndex(i)));
    }
    // The first number is what passed the filters, the second what was loaded: 12 rows out of 40
    // read "12/40 Shown".
    if (auto* count = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kShownCountTag))) {
        count->setString(repCompText("%d/%d Shown", getShownCount(), static_cast<int>(candidateFacts.size())).c_str());
    }
    // A row number means another component after the rebuild, so the selection is dropped, and the
    // detail is redrawn without a candidate, which also removes the purchase button.
    selectedIndex = -1;
    if (noResultsLabel != nullptr) {
        noResultsLabel->setVisible(shownComponents.empty());
    }
    showReplacementDetail(nullptr);
    if (tableView != nullptr) {
        // The table asks this screen for its row count and cells, so it may be reloaded only after
        // shownComponents has been replaced.
        tableView->reloadData();
        tableOffsetY = static_cast<int>(tableView->getContainer()->getPosition().y);
    }
}

// Narrows the list to the levels of one progression by setting the state alone. It does not
// redraw, so the caller has to follow with refreshComponentList.
void KVZoneStarportRepComp::drillInto(int subType)
{
    progressionView = false;
    activeFilters.insert(replacement::kFilterDrill);
    drillSubType = subType;
    if (showAllButton != nullptr) {
        showAllButton->setEnabled(true);
    }
}

// Returns null for the idle value -1 and for an index past the list, so onPurchase and
// installComponent can take null as "nothing chosen".
KVEShipDeckCompartmentModel* KVZoneStarportRepComp::selectedComponent()
{
    return selectedIndex >= 0 && selectedIndex < getShownCount() ? shownComponents[static_cast<size_t>(selectedIndex)]
                                                                 : nullptr;
}

unsigned int KVZoneStarportRepComp::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    return static_cast<unsigned int>(shownComponents.size());
}

sg::extension::SGTableViewCell* KVZoneStarportRepComp::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                        unsigned int idx)
{
    sg::extension::SGTableViewCell* cell = listCell(table);
    // An index past the list gives a null component and a blank cell instead of a read beyond the
    // vector.
    KVEShipDeckCompartmentModel* c = idx < shownComponents.size() ? shownComponents[idx] : nullptr;
    if (c == nullptr) {
        return cell;
    }
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    fillComponentDetail(*this, cell, c, false, 1, priceFactor, zoneDelegate->effectiveStarportRating(),
                        zone != nullptr ? zone->getMilitaryRating() : 0, zone != nullptr ? zone->getEconRating() : 0,
                        hoverLayer, 1, progressionView);
    const auto show = [cell](int tag, bool visible) {
        if (sg::SGNode* child = cell->getChildByTag(tag)) {
            child->setVisible(visible);
        }
    };
    auto* image = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kImageTag));
    // The chosen row returns early with its highlight and full opacity, whatever the money says.
    // Frame, highlight and disabled mark are set on both paths, so the look does not depend on
    // what the cell showed before.
    if (static_cast<int>(idx) == selectedIndex) {
        show(kFrameTag, false);
        show(kHighlightTag, true);
        show(kDisabledTag, false);
        if (image != nullptr) {
            image->setOpacity(255);
        }
        return cell;
    }
    KV2GameDataModel* game = getGameData();
    const int tradeIn = replacement::tradeInValue(replacedCompartment->getInstallValue(),
                                                  replacedCompartment->getComponentDamage());
    // A row is lit by the price the detail asks and the purchase charges:
    // the trade-in off and the labour's minimum on.
    const replacement::NetPrice net =
        replacement::netPrice(c->getInstallCost() + c->getInstallValue(), priceFactor, tradeIn);
    // Only the money dims a row; the other refusals appear once the row is chosen. A net price
    // equal to the money is still affordable: 5000 against 5000 stays lit, 5001 does not. The
    // trailing underscore is needed because short is a keyword.
    const bool short_ = net.price > (game != nullptr ? game->getMoney() : 0);
    show(kFrameTag, !short_);
    show(kHighlightTag, false);
    show(kDisabledTag, short_);
    if (image != nullptr) {
        image->setOpacity(short_ ? 128 : 255);
    }
    // Exactly one of the two price labels is left visible, the plain one or the red one.
    show(kPriceTag, !short_);
    show(kRedPriceTag, short_);
    return cell;
}

void KVZoneStarportRepComp::tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell* cell)
{
    if (cell != nullptr) {
        selectRow(static_cast<int>(cell->getIdx()));
    }
}

// Handles a touched row in one of three ways: a progression head opens its levels, the row already
// chosen is released, and another row becomes the selection. An index outside the list is ignored.
void KVZoneStarportRepComp::selectRow(int index)
{
    if (index < 0 || index >= getShownCount()) {
        return;
    }
    KVEShipDeckCompartmentModel* c = shownComponents[static_cast<size_t>(index)];
    // Only a component with a level above 0 stands for a progression. A component of level 0 is
    // selected directly even among the heads, and so is every row when typeLocked is set.
    if (progressionView && c->getComponentLevel() > 0 && !typeLocked) {
        setInputEnabled(false);
        playSoundEffect(kRepCompRowSound, false);
        drillInto(c->getSubType());
        refreshComponentList();
        setInputEnabled(true);
        return;
    }
    if (index == selectedIndex) {
        selectedIndex = -1;
        showReplacementDetail(nullptr);
        playSoundEffect(kRepCompClickSound, false);
    } else {
        selectedIndex = index;
        playSoundEffect(kRepCompRowSound, false);
        showReplacementDetail(c);
    }
    if (tableView != nullptr) {
        // The cells must be rebuilt to move the highlight, and the scroll position is put back
        // afterwards without animation so that the list does not jump under the pointer.
        // refreshComponentList does not do this, because its rows have changed.
        const sg::SGPoint saved = tableView->getContentOffset();
        tableView->reloadData();
        tableOffsetY = static_cast<int>(tableView->getContainer()->getPosition().y);
        tableView->setContentOffset(saved, false);
    }
}

// ---- Detail ----

replacement::Verdict KVZoneStarportRepComp::judge(KVEShipDeckCompartmentModel* n)
{
    // Collects what the rules need to know about the ship, the zone and both components, and
    // leaves the decision to judgeReplacement. The detail and the installation both come through
    // here, so the text shown and the check before payment follow the same rules. It changes
    // nothing itself.
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* game = getGameData();
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    KVEShipTypeModel* type = refitShip->getShipType();
    KVEGameShipModel* row = refitShip->getGameShip();
    // A ship without a game row is asked about under id -1.
    const int shipId = row != nullptr ? row->getId() : -1;
    KVEShipDeckCompartmentModel* o = replacedCompartment;
    replacement::DetailInput in;
    in.oldType = o->getComponentType();
    in.oldMass = o->getMass();
    in.oldLinkedByType = repCompLinkedByType(o);
    in.oldHolds = repCompHolds(o);
    if (KVEGameSmallCraftModel* craft = o->getSmallCraft()) {
        in.dockedCraft = true;
        in.dockedCraftName = craft->getCraftName();
        in.dockedCraftTypeName = smallCraftTypeName(craft->getCraftTypeId());
    }
    in.newType = n->getComponentType();
    in.newMass = n->getMass();
    in.newFactionId = n->getFactionId();
    in.minZuza = n->getMinZuza();
    in.minEcon = n->getMinEcon();
    in.minMil = n->getMinMil();
    in.installTime = n->getInstallTime();
    in.newHolds = repCompHolds(n);
    in.zoneFactionId = zone != nullptr ? zone->getFactionId() : 0;
    in.starportRating = zoneDelegate->effectiveStarportRating();
    in.econRating = zone != nullptr ? zone->getEconRating() : 0;
    in.militaryRating = zone != nullptr ? zone->getMilitaryRating() : 0;
    in.money = game != nullptr ? game->getMoney() : 0;
    in.listPrice = n->getInstallCost() + n->getInstallValue();
    in.factor = priceFactor;
    in.tradeIn = replacement::tradeInValue(o->getInstallValue(), o->getComponentDamage());
    // The old component's mass is added back because it leaves the ship. With a hull of 5000, 4900
    // fitted and an old component of 300, a new one has 5000 - 4900 + 300 = 400 to use.
    in.freeMass = type->getBaseMass() - (db != nullptr ? gamedb::sumShipMass(*db, shipId) : 0) + o->getMass();
    // The summary is read from the save when there is a database, so that it reflects the stored
    // fit. The copy held by the ship figure serves only when there is none.
    KVEShipComponentModel* summary = db != nullptr ? gamedb::readShipSummary(*db, shipId) : refitShip->getShipSummary();
    in.summary = repCompSummaryHolds(summary);
    // Component types 2 and 24 both count as cargo holds, so the rules see their sum.
    in.cargoHolds = db != nullptr ? gamedb::countShipCompartmentsByType(*db, shipId, 2) +
                                        gamedb::countShipCompartmentsByType(*db, shipId, 24)
                                  : 0;
    in.cargoAboard = db != nullptr ? gamedb::sumShipCargoCount(*db, shipId) : 0;
    // Launch bays are counted by walking through the deck rows and picking type 7, including the
    // compartment being replaced if it is one. A missing row list leaves the count at 0.
    int bays = 0;
    sg::SGArray* rows = db != nullptr ? gamedb::readShipDeckCompartments(*db, shipId) : nullptr;
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(rows->objectAtIndex(i));
        bays += c != nullptr && c->getComponentType() == 7 ? 1 : 0;
    }
    in.launchBays = bays;
    sg::SGArray* lockers = db != nullptr ? gamedb::readShipCompartmentsByType(*db, shipId, 10) : nullptr;
    in.lockers = lockers != nullptr ? static_cast<int>(lockers->count()) : 0;
    in.maxCraft = type->getMaxCraft();
    in.maxLifeSupport = type->getMaxLifeSupport();
    in.maxOfficer = type->getMaxOfficer();
    in.isActiveShip = refitsActiveShip();
    // A zone id of -1 on the ship's row means that it is not parked in a zone.
    in.parkedInZone = row != nullptr && row->getMapZoneId() != -1;
    // Passengers and prisoners are counted by item type without a ship id, while crew and officers
    // are counted for this ship.
    in.passengers = db != nullptr ? gamedb::countGameMissionItemsByType(*db, 2) : 0;
    in.prisoners = db != nullptr ? gamedb::countGameMissionItemsByType(*db, 3) : 0;
    in.crew = db != nullptr ? gamedb::countGameCharacterCrewType3ByShip(*db, shipId) : 0;
    in.officers = db != nullptr ? gamedb::countGameCharacterOfficersByShip(*db, shipId) : 0;
    return replacement::judgeReplacement(in);
}

// Builds the whole detail anew, from the trade-in at the top to the comparison at the bottom. A
// null candidate is a normal call: it shows the old component with a hint in place of the new one
// and offers no purchase.
void KVZoneStarportRepComp::showReplacementDetail(KVEShipDeckCompartmentModel* candidate)
{
    // The collected texts and the button belong to the previous stack. The button pointer is
    // cleared here because it is set again only if this candidate gets a purchase box.
    detailTexts.clear();
    purchaseButton = nullptr;
    // The double cast drops any fraction, so that labels and boxes work with a whole width.
    const float w = static_cast<float>(static_cast<int>(detailSize.width - 40));
    KVELinearLayer* stack = KVELinearLayer::create();
    stack->setSpacing(10);
    // Both helpers add a node to the stack and record its text in detailTexts. A line added to the
    // stack directly would be missing from that record.
    const auto label = [&](const std::string& text, const char* font) {
        detailTexts.push_back(text);
        stack->addNode(createLabel(text.c_str(), w, -1, font));
    };
    const auto block = [&](const std::string& text, const char* font, int frame, const std::string& icon) {
        detailTexts.push_back(text);
        stack->addNode(createTextBlock(text.c_str(), w, -1, font, frame, icon));
    };
    KVEShipDeckCompartmentModel* o = replacedCompartment;
    CCGGameDb* db = getGameDb();
    KVEGameShipModel* row = refitShip->getGameShip();
    const int tradeIn = replacement::tradeInValue(o->getInstallValue(), o->getComponentDamage());
    // The same sum as in judge, needed here without a candidate as well. It can be negative on an
    // overloaded ship: 1000 - 1200 + 150 = -50, and the text then turns the sign round and speaks
    // of at least 50 Mass.
    const int freeMass = refitShip->getShipType()->getBaseMass() -
                         (db != nullptr && row != nullptr ? gamedb::sumShipMass(*db, row->getId()) : 0) + o->getMass();

    label(repCompText("Replacing %s", o->getComponentName().c_str()), kTitleFont);
    const std::string trade = formatMoney(tradeIn);
    block(freeMass < 0 ? repCompText("Old component will trade for %s but cannot be replaced by a component that does "
                                     "not offset at least %d Mass.",
                                     trade.c_str(), -freeMass)
                       : repCompText("Old component will trade for %s and leaves %d Mass for a new component.",
                                     trade.c_str(), freeMass),
          kSmallWhiteFont, 1, "icon_prop_credits.png");
    if (repCompLinkedByType(o)) {
        block("This component is linked-by-type and can only be replaced by a component of the same type.",
              kSmallWhiteFont, 1, "ship_comp_lock.png");
    }
    const int faction = zoneFactionId();
    if (faction == 8) {
        block("Unrivaled in their expertise in ship construction, this Alta Mesa starport has reduced the installation "
              "time by 15%.",
              kSmallWhiteFont, 1, "small_banner_8.png");
    } else if (faction == 6) {
        KVECharacterRankModel* rank = zoneDelegate->getFactionRank();
        const int edict = rank != nullptr ? rank->getEdict() : 0;
        if (edict == 0) {
            block("The Bloodbadge carries great distinction and renown, this Steel Song starport offers a 1% discount "
                  "per rank of Edict on any installation.",
                  kSmallWhiteFont, 1, "small_banner_6.png");
        } else {
            block(repCompText("The Bloodbadge carries great distinction and renown and our %d Edict with Steel Song has "
                              "earned a %d%% discount on any upgrades.",
                              edict, edict),
                  kSmallWhiteFont, 1, "small_banner_6.png");
        }
    }
    const int ally = zoneDelegate->serviceDiscount(kUpgradeOffer);
    if (ally > 0) {
        label(repCompText("Our local ally %s is granting a %d%% discount on upgrades.",
                          zoneDelegate->serviceDiscountSource(kUpgradeOffer).c_str(), ally),
              kSmallWhiteFont);
    }
    // Shown only while the talent still contributes. Once installComponent has spent it,
    // talentPart is 0.
    if (discountTalent != nullptr && talentPart > 0) {
        block(talentDiscountLine(talentPart, "upgrades"), kSmallBlueFont, 3, discountTalent->getButtonImageName());
    }

    // The candidate's own id is a component id, so it is compared with the compartment's ship
    // component id and not with the compartment's row id. Picking the component that is already
    // fitted shows the comparison but no price or button.
    const bool priced = candidate != nullptr && candidate->getId() != o->getShipComponentId();
    if (priced) {
        const replacement::Verdict verdict = judge(candidate);
        installPrice = verdict.price.price;
        // The rules return lines with a style instead of nodes, so the look is chosen here. A new
        // LineStyle needs a case in this switch, or its lines will not be shown.
        for (const replacement::DetailLine& line : verdict.lines) {
            switch (line.style) {
            case replacement::LineStyle::WhiteLabel: label(line.text, kSmallWhiteFont); break;
            case replacement::LineStyle::WhiteBlock: block(line.text, kSmallWhiteFont, 1, line.icon); break;
            case replacement::LineStyle::BlueBlock: block(line.text, kSmallBlueFont, 3, line.icon); break;
            case replacement::LineStyle::RedBlock: block(line.text, kRedFont, 3, line.icon); break;
            }
        }
        // The purchase box: the price and the button.
        sg::SGNode* box = sg::SGNode::create();
        sg::extension::SGScale9Sprite* holder = sg::extension::SGScale9Sprite::createWithSpriteFrameName(
            "ui_exchange_purchase_holder.png", sg::SGRect(125, 25, 5, 10));
        // The holder's height is read before it is resized, and 60 stands in when its sprite frame
        // is missing, so the price and the button keep their place.
        const float h = holder != nullptr ? holder->getContentSize().height : 60.0f;
        box->setContentSize(sg::SGSize(w, h));
        if (holder != nullptr) {
            holder->setContentSize(sg::SGSize(w - 20, h));
            holder->setAnchorPoint(sg::SGPoint(0.5f, 0));
            holder->setPosition(sg::SGPoint(static_cast<float>(static_cast<int>(w) / 2), 0));
            box->addChild(holder);
        }
        const std::string price = formatMoney(verdict.price.price);
        detailTexts.push_back(price);
        if (sg::SGLabelBMFont* priceLabel = createLabel(price.c_str(), 0, -1, kYellowFont)) {
            priceLabel->setAnchorPoint(sg::SGPoint(1, 0.5f));
            priceLabel->setPosition(sg::SGPoint(w - 188, 34));
            box->addChild(priceLabel);
        }
        purchaseButton = createButton("btn_purchase", this, menu_selector(KVZoneStarportRepComp::onPurchase), -1,
                                      verdict.allowed);
        // A refused component still gets its price and its button, with the button disabled. The
        // reasons stand in the lines above it.
        purchaseButton->setEnabled(verdict.allowed);
        sg::SGMenu* menu = sg::SGMenu::create(purchaseButton, nullptr);
        menu->setTouchPriority(kRepCompTouchPriority);
        menu->alignItemsHorizontallyWithPadding(15);
        menu->setPosition(sg::SGPoint(w - 97, 30));
        box->addChild(menu);
        stack->addNode(box);
    }

    // The comparison of the two components.
    if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
        stack->addNode(spacer);
    }
    block("COMPONENT COMPARISON (OLD AND NEW)", kTitleFont, 9, "");
    sg::SGNode* compare = sg::SGNode::create();
    compare->setContentSize(sg::SGSize(w, 444));
    if (sg::extension::SGScale9Sprite* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png")) {
        back->setContentSize(sg::SGSize(w - 20, 448));
        back->setAnchorPoint(sg::SGPoint(0, 1));
        back->setPosition(sg::SGPoint(20, 440));
        compare->addChild(back);
    }
    // fillComponentDetail adds hovers for the rows it fills. Those of the previous comparison
    // carry this tag and are removed first, or they would remain over rows that are gone; the
    // list's hovers use tag 1 and are left alone.
    hoverLayer->removeHoversWithTag(kComparisonHoverTag);
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    const int starport = zoneDelegate->effectiveStarportRating();
    const int military = zone != nullptr ? zone->getMilitaryRating() : 0;
    const int econ = zone != nullptr ? zone->getEconRating() : 0;
    // The rows are laid out for a width of 800 and shrink to fit a narrower detail. With the
    // smallest frame, L = 800, w is 800 - 18 - 40 = 742 and the scale 0.9275. They are never
    // enlarged.
    const float scale = w < 800 ? w / 800.0f : 1.0f;
    sg::SGNode* oldRow = sg::SGNode::create();
    // The old component is filled in with a factor of 1.0, because the discounts apply to what is
    // bought; the new one below takes priceFactor.
    fillComponentDetail(*this, oldRow, o, false, 2, 1.0f, starport, military, econ, hoverLayer, kComparisonHoverTag, false);
    oldRow->setScale(scale);
    // The scaled height serves as the offset: the new row sits at y = 10 and the old one above it
    // with a gap of 8. The x positions use the scaled width too, so both rows are centred.
    const float rowHeight = oldRow->getContentSize().height * scale;
    oldRow->setPosition(sg::SGPoint((w - oldRow->getContentSize().width * scale) / 2, rowHeight + 8 + 10));
    compare->addChild(oldRow);
    if (candidate != nullptr) {
        sg::SGNode* newRow = sg::SGNode::create();
        fillComponentDetail(*this, newRow, candidate, false, 1, priceFactor, starport, military, econ, hoverLayer,
                            kComparisonHoverTag, false);
        newRow->setScale(scale);
        newRow->setPosition(sg::SGPoint((w - newRow->getContentSize().width * scale) / 2, 10));
        compare->addChild(newRow);
    } else {
        const int type = o->getComponentType();
        // The three types named here are the ones that readCandidates restricts to their own kind,
        // so the two tests have to be changed together.
        const std::string hint =
            type == 1 || type == 3 || type == 9
                ? repCompText("Pick a component from the right to compare to your %s. This component is built into the "
                              "hull's super structure and can only be replaced with the same type of component.",
                              o->getComponentName().c_str())
                : repCompText("Pick a component from the right to compare to your %s, or change the filter settings "
                              "at the top.",
                              o->getComponentName().c_str());
        detailTexts.push_back(hint);
        if (sg::SGLabelBMFont* text = createLabel(hint.c_str(), 550, -1, kOptionTitleFont)) {
            text->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            text->setPosition(sg::SGPoint(static_cast<float>(static_cast<int>(w) / 2), 137));
            compare->addChild(text);
        }
    }
    // The hexagon strips frame the comparison, behind its panel.
    for (bool mirrored : {false, true}) {
        if (sg::SGSprite* strip = createTiledSprite(256, 448, "tiles/tiler_hex.png")) {
            strip->setAnchorPoint(sg::SGPoint(mirrored ? 0.0f : 1.0f, 1.0f));
            strip->setPosition(sg::SGPoint(mirrored ? 20.0f : w, 440));
            strip->setFlipX(mirrored);
            compare->addChild(strip, -1);
        }
    }
    stack->addNode(compare);
    placeDetailStack(stack, detailOrigin, detailSize.width, detailSize, true);
}

// ---- Filters and sorting ----

void KVZoneStarportRepComp::markFilterButtons()
{
    // The last argument says whether any filter is on at all. The drill filter counts as well,
    // although it is set by opening a progression and not by a button in this table.
    starportfilters::showMarks(
        menus, [this](int id) { return activeFilters.count(id) > 0; }, !activeFilters.empty());
}

void KVZoneStarportRepComp::filterOptionChosen(sg::SGObject* sender)
{
    setInputEnabled(false);
    playSoundEffect(kRepCompRowSound, false);
    int value = 0;
    // A sender that carries no value changes nothing, but the input switched off above has to come
    // back on before leaving.
    if (!starportfilters::senderValue(sender, &value)) {
        setInputEnabled(true);
        return;
    }
    // Puts the list back to the progression heads. It leaves activeFilters alone, so the callers
    // have to take care of the filters themselves.
    const auto backToHeads = [this]() {
        progressionView = true;
        drillSubType = -1;
        if (showAllButton != nullptr) {
            showAllButton->setEnabled(false);
        }
    };
    if (value == replacement::kFilterClear) {
        // Clearing also drops the drill filter, so an opened category closes together with the
        // filters.
        activeFilters.clear();
        if (!progressionView) {
            backToHeads();
        }
    } else if (activeFilters.count(value) > 0) {
        // Choosing an active option again turns it off. Only switching off Progression changes the
        // view; any other filter leaves an opened category open.
        activeFilters.erase(value);
        if (value == replacement::kFilterProgression && !progressionView) {
            backToHeads();
        }
    } else {
        activeFilters.insert(value);
        // Progression lists the levels flat, without heads. The drill filter must go, otherwise
        // the list would stay limited to the category opened before, and the button for leaving
        // that category has nothing left to do.
        if (value == replacement::kFilterProgression) {
            progressionView = false;
            drillSubType = -1;
            activeFilters.erase(replacement::kFilterDrill);
            if (showAllButton != nullptr) {
                showAllButton->setEnabled(false);
            }
        }
    }
    markFilterButtons();
    refreshComponentList();
    setInputEnabled(true);
}

void KVZoneStarportRepComp::sortOptionChosen(sg::SGObject* sender)
{
    // The drop-down closes even if the sender carries no sort mode.
    menus.sortDropdown->setVisible(false);
    int mode = 0;
    if (starportfilters::senderValue(sender, &mode)) {
        // The mode is kept in the game state under sortStateId as well as in the field, so the
        // choice is stored beyond this list's own life.
        getGameDb()->keepGameState(sortStateId, mode);
        sortMode = mode;
        refreshComponentList();
    }
}

// Takes back what drillInto set and leaves the player's other filters in force. When the heads are
// already shown there is nothing to undo, and a rebuild would only lose the selection.
void KVZoneStarportRepComp::showAllCategories(sg::SGObject*)
{
    if (progressionView) {
        return;
    }
    progressionView = true;
    drillSubType = -1;
    activeFilters.erase(replacement::kFilterDrill);
    if (showAllButton != nullptr) {
        showAllButton->setEnabled(false);
    }
    markFilterButtons();
    refreshComponentList();
}

// ---- Installation ----

void KVZoneStarportRepComp::onPurchase(sg::SGObject*)
{
    KVEShipDeckCompartmentModel* n = selectedComponent();
    if (n == nullptr) {
        return;
    }
    // For the ship in use there is no choice to offer: the work is done at once and its time
    // passes. The question below is only for a ship in dry dock.
    if (refitsActiveShip()) {
        installComponent(false);
        return;
    }
    KV2GameDataModel* game = getGameData();
    KVEGameShipModel* row = refitShip->getGameShip();
    const int turn = game != nullptr ? game->getTurn() : 0;
    const int ready = row != nullptr ? row->getReadyTurn() : 0;
    const std::string job = formatDuration(n->getInstallTime(), false);
    // A ready turn ahead of the current one means earlier work is still running, so the new job
    // joins the end. At turn 100 with the ship ready at 130 and a job of 20, the text gives 20 for
    // the job and 130 - 100 + 20 = 50 for the whole queue. Immediate work is not offered in this
    // case.
    if (ready > turn) {
        const std::string whole = formatDuration(ready - turn + n->getInstallTime(), false);
        showModalBox(kAddToQueueBox, {"btn_starport_queue", "btn_cancel", ""}, "Queue Dry Dock Upgrade",
                     "The dry dock ship is already in the starport's upgrade bays undergoing work. Any additional "
                     "installations will be added to the end of its queue.",
                     repCompText("This additional queued upgrade will require %s and the entire upgrade queue will be "
                                 "finished in %s.",
                                 job.c_str(), whole.c_str()),
                     this);
    } else {
        showModalBox(kQueueOrNowBox, {"btn_starport_queue", "btn_starport_now", "btn_cancel"}, "Dry Dock Upgrade",
                     "This work may either be put in the queue for upgrades or completed immediately. Multiple upgrades "
                     "can be loaded into the queue, allowing large upgrade jobs to be completed without interrupting "
                     "your missions in the void.",
                     repCompText("If the upgrade is queued, you may continue on your way and return after the work is "
                                 "finished in %s. If you choose immediately, %s will pass and the installation will "
                                 "be complete.",
                                 job.c_str(), job.c_str()),
                     this);
    }
}

// Answers follow the order of the buttons. Answer 1 is the queue in both boxes, but answer 2 means
// "now" only in the first box and is the cancel button in the other, so the tag has to be tested
// along with it. Cancelling installs nothing.
void KVZoneStarportRepComp::modalBoxClosed(int tag, int answer)
{
    if ((tag == kQueueOrNowBox || tag == kAddToQueueBox) && answer == 1) {
        installComponent(true);
    } else if (tag == kQueueOrNowBox && answer == 2) {
        installComponent(false);
    }
}

void KVZoneStarportRepComp::regearLockers(KVEShipDeckCompartmentModel* n)
{
    // Swaps the crew's issued weapons and armour when a locker is fitted, exchanged or removed. It
    // must run before the compartment is written, since it takes the old group from the model and
    // reads the ship's lockers as they stand in the save.
    CCGDataDb* data = getDataDb();
    CCGGameDb* db = getGameDb();
    KVEShipDeckCompartmentModel* o = replacedCompartment;
    // For a type 10 component the weapon id field holds an equipment group. If the old component
    // was no locker, group 0 is used for what the crew carries now.
    const int oldGroup = o->getComponentType() == 10 ? o->getShipWeaponId() : 0;
    std::set<int> oldWeapons;
    std::set<int> oldArmors;
    // Weapons and armour are told apart by their class, so one helper serves all three queries.
    // Weapons and armour go into separate sets because their ids are compared separately.
    const auto collect = [](sg::SGArray* list, std::set<int>& into) {
        for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
            if (auto* m = dynamic_cast<KVEWeaponModel*>(list->objectAtIndex(i))) {
                into.insert(m->getId());
            } else if (auto* a = dynamic_cast<KVEArmorModel*>(list->objectAtIndex(i))) {
                into.insert(a->getId());
            }
        }
    };
    collect(data->readWeaponsByGroup(oldGroup), oldWeapons);
    collect(data->readWeaponsByGroupOfTypeSix(oldGroup), oldWeapons);
    collect(data->readArmorsByGroup(oldGroup), oldArmors);
    std::vector<replacement::Locker> lockers;
    sg::SGArray* rows = gamedb::readShipCompartmentsByType(*db, refitShip->getGameShip()->getId(), 10);
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        if (auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(rows->objectAtIndex(i))) {
            lockers.push_back({c->getId(), c->getShipWeaponId()});
        }
    }
    // The rows just read still include the old component, so the compartment's id and the new
    // component's data are passed along for lockerGroupAfter to decide which group holds after the
    // exchange.
    const int group = replacement::lockerGroupAfter(o->getId(), n->getComponentType() == 10, n->getShipWeaponId(),
                                                    lockers);
    std::map<int, int> weaponByType;
    std::map<int, int> armorByType;
    // Weapons are keyed by type, and a later one overwrites an earlier one of the same type. The
    // general group list comes second, so it wins where both lists have a weapon of one type.
    for (sg::SGArray* list : {data->readWeaponsByGroupOfTypeSix(group), data->readWeaponsByGroup(group)}) {
        for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
            if (auto* w = dynamic_cast<KVEWeaponModel*>(list->objectAtIndex(i))) {
                weaponByType[w->getWeaponType()] = w->getId();
            }
        }
    }
    sg::SGArray* armors = data->readArmorsByGroup(group);
    for (unsigned i = 0; armors != nullptr && i < armors->count(); ++i) {
        if (auto* a = dynamic_cast<KVEArmorModel*>(armors->objectAtIndex(i))) {
            armorByType[a->getArmorType()] = a->getId();
        }
    }
    // Finds the new group's counterpart by weapon type. If a member carries weapon 11 of type 2
    // and the new group has weapon 31 of type 2, the result is 31; if the group has none of that
    // type, it is 0 and the slot becomes empty.
    const auto weaponFor = [&](int id) {
        KVEWeaponModel* w = data->readWeapon(id);
        const auto found = w != nullptr ? weaponByType.find(w->getWeaponType()) : weaponByType.end();
        return found != weaponByType.end() ? found->second : 0;
    };
    SGDICT_FOREACH(refitShip->getCrew(), element)
    {
        auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject());
        if (member == nullptr) {
            continue;
        }
        bool changed = false;
        // Only gear that belongs to the old group is exchanged. A weapon from elsewhere is not in
        // the set and stays with its owner, and an empty slot is passed over.
        if (member->getWeapon1Id() != 0 && oldWeapons.count(member->getWeapon1Id()) > 0) {
            const int next = weaponFor(member->getWeapon1Id());
            // The flag gathers the result of all three slots, so a later slot that stays the same
            // does not cancel an earlier change.
            changed = changed || next != member->getWeapon1Id();
            member->setWeapon1Id(next);
        }
        if (member->getWeapon2Id() != 0 && oldWeapons.count(member->getWeapon2Id()) > 0) {
            const int next = weaponFor(member->getWeapon2Id());
            changed = changed || next != member->getWeapon2Id();
            member->setWeapon2Id(next);
        }
        if (member->getArmorId() != 0 && oldArmors.count(member->getArmorId()) > 0) {
            KVEArmorModel* armor = data->readArmor(member->getArmorId());
            const auto found = armor != nullptr ? armorByType.find(armor->getArmorType()) : armorByType.end();
            const int next = found != armorByType.end() ? found->second : 0;
            changed = changed || next != member->getArmorId();
            member->setArmorId(next);
        }
        // The ids are stored and the equipment models loaded again only for members whose gear
        // differs, so that the loaded models match the new ids.
        if (changed) {
            gamedb::updateCharacterGear(*db, member);
            loadCrewEquipment(member, data);
        }
    }
}

// Carries out the purchase. The flag asks for queuing, and it has an effect only for a ship that
// is not the active one.
void KVZoneStarportRepComp::installComponent(bool queue)
{
    setInputEnabled(false);
    KVEShipDeckCompartmentModel* n = selectedComponent();
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* game = getGameData();
    KVRegionMap* map = getRegionMap();
    if (n == nullptr || db == nullptr || game == nullptr || map == nullptr) {
        setInputEnabled(true);
        return;
    }
    // The rules and the money again, whatever the button showed.
    const replacement::Verdict verdict = judge(n);
    // The price is compared with the current money apart from the verdict, and fitting the same
    // component again is refused. The notice shows the last line of the verdict, or a general
    // sentence when there is none.
    if (!verdict.allowed || verdict.price.price > game->getMoney() || n->getId() == replacedCompartment->getShipComponentId()) {
        playSoundEffect(kRepCompRefusalSound, false);
        showNotice(verdict.lines.empty() ? "This component cannot be installed." : verdict.lines.back().text);
        setInputEnabled(true);
        return;
    }
    playSoundEffect(kRepCompInstallSound, false);
    installPrice = verdict.price.price;
    const bool active = refitsActiveShip();
    KVEGameShipModel* ship = refitShip->getGameShip();
    try {
        // The talent, the crew's gear, the compartment, the ready turn and the game data are
        // written under this one savepoint, so that payment and component stand or fall together
        // in the save.
        KVESavepoint unit(*db->getDb(), "starport_install");
        if (discountTalent != nullptr) {
            spendDiscountTalent(*db, game->getTurn());
        }
        // Only the active ship's crew is regeared, and only if a locker is involved on either
        // side. The place before updateShipDeckCompartment matters, because regearLockers needs
        // the old state.
        if (active && (replacedCompartment->getComponentType() == 10 || n->getComponentType() == 10)) {
            regearLockers(n);
        }
        // The new component starts without the damage of the old one, which has already lowered
        // the trade-in value in the price.
        replacedCompartment->setComponentDamage(0);
        replacedCompartment->setShipComponentId(n->getId());
        gamedb::updateShipDeckCompartment(*db, replacedCompartment);
        // The price is known to be covered at this point; the floor at 0 still keeps the money
        // from ever being stored as a negative number.
        game->setMoney(std::max(0, game->getMoney() - installPrice));
        // Queued work moves only the ship's ready turn, and the game's clock stands still. In
        // every other case, the active ship or work done immediately, the installation time is
        // added to the game's turn.
        if (!active && queue && ship != nullptr) {
            ship->setReadyTurn(replacement::queuedReadyTurn(ship->getReadyTurn(), game->getTurn(), n->getInstallTime()));
            gamedb::updateGameShipBuild(*db, ship);
        } else {
            game->setTurn(replacement::turnAfterInstall(game->getTurn(), n->getInstallTime()));
        }
        db->updateGameData(game);
        // Released after the last write. An exception in any earlier step skips this line and goes
        // to the handler, which tells the player and keeps the screen open.
        unit.release();
    } catch (const std::exception& error) {
        sg::SGLog("The starport's installation failed and was undone: %s", error.what());
        playSoundEffect(kRepCompRefusalSound, false);
        tellRefusal("That could not be done and was called off.", error);
        setInputEnabled(true);
        return;
    }
    // The discount was spent with this installation, so talent, percentage, factor and price go
    // back to their neutral values before anything is drawn again.
    retainMember(discountTalent, static_cast<KVETalentModel*>(nullptr));
    talentPart = 0;
    priceFactor = 1.0f;
    installPrice = -1;
    refreshCreditTray();
    // The save transaction is committed only after the savepoint was released, so a failed
    // installation never gets this far.
    map->commitSaveTransaction();
    if (KVTurnProcessor* turns = map->getTurnProcessor()) {
        turns->refreshShipState();
    }
    // A ship in dry dock has its summary read again from the changed rows and its engine looked up
    // from that summary. Both must be current before updateShipLimits is called below.
    if (!active && ship != nullptr) {
        refitShip->setShipSummary(gamedb::readShipSummary(*db, ship->getId()));
        KVEShipComponentModel* summary = refitShip->getShipSummary();
        if (CCGDataDb* data = getDataDb(); data != nullptr && summary != nullptr) {
            refitShip->setEngine(data->readShipEngine(summary->getShipEngineId()));
        }
    }
    if (deckCompsDelegate != nullptr) {
        deckCompsDelegate->deckComponentsChanged();
    }
    if (refitShip->getShipType() != nullptr && refitShip->getShipSummary() != nullptr && ship != nullptr) {
        refitShip->updateShipLimits();
    }
    zoneDelegate->refreshZoneHeader();
    // Input stays off while the screen fades out, so a second touch on the purchase button cannot
    // start another installation.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kRepCompPopFade);
}

// ---- Leaving ----

void KVZoneStarportRepComp::keyBackClicked() { leaveList(); }

void KVZoneStarportRepComp::tableCellHoverBegan(sg::extension::SGTableView*, sg::extension::SGTableViewCell*,
                                                const sg::SGPoint&)
{
    // Entering a row and leaving it set the same mode, so the pointer's passage over the list
    // always ends with the controller in mode 0.
    scrollController->setMode(0);
}

void KVZoneStarportRepComp::tableCellHoverEnded(sg::extension::SGTableView*, sg::extension::SGTableViewCell*)
{
    scrollController->setMode(0);
}

void KVZoneStarportRepComp::openShipStatus(sg::SGObject*)
{
    if (KVRegionMap* map = getRegionMap()) {
        map->openShipStatus();
    }
}

void KVZoneStarportRepComp::onEnterTransitionDidFinish()
{
    KVStarportListScreen::onEnterTransitionDidFinish();
    // Fills the tray again once the transition has ended, after the base class has had its turn,
    // so the money shown is current when the player can act.
    refreshCreditTray();
}
