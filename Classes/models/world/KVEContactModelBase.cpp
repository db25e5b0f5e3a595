/*
 * Resets the columns one by one, since this row has no shared column list; a column added to the
 * header needs its own line here as well.
 */
#include "models/world/KVEContactModelBase.h"

bool KVEContactModelBase::init()
{
    m_id = 0;
    m_typeName = "";
    m_description = "";
    m_defaultFaceId = 0;
    m_offerMission = 0;
    m_offerRank = 0;
    m_offerPermit = 0;
    m_offerEdict = 0;
    m_offerMarket = 0;
    m_offerRecruit = 0;
    m_offerService = 0;
    m_offerBuyRumor = 0;
    m_offerBuyData = 0;
    m_offerPardon = 0;
    m_offerDiscount = 0;
    m_minRep = 0;
    m_notWanted = 0;
    m_startingContact = 0;
    m_zoneTypeHint = 0;
    m_baseInfluence = 0;
    m_unlockId = 0;
    m_powerLevel = 0;
    return true;
}
