#pragma once

// The database mix-ins of the screens. Each owns the database objects its
// host needs: made with the host, opened by the host's initialisation,
// closed and deleted with the host, so that every screen has its own
// connections. Setters store the pointer as given: they neither take nor
// give up ownership.

class CCGDataDb;
class CCGGameDb;
class CCGMapDb;
class KV2CoreDb;
class KV2GameDataModel;
class KVECoreDataModel;

// The profile and the save database of the running game with its slot row
// and its game record.
class KVBaseGameActivity {
public:
    KVBaseGameActivity();
    virtual ~KVBaseGameActivity();
    KVBaseGameActivity(const KVBaseGameActivity&) = delete;
    KVBaseGameActivity& operator=(const KVBaseGameActivity&) = delete;

    virtual CCGGameDb* getGameDb() { return m_gameDb; }
    virtual void setGameDb(CCGGameDb* db) { m_gameDb = db; }
    virtual KV2CoreDb* getCoreDb() { return m_coreDb; }
    virtual void setCoreDb(KV2CoreDb* db) { m_coreDb = db; }
    virtual KVECoreDataModel* getActiveGame() { return m_activeGame; }
    virtual void setActiveGame(KVECoreDataModel* game) { m_activeGame = game; }
    virtual KV2GameDataModel* getGameData() { return m_gameData; }
    virtual void setGameData(KV2GameDataModel* data) { m_gameData = data; }
    // ceil(turn / (500 / hostile index)), at least 1.
    virtual int hostilityLevel();

    // Opens the profile, reads the active career (retained) and opens its
    // save database; without an active career (id -1) the save stays closed.
    void openActiveGame();
    // As openActiveGame, but a career with nothing at its save's name keeps
    // its save closed rather than getting a new empty one; false then.
    bool openActiveGameIfSaved();

    // The rule of hostilityLevel on plain values.
    static int hostilityFor(int turn, double hostileIndex);

    // Gives the profile, the save and the career this host opened to the
    // other, open as they are, and takes the other's in their place: the
    // other closes them when it goes, this one what it took.
    void handOverTo(KVBaseGameActivity& other);
    // The career held read again from the profile, once that is open: a
    // step the profile undid leaves the row as the profile holds it.
    void rereadActiveCareer();

private:
    // Opens the profile and holds its active career row (id -1: none).
    KVECoreDataModel* readActiveCareer();

    CCGGameDb* m_gameDb = nullptr;
    KV2CoreDb* m_coreDb = nullptr;
    KVECoreDataModel* m_activeGame = nullptr;
    KV2GameDataModel* m_gameData = nullptr;
};

// The profile database alone.
class KVCoreGameActivity {
public:
    KVCoreGameActivity();
    virtual ~KVCoreGameActivity();
    KVCoreGameActivity(const KVCoreGameActivity&) = delete;
    KVCoreGameActivity& operator=(const KVCoreGameActivity&) = delete;

    virtual KV2CoreDb* getCoreDb() { return m_coreDb; }
    virtual void setCoreDb(KV2CoreDb* db) { m_coreDb = db; }
    // Opens the profile and hands it the installation's identifier.
    void openCoreDb();

private:
    KV2CoreDb* m_coreDb = nullptr;
};

// The static data database; the host opens it.
class KVDataActivity {
public:
    KVDataActivity();
    virtual ~KVDataActivity();
    KVDataActivity(const KVDataActivity&) = delete;
    KVDataActivity& operator=(const KVDataActivity&) = delete;

    virtual CCGDataDb* getDataDb() { return m_dataDb; }
    virtual void setDataDb(CCGDataDb* db) { m_dataDb = db; }

private:
    CCGDataDb* m_dataDb = nullptr;
};

// A galaxy map database; the host opens it for the map it shows.
class KVMapActivity {
public:
    KVMapActivity();
    virtual ~KVMapActivity();
    KVMapActivity(const KVMapActivity&) = delete;
    KVMapActivity& operator=(const KVMapActivity&) = delete;

    virtual CCGMapDb* getMapDb() { return m_mapDb; }
    virtual void setMapDb(CCGMapDb* db) { m_mapDb = db; }

private:
    CCGMapDb* m_mapDb = nullptr;
};
