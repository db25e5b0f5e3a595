// The orbital cards that put an enemy ship in the captain's way, each leaving
// one pending ship combat for Start Fight, and the hunted smuggler's plea.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/SGArray.h"
#include "combat/KVEnemyGeneration.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/ZoneLists.h"
#include "host/KVRegionMap.h"
#include "host/KVWorldOrbitDelegate.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameOrbitalPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "orbitops/KVOrbitDraws.h"
#include "orbitops/KVOrbitResolution.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRuleTables.h"
#include "rules/KVRumorTexts.h"
#include "services/KVSoundEffects.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnStoryHost.h"
#include "turn/KVTurnProcessor.h"
#include "turn/KVTurnStoryProcessor.h"

namespace {

// An encounter card settles an enemy's AI type, faction, level and hostility, writes its encounter
// line, moves Rep where the card calls for it, and hands the enemy to shipFight. That method
// generates the ship, starts the combat and leaves the pending id with the screen. Cards that need
// their own logic sit in shipCard, and the rest are rows of a table in simpleShipCard. The
// smuggler's plea starts no fight: it stores game states and leaves a pending block instead. Most
// values are random, so the order of the draws is part of the behaviour.
constexpr const char* kShipCardBody = "fonts/kv2_font_body.fnt";
constexpr const char* kShipCardGold = "fonts/font_kv2_body_small_gold.fnt";
constexpr const char* kShipCardBlue = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kShipCardWhite = "fonts/kv2_body_small_white.fnt";
constexpr const char* kShipCardDanger = "icon_prop_shipdanger.png";
constexpr const char* kShipCardRank = "icon_prop_rank.png";
constexpr const char* kShipCardXeno = "icon_prop_xeno.png";
constexpr const char* kShipCardPackage = "icon_prop_mission_package.png";
constexpr const char* kShipCardStory = "icon_prop_icon_contact_story.png";

constexpr int kMerchantTalentAction = 114;
constexpr int kXenoHunterTrait = 198;
constexpr int kXenoSirenSound = 55;
// Serves three purposes: the state type that shows the plea is over, the base to which the navy's
// faction is added for another state type, and the pending block id given to the screen.
constexpr int kPinnedSmugglerCard = 4220;

// Returns a temporary string, so the c_str() taken from it is valid just until the end of the
// calling statement; do not keep that pointer in a variable.
std::string shipCardBanner(int faction) { return std::string("small_") + factionBannerImage(faction); }

// Flips anew on each call, so a text that needs the same word twice must store the result, as card
// 4 does.
const char* shipCardEdge() { return coinFlip() ? "edge" : "core"; }

const char* shipCardHidingPlace()
{
    static const char* const places[] = {"an asteroid belt", "a planet", "a routing beacon", "a localized anomaly",
                                         "a moon"};
    // The bound has to match the number of entries in the array above; a new place is not drawn
    // until it is raised.
    return places[randomBelow(5)];
}

}  // namespace

