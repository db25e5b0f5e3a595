/*
 * Runs the screen on which one contact offers missions: it lists the pending offers, asks for new
 * ones through goal cards and turns a chosen offer into a running mission. init() reads the
 * contact and builds the menus, then refreshTable() drops expired offers, works out the figures of
 * the rest, sorts them and puts a header in row 0, so offers start at row 1. Showing a row goes
 * through buildDetailPanel(), which gives the cards for row 0 and a mission panel for an offer. A
 * card leads to requestMission() and back to refreshTable(); an accept leads through
 * acceptOffer(), checkRequirements() and acceptAndReport(), whose writes share one savepoint. The
 * limits used by requests and accepts are set in buildOfferHeader(), so the header has to be built
 * before either.
 */
#include "offers/KVZoneContactMissionOffer.h"
#include "storyengine/KVTurnStoryHost.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <vector>

#include "base/SGArray.h"
#include "base/SGHeld.h"
#include "base/SGInteger.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/ContactLinks.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Records.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Scores.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/Zones.h"
#include "nodes/SGRGBAProtocol.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "missions/KVMissionFactory.h"
#include "missions/KVMissionSource.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/story/KVEGameBlockPlanetModel.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/crew/KVERetainedMember.h"
#include "offers/KVMissionOfferRules.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRankTitles.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVKindIcons.h"
#include "rules/KVTextFormat.h"
#include "services/KVMissionDetailPanel.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "director/SGLog.h"
#include "turn/KVTurnProcessor.h"
#include "turn/KVTurnStoryProcessor.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/SGScrollViewHover.h"

using sg::SGPoint;
using sg::SGSize;

namespace offerscreen {
namespace {

constexpr const char* kModalTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kBodyFont = "fonts/kv2_font_body.fnt";
constexpr const char* kItalicFont = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kSmallBlueFont = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kSmallWhiteFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kTable4Font = "fonts/font_kv2_table4_title.fnt";
constexpr const char* kEmptyText = "No offered Missions match the current filter. Try the All setting.";
constexpr const char* kHeaderTitle = "Discuss New Missions";
// The tag under which init() finds the main menu's three buttons again to raise their touch
// priority.
constexpr int kTrioMenuTag = 41501;
constexpr int kClickSound = 1;
constexpr int kRefuseSound = 24;
// The score type of the counter that acceptAndReport() raises by one for an accepted offer.
constexpr int kScoreMissionsAccepted = 7;
// The next three are item types as stored with a mission's items. They are compared with
// getItemType() and passed to the item counts, so they have to match the numbers in the save.
constexpr int kPassenger = 2;
constexpr int kPrisoner = 3;
constexpr int kPackage = 1;
// This and the damage limit below are arguments of the compartment query in addCargoRows(), whose
// result decides the interrogation and luxury rows.
constexpr int kCompartmentType = 13;
constexpr int kDamageLimit = 60;
// The action number by which applyTalents() asks for the crew talents that may act when a mission
// is accepted.
constexpr int kTalentAction = 10;
// A lower number is asked first about a touch: cards at -1024 come before the drop-down menus at
// -1002, and those before the table at -512. Raising the table's number above the others in rank
// would let a row take a press meant for a button lying over it.
constexpr int kCardPriority = -1024;
constexpr int kPanelPriority = -1002;
constexpr int kTablePriority = -512;
// The acceptance report's view is asked before the screen's panels; the bar
// it holds (-1025) still before it.
constexpr int kReportPriority = -1024;

// The attribute lets the compiler check the arguments against the format, with the format as
// parameter 1 and the values from parameter 2 on. It stands on a declaration of its own because
// GCC does not take it at this place on a definition.
std::string textf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// printf-style formatting into a std::string. The values pass through C varargs, so a std::string
// argument has to be given as c_str(). The result is kept in a local so that va_end() runs before
// the return.
std::string textf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

// An empty row used as a gap between the parts of a panel. When the named frame gives no sprite, a
// blank one takes its place, so callers add the result without a test.
sg::SGSprite* spacer()
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png");
    return sprite != nullptr ? sprite : sg::SGSprite::create();
}

// A menu of choice buttons given to a drop-down: the drop-down is sized to
// its content, and a menu spans the window until it is told otherwise. It
// takes the size of its aligned buttons with a margin, and room above them
// for the drop-down's title.
void fitDropdownMenu(sg::SGMenu* menu)
{
    constexpr float kMargin = 20.0f;
    constexpr float kTitleRoom = 30.0f;
    // Takes the box around all the buttons, wherever alignment has put them about the menu's
    // origin. Buttons reaching from x -60 to 60 and from y -20 to 20 give 120 by 40, and the menu
    // becomes 140 by 70. An empty menu ends as 20 by 30, the margins alone.
    sg::SGArray* items = menu->getChildren();
    float width = 0.0f;
    float height = 0.0f;
    bool any = false;
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
        auto* item = static_cast<sg::SGNode*>(items->objectAtIndex(i));
        const sg::SGRect box = item->boundingBox();
        // The first button sets the limits instead of being compared with them. Otherwise the
        // starting zeros would count as a point of the box and stretch it whenever the buttons lie
        // to one side of the origin.
        minX = any ? std::min(minX, box.getMinX()) : box.getMinX();
        maxX = any ? std::max(maxX, box.getMaxX()) : box.getMaxX();
        minY = any ? std::min(minY, box.getMinY()) : box.getMinY();
        maxY = any ? std::max(maxY, box.getMaxY()) : box.getMaxY();
        any = true;
    }
    if (any) {
        width = maxX - minX;
        height = maxY - minY;
    }
    menu->setContentSize(SGSize(width + kMargin, height + kTitleRoom));
}

}  // namespace
}  // namespace offerscreen

using namespace offerscreen;

