/*
 * Builds an opponent's ship as game database rows, from the hull down to each hand's talents.
 * generate() runs the writing steps one after another, and they pass results on through member
 * fields rather than arguments. The early steps fix ship type, faction, title and fitting style.
 * Once the compartments are stored, the ship's summary is read back and supplies the cargo, craft,
 * officer and crew places and the five skill needs. The later steps use up those places and needs,
 * so their order decides who gets a scarce place. Fixed tables keyed by AI type, story character
 * or job steer the choices, and random draws fill in the rest.
 */
#include "combat/KVEnemyShipGenerator.h"
#include "base/SGHeld.h"
#include "combat/KVEnemyGeneration.h"
#include "combat/KVEnemyOutfit.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVOutfitRequest.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/EnemyShipTypes.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/Talents.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/crew/KVEGameTalentModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDataCompartmentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipTypeAiRollerModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/ship/KVESmallCraftModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/story/KVEGameStateModel.h"
#include "rules/KVRules.h"

namespace {

// A request with this faction id borrows the faction of a story contact. The negated value, 5004,
// is the story id that contact is looked up by.
constexpr int kStoryContactFaction = -5004;
// The game state whose status shifts the cargo mix in writeCargo.
constexpr int kCargoStateType = 23;
constexpr int kDuvoriTrait = 214;
// Upper limit for the job levels written here, whatever the character level row allows.
constexpr int kGeneratedJobLevelCap = 36;
// These two AI types double as faction ids: chooseShipType copies the AI type into the faction,
// and the cargo and small craft rules then test for 50 and 51.
constexpr int kRidezeAi = 50;
constexpr int kDuvoriAi = 51;

// Searched from the top by story character id, so an id should stand here once; a second row with
// the same id would not be reached. The ship type of 19997 is only a placeholder, because
// chooseShipType flips a coin between 76 and 77.
const KVEnemyShipGenerator::StoryShip kStoryShips[] = {
    {1104, 6, 9, 14, 3000, "Hunter", 1, false},
    {1105, 18, 9, 14, 3000, "Hunter", 1, false},
    {2023, 21, 0, 0, 0, "Captain", 1, false},
    {3205, 67, 116, 141, 2000, "Captain", 1, false},
    {3209, 55, 20, 28, 9000, "Captain", 1, false},
    {4040, 14, 7, 15, 2001000, "Pirate", 1, true},
    {4100, 42, 107, 139, 6005000, "Captain", 1, false},
    {4101, 54, 104, 142, 1000000, "Captain", 1, false},
    {4102, 15, 117, 105, 5001000, "Captain", 1, false},
    {4103, 42, 9, 1, 8000000, "Captain", 1, false},
    {5303, 15, 3, 30, 1000, "Commander", 1, true},
    {19997, 76, 0, 0, 0, "Captain", 0, false},
    {19998, 75, 0, 0, 0, "Captain", 0, false},
    {19999, 66, 0, 0, 0, "Captain", 0, false},
};

// Talents the boarders and special hands may receive.
const std::vector<int> kShipHandTalents = {76, 297, 78, 84, 83};

bool isXenoShipAi(int aiType) { return aiType == kRidezeAi || aiType == kDuvoriAi; }

// The upper end is exclusive: base 34 with spread 5 gives 34 to 38.
int randomCargoType(int base, int spread) { return base + randomBelow(spread); }

}  // namespace

KVEnemyShipGenerator::KVEnemyShipGenerator(CCGGameDb& db) : m_db(db) {}

// Gives the captain's two jobs, the officer roles, the three small craft counters and whether
// extra specialists may join. Role 12 is missing from the lists because writeOfficers turns it on
// for any plan. The order of the roles here has no effect, since officerRoleOrder decides who is
// served first. The plan is returned by value, so the craft counters can be counted down without
// touching this table.
KVEnemyShipGenerator::RolePlan KVEnemyShipGenerator::rolePlan(int aiType)
{
    switch (aiType) {
    case 1: return {29, 23, {30, 33, 23, 28}, {2, 0, 3}, true};
    case 2: return {27, 24, {2, 33, 34}, {4, 0, 0}, false};
    case 3: return {28, 23, {30, 33, 23, 28}, {2, 0, 3}, true};
    case 4: return {30, 23, {2, 33, 23}, {2, 3, 0}, true};
    case 5: return {26, 33, {30, 33, 23}, {5, 0, 0}, false};
    case 6: return {31, 23, {33, 23, 28}, {5, 0, 0}, false};
    case 7: return {32, 30, {33, 23, 34}, {3, 2, 0}, false};
    case 8: return {23, 30, {30, 33, 23, 34}, {0, 4, 2}, true};
    case kRidezeAi:
    case kDuvoriAi: return {23, 28, {2, 33, 34, 28}, {0, 2, 3}, true};
    default: return {};
    }
}

// Returns a pointer into the static table, which the caller must not free, or null when the
// character has no ship of its own. Null is what sends chooseShipType on to the weighted roll.
const KVEnemyShipGenerator::StoryShip* KVEnemyShipGenerator::storyShip(int storyCharacterId)
{
    for (const StoryShip& ship : kStoryShips) {
        if (ship.storyCharacterId == storyCharacterId) {
            return &ship;
        }
    }
    return nullptr;
}

std::vector<KVEnemyShipGenerator::StoryShip> KVEnemyShipGenerator::storyShips()
{
    return {std::begin(kStoryShips), std::end(kStoryShips)};
}

// Order in which officer roles take places. It matters when places run out, because roles further
// back are then dropped. A role that a plan lists but this order lacks would never be filled.
const std::vector<int>& KVEnemyShipGenerator::officerRoleOrder()
{
    static const std::vector<int> order = {2, 30, 12, 33, 23, 34, 28};
    return order;
}

// The list works as a filter in grantListedTalents, so the order of its entries has no influence
// on which talents are granted first.
const std::vector<int>& KVEnemyShipGenerator::officerRoleTalents(int jobType)
{
    static const std::map<int, std::vector<int>> talents = {
        {2, {182, 184, 187, 188, 442}},   {30, {106, 108, 102, 28, 310, 109}}, {12, {255, 256, 262, 257}},
        {33, {148, 149, 153, 443}},       {23, {25, 34, 36, 28, 505, 549}},    {34, {162, 170, 169}},
        {28, {76, 297, 78, 84, 83, 499}},
    };
    // Static because the function returns a reference, which must stay valid for a role without a
    // list.
    static const std::vector<int> none;
    const auto found = talents.find(jobType);
    return found != talents.end() ? found->second : none;
}

