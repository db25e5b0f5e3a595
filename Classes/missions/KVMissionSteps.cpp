// Segments and steps of a mission, their payments, the deadline and the
// mission's scale.
#include "missions/KVMissionFactory.h"

#include <algorithm>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "director/SGLog.h"
#include "missions/KVMissionText.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameStateModel.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnStoryHost.h"

// Starts a new segment, which the following addStep calls fill. The row is inserted before
// m_currentSegmentId changes because the id comes from the insert. The pool check stands between
// the two, while m_currentSegmentId still names the segment just ended.
void KVMissionFactory::addSegment(int segmentTypeId, int counterMax, const std::string& title, const std::string& desc)
{
    KVEGameMissionSegmentModel* segment = KVEGameMissionSegmentModel::create();
    segment->setMissionId(m_mission->getId());
    segment->setSegmentTypeId(segmentTypeId);
    segment->setSegmentTitle(title);
    segment->setSegmentDesc(desc);
    segment->setCounterMax(counterMax);
    segment->setCounter(0);
    setSegment(segment);
    segment->setId(gamedb::insertGameMissionSegment(*getGameDb(), segment));
    // Pooled pay that the segment just ended did not carry is dropped.
    if (m_currentSegmentId != m_poolSegmentId && m_pooledPayment > 0) {
        // Pay withheld in segment A survives the start of B, whose steps pick it up in
        // computeStepPayment, and is cleared when C starts, unless B withheld pay as well.
        // Updating m_currentSegmentId before this check would drop the pool before B could use it.
        m_pooledPayment = 0;
        m_poolSegmentId = -1;
    }
    m_currentSegmentId = segment->getId();
    // Lets the first step of the new segment add to m_routeLength, once per segment.
    m_segmentStepCounted = false;
    // Types 2, 4 and 6 add one each time, while 3, 5 and 7 only make sure the count is at least 1.
    // Two segments of type 2 need 2 packages; a type 2 followed by a type 3 still needs 1.
    switch (segmentTypeId) {
    case 2:
        m_mission->setRequiresPackage(m_mission->getRequiresPackage() + 1);
        break;
    case 3:
        m_mission->setRequiresPackage(std::max(m_mission->getRequiresPackage(), 1));
        break;
    case 4:
        m_mission->setRequiresPrisoner(m_mission->getRequiresPrisoner() + 1);
        break;
    case 5:
        m_mission->setRequiresPrisoner(std::max(m_mission->getRequiresPrisoner(), 1));
        break;
    case 6:
        m_mission->setRequiresGuest(m_mission->getRequiresGuest() + 1);
        break;
    case 7:
        m_mission->setRequiresGuest(std::max(m_mission->getRequiresGuest(), 1));
        break;
    default:
        break;
    }
}

// Changes the count of a segment that addSegment has already stored, so the row is written again.
// addStep reads this count for the route length, so a count set after the segment's first step
// leaves m_routeLength as it was.
void KVMissionFactory::countSegment(int counterMax)
{
    m_segment->setCounterMax(counterMax);
    m_segment->setCounter(0);
    gamedb::updateGameMissionSegment(*getGameDb(), m_segment);
}

// Works on the current step and saves it again, since addStep has already inserted its row.
void KVMissionFactory::setStepAltCount(int altCount)
{
    m_step->setAltCount(altCount);
    gamedb::updateGameMissionStep(*getGameDb(), m_step);
}

void KVMissionFactory::describeMission(const std::string& format, const std::vector<std::string>& values)
{
    m_mission->setMissionDesc(fillMissionText(format, values));
}

