#pragma once

#include "models/world/KVEContactModelBase.h"

// A kind of contact, plus the state the new-game contact list keeps on it:
// whether the kind is chosen, whether its unlock has been earned, and the
// 1-based place in which it was chosen (0 when not chosen).
class KVEContactModel : public KVEContactModelBase {
public:
    SG_CREATE_FUNC(KVEContactModel)

    bool init() override;

    virtual bool getIsSelected() const { return m_isSelected; }
    virtual void setIsSelected(bool isSelected) { m_isSelected = isSelected; }
    virtual bool getIsUnlocked() const { return m_isUnlocked; }
    virtual void setIsUnlocked(bool isUnlocked) { m_isUnlocked = isUnlocked; }
    virtual int getSelectionOrder() const { return m_selectionOrder; }
    virtual void setSelectionOrder(int selectionOrder) { m_selectionOrder = selectionOrder; }

protected:
    bool m_isSelected = false;
    bool m_isUnlocked = true;
    int m_selectionOrder = 0;
};
