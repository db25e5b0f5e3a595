// The hub's landed services that the crew and the ship pay for: repair,
// doctor, spice leave and wages, each a status that builds a fresh record
// and an action that carries it out; and the records of recruiting and the
// starport's upgrade, new ship and dry dock rows.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>

#include "base/SGDictionary.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVProfileMirror.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVTextFormat.h"
#include "services/KVAchievements.h"
#include "services/KVSoundEffects.h"
#include "state/KVMapShipSprite.h"
#include "state/KVCrewServiceRolls.h"
#include "turn/KVTurnProcessor.h"
#include "models/KVEGenericTableItem.h"
#include "zone/KVZone.h"
#include "rules/KVZoneServiceRules.h"

namespace {

// These four ids go to the log model as the kind of entry: 38 for a paid service, 16 for something
// a trait, or the captain's charm, brought about, 17 for lost Morale or a poor trait discovered,
// and 9 for a payday that raised levels and for the skill gains that come with it.
constexpr int kPaidServiceLog = 38;
constexpr int kServiceTraitLog = 16;
constexpr int kMoraleLossLog = 17;
constexpr int kLevelLog = 9;
// The two markers are compared with different fields in repairAction: -10 with the row's id, -11
// with its component type. A row that matches neither is handled as a compartment and has its
// damage cleared by its id, so a new kind of row needs its own test ahead of that branch.
constexpr int kHullItem = -10;
constexpr int kCraftItem = -11;
// The repair and doctor ids select the talents that may lower a bill, and they also key
// quotedTalentIds. The spice and pay ids select both the crew traits and the talents that act
// during those services. The doctor, spice and pay ids are passed to driftCrewTrait as well.
constexpr int kRepairTalentAction = 43;
constexpr int kDoctorTalentAction = 81;
constexpr int kSpiceAction = 18;
constexpr int kPayAction = 21;
// Values of zoneRumorType. Unrest and riots shut the doctor, the spice hall, the payroll and
// recruiting; the first infections only enter the doctor's point price; the pox shuts the doctor
// alone; the festival lets spice leave go ahead without using up the hall's rounds. No rumor reads
// as 0, which matches none of them.
constexpr int kCivilUnrest = 7;
constexpr int kRiots = 20;
constexpr int kFirstInfections = 15;
constexpr int kCrimsonPox = 16;
constexpr int kSpiceFestival = 18;


std::string money(int credits) { return formatMoney(credits); }

// "Paid X with D% discount, took T" or "Paid X, took T", D as applied.
std::string paidLine(int cost, int discount, int turns)
{
    // The cost is printed as given, so callers pass the price with the discount already taken off;
    // the percentage is named in the text and not applied again.
    std::string line = "Paid " + money(cost);
    // Callers hand over the plain sum of the service's and the talent's discounts. Clamping it
    // here keeps the log from naming more than the rules allow, and a result of zero or less drops
    // the clause altogether.
    const int applied = zoneClampDiscount(discount);
    if (applied > 0) {
        line += " with " + std::to_string(applied) + "% discount";
    }
    return line + ", took " + formatDuration(turns, false);
}

// A member's own column of skill 1..17, without what the jobs add.
int ownSkill(const KVEGameCharacterModel* m, int skill)
{
    // Going through the base type selects the base class's own getters. Called on m directly, the
    // same names could resolve to what KVEGameCharacterModel declares over them. The level-up step
    // in wagesAction compares this figure with a cap and writes it back plus one, so a job's share
    // counted here would be stored as the member's own.
    const KVEGameCharacterModelBase* base = m;
    switch (skill) {
    case 4: return base->getSkEvasion();
    case 5: return base->getSkTactics();
    case 6: return base->getSkStealth();
    case 7: return base->getSkPilot();
    case 9: return base->getSkGunnery();
    case 10: return base->getSkRepair();
    case 11: return base->getSkElectronics();
    case 12: return base->getSkNavigation();
    case 13: return base->getSkDoctor();
    case 14: return base->getSkCommand();
    case 15: return base->getSkNegotiate();
    case 16: return base->getSkIntimidate();
    case 17: return base->getSkExplorer();
    // An id without a case reads as 0. Any skill that zoneLevelUpSkillBonus may name therefore
    // needs a case above, or it would pass a positive cap each time and be written back as 1.
    default: return 0;
    }
}

// "<title> <name> resides on <zone> in the <quadrant>." of a contact.
std::string contactWhereabouts(KVEGameContactModel* contact)
{
    // The contact's getName supplies the place in this sentence, while title and display name
    // supply the person. The contact must not be null; both callers test it first.
    return contact->getTitle() + " " + contact->getDisplayName() + " resides on " + contact->getName() + " in the " +
           contact->getQuadName() + ".";
}

// Folds three kinds of absence into null: no object, an object of another class, and a row with id
// -1, which stands for a record that was not found. The actions can then decide with one test
// whether a talent is there to be spent.
KVETalentModel* realTalent(sg::SGObject* object)
{
    auto* talent = dynamic_cast<KVETalentModel*>(object);
    return talent != nullptr && talent->getId() != -1 ? talent : nullptr;
}

// Gives null for an element that is empty or of another class, and the loops skip such elements.
// The array itself is dereferenced without a test, which is why the loops check it in their
// conditions before calling this.
template <class T>
T* at(sg::SGArray* array, unsigned i)
{
    return dynamic_cast<T*>(array->objectAtIndex(i));
}

}  // namespace

// ---- Shared helpers ----

int KVZone::zoneRumorType()
{
    // Returns 0 both when there is no rumor record and when the record is an empty one with id -1,
    // so callers compare the result with the rumor constants and need no null test.
    KVERumorZoneModel* rumor = getZoneRumor();
    return rumor != nullptr && rumor->getId() != -1 ? rumor->getRumorType() : 0;
}

// Without game data the purse reads as 0. The status methods test price <= money, so a positive
// price then shows as unaffordable while a price of 0 still passes.
int KVZone::currentMoney()
{
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getMoney() : 0;
}

// Collects the crew from the ship figure's dictionary in the dictionary's own order; elements of
// another class are left out, and no figure or no crew gives an empty vector. The pointers are
// borrowed, not retained, so the vector should not outlive the crew dictionary's hold on its
// members.
std::vector<KVEGameCharacterModel*> KVZone::crewMembers()
{
    std::vector<KVEGameCharacterModel*> members;
    KVMapShipSprite* figure = shipFigure();
    sg::SGDictionary* crew = figure != nullptr ? figure->getCrew() : nullptr;
    for (sg::SGDictElement* e = crew != nullptr ? crew->firstElement() : nullptr; e != nullptr; e = e->next()) {
        if (auto* member = dynamic_cast<KVEGameCharacterModel*>(e->getObject())) {
            members.push_back(member);
        }
    }
    return members;
}

// Null without a region map. The doctor, spice and wages actions return before changing anything
// in that case, since healing and Morale changes go through the turn processor.
KVTurnProcessor* KVZone::turnProcessor() { return regionMap != nullptr ? regionMap->getTurnProcessor() : nullptr; }

std::string KVZone::jobName(int jobType)
{
    CCGDataDb* data = getDataDb();
    return data != nullptr ? data->readJobConfigName(jobType, false) : std::string();
}

// ---- The quotes' talents ----

KVETalentModel* KVZone::quotedServiceTalent(int actionType)
{
    // Picks the talent whose discount a quote may show: first the one remembered for this action,
    // otherwise a random draw among the ship's talents ready this turn, which is then remembered.
    // Null means that no talent was found, or that there is no ship or database to ask.
    KVMapShipSprite* figure = shipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    CCGGameDb* db = getGameDb();
    if (ship == nullptr || db == nullptr) {
        return nullptr;
    }
    // A quote made again (a refresh, a key, All Tasks, another screen) keeps
    // the talent the player read: a second draw among two ready talents
    // would quote another discount.
    auto kept = quotedTalentIds.find(actionType);
    if (kept != quotedTalentIds.end()) {
        KVETalentModel* talent = gamedb::readTalent(*db, kept->second);
        // A remembered talent is kept while its row exists and its holder is still aboard.
        // Readiness is not tested here; quotedTalentLapse does that when the player goes through
        // with the service.
        if (talent != nullptr && talent->getId() != -1 && figure->getCrewMember(talent->getGameCharacterId()) != nullptr) {
            return talent;
        }
        // The holder has left or the row is gone, so the memory is dropped and the code goes on to
        // a fresh draw. The iterator is not valid after this line.
        quotedTalentIds.erase(kept);
    }
    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*db, currentTurn(), actionType, ship->getId());
    if (talent == nullptr || talent->getId() == -1) {
        return nullptr;
    }
    // Remembered by the game talent id, the same id quotedTalentLapse compares and the actions
    // mark as used.
    quotedTalentIds[actionType] = talent->getGameTalentId();
    return talent;
}

// Asks whether the talent behind a quote can still be used this turn. An empty string means the
// quote stands, which includes a quote made without a talent; any other result is the sentence
// shown to the player, and the action must stop on it.
std::string KVZone::quotedTalentLapse(sg::SGObject* talentObject, int actionType)
{
    auto* talent = dynamic_cast<KVETalentModel*>(talentObject);
    KVMapShipSprite* figure = shipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    CCGGameDb* db = getGameDb();
    if (talent == nullptr || ship == nullptr || db == nullptr) {
        return std::string();
    }
    KVEGameCharacterModel* holder = figure->getCrewMember(talent->getGameCharacterId());
    bool ready = false;
    if (holder != nullptr) {
        // The whole list of ready talents is read and searched for the quoted one. A single random
        // draw could return another ready talent and make a sound quote look lapsed.
        sg::SGArray* readyNow = gamedb::readShipTalentsRandomByAction(*db, currentTurn(), actionType, ship->getId());
        for (unsigned i = 0; readyNow != nullptr && i < readyNow->count() && !ready; ++i) {
            auto* other = dynamic_cast<KVETalentModel*>(readyNow->objectAtIndex(i));
            ready = other != nullptr && other->getGameTalentId() == talent->getGameTalentId();
        }
    }
    if (ready) {
        return std::string();
    }
    // Dropping the memory here lets the next status draw a talent that is ready. Without it
    // quotedServiceTalent would go on offering this one for as long as its holder stays aboard,
    // because it does not look at readiness.
    forgetQuotedTalent(actionType);
    return (holder != nullptr ? holder->getDisplayName() + "'s " : std::string("The ")) + talent->getTalentName() +
           " Talent is no longer ready, so its discount no longer holds.";
}