// Adds a step at the route's last zone to the current segment. Call addSegment and put a zone on
// the route first, or it logs, writes nothing and returns false. Pay is settled before the insert,
// so the stored row holds the amount left after withholding.
bool KVMissionFactory::addStep(int missionActionId, int knows, bool withheld, int againstFaction,
                               const std::string& title, const std::string& desc)
{
    if (m_segment == nullptr || m_routeZones == nullptr || m_routeZones->count() == 0) {
        sg::SGLog("Mission step %d skipped: no segment or no zone on the route yet", missionActionId);
        return false;
    }
    KVEMapZoneModel* last = lastRouteZone();
    const unsigned int count = m_routeZones->count();
    // With a single zone on the route, the leg is measured from the start zone.
    KVEMapZoneModel* previous =
        count >= 2 ? static_cast<KVEMapZoneModel*>(m_routeZones->objectAtIndex(count - 2)) : startZone();

    KVEGameMissionStepModel* step = KVEGameMissionStepModel::create();
    step->setMissionId(m_mission->getId());
    step->setMissionSegmentId(m_segment->getId());
    step->setForContactId(m_mission->getContactId());
    step->setAgainstContactId(m_againstContactId);
    step->setPayment(0);
    step->setAltId(-1);
    step->setAltCount(-1);
    // Stored negated: a `knows` of 2 is kept as -2.
    step->setCharacterKnows(-knows);
    step->setMissionActionId(missionActionId);
    step->setStepTitle(title);
    step->setStepDesc(desc);
    step->setMapZoneId(last->getId());
    setStep(step);

    // The extra 1 makes a leg of distance 0 still pay for one jump.
    const int legDistance = gamedb::readMapRouteDistance(*getGameDb(), last->getQuadId(), previous->getQuadId()) + 1;
    // An explicit faction wins. Otherwise a zone of faction 0 and type 9 has no owner to act
    // against, so the mission's rival is used; elsewhere it is the zone's own faction.
    if (againstFaction != -1) {
        step->setAgainstFactionId(againstFaction);
    } else if (last->getFactionId() == 0 && last->getZoneType() == 9) {
        step->setAgainstFactionId(m_againstFactionId);
    } else {
        step->setAgainstFactionId(last->getFactionId());
    }
    step->setForFactionId(m_forFactionId);
    // Only a segment's first step lengthens the route that computeEndTurn turns into time. A
    // segment with a count of 3 that opens with action 703 adds 1 + 6 + 2 = 9.
    if (!m_segmentStepCounted) {
        m_routeLength += 1;
        if (m_segment->getCounterMax() > 0) {
            m_routeLength += 2 * m_segment->getCounterMax();
        }
        if (missionActionId == 10 || missionActionId == 11 || missionActionId == 12 || missionActionId == 17) {
            m_routeLength += 1;
        } else if (missionActionId >= 703 && missionActionId <= 705) {
            m_routeLength += 2;
        }
        m_segmentStepCounted = true;
    }
    computeStepPayment(step, legDistance);
    if (withheld) {
        m_pooledPayment += step->getPayment();
        step->setPayment(0);
        // Remembers where the pay was withheld, so later steps of this same segment do not collect
        // it.
        m_poolSegmentId = m_currentSegmentId;
    }
    step->setId(gamedb::insertGameMissionStep(*getGameDb(), step));
    ++m_stepsWritten;
    return true;
}

// Gives the pay of an action before distance and scaling. Only action 17 looks at the zone, and an
// action not listed gets 3200.
int KVMissionFactory::actionBasePayment(int actionId, int zoneType, int dangerRating)
{
    switch (actionId) {
    case 1:
        return 2400;
    case 2:
        return 3000;
    case 3: case 4: case 5: case 6: case 32:
        return 3600;
    case 700: case 701: case 702:
        return 3650;
    case 101: case 102: case 105: case 106:
        return 3800;
    case 303: case 305:
        return 4000;
    case 103: case 107: case 120: case 124:
        return 4200;
    case 10: case 400:
        return 4500;
    case 122: case 126: case 128: case 129: case 301: case 302:
        return 4600;
    case 121: case 125: case 304:
        return 5000;
    case 12: case 200: case 204:
        return 5500;
    case 17:
        // Each danger point above 5 adds 5%, capped at 10 points: danger 6 pays 6300, danger 10 or
        // more pays 7500.
        if (zoneType == 9 && dangerRating >= 6) {
            return static_cast<int>(6000.0f * (1.0f + static_cast<float>(std::min(dangerRating, 10) - 5) * 0.05f));
        }
        return 6000;
    case 123: case 127: case 202: case 206:
        return 6000;
    case 11: case 31:
        return 6200;
    case 300:
        return 6800;
    case 9:
        return 7200;
    case 8: case 201: case 203: case 205: case 207:
        return 7500;
    case 5121:
        return 8000;
    case 22:
        return 8500;
    case 7:
        return 12000;
    case 703:
        return 16000;
    case 704:
        return 22000;
    case 705:
        return 26000;
    default:
        return 3200;
    }
}

