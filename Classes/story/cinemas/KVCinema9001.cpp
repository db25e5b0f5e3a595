/*
 * Closes the war with a victory speech and settles its rewards. buildScript does both: it reads
 * how the war was won, counts the score, writes the logs and raises the standings, and only then
 * queues the lines, so the rewards do not wait for the talk to be read. Three outcomes run through
 * it: led by the crew, won another way with some part played, and won by others. stageScene adds
 * just the title and starts the queue.
 */
#include "story/cinemas/KVCinema9001.h"

#include <cstdio>
#include <string>

#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"

namespace {

// Works on patterns with one or two %s places; a spare second string is ignored. The result is cut
// at 639 characters, which leaves room for the long log entries.
std::string fill9001(const char* pattern, const std::string& a, const std::string& b = std::string())
{
    char text[640];
    std::snprintf(text, sizeof text, pattern, a.c_str(), b.c_str());
    return text;
}

}  // namespace

void KVCinema9001::buildScript()
{
    CCGGameDb* db = getGameDb();
    const bool hero = hasState(kHeroState);
    // The two states give three outcomes. Only the led state: won and ledByUs are both true. The
    // other state, with or without the led one: won is true and ledByUs false. Neither: both are
    // false. ledByUs therefore implies won.
    const bool won = hasState(kWonOtherwiseState) || hasState(kLedState);
    const bool ledByUs = hasState(kLedState) && !hasState(kWonOtherwiseState);
    const bool coalition = hasState(99);
    // Stricter than the reward further down: a war won another way raises standings but counts no
    // score.
    if (ledByUs) {
        countScore(kScoreType);
    }
    KVEMapZoneModel* zone = gamedb::readMapZone(*db, readState(kZoneState)->getStateStatus());
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, zone->getPlanetId());
    // An id of -1 marks a zone that was not found. The scene then plays in front of plain space,
    // as there is no zone picture to ask for.
    if (zone->getId() != -1) {
        addFittedSprite(getContentSize(), this, -1, zone->getZoneImagePath(planet));
    } else {
        addSpaceBackdrop();
    }
    KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrantByRegion(*db, readState(kRegionState)->getStateStatus());

    std::string announcerPortrait = "dialogs/contact_6000.jpg";
    std::string announcer = "Arbiter Tamsyrel";
    // Checked in the same order as in KVCinema8000, so the same leader speaks in both cinemas if
    // both states are set. Portrait and name must change together.
    if (hasState(10011)) {
        announcerPortrait = "dialogs/contact_10011.jpg";
        announcer = "Coalition Leader Veyra Osk";
    } else if (hasState(10012)) {
        announcerPortrait = "dialogs/contact_10010.jpg";
        announcer = "Coalition Leader Dalen Marrow";
    }
    // Either state is enough for the second admiral. The one flag drives both portrait and name,
    // so the two cannot disagree.
    const bool secondAdmiral = hasState(9026) || hasState(9024);
    const std::string admiralPortrait = secondAdmiral ? "dialogs/contact_9025.jpg" : "dialogs/contact_9026.jpg";
    const std::string admiral = secondAdmiral ? "Fleet Commander Aurel Vantessa" : "Fleet Commander Tarquin Halvane";
    // Starts with a blank and the word \"and\", so it can follow \"the Dazed fleet\" directly and
    // leaves no gap in the sentence if it is empty.
    const std::string fleet = coalition ? " and the United Coalition Fleet" : "";

    // Written for all three outcomes, even if the crew took no part. The two patterns name admiral
    // and fleet in opposite order, so their arguments are swapped as well; keep each pair in step
    // with its text.
    writeSystemLog(ledByUs ? fill9001("With our ship and crew dedicated to the cause, we helped %s lead the Dazed fleet%s "
                                  "to the defeat of the duvori brood. While the damage dealt by the xeno may echo for "
                                  "a long time, the era of duvori has ended.",
                                  admiral, fleet)
                           : fill9001("Leaning on the strength of the Dazed fleet%s, %s orchestrated the defeat of the "
                                  "duvori brood. While the damage dealt by the xeno may echo for a long time, the era "
                                  "of duvori has ended.",
                                  fleet, admiral),
                   8, -1);

    KVRegionMap* map = getRegionMap();
    // Standings live on the map, so without one none are raised, though the speech goes on. Both
    // kinds of victory are rewarded, and ledByUs is passed on to tell them apart.
    if (won && map != nullptr) {
        for (int faction = 1; faction <= kLastFaction; ++faction) {
            if (faction == kFactionWithoutStanding) {
                continue;
            }
            KVECharacterRankModel* rank = map->getCharacterRank(faction);
            // A faction without a rank is noted in the debug log and skipped, so that one gap does
            // not keep the factions after it from their gain.
            if (rank == nullptr) {
                sg::SGLog("Faction %d has no standing to raise", faction);
                continue;
            }
            // The gain depends on the present standing and on whether the faction owns the
            // quadrant. The random source is handed in as a function, so repGain does not have to
            // call randomBelow itself.
            const int gain = repGain(ledByUs, rank->getRep(), faction == quadrant->getFactionId(),
                                     [](int n) { return randomBelow(n); });
            // The order matters: the rank in memory is raised first, as the update stores that
            // object. The log entry then gives the gain, not the new total.
            rank->setRep(rank->getRep() + gain);
            gamedb::updateCharacterRank(*db, rank);
            char entry[160];
            std::snprintf(entry, sizeof entry, "For our part in battling the duvori, we have gained %d Rep with %s.",
                          gain, factionShortName(faction));
            writeCaptainsLog(entry, 10, currentRegionId());
        }
    }

    KVMapShipSprite* ship = map != nullptr ? map->getShipFigure() : nullptr;
    // The fallback is worded to fit into the lines below: with no ship or no captain, the crew's
    // cheer becomes \"For our captain!\".
    const std::string captain =
        ship != nullptr && ship->getCaptain() != nullptr ? ship->getCaptain()->getDisplayName() : std::string("our captain");
    // Both helpers hold references to the strings above. That works because they are called only
    // inside this method, while those strings still exist.
    auto announces = [&](const std::string& text) { queueImageLine(text, announcerPortrait, announcer); };
    auto admiralSays = [&](const std::string& text) { queueImageLine(text, admiralPortrait, admiral); };

    announces(fill9001("Citizens of %s! Citizens of %s! Galactic citizens!", zone->getName(),
                   factionShortName(zone->getFactionId())));
    announces("You have stood at the centre of a storm that threatened the whole galaxy.");
    announces("A storm not seen since the days of Saint Arvel, founder of the Templar order.");
    announces(ledByUs ? "You weathered it shoulder to shoulder with the trader captains." : "And you have weathered it.");
    // The coalition is tested first, so its fleet is named even if the traders took part. The
    // traders are named only in a victory without it, and the last text serves a crew that stayed
    // out.
    admiralSays(coalition ? "The Dazed fleet, with the United Coalition Fleet, has defeated the xeno."
                : won    ? "The Dazed fleet, with the traders and the other willing factions, has defeated the xeno."
                         : "The Dazed fleet, with the other willing factions, has defeated the xeno.");
    admiralSays(fill9001("Victory has its cost and we have paid dearly to defend %s and the Alzean Core.",
                     quadrant->getName()));
    if (ledByUs) {
        admiralSays("The cost was steepest for the Templar order, and for the traders who died beside it.");
        // The hero state matters only inside a ledByUs branch. A hero whose victory was won
        // another way hears none of these lines.
        admiralSays(hero ? fill9001("But we look to our heroes and the Templars who cut our path through this storm - like "
                                "this hero, %s who stands beside me.",
                                captain)
                         : "But we look to our heroes and the Templars who cut our path through this storm.");
        admiralSays("History will remember this struggle, and that we were victorious.");
    }
    if (coalition) {
        announces("The coalition fleet must be rebuilt, and expanded against future incursions.");
    }
    queueText("...", kCaptain);
    if (ledByUs) {
        // A hero recalls the celebrations in the zone, the others the admiral's announcement. Each
        // pattern has one place, filled by a different name.
        queueText(hero ? fill9001("The celebrations in the spice hall and starport of %s hid the bloody cost of victory.",
                              zone->getName())
                       : fill9001("%s's announcement and the parades were syndicated across the galaxy, hiding the cost.",
                              admiral),
                  kCaptain);
        queueText("We are veterans now, of one of the greatest wars of our time.", kCaptain);
        // State 9071 brings both this line and the next, while 9072 brings this one alone. With
        // neither set, the stand against the brood's leader is left out.
        if (hasState(9072) || hasState(9071)) {
            queueText("We alone stood with the Templar captain against the brood's leader.", kCaptain);
        }
        if (hasState(9071)) {
            queueText("Both the Templar and the xeno monstrosity died in the fire of the void engine.", kCaptain);
        }
        queueText("Remember those who gave their lives. The Prophet among them.", kCaptain);
        // A further ending with a state of its own, tested after the line on the fallen so that
        // the captain is remembered among them.
        if (hasState(9074)) {
            queueText("Remember the Templar captain, who took the brood's leader with him into a void engine.",
                      kCaptain);
        }
        queueText("Like Saint Arvel two centuries ago, we helped break the brood.", kCaptain);
        queueText("We cannot fool ourselves that they are destroyed.", kCaptain);
        queueText("They will come again. Perhaps in two centuries.", kCaptain);
        queueText("Perhaps we will still be sailing to meet them.", kCaptain);
        queueText(fill9001("For %s!", quadrant->getName()), kCrew);
        queueText("For Saint Arvel!", kCrew);
        queueText(fill9001("For %s!", captain), kCrew);
        queueText("The era of the duvori brood has come to an end.", kCaptain, kHeading);
        queueText("For our seminal role in fighting the duvori, we have gained a major Reputation boost with every "
                  "faction, even those who considered us an enemy. Consult our Captain's Log for details.",
                  kCaptain, kHeading);
        queueText("It is a time to rebuild and heal the wounds left by the xeno.", kCaptain, kHeading);
        // Ends the script for a crew that led. What follows is for the other two outcomes, and
        // without this return both endings would be told one after the other.
        return;
    }
    queueText("The announcement and the parades were syndicated across the galaxy, in every starport and spice hall.",
              kCaptain);
    queueText("An impressive display, and by most reports the swarm is broken, but...", kCaptain);
    queueText("Over the spice plate they say the xeno are still sighted in the quadrants.", kCrew);
    queueText("Or that they only retreated to their spores for another two hundred years.", kCrew);
    queueText("Some whisper that not even Saint Arvel could kill them.", kCaptain);
    queueText("But it seems mostly true, and that is good enough for now.", kCaptain);
    queueText("The era of the duvori brood has come to an end.", kCaptain, kHeading);
    // Here won can only mean that the war was won another way, since the led outcome has returned.
    // The text about a minor gain belongs to the standings raised above with ledByUs false; a crew
    // that took no part got none and reads the other line.
    queueText(won ? "For our part in fighting the duvori have gained a minor Reputation boost with every faction, even "
                    "those who considered us an enemy. Consult our Captain's Log for details."
                  : "Thankfully, others rose to the call to stop the swarm in its infancy.",
              kCaptain, kHeading);
    queueText("It is a time to rebuild and heal the wounds left by the xeno.", kCaptain, kHeading);
}

void KVCinema9001::stageScene()
{
    // Leaves before anything is read or shown if the beat is not to be staged.
    if (!enterSingleBeat()) {
        return;
    }
    // Reads the quadrant from the same region state as buildScript, so the title and the speech
    // name the same place.
    KVEMapQuadrantModel* quadrant =
        gamedb::readMapQuadrantByRegion(*getGameDb(), readState(kRegionState)->getStateStatus());
    // The word after the name and the closing zero take 10 of the 160 characters. A quadrant name
    // longer than 150 would be cut, and the rest of the title lost with it.
    char title[160];
    std::snprintf(title, sizeof title, "%s Quadrant", quadrant->getName().c_str());
    typeTitle(title, 0, 0.0);
    showFirstLineAfter(kFirstLineDelay);
}
