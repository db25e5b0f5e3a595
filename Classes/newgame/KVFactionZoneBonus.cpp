/*
 * Adds a fixed bonus to the ratings of a zone in place, chosen by the id of the faction that holds
 * it. The additions are not bounded here, so the caller clamps the zone afterwards, and a second
 * call would add the bonus again. A faction id without a case leaves the zone as it was.
 */
#include "newgame/KVFactionZoneBonus.h"

#include <algorithm>

#include "models/world/KVEMapZoneModel.h"

void applyFactionZoneBonus(KVEMapZoneModel* z)
{
    switch (z->getFactionId()) {
    case 0:
        // A law of 8 drops to 5, while a law of 3 stays 3.
        z->setLawType(std::min(z->getLawType(), 5));
        break;
    case 1:
        z->setEconRating(z->getEconRating() + 4);
        z->setGovRating(z->getGovRating() + 2);
        break;
    case 2:
        z->setStarportRating(z->getStarportRating() + 2);
        z->setMilitaryRating(z->getMilitaryRating() + 4);
        break;
    case 3:
        z->setSpiceRating(z->getSpiceRating() + 4);
        z->setGovRating(z->getGovRating() + 2);
        break;
    case 4:
        z->setEconRating(z->getEconRating() + 3);
        z->setStarportRating(z->getStarportRating() + 3);
        break;
    case 5: {
        const int type = z->getZoneType();
        // The economy bonus of this faction depends on the zone type: 8 for types 3 to 5, 4 for
        // type 8 and none otherwise. The starport bonus below applies to each type.
        if (type == 3 || type == 4 || type == 5) {
            z->setEconRating(z->getEconRating() + 8);
        } else if (type == 8) {
            z->setEconRating(z->getEconRating() + 4);
        }
        z->setStarportRating(z->getStarportRating() + 2);
        break;
    }
    case 6:
        z->setMilitaryRating(z->getMilitaryRating() + 4);
        z->setSpiceRating(z->getSpiceRating() + 4);
        break;
    case 7:
        z->setEconRating(z->getEconRating() + 5);
        z->setGovRating(z->getGovRating() + 3);
        break;
    case 8:
        z->setMilitaryRating(z->getMilitaryRating() + 2);
        z->setStarportRating(z->getStarportRating() + 4);
        break;
    case 9:
        z->setGovRating(z->getGovRating() + 1);
        z->setStarportRating(z->getStarportRating() + 1);
        z->setEconRating(z->getEconRating() + 1);
        z->setMilitaryRating(z->getMilitaryRating() + 1);
        z->setSpiceRating(z->getSpiceRating() + 4);
        z->setLawType(z->getLawType() + 1);
        break;
    case 10:
        // The floor is applied after the increment, so a rating of 3 becomes 4 and is lifted to 6,
        // while 7 becomes 8 and stays.
        z->setGovRating(std::max(z->getGovRating() + 1, 6));
        z->setStarportRating(std::max(z->getStarportRating() + 1, 6));
        z->setMilitaryRating(std::max(z->getMilitaryRating() + 1, 9));
        z->setLawType(std::max(z->getLawType() + 1, 8));
        break;
    default:
        break;
    }
}
