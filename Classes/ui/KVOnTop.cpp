#include "ui/KVOnTop.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "director/SGDirector.h"
#include "input/SGKeyboardDelegate.h"
#include "input/SGTouchDispatcher.h"
#include "menus/SGMenu.h"
#include "nodes/SGScene.h"
#include "platform/SGTouch.h"
#include "menus/SGMenuItemSprite.h"
#include "nodes/SGTransitionScene.h"
#include "ui/KVELayer.h"
#include "ui/KVLayer.h"

namespace kvtop {

namespace {

struct Entry {
    // Not retained: the registry holds no node past its screen, and a node
    // that goes leaves it (forgetGone).
    sg::SGNode* node = nullptr;
    // The screen whose box it is; forgotten with the screen.
    KVELayer* owner = nullptr;
    Standing standing;
};

void forgetGone(sg::SGNode* node);

struct Registry {
    Registry() { sg::SGNode::setDestroyWatcher(&forgetGone); }
    // Nodes still destroyed after the registry went have nothing to leave.
    ~Registry() { sg::SGNode::setDestroyWatcher(nullptr); }
    std::vector<Entry> list;
};

std::vector<Entry>& entries()
{
    static Registry registry;
    return registry.list;
}

void forgetGone(sg::SGNode* node)
{
    std::vector<Entry>& list = entries();
    list.erase(std::remove_if(list.begin(), list.end(), [node](const Entry& entry) { return entry.node == node; }),
               list.end());
}

sg::SGNode* rootOf(sg::SGNode* node)
{
    while (node->getParent() != nullptr) {
        node = node->getParent();
    }
    return node;
}

bool isInside(const sg::SGNode* node, const sg::SGNode* outer)
{
    for (const sg::SGNode* at = node; at != nullptr; at = const_cast<sg::SGNode*>(at)->getParent()) {
        if (at == outer) {
            return true;
        }
    }
    return false;
}

// Whether the node and every node above it are drawn.
bool drawnWhole(sg::SGNode* node)
{
    for (sg::SGNode* at = node; at != nullptr; at = at->getParent()) {
        if (!at->isVisible()) {
            return false;
        }
    }
    return true;
}

// Whether the node is on the stage the director shows: the running scene,
// or either scene of a fade between two.
bool onStage(sg::SGNode* node)
{
    if (!node->isRunning()) {
        return false;
    }
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    sg::SGNode* running = director != nullptr ? director->getRunningScene() : nullptr;
    sg::SGNode* root = rootOf(node);
    if (root == running) {
        return true;
    }
    auto* fade = dynamic_cast<sg::SGTransitionScene*>(running);
    return fade != nullptr && (root == fade->getInScene() || root == fade->getOutScene());
}

bool standsNow(const Entry& entry)
{
    if (!onStage(entry.node)) {
        return false;
    }
    return entry.standing.stands ? entry.standing.stands() : drawnWhole(entry.node);
}

// Whether a is drawn above b: the later of two siblings by z and arrival at
// the first place their branches part, a node above its parent unless it is
// drawn below it; the running scene above any other tree.
bool drawnAbove(sg::SGNode* a, sg::SGNode* b)
{
    std::vector<sg::SGNode*> pathA;
    std::vector<sg::SGNode*> pathB;
    for (sg::SGNode* at = a; at != nullptr; at = at->getParent()) {
        pathA.push_back(at);
    }
    for (sg::SGNode* at = b; at != nullptr; at = at->getParent()) {
        pathB.push_back(at);
    }
    std::reverse(pathA.begin(), pathA.end());
    std::reverse(pathB.begin(), pathB.end());
    if (pathA.front() != pathB.front()) {
        sg::SGDirector* director = sg::SGDirector::sharedDirector();
        sg::SGNode* running = director != nullptr ? director->getRunningScene() : nullptr;
        if (auto* fade = dynamic_cast<sg::SGTransitionScene*>(running)) {
            running = fade->getInScene();
        }
        return pathA.front() == running;
    }
    size_t i = 0;
    while (i < pathA.size() && i < pathB.size() && pathA[i] == pathB[i]) {
        ++i;
    }
    if (i == pathA.size()) {
        return pathB[i]->getZOrder() < 0;  // b lies inside a
    }
    if (i == pathB.size()) {
        return pathA[i]->getZOrder() >= 0;  // a lies inside b
    }
    sg::SGNode* childA = pathA[i];
    sg::SGNode* childB = pathB[i];
    if (childA->getZOrder() != childB->getZOrder()) {
        return childA->getZOrder() > childB->getZOrder();
    }
    return childA->getOrderOfArrival() > childB->getOrderOfArrival();
}

// The standing entry on top, or null.
const Entry* topEntry()
{
    const Entry* best = nullptr;
    for (const Entry& entry : entries()) {
        if (!standsNow(entry)) {
            continue;
        }
        if (best == nullptr || drawnAbove(entry.node, best->node)) {
            best = &entry;
        }
    }
    return best;
}

bool touchOn(sg::SGNode* button, sg::SGTouch* touch)
{
    if (touch == nullptr || button == nullptr || button->getParent() == nullptr || !drawnWhole(button)) {
        return false;
    }
    const sg::SGPoint at = button->getParent()->convertToNodeSpace(touch->getLocation());
    return button->boundingBox().containsPoint(at);
}

// Whether the touch may reach the navigation panel over what stands: the
// panel goes on working over a box, but while one that must be answered
// stands only its Ship Status, which goes over the screen and comes back to
// it, and the Back of a screen that only goes back to the screen it was
// opened over take a touch; any other Back, Return to Quadrant and Return to
// Orbit would leave the screen past the box.
bool panelTakes(sg::SGNode* node, sg::SGTouch* touch, sg::SGNode* onTop)
{
    auto* screen = dynamic_cast<KVLayer*>(node->getParent());
    if (dynamic_cast<sg::SGMenu*>(node) == nullptr || node->getTag() != KVLayer::kTrioMenuTag || screen == nullptr) {
        return false;
    }
    // A screen on top that draws a panel of its own covers the one beneath:
    // a press on its buttons is theirs.
    if (sg::SGNode* own = onTop->getChildByTag(KVLayer::kTrioMenuTag); own != nullptr && drawnWhole(own)) {
        return false;
    }
    if (!answerAwaited()) {
        return true;
    }
    if (touchOn(screen->getTrioStatusButton(), touch)) {
        return true;
    }
    // Back one screen to the screen it was opened over, as from Ship Status
    // to the orbit, where the box stands again; the orbit's and the hub's own
    // Back leave the screen the box stands over for the map.
    return touchOn(screen->getTrioBackToScreenBeneath(), touch);
}

sg::SGTouchDispatcher* s_watched = nullptr;

}  // namespace

void stand(sg::SGNode* node, Standing standing)
{
    if (node == nullptr) {
        return;
    }
    for (Entry& entry : entries()) {
        if (entry.node == node) {
            entry.standing = std::move(standing);
            return;
        }
    }
    entries().push_back(Entry{node, nullptr, std::move(standing)});
}

void leave(sg::SGNode* node) { forgetGone(node); }

void standBox(KVELayer* owner, sg::SGNode* box, bool mustBeAnswered)
{
    if (owner == nullptr || box == nullptr) {
        return;
    }
    Standing standing;
    standing.kind = Kind::Box;
    standing.stands = [owner, box] { return owner->getModalTag() != 0 && owner->getModalLayer() == box; };
    // As the back key reaches a box: its screen's answer to Back, which is
    // the box's cancel (refused by a box that closes only by its buttons)
    // unless the screen's Back leaves whatever box it shows.
    standing.close = [owner] { owner->answerBack(); };
    standing.mustBeAnswered = [mustBeAnswered] { return mustBeAnswered; };
    stand(box, std::move(standing));
    for (Entry& entry : entries()) {
        if (entry.node == box) {
            entry.owner = owner;
        }
    }
}

void forget(KVELayer* owner)
{
    std::vector<Entry>& list = entries();
    list.erase(
        std::remove_if(list.begin(), list.end(), [owner](const Entry& entry) { return entry.owner == owner; }),
        list.end());
}

sg::SGNode* top()
{
    const Entry* entry = topEntry();
    return entry != nullptr ? entry->node : nullptr;
}

bool standsOver(const sg::SGNode* screen)
{
    if (screen == nullptr) {
        return false;
    }
    sg::SGNode* root = rootOf(const_cast<sg::SGNode*>(screen));
    for (const Entry& entry : entries()) {
        // A screen laid over this one's host holds it, not what it hosts.
        if (standsNow(entry) && rootOf(entry.node) == root && !isInside(screen, entry.node)) {
            return true;
        }
    }
    return false;
}

bool answerAwaited()
{
    for (const Entry& entry : entries()) {
        if (standsNow(entry) && entry.standing.mustBeAnswered && entry.standing.mustBeAnswered()) {
            return true;
        }
    }
    return false;
}

bool mayPlayOn(const sg::SGNode* screen, bool commitWaits)
{
    return !commitWaits && !standsOver(screen) && !answerAwaited();
}

bool closeTop()
{
    const Entry* entry = topEntry();
    if (entry == nullptr) {
        return false;
    }
    // The close may take the entry, or open another in its place.
    sg::SGNode* node = entry->node;
    const std::function<void()> close = entry->standing.close;
    const Kind kind = entry->standing.kind;
    node->retain();
    if (close) {
        close();
    } else if (kind == Kind::Screen) {
        if (auto* kit = dynamic_cast<KVELayer*>(node)) {
            kit->answerBack();
        } else if (auto* layer = dynamic_cast<sg::SGLayer*>(node)) {
            layer->keyBackClicked();
        }
    } else {
        node->setVisible(false);
    }
    node->release();
    return true;
}

bool insideTop(const sg::SGNode* node)
{
    sg::SGNode* onTop = top();
    return onTop == nullptr || (node != nullptr && isInside(node, onTop));
}

bool hearsKey(const sg::SGNode* screen, int keyCode)
{
    const Entry* entry = topEntry();
    if (entry == nullptr || (screen != nullptr && isInside(screen, entry->node))) {
        return true;
    }
    if (auto* kit = dynamic_cast<const KVELayer*>(screen); kit != nullptr && kit->takesKeyBeneath(keyCode)) {
        return true;
    }
    const bool wheel = keyCode == sg::kSGKeyWheelUp || keyCode == sg::kSGKeyWheelDown;
    // The wheel scrolls what a box or a drop-down shows through the screen
    // that shows it.
    return wheel && screen != nullptr &&
           ((entry->owner != nullptr && entry->owner == screen) ||
            (entry->standing.kind == Kind::Popup && isInside(entry->node, screen)));
}

bool takesTouch(sg::SGTouchDelegate* delegate, sg::SGTouch* touch)
{
    if (entries().empty()) {
        return true;
    }
    const Entry* entry = topEntry();
    // A drop-down too takes every press: its own backdrop one beside it, to
    // hide it, and nothing beneath acts, however early it is asked.
    if (entry == nullptr) {
        return true;
    }
    sg::SGNode* onTop = entry->node;
    auto* node = dynamic_cast<sg::SGNode*>(delegate);
    // The kit's watchers of a screen's touches (its field's hover guard)
    // draw nothing and act on nothing beneath.
    if (node == nullptr) {
        return true;
    }
    return isInside(node, onTop) || (entry->standing.letsThrough && entry->standing.letsThrough(node)) ||
           panelTakes(node, touch, onTop);
}

void watchTouches()
{
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    sg::SGTouchDispatcher* dispatcher = director != nullptr ? director->getTouchDispatcher() : nullptr;
    if (dispatcher == nullptr || (dispatcher == s_watched && dispatcher->hasTouchGate())) {
        return;
    }
    dispatcher->setTouchGate(&takesTouch);
    s_watched = dispatcher;
}

}  // namespace kvtop
