// Words for mission texts, the trade good a delivery asks for and the High
// Princes that story missions need.
#include "missions/KVMissionFactory.h"

#include <vector>

#include "base/SGArray.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/MapLookups.h"
#include "director/SGLog.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "rules/KVRandom.h"
#include "storyengine/KVTurnStoryHost.h"

namespace {

using Words = std::vector<const char*>;

// A list's position in the array is its id, so a new list goes at the end and the upper bound
// below moves with it. Slot 0 is a filler, and slots 13 to 15 stay empty because pickWord answers
// those ids from familyWord.
const Words& drawnList(int listId)
{
    static const Words none;
    static const Words lists[] = {
        {},
        {"Sealed Crate", "Data Cube", "Transport Case"},
        {"Lockbox", "Data Cube", "Smuggler's Case"},
        {"legal case", "family dispute", "ongoing feud"},
        {"Consul", "Diplomat", "Spice Merchant", "Archivist", "Baron"},
        {"Scout's Report", "Transmission Scroll", "Data Cube"},
        {"Sleeper", "Spy", "Scout", "Saboteur", "Rogue"},
        {"Cousin", "Outlaw", "Ex-Spy", "Refugee"},
        {"Judge", "Investigator", "Observer", "Scientist"},
        {"Black Dove", "Mercury Second", "Sliver Eye", "Blue Code", "Excal", "Barbossa", "Boss Hex", "Six Gun",
         "Snow Onyx", "Hex", "Widget", "Hydrox", "Ouya", "Shadows", "Snow Bird", "Gray Shade", "Nightcall"},
        {"Interrogation Log", "Shipping Manifest", "Commercial Secret", "Agent Identity Report",
         "Counter-Intelligence Report"},
        {"Officer", "Investigator", "Privateer", "Scientist", "Consul", "Intel Officer", "Commander"},
        {"Criminal", "Convict", "Prisoner", "Outlaw"},
        {},
        {},
        {},
        {"Fugitive", "Criminal", "Outlaw", "Refugee", "Deserter"},
        {"exotic", "rare", "scarce"},
        {"Fungus", "Vines", "Seeds", "Mosses", "Blooms", "Leaves", "Fruits", "Blossoms", "Flowers"},
        {"Rodent", "Insect", "Snake", "Bird", "Spider", "Snail"},
    };
    // Ids outside the table get the shared empty list, which is static so that the returned
    // reference stays valid. Callers must test for empty before they take a remainder by the size.
    if (listId < 1 || listId > 19) {
        return none;
    }
    return lists[listId];
}

// Lists 13 to 15 by the contact's mission family: hideout, operatives, operation.
const char* familyWord(int listId, int family)
{
    struct Row {
        const char* hideout;
        const char* operatives;
        const char* operation;
    };
    // Row 0 is the fallback and rows 1 to 10 are indexed directly by family, so the order here is
    // fixed. Family 4, for example, gives "encampment", "hunters" and "an outlaw hunt".
    static const Row rows[] = {
        {"base camp", "agents", "an upcoming operation"},
        {"hidden camp", "traffickers", "a smuggling run"},
        {"encampment", "agents", "a political survey"},
        {"encampment", "agents", "a series of cargo transports"},
        {"encampment", "hunters", "an outlaw hunt"},
        {"encampment", "agents", "a manhunt"},
        {"hidden camp", "guerrilla agents", "an upcoming strike"},
        {"covert base", "agents", "an upcoming military campaign"},
        {"base camp", "exo-scouts", "a series of exploration tours"},
        {"listening post", "covert agents", "building out an intelligence post"},
        {"encampment", "agents", "an upcoming operation"},
    };
    // Starting from row 0 means that family 0, 11 to 14 and anything else without a row still get
    // usable words.
    const Row* row = &rows[0];
    if (family >= 1 && family <= 10) {
        row = &rows[family];
    } else if (family == 15) {
        // Static because row keeps pointing at it after this block has ended; the same holds for
        // the science row.
        static const Row salvage = {"encampment", "exo-scouts", "a salvage operation"};
        row = &salvage;
    } else if (family == 16) {
        static const Row science = {"base camp", "field researchers", "an ongoing experiment"};
        row = &science;
    }
    return listId == 13 ? row->hideout : (listId == 14 ? row->operatives : row->operation);
}

// Terrain words for zone kinds 1 to 12. Each list must keep exactly three words, since pickWord
// draws an index modulo 3 without looking at the size.
const Words& terrainWords(int kind)
{
    static const Words none;
    static const Words byKind[] = {
        {"glaciers", "tundras", "ice"},       {"dunes", "sands", "rocks"},        {"forests", "swamps", "plains"},
        {"deep-sea", "shallow-water", "islands"}, {"swamps", "jungles", "rivers"}, {"wastes", "rocks", "toxic-pools"},
        {"ash", "basalt", "steam"},
    };
    if (kind < 1 || kind > 12) {
        return none;
    }
    // Kinds 1 and 12 have lists of their own and the kinds between share one in pairs: 2 and 3
    // give index 1, 4 and 5 give 2, and 11 gives (11 - 2) / 2 + 1 = 5.
    return byKind[kind == 1 ? 0 : (kind == 12 ? 6 : (kind - 2) / 2 + 1)];
}

// Covers kinds 8 to 12, with kind 8 at index 0. The rows must stay in step with those in
// orbitalStates, as both are indexed by the same kind.
const Words& orbitalSites(int kind)
{
    static const Words none;
    static const Words byKind[] = {
        {"unidentified hive", "pre-Exodus space hive", "mysterious spaceship"},
        {"retired research station", "destroyed medical station", "ancient orbital hospital"},
        {"classified research station", "destroyed military base", "ancient munitions base"},
        {"collapsed habitat wing", "damaged starport", "manufacturing tower"},
        {"orbital construction yard", "new starport expansion", "habitat expansion"},
    };
    return kind >= 8 && kind <= 12 ? byKind[kind - 8] : none;
}

// Four rows hold five words and the last holds six, so one variant can land on different positions
// here and in orbitalSites. For kind 8, variant 4 gives site 4 % 3 = 1, "pre-Exodus space hive",
// and state 4 % 5 = 4, "hanging".
const Words& orbitalStates(int kind)
{
    static const Words none;
    static const Words byKind[] = {
        {"inexplicably arriving", "in a strange gravity well", "collapsing", "deteriorating", "hanging"},
        {"decommissioned", "abandoned", "collapsing", "long forgotten", "hanging"},
        {"decommissioned", "abandoned", "collapsing", "long forgotten", "hanging"},
        {"deteriorating", "collapsing", "complete wrecked", "abandoned and coming to pieces", "hanging"},
        {"underway", "in progress", "heavily delayed", "delayed", "hanging", "nearing completion"},
    };
    return kind >= 8 && kind <= 12 ? byKind[kind - 8] : none;
}

// The word at variant mod the list's size; a negative variant with a
// remainder takes the last word.
std::string byVariant(const Words& words, int variant)
{
    // The size is made signed first; with an unsigned size a negative variant would turn into a
    // huge positive number. The list must not be empty, or the remainder divides by zero, which is
    // why pickWord checks beforehand.
    const int size = static_cast<int>(words.size());
    // The remainder keeps the variant's sign: with three words, 7 gives 1, -3 gives 0 and -1 gives
    // -1, which becomes index 2.
    const int rest = variant % size;
    return words[static_cast<std::size_t>(rest < 0 ? size - 1 : rest)];
}

// The goods a mining or industrial contact prefers.
bool isIndustrialGood(int id)
{
    switch (id) {
    case 3: case 4: case 5: case 7: case 10: case 11: case 16: case 18: case 23: case 24: case 25: case 26:
    case 28: case 29: case 30: case 31: case 33: case 40: case 42: case 44: case 45:
        return true;
    default:
        return false;
    }
}

// Reads the good's economy value for the zone type. The flag tells a real value of 0 from a zone
// type without a column, which also returns 0; types 6 and 10 share the orbital column.
int economyOf(const KVEResourcesByResourceModel* good, int zoneType, bool& hasColumn)
{
    hasColumn = true;
    switch (zoneType) {
    case 1: return good->getPopEcon();
    case 2: return good->getFarmEcon();
    case 3: return good->getMineEcon();
    case 4: return good->getRefineEcon();
    case 5: return good->getIndustEcon();
    case 6: case 10: return good->getOrbitalEcon();
    case 7: return good->getLuxEcon();
    case 8: return good->getSmuggEcon();
    default:
        hasColumn = false;
        return 0;
    }
}

struct Prince {
    const char* name;
    bool male;
};
// Ordered by story id, which is also the faction number: id 1 is at index 0 and id 9 at index 8.
// Reordering would give houses the wrong prince.
constexpr Prince kPrinces[] = {
    {"Ilvena Zevivo", false}, {"Doran Daze", true},     {"Rashka Razizad", false},
    {"Aurel Zazure", true},   {"Siveth Zivaz", false},  {"Cantria Vell", false},
    {"Zoruk Zuzovavav", true}, {"Marcen Alta", true},   {"Teodan Veruva", true},
};

}  // namespace

