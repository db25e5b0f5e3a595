#pragma once

#include <string>
#include <vector>

#include "base/SGGeometry.h"

class CCGDataDb;
class CCGGameDb;
class KV2CoreDb;
struct KVDamagedProfile;
class KVECoreDataModel;
class KVEGameCharacterModel;
namespace sg {
class SGSprite;
}

// The files of one saved captain (the save database, its four slot copies and
// its per-region fog files) and the steps the captain screens take on them.
namespace captainfiles {

constexpr int kSlotCount = 4;
constexpr int kRegionCount = 29;
// A permadeath game keeps slots only from before this turn.
constexpr int kPermadeathLastSlotTurn = 155;

// "<save path>.<n>".
std::string slotPath(int gameId, int n);
// "game_<id>_region_<n>.fog" in the writable folder.
std::string fogPath(int gameId, int region);
// Whether a file stands at the name itself: a link there is none, wherever
// it leads.
bool fileExists(const std::string& path);

// What a slot list shows for one copy.
enum class SlotKind {
    Empty,       // no copy
    Saved,       // a readable save
    Unreadable,  // a file that cannot be read as a save: kept on disk, overwritten only by a save
    NoSave,      // a file that opens with nothing saved in it (schema version 0)
    Hidden,      // a permadeath copy from too late a turn, not offered
    NotAFile,    // something else at the copy's name (a folder, a pipe, a link): left as it is, and named
};

struct SlotView {
    SlotKind kind = SlotKind::Empty;
    std::string captainName;
    int captainLevel = 0;
    int turn = 0;
    std::string shipName;
    // The captain's looks, for the slot's portrait.
    int faceId = 0;
    int crewSkinId = 0;
    int skinAccessoryId = 0;
    // What stands at the name of a copy that is no file ("a pipe"), and that
    // name ("game_1.db.3").
    std::string standing;
    std::string fileName;
};

// Reads the copy without changing it; never raises.
SlotView readSlot(int gameId, int n, bool hidePermadeathLate);
// Reads the copy as both slot lists take it: one with nothing saved in it is
// removed on the way, so that lists show the slot unused from the next one
// on. Never raises.
SlotView readListedSlot(int gameId, int n, bool hidePermadeathLate);
// Whether the restore list gives the slot an entry: an unused slot, a
// readable save, and a name that holds no file, which the entry names. A
// copy that cannot be read gets none, yet its file stays.
bool hasListEntry(const SlotView& slot);
// Whether the in-game save slots give it one: a copy that cannot be read is
// listed too, so that the player may still write the slot over it.
bool hasSaveListEntry(const SlotView& slot);

// One line of text of a slot's entry: what it says, in which font, wrapped
// at which width, and where it stands in the entry (anchor and point).
struct SlotLine {
    std::string text;
    const char* font;
    float width;
    sg::SGPoint anchor;
    sg::SGPoint position;
};
// The lines of a slot's entry, the same in both slot lists: a filled slot's
// captain, level and date, turn and ship; another slot's one line.
std::vector<SlotLine> slotLines(const SlotView& slot);

// The portrait of a filled slot's captain (variant 2, its layers tagged 100
// to 103), at the engine's default size; null when it cannot be made.
sg::SGSprite* slotPortrait(const SlotView& slot);

// The figure text "%d-%d-%d-%d-%d-%d-%s-%s" of a captain whose equipment is
// loaded; a captain who carries no weapon stands with none.
std::string figureDescriptor(KVEGameCharacterModel* captain);

// Arms the captain of the save as his own sheet shows him in play: the rows
// of the equipment he holds, and what is left on automatic issued from the
// weapon lockers of the ship (shipId) by his skills, jobs and talents.
void armCaptainAsInPlay(KVEGameCharacterModel* captain, CCGGameDb& save, CCGDataDb* data, int shipId);
// The figure text of the save's captain, armed as in play on the active
// ship; the captain stands with none of the weapons the lockers would issue
// when data is null.
std::string captainFigure(CCGGameDb& save, CCGDataDb* data);

// Puts slot copy n in place of the game's save database and brings the
// profile rows of the career (row) up to date from it. The copy must read as
// a save; it is written beside the save and renamed over it, and the
// replaced save is kept until the restored one has been opened and read, and
// put back when that fails. False leaves the save and the profile as they
// were; reason, when given, then says why in the player's words: the file
// that refused, and the system's or the database's own reason.
bool restoreSaveSlot(int gameId, int n, KV2CoreDb* profile, CCGDataDb* data, KVECoreDataModel* row,
                     std::string* reason = nullptr);

// Removes the career's Games and CoreData rows, then its save database, slot
// copies and fog files. Missing files are skipped.
void deleteCaptain(KV2CoreDb* profile, int gameId);
// Removes the save database (with any journal), slot copies and fog files of
// the game id, leaving the profile alone. Missing files are skipped.
void removeCaptainFiles(int gameId);

// A save database of the writable folder that still reads as a save.
struct ReadableSave {
    int gameId = 0;
    std::string fileName;  // "game_<id>.db"
    std::string captainName;
    int captainLevel = 0;
    int turn = 0;
};
// Every "game_<id>.db" of the writable folder that reads as a save, by id.
std::vector<ReadableSave> readableSaves();

// The readable saves that no Games row of the profile names: captains whose
// rows were lost with a damaged or missing profile, or a new game whose
// launch died before its row was written.
std::vector<ReadableSave> unlistedSaves(KV2CoreDb* profile);

// The galaxy a save plays on, as its MapData row holds it; mapId 0 when the
// save does not read.
struct SaveMap {
    int mapId = 0;
    std::string mapSeed;
};
SaveMap mapOfSave(int gameId);

// A career row made from what the save alone holds: captain, level, turn,
// ship, faction, profession, looks and galaxy (named by the profile's Map row
// when it has one). Null when the save does not read.
KVECoreDataModel* careerFromSave(int gameId, KV2CoreDb* profile, CCGDataDb* data);

// Writes the profile rows of an unlisted save again from the save (see
// careerFromSave); true once the profile lists it, written now or named
// already. False, with nothing written, when the save does not read or the
// profile refuses it: why, when given, then says so in the player's words,
// naming the file.
bool relistSave(KV2CoreDb* profile, CCGDataDb* data, int gameId, std::string* why = nullptr);

// Shows in a listed career what its save holds (the captain's name and
// level, the turn, the ship, whether the captain died) when the save reads:
// the profile's copy is only a cache of the save, and may lag behind it (a
// step that wrote the save and died before the profile's summary, a profile
// that refused its copy), or run ahead of a save its checkpoint never
// reached.
void showSaveInCareer(KVECoreDataModel* row);

// What the player is told when the profile file was found damaged and kept
// aside: the file, the reason, where it lies now, and the captains whose
// saves are still readable.
std::string damagedProfileMessage(const std::string& path, const std::string& keptAs, const std::string& reason,
                                  const std::vector<ReadableSave>& saves);
// What the player is told when the profile file is there but cannot be
// opened (its permissions): the file, the reason and what to do about it.
std::string unreadableProfileMessage(const std::string& path, const std::string& reason);
// The same for a profile file the game may read but not write.
std::string readOnlyProfileMessage(const std::string& path, const std::string& reason);
// The same for a profile file made read-only while the game in play holds
// it open, which goes on writing it.
std::string readOnlyOpenProfileMessage(const std::string& path, const std::string& reason);
// What the player is told when the profile file is of a later version than
// this game reads: the file, both versions and what to do about it.
std::string laterProfileMessage(const std::string& path, int version, int newest);

// The box that tells the player of a notice of the profile's open: its
// title and its text, the same on the main menu as on any other screen.
struct ProfileNoticeBox {
    std::string title;
    std::string text;
};
ProfileNoticeBox profileNoticeBox(const KVDamagedProfile& notice);

}  // namespace captainfiles
