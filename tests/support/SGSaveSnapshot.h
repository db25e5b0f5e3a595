#pragma once

// The rows of a save database kept aside and put back, so that a test can
// start the same play twice from the same rows, and the rows printed whole
// to compare what two plays wrote.

#include <string>
#include <vector>

#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Query.h"
#include "support/SGOwnRows.h"

namespace sgtest {

class SaveSnapshot {
public:
    // Copies every table of the main schema (and the AUTOINCREMENT counters)
    // into temporary tables of the same connection.
    explicit SaveSnapshot(CppSQLite3DB& db) : m_db(db)
    {
        for (CppSQLite3Query q = m_db.execQuery(
                 "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name;");
             !q.eof(); q.nextRow()) {
            m_tables.emplace_back(q.fieldValue(0));
        }
        m_sequence = m_db.execScalar("SELECT COUNT(*) FROM main.sqlite_master WHERE name = 'sqlite_sequence';", 0) > 0;
        for (const std::string& t : m_tables) {
            sgtest::ownSql(m_db, ("CREATE TEMP TABLE snap_" + t + " AS SELECT * FROM main." + t + ";").c_str());
        }
        if (m_sequence) {
            sgtest::ownSql(m_db, "CREATE TEMP TABLE snap_sequence AS SELECT * FROM main.sqlite_sequence;");
        }
    }

    // Every table back as it was when the snapshot was taken.
    void restore()
    {
        for (const std::string& t : m_tables) {
            sgtest::ownSql(
                m_db,
                ("DELETE FROM main." + t + "; INSERT INTO main." + t + " SELECT * FROM temp.snap_" + t + ";").c_str());
        }
        if (m_sequence) {
            sgtest::ownSql(m_db,
                           "DELETE FROM main.sqlite_sequence; INSERT INTO main.sqlite_sequence SELECT * FROM "
                           "temp.snap_sequence;");
        }
    }

    // Every row of every table, in row order, as text.
    std::string dump()
    {
        std::string out;
        for (const std::string& t : m_tables) {
            out += "[" + t + "]\n";
            for (CppSQLite3Query q = m_db.execQuery(("SELECT * FROM main." + t + " ORDER BY rowid;").c_str()); !q.eof();
                 q.nextRow()) {
                for (int i = 0; i < q.numFields(); ++i) {
                    const char* value = q.fieldValue(i);
                    out += value != nullptr ? value : "NULL";
                    out += '|';
                }
                out += '\n';
            }
        }
        return out;
    }

    bool empty() const { return m_tables.empty(); }

private:
    CppSQLite3DB& m_db;
    std::vector<std::string> m_tables;
    bool m_sequence = false;
};

}  // namespace sgtest
