// The rows of the common procedural steps: goods, cargo, prisoners,
// passengers, intel, summits and confrontations. Each builder reads the
// situation on the spot and appends its rows; the outcomes move the goods.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/Records.h"
#include "db/gamedb/Stash.h"
#include "host/KVRegionMap.h"
#include "missionrun/KVZoneMissionRun.h"
#include "missions/KVMissionStepRules.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEStashCargoModel.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVResources.h"
#include "rules/KVTextFormat.h"
#include "state/KVMapShipSprite.h"

namespace {

// Declared apart from its definition because GCC does not accept an attribute in this position on
// a function definition. The attribute has the compiler check the arguments from the second on
// against the format, so a std::string must be passed through c_str(), and a literal percent sign
// must be written twice.
std::string optionsFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string optionsFormat(const char* format, ...)
{
    // The argument list must be closed with va_end before the function returns, which is why the
    // text is first kept in a local and returned afterwards.
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

// Takes a name and then a number, in that order; addVisitRow supplies both from the same contact.
constexpr const char* kVisitDetail = "%s's Influence (%d) + Captain's Charisma";

}  // namespace

// ---- Situation ----

int KVZoneMissionRun::standing() { return factionRank != nullptr ? factionRank->getRep() : 0; }
// Strictly above 25: a standing of 25 is still ordinary and 26 is friendly. With no faction rank
// the standing reads 0, so an unknown captain is neither friendly nor below zero, and the builders
// that test for either treat him as ordinary.
bool KVZoneMissionRun::friendlyStanding() { return standing() > 25; }
// A rating of 4 is the lowest that opens the palace. With no zone this and the two tests below all
// say closed, so the builders fall back on the rows that need no place to meet.
bool KVZoneMissionRun::palaceOpen() { return zone != nullptr && zone->getGovRating() > 3; }
// The spice hall opens one step earlier than the palace and the exchange, at a rating of 3. A zone
// rated 3 in all respects therefore has a hall to meet in but no palace visit and no exchange.
bool KVZoneMissionRun::spiceHallOpen() { return zone != nullptr && zone->getSpiceRating() > 2; }
bool KVZoneMissionRun::exchangeOpen() { return zone != nullptr && zone->getEconRating() > 3; }

// Without game data the captain counts as holding nothing, and addBribeRow then judges the bribe
// against 0 credits.
int KVZoneMissionRun::playerMoney()
{
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getMoney() : 0;
}

// Turns a fraction of the bribe base into display text. It uses the same base and the same kind of
// fraction as the test in addBribeRow, so the sum a row quotes agrees with the sum tested as long
// as both are given the same fraction.
std::string KVZoneMissionRun::sumAt(float fraction)
{
    return formatMoney(missionsteps::bribeAt(getBribeBase(), fraction));
}

// Looks the item up by the mission's id, or by -1 when there is no mission. If no item is found
// the result is an empty string, and the sentences built around it simply have nothing where the
// name would stand. Each call reads the database, so builders fetch the name once and keep it.
std::string KVZoneMissionRun::missionItemName()
{
    KVEGameMissionItemModel* item =
        gamedb::readGameMissionItem(*getGameDb(), mission != nullptr ? mission->getId() : -1);
    return item != nullptr ? item->getItemName() : std::string();
}

// The segment's description serves as the name of the cargo, prisoner, passenger or ship,
// depending on which builder asks. It is dropped into the middle of sentences, so it has to read
// as a name and not as a sentence.
std::string KVZoneMissionRun::segmentText() { return segment != nullptr ? segment->getSegmentDesc() : std::string(); }

// Without a zone the name asked for is that of faction 0.
std::string KVZoneMissionRun::zoneFactionName() { return factionName(zone != nullptr ? zone->getFactionId() : 0); }

// The text arrives already built, with its sum formatted by the caller through sumAt. The fraction
// is therefore written twice at each call, once for the test and once for the text, and both must
// be changed together or the row would quote a sum other than the one tested.
void KVZoneMissionRun::addBribeRow(int skillId, int attributeId, int actionId, float fraction,
                                   const std::string& title, const std::string& text)
{
    // Offered only to a captain who holds more than the sum the outcome
    // charges; otherwise the way is simply not open.
    if (missionsteps::affordsBribeAt(playerMoney(), getBribeBase(), fraction)) {
        addSkillOptionRow(skillId, attributeId, actionId, title, text);
    }
}

// Picks the best known contact in the zone and also makes that contact the step's contact, which
// later steps of the run can read. That happens before the check, so even a null or -1 result
// replaces the earlier step contact. Callers get null in both of those cases and need only one
// pointer test before adding a visit row.
KVEGameContactModel* KVZoneMissionRun::chooseVisitContact()
{
    KVEGameContactModel* best = findBestKnownZoneContact();
    setStepContact(best);
    return best != nullptr && best->getId() != -1 ? best : nullptr;
}

// The contact must not be null, since it is read without a check; the builders call this only
// inside a successful chooseVisitContact. The contact used for the text is then the same one
// stored as the step's contact.
void KVZoneMissionRun::addVisitRow(KVEGameContactModel* visit, const std::string& title, const std::string& text)
{
    // 204 is the action this row carries when chosen. The same number also appears in
    // addBuilderRows, where it selects the list of custody rows, so a search for it finds two
    // different uses.
    addOptionRow(title, text,
                 optionsFormat(kVisitDetail, visit->getDisplayName().c_str(), visit->getInfluenceScore()), 204,
                 "clist_result_passenger.png");
}

// Maps a step's action id to the builder that fills its list. True means a builder was called, not
// that it added a row: some builders offer rows only when a place is open or a bribe can be paid.
// False leaves the id for the caller to deal with. A new builder has no effect through this path
// until it has a case here.
bool KVZoneMissionRun::addBuilderRows(int actionId)
{
    switch (actionId) {
        case 9: addStashDeliveryOptions(); return true;
        case 31: addCargoUnloadOptions(); return true;
        case 100: addFriendlyCargoPickupOptions(); return true;
        case 101: addContrabandPickupOptions(); return true;
        case 102: addTenseCargoPickupOptions(); return true;
        case 103: addWatchedContrabandPickupOptions(); return true;
        case 104: addFriendlyCargoDeliveryOptions(); return true;
        case 105: addContrabandDeliveryOptions(); return true;
        case 106: addTenseCargoDeliveryOptions(); return true;
        case 107: addContrabandHandOffOptions(); return true;
        case 120: addPassengerMeetingOptions(); return true;
        case 121: addSecretPassengerPickupOptions(); return true;
        case 122: addProtectedPassengerPickupOptions(); return true;
        case 123: addWantedPassengerPickupOptions(); return true;
        case 124: addPassengerDropOffOptions(); return true;
        case 125: addSecretEscortDeliveryOptions(); return true;
        case 126: addSanctionedEscortDeliveryOptions(); return true;
        case 127: addPassengerSneakOutOptions(); return true;
        case 128: addOpenPassengerMeetingOptions(); return true;
        case 129: addRiskyPassengerDropOffOptions(); return true;
        case 200: addPrisonerHandOverOptions(); return true;
        // Two ids share the smuggling list, so a change to addPrisonerSmuggleOptions reaches both
        // kinds of step.
        case 201:
        case 1303: addPrisonerSmuggleOptions(); return true;
        case 202: addPrisonerWarrantDeliveryOptions(); return true;
        case 203: addHostageTransferOptions(); return true;
        case 204: addPrisonerCustodyOptions(); return true;
        case 205: addPrisonerBreakoutOptions(); return true;
        case 206: addPrisonerLawfulPickupOptions(); return true;
        case 207: addPrisonerBreakoutWithAgentsOptions(); return true;
        case 300: addShipConfrontationOptions(); return true;
        case 301: addNegotiationOptions(); return true;
        case 302: addHostileNegotiatorEscortOptions(); return true;
        // Both ids lead to the friendly form of the escort; 302 just above has its own builder,
        // because its texts speak of a different effect on reputation.
        case 303:
        case 305: addNegotiatorEscortOptions(); return true;
        case 703: addFactionIntelOptions(); return true;
        case 704: addScienceIntelOptions(); return true;
        case 705: addConflictIntelOptions(); return true;
        default: return false;
    }
}

// ---- Goods into a cache or unloaded ----

namespace {

// Units of one resource, kept apart by where they lie. The two counts start at 0, so a place that
// is not read adds nothing to the sums made from them.
struct MissionGoodsHeld {
    int stash = 0;
    int hold = 0;
};

// Adds up the units of one resource in the zone's stash and in the ship's hold. The stash is read
// only on request, so for a plain unloading held.stash stays 0 whatever the zone has stored. A
// null list ends its loop at once and counts as empty.
MissionGoodsHeld missionGoodsHeld(CCGGameDb* db, int zoneId, int shipId, int resource, bool readStash)
{
    MissionGoodsHeld held;
    if (readStash) {
        sg::SGArray* rows = gamedb::readStashCargos(*db, zoneId);
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            auto* row = dynamic_cast<KVEStashCargoModel*>(rows->objectAtIndex(i));
            // Rows of another resource, of another type or with a count of zero or less are passed
            // over, so a negative row cannot lower the sum: counts of 4, -1 and 3 give 7. Several
            // rows of the same resource are added together.
            if (row != nullptr && row->getCargoTypeId() == resource && row->getCargoCount() > 0) {
                held.stash += row->getCargoCount();
            }
        }
    }
    // A ship id of -1 means there is no ship to read. The query is skipped and the hold counts as
    // empty.
    sg::SGArray* rows = shipId != -1 ? gamedb::readShipCargos(*db, shipId) : nullptr;
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        auto* row = dynamic_cast<KVEShipCargoModel*>(rows->objectAtIndex(i));
        if (row != nullptr && row->getCargoTypeId() == resource && row->getCargoCount() > 0) {
            held.hold += row->getCargoCount();
        }
    }
    return held;
}

// Gives the supplier's description in a form that can follow "which are" in the middle of a
// sentence.
std::string missionSupplierText(CCGGameDb* db, int resource)
{
    KVEResourcesByResourceModel* supplier = gamedb::readResourcesByResource(*db, resource);
    std::string text = supplier != nullptr ? supplier->getSupplierText() : std::string();
    // The first character is replaced by a small s outright, not lower-cased, which relies on the
    // supplier texts beginning with a capital S. The check for an empty text comes first because
    // there is no character to replace there.
    if (!text.empty()) {
        text[0] = 's';
    }
    return text;
}

}  // namespace

