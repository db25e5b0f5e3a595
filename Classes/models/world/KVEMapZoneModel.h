#pragma once

#include <string>

#include "models/world/KVEMapZoneModelBase.h"
#include "models/world/KVERumorZoneModel.h"

class KVEMapPlanetModel;

// A landing zone, with what readers that join its planet and quadrant and the
// star atlas add to it.
class KVEMapZoneModel : public KVEMapZoneModelBase {
public:
    SG_CREATE_FUNC(KVEMapZoneModel)

    ~KVEMapZoneModel() override;
    bool init() override;

    KVE_MODEL_INT(WorldId, m_worldId)
    KVE_MODEL_TEXT(PlanetName, m_planetName)
    KVE_MODEL_INT(QuadId, m_quadId)
    KVE_MODEL_TEXT(QuadName, m_quadName)
    KVE_MODEL_INT(BookmarkTypeId, m_bookmarkTypeId)
    KVE_MODEL_INT(ContactCount, m_contactCount)
    KVE_MODEL_INT(MissionStepCount, m_missionStepCount)
    KVE_MODEL_INT(ZoneValue, m_zoneValue)
    // The zone's current rumour (retained), for the star atlas.
    KVE_MODEL_RETAINED(KVERumorZoneModel, ZoneRumor, m_zoneRumor)

public:
    // Brings the thirteen ratings into range: econRating 0..28, the others 0..10.
    virtual void clampRatings();
    // Adds the other zone's thirteen ratings to these (no limit); returns this zone.
    virtual KVEMapZoneModel* addRatings(const KVEMapZoneModel* other);
    virtual float getEconRatingAsFloat() const { return static_cast<float>(getEconRating()); }
    virtual float getLawTypeAsFloat() const { return static_cast<float>(getLawType()); }
    // The refuelling, repair and upgrade tests: a starport rating above 1, 3
    // or 5, or a starport boom rumour (type 9), which opens every service.
    virtual bool hasStarportAbove1(const KVERumorZoneModel* rumor) const;
    virtual bool hasStarportAbove3(const KVERumorZoneModel* rumor) const;
    virtual bool hasStarportAbove5(const KVERumorZoneModel* rumor) const;
    // The landing picture under "planets/" for this zone on the given planet
    // (only the planet's type is read; null counts as a planet of no known type).
    virtual std::string getZoneImagePath(const KVEMapPlanetModel* planet) const;

private:
    bool hasStarportAbove(int rating, const KVERumorZoneModel* rumor) const;
};
