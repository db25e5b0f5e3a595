/*
 * Builds the panel that shows one mission and runs its buttons. Initialisation reads the mission
 * with its segments, steps and contact into retained fields, then adds the rows top to bottom:
 * header, offer buttons, plague advice, purpose, and the steps grouped by segment. The order
 * matters, because reading picks the opposing faction and target contact that the header and
 * purpose line use, and the header sets the overdue factor that the step payments use. Buttons
 * carry a number that leads a click back to its step or marks the navigating variant. Course
 * plotting goes through the statuscourse helpers, and accepting an offer is handed to the offer
 * screen, after which the save is read again to learn the outcome.
 */
#include "status/KVStatusMissionStepList.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/ContactLinks.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactLinkModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRankTitles.h"
#include "rules/KVResources.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVTextFormat.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVStatusCourse.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHoverLateBindFaction.h"
#include "ui/KVLayer.h"

namespace {

constexpr const char* kStepTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kStepSmallWhite = "fonts/kv2_body_small_white.fnt";
constexpr const char* kStepSmallBlue = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kStepWhite = "fonts/font_kv2_white.fnt";
constexpr const char* kStepYellow = "fonts/kv2_body_yellow.fnt";
constexpr const char* kStepTableTitle = "fonts/font_kv2_table4_title.fnt";
// Family 5 of the contact's mission weights: military.
constexpr int kMilitaryFamily = 5;

// The attribute lets the compiler check the arguments against the format, with the format as
// argument 1 and the values from argument 2. Formats chosen by a conditional between two literals
// must therefore take the same argument types in the same order.
std::string stepText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string stepText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

// Both the action and its count must match: action 8 with count 4, or action 7 with count 50 or
// 51. Action 7 with count 4 does not qualify. One such step among the listed ones is enough for
// readMission to replace the opposing faction.
bool carriesPlague(KVEGameMissionStepModel* step)
{
    const int action = step->getMissionActionId();
    const int count = step->getAltCount();
    return (action == 8 && count == 4) || (action == 7 && (count == 50 || count == 51));
}

const char* courtBody(int missionType)
{
    switch (missionType) {
    case 5402:
        return "The Rado dynasty watches our every move. If we take this work from the Matriarch, her nephew and her "
               "niece will cut us out of every scheme of theirs.";
    case 5313:
        return "The Rado dynasty watches our every move. If we take this work from the nephew, his sister and his "
               "aunt will cut us out of every scheme of theirs.";
    // Of the types isCourtMission accepts, 5110 has no case of its own and lands here. A further
    // type added there would also show the niece's text until it gets a case.
    default:
        return "The Rado dynasty watches our every move. If we take this work from the niece, her brother and her "
               "aunt will cut us out of every scheme of theirs.";
    }
}

}  // namespace

