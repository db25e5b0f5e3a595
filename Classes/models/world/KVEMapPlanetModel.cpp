/*
 * Resets a planet's row columns through the base, then its joined values, and passes its stored
 * name through the shared renaming.
 */
#include "models/world/KVEMapPlanetModel.h"

#include "models/world/KVEMapPlanetNames.h"

bool KVEMapPlanetModel::init()
{
    if (!KVEMapPlanetModelBase::init()) {
        return false;
    }
    m_tileX = 0;
    m_tileY = 0;
    m_planetValue = 0;
    return true;
}

std::string KVEMapPlanetModel::getName() const { return kvemodels::displayedPlanetName(m_name); }
