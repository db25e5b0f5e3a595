// The orbital cards that give goods: loot taken straight into the hold,
// stashes hidden in a wilderness for later, and spare parts for the ship.

#include <algorithm>
#include <string>
#include <vector>

#include "db/gamedb/Cargo.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Stash.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/ship/KVEStashCargoModel.h"
#include "orbitops/KVOrbitResolution.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"

namespace {

// Each card handler writes its results to the game database and adds report lines through line(),
// each with its own icon and font. Loot goes to the ship's cargo at once, so it is limited by the
// room left in the hold. Stashes become rows tied to a map zone and are scaled by the cargo
// factors in m_state instead. Both draw their goods through drawCargoResource, while the spare
// parts card works on the ship's hull and compartments and stores no goods. The marks set in
// m_state and the amounts added to m_card outlive the handler.
constexpr const char* kCargoCardItalic = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kCargoCardBody = "fonts/kv2_font_body.fnt";
constexpr const char* kCargoCardGold = "fonts/font_kv2_body_small_gold.fnt";
constexpr const char* kCargoCardGood = "icon_event_good.png";
constexpr const char* kCargoCardRepBad = "icon_prop_rep_bad.png";
constexpr const char* kCargoCardExplorer = "icon_prop_explorer.png";
constexpr const char* kCargoCardStash = "icon_prop_stash.png";
constexpr const char* kCargoCardRepair = "icon_prop_repair.png";
constexpr int kRareStashScore = 43;

// How a batch picks its resource: the first three ask the screen for a random id, while kFixed
// takes the id written in the card's own table.
enum class CargoDraw { kRefined, kRare, kPlanet, kFixed };

// One stash row to create. Its amount is a roll of die plus base, multiplied by the cargo factors,
// so base is the part that does not depend on luck.
struct StashBatch {
    int die;
    int base;
    CargoDraw draw;
    int resource;  // for kFixed
};

}  // namespace

namespace orbitresolve {

// Caps the haul by the free room first and then splits it evenly, dropping the remainder. A cap of
// 50 over 3 batches with 200 free gives 16 per batch; with only 20 free it gives 6. The result is
// the input for a roll, not the final amount.
int lootBatchBase(int cap, int batches, int free)
{
    const int n = std::min(cap, free);
    return batches > 1 ? n / batches : n;
}

}  // namespace orbitresolve

// The kind arrives as an int because CargoDraw is local to this file; callers cast from the enum
// and the switch casts back, so reordering the enumerators is harmless.
int KVOrbitResolution::drawCargoResource(int kind, int fixed)
{
    switch (static_cast<CargoDraw>(kind)) {
    case CargoDraw::kRefined: return m_screen->randomCardResourceId();
    case CargoDraw::kRare: return m_screen->randomRareResourceId();
    case CargoDraw::kPlanet: return m_screen->randomPlanetResourceId();
    case CargoDraw::kFixed: break;
    }
    // Reached for kFixed, and also for a kind outside the enum, so the caller's id is the
    // fallback.
    return fixed;
}

