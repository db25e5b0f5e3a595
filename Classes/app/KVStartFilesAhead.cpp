#include "app/KVStartFilesAhead.h"

#include <system_error>
#include <utility>

#include "db/codec/DatabasePageCodec.h"
#include "db/datadb/CCGDataBaseDb.h"
#include "db/datadb/CCGDataDb.h"

namespace {

KVStartFilesAhead*& running()
{
    static KVStartFilesAhead* ahead = nullptr;
    return ahead;
}

}  // namespace

KVStartFilesAhead::KVStartFilesAhead()
{
    // A second check beside the first would use a database on two threads.
    if (running() != nullptr) {
        return;
    }
    // Found here: the file utilities belong to the main thread.
    const std::string shipped = CCGDataBaseDb::shippedFilePath();
    try {
        m_thread = std::thread([this, shipped] {
            // Nothing the thread meets may end the program from here: it is
            // raised again on the main thread, as the menu's own check raises it.
            try {
                DatabasePageCodec::fetchAlgorithms();
                CCGDataDb::checkAtStart(shipped);
            } catch (...) {
                m_failure = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        return;
    }
    running() = this;
}

KVStartFilesAhead::~KVStartFilesAhead()
{
    join();
    if (running() == this) {
        running() = nullptr;
    }
}

void KVStartFilesAhead::join()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::optional<std::exception_ptr> KVStartFilesAhead::takeOutcome()
{
    KVStartFilesAhead* ahead = running();
    if (ahead == nullptr || ahead->m_taken) {
        return std::nullopt;
    }
    ahead->join();
    ahead->m_taken = true;
    return std::exchange(ahead->m_failure, nullptr);
}