namespace orbitresolve {

// Lower numbers are the more hostile ones. Type 1, for example, starts at -3 in the fuller deck
// and at -2 in the other, while type 4 starts at -3 in both. Types not listed, such as 2, 5 and 6,
// take the default.
int encounterHostility(bool fullDeck, int aiType)
{
    if (fullDeck) {
        switch (aiType) {
        case 1:
        case 4:
        case 7:
        case 8: return -3;
        case 3: return -4;
        // Type 50 appears just in this switch because encounterAiWeights offers it for the fuller
        // deck alone.
        case 50: return -5;
        default: return -2;
        }
    }
    switch (aiType) {
    case 1:
    case 7:
    case 8: return -2;
    case 3:
    case 4: return -3;
    default: return -1;
    }
}

// The pairs are AI type and weight, and the weights need not add up to 100. The plain deck sums to
// 160, so each of its eight types has a chance of 1 in 8. The fuller deck sums to 180, which gives
// types 1 and 4 a chance of 30 in 180, or 1 in 6.
std::vector<std::pair<int, int>> encounterAiWeights(bool fullDeck, int turn)
{
    if (!fullDeck) {
        return {{2, 20}, {5, 20}, {6, 20}, {7, 20}, {1, 20}, {3, 20}, {4, 20}, {8, 20}};
    }
    std::vector<std::pair<int, int>> weights = {{2, 20}, {5, 20}, {6, 20}, {7, 20},
                                                {1, 30}, {3, 20}, {4, 30}, {8, 20}};
    // Turn 500 itself still lacks the xeno. From turn 501 the total is 185, so type 50 comes up
    // about 2.7 percent of the time.
    if (turn > 500) {
        weights.emplace_back(50, 5);
    }
    return weights;
}

// Card 46 passes 0 when the zone has no conflict, which falls to the default type 3.
int conflictEnemyAiType(int conflictType)
{
    switch (conflictType) {
    case 3: return 7;
    case 4: return 4;
    default: return 3;
    }
}

// With quadrant 3 and zone 5 the answer is 3 and the planets are not looked at. With both at 5 and
// planets of 5, 2, 2, 7 and 12, the draw is among 2, 2 and 7, so faction 2 has two chances in
// three.
int pinnedSmugglerNavy(int quadrantFaction, int zoneFaction, const std::vector<int>& planetFactions)
{
    if (quadrantFaction != zoneFaction) {
        return quadrantFaction;
    }
    std::vector<int> others;
    for (int faction : planetFactions) {
        if (faction != zoneFaction && faction != 0 && faction <= 9) {
            // Duplicates are kept on purpose of the weighting: removing them would make a faction
            // with one planet as likely as one with many.
            others.push_back(faction);
        }
    }
    if (!others.empty()) {
        return others[static_cast<std::size_t>(randomBelow(static_cast<int>(others.size())))];
    }
    // Reached when no other faction qualifies: zone 5 gives 4, while zones 1 and 0 both wrap to 9.
    return zoneFaction - 1 > 0 ? zoneFaction - 1 : 9;
}

}  // namespace orbitresolve

// ---- Faction rules ----

int KVOrbitResolution::randomShipFaction()
{
    KVEMapFactionModel* faction = gamedb::readMapFactionRandomAny(*m_db);
    // A null record and one with id -1 both mean that nothing was found; callers then get faction
    // 0, for which the cards still build a name and a fight.
    return faction != nullptr && faction->getId() != -1 ? faction->getId() : 0;
}

int KVOrbitResolution::rivalShipFaction()
{
    // Differs from randomShipFaction in that the query is given the world's faction; a failed read
    // ends in 0 here too.
    KVEMapFactionModel* faction = gamedb::readMapFactionRandom(*m_db, planet()->getFactionId());
    return faction != nullptr && faction->getId() != -1 ? faction->getId() : 0;
}

int KVOrbitResolution::cappedWorldFaction()
{
    const int world = planet()->getFactionId();
    // A world of faction 7 gives 7, while one of faction 12 gives a random faction instead, drawn
    // anew on each call. Call it once per card and keep the result, or the text and the ship may
    // disagree.
    return world <= 9 ? world : randomShipFaction();
}

int KVOrbitResolution::hostileShipFaction()
{
    KVECharacterRankModel* rank = m_screen->getRegionMap()->pickHostileFactionRank();
    // With no hostile rank to pick, the enemy comes from faction 0, so the card still has its
    // fight.
    return rank != nullptr ? rank->getFactionId() : 0;
}

// ---- The fight ----

bool KVOrbitResolution::shipCombatFlag()
{
    // The flag the turn processing hands the enemy generator.
    auto* story = dynamic_cast<KVTurnStoryProcessor*>(m_turns);
    // The flag lives in the story host, which just the story kind of turn processor has; with
    // another kind the cast gives null and the hold is generated without the flag.
    return story != nullptr && story->storyHost().getShipCombatFlag();
}

