/*
 * Makes the detail screens one way: create from the wizard delegate, connect the host only if
 * creation worked, and return the result as a plain KVLayer. Callers therefore need none of the
 * concrete screen classes.
 */
#include "newgame/KVNewGameDetailScreens.h"

#include "newgame/KVNewGameContacts.h"
#include "newgame/KVNewGamePointsScreen.h"
#include "newgame/KVNewGameProfession.h"
#include "ui/KVLayer.h"

KVLayer* createAttributesDetail(KVNewGameDelegate* wizardDelegate, KVNewGamePriorityList* host)
{
    KVNewGameAttributes* screen = KVNewGameAttributes::create(wizardDelegate);
    if (screen != nullptr) {
        screen->setHostScreen(host);
        // Of these screens, only this one is handed the wizard delegate again after creation.
        screen->setWizardDelegate(wizardDelegate);
    }
    return screen;
}

KVLayer* createSkillsDetail(KVNewGameDelegate* wizardDelegate, KVNewGamePriorityList* host)
{
    KVNewGameSkills* screen = KVNewGameSkills::create(wizardDelegate);
    if (screen != nullptr) {
        screen->setHostScreen(host);
    }
    return screen;
}

KVLayer* createProfessionDetail(KVNewGameDelegate* wizardDelegate, KVNewGamePriorityList* host)
{
    KVNewGameProfession* screen = KVNewGameProfession::create(wizardDelegate);
    if (screen != nullptr) {
        screen->setHostScreen(host);
        // Runs after setHostScreen, so the host is already known when the detail is shown.
        screen->showProfessionDetail();
    }
    return screen;
}

KVLayer* createContactsDetail(KVNewGameDelegate* wizardDelegate, KVNewGamePriorityList* host)
{
    KVNewGameContacts* screen = KVNewGameContacts::create(wizardDelegate);
    if (screen != nullptr) {
        screen->setHostScreen(host);
    }
    return screen;
}
