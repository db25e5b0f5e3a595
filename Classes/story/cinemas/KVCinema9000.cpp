/*
 * Opens the story of the overrun quadrant with one of two conversations. buildScript runs the
 * quadrant's defence first, because the lines take the names of zone, planet and quadrant from it,
 * and then a saved state chooses between beacon and patrol. Both conversations only read the
 * defence and queue text, ending on a heading that points to the mission list or warns of the
 * journey. stageScene needs just the quadrant's name for its title, which it looks up for itself.
 */
#include "story/cinemas/KVCinema9000.h"

#include <cstdio>

#include "db/gamedb/Quadrants.h"
#include "host/KVRegionMap.h"
#include "particles/SGParticleSystemQuad.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/story/KVEGameStateModel.h"
#include "rules/KVFactionTexts.h"
#include "story/cinemas/KVQuadrantDefence.h"

using sg::SGPoint;

namespace {

constexpr const char* kPatrolPortrait9000 = "dialogs/contact_68.jpg";
constexpr const char* kPatrolName9000 = "Captain Pike";

// Fills at most two %s places. With one place the second string is passed but ignored, so short
// patterns can leave it out. Text beyond 511 characters is cut off, not written past the buffer.
std::string format9000(const char* pattern, const std::string& a, const std::string& b = std::string())
{
    char text[512];
    std::snprintf(text, sizeof text, pattern, a.c_str(), b.c_str());
    return text;
}

}  // namespace

KVNumberedCinema::References KVCinema9000::references()
{
    // An entry is known by its name and id together: 55 stands under both Contact and ContactTrait
    // and means two different entries.
    return {{"Block2", 9035},          {"Block2", 9036},         {"Block2", 9057},       {"Block2", 9065},
            {"Block2", 9058},          {"Block2", 9059},         {"Contact", 79},        {"Contact", 55},
            {"QuestLog2", 9001},       {"QuestLog2", 9002},      {"QuestLog2", 9003},    {"ContactTrait", 55},
            {"ContactTrait", 35},      {"ContactTrait", 23},     {"ContactTrait", 1},    {"ContactTrait", 19},
            {"ContactTrait", 15},      {"ContactTrait", 60},     {"ContactTrait", 20},   {"ContactTrait", 42},
            {"ContactTrait", 3}};
}

// Counts a year for each 520 turns on top of 185, then moves up to the next ten. Both divisions
// drop the remainder. Turn 0 gives 185 and so 190; turn 2599 gives 189, still 190; turn 2600 gives
// 190 and so 200, since a full ten also moves up.
int KVCinema9000::yearsSinceLastWar(int turn)
{
    const int years = turn / 520 + 185;
    return (years / 10 + 1) * 10;
}

KVCinema9000::~KVCinema9000() { dropTextures({"tiles/Spacebox_0.jpg", "tiles/Spacebox_1.jpg", "dialogs/cinema_strike.png"}); }

// Keeps the patrol's portrait and name together on each of its lines, as the captain behind them
// is not one of the numbered speakers.
void KVCinema9000::patrolSays(const std::string& text) { queueImageLine(text, kPatrolPortrait9000, kPatrolName9000); }

void KVCinema9000::buildScript()
{
    addSpaceBackdrop();
    // The starfield is decoration: if no particle system is obtained, the scene goes on without
    // it.
    if (sg::SGNode* stars = obtainParticle("peffs/peff_kickstarter_starfield.plist", 5.0f)) {
        stars->setPosition(SGPoint(static_cast<float>(layerWidth / 2), static_cast<float>(layerHeight / 2)));
        addChild(stars, 10);
    }
    KVRegionMap* map = getRegionMap();
    // The defence is a local object that lives only for this call, so the queue methods copy the
    // names they need into strings. Without a region map it is given no turn processor.
    KVQuadrantDefence defence(*getGameDb(), currentTurn(), map != nullptr ? map->getTurnProcessor() : nullptr);
    // Has to come before both branches, which read the zone, planet and quadrant from the defence.
    defence.run();
    if (hasState(kDebrisState)) {
        queueBeacon(defence);
    } else {
        queuePatrol(defence);
    }
}