// Builds the screen in two steps. A screen whose init() fails is deleted directly, as it has not
// yet been given to the autorelease pool, and the caller gets null. On success the caller receives
// an autoreleased object and has to retain it or add it to a parent to keep it.
KVZoneContactMissionOffer* KVZoneContactMissionOffer::create(int contactId, KVRegionMap* host)
{
    auto* screen = new KVZoneContactMissionOffer();
    if (!screen->init(contactId, host)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// Lets go of the held models and panels by setting each to null through the same setters and
// helper that took them. The casts give the bare null the pointer type of the member it replaces.
KVZoneContactMissionOffer::~KVZoneContactMissionOffer()
{
    setContact(nullptr);
    setLinkContext(nullptr);
    setConflictContext(nullptr);
    setTraitContext(nullptr);
    setPlanetRumorContext(nullptr);
    retainMember(m_detailPanel, static_cast<KVELinearLayer*>(nullptr));
    retainMember(m_pendingDetail, static_cast<sg::SGNode*>(nullptr));
}

// Gives turn 0 when there is no game data, so the turn-based choices and expiry tests still have a
// number to work with.
int KVZoneContactMissionOffer::currentTurn()
{
    KV2GameDataModel* game = getGameData();
    return game != nullptr ? game->getTurn() : 0;
}

// Takes a table row, not an offer number: row 0 yields the header's placeholder model with id -1,
// and the first offer is at row 1. Rows outside the list give null, which covers the -1 that
// selectedIndex holds when nothing is selected. Callers that need a real offer have to rule out
// row 0 themselves.
KVEGameMissionModel* KVZoneContactMissionOffer::offerAt(int row)
{
    if (rows == nullptr || row < 0 || row >= static_cast<int>(rows->count())) {
        return nullptr;
    }
    return dynamic_cast<KVEGameMissionModel*>(rows->objectAtIndex(static_cast<unsigned>(row)));
}

// ---- Start ----

bool KVZoneContactMissionOffer::init(int contactId, KVRegionMap* host)
{
    // The host and its save database are needed by everything below, so their absence ends the
    // start here and create() returns null.
    if (!sg::SGLayer::init() || host == nullptr || host->getGameDb() == nullptr) {
        return false;
    }
    // Comes before the first getGameDb() and the later uses of regionMap, which depend on what is
    // borrowed from the host.
    borrowFrom(host, host->getStaticData());
    CCGGameDb* db = getGameDb();
    KVEGameContactModel* contact = gamedb::readGameContact(*db, contactId);
    // Both a null and a model without a positive id count as no such contact.
    if (contact == nullptr || contact->getId() <= 0) {
        sg::SGLog("Mission offers: no contact %d in the save", contactId);
        return false;
    }
    // Every trait, known or not, sets the factors the limits and the
    // effective reputation below are read through.
    contact->computeModifiers(gamedb::readGameContactTraits(*db, contact->getId()));
    // Set before seedStoryGoal() and refreshTable(), which read m_contact without a null test.
    // From here on the rest of the screen may rely on it being there.
    setContact(contact);
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/zonebatch.plist");

    // tableCellAtIndex() lays out its cells from these two, so they are set before initHalfTable()
    // builds the table.
    listWidth = kCellWidth;
    rowHeight = kCellHeight;
    addMainMenuTrio(true, true, host->canReturnToOrbit(), menu_selector(KVZoneContactMissionOffer::onShipStatus),
                    menu_selector(KVZoneContactMissionOffer::onBack), kitAction(KitAction::ReturnToOrbit),
                    host->keyLabels());
    if (auto* trio = dynamic_cast<sg::SGMenu*>(getChildByTag(kTrioMenuTag))) {
        trio->setTouchPriority(kCardPriority);
    }

    // Without a rank entry for the contact's faction the reputation counts as 0. The result is
    // kept for buildOfferHeader(), which derives from it both the limit on running missions and
    // the next threshold.
    KVECharacterRankModel* rank = host->getCharacterRank(contact->getFactionId());
    m_effectiveRep = contact->computeRepChange(rank != nullptr ? rank->getRep() : 0);
    // Has to run before the first refreshTable() below, because the header built there picks its
    // cards by the contact's goal.
    seedStoryGoal();

    raiseDetailPriority = true;
    initHalfTable(kHostOther, kTitle, kEmptyText);

    // The two accept buttons share one handler. The number attached as user object is what tells a
    // plain accept from an accept with a waypoint.
    m_acceptButton = createButton("btn_acceptmission", this, kitAction(TableAction::ActionOption), -1, true);
    m_acceptButton->setUserObject(sg::SGInteger::create(kAcceptAction));
    m_acceptWaypointButton = createButton("btn_acceptmission_waypoint", this,
                                          kitAction(TableAction::ActionOption), -1, true);
    m_acceptWaypointButton->setUserObject(sg::SGInteger::create(kAcceptWaypointAction));
    sg::SGMenu* actions = sg::SGMenu::create(m_acceptButton, m_acceptWaypointButton, nullptr);
    actions->alignItemsVerticallyWithPadding(6.0f);
    actions->setTouchPriority(kPanelPriority);
    actions->setPosition(SGPoint(150.0f, 100.0f));

    sg::SGMenuItemSprite* all =
        createButton("btn_table9_filter_all", this, kitAction(TableAction::FilterOption), -1, true);
    sg::SGMenuItemSprite* local =
        createButton("btn_table9_filter_local", this, kitAction(TableAction::FilterOption), -1, true);
    addFilterOption(all, 1);
    addFilterOption(local, 2);
    sg::SGMenu* filters = sg::SGMenu::create(all, local, nullptr);
    filters->alignItemsHorizontallyWithPadding(6.0f);
    filters->setTouchPriority(kPanelPriority);
    filters->setPosition(SGPoint(120.0f, 60.0f));

    // Starts from an empty array because the buttons are added one by one in the loop below; they
    // are aligned afterwards, when all of them are in the menu.
    sg::SGMenu* sorts = sg::SGMenu::createWithArray(sg::SGArray::create());
    // Pairs a button picture with the sort mode it stands for. refreshTable() has a case for each
    // of these modes, and a mode added here needs one there, as an unknown mode leaves the offers
    // in the order they were read.
    const std::pair<const char*, int> sortButtons[] = {{"btn_table9_sort_price", offers::kSortPrice},
                                                       {"btn_table9_sort_distance", offers::kSortDistance},
                                                       {"btn_table9_sort_name_az", offers::kSortName},
                                                       {"btn_table9_sort_time", offers::kSortTime}};
    for (const auto& [frame, mode] : sortButtons) {
        sg::SGMenuItemSprite* button =
            createButton(frame, this, kitAction(TableAction::SortOption), mode, true);
        button->setUserObject(sg::SGInteger::create(mode));
        sorts->addChild(button);
    }
    sorts->alignItemsHorizontallyWithPadding(6.0f);
    sorts->setTouchPriority(kPanelPriority);
    sorts->setPosition(SGPoint(218.0f, 60.0f));
    // Has to follow the alignment calls, since fitDropdownMenu() measures the buttons where they
    // stand. Measured earlier they would still lie on top of one another and the menus would come
    // out too small.
    for (sg::SGMenu* menu : {actions, filters, sorts}) {
        fitDropdownMenu(menu);
    }
    setDropdownContents(actions, filters, sorts);

    // Filtering is switched off on this screen: refreshTable() lists the contact's pending offers
    // that have not expired, whatever filter is set. The disabled picture is exchanged only when
    // its frame is found.
    if (sg::SGMenuItemSprite* filter = getFilterButton()) {
        filter->setEnabled(false);
        if (sg::SGSprite* disabled = sg::SGSprite::createWithSpriteFrameName("btn_table9_filter_disabled.png")) {
            filter->setDisabledImage(disabled);
        }
    }
    // Fills the table for the first time and shows the header's detail, which also sets the
    // mission limits that requests and accepts are checked against.
    refreshTable(false, true);
    if (tableView != nullptr) {
        tableView->setTouchPriority(kTablePriority);
    }
    return true;
}

// Gives the contact a campaign goal, type 4 with a goal id, when the story phase and the contact's
// kind call for one. It changes the model held by the screen and makes no write to the save
// itself. buildOfferHeader() then shows a single campaign card in place of the trait, rumor,
// conflict and link cards.
void KVZoneContactMissionOffer::seedStoryGoal()
{
    auto* turns = dynamic_cast<KVTurnStoryProcessor*>(regionMap->getTurnProcessor());
    // Without a story turn processor the phase is 0, which matches no branch below, so only the
    // quadrant rumor at the end can still set a goal.
    const int era = turns != nullptr ? turns->storyHost().getStoryPhase() : 0;
    KVEGameContactModel* c = m_contact;
    // getContactId() is the kind of contact that the branches compare, not the row id from getId()
    // that the save queries use.
    const int type = c->getContactId();
    // A goal counts as missing only when both its id and its type are 0. A contact with either one
    // set keeps what it has in the branches that test this.
    const bool noGoal = c->getMissionGoalId() == 0 && c->getMissionGoalType() == 0;
    auto seed = [c](int goal) {
        c->setMissionGoalType(4);
        c->setMissionGoalId(goal);
    };
    const bool townFolk = type == 40 || type == 55 || type == 56 || type == 76;
    if (era == 3 && townFolk && noGoal) {
        seed(8026);
    } else if (era == 3 && (type == 19 || type == 65) && c->getStoryContactId() == 0 && noGoal) {
        seed(8015);
    } else if (era == 4 && (c->getStoryContactId() == 9025 || c->getStoryContactId() == 9026)) {
        seed(9028);
    } else if (era == 4 && c->getStoryContactId() == 9027) {
        seed(9029);
    } else if (era == 10 && townFolk && noGoal) {
        seed(2312);
    } else if (era == 11 && (type == 40 || type == 55 || type == 56) && noGoal) {
        seed(10020);
    }
    // Tested afresh because a branch above may just have set a goal, which the rumor must not
    // overwrite. In phase 10 a contact of kind 76 without a goal gets 2312 and the rumor is passed
    // over; in phase 11 the same kind matches no branch, and a rumor of type 7 can still give it
    // 2311.
    const bool stillNoGoal = c->getMissionGoalId() == 0 && c->getMissionGoalType() == 0;
    KVERumorQuadrantModel* rumor = regionMap->getQuadrantRumor();
    if (stillNoGoal && rumor != nullptr && rumor->getId() != -1 && rumor->getRumorType() == 7) {
        seed(2311);
    }
}

// ---- The list ----

void KVZoneContactMissionOffer::computeOfferFigures(KVEGameMissionModel* offer, sg::SGArray* steps)
{
    // Works out an offer's pay and its two route figures, the first for the whole route and the
    // second for the way to the first step. A positive figure counts hyperwarp jumps; a negative
    // one is a distance in map tiles inside the current quadrant. The list texts, the sorting and
    // the long-haul talent depend on that sign.
    CCGGameDb* db = getGameDb();
    // The loop adds to the route values through the model itself, so they have to start from 0 or
    // a repeated call would count the route twice.
    offer->setTotalPayment(0);
    offer->setRouteValue1(0);
    offer->setRouteValue2(0);
    KVEMapQuadrantModel* here = regionMap->getCurrentQuadrant();
    // The place the route has reached so far. It starts at the ship's quadrant and moves on with
    // each step, so jumps are counted from step to step and not each time from the ship.
    int from = here != nullptr ? here->getId() : -1;
    KVMapShipSprite* ship = regionMap->getShipFigure();
    bool first = true;
    int firstPlanetId = -1;
    int payment = 0;
    for (unsigned i = 0; steps != nullptr && i < steps->count(); ++i) {
        auto* step = dynamic_cast<KVEGameMissionStepModel*>(steps->objectAtIndex(i));
        // The list holds the steps of many missions, read once by refreshTable(), so those of
        // other offers are passed over here.
        if (step == nullptr || step->getMissionId() != offer->getId()) {
            continue;
        }
        payment += step->getPayment();
        // A step's quadrant is found through its zone, the zone's planet and the planet's region.
        // A lookup that gives null or no positive id stops the chain, and the later links stay
        // null.
        KVEMapZoneModel* zone = gamedb::readMapZone(*db, step->getMapZoneId());
        KVEMapPlanetModel* planet =
            zone != nullptr && zone->getId() > 0 ? gamedb::readMapPlanetById(*db, zone->getPlanetId()) : nullptr;
        if (first) {
            // Kept on the offer for plotFirstStep(), which starts from this zone when the offer is
            // accepted with a waypoint.
            offer->setFirstStepZoneId(step->getMapZoneId());
            firstPlanetId = planet != nullptr ? planet->getId() : -1;
        }
        KVEMapQuadrantModel* quadrant = planet != nullptr && planet->getId() > 0
                                            ? gamedb::readMapQuadrantByRegion(*db, planet->getRegionId())
                                            : nullptr;
        // A step whose quadrant cannot be found counts as being where the route already is, so it
        // adds no jumps and the next step is measured from the last known place.
        const int to = quadrant != nullptr && quadrant->getId() > 0 ? quadrant->getId() : from;
        // A negative answer from the route lookup is taken as no jumps, which keeps it from being
        // subtracted from the total.
        const int jumps = std::max(gamedb::readMapRouteJumps(*db, from, to), 0);
        from = to;
        // Once a route has a jump in it, it stays counted in jumps: a later step inside the same
        // quadrant adds 0 here and does not fall into the distance branch.
        if (jumps > 0 || offer->getRouteValue1() > 0) {
            // A distance gathered by earlier steps in the home quadrant is dropped when the first
            // jump comes, as tiles and jumps cannot share one number. A first step 5 tiles away
            // and a second step 2 jumps away go from -5 through 0 to 2.
            if (offer->getRouteValue1() < 0) {
                offer->setRouteValue1(0);
            }
            offer->setRouteValue1(offer->getRouteValue1() + jumps);
            if (first) {
                offer->setRouteValue2(jumps);
            }
        } else {
            int distance = 0;
            KVEMapPlanetModel* firstPlanet =
                firstPlanetId > 0 ? gamedb::readMapPlanetById(*db, firstPlanetId) : nullptr;
            KVERegionMapWorldModel* world =
                firstPlanet != nullptr
                    ? gamedb::readRegionMapWorld(*db, firstPlanet->getRegionId(), firstPlanet->getWorldId())
                    : nullptr;
            if (world != nullptr && ship != nullptr) {
                const float dx = static_cast<float>(world->getTileX() - ship->getTileX());
                const float dy = static_cast<float>(world->getTileY() - ship->getTileY());
                // The straight distance between tiles, with the fraction cut off. A ship at (2, 3)
                // and a first step at (5, 7) give the root of 9 + 16, so 5, and an offer with that
                // one step ends with both route values at -5.
                distance = static_cast<int>(std::sqrt(dx * dx + dy * dy));
            }
            offer->setRouteValue1(offer->getRouteValue1() - distance);
            if (first) {
                offer->setRouteValue2(-distance);
            }
        }
        first = false;
    }
    // The overdue factor is applied once to the sum and the fraction is cut off there, not step by
    // step. Payments of 300 and 500 with a factor of 0.5 show as 400.
    offer->setTotalPayment(
        static_cast<int>(static_cast<float>(payment) * offer->getOverdueFactor(currentTurn())));
}

// Rebuilds the list from the save. With showDetail the selection goes back to the header and its
// detail is shown; without it the detail on display is left alone, which acceptOffer() uses to
// keep its report in view. Row numbers held from before the call may point to other offers
// afterwards.
void KVZoneContactMissionOffer::refreshTable(bool keepOffset, bool showDetail)
{
    CCGGameDb* db = getGameDb();
    sg::SGArray* pending = gamedb::readGameMissionsPending(*db, m_contact->getId());
    // Read once for all offers, so that computeOfferFigures() can pick out the steps by mission id
    // without a query for each offer.
    sg::SGArray* steps = gamedb::readGameMissionStepsByStatus(*db, -3);
    const int turn = currentTurn();
    std::vector<KVEGameMissionModel*> listed;
    for (unsigned i = 0; pending != nullptr && i < pending->count(); ++i) {
        auto* offer = dynamic_cast<KVEGameMissionModel*>(pending->objectAtIndex(i));
        if (offer == nullptr) {
            continue;
        }
        // An expired offer is deleted from the save as it is met, so a refresh is also a write and
        // not merely a display matter.
        if (offers::offerExpired(offer->getCreatedTurn(), offer->getEndTurn(), turn, offer->getMissionType())) {
            gamedb::deleteGameMission(*db, offer->getId());
            continue;
        }
        // Has to come before the sorting, which for price and distance goes by these figures.
        computeOfferFigures(offer, steps);
        listed.push_back(offer);
    }
    // std::sort does not keep the order of equal elements, so offers that compare as equal may
    // change places between refreshes. The comparison functions have to give a strict order, false
    // for two equal offers, or the sort is undefined.
    switch (sortOrder) {
    case offers::kSortPrice:
        std::sort(listed.begin(), listed.end(), offers::compareOffersByPayment);
        break;
    case offers::kSortName:
        std::sort(listed.begin(), listed.end(), offers::compareOffersByTitle);
        break;
    case offers::kSortTime:
        std::sort(listed.begin(), listed.end(), offers::compareOffersByDeadline);
        break;
    case offers::kSortDistance:
        std::sort(listed.begin(), listed.end(), offers::compareOffersByDistance);
        break;
    default:
        break;
    }
    sg::SGArray* list = sg::SGArray::create();
    // The header is a mission model with id -1 and a title, so the table can treat it like the
    // other rows. It is added even when there are no offers; the list then has one row, and
    // rowCount is always the number of offers plus one, which requestMission() relies on.
    KVEGameMissionModel* header = KVEGameMissionModel::create();
    header->setId(-1);
    header->setMissionTitle(kHeaderTitle);
    list->addObject(header);
    for (KVEGameMissionModel* offer : listed) {
        list->addObject(offer);
    }
    // The array now holds the offers, and they live as long as the table keeps it. A pointer got
    // from offerAt() should not be used past the next refresh without a retain.
    setRows(list);
    rowCount = static_cast<int>(list->count());
    if (showDetail) {
        // The header row is selected and shown again.
        selectedIndex = -1;
    }
    // The inherited refresh comes last, as it draws from the rows, the count and the selection set
    // above.
    KVLayerHalfTable::refreshTable(keepOffset, showDetail);
}

// Gives the node shown beside the list for a row. A report handed over by showReport() goes before
// everything else, whichever row is asked for; then row 0 gives the header with its cards, and
// other rows give a mission panel. Null means there is nothing to show for that row.
sg::SGNode* KVZoneContactMissionOffer::buildDetailPanel(int index)
{
    if (m_pendingDetail != nullptr) {
        return m_pendingDetail;
    }
    // The last mission panel is let go before another detail is built. While the header is shown
    // m_detailPanel is therefore null, which modalBoxClosed() and applyTalents() both allow for.
    retainMember(m_detailPanel, static_cast<KVELinearLayer*>(nullptr));
    if (index == 0) {
        return buildOfferHeader();
    }
    KVEGameMissionModel* offer = offerAt(index);
    if (offer == nullptr) {
        return nullptr;
    }
    // The id is passed negated, -37 for offer 37: a negative id is how a mission's step list is
    // told to show an offer with accept buttons and not a running mission.
    KVELinearLayer* list = KVMissionDetailPanel::create(-offer->getId(), regionMap, this, detailLayoutWidth());
    if (list == nullptr) {
        sg::SGLog("Mission offers: no mission panel for offer %d", offer->getId());
        return nullptr;
    }
    // Kept beside the node that is returned because the screen needs the panel later, to pass on
    // the answers of its modal boxes and to read its jump estimate for the talents.
    retainMember(m_detailPanel, list);
    return list;
}

void KVZoneContactMissionOffer::plotCourse(int index)
{
    // Take Action's "Accept and Set Waypoint". An accepted story mission may
    // close the offers; the screen stays alive to the end of its own press.
    sg::SGHeld hold(this);
    // Input is off during the whole acceptance, so a second press cannot start another one before
    // the list has been refreshed. acceptOffer() also turns it back on at each of its own exits.
    setInputEnabled(false);
    acceptOffer(index, true);
    setInputEnabled(true);
}

void KVZoneContactMissionOffer::performAltRowAction(int index)
{
    // Take Action's "Accept Mission".
    sg::SGHeld hold(this);
    setInputEnabled(false);
    acceptOffer(index, false);
    setInputEnabled(true);
}

// The way in for the accept buttons inside the mission panel, which call their owner with code 1.
// The second number is not used, and other codes change nothing apart from input going off and on
// again.
void KVZoneContactMissionOffer::screenHook(int code, int)
{
    sg::SGHeld hold(this);
    setInputEnabled(false);
    if (code == kAcceptCode) {
        // The drop-downs may still be open when the button in the panel is pressed; they are
        // hidden so that they do not lie over the report.
        if (actionDropdown != nullptr) {
            actionDropdown->setVisible(false);
            filterDropdown->setVisible(false);
            sortDropdown->setVisible(false);
        }
        // No course is asked for here, even for the waypoint button: in the step list that form
        // plots its course before it hands the choice to the owner. The row is the selected one,
        // whose panel the press came from.
        acceptOffer(selectedIndex, false);
    }
    setInputEnabled(true);
}

void KVZoneContactMissionOffer::modalBoxClosed(int tag, int answer)
{
    // The boxes of the mission panel (its court confirmation) are its own.
    if (auto* panel = dynamic_cast<KVMissionDetailPanel*>(m_detailPanel)) {
        // The panel has to hear of the answer whatever it was, so its call stands first in the
        // condition. With the two tests exchanged, any answer other than 1 would end the condition
        // early and never reach it.
        if (panel->modalBoxAnswered(tag, answer) && answer == 1) {
            keepAnsweredBox();
        }
    }
}

sg::extension::SGTableViewCell* KVZoneContactMissionOffer::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                             unsigned int idx)
{
    // Builds or refills one row. The texts and picture names are worked out first, so a new cell
    // and a recycled one receive the same values. A cell carries the parts of every kind of row,
    // and the visibility calls at the end choose among them.
    KVEGameMissionModel* m = offerAt(static_cast<int>(idx));
    const int row = static_cast<int>(idx);
    const int w = listWidth;
    const int h = rowHeight;
    const bool header = row == 0;
    const bool selected = row == selectedIndex;
    // Mission types above 900 get the golden row and the story banner: 901 is golden, 900 is not.
    const bool gold = m != nullptr && m->getMissionType() > 900;
    const std::string title = offers::offerRowTitle(m != nullptr ? m->getMissionTitle() : std::string());
    // The header's model has no pay and no route, so its texts are left empty where zeros would
    // otherwise be put into words.
    const std::string route = header || m == nullptr ? std::string()
                                                     : offers::offerRouteText(m->getRouteValue1(), m->getTotalPayment());
    const std::string firstStep =
        header || m == nullptr ? std::string() : offers::offerFirstStepText(m->getRouteValue2(), m->getRouteValue1());
    // Whether the row shows a cargo icon at all. The icon's picture is chosen on its own below,
    // with the package as the last choice, so a row without cargo also has a valid frame name and
    // is merely hidden.
    const bool carries = m != nullptr && (m->getRequiresGuest() > 0 || m->getRequiresPrisoner() > 0 ||
                                          m->getRequiresPackage() > 0);
    // One icon is shown even when a mission asks for several kinds of cargo: a passenger goes
    // before a prisoner, and a prisoner before a package.
    const char* itemIcon = m != nullptr && m->getRequiresGuest() > 0      ? "icon_prop_mission_passenger.png"
                           : m != nullptr && m->getRequiresPrisoner() > 0 ? "icon_prop_mission_prisoner.png"
                                                                          : "icon_prop_mission_package.png";
    const std::string banner = header ? std::string("banner_new_mission.png")
                               : gold ? std::string("icon_contact_story.png")
                                      : std::string("small_") + factionBannerImage(m != nullptr ? m->getFactionId() : 0);

    // The status reads the same in a new cell and a recycled one, so that the
    // header row does not change its words when the list is reloaded.
    const char* statusCaption = header ? "Goal:" : "Offer:";
    const char* statusValue = header ? "Described here" : "Pending Decision";

    // Null means that the table has no cell to reuse, and one is built in full. Otherwise the cell
    // comes from another row and still shows that row's contents.
    sg::extension::SGTableViewCell* cell = table->dequeueCell();
    const bool fresh = cell == nullptr;
    if (fresh) {
        cell = KVLayerHalfTableCell::create();
        // The four backgrounds are plain, plain selected, golden and golden selected. The tags
        // given to them are those the visibility calls at the end look up without a null test, so
        // the two places have to change together.
        cell->addChild(createSimpleRowBackground(w, h, true), 0, 9986);
        cell->addChild(createSimpleRowSelect(w, h, false), 0, 9987);
        cell->addChild(createGoldRowBackground(w, h, false), 0, 9990);
        cell->addChild(createGoldRowSelect(w, h, false), 0, 9991);
        // The marker's foot stands past the row's end, where the list cuts it
        // off: its own frame is clear there and draws its foot on the row.
        auto* marker = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_frame_offer_marker.png");
        marker->setContentSize(SGSize(static_cast<float>(h + 2), 50.0f));
        marker->setRotation(-90.0f);
        marker->setAnchorPoint(SGPoint(0.5f, 0.0f));
        marker->setPosition(SGPoint(static_cast<float>(w + 10), static_cast<float>(h / 2 - 3)));
        cell->addChild(marker, 1, kMarkerTag);

        // The block's frame ends inside the row, its right border in view
        // where the list cuts off what runs past its rows.
        sg::SGNode* routes =
            createTextBlock("Plan Routes on \nGalactic Map", blockWidthIn(static_cast<float>(w)), -1, kSmallWhiteFont,
                            3, "icon_prop_icon_contact_mission.png");
        // The map button is hung on the text part of the block, which carries tag 100. When no
        // such child is found the block is shown without the button.
        if (sg::SGNode* text = routes->getChildByTag(100)) {
            text->setPosition(SGPoint(text->getPosition().x, text->getPosition().y + 5.0f));
            sg::SGMenuItemSprite* preview = createSpriteWithHover(
                "btn_preview_map", this, menu_selector(KVZoneContactMissionOffer::showGalacticRoutes), this,
                "Plot Galactic Routes",
                "View the galactic map to check the hyperwarp gates and routes of your offered and accepted missions.",
                "");
            sg::SGMenu* menu = sg::SGMenu::create(preview, nullptr);
            // Asked before the table at -512, which would otherwise take the press as the
            // selection of the row.
            menu->setTouchPriority(-1025);
            menu->setPosition(SGPoint(static_cast<float>(w - 35), 30.0f));
            text->addChild(menu);
        }
        routes->setPosition(SGPoint(-3.0f, 5.0f));
        cell->addChild(routes, 2, kRouteBlockTag);

        sg::SGSprite* flag = sg::SGSprite::createWithSpriteFrameName(banner.c_str());
        // An empty sprite stands in for a missing banner frame, so the tag exists in the cell and
        // a later row that reuses it can still be given its own banner.
        if (flag == nullptr) {
            flag = sg::SGSprite::create();
        }
        flag->setAnchorPoint(SGPoint(0.0f, 1.0f));
        flag->setPosition(SGPoint(static_cast<float>(w - 50), static_cast<float>(h - 5)));
        cell->addChild(flag, 1, kBannerTag);
        sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(itemIcon);
        icon->setAnchorPoint(SGPoint(0.0f, 0.0f));
        icon->setPosition(SGPoint(10.0f, static_cast<float>(h - 134)));
        cell->addChild(icon, 1, kItemIconTag);

        sg::SGLabelBMFont* name = createLabel(title.c_str(), 600.0f, kTitleTag, kSmallBlueFont);
        name->setAnchorPoint(SGPoint(0.0f, 1.0f));
        name->setPosition(SGPoint(6.0f, static_cast<float>(h - 15)));
        cell->addChild(name, 2, kTitleTag);
        // Bare, as the missions list's deadline line in the same place: a
        // framed band 600 points wide would lie across the row's borders.
        sg::SGNode* status = createCaptionValueRow(statusCaption, statusValue, 600.0f, -1, 0);
        status->setAnchorPoint(SGPoint(0.0f, 1.0f));
        status->setPosition(SGPoint(-4.0f, static_cast<float>(h - 45)));
        cell->addChild(status, 2, kStatusTag);
        sg::SGLabelBMFont* routeLabel = createLabel(route.c_str(), static_cast<float>(w), kRouteTextTag, kTable4Font);
        routeLabel->setScale(0.9f);
        routeLabel->setAnchorPoint(SGPoint(1.0f, 0.0f));
        routeLabel->setPosition(SGPoint(static_cast<float>(w - 22), static_cast<float>(h - 98)));
        cell->addChild(routeLabel, 2, kRouteTextTag);
        sg::SGLabelBMFont* stepLabel =
            createLabel(firstStep.c_str(), static_cast<float>(w - 70), kFirstStepTag, kSmallBlueFont);
        stepLabel->setAnchorPoint(SGPoint(1.0f, 0.0f));
        stepLabel->setPosition(SGPoint(static_cast<float>(w - 22), static_cast<float>(h - 123)));
        cell->addChild(stepLabel, 2, kFirstStepTag);
    } else {
        // A recycled cell needs everything that differs between rows set again: title, route,
        // first step, status, banner and cargo icon. The remaining parts are the same for all rows
        // and are only shown or hidden. A new part that depends on the row has to be filled in
        // both branches.
        if (auto* name = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kTitleTag))) {
            name->setString(title.c_str());
        }
        if (auto* routeLabel = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kRouteTextTag))) {
            routeLabel->setString(route.c_str());
        }
        if (auto* stepLabel = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kFirstStepTag))) {
            stepLabel->setString(firstStep.c_str());
        }
        if (sg::SGNode* status = cell->getChildByTag(kStatusTag)) {
            updateCaptionValueRow(status, statusCaption, statusValue);
        }
        if (auto* flag = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kBannerTag))) {
            setSpriteImage(flag, banner.c_str(), true);
        }
        if (auto* icon = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kItemIconTag))) {
            setSpriteImage(icon, itemIcon, true);
        }
    }
    // Of these four exactly one is visible, for the four combinations of golden and selected. A
    // selected mission of type 1200 shows 9991 and hides the rest.
    cell->getChildByTag(9986)->setVisible(!gold && !selected);
    cell->getChildByTag(9987)->setVisible(!gold && selected);
    cell->getChildByTag(9990)->setVisible(gold && !selected);
    cell->getChildByTag(9991)->setVisible(gold && selected);
    cell->getChildByTag(kMarkerTag)->setVisible(selected);
    // The block with the galactic map button belongs to the header; it exists hidden in the other
    // cells because any cell may be reused as the header.
    cell->getChildByTag(kRouteBlockTag)->setVisible(header);
    cell->getChildByTag(kItemIconTag)->setVisible(carries);
    return cell;
}