// Gives the pilot's job for a craft kind: 36, 35 and 25 for kinds 1 to 3, and 0 for another
// number.
int KVEnemyShipGenerator::pilotJob(int craftKind)
{
    return craftKind == 1 ? 36 : craftKind == 2 ? 35 : craftKind == 3 ? 25 : 0;
}

const std::vector<int>& KVEnemyShipGenerator::pilotTalents(int craftKind)
{
    static const std::vector<int> kinds[4] = {
        {}, {471, 474, 472, 476, 477, 481, 482}, {458, 459, 461, 460, 465, 470}, {447, 446, 445, 454, 455}};
    // A kind outside 1 to 3 falls back to entry 0, the empty list, instead of reading past the
    // array.
    return kinds[(craftKind >= 1 && craftKind <= 3) ? craftKind : 0];
}

// Writes one ship with its crew and returns the ship's id. The job cache and the level rows last
// for one run, so changed job or level data is seen by the next call.
int KVEnemyShipGenerator::generate(const Request& request)
{
    m_jobCache = sg::SGDictionary::create();
    // The extra reference keeps the cache alive through the whole run; CacheRelease gives it back.
    m_jobCache->retain();
    for (auto& rows : m_levelRows) {
        rows.clear();
    }
    // Releases the cache in a destructor because writeShip can throw. The field is reset to null
    // either way, so no dangling pointer stays behind.
    struct CacheRelease {
        sg::SGDictionary*& cache;
        ~CacheRelease()
        {
            cache->release();
            cache = nullptr;
        }
    } cacheRelease{m_jobCache};

    // The order is binding. The ship id must exist before rows refer to it, and the compartments
    // must be stored before the summary gives places and needs. writeCaptain sets the role plan
    // and the captain's level for officers and small craft. Officers leave their spare places to
    // the crew, and pilots take crew places before writeCrew fills what remains.
    start(request);
    const int shipId = writeShip(request);
    writeCompartments();
    writeCargo(request.richHold);
    writeCaptain(request);
    writeOfficers();
    writeSmallCraft();
    writeCrew();
    return shipId;
}

// Copies the request into the fields the later steps read and settles ship type, faction and
// captain's name. The title and fitting style set here are defaults that chooseShipType may
// replace.
void KVEnemyShipGenerator::start(const Request& request)
{
    m_aiType = request.aiType;
    m_challengeLevel = request.challengeLevel;
    m_storyCharacterId = request.storyCharacterId;
    m_title = "Captain";
    m_trader = false;
    m_crewSkinId = 0;
    m_faceId = 0;
    m_skinAccessoryId = 0;
    m_captainMale = coinFlip();
    m_faction = request.factionId;
    // Resolved before the ship type is chosen, because the ship type rows are read by faction.
    if (m_faction == kStoryContactFaction) {
        m_faction = gamedb::readGameContact(m_db, gamedb::lookupGameContactByStoryId(m_db, -kStoryContactFaction))
                        ->getFactionId();
    }
    // The character ids stored for the captain and for everybody else aboard. The two xeno AI
    // types use one id for both, while other ships use 1 for the captain and 2 for the rest.
    m_captainType = m_aiType == kRidezeAi ? 3 : m_aiType == kDuvoriAi ? 6 : 1;
    m_memberType = m_aiType == kRidezeAi ? 3 : m_aiType == kDuvoriAi ? 6 : 2;
    m_fittingStyle = 0;
    // Has to come before the naming below, which uses the title and faction this call may change.
    chooseShipType(request);

    m_captainName = request.captainName;
    // A requested name wins. Otherwise the name is built from a prefix and a random name: AI type
    // 3 without a story ship gives "Pirate " plus the name, while the xeno types use their own
    // prefix whatever the title is.
    if (m_captainName.empty()) {
        if (m_aiType == kRidezeAi) {
            m_captainName = std::string("Rideze ") + randomXenoName(m_faction);
        } else if (m_aiType == kDuvoriAi) {
            m_captainName = std::string("Duvori ") + randomXenoName(m_faction);
        } else {
            m_captainName = m_title + " " + randomXenoName(m_faction);
        }
    }
}

// A story character with a table row gets its fixed ship, looks, title and style. Other requests
// roll the ship type by weight for AI type, challenge level and faction.
void KVEnemyShipGenerator::chooseShipType(const Request& request)
{
    if (const StoryShip* story = storyShip(request.storyCharacterId)) {
        m_shipTypeId = story->shipTypeId;
        if (story->storyCharacterId == 19997) {
            m_shipTypeId = coinFlip() ? 76 : 77;
        }
        m_crewSkinId = story->crewSkinId;
        m_faceId = story->faceId;
        m_skinAccessoryId = story->skinAccessoryId;
        m_title = story->title;
        m_fittingStyle = story->fittingStyle;
        m_trader = story->trader;
        // Leaving here keeps the requested faction, even for a xeno AI type; the replacement at
        // the end applies to rolled ships.
        return;
    }
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    // Read with the faction as requested, before a xeno AI type replaces it further down.
    sg::SGArray* rows = gamedb::readShipTypeAiRollers(m_db, m_aiType, m_challengeLevel, m_faction);
    for (unsigned i = 0; i < rows->count(); ++i) {
        auto* row = static_cast<KVEShipTypeAiRollerModel*>(rows->objectAtIndex(i));
        roller->setWeight(row->getShipTypeId(), row->getRollerWeight());
    }
    // The rolled id is not checked here. writeShip looks it up and throws if no such ship type
    // exists.
    m_shipTypeId = roller->roll();
    struct Style {
        int aiType;
        const char* title;
        int fittingStyle;
        bool trader;
    };
    // An AI type missing from this table keeps the defaults from start: "Captain", fitting style 0
    // and no trader. The trader flag later allows a third cargo batch.
    static const Style styles[] = {{1, "Hunter", 1, false},    {2, "Smuggler", 2, true}, {3, "Pirate", 1, false},
                                   {4, "Commander", 1, false}, {5, "Merchant", 2, true}, {6, "Explorer", 2, true},
                                   {7, "Spy", 1, false},       {8, "Zealot", 1, false},  {50, "Xeno", 1, false},
                                   {51, "Duvori", 1, false}};
    for (const Style& style : styles) {
        if (style.aiType == m_aiType) {
            m_title = style.title;
            m_fittingStyle = style.fittingStyle;
            m_trader = style.trader;
        }
    }
    // From here on the faction is 50 or 51, which also decides names, cargo ownership and which
    // small craft may be carried.
    if (isXenoShipAi(m_aiType)) {
        m_faction = m_aiType;
    }
}

