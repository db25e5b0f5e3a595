#pragma once

#include <vector>

namespace sg {
class SGLayer;
}
class KVELayer;

// The one way keys and the back key reach the game's screens. A screen that
// takes keys or Back listens here while it is on stage, and only the router
// is registered with the engine's dispatchers, so the order never depends on
// when a screen came on stage or last switched its input off and on:
// - every key goes to the listening screens in the order they are drawn, the
//   one on top first; a key's release goes only to the screens its press
//   reached, so a screen opened by a stroke never takes that stroke's end,
//   and a notch of the wheel, which comes as a release alone, is a whole
//   stroke that reaches them all;
// - a back press goes to the top screen that answers Back now (a box it
//   shows first), and to no other: a screen hosted over another closes
//   alone, and its host is not told the same press again; a screen whose
//   box is open stands where the box is drawn, so the box takes Back before
//   any screen under it, its owner's hosted screens included;
// - typed text goes to the open text field of the top screen and to no
//   other: a field whose screen left the stage, or lies under another screen
//   that takes keys, takes no text (nor the characters keys type) until its
//   screen is the top one again; nor does a field under an open box (its
//   screen's or one drawn over it), a field whose screen switched its keys
//   off, or one in a scene that a fade is still taking in or out. A box its
//   owner keeps that stands aside while shut (KVELayer::coversTyping) covers
//   no field then, unless it shows a box or has a field of its own open.
namespace kvkeys {

void listenForKeys(sg::SGLayer* screen, bool on);
void listenForBack(sg::SGLayer* screen, bool on);
// A screen with an open text field, while it is on stage.
void listenForText(KVELayer* screen, bool on);

// The screens listening for keys, or for Back, in the order a key reaches
// them (the top one first).
std::vector<sg::SGLayer*> keyOrder();
std::vector<sg::SGLayer*> backOrder();
// Whether the screen's open field takes what is typed now (and so Enter,
// which ends the typing).
bool takesText(const KVELayer* screen);

}  // namespace kvkeys
