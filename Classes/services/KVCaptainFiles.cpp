#include "services/KVCaptainFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "db/DbFiles.h"
#include "db/KVEBaseDb.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVDamagedProfile.h"
#include "db/coredb/KVECoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CCGGameDbLite.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/Talents.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/profile/KVEMapModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "director/SGLog.h"
#include "services/KVRefusalWords.h"
#include "rules/KVMoneyTexts.h"
#include "services/KVTextFit.h"
#include "support/SGAtomicFile.h"
#include "support/SGCrashPoint.h"
#include "support/SGFileUtils.h"
#include "support/SGSmallFile.h"

namespace fs = std::filesystem;

namespace captainfiles {

namespace {

// The captain's crew row.
constexpr int kCaptainCharacterId = 1;
// Crew status of a dead character.
constexpr int kCharacterDead = 5;

bool readSlotBytes(const std::string& path, std::vector<char>& bytes)
{
    if (const std::string what = sg::sgNotAFileAtName(path); !what.empty()) {
        sg::SGLog("%s is %s, not a file: not read", path.c_str(), what.c_str());
        return false;
    }
    // Read without waiting, should a pipe take the slot's place after the
    // look; a slot has no cap of its own.
    std::string text;
    if (sg::sgReadSmallFile(path, std::numeric_limits<size_t>::max(), text) != sg::SGSmallFileRead::Read) {
        return false;
    }
    bytes.assign(text.begin(), text.end());
    return true;
}

bool renameQuietly(const std::string& from, const std::string& to)
{
    sg::SGCrashPoint::reach(to, sg::SGCrashPoint::Step::Rename);
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

// A journal left by a game that died with a transaction open belongs to the
// live save alone: played into any other file it would mix two saves. Rolled
// back into its own file through an ordinary open; a journal still there
// afterwards (a save that no longer opens, or a journal SQLite leaves as not
// hot) moves aside together with the save it belongs to.
bool settleLiveJournal(const std::string& save, const std::string& keptSave)
{
    const std::string journal = save + "-journal";
    if (!fileExists(journal)) {
        return true;
    }
    if (fileExists(save)) {
        try {
            CppSQLite3DB db;
            db.open(save.c_str());
            db.setKey(KVEBaseDb::saveDatabaseKey());
            db.execScalar("SELECT count(*) FROM sqlite_master;");
            db.close();
        } catch (const CppSQLite3Exception& e) {
            sg::SGLog("%s did not open to roll back its journal: %s", save.c_str(), e.errorMessage());
        }
    }
    return !fileExists(journal) || renameQuietly(journal, keptSave + "-journal");
}

// A copy of the file at from, made anew at to; neither reached through a
// link at its name (the open refuses one, and anything but a file).
bool copyWithoutFollowing(const std::string& from, const std::string& to, std::error_code& ec)
{
    const int in = sg::sgOpenFileToRead(from);
    struct stat info {};
    if (in < 0 || ::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ec = std::error_code(in < 0 ? errno : EINVAL, std::generic_category());
        if (in >= 0) {
            ::close(in);
        }
        return false;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, info.st_mode & 0777);
    if (out < 0) {
        ec = std::error_code(errno, std::generic_category());
        ::close(in);
        return false;
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            if (got < 0) {
                ec = std::error_code(errno, std::generic_category());
            }
            break;
        }
        for (ssize_t put = 0; put < got && !ec;) {
            const ssize_t wrote = ::write(out, buffer + put, static_cast<size_t>(got - put));
            if (wrote < 0 && errno != EINTR) {
                ec = std::error_code(errno, std::generic_category());
            } else if (wrote > 0) {
                put += wrote;
            }
        }
        if (ec) {
            break;
        }
    }
    ::close(in);
    if (::close(out) != 0 && !ec) {
        ec = std::error_code(errno, std::generic_category());
    }
    return !ec;
}

// The save as it was, kept under keptSave until the restored one has been
// read: a second name for the same file, or a copy where links are refused.
// The caller has seen a file at the save's name.
bool keepLiveSave(const std::string& save, const std::string& keptSave, std::error_code& ec)
{
    sg::SGCrashPoint::reach(keptSave, sg::SGCrashPoint::Step::Write);
    ec.clear();
    fs::create_hard_link(save, keptSave, ec);
    if (ec) {
        ec.clear();
        copyWithoutFollowing(save, keptSave, ec);
    }
    return !ec;
}

// Why the file named cannot be taken when something else than a file stands
// at its path or nothing does; empty when a file is there.
std::string notAFileOrGone(const std::string& named, const std::string& path)
{
    if (const std::string standing = dbfiles::standingInPlaceOfFile(path); !standing.empty()) {
        return named + " is " + standing + ", not a file.";
    }
    return fileExists(path) ? std::string() : named + " is no longer there.";
}

bool readsAsSave(const std::string& path)
{
    const CCGGameDbLite::Summary summary = CCGGameDbLite::readSummary(path, true);
    return summary.state == CCGGameDbLite::SlotState::Ready && summary.gameData != nullptr &&
           summary.gameData->getId() != -1;
}

// What the profile learns from a restored save, read before anything is written.
struct RestoredCareer {
    int level = 0;
    int shipTypeId = 0;
    std::string shipName;
    int turn = 0;
    int status = 0;
    std::string title;
    std::string figure;
};

RestoredCareer readRestoredCareer(int gameId, CCGDataDb* data)
{
    CCGGameDb save;
    save.openGameDatabase(gameId, 0);
    RestoredCareer career;
    try {
        KV2GameDataModel* game = gamedb::readGameDataModel2(save, 1);
        KVEGameCharacterModel* captain = gamedb::readGameCharacter(save, kCaptainCharacterId);
        KVEGameShipModel* ship = gamedb::readGameShipActive(save);
        career.level = captain->getLevel();
        career.shipTypeId = ship->getShipTypeId();
        career.shipName = ship->getDisplayName();
        career.turn = game->getTurn();
        career.status = captain->getStatus() == kCharacterDead ? 1 : 0;
        career.title = captain->getDisplayName();
        if (data != nullptr) {
            armCaptainAsInPlay(captain, save, data, ship->getId());
        }
        career.figure = figureDescriptor(captain);
    } catch (...) {
        save.closeDatabase();
        throw;
    }
    save.closeDatabase();
    return career;
}

void writeCareer(KV2CoreDb* profile, int gameId, KVECoreDataModel* row, const RestoredCareer& career)
{
    row->setLevel(career.level);
    row->setShipId(career.shipTypeId);
    row->setShipName(career.shipName);
    row->setTurn(career.turn);
    row->setStatus(career.status);
    row->setGame_title(career.title);
    row->setGame_setup1(career.figure);
    // A release the profile refuses is undone as a failed write is: the
    // profile is left holding no open step behind it.
    KVESavepoint savepoint(*profile->getDb(), "restore_slot");
    profile->updateCoreData(row);
    profile->updateGameTitle(gameId, career.title);
    profile->updateGameSetup(gameId, career.figure);
    savepoint.release();
}

// The listed row after a restore that did not happen, read as the list
// reads it: the profile's row with what the save holds shown in it, or the
// save alone when the profile names none of its id.
void rereadListedCareer(KV2CoreDb* profile, CCGDataDb* data, KVECoreDataModel* row)
{
    try {
        if (profile->rereadCareer(row, true)) {
            showSaveInCareer(row);
        } else if (KVECoreDataModel* found = careerFromSave(row->getId(), profile, data)) {
            row->takeColumnsOf(*found);
        }
    } catch (const std::exception& failure) {
        sg::SGLog("The captain %d could not be read again for the list: %s", row->getId(), failure.what());
    }
}

}  // namespace

std::string slotPath(int gameId, int n) { return CCGGameDb::gameDatabasePath(gameId) + "." + std::to_string(n); }

std::string fogPath(int gameId, int region)
{
    return sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "game_" + std::to_string(gameId) + "_region_" +
           std::to_string(region) + ".fog";
}

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

std::vector<SlotLine> slotLines(const SlotView& slot)
{
    constexpr const char* kNameFont = "fonts/font_kv2_table4_title.fnt";
    constexpr const char* kBodyFont = "fonts/kv2_font_body.fnt";
    constexpr float kShipLineWidth = 240;
    // The lines begin 108 points into the slot, whose frame is 340 wide.
    const textfit::Room line{340 - 108, 1};
    const sg::SGPoint below(0, 0);
    if (slot.kind == SlotKind::NotAFile) {
        // Beside the empty slot's picture and above the button, hanging from
        // the frame's top: what stands there and what to do about it.
        const sg::SGPoint hanging(0, 1);
        return {{"[ Unusable Save Slot ]", kBodyFont, 310, hanging, sg::SGPoint(122, 172)},
                {slot.fileName + " is " + slot.standing + ", put where the game keeps a file of its own: take it away.",
                 "fonts/kv2_body_small_white.fnt", 208, hanging, sg::SGPoint(122, 146)}};
    }
    if (slot.kind != SlotKind::Saved) {
        return {{slot.kind == SlotKind::Unreadable ? "[ Unreadable Save Slot ]" : "[ Unused Save Slot ]", kBodyFont,
                 310, below, sg::SGPoint(122, 106)}};
    }
    char level[256];
    std::snprintf(level, sizeof level, "Level %d at %s", slot.captainLevel,
                  slot.turn >= 1 ? formatGameDate(slot.turn) : "");
    char turn[32];
    std::snprintf(turn, sizeof turn, "Turn %d", slot.turn - KV2GameDataModel::kFirstTurn);
    const std::string ship = "Flying \"" + slot.shipName + "\"";
    // Two lines of the body face would end on the slot's button: a ship
    // line it does not hold on one takes a smaller face, whose two lines end
    // clear above the button, and the narrowest holds any name in them. The
    // line wraps at its own width, which ends 8 points past the slot's
    // frame: the face is the first whose lines, so wrapped, end inside it.
    const char* shipFont =
        textfit::fits(ship, kBodyFont, kShipLineWidth, line)
            ? kBodyFont
            : textfit::fittingFont(ship, {"fonts/kv2_slot_ship_line.fnt", "fonts/kv2_slot_ship_line_narrow.fnt"},
                                   kShipLineWidth, {line.width, 2});
    return {
        {slot.captainName,
         textfit::nameFont(slot.captainName, kNameFont, 310, line),
         310, below, sg::SGPoint(108, 155)},
        {level, kBodyFont, 310, below, sg::SGPoint(108, 130)},
        {turn, kBodyFont, 310, below, sg::SGPoint(108, 105)},
        // Hangs from its point, so a long ship name wraps downwards.
        {ship, shipFont, kShipLineWidth, sg::SGPoint(0, 1), sg::SGPoint(108, 100)},
    };
}

sg::SGSprite* slotPortrait(const SlotView& slot)
{
    KVEGameCharacterModel* looks = KVEGameCharacterModel::create();
    looks->setFaceId(slot.faceId);
    looks->setCrewSkinId(slot.crewSkinId);
    looks->setSkinAccessoryId(slot.skinAccessoryId);
    return looks->buildPortrait(2, nullptr);
}

SlotView readSlot(int gameId, int n, bool hidePermadeathLate)
{
    SlotView view;
    const std::string path = slotPath(gameId, n);
    // Looked at before anything is opened: a pipe would hold the read, and a
    // link would have a file from elsewhere listed as the slot.
    if (std::string standing = sg::sgNotAFileAtName(path); !standing.empty()) {
        view.kind = SlotKind::NotAFile;
        view.standing = std::move(standing);
        view.fileName = fs::path(path).filename().string();
        return view;
    }
    if (!fileExists(path)) {
        return view;
    }
    const CCGGameDbLite::Summary summary = CCGGameDbLite::readSummary(path);
    if (summary.state == CCGGameDbLite::SlotState::Empty) {
        view.kind = SlotKind::NoSave;
        return view;
    }
    if (summary.state != CCGGameDbLite::SlotState::Ready || summary.gameData == nullptr) {
        // A file that cannot be read may still be the player's only copy of
        // something: it is never deleted.
        view.kind = SlotKind::Unreadable;
        return view;
    }
    view.turn = summary.gameData->getTurn();
    if (hidePermadeathLate && summary.gameData->getDefeatMode() == 2 && view.turn >= kPermadeathLastSlotTurn) {
        view.kind = SlotKind::Hidden;
        return view;
    }
    view.kind = SlotKind::Saved;
    if (summary.captain != nullptr) {
        view.captainName = summary.captain->getDisplayName();
        view.captainLevel = summary.captain->getLevel();
        view.faceId = summary.captain->getFaceId();
        view.crewSkinId = summary.captain->getCrewSkinId();
        view.skinAccessoryId = summary.captain->getSkinAccessoryId();
    }
    if (summary.ship != nullptr) {
        view.shipName = summary.ship->getDisplayName();
    }
    return view;
}

std::string figureDescriptor(KVEGameCharacterModel* captain)
{
    KVEWeaponModel* first = captain->getWeapon1();
    KVEWeaponModel* second = captain->getWeapon2();
    const int firstId = first != nullptr ? std::max(0, first->getId()) : 0;
    const int firstType = first != nullptr ? first->getWeaponType() : 0;
    const int secondId = second != nullptr ? std::max(0, second->getId()) : 0;
    const std::string firstImage = first != nullptr ? first->getPngPath() : "";
    const std::string secondImage = second != nullptr ? second->getPngPath() : "";
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%d-%d-%d-%d-%d-%d-%s-%s", captain->getCrewSkinId(), captain->getFaceId(),
                  firstId, firstType, secondId, captain->getSkinAccessoryId(), firstImage.c_str(),
                  secondImage.c_str());
    return buffer;
}

