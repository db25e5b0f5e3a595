/*
 * Holds one profile database object at a time and closes it, swallowing any exception, before it
 * is replaced or destroyed.
 */
#include "db/coredb/KVEBaseGameActivity.h"

#include <utility>

#include "db/coredb/KVECoreDb.h"

namespace {

void closeQuietly(KVECoreDb* coreDb)
{
    if (coreDb == nullptr) {
        return;
    }
    // A destructor must not throw; the connection goes away with the object.
    try {
        coreDb->closeDatabase();
    } catch (...) {
    }
}

}  // namespace

KVEBaseGameActivity::KVEBaseGameActivity() : m_coreDb(std::make_unique<KVECoreDb>()) {}

KVEBaseGameActivity::~KVEBaseGameActivity() { closeQuietly(m_coreDb.get()); }

KVECoreDb* KVEBaseGameActivity::getCoreDb() const { return m_coreDb.get(); }

void KVEBaseGameActivity::setCoreDb(std::unique_ptr<KVECoreDb> coreDb)
{
    closeQuietly(m_coreDb.get());
    // Pointers handed out earlier by getCoreDb() dangle from here; after a null argument it
    // returns null, which closeQuietly accepts.
    m_coreDb = std::move(coreDb);
}