// ---- Header and goal cards ----

void KVZoneContactMissionOffer::chooseContextRows()
{
    // The choice is made once in the life of the screen. The header is built again after a request
    // and when the player comes back to it, and the cards should then still speak of the same
    // trait, rumor, conflict and contact.
    if (m_contextRowsChosen) {
        return;
    }
    m_contextRowsChosen = true;
    CCGGameDb* db = getGameDb();
    const int turn = currentTurn();
    const int offerMission = m_contact->getOfferMission();

    // The turn picks the entry, so the same one comes up for 80 turns and then the next. With
    // three traits, turn 250 gives 250 / 80 = 3 and 3 % 3 = 0, the first; turn 320 gives 4 % 3 =
    // 1, the second. The count test also keeps the remainder from dividing by zero.
    sg::SGArray* traits = gamedb::readGameContactTraits(*db, m_contact->getId());
    if (traits != nullptr && traits->count() > 0) {
        setTraitContext(dynamic_cast<KVEGameContactTraitModel*>(
            traits->objectAtIndex(static_cast<unsigned>((turn / 80) % static_cast<int>(traits->count())))));
    }
    // Swap-with-last removal, walking from the end, as the survivors' order
    // decides which one the turn picks.
    auto keepIf = [](sg::SGArray* list, const auto& keep) {
        std::vector<sg::SGObject*> items;
        for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
            items.push_back(list->objectAtIndex(i));
        }
        // The element moved into a gap comes from behind it and has already been tested, so none
        // is skipped. Removing A from A, B, C, D leaves D, B, C. An erase that keeps the order
        // would leave B, C, D, and the turn would pick another entry.
        for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
            if (!keep(items[static_cast<std::size_t>(i)])) {
                items[static_cast<std::size_t>(i)] = items.back();
                items.pop_back();
            }
        }
        return items;
    };
    std::vector<sg::SGObject*> conflicts =
        keepIf(gamedb::readGameConflictsByFaction(*db, m_contact->getFactionId()), [offerMission](sg::SGObject* o) {
            // Objects of another type are dropped here along with the excluded conflicts, which is
            // why the chosen one can be cast below without a check.
            auto* conflict = dynamic_cast<KVEGameConflictModel*>(o);
            return conflict != nullptr && !offers::conflictExcluded(offerMission, conflict->getConflictType());
        });
    if (!conflicts.empty()) {
        // Conflicts change every 120 turns, and so do the rumors below. When nothing is left the
        // context stays null and its card is left out.
        setConflictContext(static_cast<KVEGameConflictModel*>(
            conflicts[static_cast<std::size_t>((turn / 120) % static_cast<int>(conflicts.size()))]));
    }
    std::vector<sg::SGObject*> rumors = keepIf(gamedb::readRumorPlanetsKnown(*db), [offerMission,
                                                                                    turn](sg::SGObject* o) {
        auto* rumor = dynamic_cast<KVERumorPlanetModel*>(o);
        // A rumor has to last at least 240 turns more: on turn 1000 one ending on 1240 is kept and
        // one ending on 1239 is dropped. It also needs a type from 8 to 12 and a contact whose
        // offer mission is 15, so for other contacts the whole list comes out empty.
        return rumor != nullptr && rumor->getTurnEnding() >= turn + 240 && offerMission == 15 &&
               rumor->getRumorType() >= 8 && rumor->getRumorType() <= 12;
    });
    if (!rumors.empty()) {
        setPlanetRumorContext(static_cast<KVERumorPlanetModel*>(
            rumors[static_cast<std::size_t>((turn / 120) % static_cast<int>(rumors.size()))]));
    }
    // Links of either sign are taken, from -100 to 100. buildOfferHeader() tells a friend from an
    // enemy by the score. The pick moves on every 100 turns.
    sg::SGArray* links = gamedb::readGameContactsLinkedByScore(*db, m_contact->getId(), -100, 100);
    if (links != nullptr && links->count() > 0) {
        setLinkContext(dynamic_cast<KVEGameContactModel*>(
            links->objectAtIndex(static_cast<unsigned>((turn / 100) % static_cast<int>(links->count())))));
    }
}

