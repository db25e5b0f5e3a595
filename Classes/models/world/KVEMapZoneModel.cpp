/*
 * Works on a landing zone's ratings and picks its landing picture. The ratings are handled through
 * one table of accessor pairs, so clamping and adding walk the same list; adding does not clamp,
 * so a caller that needs values in range clamps afterwards. The starport tests share one helper
 * and look only at the rumour passed in, not at the one the zone retains. The picture is chosen
 * from the most specific rule to the most general: story, orbital station, then planet type with
 * the zone's setting and id.
 */
#include "models/world/KVEMapZoneModel.h"

#include <algorithm>

#include "models/world/KVEMapPlanetModel.h"

namespace {

constexpr int kHighestEconRating = 28;
constexpr int kHighestRating = 10;
// This and the next are zone types. They only happen to equal the rumour type 9 and the rating
// limit 10 used here, so the constants can't stand in for each other.
constexpr int kWilderness = 9;
constexpr int kOrbitalStation = 10;
constexpr int kUrbanPopulation = 7;
constexpr int kStarportBoom = 9;

// The thirteen ratings, econRating first, as accessor pairs.
struct Rating {
    // Member pointers let one loop read and write any rating of any zone; a call needs an object,
    // as in (zone->*get)().
    int (KVEMapZoneModelBase::*get)() const;
    void (KVEMapZoneModelBase::*set)(int);
};
// clampRatings gives the first entry the higher limit, so econRating must stay at the top. A
// rating left out of this table would be neither clamped nor added.
constexpr Rating kRatings[] = {
    {&KVEMapZoneModelBase::getEconRating, &KVEMapZoneModelBase::setEconRating},
    {&KVEMapZoneModelBase::getStarportRating, &KVEMapZoneModelBase::setStarportRating},
    {&KVEMapZoneModelBase::getMilitaryRating, &KVEMapZoneModelBase::setMilitaryRating},
    {&KVEMapZoneModelBase::getGovRating, &KVEMapZoneModelBase::setGovRating},
    {&KVEMapZoneModelBase::getSpiceRating, &KVEMapZoneModelBase::setSpiceRating},
    {&KVEMapZoneModelBase::getLawType, &KVEMapZoneModelBase::setLawType},
    {&KVEMapZoneModelBase::getTechType, &KVEMapZoneModelBase::setTechType},
    {&KVEMapZoneModelBase::getPopulationRating, &KVEMapZoneModelBase::setPopulationRating},
    {&KVEMapZoneModelBase::getExplorerRating, &KVEMapZoneModelBase::setExplorerRating},
    {&KVEMapZoneModelBase::getGatherRating, &KVEMapZoneModelBase::setGatherRating},
    {&KVEMapZoneModelBase::getCacheRating, &KVEMapZoneModelBase::setCacheRating},
    {&KVEMapZoneModelBase::getRichnessRating, &KVEMapZoneModelBase::setRichnessRating},
    {&KVEMapZoneModelBase::getDangerRating, &KVEMapZoneModelBase::setDangerRating},
};

// Returns null when the story has no picture of its own, which sends the caller on to the general
// rules.
const char* storyZoneImage(int storyId)
{
    switch (storyId) {
    case 1:
    case 8:
        return "planets/prime_urban_4.jpg";
    case 2:
    case 6:
        return "planets/prime_urban_military.jpg";
    case 3:
        return "planets/prime_urban.jpg";
    case 4:
        return "planets/prime_urban_3.jpg";
    case 5:
    case 7:
    case 9:
        return "planets/prime_urban_2.jpg";
    case 6000:
        return "planets/prime_urban_kitorba.jpg";
    case 13014:
        return "planets/generic_2.jpg";
    default:
        return nullptr;
    }
}

// How built up a zone is; orbital stations get their picture before this is needed.
enum class Setting { Wild, Urban, Outpost };

// Neighbouring planet types mostly share a case. Within a case the id picks the variant, so a zone
// shows the same picture each time as long as its type, population and planet type stay the same.
const char* imageByPlanetType(int planetType, Setting setting, int id)
{
    // C++'s % keeps the sign of a negative id; the pictures are chosen by the remainder's size.
    auto mod = [id](int n) { return ((id % n) + n) % n; };
    switch (planetType) {
    case 1:
        if (setting == Setting::Wild) {
            const char* wild[] = {"planets/landed_ice_wild_4.jpg", "planets/landed_ice_wild_1.jpg",
                                  "planets/landed_ice_wild_2.jpg", "planets/landed_ice_wild_3.jpg"};
            // The array is local, but its elements point to string literals, so the returned
            // pointer outlives it. Id 6 gives remainder 2 and so landed_ice_wild_2.
            return wild[mod(4)];
        }
        if (setting == Setting::Urban) {
            return mod(2) == 0 ? "planets/landed_ice_outpost_1.jpg" : "planets/landed_ice_outpost_2.jpg";
        }
        return "planets/landed_ice_outpost_1.jpg";
    case 2:
    case 3:
        if (setting == Setting::Wild) {
            return mod(2) == 1 ? "planets/landed_desert_wild.jpg" : "planets/landed_desert_wild_2.jpg";
        }
        if (setting == Setting::Urban) {
            return "planets/landed_desert_urban.jpg";
        }
        {
            const char* outpost[] = {"planets/landed_desert_outpost.jpg", "planets/landed_desert_outpost_2.jpg",
                                     "planets/landed_desert_outpost_3.jpg"};
            // The remainder must match the array's length: id 5 gives 2, the last entry.
            return outpost[mod(3)];
        }
    case 4:
    case 5:
        if (setting == Setting::Wild) {
            const char* wild[] = {"planets/landed_garden_wild_4.jpg", "planets/landed_garden_wild.jpg",
                                  "planets/landed_garden_wild_2.jpg", "planets/landed_garden_wild_3.jpg"};
            return wild[mod(4)];
        }
        if (setting == Setting::Urban) {
            // Two ids in three get the garden city: 3 and 4 do, while 5 leaves remainder 2 and
            // gets the big one.
            return mod(3) <= 1 ? "planets/landed_garden_urban.jpg" : "planets/landed_big_urban.jpg";
        }
        return "planets/landed_garden_outpost.jpg";
    case 6:
    case 7:
        if (setting == Setting::Wild) {
            const char* wild[] = {"planets/landed_ocean_wild.jpg", "planets/landed_ocean_wild_2.jpg",
                                  "planets/landed_ocean_wild_3.jpg"};
            return wild[mod(3)];
        }
        if (setting == Setting::Urban) {
            return mod(3) == 0 ? "planets/landed_ocean_urban_2.jpg" : "planets/landed_ocean_urban.jpg";
        }
        return "planets/landed_ocean_outpost.jpg";
    case 8:
    case 9:
        if (setting == Setting::Wild) {
            // Tested before the remainder by 4, so id 10 gets this picture although 10 % 4 is 2.
            if (mod(5) == 0) {
                return "planets/landed_jungle_wild.jpg";
            }
            // Remainders 0 and 3 share the last picture: ids 7 and 8 both get
            // landed_jungle_wild_3, id 9 gets _2 and id 6 gets _4.
            const int four = mod(4);
            return four == 1 ? "planets/landed_jungle_wild_2.jpg"
                             : (four == 2 ? "planets/landed_jungle_wild_4.jpg" : "planets/landed_jungle_wild_3.jpg");
        }
        if (setting == Setting::Urban) {
            return mod(3) <= 1 ? "planets/landed_jungle_urban.jpg" : "planets/landed_big_urban.jpg";
        }
        return "planets/landed_jungle_outpost.jpg";
    case 10:
    case 11:
        if (setting == Setting::Wild) {
            const char* wild[] = {"planets/landed_radiation_wild_3.jpg", "planets/landed_radiation_wild.jpg",
                                  "planets/landed_radiation_wild_2.jpg"};
            return wild[mod(3)];
        }
        if (setting == Setting::Urban) {
            return "planets/landed_radiation_urban.jpg";
        }
        return mod(2) == 0 ? "planets/landed_radiation_outpost.jpg" : "planets/landed_radiation_outpost_2.jpg";
    case 12:
        if (setting == Setting::Wild) {
            return mod(2) == 0 ? "planets/landed_lava_wild.jpg" : "planets/landed_lava_wild_2.jpg";
        }
        if (setting == Setting::Urban) {
            // Half the ids borrow a general city picture: 4 and 5 show the lava city, 6 and 7
            // prime_urban.
            return mod(4) <= 1 ? "planets/landed_lava_urban.jpg" : "planets/prime_urban.jpg";
        }
        return mod(2) == 0 ? "planets/landed_lava_outpost.jpg" : "planets/landed_lava_outpost_2.jpg";
    default:
        // Also reached with type 0, which stands for a null planet.
        if (setting == Setting::Wild) {
            return "planets/wild_zone.jpg";
        }
        return setting == Setting::Urban ? "planets/urban.jpg" : "planets/outpost.jpg";
    }
}

}  // namespace

