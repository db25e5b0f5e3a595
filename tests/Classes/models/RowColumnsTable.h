#pragma once

// A table of row classes generated from their column lists, and the check
// that runs over it: the start value of every accessor, and every column read
// by the class's reader from a row of its real table (or join) with values
// and with NULLs. Each area's test lists its classes.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/SGObject.h"
#include "db/sqlite/CppSQLite3.h"
#include "support/SGOwnRows.h"

namespace rowtable {

enum class Kind { Int, Text, Real, Flag, Object };

// One accessor pair of a class: the column (or member) name, its kind and
// its getter, rendered as text so that one table holds every kind.
struct Column {
    std::string name;
    Kind kind;
    std::function<std::string(sg::SGObject*)> read;
};

template <class M>
Column intColumn(const char* name, int (M::*get)() const)
{
    return {name, Kind::Int, [get](sg::SGObject* o) { return std::to_string((static_cast<M*>(o)->*get)()); }};
}

template <class M>
Column textColumn(const char* name, std::string (M::*get)() const)
{
    return {name, Kind::Text, [get](sg::SGObject* o) { return (static_cast<M*>(o)->*get)(); }};
}

template <class M>
Column realColumn(const char* name, double (M::*get)() const)
{
    return {name, Kind::Real, [get](sg::SGObject* o) { return std::to_string((static_cast<M*>(o)->*get)()); }};
}

template <class M>
Column flagColumn(const char* name, bool (M::*get)() const)
{
    return {name, Kind::Flag, [get](sg::SGObject* o) { return (static_cast<M*>(o)->*get)() ? "true" : "false"; }};
}

template <class M, class T>
Column objectColumn(const char* name, T* (M::*get)() const)
{
    return {name, Kind::Object, [get](sg::SGObject* o) { return (static_cast<M*>(o)->*get)() ? "object" : "null"; }};
}

// Expand a class's column list into Columns; M names the class.
#define COLUMN_INT(Name, member, column) rowtable::intColumn<M>(column, &M::get##Name),
#define COLUMN_TEXT(Name, member, column) rowtable::textColumn<M>(column, &M::get##Name),
#define COLUMN_REAL(Name, member, column) rowtable::realColumn<M>(column, &M::get##Name),

// A row class as the table describes it.
struct RowClass {
    std::string name;
    std::function<sg::SGObject*()> create;
    std::vector<Column> columns;
    // Start values other than 0, "" or 0.0, false and null.
    std::map<std::string, std::string> starts;
    // The real table or join the class is read from; empty for a class that
    // no reader fills.
    std::string from;
    std::function<void(const CppSQLite3Query&, sg::SGObject*)> fill;
    // Members the reader leaves at their start values (working values,
    // attached objects, columns the reader does not name).
    std::set<std::string> unread;
    // NULL readings other than -1, "" and -1.0.
    std::map<std::string, std::string> nulls = {};
};

template <class M, void (*Fill)(const CppSQLite3Query&, M*)>
std::function<void(const CppSQLite3Query&, sg::SGObject*)> filler()
{
    return [](const CppSQLite3Query& row, sg::SGObject* o) { Fill(row, static_cast<M*>(o)); };
}

template <class M, class Base, void (*Fill)(const CppSQLite3Query&, Base*)>
std::function<void(const CppSQLite3Query&, sg::SGObject*)> baseFiller()
{
    return [](const CppSQLite3Query& row, sg::SGObject* o) { Fill(row, static_cast<M*>(o)); };
}

inline std::string startOf(const Column& column)
{
    switch (column.kind) {
    case Kind::Int:
        return "0";
    case Kind::Text:
        return "";
    case Kind::Real:
        return std::to_string(0.0);
    case Kind::Flag:
        return "false";
    case Kind::Object:
        break;
    }
    return "null";
}

// Runs the check over one class; the probe table is made on db.
inline void checkRowClass(CppSQLite3DB& db, const RowClass& rowClass)
{
    SCOPED_TRACE(rowClass.name);
    sg::SGObject* fresh = rowClass.create();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->copyWithZone(nullptr), nullptr) << "no row object can be copied";
    EXPECT_TRUE(fresh->isEqual(fresh));
    EXPECT_FALSE(fresh->isEqual(rowClass.create())) << "equal only to itself, whatever the columns";
    std::map<std::string, std::string> start;
    for (const Column& column : rowClass.columns) {
        const auto override = rowClass.starts.find(column.name);
        const std::string expected = override != rowClass.starts.end() ? override->second : startOf(column);
        EXPECT_EQ(column.read(fresh), expected) << "start of " << column.name;
        start[column.name] = expected;
    }
    if (rowClass.from.empty()) {
        return;
    }

    sgtest::ownSql(db, "DROP TABLE IF EXISTS temp.probe;");
    sgtest::ownSql(db, ("CREATE TEMP TABLE probe AS SELECT * FROM " + rowClass.from + " LIMIT 0;").c_str());
    std::set<std::string> probe;
    for (CppSQLite3Query q = db.execQuery("PRAGMA temp.table_info(probe);"); !q.eof(); q.nextRow()) {
        probe.insert(q.getStringField("name"));
    }
    auto readProbe = [&] {
        sg::SGObject* model = rowClass.create();
        CppSQLite3Query row = db.execQuery("SELECT * FROM temp.probe;");
        EXPECT_FALSE(row.eof());
        if (!row.eof()) {
            rowClass.fill(row, model);
        }
        return model;
    };

    std::string names;
    std::string values;
    std::map<std::string, std::string> written;
    int n = 0;
    for (const Column& column : rowClass.columns) {
        if (rowClass.unread.count(column.name) != 0) {
            continue;
        }
        ASSERT_EQ(probe.count(column.name), 1u) << column.name << " is no column of " << rowClass.from;
        ++n;
        names += (names.empty() ? "\"" : ", \"") + column.name + "\"";
        // Distinct values, so that a column read into the wrong member shows;
        // texts with a quote in them.
        std::string value;
        std::string literal;
        if (column.kind == Kind::Text) {
            value = "it's " + column.name;
            literal = "'it''s " + column.name + "'";
        } else if (column.kind == Kind::Real) {
            value = std::to_string(n + 0.25);
            literal = value;
        } else {
            value = std::to_string(1000 + 17 * n);
            literal = value;
        }
        values += (values.empty() ? "" : ", ") + literal;
        written[column.name] = value;
    }
    sgtest::ownSql(db, ("INSERT INTO temp.probe (" + names + ") VALUES (" + values + ");").c_str());
    sg::SGObject* read = readProbe();
    for (const Column& column : rowClass.columns) {
        const auto value = written.find(column.name);
        EXPECT_EQ(column.read(read), value != written.end() ? value->second : start[column.name])
            << "read of " << column.name;
    }

    sgtest::ownSql(db, "DELETE FROM temp.probe;");
    sgtest::ownSql(db, "INSERT INTO temp.probe DEFAULT VALUES;");
    sg::SGObject* nulls = readProbe();
    for (const Column& column : rowClass.columns) {
        std::string expected = start[column.name];
        if (written.count(column.name) != 0) {
            const auto override = rowClass.nulls.find(column.name);
            expected = override != rowClass.nulls.end() ? override->second
                       : column.kind == Kind::Text        ? ""
                       : column.kind == Kind::Real        ? std::to_string(-1.0)
                                                          : "-1";
        }
        EXPECT_EQ(column.read(nulls), expected) << "NULL read of " << column.name;
    }
    sgtest::ownSql(db, "DROP TABLE temp.probe;");
}

}  // namespace rowtable