// Builds the detail of row 0: the count of running missions, the introduction and the goal cards.
// It also stores the committed count and the limit in members that requestMission() and
// checkRequirements() read, so those figures are as fresh as the last time this ran, apart from
// the recount after an accept.
KVELinearLayer* KVZoneContactMissionOffer::buildOfferHeader()
{
    setInputEnabled(false);
    chooseContextRows();
    CCGGameDb* db = getGameDb();
    m_committedMissions = gamedb::countGameMissions(*db, m_contact->getId());
    m_maxConcurrentMissions = offers::concurrentMissionLimit(m_effectiveRep);
    // A result of 0 or less means that no higher threshold is left, and the line then speaks of
    // the maximum and names no goal to reach.
    const int next = offers::nextRepThreshold(m_effectiveRep);

    const int width = detailLayoutWidth();
    const float w = static_cast<float>(width);
    KVELinearLayer* panel = KVELinearLayer::create();
    panel->setSpacing(2);
    panel->addNode(createTextBlock("New Mission Offers", w, -1, kModalTitleFont, 2, ""));
    const std::string counter =
        next > 0 ? textf("%d/%d (Achieving %d Effective Rep will allow for more concurrent Missions)",
                         m_committedMissions, m_maxConcurrentMissions, next)
                 : textf("%d/%d (Max Concurrent Missions per Contact)", m_committedMissions, m_maxConcurrentMissions);
    panel->addNode(createCaptionValueRow("Current Missions:", counter.c_str(), w, -1, 2));
    const std::string fullName = m_contact->getFullName();
    panel->addNode(createLabel(textf("As an independent operator, I can complete political, economic or personal "
                                     "Missions to further %s's goals and Influence, earn Credits, and increase our "
                                     "Personal and %s Reputation.",
                                     fullName.c_str(), factionName(m_contact->getFactionId()))
                                   .c_str(),
                               w, -1, kBodyFont));
    if (m_maxConcurrentMissions <= m_committedMissions) {
        panel->addNode(spacer());
        // Either text takes the count first and then the name. The format is chosen at run time,
        // so a change to the placeholders in one has to be made in the other as well. A result too
        // long for the buffer is cut off by snprintf.
        const char* format = m_committedMissions > 1
                                 ? "We have committed to completing %d Missions on %s's behalf. With our current "
                                   "Reputation, we can discuss additional missions but cannot commit to any more."
                                 : "We have committed to completing %d Mission on %s's behalf. With our current "
                                   "Reputation, we can discuss additional missions but cannot commit to any more.";
        char text[512];
        std::snprintf(text, sizeof text, format, m_committedMissions, m_contact->getDisplayName().c_str());
        panel->addNode(createLabel(text, w, -1, kItalicFont));
    }
    // A campaign goal opens the card section even for a contact without an offer mission of its
    // own; this is how a goal set by seedStoryGoal() reaches the player.
    const bool campaign = m_contact->getMissionGoalType() == 4 && m_contact->getMissionGoalId() > 0;
    if (m_contact->getOfferMission() > 0 || campaign) {
        panel->addNode(spacer());
        panel->addNode(createLabel("To discuss a new Mission, pick from my current goals:", w, -1, kModalTitleFont));
        // Leaves room for three cards, the most that are made: trait, then rumor or conflict, then
        // link. A width of 700 gives cards of 200, and three of them with two gaps of 20 take 640.
        const int cardWidth = (width - 100) / 3;
        std::vector<sg::SGMenuItemSprite*> cards;
        KV2GameDataModel* game = getGameData();
        // Stretches the early stage of a game below; without game data it counts as 1.
        const double xpScale = game != nullptr ? game->getXpScale() : 1.0;
        // A card's pictures stand on its normal image and again, at opacity
        // 192, on its selected one.
        auto onBothImages = [](sg::SGMenuItemSprite* card, const std::function<void(sg::SGNode*, bool)>& draw) {
            draw(card->getNormalImage(), false);
            draw(card->getSelectedImage(), true);
        };
        auto fade = [](sg::SGNode* picture, bool selected) {
            // Only the picture for the pressed state is made paler, and only when the node has an
            // opacity to set. Others are left as they are.
            if (auto* rgba = dynamic_cast<sg::SGRGBAProtocol*>(picture); rgba != nullptr && selected) {
                rgba->setOpacity(192);
            }
        };
        auto addBanner = [&](sg::SGMenuItemSprite* card, int faction) {
            // Draws a separate banner for each image, because a node can have only one parent and
            // could not stand on both.
            onBothImages(card, [&](sg::SGNode* image, bool selected) {
                sg::SGSprite* banner = createFactionBanner(faction, false);
                banner->setAnchorPoint(SGPoint(0.5f, 0.0f));
                banner->setPosition(SGPoint(cardWidth / 2.0f, 125.0f));
                fade(banner, selected);
                image->addChild(banner, 3);
            });
        };
        // Three cases in order of weight: a contact with a goal shows a single card for it, a
        // captain still new to the game a single simple one, and otherwise the chosen context rows
        // give up to three. A campaign goal therefore hides the early-game card too.
        if (m_contact->getMissionGoalType() >= 1) {
            const bool known = m_contact->getMissionGoalType() == 4;
            const int goal = m_contact->getMissionGoalId();
            cards.push_back(buildMissionKindCard(
                true, cardWidth, KVMissionFactory::kKindTemplate, known ? offers::campaignTitle(goal) : "",
                known ? offers::campaignSpeech(goal, factionFamilyWord(m_contact->getFactionId())) : ""));
        } else if (currentTurn() < 200.0 * xpScale) {
            // Shown while the turn is below 200 times the scale: with a scale of 1.5 the last such
            // turn is 299. The card is of the trait kind, so pressing it still passes on the trait
            // picked by chooseContextRows().
            cards.push_back(buildMissionKindCard(true, cardWidth, KVMissionFactory::kKindTrait, "Prove Your Charter",
                                                 "Your Velmorrans Charter is quite new. You are an unproven captain, "
                                                 "so for now I will only offer the simplest of missions."));
        } else {
            if (m_traitContext != nullptr) {
                // The trait's name is given away only when the player already knows it. An unknown
                // trait still gets its card, and a request from that card uses it all the same.
                const std::string traitTitle = m_traitContext->getCharacterKnows() == 1
                                                   ? textf("Trait: %s", m_traitContext->getName().c_str())
                                                   : std::string("Unknown Trait");
                cards.push_back(buildMissionKindCard(
                    true, cardWidth, KVMissionFactory::kKindTrait, traitTitle,
                    "It is personal and my Trait will drive the types of Missions I offer and who they target."));
            }
            if (m_planetRumorContext != nullptr) {
                // A planet that cannot be read leaves the name empty and the banner's faction at
                // 0; the card is still made.
                KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, m_planetRumorContext->getMapPlanetId());
                const std::string planetName = planet != nullptr ? planet->getName() : std::string();
                sg::SGMenuItemSprite* card = buildMissionKindCard(
                    true, cardWidth, KVMissionFactory::kKindPlanetRumor,
                    textf("Rumor: %s", planetRumorName(m_planetRumorContext->getRumorType())),
                    planetRumorText(m_planetRumorContext->getRumorType(), planetName));
                if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName("icon_contact_rumor.png")) {
                    icon->setAnchorPoint(SGPoint(0.5f, 0.0f));
                    icon->setPosition(SGPoint(cardWidth / 2.0f, 65.0f));
                    card->getNormalImage()->addChild(icon, 3);
                }
                addBanner(card, planet != nullptr ? planet->getFactionId() : 0);
                cards.push_back(card);
            } else if (m_conflictContext != nullptr) {
                // Reached only without a planet rumor: rumor and conflict share one place, and the
                // rumor goes first.
                const int type = m_conflictContext->getConflictType();
                const int a = m_conflictContext->getFactionId();
                const int b = m_conflictContext->getFactionId2();
                cards.push_back(buildMissionKindCard(true, cardWidth, KVMissionFactory::kKindConflict,
                                                     textf("Conflict: %s", conflictName(type)),
                                                     conflictText(type, factionName(a), factionName(b))));
                // The contact's faction against the conflict's other side.
                const int own = m_contact->getFactionId();
                // Picks the side that is not the contact's own, whichever way round the conflict
                // is stored. For a conflict of factions 3 and 7, a contact of 7 faces 3 and a
                // contact of 3 faces 7.
                const int other = a == own ? b : a;
                onBothImages(cards.back(), [&](sg::SGNode* image, bool selected) {
                    if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(conflictIcon(type))) {
                        icon->setAnchorPoint(SGPoint(0.5f, 0.0f));
                        icon->setScale(0.7f);
                        icon->setPosition(SGPoint(cardWidth / 2.0f, 65.0f));
                        fade(icon, selected);
                        image->addChild(icon, 3);
                    }
                    sg::SGNode* versus = sg::SGNode::create();
                    versus->setPosition(SGPoint(cardWidth / 2.0f - 70.0f, 125.0f));
                    addVersusBanners(versus, SGPoint(0.0f, 0.0f), own, other, true, nullptr, nullptr, nullptr, nullptr);
                    // The banners are faded one by one, as the node that groups them has no
                    // picture of its own to make paler.
                    for (unsigned i = 0; versus->getChildren() != nullptr && i < versus->getChildren()->count(); ++i) {
                        fade(static_cast<sg::SGNode*>(versus->getChildren()->objectAtIndex(i)), selected);
                    }
                    image->addChild(versus, 3, kCardVersusTag);
                });
            }
            if (m_linkContext != nullptr) {
                const int score = m_linkContext->getLinkScore();
                // The sign chooses the wording, and 0 counts as friendly. The plus is written in
                // the text and the minus comes with the number: 35 reads as Link +35, and -20 as
                // Link -20.
                const std::string text =
                    score >= 0 ? textf("These missions will assist and increase the Influence of my ally and friend "
                                       "(Link +%d)",
                                       score)
                               : textf("These missions will work against, hinder and decrease the Influence of my "
                                       "enemy (Link %d)",
                                       score);
                cards.push_back(buildMissionKindCard(true, cardWidth, KVMissionFactory::kKindLink,
                                                     m_linkContext->getFullName(), text));
                addBanner(cards.back(), m_linkContext->getFactionId());
            }
        }
        // Without cards there is no row, and front() below must not be called on an empty vector.
        if (!cards.empty()) {
            sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
            for (sg::SGMenuItemSprite* card : cards) {
                menu->addChild(card);
            }
            menu->alignItemsHorizontallyWithPadding(20.0f);
            menu->setTouchPriority(kCardPriority);
            menu->setTag(kCardMenuTag);
            const float cardHeight = cards.front()->getContentSize().height;
            menu->setPosition(SGPoint(width / 2.0f + 10.0f, 200.0f));
            // The menu is wrapped in a node of the cards' height because a menu's own size spans
            // the window, which would give the panel a far too tall row.
            sg::SGNode* row = sg::SGNode::create();
            row->setContentSize(SGSize(w, cardHeight));
            row->addChild(menu);
            panel->addNode(row);
        }
    }
    setInputEnabled(true);
    return panel;
}