// Called when a quoted talent has lapsed and after one has been spent. Erasing an action that has
// no remembered talent does nothing.
void KVZone::forgetQuotedTalent(int actionType) { quotedTalentIds.erase(actionType); }

// Percentage points that a talent takes off a bill: the holder's skill for that talent plus the
// base. A skill of 12 with a base of 10 gives 22. A talent whose result type is not 1, or whose
// holder is not aboard, gives 0, and the callers then leave it off the record so that it is not
// spent.
int KVZone::quotedTalentBonus(KVETalentModel* talent, int base)
{
    KVMapShipSprite* figure = shipFigure();
    if (talent == nullptr || figure == nullptr || talent->getResultType() != 1) {
        return 0;
    }
    KVEGameCharacterModel* holder = figure->getCrewMember(talent->getGameCharacterId());
    return holder != nullptr ? holder->getSkillForTalent(talent) + base : 0;
}

// ---- Repair ----

KVEZoneShipResultModel* KVZone::repairStatus()
{
    KVEZoneShipResultModel* r = KVEZoneShipResultModel::create();
    r->setServiceCode(zoneservice::kRepair);
    r->setAccessLevel(repairAccess());
    r->setTitle("Repair");
    // The discount is written only when positive, and it is then read back from the record, so the
    // figure used for the quote and the figure the action finds later are the same one.
    if (serviceDiscount(31) > 0) {
        r->setDiscountPercent(serviceDiscount(31));
    }
    int discount = r->getDiscountPercent();
    KVMapShipSprite* figure = shipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    KVETalentModel* talent = quotedServiceTalent(kRepairTalentAction);
    // The talent's share is kept apart from the service's own discount, and the action adds the
    // two again. With 10 from the service and 18 from the talent, the quote is made at 28. The
    // talent is attached only when it contributes, which keeps repairAction from spending one that
    // lowered nothing.
    if (const int bonus = quotedTalentBonus(talent, 10); bonus > 0) {
        r->setTalentDiscountPercent(bonus);
        discount += bonus;
        r->setTalent(talent);
    }
    // Two lists are filled side by side: the record's rows, which the screen shows and the action
    // mends, and the plain kind-and-price pairs the quote rule works on. A row added to one and
    // not to the other would make the price or the count disagree with the list.
    std::vector<KVRepairQuoteItem> quoted;
    sg::SGArray* items = r->getItems();
    if (ship != nullptr && ship->getHull() < ship->getHullMax()) {
        KVEShipDeckCompartmentModel* hull = KVEShipDeckCompartmentModel::createHullRepairRow(ship);
        hull->setDamagePercent(hull->getComponentDamage());
        items->addObject(hull);
        quoted.push_back({KVRepairItemKind::Hull, hull->getRepairPrice()});
    }
    sg::SGArray* compartments = figure != nullptr ? figure->getCompartments() : nullptr;
    for (unsigned i = 0; compartments != nullptr && i < compartments->count(); ++i) {
        auto* c = at<KVEShipDeckCompartmentModel>(compartments, i);
        if (c == nullptr || c->getComponentDamage() <= 0) {
            continue;
        }
        // The price is stored on the compartment because repairAction bills from getRepairPrice.
        // Unlike the hull and craft rows, which are created for the record, this row is the ship's
        // own compartment object, so later changes to it are changes to the loaded ship.
        c->setRepairPrice(zoneRepairItemCost(c->getInstallCost(), c->getComponentDamage()));
        c->setDamagePercent(c->getComponentDamage());
        items->addObject(c);
        quoted.push_back({KVRepairItemKind::Compartment, c->getRepairPrice()});
    }
    sg::SGArray* crafts = figure != nullptr ? figure->getSmallCrafts() : nullptr;
    for (unsigned i = 0; crafts != nullptr && i < crafts->count(); ++i) {
        auto* craft = at<KVEGameSmallCraftModel>(crafts, i);
        if (craft == nullptr) {
            continue;
        }
        KVEShipDeckCompartmentModel* item = KVEShipDeckCompartmentModel::createCraftRepairRow(craft);
        // A craft that costs nothing to mend is left off the list, so it does not raise the item
        // count and repairAction has nothing to do for it.
        if (item->getRepairPrice() <= 0) {
            continue;
        }
        quoted.push_back({KVRepairItemKind::Craft, item->getRepairPrice()});
        items->addObject(item);
    }
    // The quote is the figure the action comes to when every item is mended,
    // Zazure's shorter time included.
    KVEMapZoneModel* zone = getMapZone();
    const bool zazure = zone != nullptr && zoneRepairsAtZazureSpeed(zone->getFactionId());
    const KVRepairQuote quote = zoneRepairQuote(quoted, discount, effectiveStarportRating(), zazure);
    const int price = quote.price;
    const int count = quote.count;
    // The whole bill is weighed against the purse, and a purse holding exactly the price is
    // enough: 500 credits pay a bill of 500.
    const bool affordable = price <= currentMoney();
    r->setCost(price);
    r->setValue2(quote.duration);
    r->setAmount(count);
    switch (r->getAccessLevel()) {
    case zoneaccess::kDenied:
        r->setIcon("icon_landed_repair_denied.png");
        r->setStatusText("Ship repairs denied by faction.");
        r->setDetailText(formatText("Hostile faction officials are denying access to this service as our Rep is below %d.",
                                -20));
        break;
    case zoneaccess::kNoFacility:
        r->setIcon("icon_landed_repair_disabled.png");
        r->setStatusText("No repairs available here.");
        r->setDetailText(
            "Without proper equipment or skilled labor, there will be no repairs here (Requires Starport 4+).");
        break;
    case zoneaccess::kOpen:
    case zoneaccess::kNeeded:
        // A price of zero is tested before the closed starport, so a sound ship reports that no
        // repairs are needed even while the starport is shut. Availability is set in one branch
        // below; the others leave the row closed to the player.
        if (price <= 0) {
            r->setIcon("icon_landed_repair_ok.png");
            r->setStatusText("No repairs needed.");
            r->setDetailText("Our ship is fully repaired.");
        } else if (isStarportClosed()) {
            r->setIcon("icon_landed_repair_notok.png");
            r->setStatusText("No starport services are available.");
        } else if (affordable) {
            r->setAvailable(true);
            r->setIcon("icon_landed_repair.png");
            r->setStatusText(formatText("Repair %d item for %s.", count, formatMoney(price)));
        } else {
            r->setIcon("icon_landed_repair_notok.png");
            r->setStatusText(formatText("Cannot afford %s to repair %d items.", formatMoney(price), count));
            r->setDetailText("We are unable to afford these repairs to our ship.");
        }
        break;
    default: break;
    }
    // This comes after the switch because it replaces the icon chosen there, and it applies only
    // to a row that can be used; a refused service keeps the icon that shows why.
    if (r->getAvailable() && serviceOpen) {
        r->setIcon("icon_landed_repair_tab.png");
    }
    return r;
}

// Carries out a quote made by repairStatus: it checks the talent, mends the rows that fit the
// purse, bills what was mended and writes the log. The results go back into the record, with the
// price in its cost, the time in value 2 and the number of items in its amount; no line here takes
// the money from the purse.
void KVZone::repairAction(KVEZoneShipResultModel* record)
{
    KVMapShipSprite* figure = shipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    if (record == nullptr || ship == nullptr) {
        return;
    }
    // Tested before anything is written, so a refused quote leaves the ship, the craft and the
    // compartments as they were. The reason reaches the player through the record's detail text.
    if (const std::string lapse = quotedTalentLapse(record->getTalent(), kRepairTalentAction); !lapse.empty()) {
        record->setAvailable(false);
        record->setDetailText(lapse);
        return;
    }
    // The same sum repairStatus quoted with, read from the record and not worked out afresh, so
    // the discount the player saw is the one charged.
    const int discount = record->getDiscountPercent() + record->getTalentDiscountPercent();
    const int credits = currentMoney();
    CCGGameDb* db = getGameDb();
    sg::SGArray* items = record->getItems();
    std::vector<KVRepairQuoteItem> mended;
    for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
        auto* item = at<KVEShipDeckCompartmentModel>(items, i);
        if (item == nullptr) {
            continue;
        }
        // Each item is weighed whole against the purse at what it is charged;
        // the record that runs the action was only offered when the whole
        // bill fits it.
        const int cost = item->getRepairPrice();
        if (!zoneRepairItemFits(cost, discount, credits)) {
            continue;
        }
        // A craft row is recognised by its component type before the id is looked at. One without
        // a craft behind it, or without a positive price, is passed over and not billed.
        if (item->getComponentType() == kCraftItem) {
            KVEGameSmallCraftModel* craft = item->getSmallCraft();
            if (craft == nullptr || cost <= 0) {
                continue;
            }
            // Damage and maintenance are both cleared before the save, so one repair settles both.
            craft->setCraftDamage(0);
            craft->setCraftMaintenance(0);
            gamedb::updateGameSmallCraftCombat(*db, craft);
            mended.push_back({KVRepairItemKind::Craft, cost});
        } else if (item->getId() == kHullItem) {
            // A dry-docked ship's hull is mended to its type's full hull.
            if (item->getGameShipId() > 0 && item->getGameShipId() != ship->getId()) {
                // A hull row carrying another ship's id concerns a ship that is not the one on the
                // map, so that ship is read from the database. Its full hull comes from its type's
                // hull points, whereas the player's own ship below uses its hull maximum.
                KVEGameShipModel* docked = gamedb::readGameShip(*db, item->getGameShipId());
                KVEShipTypeModel* type =
                    docked != nullptr ? gamedb::readShipType(*db, docked->getShipTypeId()) : nullptr;
                // Leaving the loop pass here skips the push onto mended as well, so a hull that
                // could not be restored is not charged for.
                if (docked == nullptr || docked->getId() == -1 || type == nullptr) {
                    continue;
                }
                docked->setHull(type->getHullPoints());
                gamedb::updateGameShipCombat(*db, docked);
            } else {
                ship->setHull(ship->getHullMax());
                gamedb::updateGameShipCombat(*db, ship);
            }
            mended.push_back({KVRepairItemKind::Hull, cost});
        } else {
            // The database is changed by id and the loaded object by the next line. Both are
            // needed: the row is the compartment the ship holds in memory, and with its damage
            // left in place the next repairStatus would quote it again.
            gamedb::updateShipDeckCompartmentDamage(*db, item->getId(), 0);
            item->setComponentDamage(0);
            mended.push_back({KVRepairItemKind::Compartment, cost});
        }
    }
    // The bill and the time are the quote's rule over what was mended; with
    // everything mended they are the figures the status and the bay showed.
    KVEMapZoneModel* zone = getMapZone();
    const bool zazure = zone != nullptr && zoneRepairsAtZazureSpeed(zone->getFactionId());
    const KVRepairQuote done = zoneRepairQuote(mended, discount, effectiveStarportRating(), zazure);
    // Replaces the quoted cost with the cost of what was mended, which is lower if some row was
    // passed over above.
    record->setCost(done.price);
    // The talent is spent only if something was charged; a visit that mends nothing leaves it
    // ready. Once it is marked as used its memory is dropped, because a later quote would
    // otherwise show a discount that can no longer be honoured.
    if (KVETalentModel* talent = realTalent(record->getTalent()); talent != nullptr && done.price > 0) {
        gamedb::updateGameTalentUsedTurn(*db, currentTurn(), talent->getGameTalentId());
        forgetQuotedTalent(kRepairTalentAction);
    }
    record->setValue2(done.duration);
    record->setAmount(done.count);
    record->setAvailable(true);
    KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(
        currentTurn(), kPaidServiceLog, paidLine(done.price, discount, done.duration),
        formatText("Starport techs repaired %d damaged items", done.count));
    // Only the wording is added here. The shorter time already came out of zoneRepairQuote through
    // the same flag.
    if (zazure) {
        entry->setFlavourText("The expertise at Zazure starport reduced repair time by 20%.");
    }
    addLogEntry(entry);
}