// Adds exactly one row for a delivery of goods: enough to finish, some to make progress, or
// nothing to deliver. The flag chooses between a hidden cache, fed from stash and hold, and an
// unloading from the hold alone. The step is read without a check and must be set.
void KVZoneMissionRun::addStashRow(bool fromStash)
{
    const int resource = step->getAltId();
    const int counter = segment != nullptr ? segment->getCounter() : 0;
    const int counterMax = segment != nullptr ? segment->getCounterMax() : 0;
    const std::string name = resourceName(resource);
    KVMapShipSprite* figure = shipFigure();
    // The ship is reached through its figure on the map. If either is missing the id becomes -1,
    // and missionGoodsHeld then leaves the hold at 0.
    const int shipId = figure != nullptr && figure->getShip() != nullptr ? figure->getShip()->getId() : -1;
    const MissionGoodsHeld held =
        missionGoodsHeld(getGameDb(), zone != nullptr ? zone->getId() : -1, shipId, resource, fromStash);
    const std::string title = optionsFormat(fromStash ? "Stash %s" : "Unload %s", name.c_str());
    // These are the same ids that addBuilderRows uses to reach this row, so here the list and the
    // choice made from it share a number.
    const int action = fromStash ? 9 : 31;
    const char* icon = "clist_result_stashcargo.png";
    const int stash = held.stash;
    const int hold = held.hold;
    // What was delivered earlier counts along with what is held now. With 4 of 10 delivered, 3 in
    // the stash and 3 in the hold the sum is 10 and the delivery can be finished; with 2 in the
    // hold it is 9 and the partial row below is used. Without a segment both counters are 0, and 0
    // >= 0 also lands here.
    if (counter + stash + hold >= counterMax) {
        std::string text;
        // Asked first because an unloading never reads the stash; the tests on stash and hold
        // after it matter only for the hidden cache.
        if (!fromStash) {
            text = optionsFormat("We have enough %s in our Cargo Hold to complete our promised delivery.", name.c_str());
        } else if (stash > 0 && hold == 0) {
            text = optionsFormat("We have enough %s in our wilderness Stash to complete our promised delivery. Every "
                                 "delivery to the hidden cache has some risk of discovery.",
                                 name.c_str());
        } else if (stash == 0 && hold > 0) {
            text = optionsFormat("We have enough %s in our Cargo Hold to complete our promised delivery. Every "
                                 "delivery to the hidden cache has some risk of discovery.",
                                 name.c_str());
        } else {
            text = optionsFormat("We have enough %s between our wilderness Stash and our Cargo Hold to complete our "
                                 "promised delivery. Every delivery to the hidden cache has some risk of discovery.",
                                 name.c_str());
        }
        addOptionRow(title, text, "", action, icon);
        return;
    }
    // Reached only when the goods held fall short of what is owed. Everything held can therefore
    // be moved without overshooting, and the texts quote the whole amount as the units to hand
    // over.
    if (stash + hold != 0) {
        std::string text;
        if (!fromStash) {
            text = optionsFormat("While we have some %s in our Cargo Hold, we lack the units to complete our promised "
                                 "delivery. We can move %d units of %s permanently out of Cargo Hold to make progress "
                                 "on the mission.",
                                 name.c_str(), hold, name.c_str());
        } else if (stash > 0 && hold == 0) {
            text = optionsFormat("While we have some %s in our wilderness Stash, we lack the units to complete the full "
                                 "delivery. We can move %d units of %s permanently out of Stash into a hidden cache to "
                                 "make progress on our mission.",
                                 name.c_str(), stash, name.c_str());
        } else if (stash == 0 && hold > 0) {
            text = optionsFormat("While we have some %s in our Cargo Hold, we lack the units to complete the full "
                                 "delivery. We can move %d units of %s permanently out of Cargo Hold into a hidden cache "
                                 "to make progress on the mission.",
                                 name.c_str(), hold, name.c_str());
        } else {
            // Both places hold goods here, so the sum is quoted: 2 in the stash and 3 in the hold
            // read as 5 units. The text promises the stash goes first, which the code that moves
            // the goods has to honour.
            text = optionsFormat("While we have some %s in our wilderness Stash and our Cargo Hold, we lack the units "
                                 "to complete the full delivery. We can move %d units of %s first out of our Stash and "
                                 "then our Cargo Hold to make progress on the mission.",
                                 name.c_str(), stash + hold, name.c_str());
        }
        addOptionRow(title, text, "", action, icon);
        return;
    }
    // Nothing is held, and since the first test failed the counter is below its maximum, so the
    // difference is above zero: 4 of 10 delivered asks for 6. The row carries -1 where the others
    // carry an action id, as it only tells the captain what to find.
    addOptionRow(title,
                 optionsFormat("We need to procure %d units of %s which are %s", counterMax - counter, name.c_str(),
                               missionSupplierText(getGameDb(), resource).c_str()),
                 "", -1, "clist_result_loot.png");
}

// The two public forms differ only in the flag, which decides whether the stash is read, which
// texts are used and whether the row carries 9 or 31.
void KVZoneMissionRun::addStashDeliveryOptions() { addStashRow(true); }
void KVZoneMissionRun::addCargoUnloadOptions() { addStashRow(false); }

// ---- Cargo ----

void KVZoneMissionRun::addFriendlyCargoPickupOptions()
{
    // Marks the locale as friendly before the rows are built. The two contraband builders that
    // follow the same pattern do so too; no builder here sets it back to false.
    setFriendlyLocale(true);
    const std::string cargo = segmentText();
    showStepDescription(optionsFormat("We are on a world friendly to %s and picking up legal cargo.",
                                      contact != nullptr ? contact->getFullName().c_str() : ""),
                        "");
    // Remembers whether a row for a friendly captain was added. Friendly standing alone is not
    // enough: with 30 standing but a spice rating of 2 and a government rating of 3, neither place
    // is open, and the list must still fall through to the ordinary rows.
    bool added = false;
    if (friendlyStanding()) {
        if (spiceHallOpen()) {
            addOptionRow("Over the Spice Plate",
                         optionsFormat("A rendezvous at the Spice Hall will provide an excuse for our allies to treat "
                                       "my officers and top crew while we pick up the %s. This should be as smooth as "
                                       "Razizad silk.",
                                       cargo.c_str()),
                         "", 51, "clist_result_spice_good.png");
            added = true;
        }
        // Not an else: a friendly captain with both places open gets both rows and may choose
        // between them.
        if (palaceOpen()) {
            addOptionRow("With Deserved Pomp",
                         optionsFormat("We could arrange an official meeting at the Palace to take charge of the %s "
                                       "with more pomp and circumstance. We should have no trouble petitioning for "
                                       "such a visit (%d Rep), and a Palace visit would be a Reputation booster.",
                                       cargo.c_str(), standing()),
                         "", 52, "clist_result_repgain.png");
            added = true;
        }
    }
    // Once a friendly row exists the ordinary ones are left out, so the same meeting is not
    // offered a second time on poorer terms.
    if (added) {
        return;
    }
    // Reached with the palace open only when standing is ordinary, for a friendly captain would
    // have had the palace row above and returned. The action is 57 instead of 52, and the text
    // warns of extra time for the paperwork.
    if (palaceOpen()) {
        addOptionRow("Schedule Stately Meeting",
                     optionsFormat("We could petition for a diplomatic visit at the palace to retrieve the %s. While it "
                                   "may take extra time to clear the paperwork here on a %s world, a Palace visit "
                                   "would be a Reputation booster.",
                                   cargo.c_str(), zoneFactionName().c_str()),
                     "", 57, "clist_result_repgain.png");
    }
    // One of these two rows is added without any further condition, so the list cannot end up
    // empty, whatever the zone's ratings.
    if (spiceHallOpen()) {
        addOptionRow("In a Smoky Spice Den",
                     "Our local allies have reserved a room in the spice district where we can have a quick and "
                     "efficient meeting to complete our business.",
                     "", 53, "clist_result_spice_warn.png");
    } else {
        addOptionRow("Try our Patience in the Starport",
                     "With nothing to speak of for a spice district, we must meet our local contacts in the Starport. "
                     "It is less than ideal and will annoy some of our crew, but it is what we get on such a spice-dry "
                     "worlds.",
                     "", 55, "clist_result_wait.png");
    }
}

// Follows the friendly pickup in its shape, with two differences: it shows no step description of
// its own, and a captain of ordinary standing is not offered the palace at all.
void KVZoneMissionRun::addFriendlyCargoDeliveryOptions()
{
    const std::string cargo = segmentText();
    bool added = false;
    if (friendlyStanding()) {
        if (spiceHallOpen()) {
            addOptionRow("Over the Spice Plate",
                         "A friendly meeting at the Spice Hall will provide an excuse for our allies to dote on my "
                         "officers and top crew. The relaxing hand off would be a morale booster.",
                         "", 51, "clist_result_spice_good.png");
            added = true;
        }
        if (palaceOpen()) {
            addOptionRow("Public Spectacle",
                         optionsFormat("We could arrange an official meeting at the Palace with our allies to deliver "
                                       "the %s with more pomp and circumstance. The Palace visit would be a Reputation "
                                       "booster.",
                                       cargo.c_str()),
                         "", 52, "clist_result_repgain.png");
            added = true;
        }
    }
    if (added) {
        return;
    }
    // Hall or starport, one of them always applies, so a captain who got no friendly row has
    // exactly one way to deliver.
    if (spiceHallOpen()) {
        addOptionRow("At the Spice Table",
                     "Our local allies have reserved a room in the spice district where we can meet and complete our "
                     "business.",
                     "", 53, "clist_result_spice_warn.png");
    } else {
        addOptionRow("Dull Days in the Starport",
                     "With nothing to speak of for a spice district, we must meet our local contacts in the Starport. "
                     "It is less than ideal, but it is what we get on such a spice-dry worlds.",
                     "", 55, "clist_result_wait.png");
    }
}

