/*
 * Keeps the registered generator in a function-local static, built on first use, so that
 * registering works even during another file's static initialisation.
 */
#include "turn/KVMissionRequests.h"

#include <utility>

namespace {

KVMissionRequests::Generator& generator()
{
    static KVMissionRequests::Generator registered;
    return registered;
}

}  // namespace

int KVMissionRequests::generate(const KVMissionRequest& request)
{
    return generator() ? generator()(request) : -1;
}

void KVMissionRequests::setGenerator(Generator g) { generator() = std::move(g); }

bool KVMissionRequests::hasGenerator() { return static_cast<bool>(generator()); }