// Generates the ship first, since the combat refers to it by id, then starts the combat and
// publishes its id. A caller has nothing more to do for the fight, but should settle a talent's
// effect on the cargo beforehand, because the hold is filled during generation.
int KVOrbitResolution::shipFight(int aiType, int faction, int level, bool richCargo, int hostility, int specialShip)
{
    const int shipId = createCombatShip(*m_db, aiType, faction, level, richCargo, specialShip, std::string(),
                                              std::string());
    KVEGameShipModel* own = m_figure != nullptr ? m_figure->getGameShip() : nullptr;
    // Has to be read before startShipCombat, which burns fuel from this same ship: 120 before and
    // 112 after adds 8 to fightFuel.
    const int fuelBefore = own != nullptr ? own->getFuel() : 0;
    const int pendingId = m_turns->startShipCombat(shipId, hostility, aiType, -1, false);
    // An id below 1 means that no combat was stored. Throwing abandons the rest of the card, so
    // the draw can be undone as one unit and no screen is left waiting for a fight that does not
    // exist.
    if (pendingId < 1) {
        throw std::runtime_error("the ship combat could not be written");
    }
    // The fight's start burned the engine's combat fuel out of the tank the
    // operation draws on; the cost line tells it with the rest.
    m_state.fightFuel += own != nullptr ? fuelBefore - own->getFuel() : 0;
    m_screen->setPendingCombatId(pendingId);
    return pendingId;
}

// Returns the cargo flag unchanged when no talent is ready. Otherwise it reports the talent,
// spends it and returns true, so calling it has effects that last: call it once, and just when the
// enemy is a Merchant.
bool KVOrbitResolution::merchantTalent(bool richCargo)
{
    KVETalentModel* talent =
        gamedb::readShipTalentRandomByAction(*m_db, turn(), kMerchantTalentAction, m_figure->getGameShip()->getId());
    if (talent == nullptr || talent->getId() == -1) {
        return richCargo;
    }
    KVEGameCharacterModel* holder = m_figure->getCrewMember(talent->getGameCharacterId());
    line(orbitresolve::cardText("%s's %s Talent has helped us pick the Merchant target most loaded with cargo.",
                      holder != nullptr ? holder->getDisplayName().c_str() : "", talent->getTalentName().c_str()),
         kShipCardPackage, kShipCardGold);
    // Stores the turn of use, from which the talent's readiness is judged in later draws; without
    // it the same talent could help again at once.
    gamedb::updateGameTalentUsedTurn(*m_db, turn(), talent->getGameTalentId());
    return true;
}

void KVOrbitResolution::gainRepWith(int faction, int gain)
{
    KVECharacterRankModel* rank = m_screen->getRegionMap()->getCharacterRank(faction);
    rank->addRep(gain);
    // A rank with faction id 0 is changed in memory but not written, as it is no held standing.
    if (rank->getFactionId() != 0) {
        gamedb::updateCharacterRank(*m_db, rank);
    }
}

// ---- The cards ----

