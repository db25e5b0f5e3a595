#pragma once

namespace sg {
class SGLayer;
}
class KVEOptionsDelegate;

// The screens the main menu opens whose own code lives elsewhere. Until a
// screen is built each of these makes a stand-in that says so and leads
// back: the scene screens to a new main menu, the overlays to their host.
sg::SGLayer* createNewGameScreen();
sg::SGLayer* createUnlocksScreen();
sg::SGLayer* createSavedCaptainsScreen(KVEOptionsDelegate* host);
sg::SGLayer* createCreditsScreen(KVEOptionsDelegate* host);
