#pragma once

#include "db/sqlite/CppSQLite3Statement.h"

// Resets a cached statement when the operation that ran it ends, by return or
// by exception, so that the next use finds it ready and no read stays open.
class KVEStatementScope {
public:
    explicit KVEStatementScope(CppSQLite3Statement& statement) : m_statement(statement) {}
    ~KVEStatementScope()
    {
        // A failed reset has already been reported by the step that failed.
        try {
            if (m_statement.isCompiled()) {
                m_statement.reset();
            }
        } catch (...) {
        }
    }
    KVEStatementScope(const KVEStatementScope&) = delete;
    KVEStatementScope& operator=(const KVEStatementScope&) = delete;

    CppSQLite3Statement& statement() { return m_statement; }

private:
    CppSQLite3Statement& m_statement;
};
