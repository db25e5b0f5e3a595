#pragma once

#include <map>
#include <string>

class CCGGameDb;
class KV2GameDataModel;
class KVECharacterRankModel;
class KVERumorQuadrantModel;
class KVMapShipSprite;

// The region map as the screen kit reaches it: the running game's save and
// record, the player's standing with a faction and the start of travel along
// the course plotted last. The map scene implements it; the galactic map
// keeps the same interface.
class KVRegionMap {
public:
    virtual ~KVRegionMap() = default;

    virtual CCGGameDb* getGameDb() = 0;
    virtual KV2GameDataModel* getGameData() = 0;
    // The game's rank row of the faction; a fresh row of zeros for faction 0,
    // a faction without a row and the xeno factions (their id set). Never null.
    virtual KVECharacterRankModel* getCharacterRank(int factionId) = 0;
    // With go set the ship heads for the place plotted last; travel already
    // under way is stopped instead.
    virtual void startNavigation(bool go) = 0;

    // The player's ship as the map has loaded it; null before it is loaded.
    virtual KVMapShipSprite* getShipFigure() { return nullptr; }
    // The rumour of the current region; null when it has none.
    virtual KVERumorQuadrantModel* getQuadrantRumor() { return nullptr; }
    // Display labels of the keys bound to the key actions 6001..6049.
    virtual const std::map<int, std::string>& keyLabels()
    {
        static const std::map<int, std::string> none;
        return none;
    }
    // The label bound to one key action; empty for an action without a key.
    std::string keyLabel(int actionId)
    {
        const std::map<int, std::string>& labels = keyLabels();
        auto found = labels.find(actionId);
        return found != labels.end() ? found->second : std::string();
    }
};