// ---- Doctor ----

KVEZoneCrewResultModel* KVZone::doctorStatus()
{
    // The record's numbered values carry the quote: 2 is the time, 3 the members treated, 4 those
    // left out for want of supplies, 5 the supplies shown, 6 the service's discount and 7 the
    // talent's. doctorAction reads 6 and 7 back, so their meaning must stay the same in both
    // methods.
    KVEZoneCrewResultModel* r = KVEZoneCrewResultModel::create();
    r->setServiceCode(zoneservice::kDoctor);
    r->setValue1(zoneId);
    KVEMapZoneModel* zone = getMapZone();
    const int rumor = zoneRumorType();
    // The price of one point of healing depends on whether the first infections rumor is about, on
    // the population and on the faction; an absent zone counts as 0 for both. doctorAction calls
    // the same rule with the same inputs, and the two calls have to be changed together.
    const int p = zoneDoctorPointPrice(rumor == kFirstInfections, zone != nullptr ? zone->getPopulationRating() : 0,
                                       zone != nullptr ? zone->getFactionId() : 0);
    if (serviceDiscount(36) > 0) {
        r->setValue6(serviceDiscount(36));
    }
    int discount = r->getValue6();
    KVETalentModel* talent = quotedServiceTalent(kDoctorTalentAction);
    if (const int bonus = quotedTalentBonus(talent, 10); bonus > 0) {
        r->setValue7(bonus);
        discount += bonus;
        r->setTalent(talent);
    }
    KVEGameZoneStateModel* state = getZoneState();
    const int supplies = state != nullptr ? state->getZoneDoctor() : 0;
    // The ward's roll is the clinic's: the most wounded first, as far as the
    // supplies go, each at her own share.
    const KVCrewServiceRoll roll = zoneDoctorRoll(crewMembers(), supplies, p);
    std::vector<KVDoctorPatient> served;
    // The roll lists all who want treatment, but only the first served of them become patients and
    // rows of the record. doctorAction works from those rows, so members beyond the supplies are
    // not healed.
    for (int i = 0; i < roll.served; ++i) {
        served.push_back(zoneDoctorPatient(roll.listed[static_cast<size_t>(i)]));
        r->getItems()->addObject(roll.listed[static_cast<size_t>(i)]);
    }
    const KVDoctorBill bill = zoneDoctorBill(served, p, discount);
    const int treated = bill.count;
    // Whoever is listed but not on the bill goes without. With 5 listed and 3 of them billed, 3
    // are treated and 2 are unserved, and the two together decide whether the crew counts as
    // wounded.
    const int unserved = static_cast<int>(roll.listed.size()) - treated;
    const int price = bill.price;
    r->setCost(price);
    r->setValue2(bill.turns);
    r->setValue3(treated);
    r->setValue4(unserved);
    const bool wounded = treated + unserved > 0;
    const bool affordable = price <= currentMoney();
    r->setAccessLevel(doctorAccess());
    const int status = r->getAccessLevel();
    // The rumors are tested before the access level, so an outbreak or unrest shuts the ward even
    // where access is open. The cost already stored is reset to 0, and none of these branches
    // makes the service available.
    if (rumor == kCrimsonPox) {
        r->setCost(0);
        r->setIcon(wounded ? "icon_landed_doctor_notok.png" : "icon_landed_doctor_disabled.png");
        r->setStatusText("Outbreak denies medical services.");
        r->setDetailText("Outbreak of the crimson pox has the hospitals overflowing.");
    } else if (rumor == kCivilUnrest) {
        r->setCost(0);
        r->setIcon("icon_landed_doctor_notok.png");
        r->setStatusText("Civil Unrest denies medical services.");
        r->setDetailText("Civil unrest and rioting have shut down the Spice Hall.");
    } else if (rumor == kRiots) {
        r->setCost(0);
        r->setIcon("icon_landed_doctor_notok.png");
        r->setStatusText("UCF riots denies medical services.");
        r->setDetailText("Anti-Coalition riots and violence have shut down the Spice Hall.");
    } else if (status == zoneaccess::kOpen || status == zoneaccess::kNeeded) {
        // Money is tested first, then the case where nobody can be treated. A partial shortage
        // still offers the service: with 3 treated and 2 unserved the third branch is taken and
        // the text names 3.
        if (wounded && !affordable) {
            r->setIcon("icon_landed_doctor_notok.png");
            r->setStatusText("Not enough credits.");
            r->setDetailText("Not enough credits for " + std::to_string(treated) + " crew, costs " + money(price) + ".");
        } else if (wounded && unserved > 0 && treated == 0) {
            r->setIcon("icon_landed_doctor_notok.png");
            r->setStatusText(formatText("Not enough medical supplies for our %d crew.", unserved));
            r->setDetailText(formatText("Not enough medical supplies at the clinics for our %d crew.", unserved));
        } else if (wounded) {
            r->setAvailable(true);
            r->setIcon("icon_landed_doctor.png");
            r->setStatusText(formatText(treated == 1 ? "Heal %d crew member for %s." : "Heal %d crew members for %s.",
                                        treated, formatMoney(price)));
            r->setDetailText("Pay to treat the wounded among our crew at the medical ward inside the controlled district.");
        } else {
            r->setIcon("icon_landed_doctor_ok.png");
            r->setStatusText("Crew is healthy.");
            r->setDetailText("Crew is healthy and no medical services are needed.");
        }
    } else if (status == zoneaccess::kDenied) {
        r->setIcon("icon_landed_doctor_denied.png");
        r->setStatusText(wounded ? formatText("Medical services for %d crew denied.", treated)
                                 : std::string("Medical services denied by faction."));
        r->setDetailText(formatText("Hostile faction officials are denying access to this service as our Rep is below %d.",
                                -10));
    } else if (status == zoneaccess::kNoFacility) {
        r->setIcon("icon_landed_doctor_disabled.png");
        r->setDetailText("There are inadequate medical facilities here to repair our wounded crew (Requires Economy above "
                         "10+).");
        r->setStatusText(wounded ? formatText("No medical services for %d injured crew.", treated)
                                 : std::string("No medical facilities."));
    }
    if (r->getAvailable() && serviceOpen) {
        r->setIcon("icon_landed_doctor_tab.png");
    }
    // Without a facility the title carries no number and value 5 is 0; in the other cases both
    // show the supplies as they stand before any treatment.
    if (status == zoneaccess::kNoFacility) {
        r->setTitle("Medic");
        r->setValue5(0);
    } else {
        r->setTitle(formatText("Medic (%d)", supplies));
        r->setValue5(supplies);
    }
    return r;
}

