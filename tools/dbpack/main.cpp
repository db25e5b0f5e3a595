// dbpack: builds an encrypted database file of the game from an SQL script or
// a plain SQLite database.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "db/KVEBaseDb.h"
#include "db/codec/DatabasePacker.h"

namespace {

const char* kUsage =
    "usage: dbpack (--sql SCRIPT | --db DATABASE) KEY-OPTION [--page-size N] --out FILE\n"
    "\n"
    "  --sql SCRIPT      run the SQL script into a new database\n"
    "  --db DATABASE     copy a plain SQLite database\n"
    "  --out FILE        the encrypted file to write (replaced whole, or left alone on error)\n"
    "  --page-size N     page size of a database built from a script (512 to 32768)\n"
    "key, one of:\n"
    "  --key-of KIND     the game's own key for KIND: save, data, map or core\n"
    "  --key-env NAME    the key held by environment variable NAME\n"
    "  --key TEXT        the key itself (visible to other users of the machine)\n";

[[noreturn]] void usageError(const std::string& message) {
    std::fprintf(stderr, "dbpack: %s\n\n%s", message.c_str(), kUsage);
    std::exit(2);
}

std::string gameKey(const std::string& kind) {
    if (kind == "save") return KVEBaseDb::saveDatabaseKey();
    if (kind == "data") return KVEBaseDb::dataDatabaseKey();
    if (kind == "map") return KVEBaseDb::mapDatabaseKey();
    if (kind == "core") return KVEBaseDb::coreDatabaseKey();
    usageError("unknown key kind '" + kind + "' (save, data, map or core)");
}

}  // namespace

int main(int argc, char** argv) {
    std::string sqlPath;
    std::string dbPath;
    std::string outPath;
    std::string key;
    int keyOptions = 0;
    int pageSize = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            usageError(option.rfind("--", 0) == 0 ? option + " needs a value" : "unexpected '" + option + "'");
        }
        const std::string value = argv[++i];
        if (option == "--sql") {
            sqlPath = value;
        } else if (option == "--db") {
            dbPath = value;
        } else if (option == "--out" || option == "-o") {
            outPath = value;
        } else if (option == "--key") {
            key = value;
            ++keyOptions;
        } else if (option == "--key-env") {
            const char* env = std::getenv(value.c_str());
            if (env == nullptr) {
                usageError("environment variable " + value + " is not set");
            }
            key = env;
            ++keyOptions;
        } else if (option == "--key-of") {
            try {
                key = gameKey(value);
            } catch (const std::exception& e) {
                usageError(e.what());
            }
            ++keyOptions;
        } else if (option == "--page-size") {
            char* end = nullptr;
            pageSize = static_cast<int>(std::strtol(value.c_str(), &end, 10));
            if (end == value.c_str() || *end != '\0') {
                usageError("--page-size needs a number");
            }
        } else {
            usageError("unknown option '" + option + "'");
        }
    }
    if (sqlPath.empty() == dbPath.empty()) {
        usageError("give exactly one of --sql and --db");
    }
    if (outPath.empty()) {
        usageError("--out is missing");
    }
    if (keyOptions != 1) {
        usageError("give exactly one of --key-of, --key-env and --key");
    }
    if (!dbPath.empty() && pageSize != 0) {
        usageError("--page-size applies to --sql only (a copied database keeps its page size)");
    }
    try {
        if (!sqlPath.empty()) {
            DatabasePacker::packSqlScript(sqlPath, outPath, key, pageSize);
        } else {
            DatabasePacker::packDatabase(dbPath, outPath, key);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dbpack: %s\n", e.what());
        return 1;
    }
    return 0;
}