// The choice here turns on whether standing is below zero, not on whether it is friendly, so a
// captain with 40 gets the same rows as one with 0. The step is read for its two factions and must
// be set.
void KVZoneMissionRun::addTenseCargoPickupOptions()
{
    const std::string cargo = segmentText();
    showStepDescription(optionsFormat("Tensions are rising here. Our mission and cargo are legal to the letter of the "
                                      "law, but that does not mean the %s will not try to find some way to obstruct us.",
                                      zoneFactionName().c_str()),
                        "");
    // Exactly 0 is not hostile, so a captain without any rank takes the milder rows further down.
    // The hostile rows carry 58, 54 and 56 where the milder ones carry 57, 53 and 55.
    if (standing() < 0) {
        if (palaceOpen()) {
            // The first name is copied into a string before factionName is called a second time
            // for the same sentence. Whatever the second call does, it cannot alter the name
            // already kept.
            const std::string against = factionName(step->getAgainstFactionId());
            addOptionRow("Political Snub",
                         optionsFormat("We could petition for a diplomatic visit to the palace to retrieve the %s. "
                                       "Doing so in public will further damage our Reputation with %s, but boost our "
                                       "Reputation with %s. For such an errand, the permit paperwork is sure to drag.",
                                       cargo.c_str(), against.c_str(), factionName(step->getForFactionId())),
                         "", 58, "clist_result_repmixed.png");
        }
        if (spiceHallOpen()) {
            addOptionRow("Hand-off under Watchful Eye",
                         "We can meet our contact in a reserve room in the local spice district. While the security "
                         "forces will not directly interfere, they may hire local elements to try to stop us.",
                         "", 54, "clist_result_spice_warn.png");
        } else {
            addOptionRow("Try our Patience in the Starport",
                         "This spice-dry world has no real spice district. We will have to wait for the package "
                         "delivery at our ship. While the security forces will not directly interfere, they may turn "
                         "to local criminal elements.",
                         "", 56, "clist_result_wait.png");
        }
        // Ends the hostile list. Without it the captain would also be offered the milder versions
        // of the same meetings.
        return;
    }
    if (palaceOpen()) {
        addOptionRow("Within the Palace Halls",
                     optionsFormat("We could petition for a diplomatic visit to the palace in order to retrieve the %s. "
                                   "The permit paperwork is sure to take time, but such a visit may be a Reputation "
                                   "booster, if we can avoid stirring tensions.",
                                   cargo.c_str()),
                     "", 57, "clist_result_repgain.png");
    }
    // As in the hostile part, hall and starport exclude each other and one of them is always
    // there; the palace row above is an extra.
    if (spiceHallOpen()) {
        addOptionRow("In the Spice Den",
                     "Our local allies have reserved a room in the spice district where we can have a quick and "
                     "efficient meeting to complete our business.",
                     "", 53, "clist_result_spice_warn.png");
    } else {
        addOptionRow("Waiting to Rot in the Starport",
                     "With nothing to speak of for a spice district, we must meet our local contacts in the Starport. "
                     "It is less than ideal, but it is what we get on such a spice-dry worlds.",
                     "", 55, "clist_result_wait.png");
    }
}

// Offers up to three ways to get the goods past security: a visit to a contact, a skill test, and
// waiting for the local agents. The last two are there whatever the zone or the captain's
// standing, so the lack of a contact never leaves the captain stuck.
void KVZoneMissionRun::addContrabandPickupOptions()
{
    setFriendlyLocale(true);
    const std::string cargo = segmentText();
    showStepDescription("If the local security catches us smuggling contraband, it will be confiscated.", "");
    // The contact is chosen here for the visit row, yet the call also resets the step's contact
    // when no row follows from it. The row must come from this same contact, as its text names the
    // person who would take the blame.
    if (KVEGameContactModel* visit = chooseVisitContact()) {
        addVisitRow(visit, "Misdirection Visit",
                    optionsFormat("We can get outside of the Velmorrans' district by paying a visit to our local "
                                  "contact, %s. Once outside, we can quietly make our pickup. If we are caught, it will "
                                  "reflect badly on the %s, who will surely be displeased.",
                                  visit->getDisplayName().c_str(), visit->getTitle().c_str()));
    }
    addSkillOptionRow(6, 2, 200, "Slip the Checkpoint",
                      optionsFormat("We could try to sneak the %s through the %s security checkpoints. If we are "
                                    "caught, it will damage our Reputation and they will confiscate the item.",
                                    cargo.c_str(), zoneFactionName().c_str()));
    // Formatted once because either of the two rows below may quote it. Unlike the bribe rows,
    // these are added without comparing the sum to the captain's money, so the waiting option is
    // open to a poor captain too.
    const std::string fee = sumAt(0.05f);
    // The place changes the title and the story only. Both rows carry action 205, so choosing
    // either leads to the same outcome.
    if (spiceHallOpen()) {
        addOptionRow("Wait over Spice Beer",
                     optionsFormat("The local agents will be able to sneak the %s into the Spice Hall eventually, it is "
                                   "only a matter of time and credits. It will take days and upwards of %s to rely on "
                                   "the local agents to get the job done.",
                                   cargo.c_str(), fee.c_str()),
                     "", 205, "clist_result_wait.png");
    } else {
        addOptionRow("Stew in the Starport",
                     optionsFormat("The local agents will be able to sneak the %s into the Starport eventually, it is "
                                   "only a matter of time and credits. It will take days and upwards of %s to rely on "
                                   "the local agents to get the job done.",
                                   cargo.c_str(), fee.c_str()),
                     "", 205, "clist_result_wait.png");
    }
}

// The stricter sister of the contraband pickup: the ways and action ids are the same, but the
// locale is not marked as friendly and the texts speak of security already on the look out.
void KVZoneMissionRun::addWatchedContrabandPickupOptions()
{
    const std::string cargo = segmentText();
    showStepDescription("Local security will be on the look out for illegal contraband, so our pickup has to be "
                        "clandestine.",
                        "");
    if (KVEGameContactModel* visit = chooseVisitContact()) {
        addVisitRow(visit, "Contrived Visit",
                    optionsFormat("We can get outside of the Velmorrans' district by paying a visit to our local "
                                  "contact, %s. Once outside, we can quietly make our pickup. If we are caught, it will "
                                  "reflect badly on %s, who will surely be displeased.",
                                  visit->getDisplayName().c_str(), visit->getTitle().c_str()));
    }
    // Skill 6 and attribute 2 with action 200 appear together in every row here that slips
    // something past a checkpoint, so the test must be changed in all of them to stay alike.
    addSkillOptionRow(6, 2, 200, "Daring Subterfuge",
                      optionsFormat("We could try to sneak the %s right under the noses of the %s security "
                                    "checkpoints.",
                                    cargo.c_str(), zoneFactionName().c_str()));
    const std::string fee = sumAt(0.05f);
    if (spiceHallOpen()) {
        addOptionRow("Waiting over Spice Beer",
                     optionsFormat("The local agents will be able to sneak the %s into the Spice Hall eventually, it is "
                                   "only a matter of time and credits. It will take days and upwards of %s to rely on "
                                   "the local agents to get the job done.",
                                   cargo.c_str(), fee.c_str()),
                     "", 205, "clist_result_spice_warn.png");
    } else {
        addOptionRow("Stew in the Starport",
                     optionsFormat("The local agents will be able to sneak the %s into the Starport eventually, it is "
                                   "only a matter of time and credits. It will take days and upwards of %s to rely on "
                                   "the local agents to get the job done.",
                                   cargo.c_str(), fee.c_str()),
                     "", 205, "clist_result_wait.png");
    }
}

// The way in reverse of the contraband pickup, with the same three action ids 204, 200 and 205.
// The description names the mission's item while the rows name the segment's text, so the two
// sources should describe the same goods.
void KVZoneMissionRun::addContrabandDeliveryOptions()
{
    setFriendlyLocale(true);
    const std::string cargo = segmentText();
    showStepDescription(optionsFormat("Even on this amiable world, we need to keep the %s hidden.",
                                      missionItemName().c_str()),
                        "");
    if (KVEGameContactModel* visit = chooseVisitContact()) {
        addVisitRow(visit, "Misdirection Visit",
                    optionsFormat("We can pay an honorary visit to our local contact, %s, and sneak the %s among some "
                                  "gifts we will bring. If we are caught, it will reflect badly on the %s, who will "
                                  "surely be displeased.",
                                  visit->getDisplayName().c_str(), cargo.c_str(), visit->getTitle().c_str()));
    }
    addSkillOptionRow(6, 2, 200, "Slip the Checkpoint",
                      optionsFormat("We could try to sneak the %s out of the district straight through a %s security "
                                    "checkpoint. If we are caught, it will damage our Reputation and they will "
                                    "confiscate the item.",
                                    cargo.c_str(), zoneFactionName().c_str()));
    // A fraction of 0.05 is what every row that relies on the local agents quotes. It is half of
    // the smallest fraction used by the bribe rows, and in exchange the texts warn that the wait
    // takes days.
    const std::string fee = sumAt(0.05f);
    if (spiceHallOpen()) {
        addOptionRow("Wait over Spice Beer",
                     optionsFormat("Local agents will be able to move the %s out of the Spice Hall eventually, it is "
                                   "only a matter of time and credits. It will take extra days and upwards of %s to "
                                   "rely on the local agents to get the job done.",
                                   cargo.c_str(), fee.c_str()),
                     "", 205, "clist_result_spice_warn.png");
    } else {
        addOptionRow("Stew in the Starport",
                     optionsFormat("The local agents will be able to move the %s out of the Starport eventually, it is "
                                   "only a matter of time and credits. It will take extra days and upwards of %s to "
                                   "rely on the local agents to get the job done.",
                                   cargo.c_str(), fee.c_str()),
                     "", 205, "clist_result_wait.png");
    }
}

// The palace is not considered for this delivery. An open spice hall adds one row whose terms
// depend on standing, and the starport row follows in every case.
void KVZoneMissionRun::addTenseCargoDeliveryOptions()
{
    const std::string item = missionItemName();
    showStepDescription(optionsFormat("We are here to leave the %s in the hands of our waiting allies.", item.c_str()),
                        "");
    if (spiceHallOpen()) {
        // The same hall gives a pleasant meeting under action 51 to a friendly captain and a risky
        // one under 54 to the rest. Standing 26 gets the first, 25 the second.
        if (friendlyStanding()) {
            addOptionRow("Share the Spice Plate",
                         "A friendly meeting at the Spice Hall will provide an excuse for our allies to dote on my "
                         "officers and top crew. The relaxing hand off would be a morale booster.",
                         "", 51, "clist_result_spice_good.png");
        } else {
            addOptionRow("Strained Delivery",
                         optionsFormat("We can agree to meet the local authorities in the Spice Hall to hand over the "
                                       "%s, but it is the perfect place to set an ambush.",
                                       item.c_str()),
                         "", 54, "clist_result_spice_warn.png");
        }
    }
    // Added without any condition, so there is a way to deliver even where the hall is closed. Its
    // text makes the price plain: a safe hand over, but an insult and possibly weeks of delay.
    addOptionRow("Delay in the Starport",
                 optionsFormat("Forcing the local authorities to come to our ship to legally take the %s into their "
                               "custody is a safe option, but is both a political insult and may take weeks.",
                               item.c_str()),
                 "", 401, "clist_result_wait.png");
}