// Returns an autoreleased panel, so a caller that keeps it must retain it or add it to a parent. A
// failed initialisation deletes the half-built object and gives null. A negative missionId names
// the same mission as shown on the offers screen.
KVStatusMissionStepList* KVStatusMissionStepList::create(int missionId, KVRegionMap* mapHost, KVLayer* offerScreen,
                                                         int width, KV2HoverLayer* hoverLayer)
{
    auto* list = new KVStatusMissionStepList();
    if (!list->initWithMission(missionId, mapHost, offerScreen, width, hoverLayer)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

// Gives KVMissionDetailPanel a function that builds this panel, so code using that class needs no
// knowledge of this one. The function passes no hover layer.
void KVStatusMissionStepList::registerMaker()
{
    KVMissionDetailPanel::setMaker([](int missionId, KVRegionMap* host, KVLayer* offers, int width) -> KVELinearLayer* {
        return KVStatusMissionStepList::create(missionId, host, offers, width);
    });
}

KVStatusMissionStepList::~KVStatusMissionStepList()
{
    // Releases the four objects readMission retained. The null test matters because create also
    // deletes a panel whose initialisation failed before readMission ran. The map host, offer
    // screen and hover layer are not retained by this class, so they are not released here.
    for (sg::SGObject* held : {static_cast<sg::SGObject*>(segments), static_cast<sg::SGObject*>(steps),
                               static_cast<sg::SGObject*>(mission), static_cast<sg::SGObject*>(contact)}) {
        if (held != nullptr) {
            held->release();
        }
    }
}

void KVStatusMissionStepList::onEnter()
{
    // The rearranging below is done on the first entry alone. When the panel leaves the stage and
    // comes back, the base class's work is enough.
    if (placed) {
        KVELinearLayer::onEnter();
        return;
    }
    placed = true;
    // The children are set aside in an array, so that the base class's first onEnter runs with an
    // empty child list. They are put back afterwards at order 1000, the order the panel's own
    // hover layer was given, which keeps them above rows with a lower order. Taking them off
    // without cleanup fits their immediate return.
    sg::SGArray* hovers = sg::SGArray::create();
    if (sg::SGArray* children = getChildren()) {
        hovers->addObjectsFromArray(children);
    }
    removeAllChildrenWithCleanup(false);
    KVELinearLayer::onEnter();
    for (unsigned i = 0; i < hovers->count(); ++i) {
        addChild(static_cast<sg::SGNode*>(hovers->objectAtIndex(i)), 1000);
    }
}

// For these types the accept buttons first ask for confirmation through the offer screen.
// courtBody picks the wording by the same numbers, so the two lists have to change together.
bool KVStatusMissionStepList::isCourtMission(int missionType)
{
    return missionType == 5110 || missionType == 5313 || missionType == 5402;
}

bool KVStatusMissionStepList::isPlagueMission(int missionType)
{
    return missionType == 643 || missionType == 644 || missionType == 645 || missionType == 649 ||
           missionType == 650;
}

// Gives 0 when there is no map host or no game data, so deadline and age calculations still have a
// number to work with.
int KVStatusMissionStepList::turn() const
{
    KV2GameDataModel* data = mapHost != nullptr ? mapHost->getGameData() : nullptr;
    return data != nullptr ? data->getTurn() : 0;
}

// Fails before anything is read when the base class fails or there is no host or game database.
// Once past that test, the methods below use mapHost and its database without checking them again.
// A mission that cannot be found is not a failure, since readMission puts a placeholder in its
// place.
bool KVStatusMissionStepList::initWithMission(int missionId, KVRegionMap* host, KVLayer* offers, int width,
                                              KV2HoverLayer* hovers)
{
    if (!KVELinearLayer::init() || host == nullptr || host->getGameDb() == nullptr) {
        return false;
    }
    mapHost = host;
    offerScreen = offers;
    hoverLayer = hovers;
    // Without a layer from the caller the panel makes its own and adds it as a child, which ties
    // its life to the panel. This has to happen before the rows are built, because the header's
    // banners and the step banners register their hover texts on it.
    if (hoverLayer == nullptr) {
        hoverLayer = KV2HoverLayer::create();
        if (hoverLayer != nullptr) {
            addChild(hoverLayer, 1000);
        }
    }
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/statusbatch.plist");
    // Widths below 100 are raised to 100, so 60 becomes 100. Several rows subtract 40 from this
    // width, and the floor leaves them at least 60.
    textWidth = static_cast<float>(std::max(width, 100));
    // The sign of the id carries the host: -57 means mission 57 shown on the offers screen. It
    // must be turned positive before readMission looks it up, and hostKind must be set before
    // buildOfferActions chooses its buttons.
    if (missionId < 0) {
        missionId = -missionId;
        hostKind = statuscourse::kOnOffers;
    }
    setSpacing(2);
    readMission(missionId);
    buildHeader();
    // Accept state 1 is an offer still open. The placeholder for an absent mission has state 0, so
    // it gets no accept or contact buttons.
    if (mission->getAcceptState() == 1) {
        buildOfferActions();
    }
    if (isPlagueMission(mission->getMissionType())) {
        KVMapShipSprite* figure = mapHost->getShipFigure();
        KVEShipComponentModel* summary = figure != nullptr ? figure->getShipSummary() : nullptr;
        KVEJobModel* crewSkills = figure != nullptr ? figure->getCrewJobSkills() : nullptr;
        KVEJobModel* officerSkills = figure != nullptr ? figure->getBonusJobSkills() : nullptr;
        // Protection adds the ship's medical rating to the doctor skill of the crew and of the
        // officers, a missing part counting as 0. It is enough when it equals the crew count: 6 +
        // 10 + 4 = 20 covers a crew of 20 but not one of 21.
        const int protection = (summary != nullptr ? summary->getMedicalRating() : 0) +
                               (crewSkills != nullptr ? crewSkills->getSkDoctor() : 0) +
                               (officerSkills != nullptr ? officerSkills->getSkDoctor() : 0);
        sg::SGDictionary* crew = figure != nullptr ? figure->getCrewMembers() : nullptr;
        const int crewCount = crew != nullptr ? static_cast<int>(crew->count()) : 0;
        // Both texts take the crew count as their single number, so one stepText call serves
        // whichever is chosen.
        const char* format =
            protection >= crewCount
                ? "Our ship has sufficient medical equipment and expertise to protect our crew from any chance of "
                  "crimson pox infection while completing this mission. To stay safe, our Medical Rating + Doctor "
                  "Skill must equal or exceed our crew count of %d."
                : "Our ship lacks the medical equipment and expertise to protect our crew. At each mission step, crew "
                  "will be at risk of gaining the Pox Infected Trait. To avoid this risk, our Medical Rating + Doctor "
                  "Skill must equal or exceed our crew count of %d.";
        addNode(textBlock(stepText(format, crewCount), textWidth, kStepSmallBlue, 3, "icon_prop_pox.png"));
    }
    buildPurposeLine();
    buildSteps();
    return true;
}

// Fills mission, segments, steps and contact, and none of them is null afterwards: an absent row
// is replaced by an object with id -1 and an absent list by an empty one. The build and action
// methods rely on this and test the id rather than the pointer. It retains what it stores without
// releasing earlier values, so it is meant to run once per panel.
void KVStatusMissionStepList::readMission(int missionId)
{
    CCGGameDb* db = mapHost->getGameDb();
    KVEGameMissionModel* row = gamedb::readGameMission(*db, missionId);
    // A lookup can fail in two ways, as null or as a row with id -1, and both are handled alike.
    // The same pair of tests recurs for most rows read in this class.
    if (row == nullptr || row->getId() == -1) {
        // Shown as absent: the panel stays usable with nothing to act on.
        sg::SGLog("Mission panel: no mission %d in the save", missionId);
        row = KVEGameMissionModel::create();
        row->setId(-1);
        row->setMissionTitle("-");
        row->setAcceptState(0);
    }
    mission = row;
    mission->retain();
    segments = gamedb::readGameMissionSegments(*db, missionId);
    if (segments == nullptr) {
        segments = sg::SGArray::create();
    }
    segments->retain();
    steps = sg::SGArray::create();
    steps->retain();
    sg::SGArray* read = gamedb::readGameMissionStepsByMission(*db, missionId, -2);
    // Counts the listed steps directed against factions 0 to 11, to choose the opponent shown in
    // the header.
    int tally[12] = {};
    for (unsigned i = 0; read != nullptr && i < read->count(); ++i) {
        auto* step = dynamic_cast<KVEGameMissionStepModel*>(read->objectAtIndex(i));
        if (step == nullptr) {
            continue;
        }
        // Taken before the hidden steps are skipped, so a step the player does not know of yet
        // still counts. Each pass overwrites the value, so the last step read decides whom
        // buildPurposeLine names.
        targetContactId = step->getAgainstContactId();
        // Steps with a value of 0 are hidden and stay out of the list. Other values are kept,
        // including -2, which accept looks for, and 2, which gives a step its course buttons.
        if (step->getCharacterKnows() == 0) {
            continue;
        }
        steps->addObject(step);
        const int against = step->getAgainstFactionId();
        // The range test guards the array index. A step against a faction outside 0 to 11 is still
        // listed but has no say in the choice of opponent.
        if (against >= 0 && against < 12) {
            ++tally[against];
        }
        poxRisk = poxRisk || carriesPlague(step);
    }
    // A single plague step outweighs the tally. The value 50 lies outside the 0 to 11 the tally
    // can produce, so it cannot be confused with a counted faction.
    if (poxRisk) {
        opposingFaction = 50;
    } else {
        // The highest count wins, and on a tie the lower faction number stays, unless that is 0 or
        // the mission's own faction, which gives way to the later one. With own faction 3 and two
        // steps each against 3 and 5, the loop first picks 3 and then moves to 5. With own faction
        // 5 and the same counts, 3 stays.
        int best = 0;
        int choice = 0;
        for (int i = 0; i < 12; ++i) {
            const int t = tally[i];
            if (t > best) {
                choice = i;
                best = t;
            }
            if (t >= best && (choice == 0 || choice == mission->getFactionId())) {
                choice = i;
            }
        }
        opposingFaction = choice;
    }
    if (mission->getContactId() > 0) {
        contact = gamedb::readGameContact(*db, mission->getContactId());
    }
    // A mission without a contact and one whose contact is gone both end with a placeholder of id
    // -1, but only the second is logged, as there an id was given and not found.
    if (contact == nullptr || contact->getId() == -1) {
        if (mission->getContactId() > 0) {
            sg::SGLog("Mission panel: no contact %d in the save", mission->getContactId());
        }
        contact = KVEGameContactModel::create();
        contact->setId(-1);
    } else {
        // The traits have to be loaded first, because the modifiers are computed from them.
        // buildHeader later asks this contact for its mission weight.
        contact->setTraits(gamedb::readGameContactTraits(*db, contact->getId()));
        contact->computeModifiers(contact->getTraits());
    }
    contact->retain();
}

sg::SGNode* KVStatusMissionStepList::labelled(const char* label, const std::string& value)
{
    return createCaptionValueRow(label, value.c_str(), textWidth, -1, 2);
}

// A null icon becomes an empty string, so callers can pass nullptr for a block without one.
sg::SGNode* KVStatusMissionStepList::textBlock(const std::string& text, float width, const char* font, int background,
                                               const char* icon)
{
    return createTextBlock(text.c_str(), width, -1, font, background, icon != nullptr ? icon : "");
}

// Besides adding rows this sets overdueFactor, which buildSteps applies to the payments, so it has
// to run before buildSteps. It also needs the opposing faction that readMission worked out.
void KVStatusMissionStepList::buildHeader()
{
    const int missionFaction = mission->getFactionId();
    sg::SGNode* title = textBlock(mission->getMissionTitle(), textWidth, kStepTitleFont, 2, nullptr);
    addVersusBanners(title, sg::SGPoint(textWidth - 130.0f, -50.0f), missionFaction, opposingFaction, true, hoverLayer,
                     mapHost->getCharacterRank(missionFaction), mapHost->getCharacterRank(opposingFaction), mapHost);
    addNode(title);
    if (mission->getContactId() > 0) {
        addNode(labelled("Contact:", contact->getId() != -1 ? contact->getFullName() : std::string("-")));
    }
    // An absent mission takes the factor 1, which stands for the full price. For a late one the
    // percentage is cut to a whole number, so a factor of 0.755 reads as 75%.
    overdueFactor = mission->getId() != -1 ? mission->getOverdueFactor(turn()) : 1.0f;
    if (!KVEGameMissionModel::isOverdue(mission->getEndTurn(), turn())) {
        addNode(labelled("Deadline:", KVEGameMissionModel::timeLeftText(mission->getEndTurn(), turn())));
    } else {
        addNode(labelled("Overdue:", stepText("Payment reduced to %d%%", static_cast<int>(overdueFactor * 100.0f))));
    }
    KVECharacterRankModel* rank = mapHost->getCharacterRank(missionFaction);
    if (mission->getAcceptState() == 1) {
        // At most one requirement is shown. An edict takes precedence, and a military rank on the
        // same mission is then not mentioned.
        if (mission->getRequiresEdict() > 0) {
            addNode(labelled("Requirement:",
                             stepText("We must carry at least the %s Edict (Rank %d) with %s.",
                                      hunterRankTitle(mission->getRequiresEdict(), missionFaction),
                                      mission->getRequiresEdict(), factionShortName(missionFaction))));
        } else if (mission->getRequiresRank() > 0) {
            addNode(labelled("Requirement:",
                             stepText("We must have the military rank of at least %s (Rank %d) with %s.",
                                      militaryRankTitle(mission->getRequiresRank(),
                                                        rank != nullptr ? rank->getFactionType() : 0),
                                      mission->getRequiresRank(), factionShortName(missionFaction))));
        }
    }
    // The line depends on the contact's weight for the military family being 0 or more. The bonus
    // is 2% per rank, so rank 3 reads as 6%. With rank 0 there is nothing to report, and an open
    // offer shows the possible bonus instead.
    if (contact->getMissionWeight(kMilitaryFamily) >= 0 && rank != nullptr) {
        if (rank->getRank() != 0) {
            addNode(labelled("Bonus:", stepText("Price includes a %d%% bonus for your rank of %s (%d Rank) with %s",
                                                2 * rank->getRank(),
                                                militaryRankTitle(rank->getRank(),
                                                                  factionRankTitleSet(rank->getFactionId())),
                                                rank->getRank(), factionShortName(missionFaction))));
        } else if (mission->getAcceptState() == 1) {
            addNode(labelled("Bonus:", stepText("Willing to offer a 2%% bonus per Military Rank with %s",
                                                factionShortName(missionFaction))));
        }
    }
}

// An open offer has two forms. On the offers screen it can be accepted on the spot; elsewhere the
// panel says the contact must be visited and offers a course there.
void KVStatusMissionStepList::buildOfferActions()
{
    const int width = static_cast<int>(textWidth);
    if (hostKind == statuscourse::kOnOffers) {
        // Both buttons carry -1 because their callbacks ignore the sender. The choice between
        // accepting and accepting with a waypoint lies in which callback is called.
        sg::SGNode* bar = statuscourse::fitCourseBar(createMiniGameBarPair(
            width, this, menu_selector(KVStatusMissionStepList::onAcceptMissionOffer),
            menu_selector(KVStatusMissionStepList::onAcceptMissionOfferAndSetWaypoint), -1, -1, "btn_text_acceptblue",
            "Accept Mission Offer",
            "Once a mission is accepted, you must complete all of its steps within the deadline. If you are late, the "
            "offer price decreases. If you are very late, the mission will cancel with negative Reputation "
            "penalties.",
            "", "btn_text_waypoint", "Accept and Set Waypoint",
            "Immediately set a waypoint to the mission's first step. Once a mission is accepted, you must complete "
            "all of its steps within the deadline. If you are late, the offer price decreases. If you are very late, "
            "the mission will cancel with negative Reputation penalties.",
            ""));
        bar->setContentSize(sg::SGSize(textWidth, 70.0f));
        bar->setTag(kAcceptBarTag);
        addNode(bar);
        return;
    }
    const std::string name = contact->getId() != -1 ? contact->getFullName() : std::string("-");
    addNode(createLabel(stepText("Pending Mission for %s", name.c_str()).c_str(), textWidth, -1, kStepTableTitle));
    addNode(createLabel(stepText("This is a pending mission offer from %s and we must visit our contact in order to "
                                 "officially accept the contract. Are we ready to plot course now, captain?",
                                 name.c_str())
                            .c_str(),
                        textWidth, -1, kStepSmallBlue));
    // Both buttons share one callback, and the number they carry tells them apart:
    // onPlotCourseToContact navigates at once when it finds kNavigateMarker and otherwise just
    // plots.
    sg::SGNode* bar = statuscourse::fitCourseBar(createMiniGameBarPair(
        width, this, menu_selector(KVStatusMissionStepList::onPlotCourseToContact),
        menu_selector(KVStatusMissionStepList::onPlotCourseToContact), 1, kNavigateMarker, "btn_text_waypoint",
        "Plot Course", "Prepare a course to this Contact's location", "", "btn_text_navigate", "Plot and Navigate Now",
        "Immediately prepare and execute on a course to this Contact's location", ""));
    bar->setContentSize(sg::SGSize(textWidth, 50.0f));
    addNode(bar);
}

void KVStatusMissionStepList::buildPurposeLine()
{
    CCGGameDb* db = mapHost->getGameDb();
    std::string text;
    std::string icon = "icon_prop_missions.png";
    // A target contact takes precedence over a conflict. A mission with neither gets no purpose
    // line, and neither does one whose conflict cannot be read.
    if (targetContactId > 0) {
        KVEGameContactModel* target = gamedb::readGameContact(*db, targetContactId);
        if (target == nullptr || target->getId() == -1) {
            text = "This mission was given in regards to a Contact who has died.";
        } else {
            KVEGameContactLinkModel* link = gamedb::readGameContactLink(*db, contact->getId(), targetContactId);
            // Support needs a link with a score above 0. A missing link or a score of 0 gives the
            // text about harm. Both texts take the giver, the target, the target's faction and the
            // target's title in that order, so the arguments below fit either one.
            const bool supports = link != nullptr && link->getId() != -1 && link->getLinkScore() > 0;
            text = stepText(supports ? "By completing this mission, we will work on the behalf of %s to support %s of "
                                       "%s. The %s will gain Influence."
                                     : "By completing this mission, we will work on the behalf of %s to inflict harm "
                                       "against %s of %s. The %s will suffer Influence loss.",
                            contact->getFullName().c_str(), target->getFullName().c_str(),
                            factionName(target->getFactionId()), target->getTitle().c_str());
        }
    } else if (mission->getGameConflictId() > 0) {
        KVEGameConflictModel* conflict = gamedb::readGameConflict(*db, mission->getGameConflictId());
        if (conflict == nullptr || conflict->getId() == -1) {
            return;
        }
        const int age = turn() - conflict->getTurnStarted();
        const int own = mission->getFactionId();
        // Picks the side the mission's faction is fighting. With own faction 4 in a conflict
        // between 4 and 7 the result is 7, whichever side 4 is stored on. A faction that is on
        // neither side gives 0.
        const int other = own == conflict->getFactionId()    ? conflict->getFactionId2()
                          : own == conflict->getFactionId2() ? conflict->getFactionId()
                                                             : 0;
        const int type = conflict->getConflictType();
        const std::string ageText = formatDuration(age, true);
        // For types 5 and 6 the text names both factions as supported, so the opponent found above
        // is not used. In either branch an age of 10 turns or more states the duration, while 9
        // turns still counts as just begun.
        if (type == 5 || type == 6) {
            text = age >= 10 ? stepText("By completing this mission, we will support both %s and %s in their %s that "
                                        "has lasted over %s.",
                                        factionName(conflict->getFactionId()), factionName(conflict->getFactionId2()),
                                        conflictName(type), ageText.c_str())
                             : stepText("By completing this mission, we will support both %s and %s in their %s that "
                                        "has just begun.",
                                        factionName(conflict->getFactionId()), factionName(conflict->getFactionId2()),
                                        conflictName(type));
        } else {
            text = age >= 10 ? stepText("By completing this mission, we will assist %s in their %s against %s that has "
                                        "lasted over %s.",
                                        factionName(own), conflictName(type), factionName(other), ageText.c_str())
                             : stepText("By completing this mission, we will assist %s in their %s against %s that has "
                                        "recently begun.",
                                        factionName(own), conflictName(type), factionName(other));
        }
        icon = conflictIcon(type);
    } else {
        return;
    }
    addNode(textBlock(text, textWidth, kStepSmallBlue, 3, icon.c_str()));
}

// Numbers segments as 1, 2, 3 and their steps as 1.1, 1.2 and so on, and works out the jumps for
// each step on the way. It needs the filtered list from readMission and the overdue factor from
// buildHeader.
void KVStatusMissionStepList::buildSteps()
{
    CCGGameDb* db = mapHost->getGameDb();
    addNode(createIconText("Summary", -1, "icon_summary.png", sg::SGPoint(0, 0), 0, 1.0f));
    addNode(textBlock(mission->getMissionDesc(), textWidth, kStepSmallWhite, 3, nullptr));
    KVEMapQuadrantModel* here = mapHost->getCurrentQuadrant();
    const int shipQuadrant = here != nullptr ? here->getId() : -1;
    // The first segment shown in detail is measured from the ship. Later ones are measured from
    // the quadrants of the segment detailed before them, and previousQuadrant stays -1 while there
    // is no second starting point.
    int referenceQuadrant = shipQuadrant;
    int previousQuadrant = -1;
    int n = 1;
    // The number n advances in the loop header, so a segment passed over with continue still uses
    // up its number and later ones keep their place in the mission.
    for (unsigned s = 0; s < segments->count(); ++s, ++n) {
        auto* segment = dynamic_cast<KVEGameMissionSegmentModel*>(segments->objectAtIndex(s));
        if (segment == nullptr) {
            continue;
        }
        int known = 0;
        for (unsigned i = 0; i < steps->count(); ++i) {
            auto* step = static_cast<KVEGameMissionStepModel*>(steps->objectAtIndex(i));
            // The cast relies on readMission having put nothing but step models into this list.
            known += step->getMissionSegmentId() == segment->getId() && step->getCharacterKnows() != 0 ? 1 : 0;
        }
        // A segment without a listed step shows as unknown, with a fixed line in place of its
        // steps. The continue also leaves the starting quadrants untouched, so the next known
        // segment is measured from the last one that was shown in detail.
        if (known == 0) {
            addNode(createLabel(stepText("%d. Unknown", n).c_str(), textWidth, -1, kStepWhite));
            sg::SGNode* block = textBlock(stepText("%d.1. There will be more to do to complete this mission, but the "
                                                   "specifics are currently unknown.",
                                                   n),
                                          textWidth - 40.0f, kStepSmallWhite, 3, nullptr);
            setNodeWidth(block, static_cast<int>(textWidth) + 20);
            addNode(block);
            if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
                addNode(spacer);
            }
            continue;
        }
        const std::string header =
            segment->getCounterMax() > 0
                ? stepText("%d. %s (%d/%d)", n, segment->getSegmentTitle().c_str(), segment->getCounter(),
                           segment->getCounterMax())
                : stepText("%d. %s", n, segment->getSegmentTitle().c_str());
        addNode(createLabel(header.c_str(), textWidth, -1, kStepWhite));
        // These two gather the quadrant of the segment's first step and of its last later step.
        // With a single step lastQuadrant stays -1, which tells the next segment that there is
        // just one place to measure from.
        int firstQuadrant = shipQuadrant;
        int lastQuadrant = -1;
        int largestJumps = 0;
        int k = 1;
        for (unsigned i = 0; i < steps->count(); ++i) {
            auto* step = static_cast<KVEGameMissionStepModel*>(steps->objectAtIndex(i));
            if (step->getMissionSegmentId() != segment->getId()) {
                continue;
            }
            sg::SGNode* title =
                textBlock(stepText("%d.%d. %s", n, k, step->getStepTitle().c_str()), textWidth - 40.0f,
                          kStepSmallWhite, 3, nullptr);
            setNodeWidth(title, static_cast<int>(textWidth) + 20);
            if (sg::SGSprite* banner =
                    sg::SGSprite::createWithSpriteFrameName(factionBannerImage(step->getAgainstFactionId()))) {
                banner->setScale(0.35f);
                banner->setAnchorPoint(sg::SGPoint(0, 0));
                banner->setPosition(sg::SGPoint(textWidth - 28.0f, title->getContentSize().height - 70.0f));
                title->addChild(banner);
                if (hoverLayer != nullptr) {
                    KVECharacterRankModel* rank = mapHost->getCharacterRank(step->getAgainstFactionId());
                    // The hover takes the faction from the rank record when there is one, and
                    // otherwise uses the step's own faction number.
                    hoverLayer->addHover(banner, KVHoverLateBindFaction::create(
                                                     rank != nullptr ? rank->getFactionId() : step->getAgainstFactionId(),
                                                     mapHost));
                }
            }
            addNode(title);

            const int action = step->getMissionActionId();
            if (action == 9 || action == 31) {
                KVEResourcesByResourceModel* resource = gamedb::readResourcesByResource(*db, step->getAltId());
                // The note appears for resources that require a permit; a permit rank of 0 adds no
                // row.
                if (resource != nullptr && resource->getId() != -1 && resource->getPermit() > 0) {
                    addNode(textBlock(stepText("%s have a Legality rating of %d and require a %s Permit (Rank %d) to "
                                               "purchase, unless we can find the resource at an indie world or black "
                                               "market.",
                                               resourceName(resource->getId()), resource->getLegal(),
                                               traderRankTitle(resource->getPermit()), resource->getPermit()),
                                      textWidth - 40.0f, kStepSmallWhite, 3, "icon_contact_permit.png"));
                }
            } else if (action == 703 || action == 705) {
                // The date comes from the turn the mission was created, not the current turn, so
                // the stated limit stays the same however late the panel is opened.
                addNode(textBlock(stepText("All Intel gathered for this mission step must be created after %s. We "
                                           "cannot provide our Contact with old espionage intelligence.",
                                           formatGameDate(mission->getCreatedTurn())),
                                  textWidth - 40.0f, kStepSmallWhite, 3, "icon_contact_intel.png"));
            } else if (action == 704) {
                addNode(textBlock(stepText("All Scientific Intel gathered for this mission step must be created after "
                                           "%s. We cannot provide our Contact with old scientific discoveries.",
                                           formatGameDate(mission->getCreatedTurn())),
                                  textWidth - 40.0f, kStepSmallWhite, 3, "icon_contact_intel_science.png"));
            }

            // A negative answer from the route lookup counts as 0 jumps, which keeps it from
            // lowering the totals or appearing as a negative number.
            const int jumps = std::max(gamedb::readMapRouteJumps(*db, step->getQuadId(), referenceQuadrant), 0);
            KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrant(*db, step->getQuadId());
            const std::string quadrantName =
                quadrant != nullptr && quadrant->getId() != -1 ? quadrant->getName() : std::string("-");
            largestJumps = std::max(largestJumps, jumps);
            std::string suffix;
            // The second distance starts from the last step of the previous detailed segment,
            // since that segment may end in a different quadrant from its first step. If its steps
            // lie in quadrants 4 and 9, and this step is 2 jumps from 4 and 3 from 9, the row
            // reads "2 or 3 Hyperwarp jumps". Equal distances are shown as one number.
            const int other =
                previousQuadrant == -1
                    ? jumps
                    : std::max(gamedb::readMapRouteJumps(*db, step->getQuadId(), previousQuadrant), 0);
            if (other == jumps) {
                suffix = jumps > 1    ? stepText(", %d Hyperwarp jumps to %s", jumps, quadrantName.c_str())
                         : jumps == 1 ? stepText(", %d Hyperwarp jump to %s", 1, quadrantName.c_str())
                                      : std::string(", no Hyperwarp jumps");
            } else {
                suffix = stepText(", %d or %d Hyperwarp jumps to %s", jumps, other, quadrantName.c_str());
            }
            if (k == 1) {
                firstQuadrant = step->getQuadId();
            } else {
                lastQuadrant = step->getQuadId();
            }

            KVEMapZoneModel* zone = gamedb::readMapZone(*db, step->getMapZoneId());
            KVERumorZoneModel* zoneRumor = gamedb::readRumorZoneByZone(*db, step->getMapZoneId());
            // The rumor is shown when the zone exists and the rumor's knowledge value is exactly
            // 1. The planet's rumor below follows the same rule, and it needs the zone first
            // because the zone supplies the planet's id.
            if (zone != nullptr && zone->getId() != -1 && zoneRumor != nullptr && zoneRumor->getId() != -1 &&
                zoneRumor->getCharacterKnows() == 1) {
                addNode(textBlock(stepText("%s: %s", zoneRumorName(zoneRumor->getRumorType()),
                                           zoneRumorText(zoneRumor->getRumorType(), zone->getName())),
                                  textWidth, kStepSmallBlue, 3, "mapmark_rumor.png"));
            }
            if (zone != nullptr && zone->getId() != -1) {
                KVERumorPlanetModel* planetRumor = gamedb::readRumorPlanetByPlanet(*db, zone->getPlanetId());
                KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, zone->getPlanetId());
                if (planetRumor != nullptr && planetRumor->getId() != -1 && planetRumor->getCharacterKnows() == 1 &&
                    planet != nullptr) {
                    addNode(textBlock(stepText("%s: %s", planetRumorName(planetRumor->getRumorType()),
                                               planetRumorText(planetRumor->getRumorType(), planet->getName())),
                                      textWidth, kStepSmallBlue, 3, "mapmark_rumor.png"));
                }
            }

            std::string pay;
            // The amount is scaled by the overdue factor, so it agrees with the percentage in the
            // header. Without a payment the mission type decides the words: 1000 reads as
            // deferred, 1001 as no payment. The suffix brings its own leading comma.
            if (step->getPayment() > 0) {
                pay = stepText("Pays %s%s",
                               formatMoney(KVEGameMissionModel::scaledPayment(step->getPayment(), overdueFactor)),
                               suffix.c_str());
            } else if (mission->getMissionType() > 1000) {
                pay = stepText("No Payment%s", suffix.c_str());
            } else {
                pay = stepText("Payment Deferred%s", suffix.c_str());
            }
            addNode(textBlock(pay, textWidth, kStepYellow, 4, nullptr));

            // Steps with the value 2 get course buttons. plotCourseToStep and
            // plotAndNavigateToStep test the same value again, so the condition has to change in
            // all three places. Other steps get a blank label instead.
            if (step->getCharacterKnows() == 2) {
                // Each row's buttons carry the step's place among every
                // listed step, so a later segment's row plots its own step.
                const int place = static_cast<int>(i) + 1;
                // Keeps the index of the first step that has buttons; later ones do not replace
                // it. Unlike the buttons' numbers it counts from 0.
                if (firstActiveStepIndex == -1) {
                    firstActiveStepIndex = static_cast<int>(i);
                }
                sg::SGNode* bar = statuscourse::fitCourseBar(createMiniGameBarPair(
                    static_cast<int>(textWidth), this, menu_selector(KVStatusMissionStepList::onPlotCourseToStep),
                    menu_selector(KVStatusMissionStepList::onPlotAndNavigateToStep), place, place,
                    "btn_text_waypoint", "Plot Course", "Prepare a course to this mission location", "",
                    "btn_text_navigate", "Plot and Navigate Now",
                    "Immediately prepare and execute on a course to this mission location", ""));
                bar->setContentSize(sg::SGSize(textWidth, 70.0f));
                addNode(bar);
            } else {
                addNode(createBodyLabel(" ", -1));
            }
            ++k;
        }
        // The next segment measures from here. This must wait until the step loop is done, as all
        // steps of one segment share the same starting points.
        referenceQuadrant = firstQuadrant;
        previousQuadrant = lastQuadrant;
        // Adds the farthest step of each segment, not the sum of its steps. Segments whose steps
        // lie 1 and 3 jumps away and then 2 jumps away add 3 + 2 = 5. The alternative distance
        // from the previous segment's last step is not included.
        jumpEstimate += largestJumps;
    }
}

