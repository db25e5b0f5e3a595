#pragma once

#include "nodes/SGNode.h"
#include "ui/CCGInterfaceBuilder.h"

namespace sg {
class SGMenu;
class SGSprite;
namespace extension {
class SGScale9Sprite;
}
}  // namespace sg

// The small pop-up panel with which list screens offer sort, filter and
// action choices: a hover-box frame with a pointer arrow on one edge, an
// optional title and a content node the screen supplies, over a transparent
// backdrop (touch priority -999) that hides the panel when the player clicks
// beside it. Choices are the content's own items, which need a priority
// below -999 (the list screens use -1024). Hidden until the screen shows it.
class CCGDropdownWidget : public sg::SGNode, public CCGInterfaceBuilder {
public:
    static constexpr int kBackdropPriority = -999;

    CCGDropdownWidget() = default;
    ~CCGDropdownWidget() override = default;

    // Autoreleased, arrow style 2 (top edge, centre).
    static CCGDropdownWidget* create(sg::SGSize size);

    virtual bool initWithSize(sg::SGSize size, int style);
    virtual bool getFlag() { return flag; }
    virtual void setFlag(bool value) { flag = value; }
    virtual void setContent(sg::SGNode* node);
    virtual void setTitle(const char* text);
    virtual void showAt(int x, int y);
    virtual void layoutPanel(int width, int height);
    virtual sg::SGNode* getContent() { return content; }
    virtual sg::SGMenu* getBackdropMenu() { return backdropMenu; }
    virtual void setBackdropMenu(sg::SGMenu* menu) { backdropMenu = menu; }
    virtual sg::extension::SGScale9Sprite* getPanel() { return panel; }
    virtual void setPanel(sg::extension::SGScale9Sprite* node) { panel = node; }
    virtual sg::SGSprite* getArrow() { return arrow; }
    virtual void setArrow(sg::SGSprite* node) { arrow = node; }
    virtual sg::SGLabelBMFont* getTitleLabel() { return titleLabel; }
    virtual void setTitleLabel(sg::SGLabelBMFont* label) { titleLabel = label; }

    // Shown, it stands over its screen: it alone takes touches and keys, and
    // Escape or Back hides it.
    void onEnter() override;
    void onExit() override;

    // The menu of the drop-down buttons beside it: while it is shown, a press
    // there still reaches them (another of them opens its drop-down in this
    // one's place); a press anywhere else reaches only this one.
    void setOpenersBeside(sg::SGNode* menu) { openersBeside = menu; }
    int getPanelWidth() const { return panelWidth; }
    int getPanelHeight() const { return panelHeight; }

private:
    // The backdrop's selector.
    void hide(sg::SGObject* sender);

    sg::SGNode* openersBeside = nullptr;
    bool flag = false;
    int backdropWidth = 0;
    int backdropHeight = 0;
    int panelWidth = 0;
    int panelHeight = 0;
    int shownX = 0;
    int shownY = 0;
    int style = 0;
    sg::SGNode* content = nullptr;
    sg::SGMenu* backdropMenu = nullptr;
    sg::extension::SGScale9Sprite* panel = nullptr;
    sg::SGSprite* arrow = nullptr;
    sg::SGLabelBMFont* titleLabel = nullptr;
};
