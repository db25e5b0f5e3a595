/*
 * Builds the panel for one mission: title, description, steps grouped by segment, requirements,
 * total pay and deadline. The sign of the id given to create decides the mode, a negative one
 * marking an offer that also gets accept buttons. The mission, its segments and its steps are read
 * first and kept retained, and the rows and button handlers work from those. Accepting may first
 * ask for confirmation through the owner, then optionally sets off along a path to the first step,
 * and finally reports to the owner's screen hook.
 */
#include "offers/KVStatusMissionStepList.h"

#include <cstdio>
#include <string>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVMoneyTexts.h"
#include "sprites/SGSprite.h"
#include "turn/KVTurnProcessor.h"
#include "turn/KVTurnStoryHost.h"
#include "ui/KVLayer.h"

namespace steplist {
namespace {

constexpr const char* kTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kBodyFont = "fonts/kv2_font_body.fnt";
constexpr const char* kWhiteFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kBlueFont = "fonts/kv2_body_small_blue.fnt";
constexpr int kTextStyle = 3;

// The overloads differ in the type of the value, so the format must hold exactly one matching
// placeholder, %d here and %s in the other. Text beyond the buffer is cut off. The result is a
// std::string, so a caller's c_str() stays valid until the end of the statement that uses it.
std::string textf(const char* format, int value)
{
    char text[256];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string textf(const char* format, const char* value)
{
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace
}  // namespace steplist

// Returns null when the host or its game database is missing or the mission can't be read.
// Otherwise the list is autoreleased, so a caller that keeps it must retain it or add it to a
// parent.
KVStatusMissionStepList* KVStatusMissionStepList::create(int missionId, KVRegionMap* host, int width)
{
    auto* list = new KVStatusMissionStepList();
    if (!list->initWithMission(missionId, host, width)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

KVStatusMissionStepList::~KVStatusMissionStepList()
{
    // Balances the retains of readMission. The null check covers a list whose init failed before
    // they were made, which create deletes through here.
    for (sg::SGObject* held : {static_cast<sg::SGObject*>(m_mission), static_cast<sg::SGObject*>(m_segments),
                               static_cast<sg::SGObject*>(m_steps)}) {
        if (held != nullptr) {
            held->release();
        }
    }
}

// These mission types ask before accepting, because taking one closes the other paths of its
// story.
bool KVStatusMissionStepList::needsConfirmation(int missionType)
{
    return missionType == 5110 || missionType == 5313 || missionType == 5402;
}

bool KVStatusMissionStepList::initWithMission(int missionId, KVRegionMap* host, int width)
{
    if (!KVELinearLayer::init() || host == nullptr || host->getGameDb() == nullptr) {
        return false;
    }
    m_host = host;
    // The sign is only a mark: -42 shows mission 42 with accept buttons, 42 shows it without.
    // readMission takes the positive id.
    m_offer = missionId < 0;
    readMission(m_offer ? -missionId : missionId);
    // readMission reports failure by leaving m_mission null. The rows below read it unchecked, so
    // this must come before buildRows.
    if (m_mission == nullptr) {
        return false;
    }
    setSpacing(4);
    buildRows(width);
    if (m_offer) {
        addAcceptButtons(width);
    }
    return true;
}

void KVStatusMissionStepList::readMission(int missionId)
{
    CCGGameDb* db = m_host->getGameDb();
    KVEGameMissionModel* mission = db->readGameMission(missionId);
    // A model without a positive id counts as not found, just like null.
    if (mission == nullptr || mission->getId() <= 0) {
        return;
    }
    m_mission = mission;
    m_mission->retain();
    m_segments = db->readGameMissionSegments(missionId);
    // An empty array stands in for a missing result, so that buildRows can loop without a null
    // check.
    if (m_segments == nullptr) {
        m_segments = sg::SGArray::create();
    }
    m_segments->retain();
    m_steps = sg::SGArray::create();
    m_steps->retain();
    // The query isn't limited to this mission, so its steps are picked out by mission id. The cast
    // check here is what allows the static casts on m_steps elsewhere. The order of the query is
    // kept, and both the jump count and the waypoint rely on it.
    if (sg::SGArray* all = db->readGameMissionStepsByStatus(-3)) {
        for (unsigned i = 0; i < all->count(); ++i) {
            auto* step = dynamic_cast<KVEGameMissionStepModel*>(all->objectAtIndex(i));
            if (step != nullptr && step->getMissionId() == missionId) {
                m_steps->addObject(step);
            }
        }
    }
    KVEMapQuadrantModel* here = m_host->getCurrentQuadrant();
    int from = here != nullptr ? here->getId() : -1;
    for (unsigned i = 0; i < m_steps->count(); ++i) {
        auto* step = static_cast<KVEGameMissionStepModel*>(m_steps->objectAtIndex(i));
        const int action = step->getMissionActionId();
        const int count = step->getAltCount();
        // One matching step is enough to set the flag for the whole mission.
        if ((action == 8 && count == 4) || (action == 7 && (count == 50 || count == 51))) {
            m_xenoHunt = true;
        }
        // Follows zone, planet and region to the step's quadrant; a missing link leaves it null.
        KVEMapZoneModel* zone = db->readMapZone(step->getMapZoneId());
        KVEMapPlanetModel* planet = zone != nullptr ? db->readMapPlanetById(zone->getPlanetId()) : nullptr;
        KVEMapQuadrantModel* quadrant =
            planet != nullptr ? db->readMapQuadrantByRegion(planet->getRegionId()) : nullptr;
        // A step without a known quadrant adds no jumps and leaves the starting point alone, so
        // the next leg is measured from the last known quadrant.
        if (quadrant == nullptr || quadrant->getId() <= 0) {
            continue;
        }
        // One is taken off the route distance: a distance of 4 adds 3 jumps, a distance of 1 adds
        // none. The check below keeps results under zero from lowering the sum.
        const int jumps = db->readMapRouteDistance(from, quadrant->getId()) - 1;
        m_jumpCount += jumps > 0 ? jumps : 0;
        from = quadrant->getId();
    }
}

// Expects readMission to have succeeded. Rows appear in the order they are added, so moving a
// block here moves it on screen.
void KVStatusMissionStepList::buildRows(int width)
{
    using namespace steplist;
    const float w = static_cast<float>(width);
    addNode(createTextBlock(m_mission->getMissionTitle().c_str(), w, -1, kTitleFont, 2, ""));
    if (!m_mission->getMissionDesc().empty()) {
        addNode(createLabel(m_mission->getMissionDesc().c_str(), w, -1, kBodyFont));
    }
    int payment = 0;
    for (unsigned s = 0; s < m_segments->count(); ++s) {
        auto* segment = static_cast<KVEGameMissionSegmentModel*>(m_segments->objectAtIndex(s));
        if (!segment->getSegmentTitle().empty()) {
            addNode(createLabel(segment->getSegmentTitle().c_str(), w, -1, kTitleFont));
        }
        for (unsigned i = 0; i < m_steps->count(); ++i) {
            auto* step = static_cast<KVEGameMissionStepModel*>(m_steps->objectAtIndex(i));
            // Steps are matched to segments by id. A step whose segment isn't in the list gets no
            // row, and its payment stays out of the total.
            if (step->getMissionSegmentId() != segment->getId()) {
                continue;
            }
            payment += step->getPayment();
            addNode(createTextBlock(step->getStepTitle().c_str(), w, -1, kWhiteFont, kTextStyle,
                                    "icon_prop_missions.png"));
            if (step->getPayment() > 0) {
                addNode(createLabel(textf("Payment: %s", formatMoney(step->getPayment())).c_str(), w, -1, kBlueFont));
            }
        }
    }
    if (m_mission->getRequiresGuest() > 0) {
        addNode(createTextBlock(textf("Requires %d free passenger cabin(s).", m_mission->getRequiresGuest()).c_str(),
                                w, -1, kBlueFont, kTextStyle, "icon_prop_mission_passenger.png"));
    }
    if (m_mission->getRequiresPrisoner() > 0) {
        addNode(createTextBlock(textf("Requires %d empty prison cell(s).", m_mission->getRequiresPrisoner()).c_str(),
                                w, -1, kBlueFont, kTextStyle, "icon_prop_mission_prisoner.png"));
    }
    if (m_mission->getRequiresPackage() > 0) {
        addNode(createTextBlock("Carries a package that enemy ships will confiscate if they search us.", w, -1,
                                kBlueFont, kTextStyle, "icon_prop_mission_package.png"));
    }
    if (m_mission->getRequiresEdict() > 0) {
        addNode(createLabel(textf("Requires an Edict of Rank %d.", m_mission->getRequiresEdict()).c_str(), w, -1,
                            kBlueFont));
    }
    if (m_mission->getRequiresRank() > 0) {
        addNode(createLabel(textf("Requires a military Rank of %d.", m_mission->getRequiresRank()).c_str(), w, -1,
                            kBlueFont));
    }
    KV2GameDataModel* game = m_host->getGameData();
    const int turn = game != nullptr ? game->getTurn() : 0;
    // The overdue factor applies to the sum only, while the step rows show their full pay. The
    // cast drops fractions: 333 with a factor of 0.5 shows 166.
    const int shown = static_cast<int>(static_cast<float>(payment) * m_mission->getOverdueFactor(turn));
    addNode(createLabel(textf("Total Payment: %s", formatMoney(shown)).c_str(), w, -1, kWhiteFont));
    addNode(createLabel(textf("Deadline: %s", formatGameDate(m_mission->getEndTurn())).c_str(), w, -1, kWhiteFont));
}

// Called for offers only, after buildRows, so the buttons stand below the deadline.
void KVStatusMissionStepList::addAcceptButtons(int width)
{
    sg::SGMenuItemSprite* accept =
        createButton("btn_acceptmission", this, menu_selector(KVStatusMissionStepList::onAccept), kAcceptTag, true);
    sg::SGMenuItemSprite* waypoint = createButton("btn_acceptmission_waypoint", this,
                                                  menu_selector(KVStatusMissionStepList::onAcceptWithWaypoint),
                                                  kAcceptWaypointTag, true);
    // The null pointer ends the variable argument list and must stay last.
    sg::SGMenu* menu = sg::SGMenu::create(accept, waypoint, nullptr);
    menu->alignItemsHorizontallyWithPadding(12.0f);
    menu->setTouchPriority(kButtonPriority);
    const float height = accept->getContentSize().height + 12.0f;
    // The row gets an explicit size, the full width and the button height plus 12, and the menu is
    // centred in it.
    sg::SGNode* row = sg::SGNode::create();
    row->setContentSize(sg::SGSize(static_cast<float>(width), height));
    menu->setPosition(sg::SGPoint(static_cast<float>(width) / 2.0f, height / 2.0f));
    row->addChild(menu);
    addSpace(10);
    addNode(row);
}

// Without an owner there is nobody to show the box, so the question is skipped. This handler and
// the next differ only in the box's tag and the waypoint flag, which keeps the captain's choice
// apart while the box is open.
void KVStatusMissionStepList::onAccept(sg::SGObject*)
{
    if (m_owner != nullptr && needsConfirmation(m_mission->getMissionType())) {
        m_owner->showModalBox(kConfirmAcceptTag, "btn_yes", "btn_cancel", "", "Accept this Mission?",
                              "Accepting this mission closes the other paths of this story.", "", nullptr);
        return;
    }
    acceptConfirmed(false);
}

void KVStatusMissionStepList::onAcceptWithWaypoint(sg::SGObject*)
{
    if (m_owner != nullptr && needsConfirmation(m_mission->getMissionType())) {
        m_owner->showModalBox(kConfirmWaypointTag, "btn_yes", "btn_cancel", "", "Accept this Mission?",
                              "Accepting this mission closes the other paths of this story.", "", nullptr);
        return;
    }
    acceptConfirmed(true);
}

// Accepts without asking again. The waypoint is optional: when any of its conditions fails, the
// owner is still told of the acceptance.
void KVStatusMissionStepList::acceptConfirmed(bool waypoint)
{
    // The owner may rebuild its detail, and this panel with it.
    retain();
    if (waypoint && m_steps->count() > 0) {
        auto* first = static_cast<KVEGameMissionStepModel*>(m_steps->objectAtIndex(0));
        KVTurnProcessor* turns = m_host->getTurnProcessor();
        // Only the first step is considered. The path is built inside the condition, after the
        // cheaper checks, and travel starts only if it has a length above 0.
        if (first->getCharacterKnows() == -2 && turns != nullptr && turns->buildPathToZone(first->getMapZoneId()) > 0) {
            m_host->travelToWaypoint(false);
        }
    }
    if (m_owner != nullptr) {
        // Comes after the waypoint part, which still needs the steps and the host.
        m_owner->screenHook(kAcceptCode, 0);
    }
    // Must remain the last statement: if the owner has dropped the panel, this release destroys
    // it, and no member may be touched afterwards.
    release();
}