// Stores the ship row and keeps its id, which the later rows are tied to. The type check comes
// before the insert, so a missing type throws without leaving a ship row behind.
int KVEnemyShipGenerator::writeShip(const Request& request)
{
    KVEShipTypeModel* type = gamedb::readShipType(m_db, m_shipTypeId);
    // A ship of a type the data lacks would have no compartments, crew or
    // craft, and the fight set up with it would be dropped without a word.
    if (type->getId() == -1) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR,
                                  ("No ship type for an enemy of AI type " + std::to_string(m_aiType) + ", faction " +
                                   std::to_string(m_faction) + ", challenge level " +
                                   std::to_string(m_challengeLevel) + " (type " + std::to_string(m_shipTypeId) + ")")
                                      .c_str());
    }
    m_shipTypeName = type->getShipTypeName();
    // One of two limits on small craft; writeSmallCraft takes the lower of this and the room in
    // the fitted compartments.
    m_maxCraft = type->getMaxCraft();

    KVEGameShipModel* ship = KVEGameShipModel::create();
    // A requested name gets a suffix, so "Raven" becomes "Raven Ship". Without one the ship
    // carries its type's name.
    ship->setDisplayName(request.shipName.empty() ? m_shipTypeName : request.shipName + " Ship");
    ship->setShipTypeId(m_shipTypeId);
    ship->setFactionId(m_faction);
    ship->setHull(100000);
    ship->setFuel(100000);
    ship->setShipPlayerId(1);
    ship->setActive(0);
    m_shipId = gamedb::insertGameShip(m_db, ship);
    return m_shipId;
}

// Rolls a component for each compartment in the ship type's plan, then reads the finished ship's
// totals. Places and skill needs therefore follow from the components actually rolled, and two
// ships of one type can differ in both.
void KVEnemyShipGenerator::writeCompartments()
{
    // One request serves all compartments, so they share the challenge level and fitting style.
    KVEShipConfigurationModel* outfitRequest = outfit::makeRequest(m_challengeLevel);
    outfit::setFittingStyle(outfitRequest, m_fittingStyle);
    sg::SGArray* plan = gamedb::readShipDataCompartments(m_db, m_shipTypeId);
    for (unsigned i = 0; i < plan->count(); ++i) {
        auto* data = static_cast<KVEShipDataCompartmentModel*>(plan->objectAtIndex(i));
        KVEShipDeckCompartmentModel* compartment = KVEShipDeckCompartmentModel::create();
        compartment->setGameShipId(m_shipId);
        rollCompartmentComponent(m_db, compartment, data, outfitRequest);
        compartment->setComponentDamage(0);
        compartment->setTmxObjectId(data->getTmxId());
        gamedb::insertShipDeckCompartment(m_db, compartment);
    }
    // Must follow the loop, because the summary is read from the stored ship by its id.
    KVEShipComponentModel* summary = gamedb::readShipSummary(m_db, m_shipId);
    m_holdsCargo = summary->getHoldsCargo();
    m_holdsCraft = summary->getHoldsCraft();
    m_holdsOfficer = summary->getHoldsOfficer();
    m_crewPlaces = summary->getHoldsCrew();
    // The positions match the enum in writeCrew: pilot, ship operations, gunnery, electronics,
    // navigation. makeRoleMember uses the same numbers when it lowers a need.
    m_needs[0] = summary->getSkPilot();
    m_needs[1] = summary->getSkShipOps();
    m_needs[2] = summary->getSkGunnery();
    m_needs[3] = summary->getSkElectronics();
    m_needs[4] = summary->getSkNavigation();
    // A larger target for pilots and navigators, cut to a whole number: a need of 5 becomes 7.
    // writeCrew uses it to delay extra hands until there is a reserve in both skills.
    m_weightedPilotNeed = static_cast<int>(static_cast<float>(summary->getSkPilot()) * 1.5f);
    m_weightedNavigationNeed = static_cast<int>(static_cast<float>(summary->getSkNavigation()) * 1.5f);
}

