/*
 * Stacks queued nodes by walking a cursor downward: each node is set one spacing below the cursor,
 * which then moves past it. Queueing changes only the list, the total height and the width; the
 * cursor and the layout height move when nodes are placed or a gap is added. init has to run
 * before a node is queued, since it creates the list.
 */
#include "ui/KVELinearLayer.h"

#include <algorithm>

#include "base/SGArray.h"

using sg::SGPoint;

KVELinearLayer::~KVELinearLayer()
{
    if (nodes != nullptr) {
        nodes->release();
    }
}

KVELinearLayer* KVELinearLayer::create()
{
    auto* layer = new KVELinearLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool KVELinearLayer::init()
{
    if (!SGLayer::init()) {
        return false;
    }
    spacing = 10;
    cursor = 0;
    layoutWidth = 0;
    layoutHeight = 0;
    totalHeight = 0;
    setContentSize(sg::SGSize(0.0f, 0.0f));
    setAnchorPoint(SGPoint(0.0f, 1.0f));
    setNodes(sg::SGArray::createWithCapacity(10));
    return true;
}

void KVELinearLayer::setNodes(sg::SGArray* list)
{
    // Retaining first keeps the list alive when the one passed in is the one already held.
    if (list != nullptr) {
        list->retain();
    }
    if (nodes != nullptr) {
        nodes->release();
    }
    nodes = list;
}

void KVELinearLayer::addNode(sg::SGNode* node)
{
    nodes->addObject(node);
    const sg::SGSize size = node->getContentSize();
    totalHeight = static_cast<int>(static_cast<float>(spacing) + size.height + static_cast<float>(totalHeight));
    layoutWidth = std::max(layoutWidth, static_cast<int>(size.width));
}

void KVELinearLayer::addSpace(int amount)
{
    // A gap of 20 with spacing 10 moves the cursor from 0 to 30 and the total height by 20.
    totalHeight += amount;
    cursor = amount + cursor + spacing;
    layoutHeight = cursor + spacing;
    updateContentSize();
}

void KVELinearLayer::updateContentSize()
{
    setContentSize(sg::SGSize(static_cast<float>(layoutWidth), static_cast<float>(layoutHeight)));
}

// With spacing 10 and the cursor at 0, nodes 40 and 30 high stand at y -10 and -60. The cursor
// ends at 90, the total height addNode reached for them, and the layout height at 100.
void KVELinearLayer::placeNode(sg::SGNode* node)
{
    node->setAnchorPoint(SGPoint(0.0f, 1.0f));
    node->setPosition(SGPoint(0.0f, -static_cast<float>(cursor + spacing)));
    addChild(node, nextZOrder);
    // Each later node gets a lower z order, so an earlier one draws over it where they overlap.
    --nextZOrder;
    const sg::SGSize size = node->getContentSize();
    cursor = static_cast<int>(static_cast<float>(cursor) + size.height + static_cast<float>(spacing));
    layoutHeight = cursor + spacing;
    layoutWidth = std::max(layoutWidth, static_cast<int>(size.width));
    updateContentSize();
}

void KVELinearLayer::standQueuedNodes()
{
    if (getChildrenCount() != 0 || nodes == nullptr) {
        return;
    }
    // A local cursor walks the queue, so the real one stays put for onEnter to start from.
    int at = cursor;
    for (unsigned int i = 0; i < nodes->count(); ++i) {
        auto* node = static_cast<sg::SGNode*>(nodes->objectAtIndex(i));
        node->setAnchorPoint(SGPoint(0.0f, 1.0f));
        node->setPosition(SGPoint(0.0f, -static_cast<float>(at + spacing)));
        at = static_cast<int>(static_cast<float>(at) + node->getContentSize().height + static_cast<float>(spacing));
    }
}

void KVELinearLayer::cleanup()
{
    SGLayer::cleanup();
    if (getChildrenCount() != 0 || nodes == nullptr) {
        return;
    }
    for (unsigned int i = 0; i < nodes->count(); ++i) {
        static_cast<sg::SGNode*>(nodes->objectAtIndex(i))->cleanup();
    }
}

void KVELinearLayer::onEnter()
{
    SGLayer::onEnter();
    // Once placed, the nodes are children, so entering again does not stack them twice.
    if (getChildrenCount() != 0 || nodes == nullptr || nodes->count() == 0) {
        return;
    }
    for (unsigned int i = 0; i < nodes->count(); ++i) {
        placeNode(static_cast<sg::SGNode*>(nodes->objectAtIndex(i)));
    }
}