// Heals the members in the record. It makes the bill again from their present health instead of
// relying on the quoted cost, since members, supplies and purse may have changed since the quote.
// Either everyone on the bill is treated or the whole visit is refused and nothing changes.
void KVZone::doctorAction(KVEZoneCrewResultModel* record)
{
    KVTurnProcessor* turns = turnProcessor();
    if (record == nullptr || turns == nullptr) {
        return;
    }
    // The bill is made again from the members as they stand, by the rule
    // the screens quoted: what no longer holds is refused with its reason.
    KVEMapZoneModel* wardZone = getMapZone();
    const int p = zoneDoctorPointPrice(zoneRumorType() == kFirstInfections,
                                       wardZone != nullptr ? wardZone->getPopulationRating() : 0,
                                       wardZone != nullptr ? wardZone->getFactionId() : 0);
    std::vector<KVDoctorPatient> patients;
    sg::SGArray* list = record->getItems();
    for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
        if (auto* m = at<KVEGameCharacterModel>(list, i)) {
            patients.push_back(zoneDoctorPatient(m));
        }
    }
    const KVDoctorBill bill = zoneDoctorBill(patients, p, record->getValue6() + record->getValue7());
    KVEGameZoneStateModel* state = getZoneState();
    const int supplies = state != nullptr ? state->getZoneDoctor() : 0;
    // The reasons are tried in order and the first one stands: a lapsed talent, nobody wounded,
    // too few supplies, too little money. The empty branch below keeps the talent's reason from
    // being replaced by a later one.
    std::string refusal = quotedTalentLapse(record->getTalent(), kDoctorTalentAction);
    if (!refusal.empty()) {
    } else if (bill.count == 0) {
        refusal = "Crew is healthy and no medical services are needed.";
    } else if (bill.count > supplies) {
        refusal = formatText("Not enough medical supplies at the clinics for our %d crew.", bill.count);
    } else if (bill.price > currentMoney()) {
        refusal = "Not enough credits for " + std::to_string(bill.count) + " crew, costs " + money(bill.price) + ".";
    }
    if (!refusal.empty()) {
        record->setAvailable(false);
        record->setDetailText(refusal);
        return;
    }
    record->setCost(bill.price);
    const int t = bill.turns;
    int healed = 0;
    for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
        auto* m = at<KVEGameCharacterModel>(list, i);
        if (m == nullptr) {
            continue;
        }
        // Health is read before the healing call further down, because the drift is meant for
        // members who came in below 35; after healing to the maximum the test would look at the
        // wrong figure.
        if (m->getHealth() < 35) {
            turns->driftCrewTrait(m, kDoctorTalentAction, false);
        }
        const int max = m->getMaxHealth();
        // A member is brought to full health at once: 40 of 100 asks for 60. Each member healed
        // uses one unit of the zone's supplies however deep the wound, matching the check of the
        // bill's count against the supplies. Members already at full health use none and are not
        // counted.
        if (m->getHealth() < max) {
            ++healed;
            turns->healCrewMember(m->getGameCharacterId(), max - m->getHealth());
            if (state != nullptr) {
                state->setZoneDoctor(state->getZoneDoctor() - 1);
            }
        }
    }
    // Spent only when someone was healed, and then forgotten so that the next quote makes a new
    // draw.
    if (KVETalentModel* talent = realTalent(record->getTalent()); talent != nullptr && healed > 0) {
        gamedb::updateGameTalentUsedTurn(*getGameDb(), currentTurn(), talent->getGameTalentId());
        forgetQuotedTalent(kDoctorTalentAction);
    }
    record->setAvailable(true);
    record->setValue2(t);
    turns->driftCrewTrait(nullptr, kDoctorTalentAction, true);
    const int discount = record->getValue6() + record->getValue7();
    KVEShipsLogModel* entry =
        KVEShipsLogModel::createEntry(currentTurn(), kPaidServiceLog, paidLine(record->getCost(), discount, t),
                                      formatText("Doctor-technologist healing for %d crew", healed));
    KVEMapZoneModel* zone = getMapZone();
    const int faction = zone != nullptr ? zone->getFactionId() : 0;
    // These lines only explain the price. The faction was already taken into account when the
    // point price was worked out above, and nothing is deducted here.
    if (faction == 1) {
        entry->setFlavourText("The expertise at the Ve Zevivo clinic reduced healing cost by 20%.");
    } else if (faction == 9) {
        entry->setFlavourText("The expertise at the Veruva clinic reduced healing cost by 20%.");
    }
    addLogEntry(entry);
}

// ---- Spice leave ----

KVEZoneCrewResultModel* KVZone::spiceLeaveStatus()
{
    KVEZoneCrewResultModel* r = KVEZoneCrewResultModel::create();
    r->setServiceCode(zoneservice::kSpiceLeave);
    KVEGameZoneStateModel* state = getZoneState();
    // The rounds are kept unchanged for the title, while spiceLeft is lowered by those served and
    // goes into value 5. With 10 rounds and 6 members served, the title shows 10 and value 5 holds
    // 4.
    const int rounds = state != nullptr ? state->getZoneSpice() : 0;
    int spiceLeft = rounds;
    r->setAccessLevel(spiceLeaveAccess());
    const int status = r->getAccessLevel();
    const int e = effectiveSpiceRating();
    KVEMapZoneModel* zone = getMapZone();
    const bool razizad = zone != nullptr && zone->getFactionId() == 3;
    CCGGameDb* db = getGameDb();
    int cost = 0;
    int leave = 0;
    int unserved = 0;
    const std::vector<KVEGameCharacterModel*> crew = crewMembers();
    // The hall's roll is the leave screen's: the lowest Morale first, as far
    // as the spice rounds go.
    const KVCrewServiceRoll roll = zoneSpiceRoll(*db, crew, e, razizad, spiceLeft);
    // The shares run parallel to the listed members, so an index must be used on both alike. Only
    // the served part is charged and put into the record; the rest of the list is counted as
    // unserved.
    for (int i = 0; i < roll.served; ++i) {
        cost += roll.shares[static_cast<size_t>(i)];
        r->getItems()->addObject(roll.listed[static_cast<size_t>(i)]);
    }
    leave = roll.served;
    spiceLeft -= roll.served;
    unserved = static_cast<int>(roll.listed.size()) - roll.served;
    // The hall's fee is charged for every head of the crew and not just for those who take leave:
    // 20 aboard at a fee of 3 add 60 to the shares.
    cost += static_cast<int>(crew.size()) * zoneSpiceHallFee(e);
    // Taken off after the fee has been added, so the discount covers the whole bill and not the
    // members' shares alone.
    if (serviceDiscount(35) > 0) {
        r->setValue6(serviceDiscount(35));
        cost = zoneHealingPrice(cost, r->getValue6());
    }
    r->setCost(cost);
    r->setValue3(leave);
    r->setValue4(unserved);
    const bool affordable = cost <= currentMoney();
    // Availability is decided here from numbers, money and access, and the rumor branches below
    // take it back. A new reason to close the hall must therefore switch it off explicitly as they
    // do.
    r->setAvailable(leave > 0 && affordable && status >= 1);
    const bool wanted = unserved + leave > 0;
    // The time is set only if someone wants leave, whether or not the hall can serve them; a
    // contented crew leaves value 2 as the new record had it.
    if (wanted) {
        r->setValue2(4);
    }
    const int rumor = zoneRumorType();
    if (status == zoneaccess::kOpen || status == zoneaccess::kNeeded) {
        // Contentment is looked at before the rumors, so a crew that needs no leave is told so
        // even during unrest. The stored cost, which may hold the hall's fee, has no effect on
        // that message.
        if (!wanted) {
            r->setIcon("icon_landed_spice_ok.png");
            r->setStatusText("Morale is high.");
            r->setDetailText("Morale is high among the crew and they are ready to return to the void.");
        } else if (rumor == kCivilUnrest) {
            r->setAvailable(false);
            r->setCost(0);
            r->setIcon("icon_landed_spice_notok.png");
            r->setStatusText("Civil unrest has closed hall.");
            r->setDetailText("Civil unrest and rioting have closed the Spice Hall.");
        } else if (rumor == kRiots) {
            r->setAvailable(false);
            r->setCost(0);
            r->setIcon("icon_landed_spice_notok.png");
            r->setStatusText("UCF riots have closed hall.");
            r->setDetailText("Anti-Coalition violence and riots have closed the Spice Hall.");
        } else if (!affordable) {
            r->setIcon("icon_landed_spice_notok.png");
            r->setStatusText("Not enough credits.");
            r->setDetailText("Not enough credits to afford spice leave.");
        } else if (unserved > 0 && leave == 0) {
            r->setIcon("icon_landed_spice_notok.png");
            r->setStatusText(formatText("Not enough spice for our %d crew.", unserved));
            r->setDetailText(formatText("Not enough spice in this hall for our %d crew.", unserved));
        } else {
            r->setIcon("icon_landed_spice.png");
            r->setStatusText("Spice leave for " + std::to_string(leave) + " crew costs " + money(cost) + ".");
            r->setDetailText(
                "Pay for crew to take relaxing leave time in the spice hall. Multiple trips are often required.");
        }
    } else if (status == zoneaccess::kNoFacility) {
        r->setIcon("icon_landed_spice_disabled.png");
        if (wanted) {
            r->setStatusText("The crew needs spice, but there is none here.");
            r->setDetailText(unserved + leave == 1
                                 ? std::string("A crew member needs spice leave, but there is none here.")
                                 : formatText("There are %d crew that need spice leave, but there is none here.",
                                          unserved + leave));
        } else {
            r->setStatusText("No spice hall.");
            r->setDetailText("This spice hall is dry with very little to offer a spacer (Requires Spice 3+).");
        }
    } else if (status == zoneaccess::kDenied) {
        r->setIcon("icon_landed_spice_denied.png");
        r->setStatusText(wanted ? "Spice hall access denied." : "Morale is high.");
        r->setDetailText(formatText("Hostile faction officials are denying access to this service as our Rep is below %d.",
                                -15));
    }
    if (status == zoneaccess::kNoFacility) {
        r->setTitle("Spice Hall");
        r->setValue5(0);
    } else {
        r->setTitle(formatText("Spice Hall (%d)", rounds));
        r->setValue5(spiceLeft);
    }
    if (r->getAvailable() && serviceOpen) {
        r->setIcon("icon_landed_spice_tab.png");
    }
    return r;
}

// Writes a randomly chosen tale into the entry. The same number picks the line and its legend, so
// the two belong together; numbers below 8 have a line and no legend. The figure in the line is 2
// per storyteller, equal to what spiceLeaveAction adds to the bonus: 3 storytellers make 6.
void KVZone::tellStorytellerTale(KVEShipsLogModel* entry, int storytellers)
{
    if (entry == nullptr) {
        return;
    }
    const int d = randomBelow(37);
    entry->setLogEntry(zoneTaleLine(d, 2 * storytellers));
    if (d >= 8) {
        entry->setDetailText(zoneTaleLegend(d));
    }
}