// Makes one goal card as a menu item with a normal and a pressed image. The kind decides which
// request method a press calls, and it is also stored as the item's tag.
sg::SGMenuItemSprite* KVZoneContactMissionOffer::buildMissionKindCard(bool enabled, int width, int kind,
                                                                      const std::string& title,
                                                                      const std::string& text)
{
    const float w = static_cast<float>(width);
    // Called once for each state, since the two images need their own labels and sprites.
    auto makeImage = [&](bool selected) {
        auto* image = sg::extension::SGScale9Sprite::createWithSpriteFrameName("table_row_standard.png");
        sg::SGLabelBMFont* heading = createLabel(title.c_str(), w - 10.0f, -1, kModalTitleFont);
        sg::SGLabelBMFont* body = createLabel(text.c_str(), w - 40.0f, -1, kSmallBlueFont);
        const float textHeight = heading->getContentSize().height + body->getContentSize().height + 10.0f;
        // Cards are at least 400 high, so that short texts still give cards of one size. A heading
        // of 60 and a body of 250 come to 320 with the margin, and the card stays at 400.
        const float height = std::max(textHeight, 400.0f);
        image->setContentSize(SGSize(w, height));
        heading->setAnchorPoint(SGPoint(0.5f, 1.0f));
        heading->setPosition(SGPoint(w / 2.0f, 390.0f));
        body->setAnchorPoint(SGPoint(0.0f, 1.0f));
        // The body hangs directly under the heading, however many lines that takes: with a heading
        // 60 high its top is at 330.
        body->setPosition(SGPoint(20.0f, 390.0f - heading->getContentSize().height));
        image->addChild(heading, 2);
        image->addChild(body, 2);
        sg::SGSprite* button =
            sg::SGSprite::createWithSpriteFrameName(selected ? "btn_minigameblue2_pressed.png" : "btn_minigameblue2_normal.png");
        button->setPosition(SGPoint(w / 2.0f, 16.0f));
        image->addChild(button, 1);
        sg::SGSprite* caption = sg::SGSprite::createWithSpriteFrameName(
            selected ? "btn_text_missionblue_pressed.png" : "btn_text_missionblue_normal.png");
        caption->setPosition(SGPoint(w / 2.0f, 20.0f));
        image->addChild(caption, 2);
        if (selected) {
            image->setOpacity(192);
            heading->setOpacity(192);
            body->setOpacity(192);
        }
        return image;
    };
    sg::SGNode* normal = makeImage(false);
    sg::SGNode* selected = makeImage(true);
    // Stays null for a disabled card or a kind without a case. The item is then created with
    // neither target nor handler, and a press on it calls nothing.
    sg::SEL_MenuHandler action = nullptr;
    if (enabled) {
        switch (kind) {
        // A campaign card and a trait card share one handler, which asks for the trait kind in
        // both cases.
        case KVMissionFactory::kKindTrait:
        case KVMissionFactory::kKindTemplate:
            action = menu_selector(KVZoneContactMissionOffer::requestTraitMission);
            break;
        case KVMissionFactory::kKindConflict:
            action = menu_selector(KVZoneContactMissionOffer::requestConflictMission);
            break;
        case KVMissionFactory::kKindLink:
            action = menu_selector(KVZoneContactMissionOffer::requestLinkMission);
            break;
        case KVMissionFactory::kKindPlanetRumor:
            action = menu_selector(KVZoneContactMissionOffer::requestPlanetRumorMission);
            break;
        default:
            break;
        }
    }
    sg::SGMenuItemSprite* card = sg::SGMenuItemSprite::create(normal, selected, action != nullptr ? this : nullptr, action);
    card->setTag(kind);
    return card;
}

// ---- Requests ----

void KVZoneContactMissionOffer::requestTraitMission(sg::SGObject*)
{
    // Passes the trait's own id, not the id of the row that ties it to the contact. 0 stands for
    // no trait, which can be the case for a campaign or early-game card.
    requestMission(KVMissionFactory::kKindTrait, m_traitContext != nullptr ? m_traitContext->getTraitId() : 0);
}

void KVZoneContactMissionOffer::requestConflictMission(sg::SGObject*)
{
    requestMission(KVMissionFactory::kKindConflict, m_conflictContext != nullptr ? m_conflictContext->getId() : 0);
}

void KVZoneContactMissionOffer::requestLinkMission(sg::SGObject*)
{
    requestMission(KVMissionFactory::kKindLink, m_linkContext != nullptr ? m_linkContext->getId() : 0);
}

void KVZoneContactMissionOffer::requestPlanetRumorMission(sg::SGObject*)
{
    // The factory is given the planet the rumor is about, not the id of the rumor.
    requestMission(KVMissionFactory::kKindPlanetRumor,
                   m_planetRumorContext != nullptr ? m_planetRumorContext->getMapPlanetId() : 0);
}

// Has the factory make a new offer and shows it in the list. What kindArg means depends on the
// kind: a trait id, a conflict id, a linked contact's id or a map planet's id, with 0 for none.
// Each way out turns input back on, and a path added here has to do so too.
void KVZoneContactMissionOffer::requestMission(int kind, int kindArg)
{
    setInputEnabled(false);
    // The list always starts with the header, which is not an offer.
    const int offered = rowCount - 1;
    // One offer more than the limit on running missions may lie open. With a limit of 2 and two
    // offers a third is still made; with three, 3 >= 3 refuses the request.
    if (offered >= m_maxConcurrentMissions + 1) {
        showNotice(textf("I've already given you %d options. Complete some before asking for more.", offered));
        playSoundEffect(kRefuseSound, false);
        setInputEnabled(true);
        return;
    }
    auto* turns = dynamic_cast<KVTurnStoryProcessor*>(regionMap->getTurnProcessor());
    // Stays at -1 when there is no story turn processor or no factory, and both then end in the
    // same polite refusal as a factory that finds no mission.
    int missionId = -1;
    if (turns != nullptr) {
        try {
            // What the factory writes as it makes the offer is one step.
            missionId = gamedb::runUnderSavepoint(*getGameDb()->getDb(), "mission_request", [&] {
                KVMissionFactory* factory =
                    KVMissionFactory::create(m_zoneDelegate, m_contact->getId(), kind, kindArg, &turns->storyHost());
                return factory != nullptr ? factory->generateMission() : -1;
            });
        } catch (const CppSQLite3Exception& e) {
            // The save refused the offer: the contact has it still to give.
            sg::SGLog("Mission offers: the request of contact %d failed: %s", m_contact->getId(), e.errorMessage());
            // Returns from here and does not go on to the test below, where the unset id would
            // bring up a second notice with the wrong reason.
            tellRefusal("The offer could not be recorded and was not made.", e);
            playSoundEffect(kRefuseSound, false);
            setInputEnabled(true);
            return;
        }
    }
    if (missionId <= 0) {
        sg::SGLog("Mission offers: contact %d has no mission of kind %d to offer", m_contact->getId(), kind);
        showNotice("I have nothing I can offer you right now, Captain.");
        playSoundEffect(kRefuseSound, false);
        setInputEnabled(true);
        return;
    }
    if (m_contactDetails != nullptr) {
        // The contact's detail screen is told before this list is rebuilt. It may be missing, as
        // the offers can be open without it.
        m_contactDetails->screenHook(kOffersChanged, 0);
    }
    showNotice("Let's discuss the mission, Captain");
    // Reads the new offer from the save with the others, which also gives it its figures and its
    // place in the sort order, and goes back to the header with fresh counts.
    refreshTable(false, true);
    playSoundEffect(kClickSound, false);
    setInputEnabled(true);
}

