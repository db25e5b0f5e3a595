#pragma once

#include <string>
#include <utility>

#include "base/SGArray.h"
#include "db/sqlite/CppSQLite3Query.h"

// Reading rows of the save database into row models. Columns are found by
// name; a NULL reads as -1, -1.0 or "".
namespace gamedb {

inline int readInt(const CppSQLite3Query& row, const char* column) { return row.getIntField(column, -1); }

inline double readReal(const CppSQLite3Query& row, const char* column) { return row.getFloatField(column, -1.0); }

inline std::string readText(const CppSQLite3Query& row, const char* column)
{
    return std::string(row.getStringField(column, ""));
}

// One model from the first row of the query, or one whose _id is -1 when the
// query has no row. Never null. The model is made before the query runs.
template <class Model, class Run, class Fill>
Model* readOne(Run&& runQuery, Fill&& fill)
{
    Model* model = Model::create();
    CppSQLite3Query row = std::forward<Run>(runQuery)();
    if (row.eof()) {
        model->setId(-1);
    } else {
        fill(row, model);
    }
    return model;
}

// One model per row, in the query's order; an empty array when none.
template <class Model, class Fill>
sg::SGArray* readList(CppSQLite3Query rows, Fill&& fill)
{
    sg::SGArray* list = sg::SGArray::create();
    for (; !rows.eof(); rows.nextRow()) {
        Model* model = Model::create();
        fill(rows, model);
        list->addObject(model);
    }
    return list;
}

}  // namespace gamedb
