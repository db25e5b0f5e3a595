/*
 * Builds a one-column panel for one personal objective and lets the player plot or fly a course to
 * it. Building runs once: the quest log row is read, resolveTarget turns its story type and story
 * id into a place, and the rows are then added from what that found. The place is kept as a
 * quadrant, a world and a region, and the two button handlers work from these alone without
 * repeating the lookup. A target quadrant of -1 means there is nowhere to go, and both handlers
 * then return without a word. Messages to the player go through notice, which hands them to the
 * nearest enclosing layer.
 */
#include "status/KVStatusQuestStepList.h"

#include <algorithm>
#include <cstdio>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Dialogue.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/story/KVEQuestLog2Model.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRumorTexts.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KVStatusCourse.h"
#include "ui/KVLayer.h"
#include "rules/KVTextFormat.h"

namespace {

// The format must hold exactly two %s, filled by a and then b; the callers pass a rumour's name
// and its text.
std::string questText(const char* format, const char* a, const char* b)
{
    // snprintf never writes past the buffer, so a longer text is cut to 1023 characters plus the
    // terminator.
    char text[1024];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

// Returns null when initWithQuest refuses the host. A quest state without a row still gives a
// panel, filled with placeholders. The result is autoreleased, so a caller that keeps it has to
// take its own reference.
KVStatusQuestStepList* KVStatusQuestStepList::create(int questState, KVRegionMap* mapHost, int width)
{
    auto* panel = new KVStatusQuestStepList();
    if (!panel->initWithQuest(questState, mapHost, width)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

KVStatusQuestStepList::~KVStatusQuestStepList()
{
    // Balances the retains of initWithQuest and resolveTarget. The contact and the zone may be
    // null, since many objectives have only one of them or neither. The casts give the braced list
    // the single element type it needs.
    for (sg::SGObject* held : {static_cast<sg::SGObject*>(questLog), static_cast<sg::SGObject*>(contact),
                               static_cast<sg::SGObject*>(zone)}) {
        if (held != nullptr) {
            held->release();
        }
    }
}

void KVStatusQuestStepList::onEnter()
{
    if (placed) {
        KVELinearLayer::onEnter();
        return;
    }
    // The buttons' hover boxes stand in the panel before the column is laid
    // out; they go back on top of it.
    placed = true;
    sg::SGArray* hovers = sg::SGArray::create();
    // The children are copied before they are removed, because the panel's own list no longer has
    // them afterwards.
    if (sg::SGArray* children = getChildren()) {
        hovers->addObjectsFromArray(children);
    }
    removeAllChildrenWithCleanup(false);
    KVELinearLayer::onEnter();
    for (unsigned i = 0; i < hovers->count(); ++i) {
        addChild(static_cast<sg::SGNode*>(hovers->objectAtIndex(i)), 1000);
    }
}

std::string KVStatusQuestStepList::deadlineText(int deadlineTurn, int currentTurn)
{
    // This test has to come first: -1 is also below an ordinary current turn and would otherwise
    // read "Very Soon".
    if (deadlineTurn == -1) {
        return "Unknown";
    }
    if (deadlineTurn < currentTurn) {
        return "Very Soon";
    }
    // A deadline on the current turn still counts as open and formats a duration of 0. With
    // deadline 120 and turn 100, the duration is 20 turns.
    return formatDuration(deadlineTurn - currentTurn, true);
}

bool KVStatusQuestStepList::initWithQuest(int questState, KVRegionMap* host, int width)
{
    if (!KVELinearLayer::init() || host == nullptr || host->getGameDb() == nullptr) {
        return false;
    }
    // The host is kept as a plain pointer without a retain, so it must outlive the panel; the
    // buttons use it later.
    mapHost = host;
    textWidth = static_cast<float>(std::max(width, 100));
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/statusbatch.plist");
    setSpacing(2);
    CCGGameDb* db = host->getGameDb();
    questLog = gamedb::readQuestLog2(*db, questState);
    if (questLog == nullptr) {
        questLog = KVEQuestLog2Model::create();
        questLog->setId(-1);
    }
    questLog->retain();
    // Covers both a null result and a row whose id is -1. Story type 0 makes resolveTarget stop at
    // once and leaves out the button bar, and turn -1 makes the deadline read "Unknown".
    if (questLog->getId() == -1) {
        sg::SGLog("Objective panel: no objective of quest state %d", questState);
        questLog->setTitle("-");
        questLog->setStoryTypeId(0);
        questLog->setGameTurn(-1);
    }
    // Must run before any row is added: the location row, the rumour blocks and later the buttons
    // all depend on the fields it sets.
    resolveTarget();

    addNode(createTextBlock(questLog->getTitle().c_str(), textWidth, -1, "fonts/font_kv2_modal_title.fnt", 2, ""));
    if (!locationLabel.empty()) {
        addNode(createCaptionValueRow(locationLabel.c_str(), locationName.c_str(), textWidth, -1, 2));
    }
    KV2GameDataModel* data = host->getGameData();
    // Without game data the current turn counts as 0, so a deadline of turn 50 shows as 50 turns
    // away.
    addNode(createCaptionValueRow("Deadline:",
                                  deadlineText(questLog->getGameTurn(), data != nullptr ? data->getTurn() : 0).c_str(),
                                  textWidth, -1, 2));
    addNode(createIconText("Summary", -1, "icon_summary.png", sg::SGPoint(0, 0), 0, 1.0f));
    addNode(createTextBlock(questLog->getDesc().c_str(), textWidth, -1, "fonts/kv2_body_small_white.fnt", 3, ""));
    // Rumours are shown only if the target brought a zone, and only those the captain knows. One
    // may concern the zone itself, the other the planet it lies on; each is checked separately, so
    // either can appear alone.
    if (zone != nullptr) {
        KVERumorZoneModel* zoneRumor = gamedb::readRumorZoneByZone(*db, zone->getId());
        if (zoneRumor != nullptr && zoneRumor->getId() != -1 && zoneRumor->getCharacterKnows() == 1) {
            addNode(createTextBlock(questText("%s: %s", zoneRumorName(zoneRumor->getRumorType()),
                                              zoneRumorText(zoneRumor->getRumorType(), zone->getName()))
                                        .c_str(),
                                    textWidth, -1, "fonts/kv2_body_small_blue.fnt", 3, "mapmark_rumor.png"));
        }
        KVERumorPlanetModel* planetRumor = gamedb::readRumorPlanetByPlanet(*db, zone->getPlanetId());
        KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, zone->getPlanetId());
        if (planetRumor != nullptr && planetRumor->getId() != -1 && planetRumor->getCharacterKnows() == 1 &&
            planet != nullptr) {
            addNode(createTextBlock(questText("%s: %s", planetRumorName(planetRumor->getRumorType()),
                                              planetRumorText(planetRumor->getRumorType(), planet->getName()))
                                        .c_str(),
                                    textWidth, -1, "fonts/kv2_body_small_blue.fnt", 3, "mapmark_rumor.png"));
        }
    }
    // Every kind but 0 has its buttons; without a target they do nothing.
    if (questLog->getStoryTypeId() != 0) {
        sg::SGNode* bar = statuscourse::fitCourseBar(createMiniGameBarPair(
            static_cast<int>(textWidth), this, menu_selector(KVStatusQuestStepList::onPlotCourse),
            menu_selector(KVStatusQuestStepList::onPlotAndNavigate), -1, -1, "btn_text_waypoint", "Plot Course",
            "Prepare a course to this personal objective", "", "btn_text_navigate", "Plot and Navigate Now",
            "Immediately prepare and execute on a course to this personal objective", ""));
        bar->setContentSize(sg::SGSize(textWidth, 70.0f));
        bar->setTag(kButtonBarTag);
        addNode(bar);
    }
    return true;
}

// Story type decides what the story id refers to: a contact, a game state, a rumour type or a
// zone's story. When a lookup fails, the target fields are left as they were, and the panel is
// still built.
void KVStatusQuestStepList::resolveTarget()
{
    CCGGameDb* db = mapHost->getGameDb();
    const int kind = questLog->getStoryTypeId();
    const int storyId = questLog->getStoryId();
    // Takes over zone, planet and label together, or changes nothing if the id is not positive or
    // the zone is not found. A missing planet gives world 0, which the course handlers treat as a
    // quadrant-only target.
    auto takeZone = [this, db](int zoneId) {
        KVEMapZoneModel* found = zoneId > 0 ? gamedb::readMapZone(*db, zoneId) : nullptr;
        if (found == nullptr || found->getId() == -1) {
            return;
        }
        zone = found;
        zone->retain();
        KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, zone->getPlanetId());
        targetQuadrant = zone->getQuadId() > 0 ? zone->getQuadId() : -1;
        targetWorld = planet != nullptr && planet->getId() != -1 ? planet->getWorldId() : 0;
        targetRegion = planet != nullptr && planet->getId() != -1 ? planet->getRegionId() : -1;
        locationLabel = "Zone:";
        locationName = zone->getName();
    };
    switch (kind) {
    case 0: return;
    case 1:
    case 6: {
        // Both kinds end at a contact but find its id differently: kind 1 looks it up by story id,
        // while kind 6 reads it from the status value of the game state that the story id names.
        int contactId = -1;
        if (kind == 1) {
            contactId = gamedb::lookupGameContactByStoryId(*db, storyId);
        } else if (KVEGameStateModel* state = db->readGameState(storyId); state != nullptr && state->getId() != -1) {
            contactId = state->getStateStatus();
        }
        KVEGameContactModel* found = contactId > 0 ? gamedb::readGameContact(*db, contactId) : nullptr;
        if (found == nullptr || found->getId() == -1) {
            sg::SGLog("Objective panel: the objective's contact is not in the save");
            return;
        }
        contact = found;
        contact->retain();
        locationLabel = "Contact:";
        locationName = contact->getFullName();
        takeZone(contact->getMapZoneId());
        // takeZone has just put the zone's label and position in place, so the contact's own are
        // written over them. If the zone lies in quadrant 12 and the contact is in 15, the course
        // goes to 15; a contact quadrant of 0 gives -1 and idle buttons. The region still comes
        // from the zone's planet.
        locationLabel = "Contact:";
        locationName = contact->getFullName();
        targetQuadrant = contact->getQuadId() > 0 ? contact->getQuadId() : -1;
        targetWorld = contact->getWorldId();
        return;
    }
    case 3: {
        KVEGameStateModel* state = db->readGameState(storyId);
        if (state != nullptr && state->getId() != -1) {
            // Here the game state's status value is the id of the zone itself.
            takeZone(state->getStateStatus());
        }
        return;
    }
    case 4: {
        // The story id is a rumour type here: the rumour gives a region, and the region gives the
        // quadrant. No zone is set, so the panel shows no rumour blocks for this kind.
        KVERumorQuadrantModel* rumor = gamedb::readRumorQuadrantByType(*db, storyId);
        KVEMapQuadrantModel* quadrant = rumor != nullptr && rumor->getId() != -1
                                            ? gamedb::readMapQuadrantByRegion(*db, rumor->getRegionId())
                                            : nullptr;
        if (quadrant != nullptr && quadrant->getId() != -1) {
            targetQuadrant = quadrant->getId();
            targetWorld = 0;
            locationLabel = "Quadrant:";
            locationName = quadrant->getName();
        }
        return;
    }
    default:
        // Kinds without a case of their own, such as 2 and 5, treat the story id as the key of a
        // zone.
        takeZone(gamedb::lookupMapZoneByStoryId(*db, storyId));
        return;
    }
}

void KVStatusQuestStepList::notice(const std::string& text)
{
    // The search starts at the parent, so the panel has to be attached somewhere for the player to
    // see the message; otherwise it only reaches the log.
    for (sg::SGNode* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* layer = dynamic_cast<KVLayer*>(node)) {
            layer->showNotice(text);
            return;
        }
    }
    sg::SGLog("Objective panel: %s", text.c_str());
}

void KVStatusQuestStepList::onPlotCourse(sg::SGObject*)
{
    if (targetQuadrant == -1) {
        return;
    }
    // The messages below take n as the number of quadrants on the route including the starting
    // one, so jumps are n - 1: 4 reads as 3 jumps, and 1 means the target is in the current
    // quadrant. Negative means no route.
    const int n = statuscourse::plot(mapHost, targetQuadrant, targetWorld, false);
    if (n < 0) {
        notice(statuscourse::kNoRoute);
        return;
    }
    const bool overMap = hostKind == statuscourse::kOverRegionMap;
    if (targetWorld > 0) {
        // Only a world in the current quadrant, seen over the region map, is centred on directly.
        // From other hosts the overlay is focused on the target quadrant instead.
        if (overMap && n == 1) {
            statuscourse::centreOnWorld(mapHost, overlayDelegate, targetRegion, targetWorld);
            notice("Plotted Route within Quadrant to local System");
        } else if (overMap) {
            notice(formatText("Plotted Route to System %d Jumps Away", n - 1));
        } else {
            statuscourse::focusQuadrant(overlayDelegate, targetQuadrant);
            notice(formatText("%d Jump Hyperwarp Course Plotted.", n - 1));
        }
        return;
    }
    if (overMap && n == 1) {
        notice("Already in the affected Quadrant");
    } else if (overMap) {
        notice(formatText("Plotted Route to Quadrant %d Jumps Away", n - 1));
    } else {
        statuscourse::focusQuadrant(overlayDelegate, targetQuadrant);
        notice(formatText("%d Jump Hyperwarp Course Plotted.", n - 1));
    }
}

void KVStatusQuestStepList::onPlotAndNavigate(sg::SGObject*)
{
    if (targetQuadrant == -1) {
        return;
    }
    // The last argument is what separates this from onPlotCourse: true asks for the course to be
    // executed as well.
    const int n = statuscourse::plot(mapHost, targetQuadrant, targetWorld, true);
    if (n < 0) {
        notice(statuscourse::kNoRoute);
        return;
    }
    if (n == statuscourse::kAlreadyThere) {
        notice(statuscourse::kAlreadyThereText);
        return;
    }
    // Reached only when a course was really set; after either notice above, the player stays on
    // this panel.
    statuscourse::returnToMap(this, overlayDelegate, hostKind);
}