// The sneaking row is always present. The bribe depends on the captain's money, and the last place
// goes to a brawl where there is a hall or to the local agents where there is none.
void KVZoneMissionRun::addContrabandHandOffOptions()
{
    const std::string item = missionItemName();
    showStepDescription(optionsFormat("We need to smuggle the %s outside of the Velmorran's district for the hand off. "
                                      "If the local security forces catch wind of what we are carrying, they will "
                                      "confiscate it immediately.",
                                      item.c_str()),
                        "");
    addSkillOptionRow(6, 2, 200, "Sneaky Slip",
                      optionsFormat("We could attempt to sneak the %s right past the %s security checkpoints.",
                                    item.c_str(), zoneFactionName().c_str()));
    // The sum is tested and quoted at 0.1. A captain who cannot pay does not see this row at all,
    // and the text is built before that is known, so building it must have no lasting effect.
    addBribeRow(15, 5, 201, 0.1f, "Discreet Bribe",
                optionsFormat("We could bribe the security officer on duty to get through the %s checkpoint with our "
                              "contraband. A sum of %s will be enough.",
                              zoneFactionName().c_str(), sumAt(0.1f).c_str()));
    // The brawl needs a hall full of people to draw security's attention, so a closed hall
    // replaces it with the slow and paid way through the agents.
    if (spiceHallOpen()) {
        addSkillOptionRow(5, 1, 203, "Attention Grabbing Brawl",
                          optionsFormat("A threat of violence in the Spice Hall will draw the security force's "
                                        "attention. In the momentary confusion, a crew member will slip past a "
                                        "deserted security checkpoint with the %s. If we are not careful, this could "
                                        "end in real violence.",
                                        item.c_str()));
    } else {
        addOptionRow("Days in the Starport",
                     optionsFormat("The local agents will be able to sneak into the Starport eventually to pick up the "
                                   "%s, it is only a matter of time and credits. It will cost days and upwards of %s to "
                                   "rely on the local agents.",
                                   segmentText().c_str(), sumAt(0.05f).c_str()),
                     "", 205, "clist_result_wait.png");
    }
}

// ---- Prisoners ----

namespace {

// Expects the standing as a number and then the formatted sum. The breakout and smuggling lists
// share it, so a new wording has to fit a prisoner moving in either direction through the
// checkpoint.
constexpr const char* kSympatheticBribeText =
    "In the early hours of the morning, we could bribe the friendly security guards (%d Rep) to turn a blind eye as a "
    "chained prisoner passes the checkpoint. A sum of %s will be enough.";
// Takes the contact's title, the prisoner and the sum, in that order; all three are strings, so
// the compiler would not notice if two of them were swapped. It speaks of leaving the district,
// which is why the breakout list, where the prisoner must come in, has its own sentence.
constexpr const char* kLocalAgentsOutText =
    "Eventually, the %s's local agents will be able to arrange a way to get %s out of the controlled district, even "
    "under lock and key. It will take time and money, up to %s from our pay.";
// Used by the plain hand over and by the delivery under warrant, which both end at the same
// checkpoint with action 62.
constexpr const char* kDeliverAtCheckpointText =
    "We will deliver %s in chains to the officer at the nearest local security checkpoint, and from there the local "
    "authorities will assume responsibility.";

}  // namespace

// Gets a prisoner from outside the controlled district to the ship. Each way depends on an open
// place: the bribe and the fight need the spice hall, the crate of cargo needs the exchange. The
// list can thus differ widely from one zone to the next.
void KVZoneMissionRun::addPrisonerBreakoutOptions()
{
    const std::string prisoner = segmentText();
    showStepDescription(optionsFormat("%s is rotting in a grav's cell outside of the controlled district, while we "
                                      "figure out a way to sneak the prisoner past local security to our ship.",
                                      prisoner.c_str()),
                        "");
    // Standing decides the price. Friendly guards ask the 0.1 share under action 201, the others
    // 0.25 under 208. At most one of the two rows appears, and neither does if the captain cannot
    // pay.
    if (friendlyStanding()) {
        if (spiceHallOpen()) {
            addBribeRow(15, 5, 201, 0.1f, "Sympathetic Bribe",
                        optionsFormat(kSympatheticBribeText, standing(), sumAt(0.1f).c_str()));
        }
    } else if (spiceHallOpen()) {
        addBribeRow(15, 5, 208, 0.25f, "Uphill Bribe",
                    optionsFormat("In the early morning, we could bribe the unsympathetic security officer on duty to "
                                  "allow us to slip our chained prisoner into the controlled district. We'll need "
                                  "further bribes along the way, and a large sum of %s would be required.",
                                  sumAt(0.25f).c_str()));
    }
    // Money is spent here too, but the row is added as a skill test and not through addBribeRow,
    // so it shows up whatever the captain holds. It is tested against attribute 6 where the plain
    // bribes use 5.
    if (exchangeOpen()) {
        addSkillOptionRow(15, 6, 600, "Secretive Cargo",
                          optionsFormat("In a visit to the Exchange, we will purchase a certain crate of cargo from a "
                                        "merchant who is willing to work with us. Crammed inside will be our prisoner, "
                                        "and we will bribe our way through any security. A sum of %s will be required.",
                                        sumAt(0.1f).c_str()));
    }
    // No skill or attribute is given because this row opens with a fight instead of a test. Action
    // 207 is the same one behind the other rows that use a deadly fight as a distraction.
    if (spiceHallOpen()) {
        addOptionRow("Untimely Violence",
                     optionsFormat("Moving a prisoner through the starport to our ship without being seen is a major "
                                   "challenge. Our best hope is to start a deadly fight at a security checkpoint and "
                                   "use the distraction to spirit %s past empty checkpoints.",
                                   prisoner.c_str()),
                     "", 207, "clist_result_crewcombat.png");
    }
}

// Runs the plain breakout list first, which also shows the description, then appends the agents.
// Any change to the plain list is therefore inherited here. The appended row has no condition, so
// this version always offers at least one way out.
void KVZoneMissionRun::addPrisonerBreakoutWithAgentsOptions()
{
    addPrisonerBreakoutOptions();
    addOptionRow("Delay in Starport",
                 optionsFormat("Eventually, the %s's local agents will be able to arrange a way to get %s to our ship, "
                               "even under lock and key. It will take time and money, up to %s from our pay.",
                               contact != nullptr ? contact->getTitle().c_str() : "", segmentText().c_str(),
                               sumAt(0.05f).c_str()),
                 "", 205, "clist_result_wait.png");
}

// A lawful transfer where the danger is betrayal, not discovery. The checkpoint and starport rows
// are always there; an open palace adds one more in front of them, whose terms depend on standing.
// The step is read for the opposing faction and must be set.
void KVZoneMissionRun::addPrisonerLawfulPickupOptions()
{
    const std::string item = missionItemName();
    showStepDescription(optionsFormat("The %s are compelled by law to turn the %s over, but we must be wary of foul "
                                      "play.",
                                      factionShortName(step->getAgainstFactionId()), item.c_str()),
                        "");
    if (palaceOpen()) {
        // Both rows go through the palace guard, but a friendly captain gets action 59 with a
        // mixed effect on reputation, while the others get 58, announced as an insult to the
        // zone's faction.
        if (friendlyStanding()) {
            addOptionRow("Lawful Warrant",
                         optionsFormat("Luckily we are well-known (%d Rep) here which will help avoid trouble during "
                                       "the pickup. We can arrange a hand-off to the Palace guard, which is most likely "
                                       "to keep %s safe from harm.",
                                       standing(), item.c_str()),
                         "", 59, "clist_result_repmixed.png");
        } else {
            addOptionRow("Formal Transfer",
                         optionsFormat("Officially filing paperwork for a public transfer of the prisoner by the Palace "
                                       "guard will leave a paper trail that will safeguard %s, but is a political "
                                       "insult to %s.",
                                       item.c_str(), zoneFactionName().c_str()),
                         "", 58, "clist_result_reploss.png");
        }
    }
    // Skill 5 with attribute 4 and action 62 is the common checkpoint test for prisoners and
    // passengers alike. The row names the segment's text, while its neighbours name the mission's
    // item.
    addSkillOptionRow(5, 4, 62, "Security Checkpoint",
                      optionsFormat("The local authorities will meet us at a security checkpoint with %s in chains, but "
                                    "once the hand-off is complete, the prisoner is our responsibility to safeguard.",
                                    segmentText().c_str()));
    addOptionRow("Wait in the Starport",
                 optionsFormat("Forcing the local authorities to come to our ship to legally deposit %s into our custody "
                               "is a safe option, but is both a political insult and they may drag their feet for "
                               "weeks.",
                               item.c_str()),
                 "", 401, "clist_result_wait.png");
}

// A friendly captain gets one row and no choice. Everyone else is offered the checkpoint test and,
// if the palace is open, a public march that first needs a permit.
void KVZoneMissionRun::addPrisonerCustodyOptions()
{
    const std::string prisoner = segmentText();
    showStepDescription("", "");
    // In this branch either the palace or the security headquarters takes the hand over, with
    // action 52 or 61. Neither row names a skill, so good standing replaces the test that others
    // face at the checkpoint.
    if (friendlyStanding()) {
        if (palaceOpen()) {
            addOptionRow("Public Procession",
                         "Taking command of the criminal at the palace and staging a public procession back to our "
                         "ship will gain us great esteem. A Palace visit would be a Reputation booster.",
                         "", 52, "clist_result_repgain.png");
        } else {
            addOptionRow("Security March",
                         "Being well-known here, we could arrange to take command of the prisoner at the well-armed and "
                         "protected security headquarters.",
                         "", 61, "clist_result_repgain.png");
        }
        // Leaves before the slower palace visit and the checkpoint are added, since both would be
        // worse terms for the same prisoner.
        return;
    }
    // The same procession as above, but with action 57 and a wait for the permit, because the
    // captain's standing does not open the doors by itself.
    if (palaceOpen()) {
        addOptionRow("Public Procession",
                     optionsFormat("We can apply for a permit to take charge of the prisoner at the palace and then "
                                   "march the chained %s back to our ship in a public spectacle. Obtaining a permit may "
                                   "take weeks but would be a Reputation booster.",
                                   prisoner.c_str()),
                     "", 57, "clist_result_repgain.png");
    }
    addSkillOptionRow(5, 4, 62, "Security Checkpoint",
                      optionsFormat("The local authorities will meet us at a security checkpoint with %s in chains. "
                                    "From there, the prisoner will be our responsibility.",
                                    prisoner.c_str()));
}