void KVOrbitResolution::shipCard(int card)
{
    KVRegionMap* map = m_screen->getRegionMap();
    KVEMapPlanetModel* world = planet();
    const int worldFaction = world->getFactionId();
    const int c = m_turns->combatBaseLevel();
    const bool flag = shipCombatFlag();
    auto encounter = [this](const std::string& text, const char* icon) { line(text, icon, kShipCardBody); };
    // Writes the text of a gain and nothing else; the Rep itself moves in gainRepWith, so the two
    // calls must get the same faction and number.
    auto gainLine = [this](int faction, int gain) {
        line(orbitresolve::cardText("We have gained %d Rep with %s.", gain, factionName(faction)),
             shipCardBanner(faction).c_str(), kShipCardGold);
    };
    switch (card) {
    case 3: {
        KVEWeightedRoller* roller = KVEWeightedRoller::create();
        for (const auto& [kind, weight] : orbitresolve::encounterAiWeights(false, turn())) {
            roller->setWeight(kind, weight);
        }
        // The AI type is drawn before the faction here, while card 4 draws them the other way
        // round. Swapping either pair changes the outcome of a given random sequence.
        const int a = roller->roll();
        const int f = randomShipFaction();
        const int h = orbitresolve::encounterHostility(false, a);
        encounter(orbitresolve::cardText("As our ship sweeps through the %s of the system, a %s %s suddenly lights up our "
                               "sensors.",
                               shipCardEdge(), factionShortName(f), professionName(a)),
                  kShipCardDanger);
        bool cargo = flag;
        // AI type 5 is the Merchant. The talent is tried for that type during a Blockade alone, so
        // it is not spent on a ship it has no bearing on.
        if (m_screen->getOperationType() == orbitdraws::kBlockade && a == 5) {
            cargo = merchantTalent(cargo);
        }
        shipFight(a, f, c, cargo, h);
        break;
    }
    case 4: {
        KVEWeightedRoller* roller = KVEWeightedRoller::create();
        for (const auto& [kind, weight] : orbitresolve::encounterAiWeights(true, turn())) {
            roller->setWeight(kind, weight);
        }
        int f = randomShipFaction();
        const int a = roller->roll();
        const int h = orbitresolve::encounterHostility(true, a);
        // A rolled xeno replaces the faction already drawn, so that ship, name and icon agree.
        if (a == 50) {
            f = 50;
        }
        bool cargo = flag;
        if (m_screen->getOperationType() == orbitdraws::kBlockade && a == 5) {
            cargo = merchantTalent(cargo);
        }
        // The fuller deck fights one level above the base: a base of 4 gives 5.
        shipFight(a, f, c + 1, cargo, h);
        const char* w = shipCardEdge();
        // Asks about the faction that was settled on, not about the AI type, since the text names
        // the ship by its faction and needs no profession.
        if (isXenoFaction(f)) {
            encounter(orbitresolve::cardText("As our ship sweeps through the %s of the system, the sickening blur of a %s ship "
                                   "suddenly lights up our sensors.",
                                   w, factionName(f)),
                      kShipCardXeno);
        } else {
            encounter(orbitresolve::cardText("As our ship sweeps through the %s of the system, a hostile %s %s suddenly lights "
                                   "up our sensors.",
                                   w, factionShortName(f), professionName(a)),
                      kShipCardDanger);
        }
        break;
    }
    case 18: {
        const int s = rivalShipFaction();
        encounter(orbitresolve::cardText("%s through the void, we interdicted a %s Smuggler just as their ship was about to dip "
                               "into the atmosphere and escape.",
                               coinFlip() ? "Cutting" : "Sliding", factionShortName(s)),
                  kShipCardDanger);
        // The trait acts on the roll before the gain is stored and reported, so rank and text
        // carry the same number.
        const int g = m_screen->applyProtectorTrait(rollHalfToFull(6));
        gainRepWith(worldFaction, g);
        gainLine(worldFaction, g);
        m_screen->addStandingLossLines(map->getCharacterRank(s), 1, true);
        shipFight(2, s, c, flag, -3);
        break;
    }
    case 19: {
        const int p = rivalShipFaction();
        int g = rollHalfToFull(6);
        encounter(orbitresolve::cardText("Arriving just in time, we intercepted a %s Pirate as the scoundrels were closing in on "
                               "a %s Merchant.",
                               factionShortName(p), factionShortName(worldFaction)),
                  kShipCardDanger);
        KVERumorQuadrantModel* regionRumor = map->getQuadrantRumor();
        const bool regionPirates = regionRumor != nullptr && regionRumor->getId() != -1 &&
                                   regionRumor->getRumorType() == 1;
        // Either rumour is enough, and both together still give a single bonus.
        if (regionPirates || planetRumourType() == 3) {
            const int b = rollHalfToFull(6);
            g += b;
            line(orbitresolve::cardText("Driving off some of the roving fleet of privateers, we have gained a bonus +%d Rep.", b),
                 shipCardBanner(worldFaction).c_str(), kShipCardGold);
        }
        // Applied after the bonus has been added, so the trait works on the total: a roll of 4 and
        // a bonus of 5 pass 9 into it.
        g = m_screen->applyProtectorTrait(g);
        gainRepWith(worldFaction, g);
        gainLine(worldFaction, g);
        m_screen->addStandingLossLines(map->getCharacterRank(p), 1, true);
        shipFight(3, p, c, flag, -4);
        break;
    }
    case 115: {
        int g = rollHalfToFull(6) + rollHalfToFull(6);
        encounter(orbitresolve::cardText("Arriving just in time, we intercepted a Voveruzi Pirate as the raiders were pursuing a "
                               "%s Merchant.",
                               factionShortName(0)),
                  kShipCardDanger);
        line(orbitresolve::cardText("Any action against the Voveruzi garners local favor ans we gained +%d Rep with %s.", g,
                          factionName(0)),
             shipCardBanner(0).c_str(), kShipCardGold);
        g = m_screen->applyProtectorTrait(g);
        gainRepWith(0, g);
        // Raises the level by a quarter and truncates: base 8 gives 10, base 5 gives 6, and a base
        // below 4 stays as it is.
        shipFight(3, 0, static_cast<int>(static_cast<float>(c) * 1.25f), flag, -5);
        break;
    }
    case 33:
    case 38: {
        const bool merchant = card == 38;
        // The Merchant of card 38 belongs to the world's faction where that is 9 or lower, the
        // Smuggler of card 33 to a random one; either way that faction then takes the standing
        // loss of 1.
        const int f = merchant ? cappedWorldFaction() : randomShipFaction();
        const char* place = shipCardHidingPlace();
        encounter(orbitresolve::cardText(merchant ? "Obscured by %s, we lay in wait while an unsuspecting %s Merchant "
                                          "approaches. Then with a roar the void engines come to life and we close in "
                                          "quickly to cut off their escape."
                                        : "Obscured by %s, we lay in wait while a %s Smuggler approaches. Then with a "
                                          "roar the void engines come to life and we close in quickly to cut off "
                                          "their escape.",
                               place, factionShortName(f)),
                  kShipCardDanger);
        m_screen->addStandingLossLines(map->getCharacterRank(f), 1, true);
        if (merchant) {
            // Unlike cards 3 and 4, this ambush tries the merchant talent in whatever operation is
            // running, since its target is known to be a Merchant.
            shipFight(5, f, c, merchantTalent(flag), -4);
        } else {
            shipFight(2, f, c, flag, -3);
        }
        break;
    }
    case 46: {
        KVEMapZoneModel* totals = m_screen->getZoneTotals();
        // The side helped is the faction of the zone totals, which may differ from the planet's,
        // and the Rep below goes to it.
        const int z = totals != nullptr ? totals->getFactionId() : 0;
        KVEGameConflictModel* k = m_screen->getFactionConflict();
        const int e = k != nullptr ? k->getOtherFaction(z) : 0;
        const int kind = k != nullptr ? k->getConflictType() : 0;
        // Without a conflict both e and kind are 0, so the enemy is an AI type 3 ship of faction 0
        // and the second text, which names no war, is used.
        const int a = orbitresolve::conflictEnemyAiType(kind);
        shipFight(a, e, c, flag, -4);
        if (e != 0) {
            encounter(orbitresolve::cardText("Patrolling the system, we intercepted a %s who was prowling the void in support "
                                   "of the %s between %s and %s.",
                                   professionName(a), conflictName(kind), factionShortName(z), factionShortName(e)),
                      kShipCardDanger);
        } else {
            encounter(orbitresolve::cardText("Patrolling the system, we intercepted a %s %s who was prowling the void",
                                   factionShortName(0), professionName(a)),
                      kShipCardDanger);
        }
        const int g = m_screen->applyProtectorTrait(rollHalfToFull(6));
        gainRepWith(z, g);
        gainLine(z, g);
        m_screen->addStandingLossLines(map->getCharacterRank(e), 2, true);
        break;
    }
    case 42:
    case 200:
    case 201: {
        KVEGameCharacterModel* captain = m_figure->getCaptain();
        // A captain with this trait meets the xeno with a different line and spares the crew the
        // trait drift of the other branch.
        if (captain != nullptr && captain->hasTrait(kXenoHunterTrait)) {
            line("The Captain stalks the bridge as the sensors start to scramble. Battle klaxons begin to wail as the "
                 "blurry shape of a xeno ship appears on the instruments. The hunted and the hunter.",
                 kShipCardXeno, kShipCardBody);
        } else {
            m_turns->driftCrewTrait(nullptr, 19, false);
            line("First, the sensors start to scramble. Sirens rise with the tensions on the bridge and then the "
                 "blurry shape of a xeno ship appears on the instruments.",
                 kShipCardXeno, kShipCardBody);
        }
        playSoundEffect(kXenoSirenSound, false);
        if (card == 42) {
            shipFight(50, 50, c, flag, -5);
        } else {
            // The last argument asks the generator for one particular ship, a different one for
            // each of the two cards; card 42 leaves it at the default 0.
            shipFight(51, 51, c, flag, -5, card == 200 ? 19998 : 19997);
        }
        break;
    }
    case 68:
        encounter(orbitresolve::cardText("We have intercepted a %s Pirate just as the ship was loading stolen goods from a %s "
                               "Merchant. The ship turns to attack, fighting to defend their salvage spoils.",
                               factionShortName(0), factionShortName(worldFaction)),
                  kShipCardDanger);
        // The hold is asked to be full whatever the flag says, matching a pirate caught while
        // loading stolen goods.
        shipFight(3, 0, c, true, -5);
        break;
    default: simpleShipCard(card, c, flag); break;
    }
}

