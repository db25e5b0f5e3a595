#include "storyengine/arcs/KVStoryArcs.h"

#include <iterator>

#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// Every arc, tried in this order.
constexpr KVArcScript kArcScripts[] = {
    nullptr,
    runArcMagistrate,
    runArcShipwright,
    runArcTrooper,
    runArcCivilUnrest,
    runArcSmugglerQueen,
    runArcTwoZones,
    runArcCrewFights,
    runArcPirateFleet,
    runArcContact3100,
    runArcContact3150,
    runArcContact3200,
    runArcWindfalls,
    runArcGuests,
    runArcTimeSkip,
    runArcFirstFeud,
    runArcCourtRuling,
    runArcFeudNewcomers,
    runArcSolarWar,
    runArcPlague,
    runArcThreeEndings,
};

// The static rows each arc names.
constexpr KVArcReferenceList kArcReferenceLists[] = {
    nullptr,
    referencesOfArcMagistrate,
    referencesOfArcShipwright,
    referencesOfArcTrooper,
    referencesOfArcCivilUnrest,
    referencesOfArcSmugglerQueen,
    referencesOfArcTwoZones,
    referencesOfArcCrewFights,
    referencesOfArcPirateFleet,
    referencesOfArcContact3100,
    referencesOfArcContact3150,
    referencesOfArcContact3200,
    referencesOfArcWindfalls,
    referencesOfArcGuests,
    referencesOfArcTimeSkip,
    referencesOfArcFirstFeud,
    referencesOfArcCourtRuling,
    referencesOfArcFeudNewcomers,
    referencesOfArcSolarWar,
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
    // The steps hold the save they write to; a game loaded since the last
    // code brings a save of its own. A script that runs another code keeps
    // the steps it holds.
    if (m_depth == 0) {
        m_steps = std::make_unique<KVStorySteps>(m_host);
    }
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } nested(m_depth);
    for (KVArcScript script : kArcScripts) {
        if (script != nullptr && script(*this, code, codeArg)) {
            return true;
        }
    }
    return false;
}

std::vector<KVArcReferences> storyArcReferences()
{
    std::vector<KVArcReferences> all;
    for (KVArcReferenceList list : kArcReferenceLists) {
        if (list != nullptr) {
            all.push_back(list());
        }
    }
    return all;
}