// Moves a hostage past hostile security and asks more for it than the other prisoner lists. The
// bribe here does not depend on the spice hall, so money alone can open that way.
void KVZoneMissionRun::addHostageTransferOptions()
{
    const std::string prisoner = segmentText();
    showStepDescription(optionsFormat("%s is rotting in our cell, while we devise a plan to get a restrained hostage "
                                      "past hostile security.",
                                      prisoner.c_str()),
                        "");
    // Each level costs more than in the smuggling list: friendly guards take 0.25 instead of 0.1,
    // and hostile ones 0.5 instead of 0.25. The action changes with the fraction, 208 for the
    // first and 209 for the second, so the two belong together.
    if (friendlyStanding()) {
        addBribeRow(15, 5, 208, 0.25f, "Sympathetic Bribe",
                    optionsFormat("In the early hours of the morning, we could bribe the friendly security guards (%d "
                                  "Rep) to turn a blind eye as a chained prisoner passes the checkpoint. A large sum of "
                                  "%s will be required to pay off the entire security detail.",
                                  standing(), sumAt(0.25f).c_str()));
    } else {
        addBribeRow(15, 5, 209, 0.5f, "Staggering Bribe",
                    optionsFormat("The hostile security officers are going to be hard to bribe. In the dead of night, "
                                  "we can try to pay them off to allow us to move our prisoner out of the controlled "
                                  "district. The heaping sum of %s will be required.",
                                  sumAt(0.5f).c_str()));
    }
    // The fight is offered to friendly and hostile captains alike, as long as the hall is open.
    if (spiceHallOpen()) {
        addOptionRow("Straight Violence",
                     optionsFormat("Moving a prisoner securely without being seen is a major challenge. Our best hope "
                                   "is to start a deadly fight at a security checkpoint and use the distraction to "
                                   "spirit %s past empty checkpoints.",
                                   prisoner.c_str()),
                     "", 207, "clist_result_crewcombat.png");
    }
    // Has no condition, so a captain without money for the bribe and without a hall still has this
    // way. The fee is only quoted in the text and not compared with what he holds.
    addOptionRow("Rely on Local Agents",
                 optionsFormat(kLocalAgentsOutText, contact != nullptr ? contact->getTitle().c_str() : "",
                               prisoner.c_str(), sumAt(0.05f).c_str()),
                 "", 205, "clist_result_wait.png");
}

// The mirror of the custody list for handing a prisoner over instead of taking one. The conditions
// and the action ids are the same in both, 52 or 61 for a friendly captain and 57 with 62 for the
// rest, so the two lists should be changed together.
void KVZoneMissionRun::addPrisonerHandOverOptions()
{
    const std::string prisoner = segmentText();
    showStepDescription(optionsFormat("%s rots in our prison cell while the local military and dignitaries eagerly "
                                      "await.",
                                      prisoner.c_str()),
                        "");
    // With good standing there is always exactly one row, since a closed palace is replaced by the
    // security headquarters.
    if (friendlyStanding()) {
        if (palaceOpen()) {
            addOptionRow("Public Procession",
                         optionsFormat("Marching the chained %s all the way to the palace to hand over to the highest "
                                       "ranking officials will gain us great esteem. A Palace visit would be a "
                                       "Reputation booster.",
                                       prisoner.c_str()),
                         "", 52, "clist_result_repgain.png");
        } else {
            addOptionRow("Security March",
                         optionsFormat("We can deliver %s in chains to the local security officers at their "
                                       "headquarters.",
                                       prisoner.c_str()),
                         "", 61, "clist_result_repgain.png");
        }
        return;
    }
    if (palaceOpen()) {
        addOptionRow("Public Procession",
                     optionsFormat("We can apply for a permit to visit the palace and use the opportunity to march the "
                                   "chained %s in a public spectacle. Obtaining a permit may take weeks but would be a "
                                   "Reputation booster.",
                                   prisoner.c_str()),
                     "", 57, "clist_result_repgain.png");
    }
    // Has no condition within the ordinary branch, so a captain without friendly standing and
    // without a palace still has one place to deliver.
    addSkillOptionRow(5, 4, 62, "Security Checkpoint", optionsFormat(kDeliverAtCheckpointText, prisoner.c_str()));
}

// The delivery counterpart of the lawful pickup: palace by standing with 59 or 58, then the
// checkpoint with 62 and the starport with 401. Here the warrant is ours, and the texts warn that
// the local side may not respect it.
void KVZoneMissionRun::addPrisonerWarrantDeliveryOptions()
{
    const std::string item = missionItemName();
    showStepDescription(optionsFormat("While we hold a warrant for the delivery of our prisoner %s, we must be wary of "
                                      "betrayal.",
                                      item.c_str()),
                        "");
    if (palaceOpen()) {
        // Good standing does not add a row, it changes the terms of the palace one. The number
        // shown to the captain is the same standing that passed the test, so in this text it is
        // always above 25.
        if (friendlyStanding()) {
            addOptionRow("Lawful Warrant",
                         optionsFormat("While our prisoner's arrival is inimical to %s, we are well-known (%d Rep). We "
                                       "can arrange a hand-off to the Palace guard, which is most likely to keep %s "
                                       "safe from harm.",
                                       zoneFactionName().c_str(), standing(), item.c_str()),
                         "", 59, "clist_result_repmixed.png");
        } else {
            addOptionRow("Formal Incarceration",
                         optionsFormat("Officially petitioning to deliver the prisoner to the Palace guard will leave a "
                                       "paper trail that will safeguard %s, but is a political insult to %s.",
                                       item.c_str(), zoneFactionName().c_str()),
                         "", 58, "clist_result_reploss.png");
        }
    }
    addSkillOptionRow(5, 4, 62, "Security Checkpoint", optionsFormat(kDeliverAtCheckpointText, segmentText().c_str()));
    addOptionRow("Delay in the Starport",
                 optionsFormat("Forcing the local authorities to come to our ship to legally take %s into their custody "
                               "is a safe option, but is both a political insult and they may drag their feet for "
                               "weeks.",
                               item.c_str()),
                 "", 401, "clist_result_wait.png");
}

// Takes a prisoner from the ship out through security. The bribe levels match the breakout list,
// the forged papers need the palace and the fight needs the hall, while the agents are always
// there as the last way.
void KVZoneMissionRun::addPrisonerSmuggleOptions()
{
    const std::string prisoner = segmentText();
    showStepDescription(optionsFormat("%s is rotting in our cell, while we figure out a way to sneak the prisoner past "
                                      "local security.",
                                      prisoner.c_str()),
                        "");
    // For a base that makes the friendly sum the 0.1 share, the others pay the 0.25 share, two and
    // a half times the fraction. Action 201 goes with the first and 208 with the second, and the
    // captain never sees both.
    if (friendlyStanding()) {
        if (spiceHallOpen()) {
            addBribeRow(15, 5, 201, 0.1f, "Sympathetic Bribe",
                        optionsFormat(kSympatheticBribeText, standing(), sumAt(0.1f).c_str()));
        }
    } else if (spiceHallOpen()) {
        addBribeRow(15, 5, 208, 0.25f, "Uphill Bribe",
                    optionsFormat("In the early morning, we could bribe the unsympathetic security officer on duty to "
                                  "allow us to slip our chained prisoner out of the controlled district. Such a "
                                  "transgression will require a larger sum. %s will be enough.",
                                  sumAt(0.25f).c_str()));
    }
    // This way depends on the palace being open and not on standing. Skill 11 with attribute 5 and
    // action 206 is the same test wherever papers are forged.
    if (palaceOpen()) {
        addSkillOptionRow(11, 5, 206, "Forged Papers",
                          optionsFormat("We will modify our crew manifest to include a fake name for %s as we visit the "
                                        "palace. The friendly local authorities (%d Rep) are unlikely to give us any "
                                        "trouble.",
                                        prisoner.c_str(), standing()));
    }
    if (spiceHallOpen()) {
        addOptionRow("Untimely Violence",
                     optionsFormat("Moving a prisoner securely without being seen is a major challenge. Our best hope "
                                   "is to start a deadly fight at a security checkpoint and use the distraction to "
                                   "spirit %s past empty checkpoints.",
                                   prisoner.c_str()),
                     "", 207, "clist_result_crewcombat.png");
    }
    // Closes the list without a condition. With the hall and the palace both shut, this is the
    // single row the captain gets.
    addOptionRow("Rely on Local Agents",
                 optionsFormat(kLocalAgentsOutText, contact != nullptr ? contact->getTitle().c_str() : "",
                               prisoner.c_str(), sumAt(0.05f).c_str()),
                 "", 205, "clist_result_wait.png");
}

// ---- Passengers and escorts ----

namespace {

// Takes the contact's title, the passenger and the sum, in that order. It speaks of leaving the
// district, so the secret pickup, where the passenger has to come in, writes its own sentence.
constexpr const char* kPassengerAgentsText =
    "Eventually, the %s's local agents will be able to arrange a way to get %s out of the controlled district. It will "
    "take time and money, up to %s from our pay.";

}  // namespace

