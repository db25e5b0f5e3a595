/*
 * Offers a post code to the arc scripts in turn until one takes it, and separately gathers the
 * static rows the arcs refer to.
 */
#include "turn/arcs/KVStoryArcs.h"

#include <iterator>

#include "turn/arcs/KVArcScripts.h"
#include "turn/postcodes/KVStorySteps.h"

namespace {

// Every arc, tried in this order.
constexpr KVArcScript kArcScripts[] = {
    nullptr,
    runArcPlague,
    runArcThreeEndings,
};

// The static rows each arc names.
constexpr KVArcReferenceList kArcReferenceLists[] = {
    nullptr,
    referencesOfArcPlague,
    referencesOfArcThreeEndings,
};

}  // namespace

KVStoryArcs::KVStoryArcs(KVTurnStoryHost& host, KVTurnScreens& screens)
    : m_host(host), m_screens(screens), m_steps(std::make_unique<KVStorySteps>(host))
{
}

KVStoryArcs::~KVStoryArcs() = default;

bool KVStoryArcs::applyArcPostCode(int code, int codeArg)
{
    // Null entries are skipped. Code 9001, for example, is refused by runArcPlague, taken by
    // runArcThreeEndings and ends the loop.
    for (KVArcScript script : kArcScripts) {
        if (script != nullptr && script(*this, code, codeArg)) {
            return true;
        }
    }
    return false;
}

std::vector<KVArcReferences> storyArcReferences()
{
    // One entry for each non-null list, in table order.
    std::vector<KVArcReferences> all;
    for (KVArcReferenceList list : kArcReferenceLists) {
        if (list != nullptr) {
            all.push_back(list());
        }
    }
    return all;
}
