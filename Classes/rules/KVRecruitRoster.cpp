/*
 * Works out which recruits a zone offers, at what levels, and the texts that describe them.
 * computeRecruitLevels() turns rumours and the captain's standing into general, military and
 * specialist levels, and recruitRoster() takes these with the zone's ratings to produce the list.
 * The remaining functions are independent helpers that format crew counts, skills, initiative and
 * unknown traits, or adjust a level for asking. No function here draws random numbers, so equal
 * input gives an equal roster.
 */
#include "rules/KVRecruitRoster.h"
#include "rules/KVTextFormat.h"

#include <algorithm>
#include <cstdio>

namespace {

// Zone rumour types.
constexpr int kRumorTariffs = 4;
// Zone, planet and quadrant rumours are numbered separately, so a number means something only with
// its own field: 4 is tariffs for a zone but spores for a planet, and 8 is mercenaries for a zone
// but the brood awakening for a quadrant.
constexpr int kRumorStarportClosed = 5;
constexpr int kRumorMercenaries = 8;
constexpr int kRumorStarportBoom = 9;
constexpr int kRumorSpiceFestival = 18;
constexpr int kRumorAcademy = 19;
constexpr int kRumorUdfDrive = 21;
// Planet rumour types.
constexpr int kPlanetXenoSpores = 4;
constexpr int kPlanetOrbitalDisaster = 11;
constexpr int kPlanetOrbitalConstruction = 12;
constexpr int kPlanetDuvoriSpores = 13;
constexpr int kQuadrantBroodAwakening = 8;
constexpr int kFarmingZone = 2;
constexpr int kHighTechZone = 6;
constexpr int kLuxuryZone = 7;
constexpr int kOrbitalStationZone = 10;

const char* const kSpiceFestivalLine = "Available during Spice Festival Rumors";
const char* const kAcademyLine = "Available during Academy Graduation Rumors";
const char* const kMercenariesLine = "Available during Mercenaries Rumors";
const char* const kUdfLine = "Available during UDF Recruitment Drive Rumors";

}  // namespace

// The rumour sets the base levels by assignment and everything after it adds, so the switch has to
// come first. For example, an academy rumour with starport 8, reputation 1500, rank 5, permit 2
// and no era bonus gives general 3 + 2 = 5, military 4 + 2 + 2 = 8 and specialist 1 + 1 = 2.
RecruitLevels computeRecruitLevels(const KVRecruitLevelInput& in)
{
    RecruitLevels l;
    switch (in.zoneRumor) {
    case kRumorMercenaries:
        l.generalLevel = 3;
        l.militaryLevel = 4;
        l.basicMilitaryAlways = true;
        break;
    case kRumorTariffs:
        l.generalLevel = 2;
        l.militaryLevel = 3;
        break;
    case kRumorSpiceFestival:
        l.generalLevel = 2;
        l.militaryLevel = 3;
        l.specialistBonus = 1;
        break;
    case kRumorAcademy:
        l.generalLevel = 3;
        l.militaryLevel = 4;
        l.specialistBonus = 1;
        break;
    case kRumorUdfDrive:
        l.generalLevel = 4;
        l.militaryLevel = 5;
        l.basicMilitaryAlways = true;
        l.udfDrive = true;
        break;
    default:
        // Rumours without a case of their own keep the levels that RecruitLevels starts with.
        l.starportClosedBonus = in.zoneRumor == kRumorStarportClosed ? 2 : 0;
        break;
    }
    // Reputation counts only where the starport rating is 8 or more.
    if (in.starportRating >= 8) {
        struct RepStep {
            int above, general, military;
        };
        // Rows run from the highest threshold down and only the first match is applied, so the
        // bonuses do not add up. The comparison is strict: reputation 1400 gets the 1100 row, and
        // 1401 the 1400 row.
        static constexpr RepStep kSteps[] = {{2100, 3, 3}, {1700, 3, 2}, {1400, 2, 2},
                                             {1100, 1, 2}, {800, 1, 1},  {500, 1, 0}};
        for (const RepStep& s : kSteps) {
            if (in.rep > s.above) {
                l.generalLevel += s.general;
                l.militaryLevel += s.military;
                break;
            }
        }
    }
    // The highest ranks must be tested first, as only one branch applies. Rank 12 is also the
    // first that raises the general level.
    if (in.rank >= 12) {
        l.generalLevel += 1;
        l.militaryLevel += 3;
    } else if (in.rank >= 5) {
        l.militaryLevel += 2;
    } else if (in.rank >= 2) {
        l.militaryLevel += 1;
    }
    if (in.permit > 3) {
        l.specialistBonus += 2;
    } else if (in.permit >= 2) {
        l.specialistBonus += 1;
    }
    // Kept apart from the other levels because a single offer in recruitRoster(), job 36, adds it.
    l.desertFarmBonus = in.zoneType == kFarmingZone && (in.planetType == 2 || in.planetType == 3) ? 6 : 0;
    // The era raises the general and military levels but leaves the specialist bonus alone.
    l.generalLevel += in.eraBonus;
    l.militaryLevel += in.eraBonus;
    return l;
}