void armCaptainAsInPlay(KVEGameCharacterModel* captain, CCGGameDb& save, CCGDataDb* data, int shipId)
{
    if (captain == nullptr || data == nullptr) {
        return;
    }
    const int id = captain->getId();
    loadCrewEquipment(captain, data);
    // The jobs besides the first, as the ship's crew carries them in play.
    const int primary = data->readJobConfigGroup2Option3(captain->getJobType());
    captain->setJobType2(0);
    captain->setJobType3(0);
    sg::SGArray* jobs = gamedb::readGameJobs(save, id);
    for (unsigned i = 0; jobs != nullptr && i < jobs->count(); ++i) {
        const int jobType = static_cast<KVEGameJobModel*>(jobs->objectAtIndex(i))->getJobType();
        if (jobType == primary) {
            continue;
        }
        if (captain->getJobType2() == 0) {
            captain->setJobType2(jobType);
        } else if (captain->getJobType3() == 0) {
            captain->setJobType3(jobType);
        }
    }
    captain->setTalents(gamedb::readTalentsCombat(save, id));
    if (captain->getWeapon1Id() == 0) {
        captain->setWeapon1(data->readWeapon(-1));
    }
    captain->setJobSkills(gamedb::sumGameCharacterJobSkills(save, id));
    captain->computePreferredPosition();
    equipCombatDefaults(captain, data, captain->getTalents(), gamedb::automaticLockerGroup(save, shipId));
}