void KVZoneContactMissionOffer::reviewMoreMissions(sg::SGObject*)
{
    // The acceptance left nothing selected, so the header has to be chosen first: the reload then
    // marks its row, and the action after it shows that row's detail in place of the report.
    selectedIndex = 0;
    reloadRows();
    performAction(2);
}

void KVZoneContactMissionOffer::showGalacticRoutes(sg::SGObject*)
{
    playSoundEffect(kClickSound, false);
    // Opened at once over the landing: the region map's own queue is served
    // only when the map runs again.
    setInputEnabled(false);
    // Input is turned back on here only when the map did not open. While it is open, the screen
    // below it takes no presses from its own buttons.
    if (!KVStatusOpeners::open(KVStatusOpeners::Target::GalacticMap, regionMap)) {
        sg::SGLog("Error: the mission offers could not open the galactic map");
        setInputEnabled(true);
        showNotice("The galactic map is not available.");
    }
}

void KVZoneContactMissionOffer::onShipStatus(sg::SGObject*)
{
    if (regionMap != nullptr) {
        regionMap->openShipStatus();
    }
}

void KVZoneContactMissionOffer::onBack(sg::SGObject*) { close(); }

// ---- Acceptance ----

void KVZoneContactMissionOffer::refuse(const std::string& text) { showNotice(text); }

// Tests an offer against the limit, the ship's room, the crew and the faction standing, and stops
// at the first failure with a notice of its own. It is not a pure test: a mission of type 1200
// with the inspector aboard closes a quest state on the way. It relies on the limits set by
// buildOfferHeader().
bool KVZoneContactMissionOffer::checkRequirements(int row, KVEGameMissionModel* offer)
{
    CCGGameDb* db = getGameDb();
    // Row 0 is the header and a negative row means that nothing is selected.
    if (row <= 0 || offer == nullptr) {
        playSoundEffect(kRefuseSound, false);
        refuse("You must select a mission to accept.");
        return false;
    }
    KVEGameMissionModel* mission = offer;
    // Mission types above 1000 do not count against the limit. With 2 of 2 missions running, 3 > 2
    // refuses a type 500 offer, while a type 1200 offer goes on to the next tests.
    if (m_committedMissions + 1 > m_maxConcurrentMissions && mission->getMissionType() <= 1000) {
        playSoundEffect(kRefuseSound, false);
        refuse(m_committedMissions > 1
                   ? textf("You have committed to %d Missions. Complete some before accepting more.", m_committedMissions)
                   : textf("You have committed to %d Mission. Complete it before asking for more.", m_committedMissions));
        return false;
    }
    KVMapShipSprite* ship = regionMap->getShipFigure();
    // A missing ship or summary counts as no room at all, so any mission that brings a passenger
    // or prisoner aboard is refused below.
    KVEShipComponentModel* summary = ship != nullptr ? ship->getShipSummary() : nullptr;
    if (mission->getRequiresGuest() > 0) {
        // Compares the passengers this mission brings with the cabins left over by the passenger
        // items already counted. Four cabins with three taken leave 1, which is too few for a
        // mission with two. A mission that needs a cabin but has no passenger item yet asks for 0
        // here.
        const int needed = gamedb::countGameMissionItemsByMission(*db, mission->getId(), kPassenger);
        const int free =
            (summary != nullptr ? summary->getHoldsGuest() : 0) - gamedb::countGameMissionItemsByType(*db, kPassenger);
        if (needed > free) {
            refuse(free > 1 ? textf("This mission requires at least %d free passenger cabins.", mission->getRequiresGuest())
                            : textf("This mission requires at least %d free passenger cabin.", mission->getRequiresGuest()));
            return false;
        }
    }
    if (mission->getRequiresPrisoner() > 0) {
        const int needed = gamedb::countGameMissionItemsByMission(*db, mission->getId(), kPrisoner);
        // The same reckoning as for cabins, with cells and prisoners. The two are kept apart, so a
        // free cabin never makes up for a missing cell.
        const int free = (summary != nullptr ? summary->getHoldsPrisoner() : 0) -
                         gamedb::countGameMissionItemsByType(*db, kPrisoner);
        if (needed > free) {
            refuse(textf("This mission requires at least %d empty prisoner cell, which we lack.",
                         mission->getRequiresPrisoner()));
            return false;
        }
    }
    if (mission->getMissionType() == 1200) {
        if (ship == nullptr || ship->getCrewMemberByStoryId(202) == nullptr) {
            refuse("This mission requires Inspector Oren Valk to be on board as one of the ship's officers.");
            return false;
        }
        // With the inspector aboard his quest's state closes at once, even
        // when an edict or a rank below refuses the offer.
        gamedb::runUnderSavepoint(*db->getDb(), "inspector_case", [db] { db->deleteQuestState(201); });
    }
    KVECharacterRankModel* standing = regionMap->getCharacterRank(m_contact->getFactionId());
    const int faction = m_contact->getFactionId();
    // A requirement of 0 means there is none. Without a standing entry for the faction any
    // requirement above 0 fails, as no edict can be shown.
    if (mission->getRequiresEdict() > 0 && (standing == nullptr || standing->getEdict() < mission->getRequiresEdict())) {
        refuse(textf("To qualify for this mission, you must carry at least the %s Edict (Rank %d) with %s.",
                     hunterRankTitle(mission->getRequiresEdict(), faction), mission->getRequiresEdict(),
                     factionShortName(faction)));
        return false;
    }
    // Tested apart from the edict: a mission may ask for both, and the edict's notice then comes
    // first.
    if (mission->getRequiresRank() > 0 && (standing == nullptr || standing->getRank() < mission->getRequiresRank())) {
        refuse(textf("To qualify for this mission, you must have the military rank of at least %s (Rank %d) with %s.",
                     militaryRankTitle(mission->getRequiresRank(), standing != nullptr ? standing->getFactionType() : 0),
                     mission->getRequiresRank(), factionShortName(faction)));
        return false;
    }
    return true;
}

// Carries an acceptance from the checks to the screen's new state. plot asks for a course to the
// first step. The database work is in acceptAndReport(); what the player sees is changed only
// after that has succeeded.
void KVZoneContactMissionOffer::acceptOffer(int row, bool plot)
{
    playSoundEffect(kClickSound, false);
    // Row 0 is turned into null here, because offerAt(0) would return the header's model as if it
    // were an offer.
    KVEGameMissionModel* offer = row > 0 ? offerAt(row) : nullptr;
    if (!checkRequirements(row, offer)) {
        setInputEnabled(true);
        return;
    }
    // The screen may close below; it stays alive to the end of the call.
    retain();
    // Each return from here on has to give back the retain() above, the one in the catch block
    // included, or the screen would never be freed.
    bool closes = false;
    KVELinearLayer* report = nullptr;
    try {
        // A database error inside leaves its savepoint unreleased, which is what lets the catch
        // block tell the player that nothing has changed. The offer is still held by the table's
        // rows, so its id can be logged there.
        report = acceptAndReport(offer, plot, closes);
    } catch (const CppSQLite3Exception& e) {
        sg::SGLog("Mission offers: accepting mission %d failed: %s", offer->getId(), e.errorMessage());
        tellRefusal("The mission could not be accepted. Nothing has changed.", e);
        setInputEnabled(true);
        release();
        return;
    }
    // Reached only when all the writes of the acceptance went through.
    regionMap->commitSaveTransaction();
    // Shown after the commit, so a course is not announced for an acceptance that failed. It is
    // empty when no course was asked for.
    if (!m_plotMessage.empty()) {
        showNotice(m_plotMessage);
    }
    // These missions leave the screen at once: the report is not shown and the list is not
    // rebuilt.
    if (closes) {
        setInputEnabled(true);
        close();
        release();
        return;
    }
    if (m_contactDetails != nullptr) {
        m_contactDetails->screenHook(kOffersChanged, 0);
    }
    sg::SGNode* bar = createMiniGameBar(detailLayoutWidth(), this, menu_selector(KVZoneContactMissionOffer::reviewMoreMissions),
                                        -1, 2, "btn_text_continue", "Review More Missions",
                                        "With this mission accepted, we may want to consider additional Mission offers.",
                                        "");
    bar->setTag(kReviewBarTag);
    // Added here, after the rows written by acceptAndReport(), so that the way back stands at the
    // foot of the report.
    report->addNode(bar);
    regionMap->refreshMapMarks();
    showReport(report);
    // Counted again here because the refresh below does not build the header, and the next
    // acceptance would otherwise be checked against the old number.
    m_committedMissions = gamedb::countGameMissions(*getGameDb(), m_contact->getId());
    // Let go only now: applyTalents() needed the panel's jump estimate, and buildDetailPanel()
    // leaves the panel in place when it returns a report.
    retainMember(m_detailPanel, static_cast<KVELinearLayer*>(nullptr));
    // The accepted offer leaves the list and the rows behind it move up, so the old number would
    // mark another offer. The refresh leaves the detail alone, which keeps the report on view.
    selectedIndex = -1;
    refreshTable(false, false);
    setInputEnabled(true);
    release();
}

// Does all the writes of an acceptance and returns the report on them. closes is set to true for
// the missions after which the screen goes away. A database error passes through to acceptOffer().
KVELinearLayer* KVZoneContactMissionOffer::acceptAndReport(KVEGameMissionModel* offer, bool plot, bool& closes)
{
    CCGGameDb* db = getGameDb();
    const int turn = currentTurn();
    const int id = offer->getId();
    // Emptied first, or the message of an earlier course would be shown again after an acceptance
    // without one.
    m_plotMessage.clear();
    // Everything written from here to release() stands or falls together: the log entry, the
    // accepted mission and its steps, the score, the pay raises and the story states. A write
    // added to the acceptance belongs between these two points.
    KVESavepoint savepoint(*db->getDb(), "accept_mission_offer");
    if (m_zoneDelegate != nullptr) {
        m_zoneDelegate->addLogEntry(KVEShipsLogModel::createEntry(
            turn, 4, textf("Promised to complete '%s'", offer->getMissionTitle().c_str()), "New Mission Accepted"));
    }
    gamedb::updateGameMissionAcceptState(*db, id, 0);
    gamedb::updateGameMissionStepAccepted(*db, id);
    // The course to the first step comes before the story's consequences,
    // whose own course (mission 5000) replaces it.
    if (plot) {
        plotFirstStep(offer);
    }
    KVEGameScoreModel* score = gamedb::readGameScore(*db, kScoreMissionsAccepted);
    // The counter may not exist yet and then starts at 0. The max() below lets a negative stored
    // value count as 0 too, so -1 becomes 1 and 4 becomes 5.
    if (score == nullptr) {
        score = KVEGameScoreModel::create();
        score->setScoreType(kScoreMissionsAccepted);
        score->setScoreValue(0);
    }
    score->setScoreValue(std::max(score->getScoreValue(), 0) + 1);
    gamedb::saveGameScore(*db, score);

    const int width = detailLayoutWidth();
    KVELinearLayer* report = KVELinearLayer::create();
    report->setSpacing(2);
    report->addNode(createTextBlock(textf("Mission Accepted: %s", offer->getMissionTitle().c_str()).c_str(),
                                    static_cast<float>(width), -1, kModalTitleFont, 2, ""));
    report->addNode(createTextBlock(
        textf("We are now bound to complete this mission on %s's behalf.", m_contact->getFullName().c_str()).c_str(),
        static_cast<float>(width), -1, kSmallWhiteFont, 3, "icon_prop_missions.png"));
    report->addNode(spacer());
    // The cargo rows come before the talents, and both may raise the pay of the mission's steps,
    // each with its own call; the luxury raise is applied first.
    addCargoRows(report, offer, width);
    applyTalents(report, offer, width);
    applyStoryConsequences(offer);
    savepoint.release();
    // Type 5000 has just set out on a course of its own, and type 6026 has removed a contact from
    // the save, so there is nothing to come back to on this screen.
    closes = offer->getMissionType() == 5000 || offer->getMissionType() == 6026;
    return report;
}