// Picks up to three batches by AI type and game state, settles which faction each belongs to, and
// stores them. A rich hold may add a fourth batch from the space left over.
void KVEnemyShipGenerator::writeCargo(bool richHold)
{
    struct Batch {
        int count = 0;
        int type = 0;
        int faction = 0;
    };
    const int hold = m_holdsCargo;
    Batch first, second, third;
    // Each of the first two batches stays below half the hold. With a hold of 40 each is 0 to 19,
    // so together they take at most 38.
    first.count = rollDie(hold / 2) - 1;
    second.count = rollDie(hold / 2) - 1;
    if (m_trader) {
        // Draws below the space that is left, so the three counts stay under the hold: with 40
        // places and counts of 10 and 15, this adds 0 to 14. For a ship that is no trader the
        // count stays 0, and store drops the batch whatever type it is given.
        third.count = randomBelow(std::max(1, hold - first.count - second.count));
    }

    KVEGameStateModel* state = m_db.readGameState(kCargoStateType);
    // A missing state row becomes a number that none of the status tests below match, so the basic
    // cargo choice stands.
    const int status = state->getId() != -1 ? state->getStateStatus() : INT_MIN;
    auto coin = [] { return coinFlip(); };
    switch (m_aiType) {
    case 1:
    case 7:
        // The second type is drawn before the first, here and in the cases below. Swapping the
        // lines would give other cargo from the same run of random numbers.
        second.type = randomCargoType(3, 3);
        first.type = randomCargoType(34, 5);
        // The coin is flipped only when both other conditions hold, so other ships use up no draw
        // here.
        if (m_aiType == 7 && richHold && coin()) {
            third.type = 61;
        }
        break;
    case 2:
        second.type = randomCargoType(36, 3);
        first.type = randomCargoType(42, 3);
        // The coin stands first, so it is flipped even when a rich hold already decides the
        // outcome. Turning the test round would shift the draws that follow.
        if (coin() || richHold) {
            third.type = randomCargoType(1, 59);
        }
        // Each replacement has its own coin, so a status may change both types, one of them or
        // neither.
        if (status == 3) {
            if (coin()) first.type = 27;
            if (coin()) second.type = 43;
        } else if (status == 12) {
            if (coin()) first.type = 45;
            if (coin()) second.type = 38;
        } else if (status == 11) {
            if (coin()) first.type = 44;
            if (coin()) second.type = 37;
        } else if (status == 4) {
            if (coin()) first.type = 45;
            if (coin()) second.type = 61;
        }
        break;
    case 3:
        second.type = randomCargoType(19, 22);
        first.type = randomCargoType(19, 22);
        if (coin() || richHold) {
            third.type = randomCargoType(1, 59);
        }
        if (status == 3) {
            if (coin()) first.type = 27;
        } else if (status == 12 || status == 11) {
            if (coin()) second.type = 38;
        } else if (status == 4) {
            if (coin()) first.type = 45;
            if (coin()) second.type = 61;
        }
        break;
    case 4:
        second.type = randomCargoType(37, 4);
        first.type = randomCargoType(2, 4);
        break;
    case 5:
        second.type = randomCargoType(19, 22);
        first.type = randomCargoType(19, 22);
        if (status == 3) {
            if (coin()) first.type = 27;
            if (coin()) second.type = 43;
        } else if (status == 12) {
            if (coin()) first.type = 45;
            if (coin()) second.type = 38;
        } else if (status == 11) {
            if (coin()) first.type = 44;
            if (coin()) second.type = 37;
        } else if (status == 4 && richHold) {
            // Unlike the other statuses, this one changes the third batch, and only for a rich
            // hold.
            if (coin()) third.type = 61;
        }
        break;
    case 6:
        second.type = randomCargoType(11, 40);
        first.type = randomCargoType(11, 40);
        third.type = randomCargoType(1, 59);
        break;
    case 8:
        second.type = randomCargoType(19, 22);
        first.type = randomCargoType(19, 22);
        if (coin() || richHold) {
            third.type = randomCargoType(1, 59);
        }
        break;
    case kRidezeAi:
        second.type = 1;
        first.type = coin() ? 2 : 51;
        break;
    case kDuvoriAi:
        second.type = 1;
        first.type = coin() ? 2 : 61;
        break;
    default:
        // Types stay 0 here, so the three regular batches are dropped and only the rich hold's
        // bonus can be stored.
        break;
    }

    // Ownership takes two passes. Types above 17 first get the ship's faction, then types above 51
    // are set back to 0, and 51 and 61 finally get their fixed owners. Type 10 thus ends with 0,
    // type 45 with the ship's faction, type 55 with 0 and type 61 with 51.
    for (Batch* batch : {&third, &second, &first}) {
        if (batch->type > 17) {
            batch->faction = m_faction;
        }
    }
    auto xenoGoods = [](Batch& batch) {
        if (batch.type == 51) {
            batch.faction = 50;
        } else if (batch.type == 61) {
            batch.faction = 51;
        }
    };
    for (Batch* batch : {&first, &second, &third}) {
        if (batch->type > 51) {
            batch->faction = 0;
        }
        // Has to follow the reset above, or type 61 would lose its faction again.
        xenoGoods(*batch);
    }
    auto store = [this](const Batch& batch) {
        // A batch without a type or a count is left out, which lets the cases above leave batches
        // unset.
        if (batch.type <= 0 || batch.count <= 0) {
            return;
        }
        KVEShipCargoModel* cargo = KVEShipCargoModel::create();
        cargo->setGameShipId(m_shipId);
        cargo->setCargoTypeId(batch.type);
        cargo->setCargoFactionId(batch.faction);
        cargo->setCargoCount(batch.count);
        cargo->setCargoCost(0);
        gamedb::addShipCargo(m_db, cargo);
    };
    store(second);
    store(first);
    store(third);

    // Subtracts the rolled counts even when a batch had no type and was not stored, so the bonus
    // can be smaller than the space that is really free.
    int room = hold - first.count - second.count - third.count;
    if (richHold && room > 0) {
        // Limits the bonus to 15 units. A hold of 40 with counts of 10, 5 and 0 leaves 25, which
        // is cut to 15, and the bonus becomes 1 to 15.
        room = std::min(room, 15);
        Batch bonus;
        bonus.count = rollDie(room);
        bonus.faction = m_faction;
        // Xeno ships draw types 52 to 59, others 42 to 51. The reset for types above 51 is not
        // applied to this batch, so 52 to 59 keep the ship's faction; type 51 still changes owner
        // through xenoGoods.
        bonus.type = (m_faction == 50 || m_faction == 51) ? randomCargoType(52, 8) : randomCargoType(42, 10);
        xenoGoods(bonus);
        store(bonus);
    }
}

// Returns experience, job level and talent count for a character level. The level type is 1 for
// the captain, 2 for officers and 3 for crew, and it indexes the row maps directly. Each pair is
// read from the database once per run, because many crew members share a level.
KVEnemyShipGenerator::LevelRow KVEnemyShipGenerator::levelRow(int level, int levelType)
{
    std::map<int, LevelRow>& rows = m_levelRows[levelType];
    const auto found = rows.find(level);
    if (found != rows.end()) {
        return found->second;
    }
    KVECharacterLevelModel* model = gamedb::readCharacterLevel(m_db, level, levelType);
    const LevelRow row{model->getXp(), model->getJob(), model->getTalent()};
    rows.emplace(level, row);
    return row;
}

int KVEnemyShipGenerator::insertPerson(KVECharacterModel* character) { return m_db.insertCharacter(character); }

// Prepares a member tied to this ship and faction without storing it. The person row must already
// exist, since its id is the key here. The caller still adds looks, attributes, job and skills and
// then inserts the member.
KVEGameCharacterModel* KVEnemyShipGenerator::newMember(int personId, int crewTypeId, int payRate)
{
    KVEGameCharacterModel* member = KVEGameCharacterModel::create();
    member->setGameCharacterId(personId);
    member->setCrewTypeId(crewTypeId);
    member->setPayRate(payRate);
    member->setCreatedTurn(1);
    member->setStoryCharacterId(0);
    member->setFactionId(m_faction);
    member->setGameShipId(m_shipId);
    return member;
}

// Callers store a person's jobs before asking for talents, because readJobTalents is given nothing
// but the person's id.
void KVEnemyShipGenerator::insertJob(int personId, int jobType, int jobLevel)
{
    KVEGameJobModel* job = KVEGameJobModel::create();
    job->setGameCharacterId(personId);
    job->setJobType(jobType);
    job->setJobLevel(jobLevel);
    job->setExperience(0);
    gamedb::insertGameJob(m_db, job);
}

void KVEnemyShipGenerator::grantTalent(int personId, int talentType, int talentLevel)
{
    KVEGameTalentModel* talent = KVEGameTalentModel::create();
    talent->setGameCharacterId(personId);
    talent->setTalentType(talentType);
    talent->setTalentLevel(talentLevel);
    gamedb::insertGameTalent(m_db, talent);
}

