/*
 * Prepares a card with its starting values, fills in a card face on request and keeps the running
 * count at 1 or more when it is reduced.
 */
#include "models/crew/KVEExplorerResultModel.h"

bool KVEExplorerResultModel::init()
{
    if (!KVEExplorerResultModelBase::init()) {
        return false;
    }
    KVE_EXPLORER_RESULT_MEMBERS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    m_runningAmount = 1;
    return true;
}

// Returns nullptr when no card could be created, so callers must test the result.
KVEExplorerResultModel* KVEExplorerResultModel::createCard(int cardId, int handSlot, const std::string& title,
                                                           const std::string& cardImage, const std::string& subtitle,
                                                           const std::string& note, int number,
                                                           const std::string& description, const std::string& icon)
{
    KVEExplorerResultModel* card = create();
    if (card == nullptr) {
        return nullptr;
    }
    card->setId(cardId);
    card->setHandSlot(handSlot);
    card->setTitle(title);
    card->setCardImage(cardImage);
    card->setSubtitle(subtitle);
    card->setNote(note);
    card->setNumber(number);
    card->setDescription(description);
    card->setIcon(icon);
    return card;
}

// From a count of 3, taking 2 leaves 1 and returns true; taking 3 would leave 0, so the count is
// held at 1 and the result is false.
bool KVEExplorerResultModel::reduceCount(int n)
{
    m_runningCount -= n;
    if (m_runningCount < 1) {
        m_runningCount = 1;
        return false;
    }
    return true;
}