// Sets the ship's course to the zone that computeOfferFigures() noted as the first step. Finding
// no course does not undo the acceptance: it only changes the message, which acceptOffer() shows
// after the commit.
void KVZoneContactMissionOffer::plotFirstStep(KVEGameMissionModel* offer)
{
    CCGGameDb* db = getGameDb();
    KVEMapZoneModel* zone = gamedb::readMapZone(*db, offer->getFirstStepZoneId());
    KVEMapPlanetModel* planet =
        zone != nullptr && zone->getId() > 0 ? gamedb::readMapPlanetById(*db, zone->getPlanetId()) : nullptr;
    KVEMapQuadrantModel* quadrant = planet != nullptr && planet->getId() > 0
                                        ? gamedb::readMapQuadrantByRegion(*db, planet->getRegionId())
                                        : nullptr;
    KVTurnProcessor* turns = regionMap->getTurnProcessor();
    // The planet needs no test of its own below, as a quadrant is found only by way of a planet.
    if (quadrant == nullptr || quadrant->getId() <= 0 || turns == nullptr) {
        m_plotMessage = "Accepted mission. Its first step has no place to plot a route to yet.";
        return;
    }
    const int n = turns->buildQuadrantPath(quadrant->getId(), planet->getWorldId(), 0);
    if (n <= 0) {
        m_plotMessage = "Accepted mission, but no route to its first step was found.";
        return;
    }
    regionMap->travelToWaypoint(false);
    // The path counts one entry more than there are jumps. A path of 1 stays in the quadrant, and
    // a path of 4 is announced as a 3 jump route.
    m_plotMessage = n == 1 ? std::string("Accepted mission and plotted route within quadrant.")
                           : textf("Accepted mission and plotted %d jump route.", n - 1);
}

// Reports what came aboard with the mission, with the effects of special compartments, and reminds
// of cargo to be fetched later. Some rows have consequences in the save: a prisoner may yield an
// intel record, and a passenger in luxury raises the mission's pay.
void KVZoneContactMissionOffer::addCargoRows(KVELinearLayer* report, KVEGameMissionModel* offer, int width)
{
    CCGGameDb* db = getGameDb();
    const float w = static_cast<float>(width);
    KVEGameMissionItemModel* item = gamedb::readGameMissionItem(*db, offer->getId());
    sg::SGArray* segments = gamedb::readGameMissionSegments(*db, offer->getId());
    // The description of the mission's first segment is what names the prisoner, passenger or
    // package in the texts. Without segments the name is left empty.
    auto* segment = segments != nullptr && segments->count() > 0
                        ? dynamic_cast<KVEGameMissionSegmentModel*>(segments->objectAtIndex(0))
                        : nullptr;
    const std::string carried = segment != nullptr ? segment->getSegmentDesc() : std::string();
    // 0 matches none of the cargo types, so a mission without an item gets only the reminders.
    const int itemType = item != nullptr && item->getId() > 0 ? item->getItemType() : 0;
    KVMapShipSprite* ship = regionMap->getShipFigure();
    const int shipId = ship != nullptr && ship->getShip() != nullptr ? ship->getShip()->getId() : -1;
    sg::SGArray* compartments = gamedb::readShipComponentsForExplorer(*db, shipId, kDamageLimit, kCompartmentType);
    // Adds up the places in the compartments that hold prisoners or, when prison is false, guests.
    // With grandOnly just those of faction 1 count, the ones the report calls Ve Zevivo luxury. No
    // compartments give 0.
    auto sumPlaces = [compartments](bool prison, bool grandOnly) {
        int sum = 0;
        for (unsigned i = 0; compartments != nullptr && i < compartments->count(); ++i) {
            auto* c = dynamic_cast<KVEShipComponentModel*>(compartments->objectAtIndex(i));
            if (c == nullptr || (prison ? c->getHoldsPrisoner() : c->getHoldsGuest()) <= 0) {
                continue;
            }
            if (grandOnly && c->getFactionId() != 1) {
                continue;
            }
            sum += c->getSkExplorer();
        }
        return sum;
    };
    // Turned off when that cargo has just come aboard, as a reminder to keep room for it would
    // then make no sense.
    bool remindPrison = true;
    bool remindGuest = true;
    if (itemType == kPrisoner) {
        report->addNode(createTextBlock(
            textf("Our prisoner, one %s, is now interned in a cell and under guard.", carried.c_str()).c_str(), w, -1,
            kSmallBlueFont, 3, "icon_prop_mission_prisoner.png"));
        const int places = sumPlaces(true, false);
        // There must be such cells at all, and enough of them for the prisoners counted. Two
        // places and two prisoners give 0 and pass; a third prisoner gives -1, and no intel is
        // gained.
        if (places > 0 && places - gamedb::countGameMissionItemsByType(*db, kPrisoner) >= 0) {
            // Rolled once and kept, so the row the player reads and the record in the save name
            // the same amount.
            const int amount = rollHalfToFull(10);
            report->addNode(createTextBlock(
                textf("A visit to the interrogation cells have squeezed %d Intel about %s out of our new prisoner.",
                      amount, factionShortName(item->getAgainstFactionId()))
                    .c_str(),
                w, -1, kSmallBlueFont, 3, "icon_prop_intel.png"));
            KVEGameRecordModel* record = KVEGameRecordModel::create();
            record->setTurnCreated(currentTurn());
            record->setRecordCount(amount);
            // The planet on which the mission was given, or 0 when it is not known. The faction
            // recorded is the one the mission is directed against, not the contact's.
            KVEMapPlanetModel* planet = m_zoneDelegate != nullptr ? m_zoneDelegate->missionSourcePlanet() : nullptr;
            record->setPlanetId(planet != nullptr ? planet->getId() : 0);
            record->setFactionId(item->getAgainstFactionId());
            record->setConflictId(0);
            gamedb::insertGameRecord(*db, record);
        }
        remindPrison = false;
    } else if (itemType == kPassenger) {
        report->addNode(createTextBlock(textf("The passenger %s has come aboard.", carried.c_str()).c_str(), w, -1,
                                        kSmallBlueFont, 3, "icon_prop_mission_passenger.png"));
        const int luxury = sumPlaces(false, false);
        const int grand = sumPlaces(false, true);
        if (luxury > 0) {
            const int aboard = gamedb::countGameMissionItemsByType(*db, kPassenger);
            // The grand places are tried first and the raises exclude each other. With 5 luxury
            // places, 2 of them grand, and 3 passengers, 2 - 3 is below 0 but 5 - 3 is not, so the
            // pay rises by 15% and not by 22%.
            if (grand - aboard >= 0) {
                report->addNode(createTextBlock("Boarding our passenger in the grandeur of the Ve Zevivo luxury "
                                                "accommodations has increased our payment for the entire mission "
                                                "by 22%.",
                                                w, -1, kSmallBlueFont, 3, "icon_prop_unlock.png"));
                gamedb::updateGameMissionStepIncreasePrice(*db, offer->getId(), 1.22f);
            } else if (luxury - aboard >= 0) {
                report->addNode(createTextBlock("Boarding our passenger in the available luxury accommodations has "
                                                "increased our payment for the entire mission by 15%.",
                                                w, -1, kSmallBlueFont, 3, "icon_prop_unlock.png"));
                gamedb::updateGameMissionStepIncreasePrice(*db, offer->getId(), 1.15f);
            }
        }
        remindGuest = false;
    } else if (itemType == kPackage) {
        report->addNode(createTextBlock(textf("We have brought a %s aboard.", carried.c_str()).c_str(), w, -1,
                                        kSmallBlueFont, 3, "icon_prop_mission_package.png"));
    }
    // Covers missions that take a prisoner aboard at a later step: a cell is required although
    // none was filled just now.
    if (remindPrison && offer->getRequiresPrisoner() > 0) {
        report->addNode(createTextBlock("Remember, this mission will require at least one empty prison cell.", w, -1,
                                        kSmallBlueFont, 3, "icon_prop_mission_prisoner.png"));
    }
    if (remindGuest && offer->getRequiresGuest() > 0) {
        report->addNode(createTextBlock("Remember, this mission will require at least one available passenger cabin.",
                                        w, -1, kSmallBlueFont, 3, "icon_prop_mission_passenger.png"));
    }
    // Has no flag to hold it back: the warning about searches matters just as much when the
    // package is already aboard.
    if (offer->getRequiresPackage() > 0) {
        report->addNode(createTextBlock("Remember, we will need to safely carry a package for this mission. Enemy "
                                        "ships will confiscate it if they search us.",
                                        w, -1, kSmallBlueFont, 3, "icon_prop_mission_package.png"));
    }
}