// Runs the leave in stages: the crew's traits build a shared Morale bonus, one talent may add to
// it or make the leave free, the captain may hear a rumor, and then each member in the record is
// raised. The bonus has to be complete before the members' loop, because every gain there starts
// from it.
void KVZone::spiceLeaveAction(KVEZoneCrewResultModel* record)
{
    KVTurnProcessor* turns = turnProcessor();
    KVMapShipSprite* figure = shipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    if (record == nullptr || turns == nullptr || ship == nullptr) {
        return;
    }
    // The quoted cost is compared with the purse as it is now, since money may have been spent
    // after the quote. It comes before the first trait roll, so a refusal changes nothing else and
    // writes no log.
    if (record->getCost() > currentMoney()) {
        record->setAvailable(false);
        record->setDetailText("Not enough credits to afford spice leave.");
        return;
    }
    CCGGameDb* db = getGameDb();
    KVEMapZoneModel* zone = getMapZone();
    const int e = effectiveSpiceRating();
    // With no zone the law counts as 5, which keeps the Libertine case below from applying.
    const int law = zone != nullptr ? zone->getLawType() : 5;
    const int turn = currentTurn();
    int bonus = 0;
    int storytellers = 0;
    int libertines = 0;
    bool free = false;
    std::map<int, int> leaveTrait;
    // Both entries are made ahead of the loop so that the holder found there can supply the
    // headline. They are added to the log only if at least one such trait took effect.
    KVEShipsLogModel* storyEntry = KVEShipsLogModel::createEntry(turn, 0, "", "");
    KVEShipsLogModel* libertineEntry = KVEShipsLogModel::createEntry(turn, 0, "", "");
    sg::SGArray* traits = gamedb::readShipCrewTraitsByAction(*db, kSpiceAction, ship->getId());
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* t = at<KVEGameCharacterTraitModel>(traits, i);
        if (t == nullptr) {
            continue;
        }
        // One trait is held per member, and it is looked up again when that member's own gain is
        // worked out. If two rows concern the same member, the later one read replaces the
        // earlier.
        leaveTrait[t->getGameCharacterId()] = t->getTraitId();
        KVEGameCharacterModel* holder = figure->getCrewMember(t->getGameCharacterId());
        const std::string name = holder != nullptr ? holder->getDisplayName() : std::string();
        switch (t->getTraitId()) {
        case 14:
            // Attribute 5 plus 30 is the chance in a hundred: with 20 in the attribute, a draw
            // from 0 to 49 succeeds. A holder who is not aboard counts as 0 and leaves 30.
            if (randomBelow(100) < (holder != nullptr ? holder->getAttribute(5) : 0) + 30) {
                bonus += 2;
                ++storytellers;
                storyEntry->setHeadline(formatText("%s's Trait: Storyteller", name.c_str()));
            }
            break;
        case 150:
            if (law < 5) {
                // The first Libertine brings 6 minus the law type and each further one brings 1.
                // At law type 2, three of them add 4, 1 and 1, which makes 6.
                bonus += libertines == 0 ? 6 - law : 1;
                ++libertines;
                libertineEntry->setHeadline(formatText("%s's Trait: Libertine", name.c_str()));
            }
            break;
        case 98:
            // The loss needs a roll under 25, a hall rated above 5 and a holder aboard, and it
            // takes 2 to 4 Morale. The die comes first in the condition, so it is rolled for this
            // trait whatever the rating; reordering the tests would change how many rolls are
            // used.
            if (rollDie(100) < 25 && e > 5 && holder != nullptr) {
                turns->lowerCrewSpirit(holder->getGameCharacterId(), 2 + randomBelow(3));
            }
            break;
        default: break;
        }
    }
    if (libertines > 0) {
        if (libertines > 1) {
            libertineEntry->setHeadline(formatText("Trait: Libertine x %d", libertines));
        }
        libertineEntry->setLogEntry(formatText("Lurid and wild adventures add extra +%d Morale", 2 * libertines));
        libertineEntry->setDetailText("Raucous celebrations in the low Trade Law world increase Morale.");
        libertineEntry->setEntryTypeId(kServiceTraitLog);
        addLogEntry(libertineEntry);
    }
    if (storytellers > 0) {
        if (storytellers > 1) {
            storyEntry->setHeadline(formatText("Trait: Storyteller x %d", storytellers));
        }
        tellStorytellerTale(storyEntry, storytellers);
        storyEntry->setEntryTypeId(kServiceTraitLog);
        addLogEntry(storyEntry);
    }
    // One ready talent of the hall may act.
    sg::SGArray* talents = gamedb::readShipTalentsRandomByAction(*db, turn, kSpiceAction, ship->getId());
    // The talents come in random order and the search ends at the first that takes effect. One
    // that fails its roll or finds nothing to tell is not marked as used, and the next is tried.
    for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
        auto* talent = at<KVETalentModel>(talents, i);
        if (talent == nullptr || talent->getId() == -1) {
            continue;
        }
        KVEGameCharacterModel* holder = figure->getCrewMember(talent->getGameCharacterId());
        bool acted = false;
        switch (talent->getResultType()) {
        case 1:
        case 8: {
            // Three tenths of the holder's charisma, cut to a whole number: 17 gives 5. It joins
            // the shared bonus and so reaches every member on leave, not just the holder.
            const int add = static_cast<int>((holder != nullptr ? holder->getAttCharisma() : 0) * 0.3f);
            bonus += add;
            addLogEntry(KVEShipsLogModel::createTalentEntry(
                turn, talent,
                formatText(talent->getResultType() == 8 ? "Performance adds +%d Morale bonus."
                                                    : "Boisterous attitude adds +%d Morale bonus.",
                       add),
                jobName(talent->getJobType())));
            free = talent->getResultType() == 8;
            acted = true;
            break;
        }
        case 3: {
            KVEGenericTableItem* rumor = learnRumor();
            // A row whose value 3 is -1 stands for no rumor. In that case acted stays false, so
            // the talent keeps its readiness and the loop moves on.
            if (rumor != nullptr && rumor->getValue3() != -1) {
                KVEShipsLogModel* entry = KVEShipsLogModel::createEntryFromModel(turn, rumor);
                entry->setCharacterId(talent->getGameCharacterId());
                entry->setIconName(talent->getButtonImageName());
                entry->setHeadline("Learned Rumor by Talent: " + talent->getTalentName());
                if (holder != nullptr) {
                    turns->giveCrewMemberExperience(holder->getGameCharacterId(), 12);
                }
                addLogEntry(entry);
                acted = true;
            }
            break;
        }
        case 4: {
            // A navigation talent uses the holder's skill plus 10, any other half of attribute 5.
            // The roll must come out below the odds, so a navigator with skill 25 needs less than
            // 35, and odds of 0 cannot succeed.
            const bool navigation = talent->getSkillType() == "SKILLS_NAVIGATION";
            const int odds = navigation ? (holder != nullptr ? holder->getSkillForTalent(talent) : 0) + 10
                                        : (holder != nullptr ? holder->getAttribute(5) : 0) / 2;
            // This break leaves the switch and not the loop. Since acted is still false, the
            // talent is not spent and the following one gets its turn.
            if (rollDie(100) >= odds) {
                break;
            }
            KVEGameContactModel* contact = makeIntroduction(rollDie(9), -1, false);
            if (contact == nullptr) {
                break;
            }
            KVEShipsLogModel* entry = KVEShipsLogModel::createTalentEntry(
                turn, talent,
                std::string("Learned of ") + factionShortName(contact->getFactionId()) + " " + contact->getTitle(),
                jobName(talent->getJobType()));
            entry->setDetailText(contactWhereabouts(contact));
            addLogEntry(entry);
            if (holder != nullptr) {
                turns->giveCrewMemberExperience(holder->getGameCharacterId(), 12);
            }
            // The second way to a free leave: talent type 609, when the introduction did not come
            // through navigation. It is reached only after a contact was found, so a failed
            // attempt does not waive the price.
            free = free || (!navigation && talent->getTalentType() == 609);
            acted = true;
            break;
        }
        default: break;
        }
        // Marks the talent as used and ends the search. It stands outside the switch so that its
        // break leaves the loop; inside a case it would only leave the switch and let a second
        // talent act.
        if (acted) {
            gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
            break;
        }
    }
    // A roughneck captain hears the docks.
    KVEGameCharacterModel* captain = figure->getCaptain();
    // The trait is tested before the die, so only a captain who has it uses up a roll. The rumor
    // comes from learnSystemRumor here, unlike the learnRumor of the talents and the Gossip trait.
    if (captain != nullptr && captain->hasTrait(187) && rollDie(100) < 10) {
        KVEGenericTableItem* rumor = learnSystemRumor();
        if (rumor != nullptr && rumor->getValue3() != -1) {
            KVEShipsLogModel* entry = KVEShipsLogModel::createEntryFromModel(turn, rumor);
            entry->setCharacterId(captain->getGameCharacterId());
            entry->setEntryTypeId(kServiceTraitLog);
            entry->setHeadline(formatText("%s's Roughneck Trait uncovered Rumor", captain->getDisplayName().c_str()));
            addLogEntry(entry);
        }
    }
    KVEGameZoneStateModel* state = getZoneState();
    int leaveCount = 0;
    sg::SGArray* list = record->getItems();
    for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
        auto* m = at<KVEGameCharacterModel>(list, i);
        if (m == nullptr) {
            continue;
        }
        // Begun anew for each member, so what one member's trait does to the gain does not carry
        // over to the next.
        int gain = zoneSpiceBaseGain(e) + bonus;
        switch (leaveTrait.count(m->getGameCharacterId()) ? leaveTrait[m->getGameCharacterId()] : 0) {
        case 1:
            if (rollDie(100) < m->getAttribute(5)) {
                KVEGenericTableItem* rumor = learnRumor();
                if (rumor != nullptr && rumor->getValue3() != -1) {
                    KVEShipsLogModel* entry = KVEShipsLogModel::createEntryFromModel(turn, rumor);
                    entry->setCharacterId(m->getGameCharacterId());
                    entry->setEntryTypeId(kServiceTraitLog);
                    entry->setHeadline(formatText("%s's Gossip Trait uncovered Rumor", m->getDisplayName().c_str()));
                    addLogEntry(entry);
                }
            }
            break;
        // Fractions are cut off: a gain of 9 becomes 11, from 11.25.
        case 3: gain = static_cast<int>(gain * 1.25f); break;
        case 34:
            if (rollDie(100) < m->getAttribute(5)) {
                if (KVEGameContactModel* contact = makeIntroduction(-1, zoneId, false)) {
                    KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(
                        turn, kServiceTraitLog,
                        std::string("Learned of ") + factionShortName(contact->getFactionId()) + " " +
                            contact->getTitle(),
                        formatText("%s's Trait: Earthbound Friends", m->getDisplayName().c_str()));
                    entry->setDetailText(contactWhereabouts(contact));
                    addLogEntry(entry);
                }
            }
            // The gain is halved whether or not the roll produced a contact: 9 becomes 4.
            gain /= 2;
            break;
        case 86: gain /= 2; break;
        case 105:
            if (rollDie(100) < 50) {
                // Based on the gain before the member's limit is applied below, so a Snob near the
                // limit still costs the others the full amount: a gain of 8 passes on a loss of 6.
                // The Snob's own gain is left as it is.
                const int loss = static_cast<int>(gain * 0.75f);
                turns->lowerSpiritOfCrewMembers(loss, 2);
                KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(
                    turn, kMoraleLossLog, formatText("Haughty airs cause %d Morale loss among crew", static_cast<int>(gain * 1.5f)),
                    formatText("%s's Trait: Snob", m->getDisplayName().c_str()));
                addLogEntry(entry);
            }
            break;
        default: break;
        }
        const int memberLimit = zoneSpiceMemberLine(e, m->getMaxSpirit());
        // The gain is cut to what fits under the member's limit. At a Morale of 70 with a limit of
        // 75, a gain of 12 becomes 5. Someone already above the limit gets a negative figure,
        // which the next test turns into no leave at all, so nobody is lowered by this.
        if (m->getSpirit() + gain > memberLimit) {
            gain = memberLimit - m->getSpirit();
        }
        // A member the leave cannot raise spends no spice.
        if (gain <= 0) {
            continue;
        }
        // One round is used for each member raised, in step with the number the quote served.
        // During the festival the hall's stock is left alone.
        if (zoneRumorType() != kSpiceFestival && state != nullptr) {
            state->setZoneSpice(state->getZoneSpice() - 1);
        }
        // Looks at Morale before the raise that follows, so the drift goes by the state in which
        // the member arrived.
        if (m->getSpirit() <= 35) {
            turns->driftCrewTrait(m, kSpiceAction, false);
        }
        turns->raiseCrewSpirit(m->getGameCharacterId(), gain, false);
        ++leaveCount;
        record->setValue2(4);
    }
    record->setAvailable(true);
    // Only now is the price dropped, after the talents and members are done. The record's cost is
    // what the log line below prints for a paid leave.
    if (free) {
        record->setCost(0);
    }
    const int discount = record->getValue6() + record->getValue7();
    const std::string text = free ? formatText("Free due to Blade Dancer, took %s", formatDuration(record->getValue2(), false))
                                  : paidLine(record->getCost(), discount, record->getValue2());
    // The leave is told as long as the line above says it took.
    std::string spent = formatDuration(record->getValue2(), true);
    if (!spent.empty()) {
        // The text is checked for being empty first, as there would be no first character to
        // change. The cast to unsigned char is needed because toupper is undefined for negative
        // char values.
        spent[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(spent[0])));
    }
    addLogEntry(KVEShipsLogModel::createEntry(
        turn, kPaidServiceLog, text, formatText("%s %s for %d crew", spent.c_str(), crewServicePlace().c_str(), leaveCount)));
}