// Goes through the offered talents in the order they are read and grants those whose type is
// listed, until the count is reached. Offers that don't match cost nothing, and with too few
// matches the person simply gets fewer talents. A count of 0 grants none.
void KVEnemyShipGenerator::grantListedTalents(int personId, const std::vector<int>& types, int talentCount)
{
    sg::SGArray* offered = gamedb::readJobTalents(m_db, personId);
    int granted = 0;
    for (unsigned i = 0; i < offered->count() && granted < talentCount; ++i) {
        auto* talent = static_cast<KVETalentModel*>(offered->objectAtIndex(i));
        if (std::find(types.begin(), types.end(), talent->getTalentType()) != types.end()) {
            grantTalent(personId, talent->getTalentType(), talent->getTalentLevel());
            ++granted;
        }
    }
}

// Does nothing for other AI types, so callers can call it for anyone aboard without a test of
// their own.
void KVEnemyShipGenerator::markDuvori(int personId)
{
    if (m_aiType != kDuvoriAi) {
        return;
    }
    KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
    trait->setGameCharacterId(personId);
    trait->setTraitId(kDuvoriTrait);
    trait->setCharacterKnows(0);
    trait->setOptionId(0);
    gamedb::insertGameCharacterTrait(m_db, trait);
}

// With a single xeno name the sex plays no part in the result.
std::string KVEnemyShipGenerator::memberName(bool male, bool singleXenoName)
{
    if (singleXenoName) {
        return randomXenoName(m_faction);
    }
    return randomPersonName(male, m_faction);
}

// The result range depends on the caller. Officers pass 12 and 15 and get 12 to 30; pilots pass 12
// and 5 and get 12 to 20. With dice and base 10 the range is also 12 to 20, but middle values are
// likelier, and the spread is ignored.
void KVEnemyShipGenerator::setAttributes(KVEGameCharacterModel* member, int base, int firstSpread, bool dice)
{
    // Each attribute draws its two parts in order: base + draw below the
    // spread + draw below 5, or base + two five-sided dice.
    auto roll = [base, firstSpread, dice] {
        if (dice) {
            // The first draw gets its own statement because C++ doesn't fix the order in which the
            // two sides of a sum are evaluated.
            const int a = rollDie(5);
            return base + a + rollDie(5);
        }
        const int a = randomBelow(firstSpread);
        return base + a + randomBelow(5);
    };
    member->setAttQuickness(roll());
    member->setAttStrength(roll());
    member->setAttFortitude(roll());
    member->setAttWisdom(roll());
    member->setAttCharisma(roll());
    member->setAttResilience(roll());
}

// Stores the captain with two jobs and talents, and leaves the captain's level and the role plan
// behind for the officer, craft and crew steps.
void KVEnemyShipGenerator::writeCaptain(const Request& request)
{
    KVECharacterModel* character = KVECharacterModel::create();
    character->setCharacterId(m_captainType);
    // Even values from 100 to 122.
    character->setHealth(100 + 2 * randomBelow(12));
    character->setSpirit(100);
    character->setStatus(1);
    character->setExperience(1);
    m_captainLevel = rollHalfToFullMax45(m_challengeLevel);
    character->setLevel(m_captainLevel);
    const int captainId = insertPerson(character);
    const LevelRow row = levelRow(m_captainLevel, 1);

    KVEGameCharacterModel* captain = newMember(captainId, 1, 0);
    captain->setAttQuickness(13 + randomBelow(18));
    captain->setAttStrength(13 + randomBelow(18));
    captain->setAttFortitude(13 + randomBelow(18));
    captain->setAttWisdom(13 + randomBelow(18));
    captain->setAttCharisma(13 + randomBelow(18));
    captain->setAttResilience(13 + randomBelow(18));
    static const std::vector<std::vector<int>> skillGroups = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12},
                                                              {13, 14, 15, 16, 17}};
    // One coin decides for a whole group: either each of its skills gets 0 to 6 or the group is
    // left alone. The four groups cover skills 1 to 17 once each.
    for (const std::vector<int>& group : skillGroups) {
        if (coinFlip()) {
            for (int skill : group) {
                setCharacterSkill(captain, skill, randomBelow(7));
            }
        }
    }
    // Depends on the character id, not on a table row. A story character without a row in
    // kStoryShips keeps the zeros that start wrote for skin, face and accessory.
    if (request.storyCharacterId >= 1) {
        captain->setCrewSkinId(m_crewSkinId);
        captain->setFaceId(m_faceId);
        captain->setSkinAccessoryId(m_skinAccessoryId);
        captain->setStoryCharacterId(request.storyCharacterId);
    } else {
        captain->setCrewSkinId(randomOutfitId(m_captainMale, -1));
        captain->setFaceId(randomHeadId(m_captainMale, -1));
        captain->setSkinAccessoryId(0);
    }
    captain->setDisplayName(m_captainName);
    // The member row carries the AI type shifted by 100, so AI type 3 becomes 103. The two real
    // jobs go into job rows below.
    captain->setJobType(m_aiType + 100);
    gamedb::insertGameCharacter(m_db, captain);

    m_plan = rolePlan(m_aiType);
    int firstLevel = 0;
    int secondLevel = 0;
    // Shares the allowed job level between two jobs. From 9 up both get half, rounded down: 20
    // gives 10 and 10, 9 gives 4 and 4. Below that the first job gets one less than the allowance,
    // but at least 1, and the second gets 1: 8 gives 7 and 1.
    if (row.job >= 9) {
        firstLevel = secondLevel = std::min(row.job / 2, kGeneratedJobLevelCap);
    } else {
        firstLevel = std::min(std::max(row.job - 1, 1), kGeneratedJobLevelCap);
        secondLevel = 1;
    }
    insertJob(captainId, m_plan.captainJob1, firstLevel);
    if (secondLevel > 0) {
        insertJob(captainId, m_plan.captainJob2, secondLevel);
    }
    markDuvori(captainId);

    // Grants talents with action type -2 in the order offered. Type 92 is granted on a coin flip,
    // and 122, 273 and 281 are refused. A refused talent doesn't use up the allowance, so the
    // search goes on to the next offer.
    sg::SGArray* offered = gamedb::readJobTalents(m_db, captainId);
    int granted = 0;
    for (unsigned i = 0; i < offered->count() && granted < row.talent; ++i) {
        auto* talent = static_cast<KVETalentModel*>(offered->objectAtIndex(i));
        if (talent->getActionType() != -2) {
            continue;
        }
        const int type = talent->getTalentType();
        bool grant = true;
        if (type == 92) {
            grant = !coinFlip();
        } else if (type == 122 || type == 273 || type == 281) {
            grant = false;
        }
        if (grant) {
            grantTalent(captainId, type, talent->getTalentLevel());
            ++granted;
        }
    }
}

