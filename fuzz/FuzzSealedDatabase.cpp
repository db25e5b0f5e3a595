// A plain SQLite file built from the input, sealed page by page with the
// page codec and opened read-only through the game's database layer: each
// mutation changes the pages SQLite parses (the older database harness
// fuzzes the sealed bytes, whose decryption scrambles whole pages). The
// file is checked whole and every table read.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "db/sqlite/CppSQLite3.h"

namespace {

const char kKey[] = "fuzzing key, not a secret";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    if (size == 0) {
        return 0;
    }
    const std::string sealed = sgfuzz::sealAsDatabase(data, size, kKey);
    const std::string path = sgfuzz::writeInput(reinterpret_cast<const uint8_t*>(sealed.data()), sealed.size(),
                                                "sealed.db");
    try {
        CppSQLite3DB db;
        db.openReadOnly(path.c_str());
        db.setKey(kKey, static_cast<int>(sizeof kKey - 1));
        CppSQLite3Query check = db.execQuery("PRAGMA integrity_check(8);");
        while (!check.eof()) {
            check.nextRow();
        }
        check.finalize();
        std::vector<std::string> tables;
        CppSQLite3Query names = db.execQuery("SELECT name FROM sqlite_master WHERE type = 'table' LIMIT 8");
        while (!names.eof()) {
            tables.emplace_back(names.getStringField(0, ""));
            names.nextRow();
        }
        names.finalize();
        for (const std::string& table : tables) {
            CppSQLite3Buffer sql;
            CppSQLite3Query rows = db.execQuery(sql.format("SELECT * FROM \"%w\" LIMIT 64;", table.c_str()));
            while (!rows.eof()) {
                for (int i = 0; i < rows.numFields(); ++i) {
                    (void)rows.getStringField(i, "");
                }
                rows.nextRow();
            }
            rows.finalize();
        }
        db.close();
        sgfuzz::report(true);
    } catch (const CppSQLite3Exception&) {
        sgfuzz::report(false);
    }
    return 0;
}
