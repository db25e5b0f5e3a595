// The game's own ways into the database files of the writable folder, each
// over a file made from the input (the first byte picks the way, the rest is
// a plain SQLite file sealed with that file's key): the save's open with its
// upgrade steps, the slot summary read, the profile's open (with its check
// and the keeping aside of a damaged file) and the static data's open.
// Refusals raise; nothing may crash, leak or hang.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "db/KVEBaseDb.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVDamagedProfile.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CCGGameDbLite.h"

namespace {

enum class Way { Save, SlotSummary, Profile, StaticData, Count };

// Leaves nothing of the last input for the next one.
void clearFolder()
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(sgfuzz::scratchFolder(), ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    if (size < 2) {
        return 0;
    }
    const auto way = static_cast<Way>(data[0] % static_cast<uint8_t>(Way::Count));
    clearFolder();
    const std::string folder = sgfuzz::scratchFolder();
    std::string name;
    std::string key;
    switch (way) {
    case Way::Save:
        name = "game_1.db";
        key = KVEBaseDb::saveDatabaseKey();
        break;
    case Way::SlotSummary:
        name = "game_1.db.2";
        key = KVEBaseDb::saveDatabaseKey();
        break;
    case Way::Profile:
        name = "core.db";
        key = KVEBaseDb::coreDatabaseKey();
        break;
    default:
        name = "data.db";
        key = KVEBaseDb::dataDatabaseKey();
        break;
    }
    const std::string sealed = sgfuzz::sealAsDatabase(data + 1, size - 1, key);
    sgfuzz::writeInput(reinterpret_cast<const uint8_t*>(sealed.data()), sealed.size(), name);
    bool opened = false;
    try {
        switch (way) {
        case Way::Save: {
            CCGGameDb save;
            save.openGameDatabase(1, 0);
            opened = true;
            save.closeDatabase();
            break;
        }
        case Way::SlotSummary: {
            const CCGGameDbLite::Summary summary = CCGGameDbLite::readSummary(folder + name);
            opened = summary.state == CCGGameDbLite::SlotState::Ready;
            break;
        }
        case Way::Profile: {
            KV2CoreDb profile;
            profile.openDatabase();
            opened = true;
            profile.countGames();
            profile.closeDatabase();
            takeDamagedProfileNotice();
            break;
        }
        default: {
            CCGDataDb staticData;
            staticData.openDatabase(false);
            opened = true;
            staticData.closeDatabase();
            break;
        }
        }
    } catch (const std::exception&) {
        // Refused files raise; that is the expected way out.
    }
    sgfuzz::report(opened);
    return 0;
}
