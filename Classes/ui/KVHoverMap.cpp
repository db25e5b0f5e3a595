/*
 * Draws a map hover box with four views: a jump through a gate, a route between two quadrants, a
 * quadrant, and a planet with one or two zones. Each public builder starts from beginView, which
 * wipes the box and gives it a fresh background, then fills a detached content node and adds it
 * above that background. The distance label is the one piece kept for later: setDistance rewrites
 * it without a rebuild, in the views that have one. The placeAt methods only move the finished
 * box, choosing its anchor by the half of the window that was pointed at.
 */
#include "ui/KVHoverMap.h"

#include <algorithm>
#include <cstdlib>

#include "db/gamedb/Stash.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "platform/SGTouch.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVZoneRatings.h"
#include "rules/KVZoneTexts.h"
#include "sprites/SGSprite.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;
using sg::extension::SGScale9Sprite;

namespace {

constexpr const char* kMapHoverBackground = "table_row_split_60_highlight.png";
// Zones of this type show exploration ratings and a stash mark where other zones show trade
// ratings and the four service icons.
constexpr int kWildernessZone = 9;

// One of the four services a planet view shows per zone.
struct MapZoneService {
    // Lowest reputation at which the service is granted, the value itself included: with a floor
    // of -20, a reputation of -20 passes and -21 is denied.
    int floor;
    const char* icon;
    // Used when the zone has the service but the reputation is below the floor.
    const char* deniedIcon;
    // Ends in a comma and a space, which serviceList counts on when it trims the end of the joined
    // text.
    const char* text;
};

// The index is the service number that mapZoneOffers switches on and also the icon's place in the
// row, so reordering these entries means changing that switch too.
constexpr MapZoneService kMapZoneServices[4] = {
    {-30, "mapmark_refuel.png", "mapmark_refuel_denied.png", "Refuel, "},
    {-20, "mapmark_repair.png", "mapmark_repair_denied.png", "Repair, "},
    {-10, "mapmark_doctor.png", "mapmark_doctor_denied.png", "Doctor, "},
    {-15, "mapmark_spice.png", "mapmark_spice_denied.png", "Spice, "},
};

// Tells whether the zone has the service at all; reputation is left to the callers. The rumor is
// passed only to the two starport checks. Doctor needs an economy rating of 10 or more, and the
// default case, spice, a rating of 3 or more.
bool mapZoneOffers(KVEMapZoneModel* zone, KVERumorZoneModel* rumor, int service)
{
    switch (service) {
    case 0:
        return zone->hasStarportAbove1(rumor);
    case 1:
        return zone->hasStarportAbove3(rumor);
    case 2:
        return zone->getEconRating() > 9;
    default:
        return zone->getSpiceRating() > 2;
    }
}

// Falls back to an empty sprite when the frame is missing, so the builders can position and tag
// the result without checking it.
sg::SGSprite* mapHoverSprite(const std::string& frame)
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
    return sprite != nullptr ? sprite : sg::SGSprite::create();
}

// Type 0 and unknown types get the disabled star, so a zone without a bookmark still has an icon.
std::string bookmarkFrame(int bookmarkType)
{
    const char* name = "zuza_disabled";
    switch (bookmarkType) {
    case 1:
        name = "zuza_gold_normal";
        break;
    case 2:
        name = "zuza_red_normal";
        break;
    case 3:
        name = "zuza_blue_normal";
        break;
    case 4:
        name = "zuza_green_normal";
        break;
    default:
        break;
    }
    return panelText("%s.png", name);
}

}  // namespace