// Names the place for the log lines of both spice leave and wages. It goes by the zone's plain
// spice rating and not the effective one used for prices and gains; with no zone it passes a
// rating of 0 and an empty name.
std::string KVZone::crewServicePlace()
{
    KVEMapZoneModel* zone = getMapZone();
    return zoneCrewServicePlace(zone != nullptr ? zone->getSpiceRating() : 0, zone != nullptr ? zone->getName() : "");
}

// ---- Wages ----

KVEZoneCrewResultModel* KVZone::wagesStatus()
{
    KVEZoneCrewResultModel* r = KVEZoneCrewResultModel::create();
    r->setServiceCode(zoneservice::kWages);
    r->setTitle("Pay Wages");
    r->setValue2(1);
    const int turn = currentTurn();
    CCGDataDb* data = getDataDb();
    const std::vector<KVEGameCharacterModel*> crew = crewMembers();
    for (KVEGameCharacterModel* m : crew) {
        // The mark is set again for each member whenever the status is built, so ticks the player
        // removed do not survive a new quote. The comparison is strict: a member last paid exactly
        // one pay period ago is not yet due.
        m->setPayDue(turn - m->getPayTurn() > kZonePayPeriod);
    }
    // The hall's pay roll: who is paid and in what order.
    const KVCrewServiceRoll roll = zoneWagesRoll(data, crew, turn);
    int cost = 0;
    // Every listed member goes into the record and every share into the total, while the count
    // shown comes from the roll's served figure.
    for (size_t i = 0; i < roll.listed.size(); ++i) {
        r->getItems()->addObject(roll.listed[i]);
        cost += roll.shares[i];
    }
    const int count = roll.served;
    r->setValue3(count);
    r->setAccessLevel(wagesAccess());
    const int rumor = zoneRumorType();
    const bool affordable = cost <= currentMoney();
    // Unrest and riots are tested before the cost, and the cost is not written in that case or
    // when nothing is owed. The access level is stored on the record but does not choose the
    // branch here.
    if (rumor == kCivilUnrest || rumor == kRiots) {
        r->setIcon("icon_landed_wages_notok.png");
        r->setStatusText("Spice Hall shut down.");
        r->setDetailText(rumor == kCivilUnrest ? "Civil unrest and rioting have shut down the Spice Hall."
                                               : "Anti-Coalition violence and riots have shut down the Spice Hall.");
    } else if (cost == 0) {
        r->setIcon("icon_landed_wages_ok.png");
        r->setStatusText("All crew wages paid.");
        r->setDetailText("All crew wages have been paid in full until the next pay period.");
    } else if (affordable) {
        r->setAvailable(true);
        r->setCost(cost);
        r->setIcon("icon_landed_wages.png");
        r->setStatusText("Pay " + std::to_string(count) + " crew their wages, in total " + money(cost) + ".");
        r->setDetailText("Crew expect to be paid on the regular, as often as once every 4 weeks.");
    } else {
        r->setCost(cost);
        r->setIcon("icon_landed_wages_notok.png");
        r->setStatusText(formatText("Cannot afford %s in wages.", money(cost).c_str()));
        r->setDetailText("Not enough credits to pay " + std::to_string(count) + " crew, in total " + money(cost) + ".");
    }
    if (r->getAvailable() && serviceOpen) {
        r->setIcon("icon_landed_wages_tab.png");
    }
    return r;
}

