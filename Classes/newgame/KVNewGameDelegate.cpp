/*
 * Owns one reference to the captain under construction, swapping it on each set.
 */
#include "newgame/KVNewGameDelegate.h"

#include "models/profile/KVEGameNewCharacterModel.h"

KVNewGameDelegate::~KVNewGameDelegate()
{
    if (m_newCharacter != nullptr) {
        m_newCharacter->release();
    }
}

void KVNewGameDelegate::setNewCharacter(KVEGameNewCharacterModel* captain)
{
    // Retaining first keeps a captain alive when it is set over itself.
    if (captain != nullptr) {
        captain->retain();
    }
    if (m_newCharacter != nullptr) {
        m_newCharacter->release();
    }
    m_newCharacter = captain;
}
