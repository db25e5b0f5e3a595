// mapgen: makes a shipped galaxy map from its seed with the game's galaxy
// generator, over the shipped template and static data.
//
//   mapgen --resources DIR --work DIR --seed SEED --out FILE
//
// DIR holds the built data.mp3 and map templates; the work folder is emptied
// and used as the writable folder; FILE receives the map, encrypted under the
// map key like every map file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/SGAutoreleasePool.h"
#include "db/datadb/CCGDataDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "newgame/KVGalaxyGenerator.h"
#include "newgame/KVGalaxyMapMaker.h"
#include "newgame/KVGalaxySeed.h"
#include "support/SGFileUtils.h"

namespace fs = std::filesystem;

namespace {

// An id no shipped map has, so that the template (not a default map) is copied.
constexpr int kWorkMapId = 900;

int usage()
{
    std::fprintf(stderr, "usage: mapgen --resources DIR --work DIR --seed SEED --out FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string resources, work, seedText, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--resources") {
            resources = argv[i + 1];
        } else if (flag == "--work") {
            work = argv[i + 1];
        } else if (flag == "--seed") {
            seedText = argv[i + 1];
        } else if (flag == "--out") {
            out = argv[i + 1];
        } else {
            return usage();
        }
    }
    if (resources.empty() || work.empty() || seedText.empty() || out.empty()) {
        return usage();
    }
    KVGalaxySeed seed;
    const KVSeedCheck check = checkGalaxySeed(seedText, seed);
    if (check != KVSeedCheck::Valid) {
        const char* message = seedCheckMessage(check, true);
        std::fprintf(stderr, "mapgen: %s: %s\n", seedText.c_str(), message != nullptr ? message : "invalid");
        return 1;
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work);
    if (work.back() != '/') {
        work += '/';
    }
    setenv("SG_RESOURCE_DIR", resources.c_str(), 1);
    setenv("SG_WRITABLE_DIR", work.c_str(), 1);
    sg::SGFileUtils::purgeFileUtils();
    sg::SGPoolManager::sharedPoolManager()->push();
    int status = 0;
    try {
        CCGDataDb data;
        data.openDatabase(true);
        KVGalaxyMapRequest request;
        request.version = seed.version;
        request.quadrantCount = seed.quadrantCount;
        request.density = seed.density;
        request.seedNumber = seed.number;
        writeGalaxyMapFile(kWorkMapId, request, regionReaderOf(data)(seed.version));
        data.closeDatabase();
        const fs::path made = CCGMapDb::mapDatabasePath(kWorkMapId);
        const fs::path temporary = out + ".new";
        fs::copy_file(made, temporary, fs::copy_options::overwrite_existing);
        fs::rename(temporary, out);
    } catch (const CppSQLite3Exception& e) {
        std::fprintf(stderr, "mapgen: %s: %s\n", seedText.c_str(), e.errorMessage());
        status = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mapgen: %s: %s\n", seedText.c_str(), e.what());
        status = 1;
    }
    sg::SGPoolManager::sharedPoolManager()->pop();
    fs::remove_all(work, ec);
    return status;
}
