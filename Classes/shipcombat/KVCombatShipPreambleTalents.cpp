// The crew's encounter talents: a short jump that opens the fight closer, a
// scan of the other hold, disengaging, a forged signature, extortion and
// dumped cargo.
#include <algorithm>
#include <cstdio>

#include "base/SGArray.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVEncounterRules.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/Talents.h"
#include "host/KVRegionMap.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "rules/KVKindIcons.h"
#include "rules/KVTextFormat.h"
#include "shipcombat/KVCombatShipPreamble.h"
#include "state/KVMapShipSprite.h"

namespace {

// The component type that hyperwarpApproach looks for among the compartments when it puts the
// jump's strain on the ship.
constexpr int kTalentHyperwarpComponent = 9;
// Compared with a talent's action type, not with the result type that onTalentCommandChosen
// switches on.
constexpr int kTalentSpyProtocol = 118;

// Arguments go by value into a printf-style format, so the callers here pass numbers and c_str()
// pointers rather than std::string objects.
template <typename... Args>
std::string talentText(const char* format, Args... args)
{
    return formatText(format, args...);
}

// Prefers the id of the loaded game ship and falls back on the sprite's own ship id. Extortion and
// dumping both use it, so cargo is counted, added and read under the same id. The sprite itself
// must not be null.
int ownShipIdOf(KVMapShipSprite* own)
{
    return own->getGameShip() != nullptr ? own->getGameShip()->getId() : own->getShipId();
}

}  // namespace

// Runs one talent under a savepoint, so its database writes and its cooldown stand or fall
// together. The handlers queue result lines and change the pending combat; this method alone
// decides whether to leave the encounter or rebuild the commands. The talent must not be null,
// while the index may be out of range.
void KVCombatShipPreamble::onTalentCommandChosen(int index, KVETalentModel* talent)
{
    // Input goes off before anything is written, so a second talent can't be chosen while this one
    // is being resolved.
    setInputEnabled(false);
    // The negative test comes before the cast, since -1 as unsigned would be a huge index. A bad
    // index or a row of another type gives null, and the picture then comes from the talent.
    auto* row = index >= 0 && static_cast<unsigned>(index) < rows->count()
                    ? dynamic_cast<KVEGenericTableItem*>(rows->objectAtIndex(static_cast<unsigned>(index)))
                    : nullptr;
    const std::string image = row != nullptr ? row->getIcon() : talent->getPngPath();
    // The result lines live in memory, where the savepoint can't undo them. This count marks where
    // the talent's own lines begin, so a failed use can be trimmed back to it.
    const int results = static_cast<int>(encounterResults->count());
    // Whether the talent's use ends the encounter, and whether it goes on
    // its cooldown.
    bool closes = false;
    // Starts true, so a result type without a case of its own still takes the cooldown. Cases 14,
    // 16 and 17 overwrite it.
    bool cooldown = true;
    const bool done = underSavepoint("encounter_talent", [&]() {
        switch (talent->getResultType()) {
        case 1:
            hyperwarpApproach(talent);
            closes = true;
            break;
        case 8: scanCargo(talent, image); break;
        case 14:
            disengage(talent);
            closes = true;
            cooldown = false;  // disengaging writes its own cooldown, or none
            break;
        case 15: forgeSignature(talent, image); break;
        case 16: cooldown = extort(talent, image); break;
        case 17:
            closes = dumpCargo();
            cooldown = closes;
            break;
        default: break;
        }
        // The cooldown goes with the use, before the commit.
        if (cooldown) {
            gamedb::updateGameTalentUsedTurn(*getGameDb(), currentTurn(), talent->getGameTalentId());
        }
    });
    if (!done) {
        // The lines of a use that was undone go too.
        while (static_cast<int>(encounterResults->count()) > results) {
            encounterResults->removeLastObject();
        }
        return;
    }
    // The commit comes before the screen is left, so the pending combat written by a closing
    // talent is stored by the time the router takes over.
    commit();
    if (closes) {
        popToRouter();
        return;
    }
    // A dump that worked has set closes and returned above, so type 17 gets here just when
    // dumpCargo found nothing to throw out.
    if (talent->getResultType() == 17) {
        showNotice("No cargo to dump.");
    }
    buildCommands();
    setInputEnabled(true);
}