KVEMapZoneModel::~KVEMapZoneModel()
{
    // Gives back the reference taken when the rumour was set.
    if (m_zoneRumor != nullptr) {
        m_zoneRumor->release();
    }
}

bool KVEMapZoneModel::init()
{
    if (!KVEMapZoneModelBase::init()) {
        return false;
    }
    m_worldId = 0;
    m_planetName = "";
    m_quadId = 0;
    m_quadName = "";
    m_bookmarkTypeId = 0;
    m_contactCount = 0;
    m_missionStepCount = 0;
    m_zoneValue = 0;
    // Goes through the setter, since the member holds a reference that a plain assignment would
    // not give back.
    setZoneRumor(nullptr);
    return true;
}

void KVEMapZoneModel::clampRatings()
{
    // True only for the table's first entry, econRating, which may reach 28.
    bool first = true;
    for (const Rating& rating : kRatings) {
        const int highest = first ? kHighestEconRating : kHighestRating;
        (this->*rating.set)(std::min((this->*rating.get)(), highest));
        first = false;
    }
    // The first pass only lowers and this one only raises. An econRating of 35 becomes 28, a
    // starportRating of 12 becomes 10 and a rating of -3 becomes 0.
    for (const Rating& rating : kRatings) {
        (this->*rating.set)(std::max((this->*rating.get)(), 0));
    }
}