// Walks a fixed list of offers and keeps those whose condition holds, in list order. In each offer
// the last two arguments are the title level and the recruit's own level, which may come from
// different sources.
std::vector<KVRecruitKind> recruitRoster(const KVRecruitRosterInput& in)
{
    const RecruitLevels& v = in.levels;
    const int g = v.generalLevel;
    const int m = v.militaryLevel;
    const int s = v.specialistBonus;
    const int z = in.zoneRumor;
    const int p = in.planetRumor;
    const int sp = in.starportRating;
    const int mil = in.militaryRating;
    const bool academyOrUdf = z == kRumorAcademy || z == kRumorUdfDrive;
    const bool orbital = in.zoneType == kOrbitalStationZone;
    std::vector<KVRecruitKind> out;
    int candidate = 0;
    const auto offer = [&](bool when, int job, bool name2, const char* skills, const std::string& line, int title,
                           int level) {
        // Counted before the test, so a candidate number names a place in the list and not in the
        // result: the offer for any starport is number 16 even when it is the first one kept.
        // Inserting an offer renumbers all those after it.
        ++candidate;
        if (when) {
            out.push_back({candidate, job, name2, skills, line, title, level});
        }
    };
    // During the recruitment drive the usual rating text gives way to the drive's line, as these
    // offers then appear whatever the ratings are.
    const auto udfOr = [&](const char* otherwise) { return std::string(v.udfDrive ? kUdfLine : otherwise); };
    // Picks one reason for the job 33 offer, with zone rumours ahead of planet ones. Each
    // condition that allows the offer also sets a text here, so it never goes out with an empty
    // line; a new condition there needs its branch here.
    std::string engineerLine;
    if (z == kRumorStarportBoom) {
        engineerLine = "Available during Starport Boosted Rumors";
    } else if (z == kRumorAcademy) {
        engineerLine = kAcademyLine;
    } else if (p == kPlanetOrbitalConstruction) {
        engineerLine = "Available during Orbital Construction Rumors";
    } else if (p == kPlanetOrbitalDisaster) {
        engineerLine = "Available during Orbital Disaster Rumors";
    }

    offer(p == kPlanetXenoSpores, 18, false, "Rifles, Explore, Evasion", "Available during Xeno Spores", g + s, m);
    offer(p == kPlanetDuvoriSpores, 20, false, "Rifles, Intimidate, Explore", "Available during Duvori Spores", g + s,
          m);
    offer(z == kRumorSpiceFestival, 27, false, "Adds +Negotiate, +Intimidate, +Stealth", kSpiceFestivalLine, g + s,
          g + s);
    offer(z == kRumorSpiceFestival, 14, false, "Adds +Blades, +Negotiate, +Tactics", kSpiceFestivalLine, m, g + s);
    offer(z == kRumorAcademy, 12, false, "Adds +Doctor, +Command, +Tactics", kAcademyLine, g, g);
    offer(z == kRumorAcademy || in.quadrantRumor == kQuadrantBroodAwakening, 22, false,
          "Adds +Doctor, +Explorer, +Command", kAcademyLine, g, g);
    offer(z == kRumorSpiceFestival, 38, false, "Adds +Pistols, +Evasion, +Stealth, +Pilot", kSpiceFestivalLine, g, m);
    offer(z == kRumorMercenaries, 39, false, "Adds +Rifles, +Evasion, +Command", kMercenariesLine, g, m);
    offer(z == kRumorMercenaries, 9, false, "Adds +Pistols, +Blades, +Evasion, +Tactics", kMercenariesLine, g, m);
    offer(z == kRumorUdfDrive, 11, false, "Adds +Pistols, +Doctor", kUdfLine, g, m);
    offer(academyOrUdf, 30, true, "Adds +Command, +Pistols, +Tactics", udfOr(kAcademyLine), g + s, m);
    offer(z == kRumorUdfDrive, 23, true, "Adds +Command, +Intimidate, +Tactics", kUdfLine, g, g);
    // Job 23 is listed twice with different reasons. A zone has one rumour at a time, so at most
    // one of the two is offered.
    offer(z == kRumorStarportBoom, 23, true, "Adds +Command, +Intimidate, +Tactics",
          "Available during Starport Boom Rumors", g, g);
    offer(z == kRumorAcademy, 34, true, "Adds +Intimidate, +Command, +Ship Ops", kAcademyLine, g + s, g);
    // The planet rumours bring this recruit to orbital stations only, while the two zone rumours
    // work in any zone type.
    offer(z == kRumorStarportBoom || z == kRumorAcademy ||
              (orbital && (p == kPlanetOrbitalConstruction || p == kPlanetOrbitalDisaster)),
          33, false, "Adds +Repair, +Electronics", engineerLine, g, g);
    offer(sp > 0, 1, false, "Adds +Ship Ops, +Repair, +Gunnery", "Available at any Starport", g, g);
    offer(sp > 4, 24, false, "Adds +Pilot, +Navigation, +Tactics", "Available when Starport > 4", g, g);
    offer(mil > 4, 4, false, "Adds +Gunnery, +Tactics +Ship Ops", "Available when Military > 4", g, g);
    offer(mil > 6, 21, false, "Adds +Gunnery, +Intimidate, +Repair", "Available when Military > 6", g, g);
    // A closed starport raises the recruit's level by 2 but not the title level: with g = 2 the
    // title stays at 2 and the level is 4.
    offer(sp > 7, 2, false, "Adds +Repair, +Ship Ops, +Electronics", "Available when Starport > 7", g,
          g + v.starportClosedBonus);
    offer(in.econRating > 3 && (in.zoneType == kHighTechZone || in.zoneType == kLuxuryZone || orbital), 3, true,
          "Adds +Electronics, +Ship Ops, +Gunnery", "At Lux Pop / High Tech / Orbital", g, g);
    offer(in.spiceRating > 5 || z == kRumorSpiceFestival, 16, true, "Adds +Navigation, +Command, +Tactics",
          "Available when Spice Rating > 5", g, g);
    // basicMilitaryAlways, set by the mercenaries and recruitment drive rumours, lifts the rating
    // condition for this offer and the next two.
    offer(mil > 3 || v.basicMilitaryAlways, 5, false, "Rifles and Evasion Skills", udfOr("Available when Military > 3"),
          m, m);
    offer(mil > 5 || v.basicMilitaryAlways, 6, false, "Pistols and Evasion Skills",
          udfOr("Available when Military > 5"), m, m);
    offer(mil > 6 || v.basicMilitaryAlways, 8, false, "Blade and Evasion Skills", udfOr("Available when Military > 6"),
          m, m);
    // The same job as in the mercenaries offer above, but here the title also uses the military
    // level. The two depend on different zone rumours and cannot both appear.
    offer(z == kRumorUdfDrive, 9, false, "Pistol, Blade, Evasion and Tactics Skills", kUdfLine, m, m);
    offer(mil > 6 && sp > 6, 35, true, "Pilots Bomber craft", "Available when Military > 6 and Starport > 6", m, m);
    offer(mil > 8, 25, true, "Pilots Shuttle craft, plus Blades and Evasion", "Available when Military > 8", m, m);
    // Either rumour replaces both rating conditions. The farm bonus enters the level only: with m
    // = 4 on such a zone, the title is 4 and the level 10.
    offer((mil > 6 && sp > 8) || academyOrUdf, 36, true, "Pilots Interdictor craft",
          udfOr("Available when Military > 6 and Starport > 8"), m, m + v.desertFarmBonus);
    offer((sp > 5 && (in.zoneType == kHighTechZone || orbital)) || academyOrUdf, 17, true,
          "Adds +Repair, +Ship Ops, +Tactics", "At High Tech / Orbital with Starport > 5", m, m);
    return out;
}