// Brings a hidden passenger into the controlled district. The visit needs a known contact, the
// papers need the palace and the brawl needs the hall; the agents need nothing and keep the list
// from being empty.
void KVZoneMissionRun::addSecretPassengerPickupOptions()
{
    const std::string passenger = segmentText();
    showStepDescription(optionsFormat("Even on this world friendly to %s, we must meet %s in full secrecy.",
                                      contact != nullptr ? contact->getFullName().c_str() : "", passenger.c_str()),
                        "");
    // The contact of the visit is a local one found in the zone, not the contact named in the
    // description above, and becomes the step's contact through this call.
    if (KVEGameContactModel* visit = chooseVisitContact()) {
        addVisitRow(visit, "Misdirection Visit",
                    optionsFormat("We can get outside of the Velmorrans' district by paying a visit to our local "
                                  "contact, %s. Once outside, we can quietly meet our escort. If we are caught, it will "
                                  "reflect badly on the %s, who will surely be displeased.",
                                  visit->getDisplayName().c_str(), visit->getTitle().c_str()));
    }
    if (palaceOpen()) {
        addSkillOptionRow(11, 5, 206, "Forged Papers",
                          optionsFormat("We will modify our crew manifest to include a fake entry for our secret "
                                        "passenger. On our return from the palace, %s will casually join us before we "
                                        "move back through the security checkpoints.",
                                        passenger.c_str()));
    }
    // The brawl is a test of skill 5 with attribute 1 under action 203. It differs from the deadly
    // fights under 207, which name no skill at all.
    if (spiceHallOpen()) {
        addSkillOptionRow(5, 1, 203, "Distracting Altercation",
                          optionsFormat("A sudden burst of violence in the Spice Hall will draw all security forces' "
                                        "attention. It will the perfect moment for %s to slip into of the Spice Hall. If "
                                        "we are not careful, this could end in real violence.",
                                        passenger.c_str()));
    }
    addOptionRow("Rely on Local Agents",
                 optionsFormat("Eventually, the %s's local agents will be able to arrange a way to get %s into the "
                               "controlled district. It will take time and money, up to %s from our pay.",
                               contact != nullptr ? contact->getTitle().c_str() : "", passenger.c_str(),
                               sumAt(0.05f).c_str()),
                 "", 205, "clist_result_wait.png");
}

// The contraband pickup told for a person who is being searched for: the visit, the disguise and
// the wait carry the same ids, 204, 200 and 205. Only the visit depends on a contact being found.
void KVZoneMissionRun::addWantedPassengerPickupOptions()
{
    const std::string passenger = segmentText();
    showStepDescription(optionsFormat("Local security has a dragnet out for %s, so we will need to proceed with full "
                                      "secrecy.",
                                      passenger.c_str()),
                        "");
    if (KVEGameContactModel* visit = chooseVisitContact()) {
        addVisitRow(visit, "Contrived Visit",
                    optionsFormat("We can get outside of the Velmorrans' district by paying a visit to our local "
                                  "contact, %s. Once outside, we can quietly meet our passenger. If we are caught, it "
                                  "will reflect badly on %s, who will surely be displeased.",
                                  visit->getDisplayName().c_str(), visit->getTitle().c_str()));
    }
    addSkillOptionRow(6, 2, 200, "Daring Disguise",
                      optionsFormat("We could try employ a disguise and sneak %s right under the noses of the %s "
                                    "security at the checkpoints.",
                                    passenger.c_str(), zoneFactionName().c_str()));
    const std::string fee = sumAt(0.05f);
    // The hall decides the wording alone, since both rows have the same action, fee and icon.
    if (spiceHallOpen()) {
        addOptionRow("Waiting over Spice Beer",
                     optionsFormat("The local agents will be able to slip %s into the Spice Hall eventually, it is only "
                                   "a matter of time and credits. It will take days and upwards of %s to rely on the "
                                   "local agents to get the job done.",
                                   passenger.c_str(), fee.c_str()),
                     "", 205, "clist_result_wait.png");
    } else {
        addOptionRow("Stew in the Starport",
                     optionsFormat("The local agents will be able to sneak %s into the Starport eventually, it is only a "
                                   "matter of time and credits. It will take days and upwards of %s to rely on the "
                                   "local agents to get the job done.",
                                   passenger.c_str(), fee.c_str()),
                     "", 205, "clist_result_wait.png");
    }
}

// The passenger is taken over openly, so there is no sneaking and no bribe. An open palace and an
// open hall each add a row, and the starport row is always present. The step must be set, as the
// description reads the opposing faction from it.
void KVZoneMissionRun::addProtectedPassengerPickupOptions()
{
    const std::string passenger = segmentText();
    showStepDescription(optionsFormat("As soon as %s is under our protection, %s is guaranteed to try to strike.",
                                      passenger.c_str(), factionName(step->getAgainstFactionId())),
                        "");
    if (palaceOpen()) {
        if (friendlyStanding()) {
            addOptionRow("Flag of Truce",
                         optionsFormat("While our mission is inimical to %s, we are well-known (%d Rep). We can arrange "
                                       "a Palace visit, which is most likely to keep %s safe from harm.",
                                       zoneFactionName().c_str(), standing(), passenger.c_str()),
                         "", 59, "clist_result_repmixed.png");
        } else {
            // Carries 60, where the official visit of the sanctioned escort carries 58. The texts
            // resemble each other, but the two rows lead to different outcomes and cannot be
            // merged.
            addOptionRow("Official Visit",
                         optionsFormat("Legally petitioning to legally assume protection over %s at the palace is a "
                                       "safe option, but will be a visible and major insult to the %s.",
                                       passenger.c_str(), zoneFactionName().c_str()),
                         "", 60, "clist_result_reploss.png");
        }
    }
    // Good standing does not make the hall safer here: every captain gets the ambush warning and
    // action 54.
    if (spiceHallOpen()) {
        addOptionRow("Risky Spice Hall Meeting",
                     optionsFormat("We can agree to assume protection over %s at the Spice Hall, but it is the perfect "
                                   "place for a deadly ambush.",
                                   passenger.c_str()),
                     "", 54, "clist_result_spice_warn.png");
    }
    addOptionRow("Delay in the Starport",
                 optionsFormat("Forcing the local authorities to come to our ship to legally hand over %s into our "
                               "custody is a safe option, but is both a political insult and may take weeks.",
                               passenger.c_str()),
                 "", 401, "clist_result_wait.png");
}

// A friendly captain with an open hall and an open palace sees all three rows. The checkpoint row
// has no condition, so at least one is always there. No description is shown by this builder.
void KVZoneMissionRun::addPassengerMeetingOptions()
{
    const std::string passenger = segmentText();
    if (friendlyStanding() && spiceHallOpen()) {
        addOptionRow("Meeting Over Spice Beer",
                     optionsFormat("We will meet our new passenger, %s, over a spice beer in the hall. This relaxing "
                                   "meeting will be a morale booster.",
                                   passenger.c_str()),
                     "", 51, "clist_result_spice_good.png");
    }
    // Standing plays no part, so the palace row is offered with action 57 to friendly captains as
    // well, unlike the drop off, where good standing gives 52.
    if (palaceOpen()) {
        addOptionRow("Diplomatic Meeting",
                     optionsFormat("We will gain easy access to the palace, where we will meet %s with all pomp and "
                                   "circumstance. The Palace visit would be a Reputation booster.",
                                   passenger.c_str()),
                     "", 57, "clist_result_repgain.png");
    }
    // An ordinary row with no skill test, under the same action 55 that the friendly and tense
    // cargo lists use for waiting in the starport. The other checkpoint rows are tests under 62.
    addOptionRow("Security Checkpoint",
                 optionsFormat("We will meet %s at a local security checkpoint, taking over the escort from the officer "
                               "there.",
                               passenger.c_str()),
                 "", 55, "clist_result_passenger.png");
}

// Enemy agents may strike, so both ways are skill tests. Neither depends on the zone's ratings or
// on standing, and the captain always chooses between the same two.
void KVZoneMissionRun::addOpenPassengerMeetingOptions()
{
    const std::string passenger = segmentText();
    addSkillOptionRow(5, 4, 62, "Security Checkpoint",
                      optionsFormat("We will meet %s at a local security checkpoint. Meeting in the open is risky, "
                                    "because it gives enemy agents an opportunity to strike.",
                                    passenger.c_str()));
    // Skill 6 is the one used for slipping past checkpoints, here paired with attribute 5 instead
    // of 2, since the passenger has to blend in with the crew.
    addSkillOptionRow(6, 5, 63, "Spice Hall Sneak",
                      optionsFormat("During a casual trip to the Spice Hall, %s will quietly blend in among our crew, "
                                    "and hopefully avoid being detected by watching enemy eyes.",
                                    passenger.c_str()));
}

void KVZoneMissionRun::addPassengerSneakOutOptions()
{
    const std::string item = missionItemName();
    showStepDescription(optionsFormat("Threats loom in every shadow here, as we must sneak %s through this hostile "
                                      "zone.",
                                      segmentText().c_str()),
                        "");
    // The hall is tested twice because the palace row stands between the two hall rows; joining
    // the blocks would change the order in which the captain reads the options.
    if (spiceHallOpen()) {
        addBribeRow(15, 5, 201, 0.1f, "Late Night Bribe",
                    optionsFormat("In the early hours of the morning, we could bribe the security to allow %s alone to "
                                  "slip out of the Spice Hall. A sum of %s will be enough.",
                                  item.c_str(), sumAt(0.1f).c_str()));
    }
    if (palaceOpen()) {
        addSkillOptionRow(11, 5, 206, "Forged Papers",
                          optionsFormat("We will modify our crew manifest to include a fake entry for %s as we visit "
                                        "the palace. The hostile local authorities are sure to scrutinize our papers.",
                                        item.c_str()));
    }
    if (spiceHallOpen()) {
        addSkillOptionRow(5, 1, 203, "Distracting Altercation",
                          optionsFormat("A threat of violence in the Spice Hall will draw all the security force's "
                                        "attention. It will be the perfect moment for %s to slip out of the Spice Hall. "
                                        "If we are not careful, this could end in real violence.",
                                        item.c_str()));
    }
    // In the prisoner lists this fight needs an open hall; here it does not, so it is offered even
    // in a zone with no place to meet.
    addOptionRow("Violent Misdirection",
                 optionsFormat("We will start a real and deadly fight at a security checkpoint with the local FDF. If we "
                               "are successful, then %s will slip past security during the violence.",
                               item.c_str()),
                 "", 207, "clist_result_crewcombat.png");
    addOptionRow("Rely on Local Agents",
                 optionsFormat(kPassengerAgentsText, contact != nullptr ? contact->getTitle().c_str() : "",
                               item.c_str(), sumAt(0.05f).c_str()),
                 "", 205, "clist_result_wait.png");
}

