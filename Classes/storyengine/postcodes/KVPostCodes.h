#pragma once

class KVTurnStoryHost;
class KVTurnScreens;

// Carries out the post codes of story blocks: the era tick (1), the story
// phases (99), the general-purpose codes and trade alliances; the scripted
// arcs of higher codes go to the host. Code 0 and codes without a script
// change nothing.
class KVPostCodes {
public:
    KVPostCodes(KVTurnStoryHost& host, KVTurnScreens& screens) : m_host(host), m_screens(screens) {}

    void applyPostCode(int code, int codeArg);

    // Whether the dispatch has a script for the code (here or in the arcs).
    static bool hasScript(int code);
    static bool isGeneralCode(int code);

    void runEraTick();
    void runStoryPhase(int newPhase);
    void runGeneralCode(int code, int codeArg);
    void runTradeAlliance(int code);
    // What an era roll's result starts: a built-in era script (3, 4, 10,
    // 11) or the era block of that id. Sets eraScheduled when it scheduled one.
    void applyEraResult(int result, bool& eraScheduled);

private:
    void chooseSwarmQuadrant();
    void joinEnvoyToCoalition();
    void windDownPhase(int oldPhase);
    void setUpPhase(int newPhase);

    KVTurnStoryHost& m_host;
    KVTurnScreens& m_screens;
};
