/*
 * Builds an autoreleased cell, or returns null after deleting it when its init fails.
 */
#include "extensions/SGTableViewCell.h"

namespace sg::extension {

SGTableViewCell* SGTableViewCell::create()
{
    auto* cell = new SGTableViewCell();
    if (cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

}  // namespace sg::extension