// Good standing opens the pleasant endings in the hall and at the palace, with both rows shown
// when both are open. The checkpoint test appears only when neither was added.
void KVZoneMissionRun::addPassengerDropOffOptions()
{
    const std::string passenger = segmentText();
    bool added = false;
    if (friendlyStanding()) {
        if (spiceHallOpen()) {
            addOptionRow("Parting Over Spice Beer",
                         optionsFormat("We will part with %s over a spice beer in the hall. The relaxing hand off would "
                                       "be a morale booster.",
                                       passenger.c_str()),
                         "", 51, "clist_result_spice_good.png");
            added = true;
        }
        if (palaceOpen()) {
            addOptionRow("Diplomatic Delivery",
                         optionsFormat("Our good reputation here will earn us easy access to the palace, where we will "
                                       "hand %s into the waiting hands of the local dignitaries. The Palace visit would "
                                       "be a Reputation booster.",
                                       passenger.c_str()),
                         "", 52, "clist_result_repgain.png");
            added = true;
        }
    }
    // Covers two cases: an ordinary standing, and a friendly one in a zone with neither hall nor
    // palace. With standing 30 and both closed the flag is still false, so the captain is not left
    // without a row.
    if (!added) {
        // A passenger is handed over, not marched in: no chains here.
        addSkillOptionRow(5, 4, 62, "Security Checkpoint",
                          optionsFormat("We will deliver %s to the officer at the nearest local security checkpoint, "
                                        "and from there the local authorities will assume responsibility.",
                                        passenger.c_str()));
    }
}

// The parting version of the open meeting, with the same two tests and the same action ids 62 and
// 63. Only the direction in the texts differs, so a change of skill or id belongs in both.
void KVZoneMissionRun::addRiskyPassengerDropOffOptions()
{
    const std::string passenger = segmentText();
    addSkillOptionRow(5, 4, 62, "Security Checkpoint",
                      optionsFormat("We will quietly leave %s near a local security checkpoint. Meeting in the open is "
                                    "risky, because it gives enemy agents an opportunity to strike.",
                                    passenger.c_str()));
    addSkillOptionRow(6, 5, 63, "Spice Hall Sneak",
                      optionsFormat("During a casual trip to the Spice Hall, %s will quietly slip away from our crew, "
                                    "and hopefully avoid being detected by watching enemy eyes.",
                                    passenger.c_str()));
}

// Delivers a person we may lawfully escort. It follows the protected pickup row for row, but a
// captain without good standing gets 58 at the palace instead of 60.
void KVZoneMissionRun::addSanctionedEscortDeliveryOptions()
{
    const std::string item = missionItemName();
    showStepDescription(optionsFormat("While we are legally sanctioned to escort %s, we must be wary of betrayal.",
                                      item.c_str()),
                        "");
    if (palaceOpen()) {
        if (friendlyStanding()) {
            addOptionRow("Flag of Truce",
                         optionsFormat("While our mission is inimical to the %s, we are well-known (%d Rep). We can "
                                       "arrange a Palace visit, which is most likely to keep %s safe from harm.",
                                       zoneFactionName().c_str(), standing(), item.c_str()),
                         "", 59, "clist_result_repmixed.png");
        } else {
            addOptionRow("Official Visit",
                         optionsFormat("Legally petitioning to bring %s to the Palace is the safest route, but will be a "
                                       "visible and major insult to the %s.",
                                       item.c_str(), zoneFactionName().c_str()),
                         "", 58, "clist_result_reploss.png");
        }
    }
    // Independent of the palace block, so an open hall adds its risky row even when a safer palace
    // visit is already on the list.
    if (spiceHallOpen()) {
        addOptionRow("Spice Hall Escort",
                     optionsFormat("We can agree to meet the local authorities in the Spice Hall to sign over %s, but it "
                                   "is the perfect place to set an ambush.",
                                   item.c_str()),
                     "", 54, "clist_result_spice_warn.png");
    }
    addOptionRow("Delay in the Starport",
                 optionsFormat("Forcing the local authorities to come to our ship to legally take %s into their custody "
                               "is a safe option, but is both a political insult and may take weeks.",
                               item.c_str()),
                 "", 401, "clist_result_wait.png");
}

// Slips a guest out of a friendly world unseen. It offers the same kinds of ways as the hostile
// sneaking out, without the deadly fight, and bribes only guards who already know the captain.
void KVZoneMissionRun::addSecretEscortDeliveryOptions()
{
    const std::string item = missionItemName();
    showStepDescription(optionsFormat("Even on this world friendly to %s, we must hide %s's identity. Our escort must be "
                                      "shrouded in full secrecy.",
                                      contact != nullptr ? contact->getFullName().c_str() : "", item.c_str()),
                        "");
    // Both conditions must hold before the money is even looked at, so up to three tests stand
    // before this row: standing, hall and purse. A captain of ordinary standing gets no dearer
    // bribe in its place.
    if (friendlyStanding() && spiceHallOpen()) {
        addBribeRow(15, 5, 201, 0.1f, "Late Night Bribe",
                    optionsFormat("In the early hours of the morning, we could bribe the friendly security guards (%d "
                                  "Rep) to turn a blind eye while %s slips out of the district. A sum of %s will be "
                                  "enough.",
                                  standing(), item.c_str(), sumAt(0.1f).c_str()));
    }
    if (palaceOpen()) {
        addSkillOptionRow(11, 5, 206, "Forged Papers",
                          optionsFormat("We will modify our crew manifest to include a fake name for %s as we visit the "
                                        "palace. The friendly local authorities (%d Rep) are unlikely to give us any "
                                        "trouble.",
                                        item.c_str(), standing()));
    }
    if (spiceHallOpen()) {
        addSkillOptionRow(5, 1, 203, "Distracting Altercation",
                          optionsFormat("The threat of violence in the Spice Hall will draw all security forces' "
                                        "attention. It will be the perfect moment for %s to slip out of the Spice Hall. "
                                        "If we are not careful, this could end in real violence.",
                                        item.c_str()));
    }
    // Needs neither a place nor standing. It keeps the list usable when hall and palace are both
    // closed.
    addOptionRow("Rely on Local Agents",
                 optionsFormat(kPassengerAgentsText, contact != nullptr ? contact->getTitle().c_str() : "",
                               item.c_str(), sumAt(0.05f).c_str()),
                 "", 205, "clist_result_wait.png");
}

// ---- Intel ----

void KVZoneMissionRun::addIntelRow(int kind)
{
    using missionsteps::IntelKind;
    // The callers pass 703, 704 or 705, and the number is cast without a check. The enumerators of
    // IntelKind must therefore keep these values, which serve at the same time as the action ids
    // of the rows below.
    const IntelKind intel = static_cast<IntelKind>(kind);
    const int counter = segment != nullptr ? segment->getCounter() : 0;
    const int counterMax = segment != nullptr ? segment->getCounterMax() : 0;
    // What is still to be delivered by this segment, apart from what we hold: 3 of 5 delivered
    // leaves 2. Only the row for a complete delivery quotes it.
    const int owed = counterMax - counter;
    const int created = mission != nullptr ? mission->getCreatedTurn() : 0;
    std::vector<missionsteps::IntelRecord> records;
    // The query only separates scientific records from the rest. Faction and conflict intel come
    // back in one list, and countIntel sorts out which of them fit the mission.
    sg::SGArray* rows = gamedb::readGameRecordsByType(*getGameDb(), intel == IntelKind::Science);
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        // Copies each row into a plain record so that the counting rules need no database model.
        // The values are given by position and must stay in the order in which IntelRecord
        // declares its fields.
        if (auto* r = dynamic_cast<KVEGameRecordModel*>(rows->objectAtIndex(i))) {
            records.push_back({r->getId(), r->getFactionId(), r->getConflictId(), r->getRecordCount(),
                               r->getTurnCreated()});
        }
    }
    // Counts the records as usable, too old or unrelated, measured against the step's target and
    // the turn the mission was created. The rows below depend on these three counts alone and
    // never look at the records again.
    const missionsteps::IntelTally tally = missionsteps::countIntel(records, intel, step->getAltId(), created);
    // The records follow their count in the formatter; the verb follows it here.
    const std::string tooOld =
        tally.tooOld > 1    ? optionsFormat("We have %d Intel records that are too old to use for this mission.",
                                            tally.tooOld)
        : tally.tooOld == 1 ? optionsFormat("We have %d Intel record that is too old to use for this mission.",
                                            tally.tooOld)
                            : std::string();
    // Built for every kind but used only in the conflict rows. A count of 0 gives an empty text,
    // so the rows can append it without asking first.
    const std::string unrelated =
        tally.unrelated > 1
            ? optionsFormat("We have %d Intel records that are not related to the Conflict in question.",
                            tally.unrelated)
        : tally.unrelated == 1
            ? optionsFormat("We have %d Intel record that is not related to the Conflict in question.",
                            tally.unrelated)
            : std::string();
    // The turn the mission was created, written as a date. It is the same turn that was given to
    // countIntel, so the date the captain reads is the limit used in the count.
    const std::string date = formatGameDate(created);
    std::string phrase;
    // A target of -1 names no faction, and the phrase then stays empty, so the texts speak simply
    // of Intel. The phrase begins with a space because it is set directly after that word.
    if (intel == IntelKind::Faction && step->getAltId() != -1) {
        phrase = optionsFormat(" from %s", factionShortName(step->getAltId()));
    } else if (intel == IntelKind::Conflict) {
        KVEGameConflictModel* conflict = gamedb::readGameConflict(*getGameDb(), step->getAltId());
        // A conflict that is null or has the id -1 is treated as type 0, so the phrase can be
        // built without reading a record that is not there.
        const int type = conflict != nullptr && conflict->getId() != -1 ? conflict->getConflictType() : 0;
        // Kept in a string before factionShortName is called again for the other side, so the
        // second call cannot disturb the first name.
        const std::string forName = factionShortName(step->getForFactionId());
        phrase = optionsFormat(" about the %s between %s and %s", missionsteps::intelConflictKindName(type),
                               forName.c_str(), factionShortName(step->getAgainstFactionId()));
    }
    // Earlier deliveries and usable records count together. With 3 of 5 delivered, 2 usable
    // records make it full and 1 makes it partial. Too old and unrelated records do not help.
    const bool full = tally.usable + counter >= counterMax;
    // Science has its own titles and icon and no phrase about a faction or a conflict, so it is
    // dealt with first and returns. The rest of the function then only has to tell faction from
    // conflict.
    if (intel == IntelKind::Science) {
        if (full) {
            addOptionRow("Scientific Revelations",
                         "We have discovered enough Scientific Intel to complete our promised transmission.", "", 704,
                         "clist_intel_science.png");
        } else if (tally.usable == 0) {
            // Carries -1 in place of an action id, as there is nothing to hand over. The reason
            // follows in the text: the date limit and, if there are any, the number of records
            // that are too old.
            addOptionRow("Lack of Revelations",
                         optionsFormat("We lack any of the Scientific Intel that our contact has requested. All "
                                       "Scientific Intel must be created after %s. %s",
                                       date.c_str(), tooOld.c_str()),
                         "", -1, "clist_result_warning.png");
        } else {
            addOptionRow("Partial Knowledge",
                         optionsFormat("While we have gathered some Scientific Intel, we lack the full theoretical "
                                       "databank to complete our promised delivery. We can deliver %d Scientific Intel "
                                       "units to make progress on the mission. %s",
                                       tally.usable, tooOld.c_str()),
                         "", 704, "clist_intel_science.png");
        }
        return;
    }
    const bool conflictKind = intel == IntelKind::Conflict;
    if (full) {
        // Quotes what is owed and not what we hold: with 6 usable records and 3 of 5 delivered,
        // the captain reads 2. The row sends kind on as its action id, so faction rows carry 703
        // and conflict rows 705.
        addOptionRow(conflictKind ? "Conflict Intelligence" : "Divulge Intelligence",
                     optionsFormat("We have stolen the required %d Intel%s to complete our promised transmission.", owed,
                                   phrase.c_str()),
                     "", kind, "clist_intel.png");
    } else if (tally.usable == 0) {
        std::string text = optionsFormat("We lack any of the Intel%s that our contact has requested. All Intel must be "
                                         "created after %s. %s",
                                         phrase.c_str(), date.c_str(), tooOld.c_str());
        // Only conflict intel can fail by concerning the wrong conflict as far as the texts go, so
        // the count of unrelated records is added here and in the partial row, with a space to
        // part the sentences.
        if (conflictKind) {
            text += " " + unrelated;
        }
        addOptionRow("Lack of Intel", text, "", -1, "clist_result_warning.png");
    } else {
        // Some records are usable but too few, so all of them can be delivered without passing the
        // maximum. The same count stands in the text and in the row's title.
        std::string text = optionsFormat("While we have gathered some Intel%s, we lack the full intelligence to complete "
                                         "our promised delivery. We can deliver %d Intel units to make progress on the "
                                         "mission. %s",
                                         phrase.c_str(), tally.usable, tooOld.c_str());
        if (conflictKind) {
            text += " " + unrelated;
        }
        addOptionRow(optionsFormat("Deliver %d Intel", tally.usable), text, "", kind, "clist_intel.png");
    }
}