// ---- Actions ----

void KVStatusMissionStepList::notice(const std::string& text)
{
    for (sg::SGNode* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* layer = dynamic_cast<KVLayer*>(node)) {
            layer->showNotice(text);
            return;
        }
    }
    if (offerScreen != nullptr) {
        offerScreen->showNotice(text);
        return;
    }
    sg::SGLog("Mission panel: %s", text.c_str());
}

void KVStatusMissionStepList::onAcceptMissionOffer(sg::SGObject*)
{
    // A court mission is not accepted here. The question goes to the offer screen, and the answer
    // returns through modalBoxAnswered, where the box id tells whether a waypoint was wanted as
    // well.
    if (isCourtMission(mission->getMissionType())) {
        if (offerScreen != nullptr) {
            offerScreen->showModalBox(kAcceptBox, {"btn_yes", "btn_no", ""}, kCourtTitle,
                                      courtBody(mission->getMissionType()),
                                      "Once loyalty is shown to one Rado, we will not be able to go back.", offerScreen);
        }
        return;
    }
    accept(false);
}

void KVStatusMissionStepList::onAcceptMissionOfferAndSetWaypoint(sg::SGObject*)
{
    if (isCourtMission(mission->getMissionType())) {
        if (offerScreen != nullptr) {
            offerScreen->showModalBox(kAcceptWaypointBox, {"btn_yes", "btn_no", ""}, kCourtTitle,
                                      courtBody(mission->getMissionType()),
                                      "Once loyalty is shown to one Rado, we will not be able to go back.", offerScreen);
        }
        return;
    }
    accept(true);
}

