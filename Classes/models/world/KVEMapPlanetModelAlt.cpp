/*
 * Fills a star atlas row with neutral values and manages the one object the row keeps a reference
 * to. Starting the row over leaves that object in place; it changes only through its setter and is
 * let go on destruction.
 */
#include "models/world/KVEMapPlanetModelAlt.h"

#include "models/world/KVEMapPlanetNames.h"

KVEMapPlanetModelAlt::~KVEMapPlanetModelAlt()
{
    if (m_atlasObject != nullptr) {
        m_atlasObject->release();
    }
}

bool KVEMapPlanetModelAlt::init()
{
    if (!KVEMapPlanetModelBase::init()) {
        return false;
    }
    m_tileX = 0;
    m_tileY = 0;
    m_atlasLabel = "";
    m_searchText = "";
    m_distance = 0;
    m_jumpcount = 0;
    m_jumps = 0;
    m_atlasValue1 = 0;
    m_atlasValue2 = 0;
    m_visited = false;
    m_hasWilderness = false;
    m_atlasFlag = false;
    m_hasRefuel = false;
    m_hasDoctor = false;
    m_hasRepair = false;
    m_hasSpiceHall = false;
    m_hasUpgrade = false;
    m_atlasValue3 = 0;
    m_mapQuadId = 0;
    m_missionStepCount = 0;
    m_contactCount = 0;
    m_atlasNote = "";
    return true;
}

std::string KVEMapPlanetModelAlt::getName() const { return kvemodels::displayedPlanetName(m_name); }

void KVEMapPlanetModelAlt::setAtlasObject(sg::SGObject* object)
{
    if (object == m_atlasObject) {
        return;
    }
    // Retain comes before release: if the old object holds the last other reference to the new
    // one, releasing first could destroy the new one.
    if (object != nullptr) {
        object->retain();
    }
    if (m_atlasObject != nullptr) {
        m_atlasObject->release();
    }
    m_atlasObject = object;
}