// Opens the fight at range 3 or 4, paid for with component damage and a quarter of a jump's fuel.
// The player's game ship and the pending combat must exist, as both are used without a check.
void KVCombatShipPreamble::hyperwarpApproach(KVETalentModel* /*talent*/)
{
    KVMapShipSprite* own = playerShip();
    CCGGameDb* db = getGameDb();
    KVEGameCombatPendingModel* combat = pending();
    // Drawn before the search, so the generator is stepped even when no compartment matches. A
    // draw of 4 gives 10 points of strain.
    const int strain = randomBelow(10) + 6;
    sg::SGArray* compartments = own->getCompartments();
    for (unsigned i = 0; compartments != nullptr && i < compartments->count(); ++i) {
        auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
        if (c == nullptr) {
            break;
        }
        // The first matching compartment takes all the strain and ends the loop. Damage stops at
        // 100: one at 95 with a strain of 10 is stored as 100, not 105.
        if (c->getComponentType() == kTalentHyperwarpComponent) {
            c->setComponentDamage(std::min(c->getComponentDamage() + strain, 100));
            gamedb::updateShipDeckCompartmentDamage(*db, c->getId(), c->getComponentDamage());
            break;
        }
    }
    KVEGameShipModel* ship = own->getGameShip();
    KVEShipComponentModel* summary = own->getShipSummary();
    // A quarter of the jump cost, cut to a whole number: a cost of 30 gives 7. A ship with just 5
    // fuel pays 5, so a low tank doesn't block the approach.
    int cost = static_cast<int>(static_cast<float>(summary != nullptr ? summary->getJumpCost() : 0) * 0.25f);
    cost = std::min(cost, ship->getFuel());
    ship->setFuel(std::max(ship->getFuel() - cost, 0));
    gamedb::updateGameShipCombat(*db, ship);
    combat->setHostilityIndex(disposition());
    KVEShipEngineModel* theirs = enemyShipSprite->getEngine();
    KVEShipEngineModel* ours = own->getEngine();
    // A missing engine counts as agility 0. With the greater agility, a draw of 5 or less opens at
    // range 3 and a higher one at 4. On a tie or a disadvantage the range is 4 and nothing is
    // drawn.
    if ((theirs != nullptr ? theirs->getShipAgile() : 0) < (ours != nullptr ? ours->getShipAgile() : 0)) {
        combat->setCombatRange(randomBelow(10) + 1 <= 6 ? 3 : 4);
    } else {
        combat->setCombatRange(4);
    }
    // State 0 marks this as an encounter that goes on, where disengage and dumpCargo write 3 to
    // leave it.
    combat->setCombatState(0);
    writePending();
}

// Sums the other ship's hold into three groups and reports them as one result line. Nothing is
// written, and an empty or unread hold reports three zeros.
void KVCombatShipPreamble::scanCargo(KVETalentModel* /*talent*/, const std::string& image)
{
    int raw = 0;
    int made = 0;
    int rare = 0;
    sg::SGArray* cargo = gamedb::readShipCargos(*getGameDb(), enemyShipSprite->getShipId());
    for (unsigned i = 0; cargo != nullptr && i < cargo->count(); ++i) {
        auto* row = static_cast<KVEShipCargoModel*>(cargo->objectAtIndex(i));
        // The bounds are inclusive: types up to 17 count as raw, 18 to 50 as made and 51 upwards
        // as rare. The conditional yields a reference to one of the three sums, which then takes
        // the count.
        const int type = row->getCargoTypeId();
        (type <= 17 ? raw : type <= 50 ? made : rare) += row->getCargoCount();
    }
    addResult("Corsair's Scan", cargoScanText(raw, made, rare), image, kScanLine, 0);
}