// Jobs 5, 6 and 8 are the ones that basicMilitaryAlways can open; they ask one level less, so a
// recruit of level 5 asks as level 4.
int recruitAskLevel(int jobId, int recruitLevel)
{
    return jobId == 5 || jobId == 6 || jobId == 8 ? recruitLevel - 1 : recruitLevel;
}

std::string recruitCrewTrainedLine(int crewCount)
{
    // Zero and negative counts share the last text below.
    if (crewCount > 1) {
        char text[96];
        std::snprintf(text, sizeof text, "%d members of the crew are trained in this Job.", crewCount);
        return text;
    }
    return crewCount == 1 ? "1 member of the crew is trained in this Job."
                          : "No members of the crew are trained in this Job.";
}

namespace {

struct RecruitSkillForms {
    int skill;  // 1..17
    const char* bracket;
    const char* plain;
};

// The order of the rows is the display order that crewSkillLineOrder() hands out. Each bracket
// form must take two integers and each plain form one, matching the calls in crewSkillLine().
constexpr RecruitSkillForms kRecruitSkillForms[] = {
    {8, "%2d (%d) Ship Ops", "%2d Ship Ops"},         {7, "%2d (%d) Pilot ", "%2d Pilot"},
    {12, "%2d (%d) Navigation ", "%2d Navigation"},   {10, "%2d (%d) Repair ", "%2d Repair"},
    {11, "%2d (%d) Electronics ", "%2d Electronics"}, {9, "%2d (%d) Gunnery ", "%2d Gunnery"},
    {1, "%2d (%d) Pistols", "%2d Pistols"},           {2, "%2d (%d) Rifles", "%2d Rifles"},
    {3, "%2d (%d) Blades", "%2d Blades"},             {4, "%2d (%d) Evasion", "%2d Evasion"},
    {5, "%2d (%d) Tactics", "%2d Tactics"},           {13, "%2d (%d) Doctor", "%2d Doctor"},
    {14, "%2d (%d) Command", "%2d Command"},          {15, "%2d (%d) Negotiate", "%2d Negotiate"},
    {16, "%2d (%d) Intimidate", "%2d Intimidate"},    {17, "%2d (%d) Explore", "%2d Explore"},
    {6, "%2d (%d) Stealth", "%2d Stealth"},
};

}  // namespace

