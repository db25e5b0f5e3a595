#include "services/KVCaptainFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "db/DbFiles.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CCGGameDbLite.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "support/SGFileUtils.h"

namespace fs = std::filesystem;

namespace captainfiles {

namespace {

// The captain's crew row.
constexpr int kCaptainCharacterId = 1;
// Crew status of a dead character.
constexpr int kCharacterDead = 5;

bool readSlotBytes(const std::string& path, std::vector<char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeSlotBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

bool renameQuietly(const std::string& from, const std::string& to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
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
        KV2GameDataModel* game = save.readGameDataModel2(1);
        KVEGameCharacterModel* captain = save.readGameCharacter(kCaptainCharacterId);
        KVEGameShipModel* ship = save.readGameShipActive();
        career.level = captain->getLevel();
        career.shipTypeId = ship->getShipTypeId();
        career.shipName = ship->getDisplayName();
        career.turn = game->getTurn();
        career.status = captain->getStatus() == kCharacterDead ? 1 : 0;
        career.title = captain->getDisplayName();
        if (data != nullptr) {
            captain->loadEquipment(data);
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
    CppSQLite3DB* db = profile->getDb();
    db->execDML("SAVEPOINT restore_slot;");
    try {
        profile->updateCoreData(row);
        profile->updateGameTitle(gameId, career.title);
        profile->updateGameSetup(gameId, career.figure);
    } catch (...) {
        try {
            db->execDML("ROLLBACK TO restore_slot;");
            db->execDML("RELEASE restore_slot;");
        } catch (...) {
        }
        throw;
    }
    db->execDML("RELEASE restore_slot;");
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
    return fs::is_regular_file(path, ec);
}

SlotView readSlot(int gameId, int n, bool hidePermadeathLate)
{
    SlotView view;
    const std::string path = slotPath(gameId, n);
    if (!fileExists(path)) {
        return view;
    }
    const CCGGameDbLite::Summary summary = CCGGameDbLite::readSummary(path);
    if (summary.state != CCGGameDbLite::SlotState::Ready || summary.gameData == nullptr) {
        // A file that reads as no save may still be the player's only copy
        // of something: it is shown, never deleted.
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

bool restoreSaveSlot(int gameId, int n, KV2CoreDb* profile, CCGDataDb* data, KVECoreDataModel* row)
{
    if (n < 1 || n > kSlotCount || profile == nullptr || row == nullptr) {
        return false;
    }
    const std::string save = CCGGameDb::gameDatabasePath(gameId);
    const std::string slot = slotPath(gameId, n);
    if (!fileExists(slot) || !readsAsSave(slot)) {
        return false;
    }
    std::vector<char> bytes;
    if (!readSlotBytes(slot, bytes) || bytes.empty()) {
        return false;
    }

    const std::string fresh = save + ".restore";
    const std::string replaced = save + ".replaced";
    dbfiles::removeQuietly(fresh);
    if (!writeSlotBytes(fresh, bytes) || !readsAsSave(fresh)) {
        dbfiles::removeQuietly(fresh);
        return false;
    }
    dbfiles::keepPermissions(save, fresh);

    const bool hadSave = fileExists(save);
    dbfiles::removeQuietly(replaced);
    if (hadSave && !renameQuietly(save, replaced)) {
        dbfiles::removeQuietly(fresh);
        return false;
    }
    auto putBack = [&] {
        dbfiles::removeQuietly(save);
        if (hadSave) {
            renameQuietly(replaced, save);
        }
    };
    if (!renameQuietly(fresh, save)) {
        dbfiles::removeQuietly(fresh);
        putBack();
        return false;
    }

    try {
        const RestoredCareer career = readRestoredCareer(gameId, data);
        writeCareer(profile, gameId, row, career);
    } catch (...) {
        putBack();
        return false;
    }
    dbfiles::removeQuietly(replaced);
    return true;
}

void deleteCaptain(KV2CoreDb* profile, int gameId)
{
    if (profile != nullptr) {
        CppSQLite3DB* db = profile->getDb();
        db->execDML("SAVEPOINT delete_captain;");
        try {
            profile->deleteGame(gameId);
            // A later career that reuses the id must not inherit this record.
            profile->deleteCoreData(gameId);
        } catch (...) {
            try {
                db->execDML("ROLLBACK TO delete_captain;");
                db->execDML("RELEASE delete_captain;");
            } catch (...) {
            }
            throw;
        }
        db->execDML("RELEASE delete_captain;");
    }
    removeCaptainFiles(gameId);
}

void removeCaptainFiles(int gameId)
{
    std::error_code ignored;
    for (int region = 1; region <= kRegionCount; ++region) {
        fs::remove(fogPath(gameId, region), ignored);
    }
    const std::string save = CCGGameDb::gameDatabasePath(gameId);
    dbfiles::removeQuietly(save);
    dbfiles::removeQuietly(save + "-journal");
    for (int n = 1; n <= kSlotCount; ++n) {
        dbfiles::removeQuietly(slotPath(gameId, n));
    }
}

}  // namespace captainfiles
