/*
 * Builds list items in two steps: init resets the members, then create fills in id, text and icon,
 * which therefore has to happen after init.
 */
#include "rules/KVEGenericListItem.h"

#include <new>

KVEGenericListItem* KVEGenericListItem::create(int itemId, const std::string& text, const std::string& icon)
{
    auto* item = new (std::nothrow) KVEGenericListItem();
    if (item == nullptr) {
        return nullptr;
    }
    if (!item->init()) {
        // Not yet autoreleased at this point, so it is deleted by hand.
        delete item;
        return nullptr;
    }
    item->autorelease();
    item->setItemId(itemId);
    item->setText(text);
    item->setIcon(icon);
    return item;
}

bool KVEGenericListItem::init()
{
    m_itemId = 0;
    m_text.clear();
    m_icon.clear();
    return true;
}
