#pragma once

#include <cstdint>
#include <initializer_list>

class CppSQLite3DB;
struct sqlite3_stmt;

// When rows were last written through a connection. Every connection notes,
// as SQLite reports them, the rows its statements insert, update or delete,
// table by table, and every transaction rolled back on it (whose rows come
// back unreported); each note takes the next number of one count that only
// grows while the program runs. Whoever holds figures counted from some
// tables keeps the number it counted at and counts again once it moved.
namespace sqlitewrites {

// The latest note among writes to those tables through db (of any of its
// schemas) and its rolled back transactions; 0 when none since it opened.
std::uint64_t lastWriteTo(const CppSQLite3DB& db, std::initializer_list<const char*> tables);

// The authorizer every connection carries so that a table emptied whole is
// reported row by row (connection is the sqlite3 handle). One who sets an
// authorizer of its own on a connection hands every question it lets pass
// on to this one, so that such deletes stay noted.
int authorizeWrites(void* connection, int action, const char* name, const char* detail, const char* schema,
                    const char* trigger);

// Run before a statement is stepped: a statement that writes, on a
// connection whose writes are held, is refused (raised); one outside any
// step of a connection that requires steps is told as a programming error
// (see CppSQLite3DB::requireSteps). Reads and transaction statements pass.
void checkBeforeStep(sqlite3_stmt* statement);

}  // namespace sqlitewrites