// Fills the plan's officer roles and role 12 in officerRoleOrder until the places run out. What
// remains in m_officerPlaces goes to makeRoleMember.
void KVEnemyShipGenerator::writeOfficers()
{
    // The captain occupies one officer place. With 4 places, AI type 1 gets roles 30, 12 and 33,
    // and its roles 23 and 28 stay empty.
    m_officerPlaces = m_holdsOfficer - 1;
    for (int role : officerRoleOrder()) {
        if (m_officerPlaces <= 0) {
            break;
        }
        const bool on = role == 12 || std::find(m_plan.officerRoles.begin(), m_plan.officerRoles.end(), role) !=
                                          m_plan.officerRoles.end();
        if (!on) {
            continue;
        }
        --m_officerPlaces;

        KVECharacterModel* character = KVECharacterModel::create();
        character->setCharacterId(m_memberType);
        character->setHealth(100);
        character->setSpirit(100);
        character->setStatus(1);
        const int level = rollHalfToFullMax45(m_challengeLevel);
        character->setLevel(level);
        const LevelRow row = levelRow(level, 2);
        // Adds 1 to 10 to the experience of the level.
        character->setExperience(randomBelow(10) + 1 + row.xp);
        const int officerId = insertPerson(character);

        KVEGameCharacterModel* officer = newMember(officerId, 2, 90);
        const bool male = coinFlip();
        officer->setCrewSkinId(randomOutfitId(male, -1));
        officer->setDisplayName(memberName(male, isXenoShipAi(m_aiType)));
        officer->setFaceId(randomHeadId(male, -1));
        setAttributes(officer, 12, 15, false);
        // Set before the skill roll, because the skills a new character may get depend on the job.
        officer->setJobType(role);
        rollGeneratedSkills(officer);
        gamedb::insertGameCharacter(m_db, officer);

        insertJob(officerId, role, std::min(row.job, kGeneratedJobLevelCap));
        grantListedTalents(officerId, officerRoleTalents(role), row.talent);
        markDuvori(officerId);
    }
}

// Picks one craft model for each of the three kinds, then gives the compartments that hold craft a
// craft and a pilot until the capacity is used up. The plan's counters decide the mix of kinds.
void KVEnemyShipGenerator::writeSmallCraft()
{
    int capacity = std::min(m_holdsCraft, m_maxCraft);
    if (capacity <= 0) {
        return;
    }
    // Xeno ships may use craft up to level 5. For others the captain's level sets the limit: level
    // 4 gives 1, level 17 gives 3, and from 25 on it is 5.
    const int levelCap = m_faction >= 50 ? 5 : std::clamp(m_captainLevel / 5, 1, 5);
    KVESmallCraftModel* chosen[4] = {nullptr, nullptr, nullptr, nullptr};
    sg::SGArray* crafts = gamedb::readSmallCrafts(m_db);
    // Runs from the end of the list. The index is unsigned, so it is tested before it is lowered,
    // which also covers an empty list.
    for (unsigned i = crafts->count(); i-- > 0;) {
        auto* craft = static_cast<KVESmallCraftModel*>(crafts->objectAtIndex(i));
        const int craftFaction = craft->getFactionId();
        // Craft of faction 0 are open to any ship that isn't xeno.
        if (craftFaction != 0 && craftFaction != m_faction) {
            continue;
        }
        // Xeno ships fly only their own craft.
        if (m_faction >= 50 && craftFaction != m_faction) {
            continue;
        }
        const int kind = craft->getCraftTypeId();
        if (kind < 1 || kind > 3) {
            continue;
        }
        // A later find must have a strictly higher level to replace the choice, so between equals
        // the craft nearer the end of the list stays.
        if (chosen[kind] == nullptr ||
            (craft->getLevel() <= levelCap && craft->getLevel() > chosen[kind]->getLevel())) {
            chosen[kind] = craft;
        }
    }

    // Points into this run's plan, so counting down here leaves the rolePlan table unchanged.
    int* counters = m_plan.craftCounters;
    sg::SGArray* compartments = gamedb::readShipDeckCompartments(m_db, m_shipId);
    for (unsigned i = 0; i < compartments->count() && capacity > 0; ++i) {
        auto* compartment = static_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
        // Passing over a compartment without craft room doesn't use up capacity.
        if (compartment->getHoldsCraft() <= 0) {
            continue;
        }
        int kind = 0;
        // Takes the kind whose counter leads, with kind 1 before kind 2 on a tie and kind 3 when
        // neither of them leads. With counters 2, 0, 3 and a model for each kind, the sequence is
        // 3, 1, 3, 1, 3. When no kind qualifies, the first one with a model is used, so a spent
        // counter doesn't leave a compartment empty.
        if (chosen[1] != nullptr && counters[0] >= counters[1] && counters[0] >= counters[2]) {
            kind = 1;
        } else if (chosen[2] != nullptr && counters[1] >= counters[0] && counters[1] >= counters[2]) {
            kind = 2;
        } else if (chosen[3] != nullptr && counters[2] > 0) {
            kind = 3;
        } else if (chosen[1] != nullptr) {
            kind = 1;
        } else if (chosen[2] != nullptr) {
            kind = 2;
        } else if (chosen[3] != nullptr) {
            kind = 3;
        } else {
            continue;
        }
        --counters[kind - 1];

        KVECharacterModel* character = KVECharacterModel::create();
        character->setCharacterId(m_memberType);
        character->setHealth(100);
        character->setSpirit(100);
        character->setStatus(1);
        const int level = rollHalfToFullMax45(m_challengeLevel);
        character->setLevel(level);
        const LevelRow row = levelRow(level, 3);
        // Pilots live in crew places, so each craft leaves one place less for writeCrew.
        --m_crewPlaces;
        character->setExperience(randomBelow(10) + 1 + row.xp);
        // The pilot is stored before the craft, whose row needs the pilot's id.
        const int pilotId = insertPerson(character);

        KVEGameCharacterModel* pilot = newMember(pilotId, 3, 31 + randomBelow(30));
        const bool male = coinFlip();
        pilot->setCrewSkinId(randomOutfitId(male, -1));
        // Pilots get an ordinary person's name for the ship's faction, even aboard xeno ships.
        pilot->setDisplayName(memberName(male, false));
        pilot->setFaceId(randomHeadId(male, -1));
        setAttributes(pilot, 12, 5, false);
        pilot->setJobType(pilotJob(kind));
        rollGeneratedSkills(pilot);
        gamedb::insertGameCharacter(m_db, pilot);

        insertJob(pilotId, pilotJob(kind), std::min(row.job, kGeneratedJobLevelCap));
        markDuvori(pilotId);
        grantListedTalents(pilotId, pilotTalents(kind), row.talent);

        KVEGameSmallCraftModel* record = KVEGameSmallCraftModel::create();
        record->setShipCompartmentId(compartment->getId());
        record->setSmallCraftTypeId(chosen[kind]->getId());
        record->setGameShipId(m_shipId);
        record->setGameCharacterId(pilotId);
        gamedb::insertGameSmallCraft(m_db, record);
        --capacity;
    }
}