std::string captainFigure(CCGGameDb& save, CCGDataDb* data)
{
    KVEGameCharacterModel* captain = gamedb::readGameCharacter(save, kCaptainCharacterId);
    KVEGameShipModel* ship = gamedb::readGameShipActive(save);
    armCaptainAsInPlay(captain, save, data, ship != nullptr ? ship->getId() : 0);
    return figureDescriptor(captain);
}

bool restoreSaveSlot(int gameId, int n, KV2CoreDb* profile, CCGDataDb* data, KVECoreDataModel* row,
                     std::string* reason)
{
    if (n < 1 || n > kSlotCount || profile == nullptr || row == nullptr) {
        return false;
    }
    const auto refuse = [reason](std::string why) {
        sg::SGLog("The slot was not restored: %s", why.c_str());
        if (reason != nullptr) {
            *reason = std::move(why);
        }
        return false;
    };
    const std::string save = CCGGameDb::gameDatabasePath(gameId);
    const std::string slot = slotPath(gameId, n);
    if (std::string gone = notAFileOrGone("The slot file " + slot, slot); !gone.empty()) {
        return refuse(std::move(gone));
    }
    if (!readsAsSave(slot)) {
        return refuse("The slot file " + slot + " does not read as a save.");
    }
    std::vector<char> bytes;
    if (!readSlotBytes(slot, bytes) || bytes.empty()) {
        return refuse("The slot file " + slot + " could not be read.");
    }

    // Something else at the save's name, or at its journal's, is left as it
    // stands and told: the game reaches none of its files through a link, a
    // copy of one kept to be put back would bring a file from elsewhere into
    // the save's place, and the restored save would not open beside it.
    for (const std::string& name : {save, save + "-journal"}) {
        if (const std::string standing = sg::sgNotAFileAtName(name); !standing.empty()) {
            return refuse(dbfiles::notAFileNotice({name, standing}) + ".");
        }
    }
    const std::string replaced = save + ".replaced";
    dbfiles::removeQuietly(replaced);
    // Left by an older way of restoring.
    dbfiles::removeQuietly(save + ".restore");
    if (!settleLiveJournal(save, replaced)) {
        return refuse("The save's journal " + save + "-journal could not be set aside.");
    }
    const bool hadSave = fileExists(save);
    std::error_code kept;
    if (hadSave && !keepLiveSave(save, replaced, kept)) {
        dbfiles::removeQuietly(replaced);
        return refuse("The save " + save + " could not be kept as " + replaced + " (" + kept.message() + ").");
    }
    auto putBack = [&] {
        if (fileExists(replaced + "-journal")) {
            renameQuietly(replaced + "-journal", save + "-journal");
        }
        if (!hadSave) {
            dbfiles::removeQuietly(save);
        } else if (renameQuietly(replaced, save)) {
            // Still there when the save was never replaced: a rename between
            // two names of one file leaves both.
            dbfiles::removeQuietly(replaced);
        }
    };
    // Written beside the save, synced and renamed over it: the save's name
    // holds the old file or the whole copy, never a part.
    int written = 0;
    if (!sg::sgWriteFileAtomically(save, bytes.data(), bytes.size(), &written)) {
        putBack();
        return refuse("The save " + save + " could not be written (" +
                      sg::sgSystemReason(written) + ").");
    }
    if (!readsAsSave(save)) {
        putBack();
        return refuse("The save " + save + " written from the slot does not read as a save.");
    }

    try {
        const RestoredCareer career = readRestoredCareer(gameId, data);
        writeCareer(profile, gameId, row, career);
    } catch (const std::exception& refused) {
        putBack();
        rereadListedCareer(profile, data, row);
        return refuse(refusalwords::why(refused));
    }
    dbfiles::removeQuietly(replaced);
    return true;
}

