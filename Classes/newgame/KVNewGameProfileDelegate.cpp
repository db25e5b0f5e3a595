/*
 * Keeps one counted reference to the difficulty settings: the setter retains the new object before
 * releasing the old, and the destructor clears through it.
 */
#include "newgame/KVNewGameProfileDelegate.h"

#include "models/profile/KVNewGameDifficultyModel.h"

KVNewGameProfileDelegate::~KVNewGameProfileDelegate() { setDifficultyModel(nullptr); }

void KVNewGameProfileDelegate::setDifficultyModel(KVNewGameDifficultyModel* model)
{
    if (model == m_difficultyModel) {
        return;
    }
    if (model != nullptr) {
        model->retain();
    }
    if (m_difficultyModel != nullptr) {
        m_difficultyModel->release();
    }
    m_difficultyModel = model;
}
