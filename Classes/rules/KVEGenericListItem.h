#pragma once

#include <string>
#include <utility>

#include "base/SGObject.h"

// One explanation line of a list: an id, a sentence and the frame name of
// its icon (for example the effects of a rumour or a conflict).
class KVEGenericListItem : public sg::SGObject {
public:
    // Autoreleased; null when init fails.
    static KVEGenericListItem* create(int itemId, const std::string& text, const std::string& icon);

    // Id 0 and empty texts.
    virtual bool init();

    virtual int getItemId() const { return m_itemId; }
    virtual void setItemId(int itemId) { m_itemId = itemId; }
    virtual std::string getText() const { return m_text; }
    virtual void setText(std::string text) { m_text = std::move(text); }
    virtual std::string getIcon() const { return m_icon; }
    virtual void setIcon(std::string icon) { m_icon = std::move(icon); }

private:
    int m_itemId = 0;
    std::string m_text;
    std::string m_icon;
};