// Ids 13 to 15 depend on the contact alone, 21 and 22 on kind and variant, and the rest on a draw
// from the rules' generator. The same variant therefore repeats an orbital word, while a drawn
// word can differ from call to call.
std::string KVMissionFactory::pickWord(int listId, int kind, int variant)
{
    switch (listId) {
    case 13:
    case 14:
    case 15:
        // Without a contact the family is 0, which selects the fallback row.
        return familyWord(listId, m_contact != nullptr ? m_contact->getOfferMission() : 0);
    case 20: {
        const Words& words = terrainWords(kind);
        // An unknown kind returns before the draw, so the generator is not stepped for it.
        return words.empty() ? std::string() : words[static_cast<std::size_t>(nextRandomValue() % 3)];
    }
    case 21: {
        const Words& words = orbitalSites(kind);
        return words.empty() ? std::string("orbital wreckage") : byVariant(words, variant);
    }
    case 22: {
        const Words& words = orbitalStates(kind);
        return words.empty() ? std::string() : byVariant(words, variant);
    }
    default: {
        // Unknown ids also end up here and give an empty string, again without stepping the
        // generator.
        const Words& words = drawnList(listId);
        if (words.empty()) {
            return std::string();
        }
        return words[static_cast<std::size_t>(nextRandomValue() % static_cast<int>(words.size()))];
    }
    }
}

