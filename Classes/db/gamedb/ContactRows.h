#pragma once

// Filling contact models from the rows of the contact readers, shared by the
// readers, the picks and the link readers. Columns are found by name, the
// first of a name counting (so in a join the contact's own _id wins); a NULL
// reads as -1 or "".

#include "db/gamedb/GameDbRows.h"
#include "models/world/KVEGameContactModel.h"

namespace gamedb {

// A model holds the influence within -10..100 and its maximum never below
// it, whatever the stored row says; the row itself is left as it is.
inline void normaliseContactInfluence(KVEGameContactModel* m)
{
    if (m->getInfluenceScore() < -10) {
        m->setInfluenceScore(-10);
    } else if (m->getInfluenceScore() > 100) {
        m->setInfluenceScore(100);
    }
    if (m->getInfluenceScoreMax() > 100) {
        m->setInfluenceScoreMax(100);
    }
    if (m->getInfluenceScore() > m->getInfluenceScoreMax()) {
        m->setInfluenceScoreMax(m->getInfluenceScore());
    }
}

// The eighteen GameContact columns.
inline void fillGameContactColumns(const CppSQLite3Query& row, KVEGameContactModel* m)
{
    KVE_GAME_CONTACT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

// The kind's texts, portrait, offers and standing columns; the link readers
// leave powerLevel out.
inline void fillContactKindColumns(const CppSQLite3Query& row, KVEGameContactModel* m, bool withPowerLevel)
{
    m->setTypeName(readText(row, "typeName"));
    m->setDescription(readText(row, "description"));
    m->setDefaultFaceId(readInt(row, "defaultFaceId"));
    m->setOfferMission(readInt(row, "offerMission"));
    m->setOfferRank(readInt(row, "offerRank"));
    m->setOfferPermit(readInt(row, "offerPermit"));
    m->setOfferEdict(readInt(row, "offerEdict"));
    m->setOfferMarket(readInt(row, "offerMarket"));
    m->setOfferRecruit(readInt(row, "offerRecruit"));
    m->setOfferService(readInt(row, "offerService"));
    m->setOfferBuyRumor(readInt(row, "offerBuyRumor"));
    m->setOfferBuyData(readInt(row, "offerBuyData"));
    m->setOfferPardon(readInt(row, "offerPardon"));
    m->setOfferDiscount(readInt(row, "offerDiscount"));
    m->setMinRep(readInt(row, "minRep"));
    m->setNotWanted(readInt(row, "notWanted"));
    if (withPowerLevel) {
        m->setPowerLevel(readInt(row, "powerLevel"));
    }
}

// A contact with only its own row.
inline void fillGameContact(const CppSQLite3Query& row, KVEGameContactModel* m)
{
    fillGameContactColumns(row, m);
    normaliseContactInfluence(m);
}

// A contact joined with its zone, planet, quadrant and kind.
inline void fillGameContactPlaced(const CppSQLite3Query& row, KVEGameContactModel* m)
{
    fillGameContactColumns(row, m);
    m->setName(readText(row, "name"));
    fillContactKindColumns(row, m, true);
    m->setPlanetName(readText(row, "planetName"));
    m->setWorldId(readInt(row, "worldId"));
    m->setQuadName(readText(row, "quadName"));
    m->setQuadId(readInt(row, "quadId"));
    normaliseContactInfluence(m);
}

// A contact joined with its kind only (the picks and zone lists).
inline void fillGameContactWithKind(const CppSQLite3Query& row, KVEGameContactModel* m)
{
    fillGameContactColumns(row, m);
    fillContactKindColumns(row, m, true);
    normaliseContactInfluence(m);
}

// As above with the kind's baseInfluence.
inline void fillGameContactWithKindInfluence(const CppSQLite3Query& row, KVEGameContactModel* m)
{
    fillGameContactColumns(row, m);
    fillContactKindColumns(row, m, true);
    m->setBaseInfluence(readInt(row, "baseInfluence"));
    normaliseContactInfluence(m);
}

// A contact at the other end of a link, with the link's kind and score.
inline void fillGameContactLinked(const CppSQLite3Query& row, KVEGameContactModel* m)
{
    fillGameContactColumns(row, m);
    fillContactKindColumns(row, m, false);
    m->setLinkTypeId(readInt(row, "linkTypeId"));
    m->setLinkScore(readInt(row, "linkScore"));
    normaliseContactInfluence(m);
}

}  // namespace gamedb
