/*
 * Turns a conflict or rumour type into a list of explanation lines, and a weapon effect code into
 * its name, icon and sentence. The lines live in constant arrays, which linesOf wraps for four
 * tables whose order is the type numbering. The public list functions differ in the table they
 * hand to propertyLines, which checks the type and builds an SGArray of KVEGenericListItem
 * objects. Weapon effects take another path: findWeaponEffect searches rows by code, and three
 * getters pick one field or a fallback. The functions apply none of the effects described and keep
 * no state between calls.
 */
#include "rules/KVEffectLines.h"

#include <cstddef>

#include "base/SGArray.h"
#include "rules/KVEGenericListItem.h"

namespace {

// Both members point at string literals, which live as long as the program. The icon stands first
// here, whereas KVEGenericListItem::create takes the text first, so propertyLines passes the two
// in the opposite order.
struct EffectLine {
    const char* icon;
    const char* text;
};

// Lets a table hold arrays of different lengths side by side: a pointer to the first row plus the
// number of rows. It does not own or copy the rows, so the array behind it has to outlive it, as
// the constants below do.
struct EffectLines {
    const EffectLine* lines;
    int count;
};

// Taking the array by reference keeps its length in the type, so N is deduced and the count cannot
// drift when a line is added or removed. A plain pointer would not match this parameter. For
// kConflict1, with five rows, the result is its address and 5.
template <std::size_t N>
constexpr EffectLines linesOf(const EffectLine (&lines)[N])
{
    return {lines, static_cast<int>(N)};
}

// Conflict type 1 by its place in kConflictLines; the number in the name has no effect in code.
// The $5,000 limit is typed into a sentence here and again in kConflict2 and kConflict6, so a
// changed limit means editing all three.
const EffectLine kConflict1[] = {
    {"icon_prop_mission_package.png", "Sales of cargo manufactured by the opposing faction is blocked"},
    {"icon_prop_rep_bad.png", "Sales by captains who have heritage of the opposing faction blocked"},
    {"icon_prop_trade.png", "Trading in Exchanges of the opposing faction will cause Reputation loss but if the sale is over $5,000 you support the local faction and increase their Conflict Score"},
    {"icon_prop_military.png", "Increased chance to encounter Military ships in Orbital Operations"},
    {"icon_prop_officer_danger.png", "Faction Military ships are more hostile"},
};
// The longest conflict list, with eight lines. The third line is an exception to the second, so
// the two have to stay next to each other in this order to make sense.
const EffectLine kConflict2[] = {
    {"icon_prop_mission_package.png", "Sales of cargo manufactured by the opposing faction is completely blocked"},
    {"icon_prop_rep_bad.png", "Trading cargo manufactured by the opposing faction in any Exchange will cause Reputation loss but if the sale is over $5,000 you support the opposing faction and increase their Conflict Score"},
    {"icon_prop_mission_package.png", "However, no Reputation loss for trading of cargo manufactured by a faction at that faction's own Exchange."},
    {"icon_prop_military.png", "Increased chance to encounter Military ships in Orbital Operations"},
    {"icon_prop_officer_danger.png", "Faction Smuggler and Merchant ships are more hostile"},
    {"icon_prop_captain.png", "Prize Courts allow the ships of enemy Merchant, Smugglers or Pirates to be seized as prizes"},
    {"icon_prop_intimidate.png", "Reputation loss for Acknowledging Merchant ships of the opposing faction"},
    {"icon_prop_rep.png", "Rep gain for destroying Merchant, Smuggler or Pirate ships to support Trade War"},
};
// The Prize Courts line names other ship kinds here than in kConflict2 and kConflict4. Pirates
// appear in all three, so a change to how they are treated touches each table.
const EffectLine kConflict3[] = {
    {"icon_prop_officer_danger.png", "Faction Spy ships are more hostile"},
    {"icon_prop_intel.png", "Increased sale price of Intel for Contacts"},
    {"icon_prop_stealth.png", "Increased chance to encounter Spy ships in Orbital Operations"},
    {"icon_prop_missions.png", "Mission payments and risks increased"},
    {"icon_prop_influence_bad.png", "Losing the Conflict can be devastating to Contacts within the defeated faction"},
    {"icon_prop_captain.png", "Prize Courts allow the ships of enemy Spies, Pirates or Zealots to be seized as prizes"},
    {"icon_prop_intimidate.png", "Reputation loss for Acknowledging Spy or Zealot ships of the opposing faction"},
};
// The hostility line speaks of all faction ships, where kConflict1 names Military ships and
// kConflict3 Spy ships. kConflict7 carries the same sentence as this table.
const EffectLine kConflict4[] = {
    {"icon_prop_military.png", "Increased chance to encounter military ships in Orbital Operations"},
    {"icon_prop_officer_danger.png", "All faction ships are more hostile"},
    {"icon_prop_missions.png", "Mission payments and risks are increased"},
    {"icon_prop_captain.png", "Prize Courts allow the ships of enemy Military Officers, Bounty Hunters, Zealots or Pirates to be seized as prizes"},
    {"icon_prop_intimidate.png", "Reputation loss for Acknowledging ships of the opposing faction"},
    {"icon_prop_rep.png", "Rep gain for destroying Military Officer, Bounty Hunter, Zealot, Spy or Pirate ships to support Solar War"},
};
// Describes allies and not opponents, so the intimidate icon marks a gain for Acknowledging ships
// here and a loss in types 2, 3, 4 and 7. Read the sentence, not the icon, for the direction.
const EffectLine kConflict5[] = {
    {"icon_prop_shipdanger.png", "Reputation loss for destroying ships of an allied faction"},
    {"icon_prop_intimidate.png", "Reputation gain for Acknowledging Military ships of an allied faction"},
    {"icon_prop_missions.png", "Increased Reputation gain for Missions"},
    {"icon_prop_influence.png", "Greatly aids military Contacts in both factions"},
};
// Two lines share the trade icon, so an icon cannot serve as a key for finding a line.
const EffectLine kConflict6[] = {
    {"icon_prop_permit.png", "Trade Permits (up to grade 2) are shared between allied factions"},
    {"icon_prop_trade.png", "Increased chance to encounter Merchant Ships in Orbital Operations"},
    {"icon_prop_rep.png", "Reputation gain for Acknowledging Merchant ships of an allied faction"},
    {"icon_prop_trade.png", "Executing a trade of $5,000 or more in one faction's Exchange will increase their Conflict Score and improve their position within the Alliance"},
    {"icon_prop_influence.png", "Greatly aids mercantile Contacts in both factions"},
};
// Shares three sentences word for word: the hostility with kConflict4, the mission payments and
// the danger to defeated Contacts with kConflict3. They are separate literals, so an edit to one
// leaves its twin as it was.
const EffectLine kConflict7[] = {
    {"icon_prop_edict.png", "Increased chance to encounter Bounty Hunter ships"},
    {"icon_prop_officer_danger.png", "All faction ships are more hostile"},
    {"icon_prop_missions.png", "Mission payments and risks increased"},
    {"icon_prop_influence_bad.png", "Losing the Conflict can be devastating to Contacts within the defeated faction"},
    {"icon_prop_intimidate.png", "Reputation loss for Acknowledging Spy or Bounty Hunter ships of the opposing faction"},
};
// The position sets the type: entry 0 is type 1 and entry 6 is type 7. Swapping or removing
// entries gives types other texts, so a new type goes at the end. propertyLines takes its upper
// limit from the array's length and needs no edit.
const EffectLines kConflictLines[] = {linesOf(kConflict1), linesOf(kConflict2), linesOf(kConflict3), linesOf(kConflict4), linesOf(kConflict5), linesOf(kConflict6), linesOf(kConflict7)};

// Zone rumour type 1, the counterpart of type 2: a shortage of goods here, a surplus there.
const EffectLine kZoneRumor1[] = {
    {"icon_prop_credits.png", "Goods in short supply sell for far more than usual in this zone's exchange."},
    {"icon_prop_trade.png", "Traders who bring the goods in demand will find buyers waiting at the exchange."},
};
const EffectLine kZoneRumor2[] = {
    {"icon_prop_credits.png", "Goods flooding the market can be bought here at deeply reduced prices."},
    {"icon_prop_trade.png", "Selling the goods in surplus here earns far less than usual."},
    {"icon_prop_influence.png", "Merchant contacts in this zone gain Influence while the surplus lasts."},
};
// The +5 in the Trade Law sentence is plain text and follows no variable, like the other figures
// in these tables. When the rule's number changes, the string has to be edited by hand.
const EffectLine kZoneRumor3[] = {
    {"icon_prop_tradelaw.png", "With the trade officers prowling the exchange and starport, this zone's Trade Law is temporarily elevated by +5 and lower Legality cargo will be harder to sell."},
    {"icon_prop_permit.png", "Trade Permits are checked at every sale and illegal goods are seized when found."},
    {"icon_prop_credits.png", "Smuggled goods fetch a premium on the black market while the embargo holds."},
    {"icon_prop_rep.png", "Getting caught breaking the embargo costs Reputation with the local faction."},
    {"icon_prop_influence.png", "Military contacts in this zone gain Influence during the embargo."},
};
// Grants +1 bonus level to hall recruits and to specialists from Contacts in two separate lines.
// kZoneRumor8 and kZoneRumor21 use the same pair with +2 and +3, so both lines of a pair have to
// name the same number.
const EffectLine kZoneRumor4[] = {
    {"icon_prop_credits.png", "The new taxes have raised the price on every good sold in the exchange by 20%."},
    {"icon_prop_xp.png", "Desperate to leave this embattled zone, quality recruits are available in the hall. All recruits gain +1 bonus level."},
    {"icon_prop_xp.png", "All specialist recruits offered by our Contacts in this zone gain +1 bonus level"},
    {"icon_prop_influence.png", "The prince's tax collectors gain Influence while merchant contacts lose it."},
};
// The +2 here is limited to Mechanics, and one line covers hall and Contacts; kZoneRumor8 gives +2
// to all recruits and uses a line for each source.
const EffectLine kZoneRumor5[] = {
    {"icon_prop_starport.png", "The starport is closed: no repairs, upgrades, new ships or refuelling until it reopens."},
    {"icon_prop_influence.png", "With work halted at the starport, skilled mechanics are looking for other work and willing to go offworld to get it. Any Mechanic recruited in the hall or from Contacts gains +2 bonus levels."},
    {"icon_prop_influence.png", "Military contacts in this zone gain Influence while they hunt the saboteurs."},
};
const EffectLine kZoneRumor6[] = {
    {"icon_prop_trade.png", "The exchange is shuttered: no goods can be bought or sold here."},
    {"icon_prop_credits.png", "Black market dealers raise their prices while the exchange stays closed."},
    {"icon_prop_influence.png", "Merchant contacts in this zone lose Influence while trade is suspended."},
};
// The -5 modifier appears again in kZoneRumor20 for another kind of unrest, and each is typed out
// separately.
const EffectLine kZoneRumor7[] = {
    {"icon_prop_spice.png", "The spice halls are half empty and crews find little rest while the unrest lasts."},
    {"icon_prop_tradelaw.png", "With lawlessness ruling, this zone's Trade Law plummets with a -5 modifier."},
    {"icon_prop_battle.png", "Rioters and thugs make every visit to the zone a risk of a crew fight."},
    {"icon_prop_influence.png", "Underworld contacts in this zone gain Influence while order breaks down."},
};
const EffectLine kZoneRumor8[] = {
    {"icon_prop_population.png", "With the confluence of expertise, we have our pick of quality candidates in the hall. All recruits gain +2 bonus levels."},
    {"icon_prop_xp.png", "All specialist recruits offered by our Contacts in this zone gain +2 bonus levels."},
    {"icon_prop_battle.png", "Hired blades are easy to find: combat specialists can be recruited in the hall."},
    {"icon_prop_battle.png", "Brawls between rival crews break out often; expect trouble in the spice halls."},
};
const EffectLine kZoneRumor9[] = {
    {"icon_prop_starport.png", "The starport's yards are busy: more components and ships are offered for sale."},
    {"icon_prop_population.png", "Skilled dock workers and engineers can be recruited in the hall."},
    {"icon_prop_fuel.png", "Water-fuel is cheaper while the boom lasts."},
    {"icon_prop_influence.png", "Merchant and industrial contacts in this zone gain Influence during the boom."},
};
// The counterpart of kZoneRumor11. The 20% here is a bonus on the chance of Good and Rare reward
// cards, whereas the 1% there is the chance itself, so the two figures cannot be compared
// directly.
const EffectLine kZoneRumor10[] = {
    {"icon_prop_reward.png", "All Good and Rare reward cards gain a +20% chance to appear while Exploring."},
    {"icon_prop_stash.png", "Explorers may find hidden caches of resources left behind by other prospectors."},
};
// The second line holds for Exploring on a Mission, the first for Exploring in general, so they
// stay separate.
const EffectLine kZoneRumor11[] = {
    {"icon_prop_danger.png", "The surface has been picked clean: Exploring here turns up little of value."},
    {"icon_prop_missions.png", "If Exploring for a Mission, all Good and Rare reward cards are reduced to a 1% chance to appear and Pirates are very likely to ambush your expedition."},
};
// A single line needs no special case: linesOf gives a count of 1 and the caller gets an array
// with one item.
const EffectLine kZoneRumor12[] = {
    {"icon_prop_danger.png", "Exploration expeditions are more likely to encounter maximum danger to crew members and more difficult Skill Saves to avoid damage."},
};
const EffectLine kZoneRumor13[] = {
    {"icon_prop_explorer.png", "Artifact finds are more likely for expeditions that Explore this zone."},
    {"icon_prop_explorer.png", "The lost expedition's gear and records may still be found on the surface."},
};
// kZoneRumor22 has the same two icons in the same order but tells of duvori broods. The two cannot
// be merged, because each type needs its own place in kZoneRumorLines.
const EffectLine kZoneRumor14[] = {
    {"icon_prop_xeno.png", "Expeditions that Explore this zone are likely to run into xeno and fight them."},
    {"icon_prop_explorer.png", "Xeno hunters who Explore here earn more Reputation and rewards for every kill."},
};
// The warning stage before the Outbreak of type 16: the first line tells how a delivery of 10 or
// more medicines may still remove the Rumor. With seven lines this is the longest zone list.
const EffectLine kZoneRumor15[] = {
    {"icon_prop_pox.png", "There is still a chance this faction holding could be spared an outbreak. Selling 10 or more Basic or Advanced Medicines, or Zozovir Medical Bays will have a percentage chance of stopping the disease's spread and removing this Rumor before it becomes an Outbreak. Larger deliveries impart a higher chance and any delivery will gain Rep with the local faction."},
    {"icon_prop_credits.png", "Medical supplies sell for more than usual as clinics stock up."},
    {"icon_prop_pox.png", "Crew on spice leave here risk catching the crimson pox."},
    {"icon_prop_pox.png", "Recruits from this zone may already carry the infection."},
    {"icon_prop_trade.png", "Food and medical goods are in high demand at the exchange."},
    {"icon_prop_credits.png", "Luxury goods sell for less while the population worries."},
    {"icon_prop_influence_bad.png", "Contacts in this zone lose Influence as fear spreads."},
};
// Names the same amount of 10 as kZoneRumor15, but for gaining Reputation and no longer for
// stopping the disease. A change to that amount concerns both strings.
const EffectLine kZoneRumor16[] = {
    {"icon_prop_pox.png", "The crimson pox is raging: crew who land here risk infection."},
    {"icon_prop_credits.png", "Every clinic and ward is begging for Basic and Advanced Medicines and willing to pay premium credits for them. We can sell medical supplies here without concern for Trade Law or Permit and we will gain Reputation with the local faction for selling off 10 or more."},
    {"icon_prop_health.png", "Healing at the clinic costs more and takes longer during the outbreak."},
    {"icon_prop_trade.png", "Most goods other than medicines are hard to sell while the zone is sick."},
    {"icon_prop_influence_bad.png", "Contacts in this zone lose Influence and some may die of the pox."},
};
const EffectLine kZoneRumor17[] = {
    {"icon_prop_trade.png", "Basic and Advanced Medicines sell for much more than usual at the exchange."},
    {"icon_prop_influence.png", "Medical contacts in this zone gain Influence during the shortage."},
};
// States the Spice rating as a fixed 7, while kZoneRumor19 adds +2 to whatever the zone has. The
// wording differs for that reason and should not be unified.
const EffectLine kZoneRumor18[] = {
    {"icon_prop_spice.png", "During the festival, the spice hall is a non-stop celebration. The zone's Spice rating is increased to 7 and spice flows freely and there is no limit to how much a crew may consume."},
    {"icon_prop_population.png", "Crowds of revellers fill the hall: more recruits than usual are on offer."},
    {"icon_prop_tradelaw.png", "Regulations are lax during the weeks of festivities, Trade Law is reduced by -4."},
    {"icon_prop_xp.png", "Drawn by the carnival atmosphere, quality recruits and entertainers are available. Saboteurs and Blade Dancers can be recruited in the hall and any recruit in the hall or from Contacts gains +1 bonus level."},
    {"icon_prop_influence.png", "Underworld and spice contacts in this zone gain Influence during the festival."},
};
const EffectLine kZoneRumor19[] = {
    {"icon_prop_xp.png", "Multiple classes are graduating from every major academy and specialist recruits will be easy to hire. Anyone recruited in the hall or from Contacts gain +1 bonus level."},
    {"icon_prop_population.png", "More recruits than usual are waiting in the hall."},
    {"icon_prop_spice.png", "Buoyed by the excitement and the celebrations, the zone's Spice Rating is increased by +2 during this time."},
    {"icon_prop_influence.png", "Academy and military contacts in this zone gain Influence."},
};
const EffectLine kZoneRumor20[] = {
    {"icon_prop_spice.png", "The spice halls are closed to outsiders while the riots rage."},
    {"icon_prop_tradelaw.png", "With the mob always about to boil over, all faction defense and security is focused on containing the riots. This zone's Trade Law plummets with a -5 modifier."},
    {"icon_prop_fuel.png", "Water-fuel costs far more while the riots disrupt supply."},
    {"icon_prop_influence.png", "Coalition contacts in this zone lose Influence while dissident contacts gain it."},
};
// Holds the highest recruit bonus of the zone lists, +3, above the +1 of types 4, 18 and 19 and
// the +2 of types 5 and 8.
const EffectLine kZoneRumor21[] = {
    {"icon_prop_population.png", "With the confluence of untrained laborers and experts on the zone, we have our pick of the highest quality candidates in the hall. All recruits gain +3 bonus levels."},
    {"icon_prop_xp.png", "All specialist recruits offered by our Contacts in this zone gain +3 bonus levels."},
    {"icon_prop_battle.png", "Veteran soldiers and combat specialists can be recruited in the hall."},
    {"icon_prop_population.png", "Recruits from this zone ask lower wages while the drive lasts."},
    {"icon_prop_influence.png", "Military and Coalition contacts in this zone gain Influence."},
};
const EffectLine kZoneRumor22[] = {
    {"icon_prop_xeno.png", "Duvori broods swarm the surface: expeditions that Explore here will fight them."},
    {"icon_prop_explorer.png", "Those who clear duvori broods while Exploring earn Reputation and rare finds."},
};
// The last zone type; 24 is out of range and gives an empty array.
const EffectLine kZoneRumor23[] = {
    {"icon_prop_danger.png", "We cannot land here, nor receive any services from the wreckage of what was once an indie holding."},
};
// Read as table[type - 1]: zone rumour 15 takes entry 14, which is kZoneRumor15. The arrays are
// numbered like the types, which makes a gap or a swap in this line easy to spot; the compiler
// would accept both.
const EffectLines kZoneRumorLines[] = {linesOf(kZoneRumor1), linesOf(kZoneRumor2), linesOf(kZoneRumor3), linesOf(kZoneRumor4), linesOf(kZoneRumor5), linesOf(kZoneRumor6), linesOf(kZoneRumor7), linesOf(kZoneRumor8), linesOf(kZoneRumor9), linesOf(kZoneRumor10), linesOf(kZoneRumor11), linesOf(kZoneRumor12), linesOf(kZoneRumor13), linesOf(kZoneRumor14), linesOf(kZoneRumor15), linesOf(kZoneRumor16), linesOf(kZoneRumor17), linesOf(kZoneRumor18), linesOf(kZoneRumor19), linesOf(kZoneRumor20), linesOf(kZoneRumor21), linesOf(kZoneRumor22), linesOf(kZoneRumor23)};

// Planet rumours speak of a whole system, not of one zone. Two sentences, on running the blockade
// and on patrols in every orbit, return unchanged in kPlanetRumor7.
const EffectLine kPlanetRumor1[] = {
    {"icon_prop_stealth.png", "Landing or leaving any world of the system requires slipping past the blockade."},
    {"icon_prop_pilot.png", "Pilots who run the blockade face hard Skill Saves; failure means a fight with the navy."},
    {"icon_prop_tradelaw.png", "Cargo is searched on arrival and contraband is seized by the blockading fleet."},
    {"icon_prop_military.png", "Military ships patrol every orbit; encounters with them are far more likely."},
    {"icon_prop_trade.png", "Goods run short on the blockaded worlds and sell for more than usual."},
    {"icon_prop_tradelaw.png", "Local security is on high alert and trade officials are crawling the exchanges. Trade Law is increased by +1."},
    {"icon_prop_intel.png", "Contacts pay more for intel on the blockading fleet."},
    {"icon_prop_influence.png", "Military contacts in the system gain Influence while merchant contacts lose it."},
};
// Shares three sentences with kPlanetRumor6: the harder Skill Saves, the scarce supplies and the
// loss for merchant contacts. The Trade Law lines look alike too, but each names its own storm, so
// a copied line needs that word changed.
const EffectLine kPlanetRumor2[] = {
    {"icon_prop_shipdanger.png", "Meteors strike ships in orbit: every landing and orbital operation risks hull damage."},
    {"icon_prop_danger.png", "Orbital operations in the system face harder Skill Saves."},
    {"icon_prop_trade.png", "Supplies are scarce and exchanges pay more for most goods."},
    {"icon_prop_tradelaw.png", "Trade goods are hard to come by during a meteor storm, and exchanges are more willing to accept whatever they can get. Trade Law is reduced by -2."},
    {"icon_prop_influence.png", "Merchant contacts in the system lose Influence while the storm lasts."},
    {"icon_prop_xp.png", "Pilots who bring their ship through the storm gain extra experience."},
};
// The two lines with the Trade Law icon say different things: one describes the open sale of
// stolen cargo, the other gives the modifier of -1. The second is the one to edit when the
// modifier changes.
const EffectLine kPlanetRumor3[] = {
    {"icon_prop_danger.png", "Pirate raiders strike at ships entering and leaving the system."},
    {"icon_prop_pilot.png", "Evading the raiders calls for hard Pilot Skill Saves."},
    {"icon_prop_battle.png", "Encounters with pirate ships are far more likely in orbit."},
    {"icon_prop_tradelaw.png", "Pirates sell stolen cargo openly; the law looks the other way."},
    {"icon_prop_military.png", "Few military patrols answer distress calls in the system."},
    {"icon_prop_trade.png", "Exchanges pay more for goods that reach them through the raids."},
    {"icon_prop_tradelaw.png", "With pirates raiding the incoming shipping lines, exchanges are more willing to accept whatever they can get. Trade Law is reduced by -1."},
    {"icon_prop_trade.png", "Stolen goods turn up cheap on the black markets of the system."},
    {"icon_prop_influence.png", "Underworld contacts in the system gain Influence while the pirates stay."},
};
// Ten lines, matched icon for icon and in the same order by kPlanetRumor13, where duvori take the
// place of xeno. Keep the two in step when a line is inserted or moved.
const EffectLine kPlanetRumor4[] = {
    {"icon_prop_shipdanger.png", "Xeno spores drift through orbit and can infest ships that land."},
    {"icon_prop_officer_danger.png", "Crew who go to the surface risk infection by the spores."},
    {"icon_prop_pilot.png", "Pilots must steer clear of spore clouds; landing calls for a Pilot Skill Save."},
    {"icon_prop_officer_danger.png", "Xeno hatchlings attack landing parties on every world of the system."},
    {"icon_prop_population.png", "Fewer recruits dare to stay on the infested worlds."},
    {"icon_prop_military.png", "Military ships burn the spore clouds and stop passing ships for inspection."},
    {"icon_prop_trade.png", "Food and medicines sell for more on the infested worlds."},
    {"icon_prop_trade.png", "Exchanges buy little else while the spores fall."},
    {"icon_prop_explorer.png", "Expeditions that Explore here meet xeno but may find rare xeno artifacts."},
    {"icon_prop_influence.png", "Xeno hunter contacts in the system gain Influence."},
};
// Forbids landing outright, where types 1 and 7 let a pilot slip past a blockade. That is why no
// line here speaks of Skill Saves.
const EffectLine kPlanetRumor5[] = {
    {"icon_prop_starport.png", "No landing is allowed on any world of the system while the quarantine holds."},
    {"icon_prop_rumor.png", "Rumours about the cause of the quarantine spread through the spice halls."},
    {"icon_prop_intel.png", "Contacts pay more for intel on what is happening behind the quarantine."},
    {"icon_prop_military.png", "Military ships turn back every ship that tries to land."},
    {"icon_prop_influence.png", "Government contacts in the system gain Influence while the quarantine lasts."},
};
// Adds radiation sickness and the fuel cost of jumps, which the meteor storm of kPlanetRumor2 does
// not mention.
const EffectLine kPlanetRumor6[] = {
    {"icon_prop_shipdanger.png", "The ion storm scrambles ship systems: landing and orbital operations risk damage."},
    {"icon_prop_danger.png", "Orbital operations in the system face harder Skill Saves."},
    {"icon_prop_officer_danger.png", "Crew exposed to the storm risk radiation sickness."},
    {"icon_prop_trade.png", "Supplies are scarce and exchanges pay more for most goods."},
    {"icon_prop_tradelaw.png", "Trade goods are hard to come by during an ion storm, and exchanges are more willing to accept whatever they can get. Trade Law is reduced by -2."},
    {"icon_prop_xp.png", "Crews who work through the storm gain extra experience."},
    {"icon_prop_influence.png", "Merchant contacts in the system lose Influence while the storm lasts."},
    {"icon_prop_fuel.png", "Jumps out of the storm cost more fuel."},
};
// The first line differs from that of kPlanetRumor1 by the single word "plague", so the two are
// easily confused when searching for the text.
const EffectLine kPlanetRumor7[] = {
    {"icon_prop_stealth.png", "Landing or leaving any world of the system requires slipping past the plague blockade."},
    {"icon_prop_pilot.png", "Pilots who run the blockade face hard Skill Saves; failure means a fight with the navy."},
    {"icon_prop_trade.png", "Medicines and food sell for far more on the blockaded worlds."},
    {"icon_prop_credits.png", "Smugglers who bring medical supplies through the blockade earn premium credits."},
    {"icon_prop_tradelaw.png", "Cargo from the system is searched and seized as a plague risk."},
    {"icon_prop_military.png", "Military ships patrol every orbit; encounters with them are far more likely."},
    {"icon_prop_intel.png", "Contacts pay more for intel on the spread of the pox."},
    {"icon_prop_influence.png", "Medical and military contacts in the system gain Influence."},
};
// Types 8, 9 and 10 are salvage sites and open with the same three icons, for salvage, repair and
// officers. Types 8 and 10 add a fourth line of their own.
const EffectLine kPlanetRumor8[] = {
    {"icon_prop_salvage.png", "The derelict space hive can be Salvaged for rare parts and xeno relics."},
    {"icon_prop_repair.png", "Salvage crews recover components that lower the cost of repairs."},
    {"icon_prop_officer.png", "Officers who lead salvage teams into the hive gain experience."},
    {"icon_prop_shipdanger.png", "Xeno still nest in the hive and may attack ships that dock with it."},
};
const EffectLine kPlanetRumor9[] = {
    {"icon_prop_salvage.png", "The abandoned medical station can be Salvaged for medical supplies and equipment."},
    {"icon_prop_repair.png", "Salvage crews recover parts that lower the cost of repairs."},
    {"icon_prop_officer.png", "Doctors and officers who explore the station gain experience."},
};
const EffectLine kPlanetRumor10[] = {
    {"icon_prop_salvage.png", "The old military orbital can be Salvaged for weapon parts and armor."},
    {"icon_prop_repair.png", "Salvage crews recover components that lower the cost of repairs."},
    {"icon_prop_officer.png", "Officers who lead salvage teams aboard gain experience."},
    {"icon_prop_rank.png", "Recovering military records from the orbital earns Rank with its faction."},
};
// The two repair lines point in opposite directions: helping to repair the orbital earns credits,
// while repairing a ship there costs more.
const EffectLine kPlanetRumor11[] = {
    {"icon_prop_salvage.png", "The wrecked sections of the orbital can be Salvaged for parts and cargo."},
    {"icon_prop_repair.png", "Ships that help repair the orbital earn credits and Reputation."},
    {"icon_prop_starport.png", "The orbital's starport offers only limited services until it is rebuilt."},
    {"icon_prop_shipdanger.png", "Debris around the orbital damages ships that come too close."},
    {"icon_prop_credits.png", "The faction pays well for repair materials and rescue work."},
    {"icon_prop_repair.png", "Ship repairs cost more while the orbital's yards are damaged."},
    {"icon_prop_fuel.png", "Fuel is scarce and costly at the damaged orbital."},
};
// The reverse of kPlanetRumor11 in its prices: repairs and fuel are cheaper in this list and
// dearer in that one.
const EffectLine kPlanetRumor12[] = {
    {"icon_prop_salvage.png", "Construction scrap around the orbital can be Salvaged."},
    {"icon_prop_repair.png", "Construction crews offer repairs at lower prices."},
    {"icon_prop_starport.png", "The orbital's starport offers more components while construction goes on."},
    {"icon_prop_credits.png", "Construction materials sell for more at the orbital."},
    {"icon_prop_repair.png", "Upgrades and component replacements cost less during construction."},
    {"icon_prop_fuel.png", "Fuel is cheaper at the orbital while supply ships come and go."},
};
// The line on what else the exchanges buy refers to the goods named just above it, so those two
// have to stay in this order. The same holds for the pair in kPlanetRumor4.
const EffectLine kPlanetRumor13[] = {
    {"icon_prop_shipdanger.png", "Duvori spores drift through orbit and can infest ships that land."},
    {"icon_prop_officer_danger.png", "Crew who go to the surface risk being taken by the duvori."},
    {"icon_prop_pilot.png", "Pilots must avoid the spore clouds; landing calls for a Pilot Skill Save."},
    {"icon_prop_officer_danger.png", "Duvori broods attack landing parties on every world of the system."},
    {"icon_prop_population.png", "Recruits flee the system; few remain in the halls."},
    {"icon_prop_military.png", "Military ships hunt the spore clouds and stop passing ships for inspection."},
    {"icon_prop_trade.png", "Weapons and medicines sell for more on the threatened worlds."},
    {"icon_prop_trade.png", "Exchanges buy little else while the spores fall."},
    {"icon_prop_explorer.png", "Expeditions that Explore here meet duvori but may find their relics."},
    {"icon_prop_influence.png", "Xeno hunter and military contacts in the system gain Influence."},
};
// planetRumorPropertyLines(13) reads entry 12 and returns ten items; 14 gives an empty array.
// Numbering starts again at 1 in each of the four tables, so a type number has a meaning only
// together with its table.
const EffectLines kPlanetRumorLines[] = {linesOf(kPlanetRumor1), linesOf(kPlanetRumor2), linesOf(kPlanetRumor3), linesOf(kPlanetRumor4), linesOf(kPlanetRumor5), linesOf(kPlanetRumor6), linesOf(kPlanetRumor7), linesOf(kPlanetRumor8), linesOf(kPlanetRumor9), linesOf(kPlanetRumor10), linesOf(kPlanetRumor11), linesOf(kPlanetRumor12), linesOf(kPlanetRumor13)};

// kQuadrantRumor7 has the same six icons in the same order, with a named fleet in place of the
// nameless pirates. A line added to one may be wanted in the other.
const EffectLine kQuadrantRumor1[] = {
    {"icon_prop_danger.png", "Pirate fleets attack ships throughout the quadrant; ship encounters are more likely."},
    {"icon_prop_acc.png", "Pirate gunners are well drilled: enemy ships hit more often."},
    {"icon_prop_military.png", "Military patrols are stretched thin and rarely come to help."},
    {"icon_prop_influence.png", "Underworld contacts in the quadrant gain Influence."},
    {"icon_prop_tradelaw.png", "Stolen goods flood the black markets and Trade Law is enforced less."},
    {"icon_prop_explorer.png", "Explorers find pirate caches hidden in the quadrant's wilderness zones."},
};
const EffectLine kQuadrantRumor2[] = {
    {"icon_prop_military.png", "Military patrols stop ships throughout the quadrant and search their cargo."},
    {"icon_prop_acc.png", "Patrol gunners are well drilled: military ships hit more often."},
    {"icon_prop_stealth.png", "Smugglers and pirates find it harder to avoid detection."},
    {"icon_prop_tradelaw.png", "Heightened military presence and discipline trickles down to trade officials and everything tightens up. Trade Law is increased by +1."},
    {"icon_prop_influence.png", "Military contacts in the quadrant gain Influence."},
};
// The last sentence, on rewards for hunting xeno, returns word for word in types 8 and 9; an edit
// belongs in all three.
const EffectLine kQuadrantRumor3[] = {
    {"icon_prop_morale.png", "Crews grow uneasy as xeno sightings mount."},
    {"icon_prop_officer_danger.png", "Xeno ships attack travellers throughout the quadrant."},
    {"icon_prop_explorer.png", "Expeditions run into xeno more often while Exploring."},
    {"icon_prop_influence.png", "Xeno hunter contacts in the quadrant gain Influence."},
    {"icon_prop_rep.png", "Those madmen who hunt the xeno will find the factions more eager to reward their efforts with Reputation and credits."},
};
// Gives a figure for Trade Law, -1, where types 1 and 7 say that it is enforced less without
// naming a number.
const EffectLine kQuadrantRumor4[] = {
    {"icon_prop_danger.png", "Pirates follow the merchant fleets; encounters with raiders are more likely."},
    {"icon_prop_acc.png", "Merchant escorts are alert and their gunners hit more often."},
    {"icon_prop_trade.png", "Merchant fleets buy resources across the quadrant and pay more for them."},
    {"icon_prop_influence.png", "Merchant contacts in the quadrant gain Influence."},
    {"icon_prop_tradelaw.png", "With profit potential running high, the local trade officials are willing to slacken regulations. Trade Law is reduced by -1."},
    {"icon_prop_intel.png", "Contacts pay more for intel on trade routes and prices."},
};
const EffectLine kQuadrantRumor5[] = {
    {"icon_prop_explorer.png", "Explorers are more likely to find artifacts in the quadrant."},
    {"icon_prop_military.png", "Military ships search passing ships for stolen artifacts."},
    {"icon_prop_acc.png", "Treasure hunters are armed and ready; their gunners hit more often."},
    {"icon_prop_influence.png", "Underworld contacts in the quadrant gain Influence."},
    {"icon_prop_intel.png", "Contacts pay more for intel on the artifact cache."},
    {"icon_prop_tradelaw.png", "Artifacts and illegal goods sell more easily on the black market."},
};
// Two fuel lines for two effects, the cost of jumps and the yield of scoops. Neither names a
// figure, so they stay true when the amounts change.
const EffectLine kQuadrantRumor6[] = {
    {"icon_prop_morale.png", "Crews suffer under the radiation and their morale falls."},
    {"icon_prop_navigation.png", "Navigating the storm calls for harder Navigation Skill Saves."},
    {"icon_prop_fuel.png", "Jumps within the quadrant cost more fuel."},
    {"icon_prop_influence.png", "Contacts in the quadrant lose Influence while the storm lasts."},
    {"icon_prop_xp.png", "Crews who weather the storm gain extra experience."},
    {"icon_prop_fuel.png", "Fuel scoops gather less while the radiation lasts."},
};
const EffectLine kQuadrantRumor7[] = {
    {"icon_prop_danger.png", "Zarna Velk's Zarnfleet raids ships throughout the quadrant; pirate encounters are far more likely."},
    {"icon_prop_acc.png", "The Zarnfleet's veteran gunners hit more often."},
    {"icon_prop_military.png", "Military fleets hunt the Zarnfleet and stop ships they suspect of aiding it."},
    {"icon_prop_influence.png", "Underworld contacts in the quadrant gain Influence while Zarna Velk rules the lanes."},
    {"icon_prop_tradelaw.png", "The Zarnfleet's plunder floods the black markets and Trade Law is enforced less."},
    {"icon_prop_explorer.png", "Explorers may find the Zarnfleet's hidden caches in wilderness zones."},
};
// The longest quadrant list, with ten lines. Its two Reputation lines are not duplicates: one
// rewards destroying duvori, the other hunting xeno in general.
const EffectLine kQuadrantRumor8[] = {
    {"icon_prop_navigation.png", "Duvori swarms haunt the jump gates; jumps call for harder Navigation Skill Saves."},
    {"icon_prop_officer_danger.png", "Duvori attack crews in every system and wilderness zone of the quadrant."},
    {"icon_prop_explorer.png", "Expeditions run into duvori broods while Exploring."},
    {"icon_prop_shipdanger.png", "Duvori swarms attack ships in orbit and at the gates."},
    {"icon_prop_salvage.png", "Wrecks left by the swarms can be Salvaged for parts."},
    {"icon_prop_rep.png", "Destroying duvori earns Reputation with every faction."},
    {"icon_prop_morale.png", "Crews grow fearful as the brood spreads."},
    {"icon_prop_influence_bad.png", "Contacts in the quadrant lose Influence while the brood rages."},
    {"icon_prop_officer.png", "Officers who lead the fight against the duvori gain experience."},
    {"icon_prop_rep.png", "Those madmen who hunt the xeno will find the factions more eager to reward their efforts with Reputation and credits."},
};
const EffectLine kQuadrantRumor9[] = {
    {"icon_prop_officer_danger.png", "Duvori spores have been found in the quadrant; landing parties risk meeting broods."},
    {"icon_prop_influence_bad.png", "Contacts in the quadrant lose Influence as fear spreads."},
    {"icon_prop_shipdanger.png", "Ships that land near the spores risk infestation."},
    {"icon_prop_morale.png", "Crews grow uneasy as the sightings mount."},
    {"icon_prop_rep.png", "Those madmen who hunt the xeno will find the factions more eager to reward their efforts with Reputation and credits."},
};
// The end of the list data: quadrantRumorPropertyLines(9) returns five items, and 10 returns none.
const EffectLines kQuadrantRumorLines[] = {linesOf(kQuadrantRumor1), linesOf(kQuadrantRumor2), linesOf(kQuadrantRumor3), linesOf(kQuadrantRumor4), linesOf(kQuadrantRumor5), linesOf(kQuadrantRumor6), linesOf(kQuadrantRumor7), linesOf(kQuadrantRumor8), linesOf(kQuadrantRumor9)};
// A template, so that the table's length N arrives with the table. The type is checked against
// that length, which lets one function serve tables of 7, 23, 13 and 9 entries without a limit
// passed in by hand. Type 3 gives seven lines from the conflict table and nine from the planet
// table.
template <std::size_t N>
sg::SGArray* propertyLines(const EffectLines (&table)[N], int type)
{
    // Created before the check, because an unknown type is answered with an array that has no
    // items.
    sg::SGArray* items = sg::SGArray::create();
    // Types count from 1: without the lower bound, type 0 would read the entry before the table,
    // and without the upper one type N + 1 would read past its end. The cast keeps the comparison
    // between signed numbers.
    if (type < 1 || type > static_cast<int>(N)) {
        return items;
    }
    const EffectLines& lines = table[type - 1];
    // Items are added in row order, so moving a row in an array above moves its line in the list.
    for (int i = 0; i < lines.count; ++i) {
        // Each call builds new items, and KVEGenericListItem keeps its own strings, so changing a
        // returned item leaves the tables as they are. The id is 0 for every line: lines can be
        // told apart by position or content, not by id.
        items->addObject(KVEGenericListItem::create(0, lines.lines[i].text, lines.lines[i].icon));
    }
    return items;
}

// One row holds what the three getters return, which keeps the name, icon and sentence of a code
// together.
struct WeaponEffect {
    // The search key. It has to be unique, since findWeaponEffect stops at the first match and a
    // second row with the same code would never be returned.
    int code;
    const char* name;
    const char* icon;
    const char* text;
};

// The codes leave gaps, running 16 to 18, 23 to 27 and 129 to 132, so they cannot index the array
// as the rumour types do. The order of the rows has no effect on the result while the codes are
// unique, and a new effect can go anywhere.
const WeaponEffect kWeaponEffects[] = {
    {16, "Crew Panic", "effect_weapon_crewpanic_full.png", "Major impact to hull causes CREW PANIC."},
    {17, "Electrical Fire", "effect_weapon_fires_full.png",
     "Searing explosions in compartments causes ELECTRICAL FIRE."},
    {18, "Engine Failure", "effect_weapon_enginefailure_full.png",
     "Energy surge in to ship's reactor causes ENGINE FAILURE."},
    {23, "Radiation Wash", "effect_weapon_radiationwash_full.png",
     "Pooling super-charged energy cooks crew in RADIATION WASH."},
    {24, "Venting Hull", "effect_weapon_ventinghull_full.png",
     "Piercing hits breach hull and compartments begin VENTING."},
    {25, "Distortion Field", "effect_weapon_distortionfield_full.png",
     "Elo-mag projectile scrambles ship's systems with DISTORTION FIELDS."},
    {26, "Crew Stunned", "effect_weapon_crewstunned_full.png",
     "Concussion waves ripple through decks leaving CREW STUNNED."},
    {27, "Aftershocks", "effect_weapon_aftershocks_full.png",
     "Internal explosion triggers cascading damage and AFTERSHOCKS."},
    {129, "System Blackout", "effect_weapon_system_blackout_full.png",
     "Concentrated dose of radiation knocks out power causing SYSTEM BLACKOUT."},
    {130, "Void Contortion", "effect_weapon_void_contortions_full.png",
     "Destructive disturbances in the void wrinkle physical space in VOID CONTORTIONS."},
    {131, "Ruptured Bulkheads", "effect_weapon_rupturedbulkheads_full.png",
     "Shredding fire breaches hull and RUPTURES BULKHEADS."},
    {132, "Secondary Explosions", "effect_weapon_secondary_explosions_full.png",
     "Rippling damage from initial hits cause SECONDARY EXPLOSIONS."},
};

// Goes through the rows from the top. Code 24 gives the "Venting Hull" row; 19 lies in a gap and
// gives null, which each getter has to test before reading a field. The pointer leads into the
// constant table and must not be freed.
const WeaponEffect* findWeaponEffect(int effect)
{
    // Taken by reference: with a copy, the returned address would point at a local variable that
    // ends with the loop.
    for (const WeaponEffect& row : kWeaponEffects) {
        if (row.code == effect) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

// Accepts 1 to 7. Type 2 reads entry 1 and returns eight items in the order of kConflict2.
sg::SGArray* conflictPropertyLines(int conflictType)
{
    return propertyLines(kConflictLines, conflictType);
}

// Accepts 1 to 23. A planet or quadrant rumour type passed here by mistake is not noticed, because
// their ranges lie inside this one: it returns the zone lines with that number.
sg::SGArray* zoneRumorPropertyLines(int rumorType)
{
    return propertyLines(kZoneRumorLines, rumorType);
}

// Accepts 1 to 13. Types 10 to 13 are valid here but lie above the quadrant table's nine entries,
// so mixing up the two functions may show as an empty list.
sg::SGArray* planetRumorPropertyLines(int rumorType)
{
    return propertyLines(kPlanetRumorLines, rumorType);
}

sg::SGArray* quadrantRumorPropertyLines(int rumorType)
{
    return propertyLines(kQuadrantRumorLines, rumorType);
}

// Does its own search, like the other two getters, so they can be called in any order. An unknown
// code gives the word "ERROR" as ordinary text, never null.
const char* weaponEffectName(int effect)
{
    const WeaponEffect* row = findWeaponEffect(effect);
    return row != nullptr ? row->name : "ERROR";
}

// An unknown code gets the icon of code 17, "Electrical Fire", so the icon alone does not show
// that the code is unknown. The name does, since weaponEffectName then gives "ERROR".
const char* weaponEffectIcon(int effect)
{
    const WeaponEffect* row = findWeaponEffect(effect);
    return row != nullptr ? row->icon : "effect_weapon_fires_full.png";
}

// The sentence is returned as it stands, with nothing inserted: 129 gives the blackout sentence,
// while 28 has no row and gives "ERROR".
const char* weaponEffectText(int effect)
{
    const WeaponEffect* row = findWeaponEffect(effect);
    return row != nullptr ? row->text : "ERROR";
}
