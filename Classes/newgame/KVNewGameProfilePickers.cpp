/*
 * Builds a picker, gives it the delegate and opens it on the current choice. A failed create comes
 * back as null before either step, so the caller must test the result before adding it as a child.
 */
#include "newgame/KVNewGameProfilePickers.h"

#include "newgame/KVNewGameDifficulty.h"
#include "newgame/KVNewGameFactionList.h"

sg::SGNode* createStartingFactionPicker(KVNewGameProfileDelegate* delegate, sg::SGArray* factions, int selectedIndex)
{
    KVNewGameFactionList* list = KVNewGameFactionList::create(factions);
    if (list == nullptr) {
        return nullptr;
    }
    list->setDelegate(delegate);
    list->showFactionDetail(selectedIndex);
    return list;
}

sg::SGNode* createDifficultyPicker(KVNewGameProfileDelegate* delegate, int level)
{
    KVNewGameDifficulty* screen = KVNewGameDifficulty::create();
    if (screen == nullptr) {
        return nullptr;
    }
    screen->setProfileDelegate(delegate);
    screen->buildDifficultyPanel(level);
    return screen;
}
