#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class KVStorySteps;
class KVTurnScreens;
class KVTurnStoryHost;

// The scripted story arcs: the story contacts' threads, the feuds, wars and
// plagues of post codes 100 and up that the general dispatch hands on. Each
// arc is a script of scheduled blocks, states, contacts and rewards written
// in the shared story steps; the arcs are tried in turn until one carries
// the code.
class KVStoryArcs {
public:
    KVStoryArcs(KVTurnStoryHost& host, KVTurnScreens& screens);
    ~KVStoryArcs();
    KVStoryArcs(const KVStoryArcs&) = delete;
    KVStoryArcs& operator=(const KVStoryArcs&) = delete;

    // Runs the arc script of the code; false when no arc carries it.
    bool applyArcPostCode(int code, int codeArg);

    KVTurnStoryHost& host() { return m_host; }
    KVTurnScreens& screens() { return m_screens; }
    KVStorySteps& steps() { return *m_steps; }

private:
    KVTurnStoryHost& m_host;
    KVTurnScreens& m_screens;
    std::unique_ptr<KVStorySteps> m_steps;
    // Codes being run; a script may run another code.
    int m_depth = 0;
};

// One arc's script: true when the arc carries the code (whether or not its
// steps found what they needed).
using KVArcScript = bool (*)(KVStoryArcs& arcs, int code, int codeArg);

// The static rows an arc's script names, as (table of the static data, _id)
// pairs; the tests check that the shipped data holds every one.
using KVArcReferences = std::vector<std::pair<std::string, int>>;
using KVArcReferenceList = KVArcReferences (*)();

// Every arc's references, in the order of the arcs.
std::vector<KVArcReferences> storyArcReferences();