// Lets the crew's talents act on the accepted mission. Talents of result types 1 and 2 share one
// success between them, and type 26, for xeno hunts, has one of its own, so at most two talents
// take effect. Without a ship nothing happens.
void KVZoneContactMissionOffer::applyTalents(KVELinearLayer* report, KVEGameMissionModel* offer, int width)
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* ship = regionMap->getShipFigure();
    if (ship == nullptr || ship->getShip() == nullptr) {
        return;
    }
    const int turn = currentTurn();
    const float w = static_cast<float>(width);
    // The talents come in random order, and that order decides which of several suitable ones gets
    // its chance first.
    sg::SGArray* talents = gamedb::readShipTalentsRandomByAction(*db, turn, kTalentAction, ship->getShip()->getId());
    bool bonus = false;
    bool xeno = false;
    // One of the offer's steps hunts xenos (action 8 with count 4, or action
    // 7 with count 50 or 51).
    bool xenoHunt = false;
    sg::SGArray* offerSteps = gamedb::readGameMissionStepsByMission(*db, offer->getId(), -3);
    for (unsigned i = 0; offerSteps != nullptr && i < offerSteps->count(); ++i) {
        auto* step = dynamic_cast<KVEGameMissionStepModel*>(offerSteps->objectAtIndex(i));
        const int action = step != nullptr ? step->getMissionActionId() : 0;
        const int count = step != nullptr ? step->getAltCount() : 0;
        // Once true it stays true for the remaining steps; a single matching step makes the whole
        // mission a hunt.
        xenoHunt = xenoHunt || (action == 8 && count == 4) || (action == 7 && (count == 50 || count == 51));
    }
    // The long-haul rate counts the jumps as the offer's step list does.
    auto* panel = dynamic_cast<KVMissionDetailPanel*>(m_detailPanel);
    // Without the mission panel the offer's own route figure is used. It is negative for a
    // distance inside the quadrant, which counts as no jumps.
    const int jumps = panel != nullptr ? panel->getJumpEstimate() : std::max(offer->getRouteValue1(), 0);
    // Writes the talent's effect to the ship's log, with the job's name from the static data, or
    // an empty one without that data. It does nothing without a story turn processor, while the
    // row in the report is added in any case.
    auto log = [&](KVETalentModel* talent, const std::string& text) {
        CCGDataDb* data = getDataDb();
        const std::string job = data != nullptr ? data->readJobConfigName(talent->getJobType(), false) : std::string();
        if (auto* turns = dynamic_cast<KVTurnStoryProcessor*>(regionMap->getTurnProcessor())) {
            turns->storyHost().postShipsLogEntry(KVEShipsLogModel::createTalentEntry(turn, talent, text, job), false);
        }
    };
    auto row = [&](KVETalentModel* talent, const std::string& text) {
        report->addNode(createTextBlock(text.c_str(), w, -1, kModalTitleFont, 1,
                                        textf("%s_normal.png", talent->getPngPath().c_str())));
    };
    for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
        auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i));
        if (talent == nullptr || talent->getId() <= 0) {
            continue;
        }
        // A talent works only while its holder is found aboard the ship.
        KVEGameCharacterModel* holder = ship->getCrewMember(talent->getGameCharacterId());
        if (holder == nullptr) {
            continue;
        }
        const int skill = holder->getSkillByKey(talent->getSkillType());
        // The effective Charisma: the attribute is capped, its effects' bonus is not.
        const int charisma = holder->getAttCharisma();
        switch (talent->getResultType()) {
        case 26: {
            // The break leaves the switch and not the loop, so the next talent still gets its
            // turn.
            if (!xenoHunt || xeno) {
                break;
            }
            // Skill and Charisma count as percent together: 10 and 15 give a factor of 1.25 and a
            // raise of 25%.
            const float factor = static_cast<float>(skill + charisma) / 100.0f + 1.0f;
            const int percent = static_cast<int>((factor - 1.0f) * 100.0f);
            log(talent, textf("Xeno Mission payment increased by %d%%.", percent));
            row(talent, textf("%s's %s Talent increased our xeno hunting mission payment by %d%%.",
                              holder->getDisplayName().c_str(), talent->getTalentName().c_str(), percent));
            gamedb::updateGameMissionStepIncreasePrice(*db, offer->getId(), factor);
            // The turn of use is stored only for a talent that took effect; one that was passed
            // over keeps the turn it had.
            gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
            xeno = true;
            break;
        }
        case 2: {
            if (bonus) {
                break;
            }
            const int roll = rollDie(100);
            // The roll has to stay below the sum. With a skill of 20 and a Charisma of 10, a 29
            // succeeds and a 30 fails.
            if (roll >= skill + charisma) {
                break;
            }
            sg::SGArray* traits = gamedb::readGameContactTraits(*db, m_contact->getId());
            for (unsigned t = 0; traits != nullptr && t < traits->count(); ++t) {
                auto* trait = dynamic_cast<KVEGameContactTraitModel*>(traits->objectAtIndex(t));
                // Reveals the first trait not yet known, and just that one. When all are known,
                // bonus stays false and the talent is not marked as used, so another talent may
                // still bring its gain.
                if (trait == nullptr || trait->getCharacterKnows() == 1) {
                    continue;
                }
                trait->setCharacterKnows(1);
                gamedb::updateGameContactTrait(*db, trait);
                log(talent, textf("Learned that %s has the Trait %s", m_contact->getDisplayName().c_str(),
                                  trait->getName().c_str()));
                row(talent, textf("%s's %s Talent has revealed that %s has %s Trait", holder->getDisplayName().c_str(),
                                  talent->getTalentName().c_str(), m_contact->getDisplayName().c_str(),
                                  trait->getName().c_str()));
                gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
                bonus = true;
                break;
            }
            break;
        }
        case 1: {
            // A mission without pay has nothing to raise, so the chance is left to a talent that
            // reveals a trait.
            if (bonus || offer->getTotalPayment() <= 0) {
                break;
            }
            float factor;
            // Talent type 212 pays by distance and needs more than 4 jumps: 3% for each, up to
            // 30%, so 5 jumps give 1.15 and 10 or more give 1.30. The others start at 10% and add
            // the skill: a skill of 12 gives 1.22.
            if (talent->getTalentType() == 212) {
                if (jumps <= 4) {
                    break;
                }
                factor = 1.0f + std::min(0.03f * static_cast<float>(jumps), 0.30f);
            } else {
                factor = static_cast<float>(skill) / 100.0f + 1.1f;
            }
            const int percent = static_cast<int>((factor - 1.0f) * 100.0f);
            log(talent, textf("Mission payment increased by %d%%.", percent));
            row(talent, textf("%s's %s Talent increased our mission payment by %d%%.", holder->getDisplayName().c_str(),
                              talent->getTalentName().c_str(), percent));
            if (factor > 1.0f) {
                bonus = true;
                gamedb::updateGameMissionStepIncreasePrice(*db, offer->getId(), factor);
                gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
            }
            break;
        }
        default:
            break;
        }
    }
}

// Moves the story on when certain missions are accepted, by changing the states, blocks and
// missions in the save that later events look for. Types without a case change nothing. It runs
// inside the savepoint of acceptAndReport(), so a failing write undoes the whole group with the
// rest of the acceptance.
void KVZoneContactMissionOffer::applyStoryConsequences(KVEGameMissionModel* offer)
{
    CCGGameDb* db = getGameDb();
    auto present = [db](int type) {
        // A state counts as present only with a positive id, so an empty model is taken for none.
        KVEGameStateModel* state = db->readGameState(type);
        return state != nullptr && state->getId() > 0;
    };
    auto set = [db](int type) {
        // Deleting first means that the state ends with one fresh row of value 1, even if the
        // player had it already.
        db->deleteGameState(type);
        db->insertGameState(type, 1);
    };
    auto insertEither = [db, &present](int test, int ifPresent, int otherwise) {
        // Inserts one of two states, depending on whether a third is there. The test comes before
        // the insert and leaves the tested state as it is.
        db->insertGameState(present(test) ? ifPresent : otherwise, 1);
    };
    auto deleteBlocks = [db](std::initializer_list<int> blocks) {
        for (int block : blocks) {
            gamedb::deleteGameBlockAll(*db, block);
        }
    };
    auto deleteMissions = [db](std::initializer_list<int> types) {
        for (int type : types) {
            gamedb::deleteGameMissionByType(*db, type);
        }
    };
    auto storyContact = [db](int storyId) -> KVEGameContactModel* {
        // Finds a contact by its story id and reads it by its row id. Null means it is not in the
        // save, which the callers have to allow for.
        const int id = gamedb::lookupGameContactByStoryId(*db, storyId);
        KVEGameContactModel* found = id > 0 ? gamedb::readGameContact(*db, id) : nullptr;
        return found != nullptr && found->getId() > 0 ? found : nullptr;
    };
    switch (offer->getMissionType()) {
    case 1101:
        if (auto* story = dynamic_cast<KVTurnStoryProcessor*>(regionMap->getTurnProcessor())) {
            story->applyPostCode(21, 109);
        }
        break;
    case 2022:
        set(2033);
        db->deleteQuestState(2022);
        gamedb::deleteGameBlockAll(*db, 2034);
        gamedb::delayGameBlockZone(*db, 2031, 2600);
        set(10109);
        break;
    case 2023:
    case 2024:
        gamedb::delayGameBlockZone(*db, 2031, 2600);
        gamedb::deleteGameBlockAll(*db, 2034);
        break;
    case 3201:
        gamedb::deleteGameBlockAll(*db, 3227);
        break;
    case 5000: {
        // The block is stored without a zone or a turn, both -1, even when the contact looked up
        // below is missing.
        KVEGameBlockZoneModel* block = KVEGameBlockZoneModel::create();
        block->setMapZoneId(-1);
        block->setBlockId(5021);
        block->setTurn(-1);
        gamedb::insertGameBlockZone(*db, block);
        KVEGameContactModel* target = storyContact(5001);
        KVTurnProcessor* turns = regionMap->getTurnProcessor();
        // A missing contact costs only the course. The mission is accepted all the same, and a
        // course set by plotFirstStep() then stays in force.
        if (target == nullptr) {
            sg::SGLog("Mission offers: no contact of story id 5001 to set a course to");
        } else if (turns != nullptr && turns->buildPathToZone(target->getMapZoneId()) > 0) {
            regionMap->travelToWaypoint(false);
        }
        break;
    }
    case 5001: {
        KVEGameContactModel* target = storyContact(5001);
        if (target == nullptr) {
            sg::SGLog("Mission offers: no contact of story id 5001; its scheduled block is skipped");
        } else {
            KVEGameBlockZoneModel* block = KVEGameBlockZoneModel::create();
            block->setMapZoneId(-target->getMapZoneId());
            block->setBlockId(5072);
            // The block goes by the mission's own deadline, where the block of mission 5000 has no
            // turn.
            block->setTurn(offer->getEndTurn());
            gamedb::insertGameBlockZone(*db, block);
        }
        db->insertGameState(5010, 1);
        db->deleteQuestState(5003);
        KVEGameStateModel* remembered = db->readGameState(5030);
        // State 5030 carries a map zone's id as its status. The block is put on that zone's
        // planet, and it is left out when the state or the zone is missing.
        KVEMapZoneModel* zone = remembered != nullptr && remembered->getId() > 0
                                    ? gamedb::readMapZone(*db, remembered->getStateStatus())
                                    : nullptr;
        if (zone != nullptr && zone->getId() > 0) {
            KVEGameBlockPlanetModel* block = KVEGameBlockPlanetModel::create();
            block->setMapPlanetId(zone->getPlanetId());
            block->setBlockId(5056);
            block->setTurn(-1);
            gamedb::insertGameBlockPlanet(*db, block);
        }
        break;
    }
    case 5101:
        set(5115);
        break;
    case 5110:
        db->deleteGameState(5143);
        db->insertGameState(5112, 1);
        // State 5101 goes unless 5138 is there to keep it. The case for 5402 does this
        // differently: it deletes 5138 itself and looks at 5143 and 5345.
        if (!present(5138)) {
            db->deleteGameState(5101);
        }
        // State 5322 is the one set by accepting mission 5310. If it is still there 5321 is
        // inserted, otherwise 5324, so the path taken earlier decides what follows.
        insertEither(5322, 5321, 5324);
        insertEither(5414, 5410, 5411);
        // Removes the missions of the paths that this choice closes. The type being accepted must
        // never stand in its own list, or the mission would be deleted in the moment of its
        // acceptance.
        deleteMissions({5120, 5402, 5312, 5313, 5311, 5310});
        deleteBlocks({5318, 5337, 5339});
        break;
    case 5120:
        set(5166);
        break;
    case 5310:
        set(5322);
        break;
    case 5311:
        db->deleteGameState(5307);
        // The cases for 5110 and 5402 delete this block again, so accepting either of them later
        // cancels what is started here.
        db->insertGameBlock(5339, -1, 50);
        break;
    case 5312:
    case 5314:
    case 5315:
    case 5316:
        db->deleteGameState(5307);
        break;
    case 5313:
        set(5323);
        db->deleteGameState(5307);
        // State 5115 is set by accepting mission 5101, so this tells whether the player went that
        // way before: 5168 if so, 5170 if not.
        insertEither(5115, 5168, 5170);
        insertEither(5414, 5410, 5411);
        deleteMissions({5120, 5402, 5101, 5110});
        break;
    case 5402:
        set(5167);
        db->deleteGameState(5138);
        // Either of the two states is enough to keep 5101; it is deleted only when both are
        // missing.
        if (!present(5143) && !present(5345)) {
            db->deleteGameState(5101);
        }
        insertEither(5322, 5321, 5324);
        insertEither(5115, 5168, 5170);
        deleteMissions({5101, 5110, 5312, 5313, 5311, 5310});
        deleteBlocks({5318, 5337, 5339});
        break;
    case 6026:
        if (KVEGameContactModel* founder = storyContact(6000)) {
            // The contact's reputation is saved as the value of state 10051 before the contact is
            // deleted, as it could not be read afterwards.
            db->insertGameState(10051, founder->getContactRep());
            gamedb::deleteGameContact(*db, founder->getId());
        }
        break;
    case 6602:
        set(6603);
        break;
    default:
        break;
    }
}

// Shows a finished report where a row's detail normally stands. It is held in m_pendingDetail
// while performAction() runs, so that buildDetailPanel() returns it and builds nothing for the
// selected row.
void KVZoneContactMissionOffer::showReport(KVELinearLayer* report)
{
    retainMember(m_pendingDetail, static_cast<sg::SGNode*>(report));
    performAction(2);
    // Cleared at once, or each row chosen afterwards would show the old report again.
    retainMember(m_pendingDetail, static_cast<sg::SGNode*>(nullptr));
    // Set after performAction(), so that it applies to the view the report is now shown in.
    if (scrollView != nullptr) {
        scrollView->setTouchPriority(kReportPriority);
    }
}
