#pragma once

#include <functional>
#include <string>
#include <vector>

class CppSQLite3DB;

// Builds a database file the game ships (the static data, the galaxy map
// templates) from committed text sources, one folder per database:
//
//   schema.sql        the CREATE TABLE texts, run as they stand
//   version.txt       the number stamped as the file's user_version
//                     (one integer; lines starting with '#' are comments)
//   tables/<T>.tsv    the rows of table T, one file per table of the schema,
//                     none for a table the schema lacks
//   references.txt    optional: the ids that must exist (see below)
//
// A .tsv file is UTF-8 text, one row per line, fields separated by one tab.
// Its first line names the table's columns, all of them, in the schema's
// order. A field of exactly \N is NULL; an empty field is the empty text in a
// TEXT column and is refused in an INTEGER or REAL column (write \N there).
// In texts, \t, \n, \r and \\ stand for a tab, a line break, a carriage
// return and a backslash; any other backslash sequence is refused. Empty
// lines are skipped.
//
// references.txt holds one rule per line ('#' starts a comment line):
//
//   Block2.postBlock1Id -> Block2._id
//   Block2.eventId -> BlockShipCombat._id when eventType = 'ShipCombat'
//   Contact.unlockId -> Unlock2._id sentinels 0 -1 -2
//   Talent.effect -> Effect._id when actionType != -2 and actionType != 113
//
// Every value of the left column that is not NULL and not one of the
// sentinels (by default 0 and -1, both meaning "none") must be a value of the
// right column; "when Column = value" limits the rule to the rows whose column
// holds the value (an integer, or a text between single quotes), and further
// conditions joined by "and", each with "=" or "!=" (which a NULL meets),
// limit it to the rows that meet them all; "sentinels"
// with no values makes every non-NULL value count.
//
// Rules that a reference cannot state are row checks: each reads the loaded
// rows (after the references hold) and names the rows it refuses by table and
// rowid; the builder reports each at the file and line the row came from.
//
// Every problem found is reported, with file and line, in the message of one
// std::runtime_error; nothing is written then.
struct ShippedRowProblem {
    std::string table;
    long long rowid = 0;
    std::string what;
};
using ShippedRowCheck = std::function<std::vector<ShippedRowProblem>(CppSQLite3DB& db)>;

class ShippedDatabaseBuilder {
public:
    // Builds the plain (unencrypted) SQLite file at plainPath, replacing it.
    static void buildPlain(const std::string& sourceDir, const std::string& plainPath,
                           const std::vector<ShippedRowCheck>& checks = {});
    // Builds the plain file beside outputPath, then packs it encrypted under
    // key into outputPath (replaced whole, or left alone on error). When
    // keepPlainPath is not empty the plain file is kept there.
    static void build(const std::string& sourceDir, const std::string& outputPath, const std::string& key,
                      const std::string& keepPlainPath = "", const std::vector<ShippedRowCheck>& checks = {});
};