// The number passed here is both the kind of intel to count and the action of the row, and it is
// also the id by which addBuilderRows arrives.
void KVZoneMissionRun::addFactionIntelOptions() { addIntelRow(703); }
void KVZoneMissionRun::addScienceIntelOptions() { addIntelRow(704); }
void KVZoneMissionRun::addConflictIntelOptions() { addIntelRow(705); }

// ---- Summits and confrontations ----

void KVZoneMissionRun::addShipConfrontationOptions()
{
    // In this list the segment's text is the name of the other ship.
    const std::string ship = segmentText();
    addOptionRow("Preemptive Strike",
                 optionsFormat("Without offering any explanation or warning, we close to combat range with %s!",
                               ship.c_str()),
                 "", 500, "clist_result_attack.png");
    // Called between the strike and the threat, so whatever it adds takes the second place in the
    // list. Moving the call changes the order the captain sees.
    addFlashChargeOption();
    addSkillOptionRow(16, 6, 501, "Retreat or Die",
                      optionsFormat("We will make it clear that if %s fails to comply, we will not hesitate to tear "
                                    "their ship apart in battle. We shall be able to avoid violence if we are "
                                    "sufficiently intimidating.",
                                    ship.c_str()));
    // One sum for the row and the outcome, offered whatever the captain holds.
    const int bribe = missionsteps::confrontationBribe(step->getPayment());
    // The sum comes from the step's payment and not from the bribe base used by the other bribes,
    // so sumAt would quote a different figure. The row goes in through addSkillOptionRow directly,
    // because addBribeRow would hide it from a captain short of money.
    addSkillOptionRow(15, 5, 503, "Bribery",
                      optionsFormat("Few Captains turn up their noses at a solid sum of credits. We could offer %s a "
                                    "sum of %s and hope to avoid violence.",
                                    ship.c_str(), formatMoney(bribe)));
}

// Offers a careful, a commanding and a threatening way to argue for the contact. The skills stay
// with the manner, 15, 14 and 16, while the action id also depends on standing and on whether the
// palace is open. The commanding way needs the palace.
void KVZoneMissionRun::addNegotiationOptions()
{
    const std::string contactName = contact != nullptr ? contact->getFullName() : std::string();
    const std::string zoneName = zoneFactionName();
    // The friendly palace rows have actions of their own, 302 and 303. Without a palace a friendly
    // captain gets 304, the same action that everyone else has for careful talks.
    if (friendlyStanding()) {
        if (palaceOpen()) {
            addSkillOptionRow(15, 4, 302, "Careful Negotiation",
                              optionsFormat("Our high Reputation (%d Rep) and friendly status will get us quick access "
                                            "to the Palace for the negotiation where we will work on %s's behalf.",
                                            standing(), contactName.c_str()));
            addSkillOptionRow(14, 5, 303, "Take Charge",
                              optionsFormat("Our high Reputation (%d Rep) and friendly status will get us quick access "
                                            "to the Palace, where we will waste no time laying out %s's demands in a "
                                            "forceful and commanding fashion.",
                                            standing(), contactName.c_str()));
        } else {
            addSkillOptionRow(15, 4, 304, "Broker in the Hall",
                              optionsFormat("Our high Reputation (%d Rep) and friendly status will enable a safe and "
                                            "secure meeting in the Spice Hall where we will work on %s's behalf.",
                                            standing(), contactName.c_str()));
        }
        // Stands outside the palace test, so threats are available to every friendly captain. The
        // doubled percent sign is needed because the text is a format string; the captain reads
        // 10%.
        addSkillOptionRow(16, 6, 305, "Threatening Debate",
                          optionsFormat("Our high Reputation (%d Rep) with %s will secure a Spice Hall meeting, where we "
                                        "will champion our demands. This may increase our payment by 10%% but also "
                                        "increase our Reputation loss with %s.",
                                        standing(), zoneName.c_str(), zoneName.c_str()));
        // The ordinary list repeats the same manners on other terms, so it must not be reached
        // after the friendly one.
        return;
    }
    // Action 304 is used on both sides of this test, so the careful talks have the same outcome in
    // the palace and in the hall; only title and text change. What the palace adds is the
    // commanding row with 306.
    if (palaceOpen()) {
        addSkillOptionRow(15, 4, 304, "Tense Negotiation",
                          optionsFormat("We will petition for a summit at the Palace, where we will argue on %s's "
                                        "behalf.",
                                        contactName.c_str()));
        addSkillOptionRow(14, 5, 306, "Commanding Air",
                          optionsFormat("We will petition for a summit at the Palace, where we will waste no time "
                                        "laying out %s's demands in a forceful and commanding fashion.",
                                        contactName.c_str()));
    } else {
        addSkillOptionRow(15, 4, 304, "Broker in the Hall",
                          optionsFormat("We will meet the dignitaries in the Spice Hall, where we will arbitrate "
                                        "carefully on %s's behalf.",
                                        contactName.c_str()));
    }
    // The same test and the same action 305 as in the friendly list. It has no condition, so with
    // the careful row above there are always at least two ways to argue.
    addSkillOptionRow(16, 6, 305, "Threatening Demands",
                      optionsFormat("We will meet the dignitaries in the Spice Hall, where we will push our demands "
                                    "without compromise. This may increase our payment by 10%% but also increase our "
                                    "Reputation loss with %s.",
                                    zoneName.c_str()));
}

// For a summit on hostile ground. The captain either brings the negotiator and stays out of it, or
// joins in with a skill test. Both rows are always offered, in this order.
void KVZoneMissionRun::addHostileNegotiatorEscortOptions()
{
    const std::string negotiator = missionItemName();
    // The side we would argue for is the mission's own faction, not the zone's. Without a mission
    // the name asked for is that of faction 0.
    const std::string side = factionName(mission != nullptr ? mission->getFactionId() : 0);
    addOptionRow("Escort Negotiator",
                 optionsFormat("%s is an accomplished negotiator. We will escort our guest safely to the meeting, but "
                               "nothing more. This low risk option will mitigate our Reputation loss.",
                               negotiator.c_str()),
                 "", 301, "clist_result_reploss.png");
    // The palace only decides where the text places the talks; skill, attribute and action 300 are
    // the same in both branches. Each branch formats its own text, so a change to the promised 15%
    // has to be made twice.
    addSkillOptionRow(15, 5, 300, "Join Negotiation",
                      palaceOpen()
                          ? optionsFormat("We will accompany %s to the Palace and join in at the negotiation table on "
                                          "%s's side. If we succeed in helping, we could increase our pay by 15%%, but "
                                          "a failure will cause additional Reputation loss.",
                                          negotiator.c_str(), side.c_str())
                          : optionsFormat("We will accompany %s to the meeting in the Spice Hall and join in at the "
                                          "negotiation table on %s's side. If we succeed in helping, we could increase "
                                          "our pay by 15%%, but a failure will cause additional Reputation loss.",
                                          negotiator.c_str(), side.c_str()));
}

// The friendly counterpart with the same two actions, 301 and 300. It differs in what the texts
// put at stake: here staying out costs pay and reputation gain, and the place is simply called the
// summit, so the palace is not asked about.
void KVZoneMissionRun::addNegotiatorEscortOptions()
{
    const std::string negotiator = missionItemName();
    const std::string side = factionName(mission != nullptr ? mission->getFactionId() : 0);
    addOptionRow("Escort Negotiator",
                 optionsFormat("%s is an accomplished negotiator. We will escort our guest safely to the meeting, but "
                               "nothing more. This low risk option will reduce our pay and Reputation gain.",
                               negotiator.c_str()),
                 "", 301, "clist_result_reploss.png");
    addSkillOptionRow(15, 5, 300, "Join Negotiation",
                      optionsFormat("We will accompany %s to the summit and join in at the negotiation table on %s's "
                                    "side. If we succeed in helping, we could increase our pay by 15%%, but a failure "
                                    "will reduce our Reputation gain significantly.",
                                    negotiator.c_str(), side.c_str()));
}
