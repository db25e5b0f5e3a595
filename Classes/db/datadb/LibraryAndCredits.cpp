// LibraryPage and Backer: read whole by the lore library and the credits.
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/static/KVEBackerModel.h"
#include "models/static/KVELibraryPageModel.h"

namespace {

// Columns are read by name, so their order in the table does not matter, but a renamed column must
// be renamed here too.
void fillLibraryPage(const CppSQLite3Query& row, KVELibraryPageModel* page)
{
    page->setId(gamedb::readInt(row, "_id"));
    page->setType(gamedb::readInt(row, "type"));
    page->setLevel(gamedb::readInt(row, "level"));
    page->setTech(gamedb::readInt(row, "tech"));
    page->setIndent(gamedb::readInt(row, "indent"));
    page->setRef1(gamedb::readInt(row, "ref1"));
    page->setRef2(gamedb::readInt(row, "ref2"));
    page->setPngPath(gamedb::readText(row, "pngPath"));
    page->setDescription(gamedb::readText(row, "description"));
    page->setDescription2(gamedb::readText(row, "description2"));
    page->setName(gamedb::readText(row, "name"));
}

void fillBacker(const CppSQLite3Query& row, KVEBackerModel* m)
{
    // The macros are passed neither the query nor the model, so they depend on the parameter names
    // row and m; keep both names.
    KVE_BACKER_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

}  // namespace

sg::SGArray* CCGDataDb::readLibraryPages()
{
    // Without ORDER BY the order of the pages is not guaranteed; a caller that needs one must
    // sort. The same holds for readBackers.
    return gamedb::readList<KVELibraryPageModel>(m_db->execQuery("SELECT * FROM LibraryPage;"), fillLibraryPage);
}

sg::SGArray* CCGDataDb::readBackers()
{
    return gamedb::readList<KVEBackerModel>(m_db->execQuery("SELECT * FROM Backer;"), fillBacker);
}
