// An encrypted database file opened read-only through the game's database
// layer under a fixed key, and read: the page codec decrypts and checks
// every page SQLite asks for.
#include "FuzzSupport.h"
#include "db/sqlite/CppSQLite3.h"

namespace {

const char kKey[] = "fuzzing key, not a secret";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    const std::string path = sgfuzz::writeInput(data, size, "input.db");
    try {
        CppSQLite3DB db;
        db.openReadOnly(path.c_str());
        db.setKey(kKey, static_cast<int>(sizeof kKey - 1));
        CppSQLite3Query tables = db.execQuery("SELECT name FROM sqlite_master WHERE type = 'table' LIMIT 8");
        while (!tables.eof()) {
            tables.nextRow();
        }
        tables.finalize();
        CppSQLite3Query rows = db.execQuery("SELECT * FROM kv LIMIT 64");
        while (!rows.eof()) {
            for (int i = 0; i < rows.numFields(); ++i) {
                (void)rows.getStringField(i, "");
            }
            rows.nextRow();
        }
        rows.finalize();
        db.close();
        sgfuzz::report(true);
    } catch (const CppSQLite3Exception&) {
        sgfuzz::report(false);
        // Refused files raise; that is the expected way out.
    }
    return 0;
}