// Pays the ticked members in random order while the purse lasts, lowers the Morale of those left
// unticked, and promotes whoever has the experience for another level. The amount paid out goes
// back in the record's cost and may be less than the quote if some were unticked or could not be
// covered.
void KVZone::wagesAction(KVEZoneCrewResultModel* record)
{
    KVTurnProcessor* turns = turnProcessor();
    KVMapShipSprite* figure = shipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    CCGDataDb* data = getDataDb();
    if (record == nullptr || turns == nullptr || ship == nullptr || data == nullptr) {
        return;
    }
    CCGGameDb* db = getGameDb();
    const int turn = currentTurn();
    // Pay traits: the raise and spirit value of each member.
    std::map<int, int> raise;
    std::map<int, int> spiritValue;
    sg::SGArray* traits = gamedb::readShipCrewTraitsByAction(*db, kPayAction, ship->getId());
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* t = at<KVEGameCharacterTraitModel>(traits, i);
        if (t == nullptr) {
            continue;
        }
        const int id = t->getGameCharacterId();
        // The raise value is used later, when a member levels up, to work out the new pay rate.
        // The spirit value acts on this payday: -1 triples the loss of an unpaid member, 1 adds to
        // a paid member's gain, and -2 can reduce the gain for crew type 3.
        switch (t->getTraitId()) {
        case 4: raise[id] = 2; break;
        case 7: raise[id] = 2; spiritValue[id] = -1; break;
        case 13: raise[id] = 0; break;
        case 89: raise[id] = 3; spiritValue[id] = 1; break;
        case 110: raise[id] = 2; spiritValue[id] = -2; break;
        default: break;
        }
    }
    // Set after the traits have been read, so it overrides whatever a trait gave character 1. The
    // value -3 also keeps a changed pay rate from being saved in the level-up step: the loaded
    // member gets it, the database does not.
    raise[1] = -3;
    KVEMapZoneModel* zone = getMapZone();
    // The inner maximum keeps the range of the draw at 1 or more for a zone rated 0. The gain on
    // the next line comes out as 5 when the draw is 0 and as 6 for anything higher.
    const int r0 = randomBelow(std::max(zone != nullptr ? zone->getEconRating() : 1, 1));
    int gainA = std::min(r0 + 5, 6);
    // The morale a due crew member left unticked on the Pay Wages screen
    // loses, by the zone's population; a member the purse cannot cover
    // simply stays due without it.
    int unpaidLoss = std::max(16 - randomBelow(std::max(zone != nullptr ? zone->getPopulationRating() : 1, 1)), 10);
    KVEGameCharacterModel* captain = figure->getCaptain();
    // The captain's charisma is the chance in a hundred of learning one crew trait on this payday.
    // If it succeeds, the talents of result type 2 below are not rolled for.
    bool learn = randomBelow(100) < (captain != nullptr ? captain->getAttCharisma() : 0);
    sg::SGArray* talents = gamedb::readShipTalentsRandomByAction(*db, turn, kPayAction, ship->getId());
    for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
        auto* talent = at<KVETalentModel>(talents, i);
        if (talent == nullptr || talent->getId() == -1) {
            continue;
        }
        if (talent->getResultType() == 1) {
            const int add = 2 + randomBelow(3);
            // The talent adds 2 to 4 to the gain of every member paid. The loss of an unpaid
            // member begins between 10 and 16, so taking 5 off with a floor of 5 leaves between 5
            // and 11. The search ends here, so only one talent serves a payday.
            gainA += add;
            unpaidLoss = std::max(unpaidLoss - 5, 5);
            addLogEntry(KVEShipsLogModel::createTalentEntry(turn, talent,
                                                            formatText("Extra +%d Morale bonus while paying salaries.", add),
                                                            jobName(talent->getJobType())));
            gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
            break;
        }
        if (talent->getResultType() == 2 && !learn) {
            KVEGameCharacterModel* owner = figure->getCrewMember(talent->getGameCharacterId());
            // Success only notes the talent on the record and sets the flag. It is marked as used
            // further down, at the moment a trait is in fact learned, so a payday with nothing
            // left to discover does not spend it.
            if (rollDie(100) < (owner != nullptr ? owner->getSkillForTalent(talent) : 0) + 20) {
                record->setTalent(talent);
                learn = true;
                break;
            }
        }
    }
    // Paid in the order of the engine's picks; the rules' generator is not
    // stepped for them.
    sg::SGArray* queue = sg::SGArray::create();
    sg::SGArray* list = record->getItems();
    for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
        if (auto* m = at<KVEGameCharacterModel>(list, i)) {
            queue->addObject(m);
        }
    }
    const int credits = currentMoney();
    int paid = 0;
    int paidCount = 0;
    int levelUps = 0;
    int unpaidCount = 0;
    while (queue->count() > 0) {
        auto* m = static_cast<KVEGameCharacterModel*>(queue->randomObject());
        // Held across the removal, since the array's reference could be the last one and the
        // member would be freed while still in use. The autorelease afterwards gives the hold back
        // without ending it at once.
        m->retain();
        queue->removeObject(m);
        m->autorelease();
        const int elapsed = turn - m->getPayTurn();
        // A member who is not owed a wage is passed over without gain or loss. This also guards
        // against paying twice: once paid, the member's pay turn is this turn and the elapsed time
        // is 0.
        if (elapsed <= kZonePayPeriod) {
            continue;
        }
        if (!m->getPayDue()) {
            // Owed and left unticked: the member resents it.
            const int id = m->getGameCharacterId();
            turns->driftCrewTrait(m, kPayAction, false);
            const int sv = spiritValue.count(id) ? spiritValue[id] : 0;
            // A spirit value of -1 makes the loss three times as large, so 12 becomes 36. The pay
            // turn is not touched, so the debt goes on growing and the member is due again next
            // time.
            turns->lowerCrewSpirit(id, sv == -1 ? 3 * unpaidLoss : unpaidLoss);
            ++unpaidCount;
            continue;
        }
        const int wage = zoneWageDue(m->getPayRate(), elapsed);
        // Wages already promised in this payday count against the purse; a
        // purse holding exactly the wage still pays it.
        if (credits - paid < wage) {
            // Goes on to the next member instead of ending the payday, as a smaller wage may still
            // fit: with 50 left, a wage of 80 is passed over and a later one of 40 is paid.
            continue;
        }
        // Two ids are in use for a member. This one serves Morale, level, traits and jobs, while
        // the pay turn and pay rate are saved by getId; mixing them up would write to another row.
        const int id = m->getGameCharacterId();
        int gain = gainA;
        const int sv = spiritValue.count(id) ? spiritValue[id] : 0;
        // For this pairing 0 to 9 is taken off the common gain, so the result can fall below zero:
        // 6 less 9 is -3. A spirit value of 1 adds 0 to 4 instead, and any other member gets the
        // common gain.
        if (sv == -2 && m->getCrewTypeId() == 3) {
            gain = gainA - randomBelow(10);
        } else if (sv == 1) {
            gain = gainA + randomBelow(5);
        }
        // Recorded in the loaded member and in the database. The new pay turn is what stops the
        // next status from listing the same wage again.
        m->setPayTurn(turn);
        m->setPayDue(false);
        gamedb::updateCharacterPayTurn(*db, m->getId(), turn);
        turns->raiseCrewSpirit(id, gain, false);
        paid += wage;
        ++paidCount;
        // The chance stays open from one paid member to the next until somebody has a trait not
        // yet known; that trait is revealed and the flag is cleared, so at most one is learned per
        // payday.
        if (learn) {
            sg::SGArray* own = m->getTraits();
            for (unsigned t = 0; own != nullptr && t < own->count(); ++t) {
                auto* trait = at<KVEGameCharacterTraitModel>(own, t);
                if (trait == nullptr || trait->getId() == -1 || trait->getCharacterKnows() != 0) {
                    continue;
                }
                trait->setCharacterKnows(1);
                gamedb::updateGameCharacterTrait(*db, trait);
                learn = false;
                const std::string text = "Learned " + m->getDisplayName() + " has " + trait->getTraitName() + " Trait";
                // A talent on the record means the discovery came through it, so it is spent now
                // and named in the log. Otherwise the captain's charisma gets the credit, with the
                // entry's kind chosen by whether the trait's score is negative.
                if (KVETalentModel* talent = realTalent(record->getTalent())) {
                    gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
                    addLogEntry(KVEShipsLogModel::createTalentEntry(turn, talent, text, jobName(talent->getJobType())));
                } else {
                    addLogEntry(KVEShipsLogModel::createEntry(turn, trait->getTraitScore() < 0 ? kMoraleLossLog : kServiceTraitLog,
                                                              text, "Capt's Charisma"));
                }
                // The member's list is replaced by a fresh reading, so the loop has to end here:
                // own still points at the list from before.
                m->setTraits(gamedb::readGameCharacterTraits(*db, id));
                break;
            }
        }
        // The level is looked up from experience and crew type. A missing row leaves this member
        // without a level-up, but the wage and the Morale above have already been settled and
        // stand.
        KVECharacterLevelModel* reach = data->readCharacterLevelByXp(m->getExperience(), m->getCrewTypeId());
        if (reach == nullptr || reach->getId() == -1) {
            sg::SGLog("No level row of type %d reaches %d experience: %s is paid without a level-up",
                      m->getCrewTypeId(), m->getExperience(), m->getDisplayName().c_str());
            continue;
        }
        const int level = reach->getLevel();
        // Any difference counts as a single level-up. A member going from 4 to 6 is written
        // straight to 6, with one raise and one round of skill rolls.
        if (level == m->getLevel()) {
            continue;
        }
        turns->driftCrewTrait(m, kPayAction, true);
        if (zoneLevelIsMilestone(level)) {
            KVECaptainsLogModel* log = KVECaptainsLogModel::create();
            log->setGameTurn(turn);
            log->setEntryTypeId(8);
            KVERegionModel* region = regionMap != nullptr ? regionMap->getRegion() : nullptr;
            log->setRegionId(region != nullptr ? region->getId() : 0);
            std::string text;
            text = formatText("%s %s has reached level %d as a %s while in %s.",
                              zoneCrewTypeWord(m->getCrewTypeId()), m->getDisplayName().c_str(), level,
                              jobName(m->getJobType()).c_str(), zone != nullptr ? zone->getName().c_str() : "");
            log->setLogEntry(text);
            gamedb::insertCaptainsLog(*db, log);
        }
        ++levelUps;
        m->setLevel(level);
        gamedb::updateCharacterLevel(*db, id, level);
        m->setLevelInfo(reach);
        // Replaced together with the current level's row, so that whoever reads the progress
        // towards the next level does not compare against the old one.
        m->setNextLevelInfo(data->readCharacterLevel(level + 1, m->getCrewTypeId()));
        const int rv = raise.count(id) ? raise[id] : 0;
        // The random number is drawn only if the rules say this raise value needs one; in the
        // other cases 0 is passed and the generator is not stepped.
        const int rate = zoneRaisedPayRate(rv, m->getPayRate(), zoneRaiseRolls(rv) ? randomBelow(100) : 0);
        if (rate != m->getPayRate()) {
            if (rv != -3) {
                gamedb::updateCharacterPayRate(*db, m->getId(), rate);
            }
            m->setPayRate(rate);
        }
        bool skillRose = false;
        sg::SGArray* own = m->getTraits();
        for (unsigned t = 0; own != nullptr && t < own->count(); ++t) {
            auto* trait = at<KVEGameCharacterTraitModel>(own, t);
            // Each trait gets its own roll and goes on only with a result under 20. One level-up
            // can therefore raise several skills, or none.
            if (trait == nullptr || rollDie(100) >= 20) {
                continue;
            }
            const KVSkillBonus b = zoneLevelUpSkillBonus(trait->getActionType());
            // Skill 0 means the trait's action type has no skill attached. The cap is compared
            // with the member's own column, so what a job adds neither blocks the gain nor gets
            // saved along with it.
            if (b.skill == 0 || ownSkill(m, b.skill) >= b.cap) {
                continue;
            }
            m->setOwnSkill(b.skill, ownSkill(m, b.skill) + 1);
            skillRose = true;
            char text[256];
            std::snprintf(text, sizeof text, "%s gained +1 %s Skill Bonus", m->getDisplayName().c_str(), b.name);
            addLogEntry(KVEShipsLogModel::createTraitEntry(turn, trait, kLevelLog, text));
        }
        // The skills are written once after all traits have been tried, and not at all if none
        // rose.
        if (skillRose) {
            gamedb::updateGameCharacterSkills(*db, m);
        }
        if (m->getCrewTypeId() == 1) {
            if (KVECoreDataModel* game = getActiveGame()) {
                // The score board takes the level once the wages' step
                // stands, the captains' list once the save has committed it:
                // undone, or given up before the commit, the list has not
                // heard of it.
                const int score = 100 * turn + 10 * m->getExperience();
                // Copied into locals because the callbacks below run later, after this pass of the
                // loop is over; they capture level, score and difficulty by value. The score is
                // 100 per turn plus 10 per experience point: turn 50 with 300 experience gives
                // 8000.
                const int difficulty = game->getDifficult();
                profilemirror::recordOnceCommitted(
                    db->getDb(), getCoreDb(),
                    {"profile_captain_level",
                     [game, level](KV2CoreDb& profile) {
                         game->setLevel(level);
                         profile.updateCoreData(game);
                     },
                     [](const std::string& reason) {
                         return "The captain's new level could not be recorded in the profile: " + reason +
                                ". The list of saved captains reads it from the game's save.";
                     },
                     {},
                     game});
                // A score is uploaded only for difficulties 1 to 7; outside that range the profile
                // still takes the new level and no score is sent.
                if (difficulty >= 1 && difficulty <= 7) {
                    KVESaveRollbackWatch::whenStepStands(
                        *db->getDb(), [difficulty, score] { uploadAchievementScore(difficulty, score); });
                }
            }
        }
        if (m->getCrewTypeId() == 3) {
            // The job levels this level allows, less those the member already has. With 5 allowed
            // and 3 held, 2 are added to the job that readGameJob returns. Zero or less changes
            // nothing, so no job is ever lowered here.
            const int free = reach->getJob() - gamedb::sumGameCharacterJobLevels(*db, id);
            if (free > 0) {
                KVEGameJobModel* job = gamedb::readGameJob(*db, id);
                if (job != nullptr && job->getId() != -1) {
                    job->setJobLevel(job->getJobLevel() + free);
                    gamedb::updateGameJob(*db, job);
                }
            }
        }
        // Read after the job has been saved, because the sum taken above for the free levels is
        // out of date once they have been handed out.
        m->setTalentCount(gamedb::countGameCharacterTalents(*db, id));
        m->setJobLevelTotal(gamedb::sumGameCharacterJobLevels(*db, id));
    }
    record->setCost(paid);
    record->setAvailable(true);
    const std::string text = formatText("Issued wages to %d crew %s", paidCount, crewServicePlace().c_str());
    const std::string unpaid =
        unpaidCount > 0 ? formatText("%d crew were left unpaid and are displeased ", unpaidCount) : std::string();
    // One entry covers the whole payday. A level-up changes its kind and adds a sound and the
    // number promoted; the wages and any unpaid members are reported either way.
    if (levelUps > 0) {
        playSoundEffect(18, false);
        addLogEntry(KVEShipsLogModel::createEntry(turn, kLevelLog, text,
                                                  unpaid + "Paid " + money(paid) + ", leveled " +
                                                      std::to_string(levelUps) + " crew"));
    } else {
        addLogEntry(KVEShipsLogModel::createEntry(turn, kPaidServiceLog, text, unpaid + "Paid " + money(paid)));
    }
}

