/*
 * Turns a post code into the routine that carries it out: hasScript filters first, then the
 * dispatch picks the era tick, a story phase, a trade alliance or a general code, and hands what
 * remains to the host.
 */
#include "storyengine/postcodes/KVPostCodes.h"

#include "storyengine/KVTurnStoryHost.h"

bool KVPostCodes::isGeneralCode(int code)
{
    switch (code) {
    case 10: case 11: case 12: case 14: case 15: case 16: case 17: case 18:
    case 20: case 21: case 23: case 50: case 52: case 53: case 163: case 165:
        return true;
    default:
        return false;
    }
}

bool KVPostCodes::hasScript(int code)
{
    if (code == 1 || code == 99 || isGeneralCode(code)) {
        return true;
    }
    // These codes lie inside the ranges below, so they must be ruled out first.
    switch (code) {
    case 104: case 305: case 308: case 309: case 311: case 315:
        return false;
    default:
        break;
    }
    return (code >= 100 && code <= 108) || (code >= 200 && code <= 205) || (code >= 303 && code <= 320) ||
           code >= 2000;
}

void KVPostCodes::applyPostCode(int code, int codeArg)
{
    if (!hasScript(code)) {
        return;
    }
    if (code == 1) {
        runEraTick();
    } else if (code == 99) {
        // Tested before isGeneralCode, which also accepts both codes although runGeneralCode has
        // no case for them.
        runStoryPhase(codeArg);
    } else if (code == 163 || code == 165) {
        runTradeAlliance(code);
    } else if (isGeneralCode(code)) {
        runGeneralCode(code, codeArg);
    } else {
        m_host.applyArcPostCode(code, codeArg);
    }
}