KVEMapZoneModel* KVEMapZoneModel::addRatings(const KVEMapZoneModel* other)
{
    // Null adds nothing, and the result can still be chained.
    if (other == nullptr) {
        return this;
    }
    // Sums may leave the range: 8 + 6 stores 14, which clampRatings would then cut to 10 for a
    // rating other than econRating.
    for (const Rating& rating : kRatings) {
        (this->*rating.set)((this->*rating.get)() + (other->*rating.get)());
    }
    return this;
}

bool KVEMapZoneModel::hasStarportAbove(int rating, const KVERumorZoneModel* rumor) const
{
    // A starport boom opens every service whatever the rating.
    if (rumor != nullptr && rumor->getRumorType() == kStarportBoom) {
        return true;
    }
    // Strictly above: a rating of 3 passes the test for 1 but not the one for 3.
    return getStarportRating() > rating;
}

bool KVEMapZoneModel::hasStarportAbove1(const KVERumorZoneModel* rumor) const { return hasStarportAbove(1, rumor); }

bool KVEMapZoneModel::hasStarportAbove3(const KVERumorZoneModel* rumor) const { return hasStarportAbove(3, rumor); }

bool KVEMapZoneModel::hasStarportAbove5(const KVERumorZoneModel* rumor) const { return hasStarportAbove(5, rumor); }

std::string KVEMapZoneModel::getZoneImagePath(const KVEMapPlanetModel* planet) const
{
    // Story pictures come first and win over the zone type, even for an orbital station.
    const int storyId = getZoneStoryId();
    if (const char* story = storyZoneImage(storyId)) {
        return story;
    }
    const int id = getId();
    if (getZoneType() == kOrbitalStation) {
        // This story counts only for orbital stations, so it is tested here and not in
        // storyZoneImage.
        if (storyId == 13023) {
            return "planets/landed_orbital_RF.jpg";
        }
        // A plain % is enough here: an odd negative id gives -1, which is not 0 either.
        return id % 2 == 0 ? "planets/landed_orbital.jpg" : "planets/landed_orbital_2.jpg";
    }
    Setting setting = Setting::Outpost;
    // Wilderness is tested before population, so a wilderness zone rated 8 stays Wild. Elsewhere 7
    // is Urban and 6 is Outpost.
    if (getZoneType() == kWilderness) {
        setting = Setting::Wild;
    } else if (getPopulationRating() >= kUrbanPopulation) {
        setting = Setting::Urban;
    }
    return imageByPlanetType(planet != nullptr ? planet->getType() : 0, setting, id);
}
