#pragma once

// The shapes every save-database operation takes, once: a formatted query
// (SqlText, SQLite's printf only) or a cached statement (bound, and reset on
// every exit by KVEStatementScope), read into row models by a fill function
// that takes columns by name with the NULL defaults of GameDbRows.h.
//
//   one row     the first row; no row gives a fresh model whose _id is -1
//   list        one model per row in order; empty, never null
//   dictionary  one model per row under an integer key; the later row wins
//   count       the first column of the first row; no row or NULL gives 0
//   scalar      as count, with the caller's value for no row and NULL
//   change      rows changed
//   insert      the new row's id, cut to 32 bits
//
// Results are autoreleased; nothing is cached between calls. A member reads:
//
//   KVEMapZoneModel* gamedb::readMapZoneRandomByFaction(int factionId)
//   {
//       CCG_COUNT_CALL();
//       return gamedb::queryOne<KVEMapZoneModel>(*m_db, fillZone,
//           "SELECT * FROM map.MapZone WHERE factionId = %d ORDER BY RANDOM() LIMIT 1;", factionId);
//   }
//
// and a member of several writes wraps them in gamedb::runUnderSavepoint
// (KVESavepoint.h) so that a failure half-way leaves nothing behind.

#include <string>
#include <utility>

#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/GameDbSql.h"
#include "db/gamedb/KVEStatementScope.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Statement.h"

// Counts the calling member under "CCGGameDb::<its name>"; overloads share
// their name and so their count.
#define CCG_COUNT_CALL() countFunctionCall(std::string("CCGGameDb::") + __func__)
// The same for an operation of namespace gamedb run on the save db: it is
// counted under the name it had as a member.
#define CCG_COUNT_CALL_ON(db) (db).countFunctionCall(std::string("CCGGameDb::") + __func__)

namespace gamedb {

// ---- Formatted text ----------------------------------------------------------

template <class Model, class Fill, class... Args>
Model* queryOne(CppSQLite3DB& db, Fill&& fill, SqlFormatFor<Args...> format, const Args&... args)
{
    Model* model = Model::create();
    const SqlText sql(format, args...);
    CppSQLite3Query row = db.execQuery(sql);
    if (row.eof()) {
        model->setId(-1);
    } else {
        fill(row, model);
    }
    return model;
}

template <class Model, class Fill, class... Args>
sg::SGArray* queryList(CppSQLite3DB& db, Fill&& fill, SqlFormatFor<Args...> format, const Args&... args)
{
    sg::SGArray* list = sg::SGArray::create();
    const SqlText sql(format, args...);
    CppSQLite3Query rows = db.execQuery(sql);
    for (; !rows.eof(); rows.nextRow()) {
        Model* model = Model::create();
        fill(rows, model);
        list->addObject(model);
    }
    return list;
}

// key: what gives the model's key, e.g. &KVEMapPlanetModel::getWorldId.
template <class Model, class Fill, class Key, class... Args>
sg::SGDictionary* queryDict(CppSQLite3DB& db, Fill&& fill, Key&& key, SqlFormatFor<Args...> format,
                            const Args&... args)
{
    const SqlText sql(format, args...);
    return readDict<Model>(db.execQuery(sql), fill, key);
}

template <class... Args>
int queryScalar(CppSQLite3DB& db, int nullValue, SqlFormatFor<Args...> format, const Args&... args)
{
    const SqlText sql(format, args...);
    return db.execScalar(sql, nullValue);
}

template <class... Args>
int queryCount(CppSQLite3DB& db, SqlFormatFor<Args...> format, const Args&... args)
{
    const SqlText sql(format, args...);
    return db.execScalar(sql, 0);
}

template <class... Args>
int runChange(CppSQLite3DB& db, SqlFormatFor<Args...> format, const Args&... args)
{
    const SqlText sql(format, args...);
    return db.execDML(sql);
}

template <class... Args>
int runInsert(CppSQLite3DB& db, SqlFormatFor<Args...> format, const Args&... args)
{
    const SqlText sql(format, args...);
    db.execDML(sql);
    return static_cast<int>(db.lastRowId());
}

// ---- Cached statements -------------------------------------------------------

// Binds every parameter, 1 first, on every call: nothing bound earlier is
// relied on.
template <class... Args>
void bindAll(CppSQLite3Statement& statement, const Args&... args)
{
    int index = 0;
    (statement.bind(++index, sqlformat::pass(args)), ...);
}

template <class Model, class Fill, class... Args>
Model* preparedOne(CppSQLite3Statement& statement, Fill&& fill, const Args&... args)
{
    Model* model = Model::create();
    KVEStatementScope scope(statement);
    bindAll(statement, args...);
    CppSQLite3Query row = statement.execQuery();
    if (row.eof()) {
        model->setId(-1);
    } else {
        fill(row, model);
    }
    return model;
}

template <class Model, class Fill, class... Args>
sg::SGArray* preparedList(CppSQLite3Statement& statement, Fill&& fill, const Args&... args)
{
    sg::SGArray* list = sg::SGArray::create();
    KVEStatementScope scope(statement);
    bindAll(statement, args...);
    CppSQLite3Query rows = statement.execQuery();
    for (; !rows.eof(); rows.nextRow()) {
        Model* model = Model::create();
        fill(rows, model);
        list->addObject(model);
    }
    return list;
}

template <class Model, class Fill, class Key, class... Args>
sg::SGDictionary* preparedDict(CppSQLite3Statement& statement, Fill&& fill, Key&& key, const Args&... args)
{
    KVEStatementScope scope(statement);
    bindAll(statement, args...);
    return readDict<Model>(statement.execQuery(), fill, key);
}

// Column 0 of the first row; NULL or no row gives 0.
template <class... Args>
int preparedCount(CppSQLite3Statement& statement, const Args&... args)
{
    KVEStatementScope scope(statement);
    bindAll(statement, args...);
    const CppSQLite3Query row = statement.execQuery();
    return row.getIntField(0, 0);
}

template <class... Args>
int preparedChange(CppSQLite3Statement& statement, const Args&... args)
{
    KVEStatementScope scope(statement);
    bindAll(statement, args...);
    return statement.execDML();
}

template <class... Args>
int preparedInsert(CppSQLite3DB& db, CppSQLite3Statement& statement, const Args&... args)
{
    KVEStatementScope scope(statement);
    bindAll(statement, args...);
    statement.execDML();
    return static_cast<int>(db.lastRowId());
}

// A statement compiled for one run, its "?" parameters bound (a real keeps
// every bit, no text is ever spliced); the rows changed.
template <class... Args>
int boundChange(CppSQLite3DB& db, SqlFormatFor<> sql, const Args&... args)
{
    CppSQLite3Statement statement = db.compileStatement(sql.text());
    bindAll(statement, args...);
    return statement.execDML();
}

}  // namespace gamedb
