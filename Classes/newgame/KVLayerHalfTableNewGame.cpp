#include "newgame/KVLayerHalfTableNewGame.h"

#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "menus/SGMenuItem.h"

KVLayerHalfTableNewGameCell* KVLayerHalfTableNewGameCell::create()
{
    auto* cell = new KVLayerHalfTableNewGameCell();
    cell->autorelease();
    return cell;
}

KVLayerHalfTableNewGame::KVLayerHalfTableNewGame()
{
    pinStateKey = 0;
    sortStateKey = 0;
    filterStateKey1 = 0;
    filterStateKey2 = 0;
    filterStateKey3 = 0;
}

void KVLayerHalfTableNewGame::setUpHalfTable(std::string title, std::string emptyText)
{
    initHalfTable(kHostOther, std::move(title), std::move(emptyText));
}

void KVLayerHalfTableNewGame::onFilterOption(sg::SGObject* sender)
{
    if (auto* item = dynamic_cast<sg::SGMenuItem*>(sender)) {
        if (auto* value = dynamic_cast<sg::SGInteger*>(item->getUserObject())) {
            const int id = value->getValue();
            if (id == 2 || (id >= 46 && id <= 49)) {
                // Unchosen first, so that the base's toggle chooses it again.
                activeFilters->removeObjectForKey(id);
            }
        }
    }
    KVLayerHalfTable::onFilterOption(sender);
}

void KVLayerHalfTableNewGame::performAction(int code)
{
    if (code == 1 || code == 4) {
        return;
    }
    KVLayerHalfTable::performAction(code);
}