// The members that write one encounter line and fight at the level c.
void KVOrbitResolution::simpleShipCard(int card, int c, bool flag)
{
    // Tells where the enemy's faction comes from: a random draw, the world itself, the world with
    // factions above 9 replaced, the hostile rank picked from the map, or the fixed faction 12.
    enum Rule { kRandom, kWorld, kCapped, kHostile, kCoalition };
    // The placeholders in text must fit the arguments given for that card in the switch further
    // down, as varargs are not checked. A new row with a single %s works through the default
    // there; other shapes need a case.
    struct Member {
        int card;
        Rule rule;
        int aiType;
        int hostility;
        const char* icon;
        const char* text;
    };
    // A plain encounter is added by a row here alone, as long as its card number has no case in
    // shipCard, which is looked at first.
    static const Member members[] = {
        {20, kRandom, 6, -1, kShipCardDanger,
         "Sailing through the %s of the system, a %s %s suddenly lights up our sensors."},
        {21, kWorld, 1, -1, kShipCardDanger,
         "In near orbit of one of the system's planets, %s %s flashes onto our sensors -- approaching fast."},
        {22, kCapped, 4, 0, kShipCardRank,
         "In our sweeping patrol, we encountered a %s Military Officer who is also guarding this swathe of the void."},
        {118, kCoalition, 4, 0, kShipCardRank,
         "In our sweeping patrol, we encountered a %s Military Officer who is also guarding this swathe of the void."},
        {119, kCoalition, 4, -4, kShipCardRank,
         "Roaring out of the system comes a %s Military Officer who is hunting spies and pirates operating in this "
         "system."},
        {23, kRandom, 5, 0, kShipCardRank,
         "In our protective patrol of the shipping lanes, our sensors picked up a %s Merchant heading toward %s."},
        {27, kRandom, 2, 0, kShipCardDanger,
         "Slipping through the void, a %s Smuggler suddenly appears on our scanners. They too are moving quickly and "
         "with stealth to dodge patrols."},
        {28, kCapped, 5, -2, kShipCardDanger,
         "As we dodge between patrols, our sensors pick up a %s Merchant heading toward %s."},
        {29, kRandom, 3, -4, kShipCardDanger,
         "Suddenly the bridge is alive with movement -- a %s Pirate has seemingly appeared out of nowhere and is "
         "approaching fast."},
        {30, kRandom, 6, -3, kShipCardDanger,
         "As we slip through the system, we encounter a %s Explorer heading toward %s."},
        {31, kCapped, 1, -4, kShipCardDanger,
         "Warning sirens break the stillness on the bridge as a %s Bounty Hunter is spotted in the sensors, "
         "approaching fast."},
        {32, kCapped, 4, -4, kShipCardDanger,
         "Warning sirens break the focus on the bridge -- a %s Military Officer has spotted us and is moving to "
         "interdict our retreat."},
        {34, kRandom, 3, -4, kShipCardDanger,
         "Cutting through the void, we realize we are competing over the same shipping lanes with a %s Pirate who "
         "has turned to meet our approach."},
        {35, kRandom, 6, -2, kShipCardDanger,
         "Obscured by %s, we stay hidden as a %s Explorer is passing by. Then suddenly, they have spotted us and are "
         "turning toward us defensively."},
        {36, kWorld, 1, -4, kShipCardDanger,
         "With the sensors and crew focusing on the valuable targets passing through the system, a %s Bounty Hunter "
         "passes into arc sensor range like a dart, heading directly for us!"},
        {117, kWorld, 8, -4, kShipCardDanger,
         "With the sensors and crew focusing on the valuable targets passing through the system, a %s Zealot slides "
         "into arc sensor range with a clear purpose, heading directly for us!"},
        {37, kWorld, 4, -4, kShipCardDanger,
         "With the sensors and crew focusing on the valuable targets passing through the system, a %s Military "
         "Officer reaches arc sensor range before the bridge sirens start going off."},
        {69, kHostile, 1, -4, kShipCardDanger,
         "As our craft approaches to anchor at the salvage site, a %s %s flashes onto our sensors -- approaching fast "
         "and weapons hot."},
        {70, kHostile, 4, -4, kShipCardDanger,
         "As our ship is docking in at the salvage site, a %s %s flashes onto our sensors -- approaching fast and "
         "demanding surrender."},
        {52, kHostile, 3, -4, kShipCardDanger,
         "From a hidden orbit somewhere on the far side of the salvage site, the engines of a %s %s roar to life and "
         "the raider approaches fast and with weapons primed."},
    };
    const Member* member = nullptr;
    // The search runs to the end without a break, so if a card number stood in two rows, the later
    // one would win.
    for (const Member& m : members) {
        if (m.card == card) {
            member = &m;
        }
    }
    // An unknown card ends here with no line and no fight.
    if (member == nullptr) {
        return;
    }
    KVEMapPlanetModel* world = planet();
    const int worldFaction = world->getFactionId();
    // Card 35 draws its hiding place before the faction.
    const char* place = card == 35 ? shipCardHidingPlace() : nullptr;
    int f = 0;
    switch (member->rule) {
    case kRandom: f = randomShipFaction(); break;
    case kWorld: f = worldFaction; break;
    case kCapped: f = cappedWorldFaction(); break;
    case kHostile: f = hostileShipFaction(); break;
    case kCoalition: f = 12; break;
    }
    // Some lines name the world's own faction while the ship takes f.
    const bool namesWorld = card == 22 || card == 28 || card == 31 || card == 32;
    const char* named = factionShortName(namesWorld ? worldFaction : f);
    std::string text;
    // Each case supplies exactly the placeholders of its rows, in their order: card 20 takes
    // place, faction and profession, card 23 faction and world name. Moving a card to another case
    // means changing its text as well.
    switch (card) {
    case 20: text = orbitresolve::cardText(member->text, shipCardEdge(), named, professionName(member->aiType)); break;
    case 21:
    case 69:
    case 70:
    case 52: text = orbitresolve::cardText(member->text, named, professionName(member->aiType)); break;
    case 23:
    case 28:
    case 30: text = orbitresolve::cardText(member->text, named, world->getName().c_str()); break;
    case 35: text = orbitresolve::cardText(member->text, place, named); break;
    default: text = orbitresolve::cardText(member->text, named); break;
    }
    line(text, member->icon, kShipCardBody);
    shipFight(member->aiType, f, c, flag, member->hostility);
}