// Builds the pay for a leg of `d` jumps: base and pool, then jumps, the minimum for long legs, and
// the multipliers. Each stage truncates to int, so reordering them changes the sums.
void KVMissionFactory::computeStepPayment(KVEGameMissionStepModel* step, int d)
{
    KVEMapZoneModel* last = lastRouteZone();
    int payment = actionBasePayment(step->getMissionActionId(), last->getZoneType(), last->getDangerRating());
    // The pool is read here but not emptied; addSegment clears it.
    if (m_currentSegmentId != m_poolSegmentId && m_pooledPayment > 0) {
        payment += m_pooledPayment;
    }
    if (payment > 0) {
        float m = 1.25f;
        for (int jump = 0; jump < d; ++jump) {
            const int r = nextRandomValue() % 3;
            payment += static_cast<int>(static_cast<float>(m_jumpPayment) * m);
            // Later jumps pay more: the multiplier starts at 1.25 and grows by 0.09, 0.18 or 0.27
            // a jump.
            m = m + static_cast<float>(r + 1) * 0.09f;
        }
        const int floor = d * 5800;
        // Only legs of 3 jumps or more have a minimum. At 4 jumps it is 23200, and a lower sum is
        // replaced by that plus 1 to 15%. The multipliers come later, so a factor below 1 can
        // still bring the pay under it.
        if (payment < floor && d > 2) {
            const int r = nextRandomValue() % 15;
            payment = static_cast<int>(static_cast<float>(floor) * (1.0f + static_cast<float>(r + 1) * 0.01f));
        }
        payment = static_cast<int>(static_cast<float>(payment) * m_contact->getTraitFactor2());
        KV2GameDataModel* data = getGameData();
        payment = static_cast<int>((data != nullptr ? data->getGoldScale() : 1.0) * payment);
        if (m_mission->getRequiresEdict() > 0) {
            // One or two edicts both give 1.25; from three on the 10% steps take over, with 1.3
            // for three.
            const float edict = std::max(1.0f + 0.1f * static_cast<float>(m_mission->getRequiresEdict()), 1.25f);
            payment = static_cast<int>(static_cast<float>(payment) * edict);
        }
        // Each rank with the contact's faction adds 2%, so rank 5 turns 10000 into 11000. A
        // negative weight skips the bonus.
        if (static_cast<float>(m_contact->getMissionWeight(5)) >= 0.0f) {
            const int rank = m_host->getCharacterRank(m_contact->getFactionId())->getRank();
            payment = static_cast<int>(static_cast<float>(payment) * (1.0f + 0.02f * static_cast<float>(rank)));
        }
        const int r = nextRandomValue() % 13;
        payment = static_cast<int>(static_cast<float>(payment) * (1.0f + static_cast<float>(r) / 100.0f));
    }
    step->setPayment(payment);
}

// Rolls a duration from the route length and returns the turn it ends on. All segments must be
// added before this, as they build up m_routeLength. A route of one jump gives a `t` of 351 to 529
// before the contact's factor.
int KVMissionFactory::computeEndTurn()
{
    int t = 150 + nextRandomValue() % 150;
    const int jumps = m_routeLength > 1 ? m_routeLength : 1;
    int extra = 10;
    for (int i = 0; i < jumps; ++i) {
        const int a = nextRandomValue() % 30 + 1;
        t += a + 30 + 160 + extra;
        const int b = nextRandomValue() % 5 + 1;
        // Each jump makes the next one 6 to 10 turns longer.
        extra += b + 5;
        // From the eighth jump on, 41 to 80 more turns are added.
        if (i > 6) {
            const int c = nextRandomValue() % 40 + 1;
            t += c + 40;
        }
    }
    const int q = static_cast<int>(static_cast<float>(t) * 0.35f);
    // Slack of up to 35% of the duration is added after the contact's factor, so that factor does
    // not scale it.
    const int s = q > 0 ? nextRandomValue() % q + 1 : 0;
    return static_cast<int>(static_cast<float>(currentTurn()) + m_contact->getTraitFactor5() * static_cast<float>(t) +
                            static_cast<float>(s));
}

int KVMissionFactory::resolveEndTurn(int /*unused*/)
{
    KVEGameStateModel* state = getGameDb()->readGameState(2321);
    // A stored state with a status other than -1 is taken as the end turn itself, and nothing is
    // rolled.
    if (state != nullptr && state->getId() != -1 && state->getStateStatus() != -1) {
        return state->getStateStatus();
    }
    return computeEndTurn();
}

// Falls back to level 1 without a ship or captain, which keeps rollMissionScale in its lowest
// tiers.
int KVMissionFactory::captainLevel() const
{
    KVMapShipSprite* ship = m_host->getShipSprite();
    return ship != nullptr && ship->getCaptain() != nullptr ? ship->getCaptain()->getLevel() : 1;
}

void KVMissionFactory::rollMissionScale()
{
    KV2GameDataModel* data = getGameData();
    const int turn = currentTurn();
    const double xpScale = data != nullptr ? data->getXpScale() : 1.0;
    const int level = captainLevel();
    int tier = 0;
    int count = 0;
    // With a scale of 1 this covers turns below 200, whatever the captain's level.
    if (xpScale * 200.0 > static_cast<double>(turn)) {
        tier = 1;
        count = 0;
    } else if (level < 6 || turn < 1500) {
        // Both level 6 and turn 1500 must be reached to leave this tier.
        tier = 2;
        count = 1;
    } else {
        // One more for every 1000 turns, capped by level: turn 4200 gives 5, which a level 12
        // captain keeps and a level 7 captain sees cut to 3.
        const int k = turn / 1000 + 1;
        if (level < 10 || turn < 3500) {
            tier = 3;
            count = std::min(k, 3);
        } else if (level < 15) {
            tier = 3;
            count = std::min(k, 6);
        } else if (level < 20) {
            tier = 3;
            count = std::min(k, 8);
        } else {
            tier = 4;
            count = std::min(k, 12);
        }
    }
    // The second roll happens only when the first fails, so about 14% of missions get exactly 2,
    // even those that stood at 0. Halving turns 1 into 0. The tier is not touched.
    if (nextRandomValue() % 100 < 30) {
        count /= 2;
    } else if (nextRandomValue() % 100 < 20) {
        count = 2;
    }
    m_missionTier = tier;
    m_searchJumps = count;
}