void deleteCaptain(KV2CoreDb* profile, int gameId)
{
    if (profile != nullptr) {
        KVESavepoint savepoint(*profile->getDb(), "delete_captain");
        profile->deleteGame(gameId);
        // A later career that reuses the id must not inherit this record.
        profile->deleteCoreData(gameId);
        savepoint.release();
    }
    removeCaptainFiles(gameId);
}

SlotView readListedSlot(int gameId, int n, bool hidePermadeathLate)
{
    const SlotView slot = readSlot(gameId, n, hidePermadeathLate);
    if (slot.kind == SlotKind::NoSave) {
        dbfiles::removeQuietly(slotPath(gameId, n));
    }
    return slot;
}

bool hasListEntry(const SlotView& slot)
{
    return slot.kind == SlotKind::Empty || slot.kind == SlotKind::Saved || slot.kind == SlotKind::NotAFile;
}

bool hasSaveListEntry(const SlotView& slot) { return hasListEntry(slot) || slot.kind == SlotKind::Unreadable; }

void removeCaptainFiles(int gameId)
{
    std::error_code ignored;
    for (int region = 1; region <= kRegionCount; ++region) {
        fs::remove(fogPath(gameId, region), ignored);
    }
    const std::string save = CCGGameDb::gameDatabasePath(gameId);
    // The journal first: one left without its save would be played into
    // whatever file takes that name next.
    dbfiles::removeQuietly(save + "-journal");
    dbfiles::removeQuietly(save);
    for (int n = 1; n <= kSlotCount; ++n) {
        dbfiles::removeQuietly(slotPath(gameId, n));
    }
}

