#pragma once

#include <vector>

class CCGDataDb;
class CCGGameDb;
class KVEShipsLogModel;
class KVMapShipSprite;
class KVRegionMap;
class KVZoneDelegate;

// What a sale at an exchange sets off beyond the money: Rep gained under
// embargoes and blockades, the Trade War, Trade Ban and Trade Alliance
// consequences, and medicines delivered to a plague zone. The rows are
// written inside the sale's own unit of the save; the log entries are
// posted by the caller once the sale is kept.
struct TradeConsequences {
    CCGGameDb* db = nullptr;
    // Names the job of a crew talent's entry heading.
    CCGDataDb* dataDb = nullptr;
    KVRegionMap* map = nullptr;
    KVZoneDelegate* delegate = nullptr;
    KVMapShipSprite* figure = nullptr;
    int turn = 0;
    std::vector<KVEShipsLogModel*> zoneEntries;
    std::vector<KVEShipsLogModel*> mapEntries;

    // A sale at a faction world's legal exchange of goods made by the maker.
    void afterExchangeSale(int resourceId, int unitsSold, int makerFaction, int credits);
    // Rare trade goods sold far from home raise their home contacts'
    // Influence and the zone faction's Rep; true when Rep was gained.
    bool afterRareGoodsSale(int resourceId, int unitsSold);
    // Medicines delivered to a zone with an outbreak (any exchange).
    void afterReliefDelivery(int resourceId, int unitsSold, int credits);

    // The Rep loss of one conflict for the credits, before talents: Trade
    // Wars at most 20, Trade Bans at most 10, at least 1.
    static int conflictLoss(int credits, bool tradeWar);
    // The planet rumour's cap on the Rep a sale gains; 0 for none.
    static int planetRumorCap(int planetRumor, int rank, int permit, int edict);
    // The rare-goods draws scaled by the distance from home (jumps beyond
    // the neighbouring quadrant).
    static void scaleRareGain(int distance, int& influence, int& rep);
    // The Rep the rare goods may raise a faction to.
    static int rareRepCeiling(int factionId);
    // The chance in percent that a delivery breaks the outbreak.
    static int reliefChance(int resourceId, int unitsSold);
};