// Returns true when the offer was refused and the box should stay open. Answer 1 is the first
// button, yes; other answers and unknown box ids change nothing and return false.
bool KVStatusMissionStepList::modalBoxAnswered(int boxId, int answer)
{
    if (answer != 1 || offerScreen == nullptr) {
        return false;
    }
    // After a refusal the court's box stays to be answered again.
    if (boxId == kAcceptBox) {
        return accept(false);
    }
    if (boxId == kAcceptWaypointBox) {
        return accept(true);
    }
    return false;
}

// Returns true when the mission is still an open offer afterwards, or can no longer be read. The
// return value therefore reports a refusal, not a success.
bool KVStatusMissionStepList::accept(bool waypoint)
{
    if (offerScreen == nullptr || mission->getId() == -1) {
        return false;
    }
    auto* first = steps->count() > 0 ? static_cast<KVEGameMissionStepModel*>(steps->objectAtIndex(0)) : nullptr;
    // A waypoint is possible when the first listed step has the value -2. Otherwise the accept
    // goes ahead without one and no notice is given. A failed route shows its notice but does not
    // stop the accept either.
    const bool revealed = first != nullptr && first->getCharacterKnows() == -2;
    const int quadrant = revealed ? first->getQuadId() : 0;
    const int world = revealed ? first->getWorldId() : 0;
    // The waypoint is set first, so it stays when the screen refuses the
    // accept.
    if (waypoint && revealed && statuscourse::plot(mapHost, quadrant, world, false) < 0) {
        offerScreen->showNotice(statuscourse::kNoRoute);
    }
    // A successful accept removes this panel from the offer screen.
    retain();
    // The offer screen does the accepting and may drop its reference to this panel while doing so.
    // The retain above keeps the object alive, since mapHost and mission are still read below.
    offerScreen->screenHook(kAcceptCode, 0);
    // The mission held by the panel was read before the attempt, so the row is read again from the
    // save to see whether its accept state has moved on from 1.
    KVEGameMissionModel* now = gamedb::readGameMission(*mapHost->getGameDb(), mission->getId());
    const bool refused = now == nullptr || now->getId() == -1 || now->getAcceptState() == 1;
    // This may destroy the panel, so nothing after it may touch a member. The result is already in
    // a local variable for that reason.
    release();
    return refused;
}