KVHoverMap* KVHoverMap::create(SGPoint windowSize)
{
    auto* box = new KVHoverMap();
    if (!box->initWithWindowSize(windowSize)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

// Fails when the background frame is missing, whereas beginView later accepts a blank plate in its
// place. The box starts hidden, at the size of its background.
bool KVHoverMap::initWithWindowSize(SGPoint windowSize)
{
    if (!SGNode::init()) {
        return false;
    }
    windowWidth = static_cast<int>(windowSize.x);
    windowHeight = static_cast<int>(windowSize.y);
    initialised = true;
    setVisible(false);
    SGScale9Sprite* back = SGScale9Sprite::createWithSpriteFrameName(kMapHoverBackground);
    if (back == nullptr) {
        // Without its sheet there is no plate to build on.
        return false;
    }
    back->setAnchorPoint(SGPoint(0.0f, 0.0f));
    addChild(back, 1);
    setBackground(back);
    setAnchorPoint(SGPoint(0.0f, 1.0f));
    setContentSize(back->getContentSize());
    return true;
}

// Returns a content node that is not yet attached. The builder has to add it itself, at order 2,
// so that it is drawn over the background at order 1.
sg::SGNode* KVHoverMap::beginView()
{
    removeAllChildrenWithCleanup(true);
    // The old label went away with the children just removed. Clearing the pointer keeps
    // setDistance from writing to it in a view that makes no label of its own.
    distanceLabel = nullptr;
    SGScale9Sprite* back = nineSliceOrBlank(kMapHoverBackground);
    back->setAnchorPoint(SGPoint(0.0f, 0.0f));
    setBackground(back);
    addChild(back, 1);
    return sg::SGNode::create();
}

void KVHoverMap::addHeaderBar(sg::SGNode* content, SGPoint position, float width)
{
    SGScale9Sprite* bar = nineSliceOrBlank("ui_table7_headerrow.png");
    bar->setAnchorPoint(SGPoint(0.5f, 0.0f));
    bar->setContentSize(SGSize(width, bar->getContentSize().height));
    // The flip turns around the anchor on the bottom edge, so the bar hangs down from the given
    // position instead of rising from it.
    bar->setScaleY(-1.0f);
    bar->setPosition(position);
    content->addChild(bar);
}

// Shared by both gate views. With jump set it adds the faction banner and the distance label and
// words the danger row differently; quadrant and distance are read only then. A missing gate, ship
// or quadrant is drawn with zeros rather than refused.
void KVHoverMap::buildGateView(KVRegionMap* map, KVEMapGateModel* gate, const std::string& title, bool jump,
                               KVEMapQuadrantModel* quadrant, int distance)
{
    sg::SGNode* content = beginView();
    content->setContentSize(SGSize(560.0f, 140.0f));
    setContentSize(SGSize(560.0f, 140.0f));
    // The plate is 10 larger than the content in both directions, a margin the other views keep as
    // well.
    background->setContentSize(SGSize(570.0f, 150.0f));
    addHeaderBar(content, SGPoint(280.0f, 112.0f), 540.0f);
    if (jump) {
        sg::SGSprite* banner =
            mapHoverSprite(panelText("small_%s", factionBannerImage(quadrant != nullptr ? quadrant->getFactionId() : 0)));
        banner->setTag(2001);
        banner->setAnchorPoint(SGPoint(1.0f, 1.0f));
        banner->setPosition(SGPoint(546.0f, 100.0f));
        content->addChild(banner);
    }
    sg::SGLabelBMFont* titleLabel = createLabel(title.c_str(), 560.0f, 201, kTitleFont);
    titleLabel->setAnchorPoint(SGPoint(0.5f, 1.0f));
    titleLabel->setPosition(SGPoint(280.0f, 136.0f));
    content->addChild(titleLabel);

    KVMapShipSprite* ship = map != nullptr ? map->getShipFigure() : nullptr;
    // The summary and the ship are checked separately, so one can be missing while the other still
    // gives its number, as in "Reqs 0 of 40 Fuel".
    const int jumpCost = ship != nullptr && ship->getShipSummary() != nullptr ? ship->getShipSummary()->getJumpCost() : 0;
    const int fuel = ship != nullptr && ship->getShip() != nullptr ? ship->getShip()->getFuel() : 0;
    sg::SGNode* fuelRow = createIconText(panelText("Reqs %d of %d Fuel", jumpCost, fuel).c_str(), -1,
                                         "icon_prop_fuel.png", SGPoint(0.0f, 0.0f), 0, 1.0f);
    fuelRow->setPosition(SGPoint(20.0f, 60.0f));
    content->addChild(fuelRow);
    const int length = gate != nullptr ? gate->getLength() : 0;
    sg::SGNode* durationRow = createIconText(panelText("Duration %s", formatDuration(length, false)).c_str(), -1,
                                             "icon_prop_duration.png", SGPoint(0.0f, 0.0f), 0, 1.0f);
    durationRow->setAnchorPoint(SGPoint(0.5f, 0.0f));
    durationRow->setPosition(SGPoint(280.0f, 10.0f));
    content->addChild(durationRow);
    const int danger = gate != nullptr ? gate->getDanger() : 0;
    sg::SGNode* dangerRow =
        createIconText(panelText(jump ? "Gate Danger %d" : "Danger %d", danger).c_str(), -1, "icon_prop_danger.png",
                       SGPoint(0.0f, 0.0f), 0, 1.0f);
    dangerRow->setAnchorPoint(SGPoint(1.0f, 0.0f));
    // The jump view ends this row 40 further left because the banner hangs in the same corner, its
    // right edge at 546.
    dangerRow->setPosition(SGPoint(jump ? 500.0f : 540.0f, 60.0f));
    content->addChild(dangerRow);
    if (jump) {
        // At distance 0 the label is still created, only empty, so that setDistance can fill it in
        // later.
        const std::string text = distance > 0 ? panelText("%d AU", distance) : std::string();
        distanceLabel = createLabel(text.c_str(), 100.0f, 205, kOptionTitleFont);
        distanceLabel->setAnchorPoint(SGPoint(1.0f, 1.0f));
        distanceLabel->setPosition(SGPoint(536.0f, 136.0f));
        content->addChild(distanceLabel);
    }
    addChild(content, 2);
}

void KVHoverMap::buildGateJump(KVRegionMap* map, KVEMapGateModel* gate, KVEMapQuadrantModel* quadrant, int distance)
{
    const std::string name = quadrant != nullptr ? quadrant->getName() : std::string();
    buildGateView(map, gate, panelText("Jump to %s", name.c_str()), true, quadrant, distance);
}

// The null quadrant and zero distance are never read, since jump is false. This view has no
// distance label, so setDistance does nothing while it is up.
void KVHoverMap::buildGateRoute(KVRegionMap* map, KVEMapGateModel* gate, KVEMapQuadrantModel* first,
                                KVEMapQuadrantModel* second)
{
    const std::string from = first != nullptr ? first->getName() : std::string();
    const std::string to = second != nullptr ? second->getName() : std::string();
    buildGateView(map, gate, panelText("Jump from %s to %s", from.c_str(), to.c_str()), false, nullptr, 0);
}

// Lays the rows out downwards from a fixed header, letting them run below zero, and at the end
// lifts the whole content by the amount needed. This way the header's positions don't depend on
// the number of rows.
void KVHoverMap::buildQuadrant(KVEMapQuadrantModel* quadrant, int knownContacts, int missions, int offeredMissions,
                               int jumps, const std::array<int, kFactionCount>& planetsPerFaction, int danger,
                               KVECharacterRankModel* standing)
{
    sg::SGNode* content = beginView();
    // Running depth of the rows, which sets both the place of each icon row and the final height.
    // It starts at 46 for the header and grows by 30 per faction line and 40 per icon row.
    int used = 46;
    // Zero or fewer jumps leaves the label blank.
    const std::string jumpText =
        jumps == 1 ? panelText("%d Jump", jumps) : (jumps > 1 ? panelText("%d Jumps", jumps) : std::string());
    sg::SGLabelBMFont* jumpLabel = createLabel(jumpText.c_str(), 100.0f, 205, kOptionTitleFont);
    jumpLabel->setAnchorPoint(SGPoint(1.0f, 1.0f));
    jumpLabel->setPosition(SGPoint(536.0f, 126.0f));
    content->addChild(jumpLabel);
    sg::SGLabelBMFont* dangerLabel = createLabel(panelText("%d Danger", danger).c_str(), 120.0f, 205, kOptionTitleFont);
    dangerLabel->setAnchorPoint(SGPoint(0.0f, 1.0f));
    dangerLabel->setPosition(SGPoint(24.0f, 126.0f));
    content->addChild(dangerLabel);
    const int factionId = quadrant != nullptr ? quadrant->getFactionId() : 0;
    sg::SGSprite* banner = mapHoverSprite(panelText("small_%s", factionBannerImage(factionId)));
    banner->setAnchorPoint(SGPoint(1.0f, 1.0f));
    banner->setPosition(SGPoint(546.0f, 90.0f));
    banner->setTag(2001);
    content->addChild(banner);
    const int rep = standing != nullptr ? standing->getRep() : 0;
    sg::SGLabelBMFont* repLabel = createLabel(panelText("%d Rep", rep).c_str(), 120.0f, 205, kOptionTitleFont);
    repLabel->setAnchorPoint(SGPoint(0.0f, 0.5f));
    // Beyond 100 either way the text is longer and starts 24 further left. The height follows the
    // banner, which hangs from 90: if it is 60 high it ends at 30, and the label is centred at 130
    // - 109 = 21, just below it.
    repLabel->setPosition(SGPoint(std::abs(rep) > 100 ? 464.0f : 488.0f, 130.0f - (banner->getContentSize().height + 49.0f)));
    content->addChild(repLabel);
    const std::string name = quadrant != nullptr ? quadrant->getName() : std::string();
    sg::SGLabelBMFont* title = createLabel(name.c_str(), 560.0f, 201, kTitleFont);
    title->setAnchorPoint(SGPoint(0.5f, 1.0f));
    title->setPosition(SGPoint(280.0f, 126.0f));
    content->addChild(title);
    addHeaderBar(content, SGPoint(280.0f, 102.0f), 540.0f);

    // y and used have to advance by the same 30. After one faction line at 84, used is 76 and the
    // first icon row starts at 120 - 76 = 44, which is 40 below it; the gap stays 40 with more
    // lines.
    float y = 84.0f;
    for (int i = 0; i < kFactionCount; ++i) {
        const int n = planetsPerFaction[static_cast<size_t>(i)];
        // Factions without planets take no space at all, so the remaining lines close up.
        if (n <= 0) {
            continue;
        }
        const std::string text = panelText(n == 1 ? "%d %s System" : "%d %s Systems", n, factionName(i));
        sg::SGLabelBMFont* line = createLabel(text.c_str(), 560.0f, 201, kSmallBlueFont);
        line->setAnchorPoint(SGPoint(0.5f, 1.0f));
        line->setPosition(SGPoint(280.0f, y));
        content->addChild(line);
        used += 30;
        y -= 30.0f;
    }

    struct IconLine {
        bool shown;
        std::string text;
        float wrap;
        const char* icon;
    };
    const int resourceId = quadrant != nullptr ? quadrant->getResourceId() : 0;
    const int rumorType = quadrant != nullptr ? quadrant->getRumorType() : 0;
    // All the texts are built before any shown flag is read, so rows that will be hidden must also
    // cope with a null quadrant.
    const IconLine lines[] = {
        {resourceId > 0,
         panelText("Contacts may sell %s", quadrant != nullptr ? quadrant->getResourceLabel().c_str() : ""), -1.0f,
         "mapmark_rtg.png"},
        {knownContacts > 0, knownContacts == 1 ? std::string("1 Contact") : panelText("%d Contacts", knownContacts),
         -1.0f, "mapmark_contact.png"},
        {missions > 0, missions == 1 ? std::string("1 Mission") : panelText("%d Missions", missions), 560.0f,
         "mapmark_mission.png"},
        {offeredMissions > 0,
         offeredMissions == 1 ? std::string("1 Offered Mission") : panelText("%d Offered Missions", offeredMissions),
         560.0f, "mapmark_mission_new.png"},
        {rumorType > 0, panelText("Rumor: %s", quadrant != nullptr ? quadrant->getRumorName().c_str() : ""), 560.0f,
         "mapmark_rumor.png"},
    };
    for (const IconLine& line : lines) {
        if (!line.shown) {
            continue;
        }
        sg::SGLabelBMFont* label = createLabel(line.text.c_str(), line.wrap, 201, kSmallBlueFont);
        label->setAnchorPoint(SGPoint(0.5f, 1.0f));
        label->setPosition(SGPoint(280.0f, static_cast<float>(120 - used)));
        content->addChild(label);
        sg::SGSprite* icon = mapHoverSprite(line.icon);
        icon->setAnchorPoint(SGPoint(1.0f, 0.5f));
        // The label is created first because its width places the icon. A text 200 wide, centred
        // on 280, starts at 180, and the icon's right edge goes to 170.
        icon->setPosition(
            SGPoint(280.0f - label->getContentSize().width * 0.5f - 10.0f, static_cast<float>(110 - used)));
        content->addChild(icon);
        used += 40;
    }

    // Three faction lines and four icon rows give used = 46 + 90 + 160 = 296, so the shift is 176
    // and the height 306. The last row's text, at 120 - 256 = -136, then ends up at 40. With few
    // rows the minimum shift of 70 keeps the box 200 high.
    const int shift = std::max(used - 120, 70);
    const float height = static_cast<float>(shift + 130);
    content->setContentSize(SGSize(560.0f, height));
    setContentSize(SGSize(560.0f, height));
    content->setPosition(SGPoint(0.0f, static_cast<float>(shift)));
    background->setContentSize(SGSize(570.0f, height + 10.0f));
    addChild(content, 2);
}

// Lists only what the player can use: a service denied for reputation is left out here, while
// addZoneIcons shows it with its denied icon. The zone must not be null; the rumor is only handed
// on to the starport checks.
std::string KVHoverMap::serviceList(KVEMapZoneModel* zone, KVERumorZoneModel* rumor, int rep)
{
    std::string list;
    for (int s = 0; s < 4; ++s) {
        if (mapZoneOffers(zone, rumor, s) && rep >= kMapZoneServices[s].floor) {
            list += kMapZoneServices[s].text;
        }
    }
    const int contacts = zone->getContactCount();
    if (contacts == 1) {
        list += "1 Contact, ";
    } else if (contacts > 1) {
        list += panelText("%d Contacts, ", contacts);
    }
    if (zone->getMissionStepCount() > 0) {
        list += "Pending Mission, ";
    }
    // Each entry ends in a comma and a space, so cutting two characters turns "Refuel, 2 Contacts,
    // " into "Refuel, 2 Contacts". The size check covers the empty list, where the subtraction
    // would wrap around.
    if (list.size() > 1) {
        list.resize(list.size() - 2);
    }
    return list;
}

// Returns the text together with its x for the left zone (xA) and the right zone (xB), which vary
// with the wording. When the result is empty both are left untouched, so the caller has to test
// the text before using them.
std::string KVHoverMap::ratingLine(KVEMapZoneModel* zone, bool known, int permit, KVERumorQuadrantModel* quadrantRumor,
                                   KVERumorPlanetModel* planetRumor, KVERumorZoneModel* zoneRumor, int* xA, int* xB)
{
    // Tested first, so a wilderness zone never shows a permit, and shows nothing at all until the
    // planet is known.
    if (zone->getZoneType() == kWildernessZone) {
        if (!known) {
            return std::string();
        }
        *xA = 50;
        *xB = 450;
        return panelText("Explore: %d  Richness: %d  Danger: %d", zone->getExplorerRating(), zone->getRichnessRating(),
                         zone->getDangerRating());
    }
    if (known) {
        // The trade law takes the rumors of quadrant, planet and zone into account, the starport
        // only the zone's own.
        const int law = adjustRatingByRumors(zone, quadrantRumor, planetRumor, zoneRumor);
        const int starport = ratingWithRumorMinimum(zone, zoneRumor);
        if (permit > 0) {
            *xA = 20;
            *xB = 420;
            return panelText("Trade Law: %d  Permit: %d  Starport: %d", law, permit, starport);
        }
        *xA = 70;
        *xB = 470;
        return panelText("Trade Law: %d  Starport: %d", law, starport);
    }
    // A permit is shown even for an unknown planet, without the ratings.
    if (permit > 0) {
        *xA = 70;
        *xB = 450;
        return panelText("Trade Permit: %d", permit);
    }
    return std::string();
}

// Draws the row of icons for one zone; width matters only for the right zone, whose row is
// mirrored.
void KVHoverMap::addZoneIcons(sg::SGNode* content, KVEMapZoneModel* zone, KVERumorZoneModel* rumor, int rep,
                              CCGGameDb* gameDb, bool right, float width)
{
    auto placeIcon = [&](const char* frame, int place) {
        sg::SGSprite* icon = mapHoverSprite(frame);
        // Places 0 to 3 fall at 80, 115, 150 and 185. On the right they count inwards from the far
        // edge, so in a box 800 wide place 0 is at 720 and place 3 at 615.
        const float x = 80.0f + 35.0f * static_cast<float>(place);
        icon->setPosition(SGPoint(right ? width - x : x, 68.0f));
        icon->setScale(0.8f);
        content->addChild(icon, 1);
    };
    if (zone->getZoneType() == kWildernessZone) {
        placeIcon("mapmark_explore.png", 0);
        // Without a database the stash mark is simply left out.
        if (gameDb != nullptr && gamedb::countStashCargoInZone(*gameDb, zone->getId()) > 0) {
            placeIcon("mapmark_stash.png", 1);
        }
        return;
    }
    for (int s = 0; s < 4; ++s) {
        // A service the zone lacks still takes its place with an empty icon, so each service is
        // found at the same spot in every zone of this kind.
        const char* frame = "mapmark_empty.png";
        if (mapZoneOffers(zone, rumor, s)) {
            frame = rep >= kMapZoneServices[s].floor ? kMapZoneServices[s].icon : kMapZoneServices[s].deniedIcon;
        }
        placeIcon(frame, s);
    }
}

// Draws one zone in a box 600 wide or two side by side in 800. The first zone decides whether
// anything is drawn; planet, standings and the second zone may be null. A null standing counts as
// reputation 0 and permit 0.
void KVHoverMap::buildPlanet(KVEMapPlanetModel* planet, KVEMapZoneModel* zoneA, KVEMapZoneModel* zoneB, int distance,
                             int known, KVECharacterRankModel* standingA, KVECharacterRankModel* standingB,
                             CCGGameDb* gameDb, KVERumorQuadrantModel* quadrantRumor,
                             KVERumorPlanetModel* planetRumor, KVERumorZoneModel* zoneRumorA,
                             KVERumorZoneModel* zoneRumorB)
{
    sg::SGNode* content = beginView();
    // The empty content is still added, but no distance label exists, so a later setDistance has
    // no effect.
    if (zoneA == nullptr) {
        addChild(content, 2);
        return;
    }
    const bool two = zoneB != nullptr;
    const float W = two ? 800.0f : 600.0f;
    const int halfW = static_cast<int>(W) / 2;
    content->setContentSize(SGSize(W, 240.0f));
    setContentSize(SGSize(W, 240.0f));
    background->setContentSize(SGSize(W + 10.0f, 250.0f));
    const bool isKnown = known > 0;
    const int repA = standingA != nullptr ? standingA->getRep() : 0;
    const int repB = two && standingB != nullptr ? standingB->getRep() : 0;

    const std::string typeA = panelText("%s %s", factionShortName(zoneA->getFactionId()), zoneTypeName(zoneA->getZoneType()));
    const std::string typeB =
        two ? panelText("%s %s", factionShortName(zoneB->getFactionId()), zoneTypeName(zoneB->getZoneType())) : "";
    const std::string listA = serviceList(zoneA, zoneRumorA, repA);
    const std::string listB = two ? serviceList(zoneB, zoneRumorB, repB) : "";
    // With a single zone the first one stands in for the second, so the banner and star on the
    // right can be built without null checks. They are hidden at the end.
    KVEMapZoneModel* rightZone = two ? zoneB : zoneA;
    const std::string bannerA = panelText("small_%s", factionBannerImage(zoneA->getFactionId()));
    const std::string bannerB = panelText("small_%s", factionBannerImage(rightZone->getFactionId()));
    const std::string distanceText = distance > 0 ? panelText("%d AU", distance) : std::string();

    if (isKnown) {
        sg::SGSprite* seen = mapHoverSprite("icon_prop_seen.png");
        seen->setAnchorPoint(SGPoint(0.0f, 0.0f));
        seen->setPosition(SGPoint(18.0f, 206.0f));
        seen->setTag(999);
        content->addChild(seen);
    }
    sg::SGSprite* leftBanner = mapHoverSprite(bannerA);
    leftBanner->setAnchorPoint(SGPoint(0.0f, 0.0f));
    leftBanner->setPosition(SGPoint(14.0f, 130.0f));
    leftBanner->setTag(1001);
    content->addChild(leftBanner);
    sg::SGSprite* rightBanner = mapHoverSprite(bannerB);
    rightBanner->setAnchorPoint(SGPoint(1.0f, 0.0f));
    rightBanner->setPosition(SGPoint(W - 14.0f, 130.0f));
    rightBanner->setTag(2001);
    content->addChild(rightBanner);
    sg::SGSprite* leftStar = mapHoverSprite(bookmarkFrame(zoneA->getBookmarkTypeId()));
    leftStar->setPosition(SGPoint(32.0f, 108.0f));
    content->addChild(leftStar);
    sg::SGSprite* rightStar = mapHoverSprite(bookmarkFrame(rightZone->getBookmarkTypeId()));
    rightStar->setPosition(SGPoint(W - 34.0f, 108.0f));
    content->addChild(rightStar);
    const std::string planetName = planet != nullptr ? planet->getName() : std::string();
    sg::SGLabelBMFont* title = createLabel(planetName.c_str(), W, 201, kTitleFont);
    title->setAnchorPoint(SGPoint(0.5f, 1.0f));
    title->setPosition(SGPoint(W / 2.0f, 236.0f));
    content->addChild(title);
    addHeaderBar(content, SGPoint(W / 2.0f, 212.0f), W - 20.0f);
    SGScale9Sprite* separator = nineSliceOrBlank("ui_separator.png");
    separator->setContentSize(SGSize(4.0f, 180.0f));
    separator->setAnchorPoint(SGPoint(0.5f, 0.0f));
    separator->setPosition(SGPoint(W / 2.0f, 10.0f));
    separator->setTag(1000);
    content->addChild(separator);

    // Two zones give 400 - 80 = 320 for each text column, a single zone 600 - 80 = 520.
    const float w = (two ? static_cast<float>(halfW) : W) - 80.0f;
    sg::SGLabelBMFont* nameA = createLabel(zoneA->getName().c_str(), static_cast<float>(halfW), 1003, kYellowFont);
    nameA->setPosition(SGPoint(64.0f, 166.0f));
    content->addChild(nameA);
    const std::string zoneBName = two ? zoneB->getName() : std::string();
    sg::SGLabelBMFont* nameB = createLabel(zoneBName.c_str(), static_cast<float>(halfW), 2003, kYellowFont);
    nameB->setPosition(SGPoint(static_cast<float>(halfW + 4), 166.0f));
    content->addChild(nameB);
    sg::SGLabelBMFont* typeLabelA = createBodyLabelWithWidth(typeA.c_str(), w, 1004);
    typeLabelA->setAnchorPoint(SGPoint(0.0f, 1.0f));
    typeLabelA->setPosition(SGPoint(70.0f, 168.0f));
    content->addChild(typeLabelA);
    sg::SGLabelBMFont* typeLabelB = createBodyLabelWithWidth(typeB.c_str(), w, 2004);
    typeLabelB->setAnchorPoint(SGPoint(0.0f, 1.0f));
    typeLabelB->setPosition(SGPoint(static_cast<float>(halfW + 10), 168.0f));
    content->addChild(typeLabelB);
    sg::SGLabelBMFont* servicesA = createLabel(listA.c_str(), w, 1004, kSmallBlueFont);
    servicesA->setAnchorPoint(SGPoint(0.0f, 1.0f));
    // Starts where the type text ends. That text may wrap, so its label has to exist before this
    // one can be placed.
    servicesA->setPosition(SGPoint(70.0f, 168.0f - typeLabelA->getContentSize().height));
    content->addChild(servicesA);
    sg::SGLabelBMFont* servicesB = createLabel(listB.c_str(), w, 2004, kSmallBlueFont);
    servicesB->setAnchorPoint(SGPoint(0.0f, 1.0f));
    servicesB->setPosition(SGPoint(static_cast<float>(halfW + 10), 168.0f - typeLabelB->getContentSize().height));
    content->addChild(servicesB);

    // Works for either side: ratingLine supplies both x positions and right picks one. A zone with
    // nothing to tell adds no label.
    auto addRating = [&](KVEMapZoneModel* zone, KVECharacterRankModel* standing, KVERumorZoneModel* rumor, bool right) {
        const int permit = standing != nullptr ? standing->getPermit() : 0;
        int xA = 0;
        int xB = 0;
        const std::string text = ratingLine(zone, isKnown, permit, quadrantRumor, planetRumor, rumor, &xA, &xB);
        if (text.empty()) {
            return;
        }
        sg::SGLabelBMFont* line = createLabel(text.c_str(), 450.0f, 1004, kSmallBlueFont);
        line->setAnchorPoint(SGPoint(0.0f, 1.0f));
        line->setPosition(SGPoint(static_cast<float>(right ? xB : xA), 32.0f));
        content->addChild(line);
    };
    addZoneIcons(content, zoneA, zoneRumorA, repA, gameDb, false, W);
    addRating(zoneA, standingA, zoneRumorA, false);
    if (two) {
        addZoneIcons(content, zoneB, zoneRumorB, repB, gameDb, true, W);
        addRating(zoneB, standingB, zoneRumorB, true);
    }

    struct Marker {
        const char* frame;
        int tag;
        float x;
        bool visible;
    };
    // The marks continue the service row at the same step of 35: 80 + 4 * 35 = 220 and 80 + 5 * 35
    // = 255. All four are created and then shown or hidden, so their tags exist in both layouts.
    // Testing two first keeps a null zoneB from being read.
    const Marker markers[] = {
        {"mapmark_contact.png", 1007, 220.0f, zoneA->getContactCount() > 0},
        {"mapmark_contact.png", 2007, W - 220.0f, two && zoneB->getContactCount() > 0},
        {"mapmark_mission.png", 1008, 255.0f, zoneA->getMissionStepCount() > 0},
        {"mapmark_mission.png", 2008, W - 255.0f, two && zoneB->getMissionStepCount() > 0},
    };
    for (const Marker& marker : markers) {
        sg::SGSprite* icon = mapHoverSprite(marker.frame);
        icon->setPosition(SGPoint(marker.x, 68.0f));
        icon->setScale(0.8f);
        icon->setTag(marker.tag);
        icon->setVisible(marker.visible);
        content->addChild(icon, 1);
    }
    distanceLabel = createLabel(distanceText.c_str(), 100.0f, 205, kOptionTitleFont);
    distanceLabel->setAnchorPoint(SGPoint(1.0f, 1.0f));
    distanceLabel->setPosition(SGPoint(W - 24.0f, 236.0f));
    content->addChild(distanceLabel);
    // Hidden rather than left out, so the nodes tagged 2001 and 1000 are there with one zone as
    // well.
    if (!two) {
        rightBanner->setVisible(false);
        rightStar->setVisible(false);
        separator->setVisible(false);
    }
    addChild(content, 2);
}

// Changes the text in place, without a rebuild. Zero or a negative distance blanks it, as in the
// builders, and a view without the label ignores the call.
void KVHoverMap::setDistance(int distance)
{
    if (distanceLabel != nullptr) {
        distanceLabel->setString(distance > 0 ? panelText("%d AU", distance).c_str() : "");
    }
}

// With no touch the box keeps its place and anchor.
void KVHoverMap::placeAtTouch(SGPoint position, sg::SGTouch* touch)
{
    if (touch == nullptr) {
        return;
    }
    placeAtPoint(position, touch->getLocation());
}

// The point p only selects the side, while position is where the box goes. p is compared with the
// window size and so has to be in window coordinates; position is in those of the box's parent.
void KVHoverMap::placeAtPoint(SGPoint position, SGPoint p)
{
    const SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    float anchorY = 0.0f;
    float offsetY = 6.0f;
    // The box opens towards the middle of the window, 6 away from position. In a window of 1000 by
    // 600, p = (800, 100) gives anchor (1, 0) and offsets -6 and 6, so the box extends left and
    // up. A point exactly on the middle counts as the lower or left half.
    if (p.y > win.height * 0.5f) {
        anchorY = 1.0f;
        offsetY = -6.0f;
    }
    float anchorX = 0.0f;
    float offsetX = 6.0f;
    if (p.x > win.width * 0.5f) {
        anchorX = 1.0f;
        offsetX = -6.0f;
    }
    // Replaces the top left anchor set at creation, so the anchor and the offset always change
    // together.
    setAnchorPoint(SGPoint(anchorX, anchorY));
    setPosition(SGPoint(position.x + offsetX, position.y + offsetY));
}
