// datagen: builds a database file the game ships from its committed text
// sources (schema.sql, version.txt, tables/*.tsv, references.txt) and packs it
// encrypted. See db/datagen/ShippedDatabaseBuilder.h for the source format.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "db/KVEBaseDb.h"
#include "db/datagen/ShippedDatabaseBuilder.h"
#include "missions/KVMissionConfigCheck.h"
#include "newgame/KVGalaxyGenerator.h"

namespace {

const char* kUsage =
    "usage: datagen --source DIR KEY-OPTION --out FILE [--plain FILE]\n"
    "       datagen --source DIR --check\n"
    "\n"
    "  --source DIR      the database's source folder (schema.sql, version.txt, tables/, references.txt)\n"
    "  --out FILE        the encrypted file to write (replaced whole, or left alone on error)\n"
    "  --plain FILE      also keep the unencrypted build there, for inspection\n"
    "  --check           check the sources only: build in a scratch file and write nothing\n"
    "key, one of:\n"
    "  --key-of KIND     the game's own key for KIND: save, data, map or core\n"
    "  --key-env NAME    the key held by environment variable NAME\n";

[[noreturn]] void usageError(const std::string& message)
{
    std::fprintf(stderr, "datagen: %s\n\n%s", message.c_str(), kUsage);
    std::exit(2);
}

std::string gameKey(const std::string& kind)
{
    if (kind == "save") return KVEBaseDb::saveDatabaseKey();
    if (kind == "data") return KVEBaseDb::dataDatabaseKey();
    if (kind == "map") return KVEBaseDb::mapDatabaseKey();
    if (kind == "core") return KVEBaseDb::coreDatabaseKey();
    usageError("unknown key kind '" + kind + "' (save, data, map or core)");
}

}  // namespace

int main(int argc, char** argv)
{
    std::string source;
    std::string out;
    std::string plain;
    std::string key;
    int keyOptions = 0;
    bool checkOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (option == "--check") {
            checkOnly = true;
            continue;
        }
        if (i + 1 >= argc) {
            usageError(option.rfind("--", 0) == 0 ? option + " needs a value" : "unexpected '" + option + "'");
        }
        const std::string value = argv[++i];
        if (option == "--source") {
            source = value;
        } else if (option == "--out" || option == "-o") {
            out = value;
        } else if (option == "--plain") {
            plain = value;
        } else if (option == "--key-of") {
            try {
                key = gameKey(value);
            } catch (const std::exception& e) {
                usageError(e.what());
            }
            ++keyOptions;
        } else if (option == "--key-env") {
            const char* env = std::getenv(value.c_str());
            if (env == nullptr || *env == '\0') {
                usageError("environment variable " + value + " is not set");
            }
            key = env;
            ++keyOptions;
        } else {
            usageError("unknown option '" + option + "'");
        }
    }
    if (source.empty()) {
        usageError("--source is missing");
    }
    // The rows of the mission configuration groups must build whole missions.
    const std::vector<ShippedRowCheck> checks{missionconfig::shippedRowCheck(KVGalaxyGenerator::storyZoneIds())};
    try {
        if (checkOnly) {
            if (!out.empty() || keyOptions != 0) {
                usageError("--check writes nothing: give neither --out nor a key");
            }
            const std::string scratch = plain.empty() ? (std::filesystem::temp_directory_path() / ("datagen-check-" + std::to_string(::getpid()) + ".db")).string() : plain;
            ShippedDatabaseBuilder::buildPlain(source, scratch, checks);
            if (plain.empty()) {
                std::remove(scratch.c_str());
            }
            return 0;
        }
        if (out.empty()) {
            usageError("--out is missing");
        }
        if (keyOptions != 1) {
            usageError("give exactly one of --key-of and --key-env");
        }
        ShippedDatabaseBuilder::build(source, out, key, plain, checks);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datagen: %s: %s\n", source.c_str(), e.what());
        return 1;
    }
    return 0;
}
