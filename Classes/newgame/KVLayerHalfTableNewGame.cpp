/*
 * Adapts the half-screen list to a host outside a game: the constructor zeroes the state keys,
 * setUpHalfTable builds the layout and then frees the pin button, and performAction drops two
 * codes before handing the rest to the base.
 */
#include "newgame/KVLayerHalfTableNewGame.h"

#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"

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
    // Outside a game the pin works too: it only keeps nothing in a save.
    if (pinButton != nullptr) {
        pinButton->setEnabled(true);
    }
}

void KVLayerHalfTableNewGame::performAction(int code)
{
    if (code == 1 || code == 4) {
        return;
    }
    KVLayerHalfTable::performAction(code);
}