std::vector<ReadableSave> readableSaves()
{
    std::vector<ReadableSave> saves;
    const std::string folder = sg::SGFileUtils::sharedFileUtils()->getWritablePath();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        constexpr size_t kPrefix = 5;  // "game_"
        if (name.rfind("game_", 0) != 0 || name.size() <= kPrefix + 3 || name.compare(name.size() - 3, 3, ".db") != 0) {
            continue;
        }
        const std::string digits = name.substr(kPrefix, name.size() - kPrefix - 3);
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        const CCGGameDbLite::Summary summary = CCGGameDbLite::readSummary(it->path().string());
        if (summary.state != CCGGameDbLite::SlotState::Ready || summary.gameData == nullptr) {
            continue;
        }
        ReadableSave save;
        save.gameId = std::stoi(digits);
        save.fileName = name;
        save.turn = summary.gameData->getTurn();
        if (summary.captain != nullptr) {
            save.captainName = summary.captain->getDisplayName();
            save.captainLevel = summary.captain->getLevel();
        }
        saves.push_back(save);
    }
    std::sort(saves.begin(), saves.end(), [](const ReadableSave& a, const ReadableSave& b) { return a.gameId < b.gameId; });
    return saves;
}

std::vector<ReadableSave> unlistedSaves(KV2CoreDb* profile)
{
    std::vector<ReadableSave> saves = readableSaves();
    if (profile == nullptr) {
        return saves;
    }
    const std::vector<int> listed = profile->gameIds();
    saves.erase(std::remove_if(saves.begin(), saves.end(),
                               [&](const ReadableSave& save) {
                                   return std::binary_search(listed.begin(), listed.end(), save.gameId);
                               }),
                saves.end());
    return saves;
}

