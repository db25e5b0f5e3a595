/*
 * Two checked casts, sender to node and user object to integer, choose between stored value and
 * fallback.
 */
#include "ui/KVSenderInteger.h"

#include "base/SGInteger.h"
#include "nodes/SGNode.h"

int senderInteger(sg::SGObject* sender, int fallback)
{
    auto* item = dynamic_cast<sg::SGNode*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    return value != nullptr ? value->getValue() : fallback;
}
