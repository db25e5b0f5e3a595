#pragma once

#include "db/datadb/CCGDataDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "support/SGOwnRows.h"

namespace newgametest {

// The screens' test data may hold fewer hulls than the default templates fly
// (3, 7 and 8): hulls 7 and 8 are put in as copies of hull 3 under those ids.
inline void addDefaultTemplateShips(CCGDataDb& data)
{
    CppSQLite3DB* db = data.getDb();
    sgtest::ownSql(*db, "CREATE TEMP TABLE TemplateHull AS SELECT * FROM ShipType WHERE _id = 3;");
    for (const char* id : {"7", "8"}) {
        sgtest::ownSql(*db, (std::string("UPDATE TemplateHull SET _id = ") + id + ";").c_str());
        sgtest::ownSql(*db, "INSERT OR REPLACE INTO ShipType SELECT * FROM TemplateHull;");
    }
    sgtest::ownSql(*db, "DROP TABLE TemplateHull;");
}

}  // namespace newgametest