SaveMap mapOfSave(int gameId)
{
    SaveMap map;
    const std::string path = CCGGameDb::gameDatabasePath(gameId);
    if (!fileExists(path)) {
        return map;
    }
    try {
        CppSQLite3DB db;
        db.openReadOnly(path.c_str());
        db.setKey(KVEBaseDb::saveDatabaseKey());
        CppSQLite3Query row = db.execQuery("SELECT mapId, mapSeed FROM MapData LIMIT 1;");
        if (!row.eof()) {
            map.mapId = row.getIntField(0, 0);
            map.mapSeed = row.getStringField(1, "");
        }
    } catch (const CppSQLite3Exception& e) {
        sg::SGLog("the galaxy of %s could not be read: %s", path.c_str(), e.errorMessage());
        map = SaveMap{};
    }
    return map;
}

KVECoreDataModel* careerFromSave(int gameId, KV2CoreDb* profile, CCGDataDb* data)
{
    const CCGGameDbLite::Summary summary = CCGGameDbLite::readSummary(CCGGameDb::gameDatabasePath(gameId));
    if (summary.state != CCGGameDbLite::SlotState::Ready || summary.gameData == nullptr ||
        summary.gameData->getId() == -1 || summary.captain == nullptr) {
        return nullptr;
    }
    const SaveMap map = mapOfSave(gameId);
    KVECoreDataModel* career = KVECoreDataModel::create();
    KVEGameCharacterModel* captain = summary.captain;
    career->setId(gameId);
    career->setLevel(captain->getLevel());
    career->setFactionId(captain->getFactionId());
    career->setTurn(summary.gameData->getTurn());
    career->setStatus(captain->getStatus() == kCharacterDead ? 1 : 0);
    if (summary.ship != nullptr) {
        career->setShipId(summary.ship->getShipTypeId());
        career->setShipName(summary.ship->getDisplayName());
    }
    career->setDifficult(summary.gameData->getDifficult());
    career->setGame_title(captain->getDisplayName());
    career->setCharacter_id(summary.gameData->getCharacterId());
    if (data != nullptr) {
        try {
            loadCrewEquipment(captain, data);
        } catch (const CppSQLite3Exception& e) {
            sg::SGLog("the captain's equipment of save %d could not be read: %s", gameId, e.errorMessage());
        }
    }
    career->setGame_setup1(figureDescriptor(captain));
    career->setGame_setup2(std::to_string(captain->getJobType()));
    career->setRegion_id(map.mapId);
    career->setMapSeed(map.mapSeed);
    KVEMapModel* mapRow = profile != nullptr && map.mapId > 0 ? profile->readMap(map.mapId) : nullptr;
    career->setName(mapRow != nullptr && mapRow->getId() != -1 ? mapRow->getName()
                                                                : "Galaxy " + std::to_string(map.mapId));
    return career;
}

bool relistSave(KV2CoreDb* profile, CCGDataDb* data, int gameId, std::string* why)
{
    const auto refuse = [why](std::string words) {
        if (why != nullptr) {
            *why = std::move(words);
        }
        return false;
    };
    const std::string save = CCGGameDb::gameDatabasePath(gameId);
    if (profile == nullptr) {
        return refuse("The profile is not open to list it.");
    }
    KVECoreDataModel* career = careerFromSave(gameId, profile, data);
    if (career == nullptr) {
        std::string gone = notAFileOrGone("The save " + save, save);
        return refuse(!gone.empty() ? std::move(gone) : "The save " + save + " does not read as a save.");
    }
    if (career->getRegion_id() <= 0) {
        return refuse("The save " + save + " names no galaxy map.");
    }
    try {
        // A profile that names the save already lists it as it is.
        profile->relistCareer(career);
        return true;
    } catch (const CppSQLite3Exception& e) {
        sg::SGLog("the captain of save %d could not be listed again: %s", gameId, e.errorMessage());
        return refuse(refusalwords::why(e));
    }
}

