#pragma once

// The whole wrapper in one include.
#include "db/sqlite/CppSQLite3Buffer.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "db/sqlite/CppSQLite3Query.h"
#include "db/sqlite/CppSQLite3Statement.h"
