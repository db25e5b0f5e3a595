#pragma once

#include <string>

// The codec entry points of the page codec, with the signatures of SQLite's
// codec interface. They act on connections opened through PageCodecVfs.

struct sqlite3;

// Installs a codec on database iDb (0 main, 2 and up attached): a key of
// nKey > 0 bytes keys it; nKey < 0 on an attached database copies the main
// database's codec; otherwise nothing is installed. SQLITE_OK or SQLITE_ERROR.
int sqlite3CodecAttach(sqlite3* db, int iDb, const void* pKey, int nKey);

// sqlite3CodecAttach on the main database.
int sqlite3_key(sqlite3* db, const void* pKey, int nKey);

// Re-encrypts the main database under a new key, or decrypts it when the key
// is empty. Every page is written anew into a fresh file that replaces the old
// one only once it is complete; after any failure the old file is untouched.
// The connection must be outside a transaction and the only one of this
// process on the file.
int sqlite3_rekey(sqlite3* db, const void* pKey, int nKey);

// The message of the last failure of the three calls above on db, taken
// (cleared) by the call; empty when there is none.
std::string sqlite3CodecTakeError(sqlite3* db);
