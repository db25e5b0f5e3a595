#pragma once

#include <memory>

class KVECoreDb;

// Screen mix-in that owns a profile database object (not opened here: the
// owner opens it). The loading scene of the region map stands on it.
class KVEBaseGameActivity {
public:
    KVEBaseGameActivity();
    // Closes and deletes the profile object.
    virtual ~KVEBaseGameActivity();
    KVEBaseGameActivity(const KVEBaseGameActivity&) = delete;
    KVEBaseGameActivity& operator=(const KVEBaseGameActivity&) = delete;

    virtual KVECoreDb* getCoreDb() const;
    // Takes ownership of the object; the one held before is closed and deleted.
    virtual void setCoreDb(std::unique_ptr<KVECoreDb> coreDb);

private:
    std::unique_ptr<KVECoreDb> m_coreDb;
};