const std::vector<int>& crewSkillLineOrder()
{
    // Built once, on the first call, and kept for the rest of the run, so the returned reference
    // stays valid.
    static const std::vector<int> order = [] {
        std::vector<int> o;
        for (const RecruitSkillForms& f : kRecruitSkillForms) {
            o.push_back(f.skill);
        }
        return o;
    }();
    return order;
}

std::string crewSkillLine(int skill, int job, int own)
{
    if (job + own <= 0) {
        return std::string();
    }
    for (const RecruitSkillForms& f : kRecruitSkillForms) {
        if (f.skill == skill) {
            char text[96];
            // The bracket shows the total with the member's own points: job 3 and own 2 give " 3
            // (5) Ship Ops". Without own points only the job value appears, as " 3 Ship Ops".
            if (own > 0) {
                std::snprintf(text, sizeof text, f.bracket, job, job + own);
            } else {
                std::snprintf(text, sizeof text, f.plain, job);
            }
            return text;
        }
    }
    return std::string();
}

std::string recruitInitiativeLine(int quickness, int wisdom, int bonus)
{
    // Integer division rounds down for positive sums: quickness 12 and wisdom 9 give high 10 and
    // low 6, shown as "(6-10)".
    const int high = (quickness + wisdom) / 2;
    const int low = std::max(1, high / 2 + 1);
    char text[96];
    // A negative bonus prints its own minus sign, so only the first form writes a plus.
    std::snprintf(text, sizeof text, bonus >= 0 ? "Initiative Range (%d-%d)+%d" : "Initiative Range (%d-%d)%d", low,
                  high, bonus);
    return text;
}

std::string recruitUnknownTraitsLine(const std::string& name, int unknown, int faceId)
{
    // Nothing left to discover yields an empty text, which callers can test for. A count of 1 has
    // its own sentence because noun and verb both change.
    if (unknown <= 0) {
        return std::string();
    }
    const char* kind = faceId > 100 ? "woman" : "man";
    std::string text;
    if (unknown == 1) {
        text = formatText("%s has 1 Trait that is currently unknown. A %s of intrigue.", name.c_str(),
                          kind);
    } else {
        text = formatText("%s has %d Traits that are currently unknown. A %s of intrigue.",
                          name.c_str(), unknown, kind);
    }
    return text;
}