void KVOrbitResolution::lootCard(int card)
{
    // The number of draws must equal batches: the base is divided by batches, but the loop runs
    // once per draw. The first text needs one %s for the faction and the closing text one %d for
    // the total.
    struct Loot {
        int cap;
        int batches;
        std::vector<CargoDraw> draws;
        const char* first;
        const char* closing;
        bool loss;
    };
    static const char* const kAuthorities =
        "In total, we have looted %d cargo but the local authorities have certainly heard of our pirating.";
    // Card 122 is a single rare batch without a reputation loss, card 121 three refined batches,
    // and any other id falls through to the smaller haul of two refined batches and one planet
    // batch.
    const Loot loot =
        card == 122
            ? Loot{16, 1, {CargoDraw::kRare},
                   "Carefully selecting our targets, our blockade caught a %s smuggler carrying Rare Trade Goods "
                   "across this stretch of the void. Faced with certain destruction, the captain surrendered for "
                   "looting.",
                   "In total, we have looted %d cargo but the underworld has certainly heard of our pirating.", false}
        : card == 121
            ? Loot{50, 3, {CargoDraw::kRefined, CargoDraw::kRefined, CargoDraw::kRefined},
                   "Aggressively hunting across the system, our threats and dangerous reputation have caused a single "
                   "larger %s merchant to surrender their goods.",
                   kAuthorities, true}
            : Loot{30, 3, {CargoDraw::kRefined, CargoDraw::kRefined, CargoDraw::kPlanet},
                   "In our aggressive blockading sweep, we preyed upon multiple vulnerable %s merchants, forcing their "
                   "surrender.",
                   kAuthorities, true};
    KVEMapZoneModel* totals = m_screen->getZoneTotals();
    // Without zone totals the faction is 0, which selects the independent ending below.
    const int f = totals != nullptr ? totals->getFactionId() : 0;
    KVEShipComponentModel* summary = m_figure->getShipSummary();
    const int free = (summary != nullptr ? summary->getHoldsCargo() : 0) - m_figure->getHoldTally();
    const int base = orbitresolve::lootBatchBase(loot.cap, loot.batches, free);
    line(orbitresolve::cardText(loot.first, factionName(f)), kCargoCardGood, kCargoCardItalic);
    // The room is measured once, before any batch: the batches do not shrink
    // each other, and even a full hold takes one unit of each.
    int total = 0;
    for (CargoDraw draw : loot.draws) {
        const int amount = rollHalfToFull(base);
        // None of the loot tables uses kFixed, so the 0 passed as the fixed id is never returned.
        const int resource = drawCargoResource(static_cast<int>(draw), 0);
        KVEShipCargoModel* cargo = KVEShipCargoModel::create();
        cargo->setGameShipId(m_figure->getGameShip()->getId());
        cargo->setCargoTypeId(resource);
        cargo->setCargoFactionId(f);
        cargo->setCargoCount(amount);
        cargo->setCargoCost(0);
        gamedb::addShipCargo(*m_db, cargo);
        line(orbitresolve::cardText("We have looted %d units of %s.", amount, resourceName(resource)), resourceIcon(resource),
             kCargoCardBody);
        // The tally must rise with every row added, because the free room above is worked out from
        // it the next time loot is taken.
        m_figure->addToTally(amount);
        total += amount;
    }
    // Only a real faction can hold a grudge: with faction 0 the crew experience mark, the
    // reputation change and the pirating text are all skipped, though the goods are kept.
    if (f != 0) {
        line(orbitresolve::cardText(loot.closing, total), kCargoCardGood, kCargoCardItalic);
        m_state.crewExperienceMark = true;
        if (loot.loss) {
            // A loss stays a loss: the Protector trait only adds to gains.
            const int change = m_screen->applyProtectorTrait(-1);
            KVECharacterRankModel* rank = m_screen->getRegionMap()->getCharacterRank(f);
            rank->addRep(change);
            // A rank with faction id 0 is changed in memory only, and no row is written for it.
            if (rank->getFactionId() != 0) {
                gamedb::updateCharacterRank(*m_db, rank);
            }
            // The change is negative, so it is negated for the text: -1 reads as a loss of 1.
            line(orbitresolve::cardText("We have lost %d Rep with %s.", -change, factionName(f)),
                 (std::string("small_") + factionBannerImage(f)).c_str(), kCargoCardGold);
        }
    } else {
        line(orbitresolve::cardText("In total, we have looted %d cargo. Without protection of a faction, the indie merchants "
                           "have no one to protect them.",
                           total),
             kCargoCardRepBad, kCargoCardItalic);
    }
}

