#pragma once

#include <functional>
#include <optional>
#include <string>

// What crew members say on arrival in a quadrant, a planet's orbit or a
// landing zone, their one-line descriptions and the natural attacks of
// creatures. Every choice draws from the game's generator in the order the
// rules give; only the pick of a random trait uses the engine's own
// generator, through the speaker's picker.

struct KVECrewSpeaker {
    int crewTypeId = 0;  // 1 captain, 2 officer, 3 crew
    int jobType = 0;
    int factionId = 0;
    // The trait id of one of the speaker's traits chosen at random; empty
    // when the speaker has none. Each call is a new pick.
    std::function<std::optional<int>()> pickTraitId;
};

// A rumour row of the place, when there is one: only its _id and type count.
struct KVERumorFacts {
    bool present = false;
    int id = -1;
    int rumorType = 0;
};

struct KVEPlanetFacts {
    int type = 0;
    int size = 0;
    int atmosphere = 0;
    int danger = 0;
    int factionId = 0;
    // Above 0: the ship has been to the system before.
    int planetValue = 0;
};

struct KVEZoneFacts {
    int zoneType = 0;
    int econRating = 0;
    int starportRating = 0;
    int militaryRating = 0;
    int spiceRating = 0;
    int lawType = 0;
    int explorerRating = 0;
    int cacheRating = 0;
    int dangerRating = 0;
    int factionId = 0;
};

namespace kvecrewremarks {

// The line of one trait for a speaker of the crew type and job; "" for a
// trait without a line.
std::string traitLine(int traitId, int crewTypeId, int jobType);
// The line of a randomly picked trait; "" without traits.
std::string traitTalkLine(const KVECrewSpeaker& speaker);
// Never empty.
std::string quadrantTalkLine(const KVECrewSpeaker& speaker, const KVERumorFacts& rumor);
// May be empty.
std::string planetTalkLine(const KVECrewSpeaker& speaker, const KVEPlanetFacts& planet, const KVERumorFacts& rumor);
// May be empty.
std::string zoneTalkLine(const KVECrewSpeaker& speaker, const KVEZoneFacts& zone, const KVERumorFacts& rumor);

// "Captain: <job>", "Sr. Officer: <job>, <job2>" and so on, or the kind of a
// non-human; jobName gives a job's display name.
std::string crewDescription(int characterId, int crewTypeId, int level, int jobType, int jobType2, int jobType3,
                            const std::function<std::string(int)>& jobName);
// The natural attack of creature kinds 3 and 6 by job; "" for other kinds.
std::string naturalAttackName(int characterId, int jobType);

}  // namespace kvecrewremarks