// Drops the column flag, so a caller cannot tell a zone type without a column from an economy of
// 0.
int KVMissionFactory::goodEconomy(const KVEResourcesByResourceModel* good, int zoneType)
{
    bool hasColumn = false;
    return economyOf(good, zoneType, hasColumn);
}

// Picks a good for a delivery to the route's last zone, so that zone must be on the route before
// the call. Returns null when no good passes the filter, and callers have to handle that.
KVEResourcesByResourceModel* KVMissionFactory::pickMissionResource(int maxPermit)
{
    sg::SGArray* rows = gamedb::readResourcesByResources(*getGameDb(), 0);
    KVEMapZoneModel* zone = lastRouteZone();
    std::vector<KVEResourcesByResourceModel*> survivors;
    for (unsigned int i = 0; rows != nullptr && i < rows->count(); ++i) {
        survivors.push_back(static_cast<KVEResourcesByResourceModel*>(rows->objectAtIndex(i)));
    }
    // Walked from the last, removed by moving the last element into the gap,
    // as the survivors' order decides which good a draw picks.
    for (int i = static_cast<int>(survivors.size()) - 1; i >= 0; --i) {
        KVEResourcesByResourceModel* good = survivors[static_cast<std::size_t>(i)];
        bool hasColumn = false;
        const int economy = economyOf(good, zone->getZoneType(), hasColumn);
        // Goods 1 and 2 are excluded outright. The others need a legal value not below the zone's
        // law type, a permit value within maxPermit and, where the zone type has a column, a
        // negative economy value there.
        const bool drop = good->getId() == 1 || good->getId() == 2 || good->getLegal() < zone->getLawType() ||
                          good->getPermit() > maxPermit || (hasColumn && economy >= 0);
        if (drop) {
            // Removing B from A, B, C, D leaves A, D, C. The element moved into the gap has
            // already been tested, because the walk comes from the end, so nothing is skipped.
            survivors[static_cast<std::size_t>(i)] = survivors.back();
            survivors.pop_back();
        }
    }
    if (survivors.empty()) {
        sg::SGLog("No trade good qualifies for a mission at zone %d (permit %d)", zone->getId(), maxPermit);
        return nullptr;
    }
    // The engine's pick over the survivors in their order: the rules'
    // generator is not stepped for it.
    sg::SGArray* pool = sg::SGArray::createWithCapacity(static_cast<unsigned>(survivors.size()));
    for (KVEResourcesByResourceModel* good : survivors) {
        pool->addObject(good);
    }
    auto* pick = static_cast<KVEResourcesByResourceModel*>(pool->randomObject());
    const int type = m_contact != nullptr ? m_contact->getContactId() : 0;
    // For these two contact types an industrial good replaces the pick. Walking from the end, each
    // one found becomes the pick and an even draw stops there; if no draw is even, the one nearest
    // the front stays. With no industrial survivor the first pick stands.
    if (type == 3 || type == 21) {
        for (int i = static_cast<int>(survivors.size()) - 1; i >= 0; --i) {
            if (isIndustrialGood(survivors[static_cast<std::size_t>(i)]->getId())) {
                pick = survivors[static_cast<std::size_t>(i)];
                if (nextRandomValue() % 2 == 0) {
                    break;
                }
            }
        }
    }
    return pick;
}

const char* KVMissionFactory::highPrinceName(int storyId)
{
    return storyId >= 1 && storyId <= 9 ? kPrinces[storyId - 1].name : "";
}

// Fills in whichever of the nine princes are missing, not just the one asked for, and returns the
// contact id for the given faction. A faction outside 1 to 9 returns 0, though the princes are
// still made.
int KVMissionFactory::createHighPrinceContacts(int faction)
{
    CCGGameDb* db = getGameDb();
    int result = 0;
    for (int i = 1; i <= 9; ++i) {
        int contactId = gamedb::lookupGameContactByStoryId(*db, i);
        // An id of 0 means that the prince does not exist yet. Skipping the others lets this be
        // called repeatedly without making duplicates.
        if (contactId == 0) {
            const int zoneId = gamedb::lookupMapZoneByStoryId(*db, i);
            contactId = m_host->createContact(33, i, zoneId, kPrinces[i - 1].name, kPrinces[i - 1].male ? 1 : 0);
            KVEGameContactModel* prince = gamedb::readGameContact(*db, contactId);
            // An id of -1 marks a row that could not be read, which is then left untagged.
            // Otherwise the story id is stored on the contact to mark which prince it is.
            if (prince->getId() != -1) {
                prince->setStoryContactId(i);
                gamedb::updateGameContact(*db, prince);
            }
        }
        if (i == faction) {
            result = contactId;
        }
    }
    return result;
}
