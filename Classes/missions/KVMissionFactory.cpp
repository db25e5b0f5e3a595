/*
 * Turns a request (a contact, a kind and its argument) into a stored mission. create runs init,
 * which loads or makes up the contact, gives it a story goal where the era calls for one and
 * resolves the kind into a template, a config group, a trait, a conflict, a link or a rumor.
 * generateMission then picks the opposing faction, inserts the mission row and has the body built,
 * all inside one savepoint. The steps share the factory's member state, so init must have
 * succeeded first and the order within generateMission matters.
 */
#include "missions/KVMissionFactory.h"

#include <exception>
#include <vector>

#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "base/SGString.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/ContactLinks.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/ZoneLists.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameContactLinkModel.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnStoryHost.h"

namespace {

// The scripted characters that have no contact row: (id, name, faction);
// a faction of -1 is read from game state 8011.
struct TransientContact {
    int id;
    const char* name;
    int faction;
};
// A faction of 0 is a real value in this table, which is why -1 marks the one to be looked up.
constexpr TransientContact kTransientContacts[] = {
    {-6100, "Prince", 9},   {-8010, "Ex-Mercenary", -1}, {-9003, "Xenologist", 0},
    {-5000, "Heiress", 11}, {-4046, "Pirate", 0},        {-4034, "Smuggler", 0},
};

bool isAnyOf(int value, std::initializer_list<int> values)
{
    for (int v : values) {
        if (v == value) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Returns null when init refuses. Otherwise the factory is autoreleased, so a caller that wants to
// keep it must retain it.
KVMissionFactory* KVMissionFactory::create(KVMissionSource* zoneDelegate, int contactId, int kind, int kindArg,
                                           KVTurnStoryHost* host)
{
    auto* factory = new KVMissionFactory();
    if (!factory->init(zoneDelegate, contactId, kind, kindArg, host)) {
        delete factory;
        return nullptr;
    }
    factory->autorelease();
    return factory;
}

// The host and the zone delegate are not let go here: the factory only borrows them, so they must
// outlive it.
KVMissionFactory::~KVMissionFactory()
{
    setLinkedContact(nullptr);
    setConflict(nullptr);
    setContactTrait(nullptr);
    setQuadrantRumor(nullptr);
    setPlanetRumor(nullptr);
    setMission(nullptr);
    setSegment(nullptr);
    setStep(nullptr);
    setRouteZones(nullptr);
    setContact(nullptr);
}

// These three go through m_host without a check, so they may be used only after init has accepted
// the host.
CCGGameDb* KVMissionFactory::getGameDb() const { return m_host->getGameDb(); }
CCGDataDb* KVMissionFactory::getDataDb() const { return m_host->getDataDb(); }
KV2GameDataModel* KVMissionFactory::getGameData() const { return m_host->getGameData(); }

int KVMissionFactory::currentTurn() const
{
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getTurn() : 0;
}

int KVMissionFactory::currentEra() { return m_host->getStoryPhase(); }

// A state without a row can come back as a model with id -1, so both that and null yield the
// caller's fallback. This keeps a stored status of 0 apart from no status at all.
int KVMissionFactory::gameStateStatus(int stateType, int absent)
{
    KVEGameStateModel* state = getGameDb()->readGameState(stateType);
    return state != nullptr && state->getId() != -1 ? state->getStateStatus() : absent;
}

// Deleting before inserting leaves one row per state type, whether or not it existed before.
void KVMissionFactory::setGameState(int stateType, int status)
{
    getGameDb()->deleteGameState(stateType);
    getGameDb()->insertGameState(stateType, status);
}

int KVMissionFactory::missionWeight(int family) const
{
    return m_contact != nullptr ? m_contact->getMissionWeight(family) : 0;
}

bool KVMissionFactory::init(KVMissionSource* zoneDelegate, int contactId, int kind, int kindArg,
                            KVTurnStoryHost* host)
{
    // The members get their starting values before the host is tested. The ids at -1 mean not
    // chosen, and generateMission relies on that to pick between a random and a scripted build.
    m_host = host;
    m_zoneDelegate = zoneDelegate;
    m_missionKind = kind;
    m_kindArg = kindArg;
    m_templateId = -1;
    m_configId = -1;
    m_targetZoneId = -1;
    m_searchJumps = 1;
    m_forFactionId = -1;
    m_poolSegmentId = -1;
    m_jumpPayment = 1000;
    if (host == nullptr || host->getGameDb() == nullptr) {
        return false;
    }
    CCGGameDb* db = getGameDb();
    // Negative ids stand for scripted characters without a row, so nothing is read for them and no
    // goal is seeded.
    if (contactId < 0) {
        makeTransientContact(contactId);
    } else {
        KVEGameContactModel* contact = gamedb::readGameContact(*db, contactId);
        contact->computeModifiers(gamedb::readGameContactTraits(*db, contact->getId()));
        setContact(contact);
        seedGoals();
    }
    if (gamedb::lookupGameContactByStoryId(*db, 1) == 0) {
        createHighPrinceContacts(1);
    }
    KVEMapQuadrantModel* quadrant = m_host->getCurrentQuadrant();
    // A rumor of type 7 in the current region gives a goal only to a contact that has none. Since
    // seedGoals has already run, an era goal wins over the rumor. applyKind reads the result, so
    // it must stay last.
    KVERumorQuadrantModel* rumor =
        quadrant != nullptr ? gamedb::readRumorQuadrantByRegion(*db, quadrant->getRegionId()) : nullptr;
    if (rumor != nullptr && rumor->getId() != -1 && rumor->getRumorType() == 7 &&
        m_contact->getMissionGoalId() == 0 && m_contact->getMissionGoalType() == 0) {
        m_contact->setMissionGoalId(2311);
        m_contact->setMissionGoalType(4);
    }
    setRouteZones(sg::SGArray::create());
    applyKind();
    return true;
}

// A negative id that is not in the table still gets a contact, but without a name or faction from
// here. The zone of -1 makes insertMissionRow pick a start zone.
void KVMissionFactory::makeTransientContact(int contactId)
{
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setId(contactId);
    contact->setMapZoneId(-1);
    for (const TransientContact& known : kTransientContacts) {
        if (known.id == contactId) {
            contact->setDisplayName(known.name);
            // For -8010 the table holds -1, so the faction is the status of game state 8011, or 0
            // if that state is not set.
            contact->setFactionId(known.faction >= 0 ? known.faction : gameStateStatus(8011, 0));
        }
    }
    contact->computeModifiers(nullptr);
    setContact(contact);
}

// Gives a contact the goal of the current era. In era 3, for example, a contact with type 55 and
// no goal gets 8026, which applyStoryGoal turns into template 651. Outside the listed eras, types
// and story ids the contact is left as it was.
void KVMissionFactory::seedGoals()
{
    const int era = currentEra();
    const int type = m_contact->getContactId();
    const int story = m_contact->getStoryContactId();
    const bool noGoal = m_contact->getMissionGoalId() == 0 && m_contact->getMissionGoalType() == 0;
    int goal = 0;
    if (era == 3 && noGoal && isAnyOf(type, {40, 55, 56, 76})) {
        goal = 8026;
    } else if (era == 3 && noGoal && isAnyOf(type, {19, 65}) && story == 0) {
        // Unlike the other branches, the two of era 4 do not ask for an empty goal, so they
        // replace one the contact already has.
        goal = 8015;
    } else if (era == 4 && isAnyOf(story, {9025, 9026})) {
        goal = 9028;
    } else if (era == 4 && story == 9027) {
        goal = 9029;
    } else if (era == 10 && noGoal && isAnyOf(type, {40, 55, 56, 76})) {
        goal = 2312;
    } else if (era == 11 && noGoal && isAnyOf(type, {40, 55, 56})) {
        goal = 10020;
    }
    if (goal != 0) {
        m_contact->setMissionGoalId(goal);
        m_contact->setMissionGoalType(4);
    }
}

void KVMissionFactory::applyKind()
{
    CCGGameDb* db = getGameDb();
    const int kind = m_missionKind;
    // An explicitly requested template or config group returns before the contact's goal is looked
    // at, so a goal cannot displace it.
    if (kind == kKindTemplate || kind == -kKindTemplate) {
        m_templateId = m_kindArg;
        return;
    }
    if (kind == kKindConfig) {
        m_configId = m_kindArg;
        return;
    }
    // A goal overrides the requested kind, and m_kindArg is then not used. m_templateId stays -1,
    // which is how generateMission knows to call applyStoryGoal for a template kind.
    if (m_contact->getMissionGoalType() > 0) {
        m_missionKind = m_contact->getMissionGoalType();
        const int goal = m_contact->getMissionGoalId();
        if (goal == 2311 || goal == 2312) {
            setQuadrantRumor(gamedb::readRumorQuadrantByType(*db, 7));
        } else if (goal == 9028 || goal == 9029) {
            setQuadrantRumor(gamedb::readRumorQuadrantByType(*db, 8));
        }
        return;
    }
    switch (kind) {
    case kKindTrait: {
        sg::SGArray* traits = m_contact->getTraits();
        for (unsigned int i = 0; traits != nullptr && i < traits->count(); ++i) {
            auto* trait = static_cast<KVEGameContactTraitModel*>(traits->objectAtIndex(i));
            if (trait->getTraitId() == m_kindArg) {
                setContactTrait(trait);
            }
        }
        // Makes generateMission refuse the request before it writes anything.
        m_traitMissing = m_contactTrait == nullptr;
        break;
    }
    case kKindConflict:
        setConflict(gamedb::readGameConflict(*db, m_kindArg));
        break;
    case kKindLink: {
        KVEGameContactModel* other = gamedb::readGameContact(*db, m_kindArg);
        KVEGameContactLinkModel* link = gamedb::readGameContactLink(*db, m_contact->getId(), m_kindArg);
        // The link's type and score are copied onto the other contact because generateMission
        // reads the score from there to decide whether that contact is an opponent.
        if (link != nullptr) {
            other->setLinkTypeId(link->getLinkTypeId());
            other->setLinkScore(link->getLinkScore());
        }
        setLinkedContact(other);
        break;
    }
    case kKindQuadrantRumor:
        setQuadrantRumor(gamedb::readRumorQuadrant(*db, m_kindArg));
        break;
    case kKindPlanetRumor:
        setPlanetRumor(gamedb::readRumorPlanetByPlanet(*db, m_kindArg));
        break;
    default:
        break;
    }
}

void KVMissionFactory::rollAgainstFaction()
{
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    const int own = m_contact->getFactionId();
    // Sets the weight instead of adding to it, so a faction with five planets in the region is as
    // likely as one with a single planet. Faction 0 and the contact's own are never offered.
    const auto offer = [&](int faction) {
        if (faction != 0 && faction != own) {
            roller->setWeight(faction, 20);
        }
    };
    if (m_searchJumps == 0) {
        sg::SGDictionary* planets = m_host->getRegionPlanets();
        sg::SGArray* keys = planets != nullptr ? planets->allKeys() : nullptr;
        for (unsigned int i = 0; keys != nullptr && i < keys->count(); ++i) {
            sg::SGObject* key = keys->objectAtIndex(i);
            sg::SGObject* value = nullptr;
            // Keys may be strings or integers, and each has to be looked up by its own type.
            // Values that are not planets are passed over.
            if (auto* text = dynamic_cast<sg::SGString*>(key)) {
                value = planets->objectForKey(text->getCString());
            } else if (auto* number = dynamic_cast<sg::SGInteger*>(key)) {
                value = planets->objectForKey(number->getValue());
            }
            if (auto* planet = dynamic_cast<KVEMapPlanetModel*>(value)) {
                offer(planet->getFactionId());
            }
        }
    } else {
        KVEMapQuadrantModel* quadrant = m_host->getCurrentQuadrant();
        sg::SGArray* factions = gamedb::readMapFactionsByDistance(
            *getGameDb(), quadrant != nullptr ? quadrant->getId() : 0, m_searchJumps + 1);
        for (unsigned int i = 0; factions != nullptr && i < factions->count(); ++i) {
            offer(static_cast<KVEMapFactionModel*>(factions->objectAtIndex(i))->getId());
        }
    }
    const int target = m_contact->getTraitFactionId();
    // The contact's trait faction is favored only if it was offered above. Next to three others at
    // 20 it holds 50 of 110.
    if (target > 0 && roller->getWeight(target) > 0) {
        roller->setWeight(target, 50);
    }
    // Zeroed last, so factions 10 and 12 stay out even when one of them is the trait faction that
    // was just raised.
    roller->setWeight(10, 0);
    roller->setWeight(12, 0);
    // Only a first choice: generateMission may replace it according to the kind.
    m_againstFactionId = roller->roll();
}

// Turns the contact's goal into a template id, or into an opponent and changed family weights.
// Where m_templateId stays -1, generateMission goes on to buildRandomMission. It needs m_mission
// to exist, and the game states it writes fall under generateMission's savepoint, so a mission
// that is not made does not use up a counter.
void KVMissionFactory::applyStoryGoal()
{
    CCGGameDb* db = getGameDb();
    const int goal = m_contact->getMissionGoalId();
    const auto weights = [this](std::initializer_list<std::pair<int, int>> changes) {
        for (const auto& [family, weight] : changes) {
            m_contact->setMissionWeight(family, weight);
        }
    };
    // The weights are relative and need not add up to 100; those of goal 8014 add up to 115.
    const auto weighted = [](std::initializer_list<std::pair<int, int>> templates) {
        KVEWeightedRoller* roller = KVEWeightedRoller::create();
        for (const auto& [id, weight] : templates) {
            roller->setWeight(id, weight);
        }
        return roller->roll();
    };
    // A counter state raised by one; its value before the raise.
    const auto countUp = [&](int stateType) {
        const int before = gameStateStatus(stateType, 0);
        setGameState(stateType, before + 1);
        return before;
    };
    const auto exhausted = [&]() { weights({{1, 0}, {2, 0}, {20, 0}, {21, 0}, {4, 10}, {7, 10}, {8, 10}, {16, 10}, {17, 10}}); };
    switch (goal) {
    case 2081: {
        // Two of the four remainders lead to 901, one each to 902 and 900.
        const int r = nextRandomValue() % 4;
        m_templateId = r == 0 ? 902 : (r == 1 ? 900 : 901);
        break;
    }
    case 2311:
    case 2312:
        m_templateId = 661;
        break;
    case 5010: {
        KVEGameContactModel* arbiter = gamedb::readGameContact(*db, gamedb::lookupGameContactByStoryId(*db, 5004));
        m_againstContactId = arbiter->getId();
        m_againstFactionId = arbiter->getFactionId();
        // Holds the positions of templates not yet given out; a row for the matching state marks
        // one as used. If 5063 and 5065 exist, open is {1, 3} and the choice is between 5113 and
        // 5115. The two arrays must stay in step.
        std::vector<int> open;
        const int templates[] = {5112, 5113, 5114, 5115};
        const int states[] = {5063, 5064, 5065, 5066};
        for (int i = 0; i < 4; ++i) {
            if (db->readGameState(states[i])->getId() == -1) {
                open.push_back(i);
            }
        }
        // With all four used there is nothing to draw from, so only the weights change and a
        // random mission follows.
        if (open.empty()) {
            weights({{1, 0}, {2, 0}, {16, 10}, {17, 10}});
        } else {
            const int pick = open[static_cast<std::size_t>(randomBelow(static_cast<int>(open.size())))];
            m_templateId = templates[pick];
            db->insertGameState(states[pick], 1);
        }
        break;
    }
    case 5011:
    case 5013:
    case 5014: {
        KVEGameContactModel* arbiter = gamedb::readGameContact(*db, gamedb::lookupGameContactByStoryId(*db, 5004));
        m_againstFactionId = arbiter->getFactionId();
        KVMapShipSprite* ship = m_host->getShipSprite();
        const int captainFaction =
            ship != nullptr && ship->getCaptain() != nullptr ? ship->getCaptain()->getFactionId() : 0;
        KVEGameConflictModel* conflict =
            gamedb::readGameConflictBetweenByType(*db, captainFaction, m_againstFactionId, 7);
        // With a conflict of type 7 between the captain's faction and the opposing one, the
        // mission is tied to that conflict; without it, to the contact found under story id 5004.
        if (conflict != nullptr && conflict->getId() != -1) {
            setConflict(conflict);
            m_mission->setGameConflictId(conflict->getId());
        } else {
            m_againstContactId = arbiter->getId();
        }
        weights({{1, goal == 5011 ? 0 : 5}, {2, 10}, {20, 10}, {21, 10}, {16, 0}, {17, 0}});
        break;
    }
    case 5012:
        m_againstFactionId =
            gamedb::readGameContact(*db, gamedb::lookupGameContactByStoryId(*db, 5004))->getFactionId();
        break;
    case 6022:
        // countUp returns the value before the raise, so 0 to 7 give eight missions. The ninth
        // request sets state 6085 and shifts the weights instead.
        if (countUp(6083) < 8) {
            m_templateId = coinFlip() ? 6020 : 6021;
        } else {
            setGameState(6085, 1);
            exhausted();
        }
        break;
    case 8015:
        // The first request gives template 650 and records that. Later ones find the state and
        // fall through to the weighted choice of 8014.
        if (db->readGameState(8015)->getId() == -1) {
            m_templateId = 650;
            setGameState(8015, 1);
            break;
        }
        [[fallthrough]];
    case 8014:
        m_templateId = weighted({{643, 15}, {644, 15}, {645, 15}, {646, 15}, {647, 10}, {648, 10}, {649, 15}, {651, 20}});
        break;
    case 8026:
        m_templateId = 651;
        break;
    case 9028:
    case 9029:
        m_templateId = weighted({{701, 12}, {702, 10}, {703, 12}, {704, 8}, {706, 7}, {705, 8}});
        break;
    case 10020:
        // Values 0 to 11 give twelve missions; the thirteenth request sets state 10054 instead.
        if (countUp(10053) > 11) {
            setGameState(10054, 1);
            exhausted();
        } else {
            m_templateId = weighted({{10021, 15}, {10022, 15}, {10023, 15}});
        }
        break;
    default:
        break;
    }
}

void KVMissionFactory::insertMissionRow()
{
    m_mission->setContactId(m_contact->getId());
    m_mission->setCreatedTurn(currentTurn());
    int start = m_contact->getMapZoneId();
    // Contacts without a zone, such as the transient ones, start from a zone picked for their
    // faction. The zone found can itself have the id -1, which generateMission checks for after
    // the insert.
    if (start == -1) {
        start = pickZone(m_contact->getFactionId(), -9)->getId();
    }
    m_mission->setMapZoneStartId(start);
    m_mission->setAcceptState(1);
    m_mission->setFactionId(m_forFactionId);
    m_mission->setId(gamedb::insertGameMission(*getGameDb(), m_mission));
}

// Returns the new mission's id, or -1 when no mission can be made. Database errors are logged and
// thrown on, so callers must handle both outcomes.
int KVMissionFactory::generateMission()
{
    CCGGameDb* db = getGameDb();
    if (m_traitMissing) {
        sg::SGLog("Mission request refused: trait %d is not contact %d's", m_kindArg, m_contact->getId());
        return -1;
    }
    try {
        KVESavepoint savepoint(*db->getDb(), "mission_build");
        // A mission the map or the data cannot make is no failure of the
        // save: its rows go with the step, quietly, while the step is still
        // open.
        try {
            rollMissionScale();
            setMission(KVEGameMissionModel::create());
            m_forFactionId = m_contact->getFactionId();
            // Rolled before the switch so that it serves as the default; the cases below replace
            // it only where the kind names an opponent.
            rollAgainstFaction();
            switch (m_missionKind < 0 ? -m_missionKind : m_missionKind) {
            case kKindTrait: {
                const int trait = m_contactTrait != nullptr ? m_contactTrait->getTraitId() : 0;
                // Trait ids 1 to 9 are used directly as faction ids: trait 5 sets the mission
                // against faction 5. Other traits keep the rolled faction.
                if (trait >= 1 && trait <= 9) {
                    m_againstFactionId = trait;
                }
                break;
            }
            case kKindConflict:
                if (m_conflict != nullptr) {
                    m_mission->setGameConflictId(m_conflict->getId());
                    m_againstFactionId = m_conflict->getOtherFaction(m_contact->getFactionId());
                }
                break;
            case kKindLink:
                if (m_linkedContact != nullptr) {
                    // Only a negative link score turns the other contact's faction into the
                    // opponent. The contact itself is recorded either way.
                    if (m_linkedContact->getLinkScore() < 0) {
                        m_againstFactionId = m_linkedContact->getFactionId();
                    }
                    m_againstContactId = m_linkedContact->getId();
                }
                break;
            case kKindTemplate:
                if (m_templateId == -1) {
                    applyStoryGoal();
                }
                break;
            case kKindPlanetRumor:
                if (m_planetRumor != nullptr) {
                    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, m_planetRumor->getMapPlanetId());
                    sg::SGArray* zones = gamedb::readMapZonesByPlanet(*db, planet->getId());
                    m_againstFactionId = planet->getFactionId();
                    const int rumorType = m_planetRumor->getRumorType();
                    // For rumor types 11 and 12 a zone of type 10 names the opponent instead of
                    // the planet. Only the first two zones are looked at, and the second is
                    // preferred when both qualify.
                    if ((rumorType == 11 || rumorType == 12) && zones != nullptr && zones->count() > 0) {
                        auto* first = static_cast<KVEMapZoneModel*>(zones->objectAtIndex(0));
                        auto* second =
                            zones->count() > 1 ? static_cast<KVEMapZoneModel*>(zones->objectAtIndex(1)) : nullptr;
                        if (second != nullptr && second->getZoneType() == 10) {
                            m_againstFactionId = second->getFactionId();
                        } else if (first->getZoneType() == 10) {
                            m_againstFactionId = first->getFactionId();
                        }
                    }
                }
                break;
            default:
                break;
            }
            // Inserted before the body is built, so m_mission already has its id when segments and
            // steps are added.
            insertMissionRow();
            if (m_mission->getMapZoneStartId() == -1) {
                sg::SGLog("Mission for contact %d not made: the map has no zone to start it", m_contact->getId());
                // The row was just inserted, but leaving without the release keeps it from
                // staying.
                return -1;
            }
            if (m_templateId == -1 && m_configId == -1) {
                buildRandomMission();
                int endTurn = computeEndTurn();
                // A random mission from a planet rumor may not outlast it: with a computed end at
                // turn 40 and a rumor ending at 35, the mission ends at 35. Scripted missions do
                // not pass through this limit.
                if (m_planetRumor != nullptr && m_planetRumor->getId() != -1 &&
                    m_planetRumor->getTurnEnding() < endTurn) {
                    endTurn = m_planetRumor->getTurnEnding();
                }
                m_mission->setEndTurn(endTurn);
            } else {
                buildScriptedMission();
            }
            // A body that writes nothing (a short template, an id without one, a
            // group without rows) still leaves its mission row and its id.
            if (m_stepsWritten == 0) {
                sg::SGLog("Mission of kind %d (template %d, group %d) for contact %d has no step",
                          m_missionKind, m_templateId, m_configId, m_contact->getId());
            }
            // The title, description and end turn are set on the model after the insert, so the
            // row needs this second write, and it must come before the release.
            gamedb::updateGameMission(*db, m_mission);
            savepoint.release();
            return m_mission->getId();
        } catch (const CppSQLite3Exception&) {
            // Passed on to the outer handler, so that a database error reaches the caller instead
            // of becoming a -1 like the other exceptions.
            throw;
        } catch (const std::exception& error) {
            sg::SGLog("Mission for contact %d not made: %s", m_contact->getId(), error.what());
            return -1;
        }
    } catch (const CppSQLite3Exception& error) {
        // The save refused the mission's rows: that is the caller's step to
        // undo and tell, not a contact with nothing to offer.
        sg::SGLog("Mission for contact %d not recorded: %s", m_contact->getId(), error.what());
        throw;
    } catch (const std::exception& error) {
        sg::SGLog("Mission for contact %d not made: %s", m_contact->getId(), error.what());
        return -1;
    }
}