// Undoes the offset of 1 given to the step buttons: a button carrying 5 leads to index 4. A sender
// that is no menu item, or carries no number, gives -1, which the range tests in the plotting
// methods turn away.
int KVStatusMissionStepList::stepIndexOf(sg::SGObject* sender) const
{
    auto* item = dynamic_cast<sg::SGMenuItem*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    return value != nullptr ? value->getValue() - 1 : -1;
}

void KVStatusMissionStepList::onPlotCourseToContact(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* marker = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    const bool navigate = marker != nullptr && marker->getValue() == kNavigateMarker;
    // The placeholder contact has no place to go to, so the click ends here without a notice.
    if (contact->getId() == -1) {
        return;
    }
    const int n = statuscourse::plot(mapHost, contact->getQuadId(), contact->getWorldId(), navigate);
    if (n < 0) {
        notice(statuscourse::kNoRoute);
        return;
    }
    if (navigate && n == statuscourse::kAlreadyThere) {
        notice(statuscourse::kAlreadyThereText);
        return;
    }
    // The plotted count is one more than the jumps: 3 means 2 jumps, and 1 means the contact lies
    // in the ship's own quadrant.
    const int jumps = n - 1;
    // Within the quadrant the notice gives the straight-line distance between tiles. A ship at (3,
    // 4) and a world at (6, 8) are 5.00 apart. The world is found by way of the contact's zone and
    // then its planet; if a link in that chain is missing, the distance stays 0.
    if (jumps == 0) {
        CCGGameDb* db = mapHost->getGameDb();
        float distance = 0.0f;
        KVEMapZoneModel* zone = gamedb::readMapZone(*db, contact->getMapZoneId());
        KVEMapPlanetModel* planet =
            zone != nullptr && zone->getId() != -1 ? gamedb::readMapPlanetById(*db, zone->getPlanetId()) : nullptr;
        KVERegionMapWorldModel* world =
            planet != nullptr && planet->getId() != -1
                ? gamedb::readRegionMapWorld(*db, planet->getRegionId(), planet->getWorldId())
                : nullptr;
        KVMapShipSprite* figure = mapHost->getShipFigure();
        if (world != nullptr && world->getId() != -1 && figure != nullptr) {
            const float dx = static_cast<float>(world->getTileX() - figure->getTileX());
            const float dy = static_cast<float>(world->getTileY() - figure->getTileY());
            distance = std::sqrt(dx * dx + dy * dy);
        }
        notice(stepText("Plotted route within Quadrant to Contact (%.02f AU)", static_cast<double>(distance)));
    } else if (jumps == 1) {
        notice("Plotted route to Contact 1 Jump Away");
    } else {
        notice(stepText("Plotted route to Contact %d Jumps Away", jumps));
    }
    if (navigate) {
        statuscourse::returnToMap(this, overlayDelegate, hostKind);
    }
}

