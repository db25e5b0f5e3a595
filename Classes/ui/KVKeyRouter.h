#pragma once

#include <vector>

class KVELayer;

// The one way keys and the back key reach the game's screens. A screen that
// takes keys or Back listens here while it is on stage, and only the router
// is registered with the engine's dispatchers, so the order never depends on
// when a screen came on stage or last switched its input off and on:
// - every key goes to the listening screens in the order they are drawn, the
//   one on top first;
// - a back press goes to the top screen that answers Back now (a box it
//   shows first), and to no other: a screen hosted over another closes
//   alone, and its host is not told the same press again.
namespace kvkeys {

void listenForKeys(KVELayer* screen, bool on);
void listenForBack(KVELayer* screen, bool on);

// The screens listening for keys, or for Back, in the order a key reaches
// them (the top one first).
std::vector<KVELayer*> keyOrder();
std::vector<KVELayer*> backOrder();

}  // namespace kvkeys