void KVOrbitResolution::stashCard(int card)
{
    static const char* const kRareGoods =
        "The remains of a forgotten orbital pod contain records of a stash of rare goods on a remote system.";
    static const char* const kSporePod =
        "The remains of a forgotten orbital pod contain records of an expired duvori spore pod on a remote system.";
    static const char* const kPlain =
        "The remains of a forgotten orbital pod contain records of a stash on a remote system.";
    static const char* const kIntel = "The intel record indicates there are %d units of %s in the stash.";
    static const char* const kPod = "The orbital pod record indicates there are %d units of %s in the stash.";
    const char* first = kPlain;
    const char* batchLine = kIntel;
    // True for the three cards with the rare goods text. It chooses the closing line without a
    // unit count and makes the card count towards the score, even when the batch has a fixed
    // resource, as with card 90.
    bool cache = false;
    std::vector<StashBatch> batches;
    // Both batch lines take the amount and then the resource name, so they can be swapped freely.
    // Ids not listed here get the two fixed batches of the default case.
    switch (card) {
    case 67: first = kRareGoods; cache = true; batches = {{8, 6, CargoDraw::kRare, 0}}; break;
    case 114: first = kRareGoods; cache = true; batches = {{4, 4, CargoDraw::kRare, 0}}; break;
    case 90: first = kRareGoods; cache = true; batches = {{8, 6, CargoDraw::kFixed, 57}}; break;
    case 205: first = kSporePod; batchLine = kPod; batches = {{8, 6, CargoDraw::kFixed, 61}}; break;
    case 79:
        batches = {{8, 6, CargoDraw::kRefined, 0}, {8, 8, CargoDraw::kRefined, 0}, {14, 14, CargoDraw::kPlanet, 0}};
        break;
    case 91: batches = {{8, 16, CargoDraw::kFixed, 27}, {8, 8, CargoDraw::kFixed, 43}}; break;
    default: batches = {{18, 5, CargoDraw::kFixed, 42}, {18, 5, CargoDraw::kFixed, 45}}; break;
    }
    line(first, kCargoCardExplorer, kCargoCardItalic);
    // The card's amount and the four marks are set before the search for a zone, so they stand
    // even when no wilderness is found and nothing is stored.
    m_card->addToAmount(rollDie(4));
    m_state.crewExperienceMark = true;
    m_state.cargoTraitMark = true;
    m_state.cargoTalentMark = true;
    m_state.reportTalent = true;
    KVEMapZoneModel* zone = m_screen->findWildZone();
    // A null zone and a zone with id -1 both mean that none was found. Returning here keeps stash
    // rows from being tied to a place that does not exist.
    if (zone == nullptr || zone->getId() == -1) {
        // No wilderness anywhere on the charts: the record leads nowhere.
        line("The record names no wilderness we could find on our charts, and the stash is lost to us.",
             kCargoCardStash, kCargoCardGold);
        return;
    }
    int sum = 0;
    for (const StashBatch& batch : batches) {
        // The factors apply to roll and base together, and the cast drops the fraction. With {8,
        // 6}, a roll of 3 gives 9; factors of 1.1 and 1.0 make that 9.9, stored as 9. Since each
        // batch is cut separately, sum adds the stored amounts and matches the rows.
        const int amount =
            static_cast<int>(static_cast<float>(rollDie(batch.die) + batch.base) * m_state.cargoTraitFactor *
                             m_state.cargoTalentFactor);
        const int resource = drawCargoResource(static_cast<int>(batch.draw), batch.resource);
        KVEStashCargoModel* stash = KVEStashCargoModel::create();
        stash->setMapZoneId(zone->getId());
        stash->setCargoTypeId(resource);
        stash->setCargoFactionId(0);
        stash->setCargoCount(amount);
        stash->setCargoCost(0);
        stash->setCreatedTurn(turn());
        gamedb::insertStashCargo(*m_db, stash);
        line(orbitresolve::cardText(batchLine, amount, resourceName(resource)), resourceIcon(resource), kCargoCardBody);
        sum += amount;
    }
    if (cache) {
        line(orbitresolve::cardText("We have uncovered the location of a hidden cache on %s. We can check our Stash List under "
                           "Cargo to set a waypoint to this destination.",
                           zone->getName().c_str()),
             kCargoCardStash, kCargoCardGold);
        m_turns->countScore(kRareStashScore);
    } else {
        line(orbitresolve::cardText("We have uncovered the location of a hidden Stash on %s containing %d units of cargo. We "
                           "can check our Stash List under Cargo to set a waypoint to this destination.",
                           zone->getName().c_str(), sum),
             kCargoCardStash, kCargoCardGold);
    }
}

void KVOrbitResolution::sparePartsCard()
{
    KVEGameShipModel* ship = m_figure->getGameShip();
    const int missing = ship->getHullMax() - ship->getHull();
    // Stays 0 for an undamaged hull, which also suppresses the hull line in the report.
    int r = 0;
    if (missing >= 1) {
        r = rollHalfToFull(missing);
        ship->addHull(r);
    }
    // The 20 is a floor under the roll: a roll of 15 repairs by 35. The same p goes to both calls
    // because the report quotes one percentage for both components.
    const int p = rollDie(40) + 20;
    m_turns->repairRandomCompartment(p);
    m_turns->repairRandomCompartment(p);
    line("Our scanners discovered the wreckage of a ship floating in the planet's orbit. Whatever happened, it was "
         "lost with all hands, but we still may be able to recover valuable salvage.",
         kCargoCardGood, kCargoCardItalic);
    line(orbitresolve::cardText("We have scavenged parts that have allowed us to repair 2 of our ship's components by %d%%.", p),
         kCargoCardRepair, kCargoCardGold);
    if (r > 0) {
        line(orbitresolve::cardText("Our ship's hull has been repaired by %d.", r), kCargoCardRepair, kCargoCardGold);
    }
    m_card->addToAmount(rollDie(8));
    m_card->addToCount(rollDie(16));
}