// Fills the remaining crew places in rounds. A round makes one member for the most pressing skill
// need, then at most one specialist and one special hand. Special hands are considered only once
// the needs are more than met.
void KVEnemyShipGenerator::writeCrew()
{
    enum { Pilot, ShipOps, Gunnery, Electronics, Navigation };
    int* need = m_needs;
    // Specialist counters of job types 5, 7, 11, 6 and 8, in the order they
    // are served.
    static const int specialistJobs[5] = {5, 7, 11, 6, 8};
    // Gives two specialists of job 5 and one each of jobs 6 and 8 in the first rounds, as long as
    // places last. The counters for jobs 7 and 11 start empty and can rise further down.
    int specialists[5] = {2, 0, 0, 1, 1};
    const bool jobThirtyOn =
        std::find(m_plan.officerRoles.begin(), m_plan.officerRoles.end(), 30) != m_plan.officerRoles.end();

    // A member who takes an officer place leaves the crew count unchanged. The loop still ends,
    // because officer places are limited and each role can take one just once.
    while (m_crewPlaces > 0) {
        auto coversAll = [need](int role) {
            for (int other = 0; other < 5; ++other) {
                if (need[role] < need[other]) {
                    return false;
                }
            }
            return true;
        };
        CrewRole role = CrewRole::Gunnery;
        // The highest need wins, and ties go in the order pilot, navigation, electronics, ship
        // operations. Gunnery is left for when its need alone is highest. Needs of 4, 6, 6, 2, 4
        // therefore choose ship operations.
        if (coversAll(Pilot)) {
            role = CrewRole::Pilot;
        } else if (coversAll(Navigation)) {
            role = CrewRole::Navigation;
        } else if (coversAll(Electronics)) {
            role = CrewRole::Electronics;
        } else if (need[ShipOps] >= need[Pilot] && need[ShipOps] >= need[Navigation] &&
                   need[ShipOps] >= need[Electronics] && need[ShipOps] >= need[Gunnery]) {
            role = CrewRole::ShipOps;
        }

        bool boarder = false;
        int specialHand = 0;
        // A need of exactly 0 does not count as covered; it must have gone below.
        const bool allCovered = need[0] < 0 && need[1] < 0 && need[2] < 0 && need[3] < 0 && need[4] < 0;
        if (allCovered) {
            // Flipped whenever the basic needs are covered. Heads lets extra hands come early;
            // otherwise the larger pilot and navigation targets must be passed as well.
            const bool coin = coinFlip();
            const bool covered = coin || (m_weightedPilotNeed < 0 && m_weightedNavigationNeed < 0);
            if (covered && m_challengeLevel > 10) {
                // The boarder replaces this round's pilot, and the needs stay as they are.
                if (m_aiType == 3 && role == CrewRole::Pilot) {
                    boarder = true;
                }
                // The tests run in order, so later ones have smaller chances. With role 30 in the
                // plan and an AI type other than 2, job 30 comes up in 35 of 100 cases, job 23 in
                // about 23 and job 2 in about 21. In the rest there is no special hand.
                if (jobThirtyOn && randomBelow(100) < 35) {
                    specialHand = 30;
                } else if (m_aiType == 2 && coinFlip()) {
                    specialHand = 27;
                } else if (jobThirtyOn && randomBelow(100) < 35) {
                    specialHand = 23;
                } else if (coinFlip()) {
                    specialHand = 2;
                }
                if (m_plan.extraSpecialists) {
                    // Jobs 11 and 7 have two chances in seven each; jobs 5, 6 and 8 have one each.
                    static const int raised[7] = {0, 3, 4, 2, 2, 1, 1};  // index into specialistJobs
                    ++specialists[raised[randomBelow(7)]];
                }
            }
        }

        if (boarder) {
            makeHand(28, true);
        } else {
            makeRoleMember(role);
        }
        // Serves the first counter that isn't empty and then stops, so a round adds no more than
        // one specialist and raised counters wait for later rounds.
        for (int i = 0; i < 5; ++i) {
            if (specialists[i] > 0) {
                // Checked again because the member made just before may have taken the last place.
                if (m_crewPlaces > 0) {
                    --specialists[i];
                    makeSpecialist(specialistJobs[i]);
                }
                break;
            }
        }
        if (specialHand != 0 && m_crewPlaces > 0 && !isXenoShipAi(m_aiType)) {
            makeHand(specialHand, false);
        }
    }
}