// The hunted smuggler's plea: the situation recorded for the story once.
void KVOrbitResolution::pinnedSmugglerCard()
{
    KVEGameStateModel* seen = m_db->readGameState(kPinnedSmugglerCard);
    // A stored state of this type ends the plea with the mirage line, before any state is replaced
    // or a block is set.
    if (seen != nullptr && seen->getId() != -1) {
        line("It was a mirage, it was nothing.", kShipCardStory, kShipCardWhite);
        return;
    }
    KVRegionMap* map = m_screen->getRegionMap();
    KVEMapQuadrantModel* quadrant = map->getCurrentQuadrant();
    const int q = quadrant != nullptr ? quadrant->getFactionId() : 0;
    KVEMapZoneModel* totals = m_screen->getZoneTotals();
    const int z = totals != nullptr ? totals->getFactionId() : 0;
    std::vector<int> planetFactions;
    // The planets matter just when quadrant and zone share a faction, so the query is skipped
    // otherwise. With no quadrant the list stays empty.
    if (q == z && quadrant != nullptr) {
        sg::SGArray* planets = gamedb::readMapPlanetsByRegion(*m_db, quadrant->getRegionId());
        for (unsigned i = 0; planets != nullptr && i < planets->count(); ++i) {
            if (auto* p = dynamic_cast<KVEMapPlanetModel*>(planets->objectAtIndex(i))) {
                planetFactions.push_back(p->getFactionId());
            }
        }
    }
    // If both quadrant and zone totals are absent, q and z are 0 and the list is empty, which
    // gives navy 9.
    const int n = orbitresolve::pinnedSmugglerNavy(q, z, planetFactions);
    // The current zone is the fallback; the first zone listed for the planet takes its place when
    // there is one.
    int zone = map->getCurrentZoneId();
    sg::SGArray* zones = gamedb::readMapZonesByPlanet(*m_db, planet()->getId());
    if (zones != nullptr && zones->count() > 0) {
        if (auto* first = dynamic_cast<KVEMapZoneModel*>(zones->objectAtIndex(0))) {
            zone = first->getId();
        }
    }
    // Pairs of state type and value. For navy 4, zone faction 5 and zone 31 they are 4224 with 1,
    // 4231 with 4, 4234 with 5 and 4235 with 31, so the navy is held both in a type and as a
    // value.
    const std::pair<int, int> states[] = {{kPinnedSmugglerCard + n, 1}, {4231, n}, {4234, z}, {4235, zone}};
    for (const auto& [stateType, status] : states) {
        // Deleting first replaces a value left under the same type; inserting alone could leave
        // two entries for it.
        m_db->deleteGameState(stateType);
        m_db->insertGameState(stateType, status);
    }
    line("A desperate smuggler has crossed in to our scanners, begging for help.", kShipCardDanger, kShipCardBlue);
    line(orbitresolve::cardText("The %s naval forces of the Trade Blockade Rumor are close on his trail.", factionShortName(n)),
         kShipCardStory, kShipCardBlue);
    // Set last, once the states it depends on are written; this card leaves a block id where the
    // others leave a pending combat.
    m_screen->setPendingBlockId(kPinnedSmugglerCard);
}