// Ends the encounter in one of three ways, chosen by the talent's skill. Navigation lowers the
// index by 2 and takes the cooldown, negotiation leaves both alone, and other skills lower it by 1
// and take the cooldown. The caller must not add a cooldown of its own.
void KVCombatShipPreamble::disengage(KVETalentModel* talent)
{
    KVEGameCombatPendingModel* combat = pending();
    combat->setCombatState(3);
    const std::string skill = talent->getSkillType();
    if (skill == "SKILLS_NAVIGATION" || skill == "SKILLS_NEGOTIATE") {
        combat->setResTypeId(4);
        combat->setResAltTypeId(talent->getTalentType());
        if (skill == "SKILLS_NAVIGATION") {
            combat->setHostilityIndex(clampDisposition(combat->getHostilityIndex() - 2));
            gamedb::updateGameTalentUsedTurn(*getGameDb(), currentTurn(), talent->getGameTalentId());
        }
    } else {
        // The codes are worked out from the index as it stood in the encounter, so this has to
        // come before the index is lowered below.
        const KVLeaveCodes codes = escapeCodes(combat->getHostilityIndex());
        combat->setResTypeId(codes.resTypeId);
        combat->setResAltTypeId(codes.resAltTypeId);
        combat->setHostilityIndex(clampDisposition(combat->getHostilityIndex() - 1));
        gamedb::updateGameTalentUsedTurn(*getGameDb(), currentTurn(), talent->getGameTalentId());
    }
    writePending();
}

// Raises the hostility index, which the texts report as reduced hostility: a higher index is a
// friendlier one. The encounter stays open afterwards.
void KVCombatShipPreamble::forgeSignature(KVETalentModel* talent, const std::string& image)
{
    KVEGameCombatPendingModel* combat = pending();
    const int ai = combat->getAiType();
    const bool protocol = talent->getActionType() == kTalentSpyProtocol;
    // A spy is harder to fool, so an ordinary signature gains 1 against one; the protocol talent
    // gains 2 there, as does either talent against other types.
    const int amount = ai == kEncounterSpy && !protocol ? 1 : 2;
    combat->setHostilityIndex(clampDisposition(combat->getHostilityIndex() + amount));
    writePending();
    KVEGameCharacterModel* member = playerShip()->getCrewMember(talent->getGameCharacterId());
    const std::string name = member != nullptr ? member->getDisplayName() : std::string();
    // The profession is looked up just for types 1 to 51, which keeps other values away from
    // professionName. The crew member's name may be empty if that member is no longer found.
    const std::string text =
        protocol ? talentText("%s's Talent's subtle interchange of protocols creates a truce between two covert "
                              "operators, reducing their base Hostility by %d.",
                              name.c_str(), amount)
                 : talentText("%s's Talent has helped us fool the %s with a forged and misleading signature, reducing "
                              "their base Hostility by %d.",
                              name.c_str(), ai >= 1 && ai <= 51 ? professionName(ai) : "ERROR", amount);
    addResult(talent->getTalentName(), text, image, kNoTributeLine, 0);
}

