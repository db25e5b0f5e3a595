/*
 * Turns an era number and the state of the story into texts for display: a row title, a paragraph
 * and a list of icon-and-sentence lines. eraHasTexts, eraParagraph and eraEffectLines switch on
 * the same set of era numbers, so an era added to one belongs in all three. EraStory carries what
 * the story has settled, and only some eras look at it; the others have fixed wording. Nothing
 * here applies the effects the sentences describe, so rewording a line changes no odds or prices.
 */
#include "rules/KVEraTexts.h"

#include "rules/KVLogTexts.h"

namespace {

// The era whose title depends on the year. The switches below write it as case 9, so a new number
// here has to be carried into them, or title and texts would part.
constexpr int kCenturyEra = 9;

}  // namespace

// Integer division makes a year of 520 turns: turns 0 to 519 fall in year 210, turn 520 opens 211,
// and turn 47320 (91 * 520) is the first of year 301, where the century texts change. Truncation
// is toward zero, so turns -519 to -1 would also give 210.
int gameYear(int turn) { return 210 + turn / 520; }

// The year is an argument of its own here but a field of EraStory in eraParagraph. A caller
// showing both has to pass the same year, or the title could say 4th while the paragraph says 3rd.
std::string eraRowName(int era, int year)
{
    if (era == kCenturyEra) {
        // Year 300 still counts as the 3rd century and 301 is the first of the 4th. eraParagraph
        // repeats this comparison, so the boundary must move in both places.
        return year > 300 ? "4th Century" : "3rd Century";
    }
    return eraName(era);
}

// The numbers are listed because they have gaps: 4 to 7 and 10 have no texts, and a range check
// from 1 to 12 would admit them.
bool eraHasTexts(int era)
{
    switch (era) {
    case 1:
    case 2:
    case 3:
    case 8:
    case 9:
    case 11:
    case 12: return true;
    default: return false;
    }
}

// Picks a ready text and returns it as a new string that the caller owns. Three eras consult the
// story: 1 reads captainJoinedFounding, 9 reads year and 12 reads arbiterResigned. The two
// standings play no part here; they matter in eraEffectLines.
std::string eraParagraph(int era, const EraStory& story)
{
    switch (era) {
    case 1:
        // The flag changes the voice as well as the facts: with the captain's help the text says
        // "we stood beside", without it the Arbiter acts alone. Both arms must still lead to the
        // same United Coalition, since the effect lines of era 1 don't look at the flag.
        return story.captainJoinedFounding
                   ? "In this era we stood beside Arbiter Tamsyrel as she overturned centuries of settled "
                     "politics and forced the quadrant senates to a vote that raised the first central government "
                     "of the galaxy: the United Coalition."
                   : "In this era Arbiter Tamsyrel has overturned centuries of settled politics and forced the "
                     "quadrant senates to a vote that raised the first central government of the galaxy: the United "
                     "Coalition.";
    case 2:
        // The compiler joins neighbouring literals with nothing between them, so each piece but
        // the last needs its own closing space; without it this line would read "withArbiter".
        return "The United Coalition, the galaxy's first central government, has been founded on Zadorud Iroze with "
               "Arbiter Tamsyrel at its head. The young Coalition is gathering support, sending out its emissaries "
               "and testing how far its power reaches. Open hostilities are few while every faction finds its footing "
               "and gathers its strength in the new era, and the calm has sparked an economic boom.";
    case 3:
        return "Across the galaxy, medical wards and hospitals are inundated with floods of sick and dying. Those "
               "struck by the crimson pox are contagious before their symptoms are obvious -- before the night sweats "
               "and before they cough up blood, before the final, fatal fever.";
    case 8: return "";
    case 9:
        // The same boundary as in eraRowName: 300 gives the 3rd century wording, 301 the 4th. The
        // arms differ in the ordinal alone, so an edit to the rest of the paragraph has to be made
        // twice.
        return story.year > 300
                   ? "Both economic bonds and feuds between factions grow as the hyperwarp gates continue to "
                     "interconnect the many quadrants. The 4th century since the end of Exodus has seen great changes "
                     "and perhaps will still see more."
                   : "Both economic bonds and feuds between factions grow as the hyperwarp gates continue to "
                     "interconnect the many quadrants. The 3rd century since the end of Exodus has seen great changes "
                     "and perhaps will still see more.";
    case 11:
        return "Now that the United Coalition has outgrown its first uncertain years, Arbiter Tamsyrel has begun a "
               "second great political push: to bind the union's power together and to raise a military force and "
               "fleet of its own to uphold and protect Divudo Law.";
    case 12:
        // The resignation decides between an open contest for the lead and mounting pressure on
        // the Arbiter. The standings aren't read, so either wording can appear with any of the
        // three balance lines that eraEffectLines chooses from.
        return story.arbiterResigned
                   ? "Arbiter Tamsyrel has stepped down from the head of the United Coalition, after evidence came "
                     "to light that she paid a member of the Zov Mastermind cult to assassinate a prince who stood "
                     "against the union. Zazure and Ve Zevivo are now at each other's throats over who will lead it."
                   : "Support for Arbiter Tamsyrel is crumbling and the calls for her resignation grow louder "
                     "since leaked evidence tied her to the Zov Mastermind cult. Bitter discord has broken out between "
                     "Zazure and Ve Zevivo over who will take up the Coalition's reins.";
    // Reached by exactly the numbers for which eraHasTexts returns false, so callers can ask that
    // function first instead of judging by the returned text.
    default: return "";
    }
}

