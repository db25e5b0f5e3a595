#pragma once

#include <string>

#include "ui/KVHover.h"

namespace sg {
class SGArray;
}

// The wide list hover: a title, an optional blue subtitle, an optional white
// text and one framed line with an icon per generic list item (effects of a
// rumour, properties of a conflict). Its content is fixed at creation and
// built at the first showing.
class KVHoverLateBindGenericArray : public KVHover {
public:
    static constexpr int kFrameTag = 1;

    KVHoverLateBindGenericArray() = default;
    ~KVHoverLateBindGenericArray() override;

    static KVHoverLateBindGenericArray* create(sg::SGArray* items, int hoverTag, const std::string& title,
                                               const std::string& subtitle, const std::string& text);

    bool init() override;
    void setVisible(bool visible) override;
    std::string getTitle() override { return ownTitle; }
    void setTitle(std::string text) override { ownTitle = std::move(text); }

    virtual sg::SGArray* getItems() { return items; }
    virtual void setItems(sg::SGArray* list);
    virtual std::string getSubtitle() { return subtitle; }
    virtual void setSubtitle(std::string text) { subtitle = std::move(text); }
    virtual std::string getText() { return text; }
    virtual void setText(std::string value) { text = std::move(value); }

private:
    void build();

    sg::SGArray* items = nullptr;
    std::string ownTitle;
    std::string subtitle;
    std::string text;
};
