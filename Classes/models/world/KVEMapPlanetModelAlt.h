#pragma once

#include <string>

#include "models/world/KVEMapPlanetModelBase.h"

// A planet as one row of the star atlas: the planet, where it stands, how far
// it is and which services its zones offer. The map readers fill the planet,
// the tile, the jump count and the quadrant; the atlas fills the rest.
class KVEMapPlanetModelAlt : public KVEMapPlanetModelBase {
public:
    SG_CREATE_FUNC(KVEMapPlanetModelAlt)

    ~KVEMapPlanetModelAlt() override;
    bool init() override;

    // The stored name, except that one old spelling reads as its current form.
    std::string getName() const override;

    KVE_MODEL_INT(TileX, m_tileX)
    KVE_MODEL_INT(TileY, m_tileY)

public:
    // Retained while held.
    virtual sg::SGObject* getAtlasObject() const { return m_atlasObject; }
    virtual void setAtlasObject(sg::SGObject* object);

    KVE_MODEL_TEXT(AtlasLabel, m_atlasLabel)
    KVE_MODEL_TEXT(SearchText, m_searchText)
    // Straight-line tile distance within the ship's quadrant; -1 elsewhere.
    KVE_MODEL_INT(Distance, m_distance)
    KVE_MODEL_INT(Jumpcount, m_jumpcount)
    KVE_MODEL_INT(Jumps, m_jumps)
    KVE_MODEL_INT(AtlasValue1, m_atlasValue1)
    KVE_MODEL_INT(AtlasValue2, m_atlasValue2)

#define KVE_ATLAS_FLAG(Name, member)                           \
public:                                                        \
    virtual bool get##Name() const { return member; }          \
    virtual void set##Name(bool value) { member = value; }     \
                                                               \
protected:                                                     \
    bool member = false;

    KVE_ATLAS_FLAG(Visited, m_visited)
    KVE_ATLAS_FLAG(HasWilderness, m_hasWilderness)
    KVE_ATLAS_FLAG(AtlasFlag, m_atlasFlag)
    KVE_ATLAS_FLAG(HasRefuel, m_hasRefuel)
    KVE_ATLAS_FLAG(HasDoctor, m_hasDoctor)
    KVE_ATLAS_FLAG(HasRepair, m_hasRepair)
    KVE_ATLAS_FLAG(HasSpiceHall, m_hasSpiceHall)
    KVE_ATLAS_FLAG(HasUpgrade, m_hasUpgrade)
#undef KVE_ATLAS_FLAG

    KVE_MODEL_INT(AtlasValue3, m_atlasValue3)
    // The planet's quadrant.
    KVE_MODEL_INT(MapQuadId, m_mapQuadId)
    KVE_MODEL_INT(MissionStepCount, m_missionStepCount)
    KVE_MODEL_INT(ContactCount, m_contactCount)
    KVE_MODEL_TEXT(AtlasNote, m_atlasNote)

protected:
    sg::SGObject* m_atlasObject = nullptr;
};
