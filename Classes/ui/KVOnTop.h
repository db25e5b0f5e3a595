#pragma once

#include <functional>

namespace sg {
class SGNode;
class SGTouch;
class SGTouchDelegate;
}  // namespace sg
class KVELayer;

// What stands on top of a screen: a box, a pop-up or picker, a screen laid
// over another. While one stands on stage it alone takes touches and keys:
// - a touch that begins goes only to what is drawn inside the topmost one
//   (and to the navigation panel, which takes no touch but on its Ship
//   Status while a box that must be answered stands); a drop-down keeps the
//   touches of its own backdrop, which hides it on a press beside it, and
//   of its list's drop-down buttons, which are asked first;
// - keys reach only the screens drawn inside it, typed text only a field
//   inside it, and Escape or Back closes it and nothing else (a box that
//   closes only by its buttons takes the press and stays);
// - a screen plays on (its queue, its timers, its map) only when nothing
//   stands over it and no commit of its game waits, asked of mayPlayOn
//   whenever it would play.
// Whatever stands is found again by what is drawn: the topmost of those on
// stage, by draw order, is on top, however and in whatever order they came.
namespace kvtop {

enum class Kind {
    // A box of a screen (KVLayer's confirmations and menu boxes).
    Box,
    // A drop-down or picker shown over its screen.
    Popup,
    // A screen laid over another one of the same scene.
    Screen,
};

struct Standing {
    Kind kind = Kind::Box;
    // Whether it stands now (a pop-up hidden but kept does not); null: while
    // its node is on stage and visible.
    std::function<bool()> stands;
    // What Escape and Back do to it: close it, or leave it standing where it
    // closes only by its buttons.
    std::function<void()> close;
    // Whether the player must answer it before leaving the screen it covers:
    // no button of the navigation panel takes him past it.
    std::function<bool()> mustBeAnswered;
    // Touch delegates beside it that still take a press while it stands (a
    // drop-down's list's other drop-down buttons, which open theirs in its
    // place); null: none.
    std::function<bool(const sg::SGNode*)> letsThrough;
};

// The node stands over what is drawn beneath it while it is on stage and
// stands; registered again, it takes the new description. It is not held:
// a node that goes leaves the registry with it, and one whose screen lies
// under another scene stands again when the screen comes back.
void stand(sg::SGNode* node, Standing standing);
void leave(sg::SGNode* node);

// A box the screen opened stands as a box: closed by the back key as the
// box takes it, to be answered when it closes only by its buttons.
void standBox(KVELayer* owner, sg::SGNode* box, bool mustBeAnswered);
// The boxes of a screen that goes.
void forget(KVELayer* owner);

// What stands on top of the running scene now; null when nothing does.
sg::SGNode* top();
// Whether anything stands over the screen: on stage, drawn beside it and
// not inside it (its own boxes stand over it too).
bool standsOver(const sg::SGNode* screen);
// Whether a box that must be answered stands on stage.
bool answerAwaited();
// Whether the screen may play on now: no commit of its game waits, nothing
// stands over it and nothing waits to be answered.
bool mayPlayOn(const sg::SGNode* screen, bool commitWaits);

// Escape or Back: what is on top takes it. False when nothing stands, and
// the press goes to the screens as before.
bool closeTop();
// Whether the node lies inside what stands on top (or nothing stands).
bool insideTop(const sg::SGNode* node);
// Whether the screen hears the key now: one drawn inside what stands on top;
// a notch of the wheel also reaches the screen whose box or drop-down is on
// top, which scrolls what it shows; and a screen hears the keys it takes
// beneath whatever stands (KVELayer::takesKeyBeneath).
bool hearsKey(const sg::SGNode* screen, int keyCode);

// Whether a touch that begins may reach the delegate: installed as the
// engine dispatcher's gate by watchTouches, once per dispatcher.
bool takesTouch(sg::SGTouchDelegate* delegate, sg::SGTouch* touch);
void watchTouches();

}  // namespace kvtop
