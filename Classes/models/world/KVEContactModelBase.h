#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One Contact row of the static data: a kind of contact, what it offers and
// whether (and after which unlock) a new game may start with it.
class KVEContactModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEContactModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_TEXT(TypeName, m_typeName)
    KVE_MODEL_TEXT(Description, m_description)
    KVE_MODEL_INT(DefaultFaceId, m_defaultFaceId)
    KVE_MODEL_INT(OfferMission, m_offerMission)
    KVE_MODEL_INT(OfferRank, m_offerRank)
    KVE_MODEL_INT(OfferPermit, m_offerPermit)
    KVE_MODEL_INT(OfferEdict, m_offerEdict)
    KVE_MODEL_INT(OfferMarket, m_offerMarket)
    KVE_MODEL_INT(OfferRecruit, m_offerRecruit)
    KVE_MODEL_INT(OfferService, m_offerService)
    KVE_MODEL_INT(OfferBuyRumor, m_offerBuyRumor)
    KVE_MODEL_INT(OfferBuyData, m_offerBuyData)
    KVE_MODEL_INT(OfferPardon, m_offerPardon)
    KVE_MODEL_INT(OfferDiscount, m_offerDiscount)
    KVE_MODEL_INT(MinRep, m_minRep)
    KVE_MODEL_INT(NotWanted, m_notWanted)
    KVE_MODEL_INT(StartingContact, m_startingContact)
    KVE_MODEL_INT(ZoneTypeHint, m_zoneTypeHint)
    KVE_MODEL_INT(BaseInfluence, m_baseInfluence)
    KVE_MODEL_INT(UnlockId, m_unlockId)
    KVE_MODEL_INT(PowerLevel, m_powerLevel)
};
