/*
 * Gathers what a card's resolution needs from its screen; without a region map the turn processor
 * and the figure stay null.
 */
#include "cards/KVCardResolution.h"

#include "cards/KVZoneBaseRoller.h"
#include "host/KVRegionMap.h"

KVCardResolution::KVCardResolution(KVZoneBaseRoller* screen, int position) : m_position(position)
{
    m_db = screen->getGameDb();
    m_data = screen->getDataDb();
    KVRegionMap* map = screen->getRegionMap();
    m_turns = map != nullptr ? map->getTurnProcessor() : nullptr;
    m_figure = map != nullptr ? map->getShipFigure() : nullptr;
}