// ---- Recruiting ----

KVEZoneCrewResultModel* KVZone::recruitStatus()
{
    KVEZoneCrewResultModel* r = KVEZoneCrewResultModel::create();
    r->setServiceCode(zoneservice::kRecruit);
    r->setAccessLevel(recruitAccess());
    // The record starts out available and the branches that refuse take it back, the reverse of
    // the repair and doctor rows. Full barracks do not withdraw it, so the row can still be opened
    // then.
    r->setAvailable(true);
    const int status = r->getAccessLevel();
    KVMapShipSprite* figure = shipFigure();
    const int places = figure != nullptr ? figure->getCappedValueA() : 0;
    const int aboard = figure != nullptr ? figure->getCrewCount() : 0;
    // Places less crew aboard: 12 places and 9 aboard leave 3. The figure can be zero or lower,
    // which is why room is tested as more than zero. With no ship figure both are 0 and there is
    // no room.
    const int bunks = places - aboard;
    KVEGameZoneStateModel* state = getZoneState();
    const int recruits = state != nullptr ? state->getZoneRecruits() : 0;
    const bool room = bunks > 0;
    const bool ready = room && recruits > 0;
    const int rumor = zoneRumorType();
    KVEMapZoneModel* zone = getMapZone();
    // Access is tested before the rumors here, so a zone without a hall, or with a hostile
    // faction, gives that reason even during unrest.
    if (status == zoneaccess::kNoFacility) {
        r->setIcon("icon_landed_recruit_disabled.png");
        r->setAvailable(false);
        r->setStatusText(room ? "No recruits to fill empty bunks." : "No recruits here.");
        r->setDetailText("The starport is too small and dingy for this holding to be a gathering place for recruits "
                         "(Requires Starport 3+).");
    } else if (status == zoneaccess::kDenied) {
        r->setIcon("icon_landed_recruit_denied.png");
        r->setAvailable(false);
        r->setStatusText("Recruit denied.");
        r->setDetailText(formatText("Hostile faction officials are denying access to this service as our Rep is below %d.",
                                -30));
    } else if (rumor == kCivilUnrest || rumor == kRiots) {
        r->setAvailable(false);
        r->setIcon("icon_landed_recruit_notok.png");
        r->setStatusText("Spice Hall shut down.");
        r->setDetailText(rumor == kCivilUnrest ? "Civil unrest and rioting have shut down the Spice Hall."
                                               : "Anti-Coalition violence and riots have shut down the Spice Hall.");
    } else if (status == zoneaccess::kOpen || status == zoneaccess::kNeeded) {
        // Faction 10 is refused before bunks and recruits are looked at, so the Templars' answer
        // is the same whether or not there is room aboard.
        if (zone != nullptr && zone->getFactionId() == 10) {
            r->setIcon("icon_landed_recruit_notok.png");
            r->setStatusText("Templars do not join Velmorrans.");
            r->setDetailText("Templar Knights are loyalists to their order and do not join Velmorrans crew.");
            r->setAvailable(false);
        } else if (ready) {
            r->setIcon("icon_landed_recruit.png");
            r->setStatusText(formatText("We need %d crew.", bunks));
            r->setDetailText(formatText("We have %d empty crew bunks and there are %d likely crew hanging in the hall.",
                                    bunks, recruits));
        } else if (room) {
            r->setIcon("icon_landed_recruit_notok.png");
            r->setAvailable(false);
            r->setStatusText(formatText("No recruits to fill %d empty bunks.", bunks));
            r->setDetailText(formatText("We have %d empty crew bunks but there are no promising recruits to be found.", bunks));
        } else {
            r->setIcon("icon_landed_recruit_ok.png");
            r->setStatusText("Ship barracks full.");
            r->setDetailText("All bunks in our crew barracks are currently full.");
        }
    }
    // The number of recruits is shown even when access is denied or the hall is shut by a rumor;
    // only a missing facility hides it.
    if (status == zoneaccess::kNoFacility) {
        r->setTitle("Recruit");
        r->setValue5(0);
    } else {
        r->setTitle(formatText("Recruit (%d)", recruits));
        r->setValue5(recruits);
    }
    if (r->getAvailable() && serviceOpen) {
        r->setIcon("icon_landed_recruit_tab.png");
    }
    return r;
}

// ---- Starport rows ----

namespace {

// Fills the common part of a starport row. Closed takes precedence over open, and with neither set
// the row is left as it was, still unavailable unless the caller had changed that.
void starportRow(KVEZoneShipResultModel* r, bool closed, bool open, const char* icon, const char* text)
{
    if (closed) {
        r->setIcon("icon_landed_drydock_disabled.png");
        r->setDetailText("All starport services are unavailable.");
    } else if (open) {
        r->setAvailable(true);
        r->setIcon(icon);
        r->setDetailText(text);
    }
}

// A format string with one number, the reputation below which the service is refused. Each caller
// passes its own limit: -10 for upgrades, 0 for new ships and dry dock. The limit is only text
// here; access itself is decided by the methods that supply the access level.
const char* kDenialText = "Hostile faction officials are denying access to this service as our Rep is below %d.";

}  // namespace

KVEZoneShipResultModel* KVZone::upgradeShipStatus()
{
    KVEZoneShipResultModel* r = KVEZoneShipResultModel::create();
    r->setServiceCode(zoneservice::kUpgradeShip);
    r->setTitle("Upgrade Ship Components");
    r->setAccessLevel(upgradeAccess());
    switch (r->getAccessLevel()) {
    case zoneaccess::kDenied:
        r->setIcon("icon_landed_upgradeship_denied.png");
        r->setDetailText(formatText(kDenialText, -10));
        break;
    case zoneaccess::kNoFacility:
        r->setIcon("icon_landed_upgradeship_disabled.png");
        r->setDetailText("Without expert mechanics and immense equipment, there will be no retrofits here (Requires "
                         "Starport 6+).");
        break;
    case zoneaccess::kOpen:
    case zoneaccess::kNeeded:
        // The closed flag settles the outcome: if the starport is shut the helper writes the
        // shared refusal and the retrofit text is not used.
        starportRow(r, isStarportClosed(), true, "icon_landed_upgradeship.png",
                    "Starport mechanics are ready to retrofit new components into our ship's super structure.");
        break;
    default: break;
    }
    if (r->getAvailable() && serviceOpen) {
        r->setIcon("icon_landed_upgradeship_tab.png");
    }
    return r;
}

KVEZoneShipResultModel* KVZone::newShipStatus()
{
    KVEZoneShipResultModel* r = KVEZoneShipResultModel::create();
    r->setServiceCode(zoneservice::kNewShip);
    r->setTitle("Purchase New Ship");
    r->setAccessLevel(newShipAccess());
    KVEMapZoneModel* zone = getMapZone();
    switch (r->getAccessLevel()) {
    case zoneaccess::kRankRequired:
        r->setIcon("icon_landed_newship_rank.png");
        r->setDetailText("Buying a new ship requires a Military Rank with this faction, which we can get from Contacts.");
        break;
    case zoneaccess::kDenied:
        r->setIcon("icon_landed_newship_denied.png");
        r->setDetailText(formatText(kDenialText, 0));
        break;
    case zoneaccess::kNoFacility:
        r->setIcon("icon_landed_newship_disabled.png");
        // Faction 0 gets its own wording with a higher starport requirement, 9 against 7. This
        // only chooses the sentence, so it has to be kept in step with what newShipAccess demands.
        r->setDetailText(zone != nullptr && zone->getFactionId() == 0
                             ? "This indie zone lacks the equipment and work teams required to construct new hulls "
                               "(Requires Starport 9+)."
                             : "Lacking the required infrastructure and expert architects, they cannot lay new hulls "
                               "here (Requires Starport 7+).");
        break;
    case zoneaccess::kOpen:
    case zoneaccess::kNeeded:
        starportRow(r, isStarportClosed(), true, "icon_landed_newship.png",
                    "The shipyards are producing new hulls for purchase. Any purchased ship will go into dry dock for "
                    "upgrade.");
        break;
    default: break;
    }
    if (r->getAvailable() && serviceOpen) {
        r->setIcon("icon_landed_newship_tab.png");
    }
    return r;
}

KVEZoneShipResultModel* KVZone::dryDockStatus()
{
    KVEZoneShipResultModel* r = KVEZoneShipResultModel::create();
    r->setServiceCode(zoneservice::kDryDock);
    r->setTitle("Dry Docked Ships");
    r->setAccessLevel(dryDockAccess());
    // Counts the ships docked in this zone, not in the whole game. It is read before access is
    // looked at but used only in the open case.
    const int docked = gamedb::countGameShip(*getGameDb(), zoneId);
    switch (r->getAccessLevel()) {
    case zoneaccess::kRankRequired:
        r->setIcon("icon_landed_drydock_rank.png");
        r->setDetailText(
            "Putting a ship in dry dock requires a Military Rank with this faction, which we can get from Contacts.");
        break;
    case zoneaccess::kDenied:
        r->setIcon("icon_landed_drydock_denied.png");
        r->setDetailText(formatText(kDenialText, 0));
        break;
    case zoneaccess::kNoFacility:
        r->setIcon("icon_landed_drydock_disabled.png");
        r->setDetailText("Without expert mechanics and immense equipment, there will be no retrofits here (Requires "
                         "Starport 6+).");
        break;
    case zoneaccess::kOpen:
    case zoneaccess::kNeeded:
        // A shut starport is reported before an empty dock. The icon and text passed here are
        // empty because the helper does not use them when closed is set.
        if (isStarportClosed()) {
            starportRow(r, true, false, "", "");
        } else if (docked == 0) {
            r->setIcon("icon_landed_drydock_disabled.png");
            r->setDetailText("We currently have no ships in dry dock storage.");
        } else {
            // The text for several ships is a temporary string. Its characters last until this
            // whole call has finished, which covers the helper's use of the pointer, so the
            // pointer must not be kept beyond it.
            starportRow(r, false, true, "icon_landed_drydock.png",
                        docked == 1 ? "We have 1 ship waiting for us in dry dock."
                                    : formatText("We have %d ships waiting for us in dry dock.", docked).c_str());
        }
        break;
    default: break;
    }
    // Returned without the tab icon step of the other rows, so an available dry dock keeps its
    // ordinary icon while a service is open.
    return r;
}
