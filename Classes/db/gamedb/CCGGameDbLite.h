#pragma once

#include <string>

#include "db/gamedb/KVEGameBaseDb.h"

class KV2GameDataModel;
class KVEGameCharacterModel;
class KVEGameShipModel;

// A light look into one save-slot copy ("<save path>.<n>") for the slot
// lists: the game record, the captain and the active ship, read without
// opening the full save. The copy is opened read-only and never created,
// written or upgraded; nothing is attached, and only the base statements
// are prepared.
//
// A copy that cannot be read (missing, foreign, corrupt, under another key,
// not a save) is reported as such and never raises: one bad slot must not
// take the menu down, and must not be mistaken for an empty one, which the
// slot lists delete.
class CCGGameDbLite : public KVEGameBaseDb {
public:
    enum class SlotState {
        Ready,       // an initialised save, open for reading
        Empty,       // a readable file with nothing saved in it (version 0)
        Missing,     // no file at the path
        Unreadable,  // a file that is not a readable save; keep it
    };

    // What a slot list shows of one copy. The models are autoreleased and
    // null unless the state is Ready; captain and ship are also null when
    // only the game record was asked for.
    struct Summary {
        SlotState state = SlotState::Missing;
        KV2GameDataModel* gameData = nullptr;
        KVEGameCharacterModel* captain = nullptr;
        KVEGameShipModel* ship = nullptr;
    };

    CCGGameDbLite();
    ~CCGGameDbLite() override;

    void closeDatabase() override;

    // Opens the copy at path; true when it is an initialised save database.
    // Never raises: getSlotState() tells why a copy was refused, and the
    // connection is closed again whenever the result is false.
    virtual bool openDatabase(const std::string& path);
    SlotState getSlotState() const { return m_slotState; }

    // Single-row readers over an open copy; _id -1 when the row is missing.
    // A failing statement raises CppSQLite3Exception.
    // Record 1 with its configuration.
    KV2GameDataModel* readGameDataModel();
    // The captain's crew row (GameCharacter 1) joined with its Character row.
    KVEGameCharacterModel* readGameCharacters();
    // The first ship marked active.
    KVEGameShipModel* readGameShipActive();

    // Opens, reads and closes the copy at path in one go; a copy that fails
    // anywhere on the way is Unreadable. Never raises.
    static Summary readSummary(const std::string& path, bool gameDataOnly = false);

protected:
    // Hooks for subclasses: before the statements are prepared on open, and
    // before they are finalized on close.
    virtual void willPrepareStatements() {}
    virtual void willFinalizeStatements() {}

private:
    SlotState m_slotState = SlotState::Missing;
};
