#pragma once

class CCGDataDb;
class CCGGameDb;
class KV2CoreDb;
class KV2GameDataModel;
class KVECoreDataModel;
class KVEGameContactModel;
class KVEGenericTableItem;
class KVEMapPlanetModel;
class KVEMapZoneModel;
class KVETalentModel;
class KVMapShipSprite;
class KVRegionMap;

// The mix-in of the screens of play on the map side: the running game's
// handles, borrowed from the region map, and the game actions several of
// those screens share. It owns nothing. It stands below the kit so that the
// kit's layers can carry it.
class KVMapGameActivity {
public:
    KVMapGameActivity() = default;
    virtual ~KVMapGameActivity() = default;

    virtual CCGGameDb* getGameDb() { return m_gameDb; }
    virtual void setGameDb(CCGGameDb* db) { m_gameDb = db; }
    virtual KV2CoreDb* getCoreDb() { return m_coreDb; }
    virtual void setCoreDb(KV2CoreDb* db) { m_coreDb = db; }
    virtual CCGDataDb* getDataDb() { return m_dataDb; }
    virtual void setDataDb(CCGDataDb* db) { m_dataDb = db; }
    virtual KVECoreDataModel* getActiveGame() { return m_activeGame; }
    virtual void setActiveGame(KVECoreDataModel* game) { m_activeGame = game; }
    virtual KV2GameDataModel* getGameData() { return m_gameData; }
    virtual void setGameData(KV2GameDataModel* data) { m_gameData = data; }
    virtual KVRegionMap* getRegionMap() { return regionMap; }
    virtual void setRegionMap(KVRegionMap* map) { regionMap = map; }

    // Borrows every handle from the region map's activity.
    void borrowFrom(KVRegionMap* map, CCGDataDb* data);

    // Learns one random rumour not yet known; value 3 of the record is -1
    // when there was none.
    virtual KVEGenericTableItem* learnRumor();
    // The same for the orbital system rumours.
    virtual KVEGenericTableItem* learnSystemRumor();
    // Makes one contact known (faction -1 and zone -1: any faction but 9);
    // null when none fits, and then nothing is written.
    virtual KVEGameContactModel* makeIntroduction(int factionId, int zoneId, bool wildZone);

    // Makes one new crew member (or officer) of the job at the place of
    // recruitment, writes its rows and puts it into the ship's crew; gives
    // its gameCharacterId.
    int recruitCharacter(int job, int level, int faction, bool officer, KVEMapPlanetModel* planet,
                         KVEMapZoneModel* zone, bool useTalents);
    // Sends a recruit away at once: the analytics hit, the captain's log line,
    // its equipment back to the stores, its rows deleted and the crew counted
    // again. Nothing is refunded. False when it is not aboard.
    bool dismissRecruit(int gameCharacterId);

    // What the crew's traits of the kind of arrival do to them; always -1.
    int applyArrivalTraits(int actionType);
    // Lets one ready talent of the kind of arrival act; its resultType, or -1
    // when the crew has none ready.
    int applyArrivalTalent(int actionType, int factionId);

private:
    // A rumour or contact found by a talent, entered in the event list;
    // true when something was found.
    bool talentLearnsRumor(KVETalentModel* talent, int turn);
    KVMapShipSprite* shipFigure();
    int currentTurn();
    KVEGenericTableItem* learnPlanetRumor(KVEGenericTableItem* record, bool orbitalOnly);

protected:
    // The screen's size in whole points, set by the screen itself.
    int layerHeight = 0;
    int layerWidth = 0;
    KVRegionMap* regionMap = nullptr;

private:
    CCGGameDb* m_gameDb = nullptr;
    KV2CoreDb* m_coreDb = nullptr;
    CCGDataDb* m_dataDb = nullptr;
    KVECoreDataModel* m_activeGame = nullptr;
    KV2GameDataModel* m_gameData = nullptr;
};