void KVCinema9000::queueBeacon(const KVQuadrantDefence& defence)
{
    const std::string zone = defence.zone()->getName();
    const std::string planet = defence.planet()->getName();
    queueText("We are clear of the debris field.", kCrew);
    queueText("Not safe yet: void disturbances and radiation on every side.", kCrew);
    queueText("The brood is here in force. The whole quadrant is a risk.", kCaptain);
    queueText("Travel through this void will be more dangerous than usual.", kCaptain, kHeading);
    queueText("A broadcast, from an old routing beacon near the gate. The xeno ignore it.", kCrew);
    queueText("Let us hear it.", kCaptain);
    queueText("A warning: the xeno hold the shipping lanes. It gives the defenders' coordinates.", kCrew);
    queueText(format9000("Fleet Commander Tarquin Halvane leads the resistance from %s.", planet), kCrew);
    // The arguments follow the pattern's order, zone first and planet second. Swapping them would
    // still compile and would send the reader to the wrong names.
    queueText(format9000("To help hold the xeno back, we must visit the fleet commander at %s on %s.", zone, planet),
              kCaptain, kHeading);
    queueText(format9000("A new objective to meet the fleet commander at %s is in the mission list.", zone), kCaptain,
              kHeading);
    queueText(format9000("Whatever comes next, every day in %s risks another xeno.", defence.quadrant()->getName()),
              kCaptain, kHeading);
}

void KVCinema9000::queuePatrol(const KVQuadrantDefence& defence)
{
    const std::string quadrant = defence.quadrant()->getName();
    const std::string zone = defence.zone()->getName();
    const std::string planet = defence.planet()->getName();
    const std::string faction = factionShortName(defence.quadrant()->getFactionId());
    // The number is turned into text first because format9000 takes only strings. Sixteen
    // characters hold the longest int, which needs eleven and the closing zero.
    char years[16];
    std::snprintf(years, sizeof years, "%d", yearsSinceLastWar(currentTurn()));
    queueText("Careful, a debris field all around the gate.", kCrew);
    queueText("The xeno's void-sign is everywhere.", kCaptain);
    queueText("A ship on the scanners, incoming!", kCrew);
    queueText("It is human.", kCrew);
    patrolSays(format9000("Welcome to %s, captain.", quadrant));
    patrolSays("Raising your weapons is wise, but not needed yet.");
    queueText("Well met, Captain Pike. Do you patrol out here?", kCaptain);
    patrolSays("Hard to hold this far out. The fleet commander keeps the gates open first.");
    queueText("Is it that bad already?", kCrew);
    patrolSays("The xeno came from nowhere and are everywhere. No one living has seen their like.");
    patrolSays("Perhaps the old crusading orders once did.");
    queueText("Saint Arvel fought the brood, long ago.", kCaptain);
    patrolSays(format9000("It has been more than %s years since the last war against the brood.", years));
    queueText("Was their leader not killed, and the brood wiped out?", kCrew);
    queueText("How could they return?", kCrew);
    patrolSays("Nothing explains the xeno. Yet here they are.");
    // The choice of commander changes the name and also the talk: for the old friend, extra lines
    // are queued that tell on which planet he is.
    if (defence.oldFriend()) {
        patrolSays("I hope you come as reinforcements. Fleet Commander Aurel Vantessa needs every ship.");
        queueText("Aurel Vantessa?", kCaptain);
        patrolSays("The house sent its best. The commander is the high prince's son.");
        patrolSays("Do you know him?");
        queueText("An old friend. Long ago.", kCaptain);
        patrolSays(format9000("He will welcome you on %s. We need friends.", planet));
    } else {
        patrolSays("I hope you come as reinforcements. Fleet Commander Tarquin Halvane needs every ship.");
        queueText("Tarquin Halvane?", kCaptain);
        patrolSays("The house sent its best. The commander is the high prince's son.");
    }
    // If the quadrant already belongs to the defending house, there is no foreign ruler to have
    // hired its navy, so the two lines about the bargain are replaced by one about the house's own
    // fortune.
    if (defence.quadrant()->getFactionId() == kDefendingHouse) {
        queueText("The house has gathered a fortune for its navy.", kCrew);
    } else {
        queueText(format9000("How did you come to defend %s space?", faction), kCrew);
        patrolSays(format9000("The princes of %s knew a lost battle when they saw one, and hired our navy for a fortune "
                          "to defend %s.",
                          faction, quadrant));
    }
    patrolSays(format9000("Whoever will fight for a share of that fortune: the fleet command gathers at %s.", zone));
    // Independent of the choices above, so the coalition's line can follow either commander and
    // either owner.
    if (defence.coalition()) {
        patrolSays("The coalition fleet is here too, but too weak. It had to call in the house.");
    }
    queueText(format9000("A story objective to join the defence of %s is in the mission list.", quadrant), kCaptain,
              kHeading);
}

void KVCinema9000::stageScene()
{
    if (!enterSingleBeat()) {
        return;
    }
    // Looked up again through the region kept in state 9011, because the defence that knew the
    // quadrant ended with buildScript.
    KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrantByRegion(*getGameDb(), readState(9011)->getStateStatus());
    typeTitle(format9000("%s Quadrant", quadrant->getName()), 0, 0.0);
    showFirstLineAfter(kFirstLineDelay);
}
