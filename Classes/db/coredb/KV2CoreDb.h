#pragma once

#include <string>

#include "db/coredb/KVECoreDb.h"

namespace sg {
class SGArray;
class SGDictionary;
}
class KVECoreDataModel;
class KVEMapModel;
class KVEOptionModel;
class KVETemplateModel;
class KVEUnlock2Model;

// The profile database as the game's screens use it: the base's Games
// operations plus the galaxy maps, captain templates, settings, career
// summaries and unlocks. A new file gets two default maps and four default
// templates, each template with its file "template_<id>.json" beside core.db.
class KV2CoreDb : public KVECoreDb {
public:
    KV2CoreDb();
    ~KV2CoreDb() override;

    // The main menu's refresh of a version-1 profile: map 1 becomes the
    // current default map and the file version 2, all in one transaction.
    // True when the step ran; any other version is left alone.
    virtual bool refreshDefaultMap();

    // The installation's identifier, handed over by the screens after each
    // open; kept for the object's life, stored nowhere.
    const std::string& getTextProperty() const { return m_textProperty; }
    void setTextProperty(const std::string& text) { m_textProperty = text; }

    // Maps.
    virtual sg::SGArray* readMaps();
    // _id -1 when there is no such map.
    virtual KVEMapModel* readMap(int mapId);
    virtual int countMaps();
    virtual int insertMap(KVEMapModel* map);
    virtual int deleteMap(int mapId);

    // Templates. The new-game wizard writes, reads and removes the files.
    virtual sg::SGArray* readTemplates();
    virtual int countTemplates();
    virtual int insertTemplate(KVETemplateModel* templateModel);
    virtual int deleteTemplate(int templateId);
    // Inserts the row and writes its file (under a temporary name, then
    // renamed) as one step: the new id. When either fails, neither row nor
    // file is left and the failure is raised, naming the file that refused.
    virtual int insertTemplateWithFile(KVETemplateModel* templateModel, const std::string& fileText);

    // Career summaries. The model's _id must be that of the career's Games
    // row, which pairs the two; a stale summary left under that id by an
    // older profile is replaced. Returns the _id.
    virtual int insertCoreData(KVECoreDataModel* coreData);
    // factionId is never updated. Rows changed.
    virtual int updateCoreData(KVECoreDataModel* coreData);
    // Removes the career's summary; rows changed.
    virtual int deleteCoreData(int gameId);
    // Writes the rows of a career whose save no Games row names, under the
    // save's id (the model's _id): its Games row (inactive, played now), its
    // summary, and a Map row for its galaxy (region_id, name, mapSeed) when the
    // profile has none of that id. All or nothing; false when a Games row of
    // that id exists already.
    virtual bool relistCareer(KVECoreDataModel* career);
    // Every career with its summary and map, last played first.
    virtual sg::SGArray* readGamesWithCoreData();
    // The active career; _id -1 when none.
    virtual KVECoreDataModel* readGamesWithCoreDataByActive();
    // The career gameId; _id -1 when there is none.
    virtual KVECoreDataModel* readGamesWithCoreDataById(int gameId);
    // The career's row read again into the model a screen holds (after a
    // step the profile undid), with its play date as the save lists read it
    // or keeping the model's own; false, with the model left alone, when the
    // profile has no row of its _id.
    virtual bool rereadCareer(KVECoreDataModel* career, bool withPlayDate);

    // Options. Only what a screen has written is stored; the owner fills the
    // dictionary with the built-in defaults (_id -1) first. Lays the rows of
    // the group and of group 0 over it, keyed by optionKey, in ascending _id:
    // for each key the row written first is overwritten by any later one.
    virtual void readOptions(int group, sg::SGDictionary* options);
    // The new row's _id, which the caller stores in the model.
    virtual int insertOption(KVEOptionModel* option);
    // Rows changed.
    virtual int updateOption(KVEOptionModel* option);
    // A screen's change of one option, as one step of the profile: the entry
    // of options for the key (a new entry of newGroup when it has none) is
    // stored at that value, its row inserted or updated, and takes
    // the value and the row's _id only once the step stands. When the
    // profile refuses, the entry is read again from the profile over the
    // defaults of its group (removed when neither has the key) and the
    // failure is raised again, for the screen to tell; when that read fails
    // too the entry is left as it was, which is what the profile held when
    // the screen last read it.
    void storeOption(sg::SGDictionary* options, int key, int value, int newGroup = 0);
    // Region-map key bindings (group 1) that use the key code.
    virtual int countOptionsWithValue(int value);

    // Unlocks earned in play (unlockTypeId 1), which hold for every career.
    virtual sg::SGArray* readUnlocksByType();
    // The same rows keyed by lockId; of two rows with one lockId the later stays.
    virtual sg::SGDictionary* readUnlockDictionary();
    // Adds a row even when the lock id has one already; the new _id.
    virtual int insertUnlock(KVEUnlock2Model* unlock);
    // Number of rows for the lock id (0: not unlocked).
    virtual int isUnlocked(int lockId);

    // The default captain template texts, 1 to 4 (empty for any other).
    static std::string defaultTemplateText(int templateId);
    // Writable folder + "template_<id>.json".
    static std::string templateFilePath(int templateId);

protected:
    void createTables() override;
    void removeNewProfileFiles() override;

private:
    void createMapTable();
    void createTemplateTable();
    void insertDefaultMapV2();
    // The entry for the key as the profile holds it, over the defaults.
    void keepStoredOption(sg::SGDictionary* options, int group, int key);

    std::string m_textProperty;
};