void showSaveInCareer(KVECoreDataModel* row)
{
    if (row == nullptr) {
        return;
    }
    const CCGGameDbLite::Summary summary = CCGGameDbLite::readSummary(CCGGameDb::gameDatabasePath(row->getId()));
    if (summary.state != CCGGameDbLite::SlotState::Ready || summary.gameData == nullptr ||
        summary.gameData->getId() == -1) {
        return;
    }
    row->setTurn(summary.gameData->getTurn());
    if (summary.captain != nullptr) {
        row->setLevel(summary.captain->getLevel());
        row->setStatus(summary.captain->getStatus() == kCharacterDead ? 1 : 0);
        row->setGame_title(summary.captain->getDisplayName());
    }
    if (summary.ship != nullptr) {
        row->setShipName(summary.ship->getDisplayName());
    }
}

namespace {

// What a run with its profile in memory keeps and loses: the saves are on
// disk, so the captains' list offers them and a captain launched plays and
// is saved as ever.
constexpr const char* kProfileInMemory =
    " Until then the game runs with a profile held in memory that is not kept: options, unlocks and records set "
    "now are lost when the game ends. The captains' saves stay on disk: Load Captain offers them, and a captain "
    "launched from there plays and is saved as usual.";

}  // namespace

std::string unreadableProfileMessage(const std::string& path, const std::string& reason)
{
    return "The profile file " + path + " cannot be read (" + reason + "). It was left as it is. Give your user " +
           "permission to read and write it (or move it away) and start the game again." + kProfileInMemory;
}

std::string readOnlyProfileMessage(const std::string& path, const std::string& reason)
{
    return "The profile file " + path + " takes no writes (" + reason + "). It was left as it is. Give your user " +
           "permission to write it (or move it away) and start the game again." + kProfileInMemory;
}

std::string readOnlyOpenProfileMessage(const std::string& path, const std::string& reason)
{
    return "The profile file " + path + " takes no writes (" + reason + "). It was left as it is. Give your user " +
           "permission to write it (or move it away). The game goes on and is saved as usual, and the profile " +
           "takes this game's records through the file the game holds open. If it still takes no writes when the " +
           "game is left, the run keeps a profile held in memory that is not kept: options, unlocks and records " +
           "set from then on are lost when the game ends.";
}

std::string laterProfileMessage(const std::string& path, int version, int newest)
{
    return "The profile file " + path + " was written by a later version of the game (profile version " +
           std::to_string(version) + "; this version reads profiles up to version " + std::to_string(newest) +
           "). It was left as it is: play it with that later version, or move it away to start a new profile." +
           kProfileInMemory;
}

ProfileNoticeBox profileNoticeBox(const KVDamagedProfile& notice)
{
    if (notice.laterVersion > 0) {
        return {"Profile of a later version",
                laterProfileMessage(notice.path, notice.laterVersion, KVECoreDb::kNewestProfileVersion)};
    }
    if (notice.readOnly) {
        return {"Profile read-only", notice.stillOpen ? readOnlyOpenProfileMessage(notice.path, notice.reason)
                                                      : readOnlyProfileMessage(notice.path, notice.reason)};
    }
    if (notice.unreadable) {
        return {"Profile unreadable", unreadableProfileMessage(notice.path, notice.reason)};
    }
    return {notice.keptAs.empty() ? "Profile not found" : "Profile damaged",
            damagedProfileMessage(notice.path, notice.keptAs, notice.reason, readableSaves())};
}

std::string damagedProfileMessage(const std::string& path, const std::string& keptAs, const std::string& reason,
                                  const std::vector<ReadableSave>& saves)
{
    std::string text = keptAs.empty()
                           ? "The profile file " + path + " was not found, so a new profile was started."
                           : "The profile file " + path + " could not be used (" + reason + "). It was kept as " +
                                 keptAs + " and a new profile was started.";
    if (saves.empty()) {
        return text + " No saved captain was found.";
    }
    text += " These captains' saves are still readable; Load Captain offers them:";
    for (const ReadableSave& save : saves) {
        text += "\n" + (save.captainName.empty() ? std::string("(unnamed)") : save.captainName) + " - level " +
                std::to_string(save.captainLevel) + ", turn " + std::to_string(save.turn) + " (" + save.fileName + ")";
    }
    return text;
}

}  // namespace captainfiles