void KVStatusMissionStepList::onPlotCourseToStep(sg::SGObject* sender) { plotCourseToStep(stepIndexOf(sender)); }

void KVStatusMissionStepList::onPlotAndNavigateToStep(sg::SGObject* sender)
{
    plotAndNavigateToStep(stepIndexOf(sender));
}

void KVStatusMissionStepList::plotCourseToStep(int index)
{
    // Covers the -1 that stepIndexOf gives for a sender without a number. The value 2 is then
    // tested on the step itself, so a caller passing an index directly is held to the same rule as
    // the buttons.
    if (index < 0 || index >= static_cast<int>(steps->count())) {
        return;
    }
    auto* step = static_cast<KVEGameMissionStepModel*>(steps->objectAtIndex(static_cast<unsigned>(index)));
    if (step->getCharacterKnows() != 2) {
        return;
    }
    CCGGameDb* db = mapHost->getGameDb();
    KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrant(*db, step->getQuadId());
    const int regionId = quadrant != nullptr ? quadrant->getRegionId() : -1;
    const int n = statuscourse::plot(mapHost, step->getQuadId(), step->getWorldId(), false);
    if (n < 0) {
        notice(statuscourse::kNoRoute);
        return;
    }
    // Over the region map or on the offers screen, a local target is centred on its world and a
    // distant one is just announced: a count of 4 reads as 3 jumps away. Other hosts move the
    // overlay to the step's quadrant instead.
    if (hostKind == statuscourse::kOverRegionMap || hostKind == statuscourse::kOnOffers) {
        if (n > 1) {
            notice(formatText("Plotted Route to System %d Jumps Away", n - 1));
        } else {
            statuscourse::centreOnWorld(mapHost, overlayDelegate, regionId, step->getWorldId());
            notice("Plotted Route within Quadrant to local System");
        }
        return;
    }
    statuscourse::focusQuadrant(overlayDelegate, step->getQuadId());
    notice(formatText("%d Jump Hyperwarp Course Plotted.", n - 1));
}

// Differs from plotCourseToStep in asking plot to set off at once. Success therefore leads back to
// the map without a notice, while a missing route or a ship already at the target leaves the panel
// open with a message.
void KVStatusMissionStepList::plotAndNavigateToStep(int index)
{
    if (index < 0 || index >= static_cast<int>(steps->count())) {
        return;
    }
    auto* step = static_cast<KVEGameMissionStepModel*>(steps->objectAtIndex(static_cast<unsigned>(index)));
    if (step->getCharacterKnows() != 2) {
        return;
    }
    const int n = statuscourse::plot(mapHost, step->getQuadId(), step->getWorldId(), true);
    if (n < 0) {
        notice(statuscourse::kNoRoute);
        return;
    }
    if (n == statuscourse::kAlreadyThere) {
        notice(statuscourse::kAlreadyThereText);
        return;
    }
    statuscourse::returnToMap(this, overlayDelegate, hostKind);
}
