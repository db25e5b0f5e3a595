#pragma once

#include <string>

#include "models/crew/KVEExplorerResultModelBase.h"

// The rest of a card, in member order; the card-draw screens give the
// numbers their meaning.
#define KVE_EXPLORER_RESULT_MEMBERS(INT, TEXT) \
    TEXT(CardImage, m_cardImage) \
    TEXT(Icon, m_icon) \
    TEXT(Subtitle, m_subtitle) \
    TEXT(Note, m_note) \
    TEXT(Description, m_description) \
    INT(Amount, m_amount) \
    INT(Value1, m_value1) \
    INT(Value2, m_value2) \
    INT(Value3, m_value3) \
    INT(Value4, m_value4) \
    INT(Value5, m_value5) \
    INT(Value6, m_value6) \
    INT(Value7, m_value7) \
    INT(Value8, m_value8) \
    INT(Value9, m_value9) \
    INT(RunningAmount, m_runningAmount) \
    INT(RunningCount, m_runningCount) \
    INT(Value10, m_value10) \
    INT(Value11, m_value11) \
    INT(Value12, m_value12)

// One card of a card-draw screen: picture, texts, the amount it yields and
// the running amounts of an orbital operation (the first starts at 1).
class KVEExplorerResultModel : public KVEExplorerResultModelBase {
public:
    SG_CREATE_FUNC(KVEExplorerResultModel)

    bool init() override;

    // A card face for a hand position, in the card tables' order of
    // arguments; every other member keeps its starting value.
    static KVEExplorerResultModel* createCard(int cardId, int handSlot, const std::string& title,
                                              const std::string& cardImage, const std::string& subtitle,
                                              const std::string& note, int number, const std::string& description,
                                              const std::string& icon);

    // The running amounts: runningAmount grows without bound; runningCount
    // never stays below 1 after a reduction (false when it had to be held).
    void addToAmount(int n) { m_runningAmount += n; }
    void addToCount(int n) { m_runningCount += n; }
    bool reduceCount(int n);

    KVE_EXPLORER_RESULT_MEMBERS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