// Makes one member for a skill role and lowers the ship's needs by what the job provides. The
// member takes an officer place if the role may lead and one is left, otherwise a crew place.
void KVEnemyShipGenerator::makeRoleMember(CrewRole role)
{
    // Indexed by the value of CrewRole, so the order here must follow that enum.
    static const int baseJobs[5] = {24, 1, 4, 3, 16};
    const int roleIndex = static_cast<int>(role);
    const int baseJob = baseJobs[roleIndex];

    KVECharacterModel* character = KVECharacterModel::create();
    character->setCharacterId(m_memberType);
    character->setHealth(100);
    character->setSpirit(100);
    character->setStatus(1);
    const int level = rollHalfToFullMax45(m_challengeLevel);
    character->setLevel(level);

    const bool mayLead = role == CrewRole::Pilot || role == CrewRole::Gunnery || role == CrewRole::Navigation;
    int crewType = 3;
    int payRate = 30;
    // Just the first member of a leading role becomes an officer. Further members of the same role
    // join as crew even while officer places remain.
    if (mayLead && !m_officerMade[roleIndex] && m_officerPlaces > 0) {
        crewType = 2;
        payRate = 90;
        --m_officerPlaces;
        m_officerMade[roleIndex] = true;
    } else {
        --m_crewPlaces;
    }
    // The crew type doubles as the level type, so an officer's job level and talents come from the
    // officer rows.
    const LevelRow row = levelRow(level, crewType);
    character->setExperience(row.xp + rollDie(10));
    const int personId = insertPerson(character);

    KVEGameCharacterModel* member = newMember(personId, crewType, payRate);
    const bool male = coinFlip();
    member->setCrewSkinId(randomOutfitId(male, -1));
    member->setDisplayName(memberName(male, isXenoShipAi(m_aiType)));
    member->setFaceId(randomHeadId(male, -1));
    setAttributes(member, 10, 5, true);
    const int jobType = xenoVariantForFaction(baseJob, m_faction);
    member->setJobType(jobType);
    rollGeneratedSkills(member);
    gamedb::insertGameCharacter(m_db, member);

    const int jobLevel = std::min(row.job, kGeneratedJobLevelCap);
    insertJob(personId, jobType, jobLevel);

    // For AI type 50 the talents are looked up by the base job and level, not by the job just
    // stored, which may be a variant for the faction.
    sg::SGArray* candidates = m_aiType == kRidezeAi ? gamedb::readTalentsByJob(m_db, baseJob, jobLevel)
                                                    : gamedb::readJobTalents(m_db, personId);
    // Each pick removes its candidate, so no entry is drawn twice. A pick that ends in a refusal
    // still counts, so a member may end up with fewer talents than the row allows.
    for (int pick = 0; pick < row.talent && candidates->count() > 0; ++pick) {
        auto* talent = static_cast<KVETalentModel*>(candidates->randomObject());
        // Keeps the talent alive after the array lets go of it, because it is still read below.
        const sg::SGHeld heldTalent(talent);
        candidates->removeObject(talent);
        const int action = talent->getActionType();
        bool grant = action == -2 || action == -1;
        if (grant && role == CrewRole::Pilot && talent->getTalentType() == 44) {
            // Pilots get talent type 44 in 49 of 100 cases, for draws of 51 to 99.
            grant = randomBelow(100) > 50;
        }
        if (grant) {
            grantTalent(personId, talent->getTalentType(), talent->getTalentLevel());
        }
    }

    // A job the data lacks at this level lowers no need.
    if (KVEJobModel* job = gamedb::lookupCachedJob(m_db, m_jobCache, jobType, jobLevel)) {
        // The role decides which of the job's skills count. Ship operations and gunnery members
        // lower both of those needs, and electronics members lower them along with their own.
        // Other skills the job may have are ignored.
        switch (role) {
        case CrewRole::Pilot:
            m_needs[0] -= job->getSkPilot();
            m_weightedPilotNeed -= job->getSkPilot();
            m_needs[4] -= job->getSkNavigation();
            m_weightedNavigationNeed -= job->getSkNavigation();
            break;
        case CrewRole::ShipOps:
        case CrewRole::Gunnery:
            m_needs[1] -= job->getSkShipOps();
            m_needs[2] -= job->getSkGunnery();
            break;
        case CrewRole::Electronics:
            m_needs[1] -= job->getSkShipOps();
            m_needs[2] -= job->getSkGunnery();
            m_needs[3] -= job->getSkElectronics();
            break;
        case CrewRole::Navigation:
            m_needs[4] -= job->getSkNavigation();
            m_weightedNavigationNeed -= job->getSkNavigation();
            break;
        }
    }
    markDuvori(personId);
}

// Makes a hand with the given job, who takes a crew place but lowers no skill need. The boarder
// flag changes nothing but the status. Talents come from one list, whatever the job is.
void KVEnemyShipGenerator::makeHand(int jobType, bool boarder)
{
    KVECharacterModel* character = KVECharacterModel::create();
    character->setCharacterId(m_memberType);
    character->setHealth(100);
    character->setSpirit(100);
    character->setStatus(boarder ? 1 : 2);
    const int level = rollHalfToFullMax45(m_challengeLevel);
    character->setLevel(level);
    --m_crewPlaces;
    const LevelRow row = levelRow(level, 3);
    character->setExperience(row.xp + rollDie(10));
    const int personId = insertPerson(character);

    KVEGameCharacterModel* member = newMember(personId, 3, 30);
    const bool male = coinFlip();
    member->setCrewSkinId(randomOutfitId(male, -1));
    member->setDisplayName(memberName(male, false));
    member->setFaceId(randomHeadId(male, -1));
    setAttributes(member, 10, 5, true);
    member->setJobType(jobType);
    rollGeneratedSkills(member);
    gamedb::insertGameCharacter(m_db, member);

    insertJob(personId, jobType, std::min(row.job, kGeneratedJobLevelCap));
    grantListedTalents(personId, kShipHandTalents, row.talent);
    markDuvori(personId);
}

// Makes a specialist who takes a crew place and lowers no skill need. Depending on the job, the
// member row and the job row may hold different job types.
void KVEnemyShipGenerator::makeSpecialist(int jobType)
{
    KVECharacterModel* character = KVECharacterModel::create();
    character->setCharacterId(m_memberType);
    character->setHealth(110);
    character->setSpirit(100);
    character->setStatus(2);
    const int level = rollHalfToFullMax45(m_challengeLevel);
    character->setLevel(level);
    --m_crewPlaces;
    const LevelRow row = levelRow(level, 3);
    character->setExperience(row.xp + rollDie(10));
    const int personId = insertPerson(character);

    KVEGameCharacterModel* member = newMember(personId, 3, 30);
    member->setPayTurn(35);
    const bool male = coinFlip();
    member->setCrewSkinId(randomOutfitId(male, -1));
    // Two jobs aboard AI type 50 ships have a fixed name, so no random name is drawn for them.
    if (m_aiType == kRidezeAi && jobType == 6) {
        member->setDisplayName("Scittering");
    } else if (m_aiType == kRidezeAi && jobType == 8) {
        member->setDisplayName("Hunter");
    } else {
        member->setDisplayName(memberName(male, isXenoShipAi(m_aiType)));
    }
    member->setFaceId(randomHeadId(male, -1));
    setAttributes(member, 10, 5, true);
    const int personJob = xenoVariantForFaction(jobType, m_faction);
    member->setJobType(personJob);
    if (jobType == 8) {
        // A starting value of 1 to 3. It is set before the general skill roll, which may still
        // change it.
        member->setSkMelee(rollDie(3));
    }
    rollGeneratedSkills(member);
    gamedb::insertGameCharacter(m_db, member);

    // Jobs 5, 7 and 11 are stored in the job row as they are, while the member row keeps the
    // faction's variant. The talents below follow the job row.
    const bool plainJob = jobType == 5 || jobType == 7 || jobType == 11;
    const int writtenJob = plainJob ? jobType : personJob;
    insertJob(personId, writtenJob, std::min(row.job, kGeneratedJobLevelCap));
    int memberIndex = 1;
    if (jobType == 7 || jobType == 11) {
        memberIndex = 3;
    } else if (jobType == 5) {
        // Job 5 uses index 3 in 70 of 100 cases and index 0 in the others.
        memberIndex = rollDie(100) > 30 ? 3 : 0;
    }
    pickJobTalents(m_db, personId, writtenJob, row.talent, memberIndex);
    markDuvori(personId);
}