// Builds a new vector on each call, in the order written. Each inner pair fills an EraLine by
// position, icon first and text second. Both fields are strings, so swapping them in the struct or
// in a pair would still compile and put a sentence where the file name belongs. Era 12 is the one
// case that reads the story.
std::vector<EraLine> eraEffectLines(int era, const EraStory& story)
{
    switch (era) {
    case 1:
        return {
            {"icon_prop_missions.png",
             "Faction Contacts will be increasing Diplomatic and Spy Missions in an attempt to get ahead during these "
             "turbulent times."},
            {"icon_prop_lowmorale.png", "Increased Civil Unrest Rumors from riots on Faction worlds."},
            {"icon_prop_seen.png", "Greatly decreased Quarantined Rumors due to Faction disorganization and unrest."},
            {"icon_prop_intel.png",
             "Increased rate of Spy War Conflicts as diplomats and intelligence services vie for power."},
            {"icon_prop_military.png",
             "Decreased rate of Solar War Conflicts as military options are limited during a time of increased "
             "diplomacy."},
            {"icon_prop_influence.png",
             "New Faction Contacts operating as Coalition Liaisons have replaced local Senate Liaisons."},
        };
    case 2:
        // The last two lines share icon_prop_influence.png, so an icon name can't serve as a key
        // for finding a line. Era 11 repeats icon_prop_rumor.png in the same way.
        return {
            {"icon_prop_missions.png",
             "Faction Contacts will be increasing Diplomatic, Spy and Smuggling Missions while reducing overtly "
             "violent missions as all factions test the temperature of these new waters."},
            {"icon_prop_shipdanger.png",
             "The time of relative peace following the Second Founding decreases the rate of Solar War and Duel of "
             "Assassins Conflicts."},
            {"icon_prop_trade.png", "Cashing in on the economic prosperity, factions have an increased rate of Trade "
                                    "Alliances."},
            {"icon_prop_icon_contact_permit.png",
             "In the economic boom, Merchant Fleet Rumors are on the rise, but where there are merchants there are "
             "pirates."},
            {"icon_prop_intel.png",
             "Seeking to gather intel for the next move, factions have an increased rate of Spy War Conflicts."},
            {"icon_prop_seen.png", "Momentary calm greatly reduces rate of Blockade Rumors and Civil Unrest Rumors."},
            {"icon_prop_credits.png",
             "Factions silently gathering military strength increases rate of Mercenary and Taxes Rumors."},
            {"icon_prop_influence.png",
             "New faction Contacts operating as Council Liaisons have replaced local Senate Liaisons."},
            {"icon_prop_influence.png",
             "New United Coalition Emissaries and Commanders are being assigned and seated on faction worlds across "
             "the galaxy."},
        };
    case 3:
        return {
            {"icon_prop_void.png",
             "The crimson pox continues to spread through interstellar travel, hopping from system to system. First "
             "Infections and Outbreak Rumors are flaring up suddenly."},
            {"icon_prop_pox.png",
             "Visiting faction holdings that are infected may cause members of our crew to catch the crimson pox as "
             "well."},
            {"icon_prop_trade.png",
             "Unable to keep up with insatiable demand, zones producing Basic Medicines and Advance Medicines are "
             "likely to suffer Medical Shortage Rumors."},
            {"icon_prop_pilot.png",
             "As the scarcity and value of manufactured medicines and goods is on the rise, raiders flock like "
             "carrion birds and Pirate Fleet Rumors are more likely."},
            {"icon_prop_credits.png",
             "Merchants, Smugglers and Pirates are all more likely to have Basic or Advanced Medicines in their "
             "cargo holds."},
            {"icon_prop_icon_contact_rank.png",
             "Trying to clamp down on the insecurity caused by the spreading pox, faction navies are more likely to "
             "instigate Heavy Patrol rumors within a quadrant and Plague Blockades over infected worlds."},
            {"icon_prop_seen.png",
             "Doctors of any kind are in high demand and are being scooped up and assigned to labs, clinics and "
             "medical quarantine teams. Few Academy Doctor, Zodavaz Doctor or Zudurid Irizaridarad Contacts become "
             "available during this era."},
            {"icon_prop_tradelaw.png",
             "With shortages and outbreaks cropping up across the quadrants, factions have an increased rate of "
             "Trade Bans and Wars to try to gain an economic upper hand and access to very limited supplies."},
            {"icon_prop_shipdanger.png",
             "While fear and chaos are spreading nearly as fast as the crimson pox, no factions are willing to join "
             "in open conflict of a Solar War during this era."},
        };
    case 8:
        return {{"icon_prop_tradelaw.png", ""},
                {"icon_prop_permit.png", ""},
                {"icon_prop_credits.png", ""},
                {"icon_prop_rep.png", ""},
                {"icon_prop_influence.png", ""}};
    case 9:
        // These lines don't follow the year: unlike the title and the paragraph, they read the
        // same in the 3rd and the 4th century.
        return {
            {"icon_prop_trade.png",
             "The economic and technological disparities between quadrants left behind by their post-Exodus "
             "histories have begun to wane. Surplus Rumors are more likely to occur."},
            {"icon_prop_battle.png",
             "A feeling of future trouble hangs in the spice halls and over starport chatter. Mercenaries Rumors are "
             "more likely to occur."},
            {"icon_prop_danger.png",
             "Reports of disruptions, storms and oddities in the void seem to be on the rise. Xeno Fleet and "
             "Radiation Storm Rumors are more likely to occur."},
            {"icon_prop_intel.png",
             "While open and violent conflicts are not rare, the growing climate of economic cooperation and "
             "interdependence is leading to Spy Wars and Trade Alliances."},
            {"icon_prop_influence.png",
             "Additional United Council Emissaries and Commanders are being assigned and seated on faction worlds "
             "across the galaxy."},
        };
    case 11:
        // The riots come up again in era 12 under the same icon but in other words. The lists
        // share no strings, so renaming a rumour such as Anti-Coalition Riots means editing both.
        return {
            {"icon_prop_unlock.png",
             "The continued stabilizing and lawful force of the United Coalition has increased its standing within "
             "the galaxy. While many still view it with skepticism, within the upper echelons of faction power it is "
             "gaining traction."},
            {"icon_prop_influence_bad.png",
             "Both fear and anger are driving an anti-Coalition surge and those voices who have long rallied against "
             "the union are crying 'Guild' even louder. The disaffected populace of some zones are rising up in "
             "violence, looting and may suffer Anti-Coalition Riots Rumor."},
            {"icon_prop_battle.png",
             "In order to rapidly grow the battalions of the United Defense Force, the Coalition is urging factions "
             "to recruit aggressively which will result in UDF Recruitment Drive Rumors."},
            {"icon_prop_rumor.png",
             "In a time of both growing upheaval and growing prosperity, Mercenaries, Starport Boom and Tariffs "
             "Rumors are more common."},
            {"icon_prop_rumor.png",
             "The growing influence of the Coalition is driving an increase in Orbital Construction Rumors but "
             "Pirate Fleets are also more prevalent, picking off the full shipping lanes."},
            {"icon_prop_influence.png",
             "New United Council Emissaries, Commanders and Liaisons are being constantly assigned and seated on "
             "faction worlds across the galaxy."},
            {"icon_prop_intel.png",
             "In the face of a strengthening Coalition, the factions are choosing to keep their battles less overt. "
             "Solar Wars are unlikely while Spy Wars, Duel of Assassins and Trade Alliances are far more common."},
            {"icon_prop_credits.png",
             "Merchants and Smugglers are more likely to have Power Generators and Water Purifiers in their cargo "
             "holds while Pirates are more likely to be carrying Weapon Components."},
        };
    // The braces give balance a scope of its own. Without them the jump to default would pass over
    // its initialisation, which C++ rejects.
    case 12: {
        EraLine balance;
        // Only which standing is larger counts, not by how much: 51 to 50 and 90 to 10 both give
        // the razor-thin line for Ve Zevivo. Equal standings, including the default of 0 for both,
        // take the last branch, so balance is filled in every case.
        if (story.veZevivoStanding > story.zazureStanding) {
            balance = {"small_banner_1.png",
                       "With the weight of the mighty syndicates behind it, Ve Zevivo holds a razor-thin advantage "
                       "in the political battle to gain control of the United Coalition from the opposition."};
        } else if (story.veZevivoStanding < story.zazureStanding) {
            balance = {"small_banner_4.png",
                       "With the might of all the clans and great houses behind it, House Zazure holds a razor-thin "
                       "advantage in the political battle to gain control of the United Coalition from the "
                       "opposition."};
        } else {
            balance = {"icon_prop_rep.png",
                       "Neither Ve Zevivo nor Zazure have a commanding advantage in the political battle to gain "
                       "control of the United Coalition."};
        }
        // balance is copied into third place, between the line that introduces the two rivals and
        // the one on their conflicts. The other eight lines are fixed, so the list has nine
        // entries whoever leads, before and after the resignation.
        return {
            {"icon_prop_unlock.png",
             "Great damage has been done to the Coalition's standing within the galaxy. Once seen as a new order and "
             "a stabilizing force, it is now seen with suspicion at every turn."},
            {"icon_prop_danger.png",
             "Zazure and Ve Zevivo, the de facto leaders of the great houses and of the syndicates, have set their "
             "sights on the seat of the Coalition's Magnate and clash head-on across the whole galaxy: Councillor "
             "Veyra Osk speaks for the syndicates, Councillor Dalen Marrow for the great houses."},
            balance,
            {"icon_prop_rep_bad.png",
             "Battling across faction lines for supremacy, all Conflicts are syndicate versus great houses and no "
             "Alliance will form between syndicates and great houses."},
            {"icon_prop_influence_bad.png",
             "As political tension and anti-Coalition sentiment are spiking, the disaffected populace of some zones "
             "are rising up in violence, looting and may suffer Anti-Coalition Riots Rumor."},
            {"icon_prop_rumor.png",
             "With conflict and strife spreading between the factions, Mercenaries, Tariffs, Shortage and Embargo "
             "Rumors are more common during these trying times."},
            {"icon_prop_salvage.png",
             "Sabotage and aggressive trade policies are leading to an increase in Orbital Disaster and Trade "
             "Blockades system Rumors, while entire quadrants are likely to fall under Heavy Patrols Rumors."},
            {"icon_prop_credits.png",
             "Merchants, Smugglers and Pirates are all more likely to have Weapon Components and Capital Ship "
             "Components in their cargo holds."},
            {"icon_prop_seen.png",
             "Faction zealotry is at an all time high and more Faction Militant, Naval Recruiter, Naval Commander "
             "and Judicial Counsel Contacts will become available during this era."},
        };
    }
    // An empty vector, so a caller that loops over the result needs no special case for an era
    // without texts.
    default: return {};
    }
}