// Moves the other ship's cargo into the player's free space, at the price of a worse index and
// lost reputation. Returns true when at least one unit was taken, and the caller charges the
// cooldown on that result.
bool KVCombatShipPreamble::extort(KVETalentModel* /*talent*/, const std::string& image)
{
    CCGGameDb* db = getGameDb();
    KVEGameCombatPendingModel* combat = pending();
    KVMapShipSprite* own = playerShip();
    const int ownId = ownShipIdOf(own);
    sg::SGArray* cargo = gamedb::readShipCargos(*db, enemyShipSprite->getShipId());
    const int base = combat->getHostilityIndex();
    // A friendly index drops to 0, a neutral one to -1, and a hostile one stays: 3 becomes 0, 0
    // becomes -1, -2 stays -2 and needs no write.
    const int lowered = base > 0 ? 0 : base == 0 ? -1 : base;
    if (lowered != base) {
        combat->setHostilityIndex(lowered);
        writePending();
    }
    KVEShipComponentModel* summary = own->getShipSummary();
    // Capacity less the cargo stored for the ship. Without a summary the capacity is 0, and an
    // overfull hold gives a negative number; either way the loop below takes nothing.
    const int room = (summary != nullptr ? summary->getHoldsCargo() : 0) - gamedb::sumShipCargoCount(*db, ownId);
    int remaining = room;
    int taken = 0;
    std::string list;
    for (unsigned i = 0; cargo != nullptr && i < cargo->count() && remaining > 0; ++i) {
        auto* row = static_cast<KVEShipCargoModel*>(cargo->objectAtIndex(i));
        const int count = std::min(row->getCargoCount(), remaining);
        // The row read from the other ship is reused as the player's, with its new owner and a
        // count cut to the space left. With room for 10, rows of 6 and 8 become 6 and 4, and the
        // loop stops at zero.
        row->setGameShipId(ownId);
        row->setCargoCount(count);
        list += talentText("%d units of %s, ", count, resourceName(row->getCargoTypeId()));
        gamedb::addShipCargo(*db, row);
        own->addToTally(count);
        remaining -= count;
        taken += count;
    }
    // Each entry ends in a comma and a space, so two characters come off the end. An empty list is
    // left alone, as the subtraction would wrap.
    if (list.size() > 1) {
        list.resize(list.size() - 2);
    }
    gamedb::deleteShipCargoByShip(*db, enemyShipSprite->getShipId());
    if (taken > 0) {
        const int loss = rollHalfToFull(6);
        KVEGameCharacterModel* captain = enemyShipSprite->getCaptain();
        // No captain counts as faction 0, the independents. That picks the text without a
        // reputation loss.
        const int faction = captain != nullptr ? captain->getFactionId() : 0;
        if (KVECharacterRankModel* rank = getRegionMap()->getCharacterRank(faction)) {
            rank->loseRep(loss);
            gamedb::updateCharacterRank(*db, rank);
        }
        addResult("Extortion Success",
                  faction == 0
                      ? talentText("The Merchant dumped %d units of cargo that we have snatched up (%s). Now we can "
                                   "decide if we should keep our word. These indies have no one to report us to or "
                                   "protect them from piracy.",
                                   taken, list.c_str())
                      : talentText("The Merchant dumped %d units of cargo that we have snatched up (%s). Now we can "
                                   "decide if we should keep our word. Our piracy is sure to be reported and we've lost "
                                   "%d Rep with %s.",
                                   taken, list.c_str(), loss, factionShortName(faction)),
                  image, kNoTributeLine, 0);
        return true;
    }
    // A hold already full (or overfull) has no room at all.
    if (room <= 0) {
        addResult("Extortion Preempt",
                  "We have no space in our cargo hold for any cargo they would dump. Our Terrifying Extortion Talent "
                  "did not activate.",
                  image, kNoTributeLine, 0);
    } else {
        addResult("Extorting a Rock",
                  "The Merchant has either nothing to give or is hiding something. Begging and pleading, the Captain "
                  "says there is nothing to dump.",
                  image, kNoTributeLine, 0);
    }
    return false;
}

// Throws one whole cargo row overboard and leaves the encounter. Returns false, with nothing
// changed, when the ship's tally or its stored cargo is empty; the caller then shows a notice and
// charges no cooldown.
bool KVCombatShipPreamble::dumpCargo()
{
    KVMapShipSprite* own = playerShip();
    if (own->getCargoTotal() <= 0) {
        return false;
    }
    CCGGameDb* db = getGameDb();
    sg::SGArray* cargo = gamedb::readShipCargos(*db, ownShipIdOf(own));
    if (cargo == nullptr || cargo->count() == 0) {
        return false;
    }
    // The load thrown out is the engine's pick: the rules' generator is not stepped.
    auto* row = static_cast<KVEShipCargoModel*>(cargo->randomObject());
    // The tally kept on the sprite has to follow the stored rows, so it drops by the full count of
    // the row that is deleted next.
    own->addToTally(-row->getCargoCount());
    gamedb::deleteShipCargo(*db, row->getId());
    KVEGameCombatPendingModel* combat = pending();
    combat->setCombatState(3);
    // Unlike disengage, dumping cargo leaves the hostility index as it is and just derives the
    // leave codes from it.
    const KVLeaveCodes codes = escapeCodes(combat->getHostilityIndex());
    combat->setResTypeId(codes.resTypeId);
    combat->setResAltTypeId(codes.resAltTypeId);
    writePending();
    return true;
}
