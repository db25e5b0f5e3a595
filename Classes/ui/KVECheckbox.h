#pragma once

#include <string>

#include "nodes/SGNode.h"

namespace sg {
class SGArray;
class SGCallFunc;
class SGLabelBMFont;
}  // namespace sg

// The two-state checkbox of the option rows: a button at the left showing
// the state and a title (with, when showing text, a line of description) to
// its right. Each state has its own button images, texts and hover box; a
// click on the visible button flips the state, shows that state's button and
// runs the listener. The labels keep the texts of the state the checkbox was
// built with: each state's own texts reach the player through its hover.
class KVECheckbox : public sg::SGNode {
public:
    KVECheckbox() = default;
    ~KVECheckbox() override;

    // Autoreleased, unbuilt; set the fonts, button name, width, texts,
    // showing text and the hovers, then call buildCheckbox once.
    static KVECheckbox* create();

    virtual bool initWithTag(int tag);
    virtual bool buildCheckbox(bool checkedState, sg::SGNode* hoverParent);
    virtual std::string getTitleFont() { return titleFont; }
    virtual void setTitleFont(std::string font) { titleFont = std::move(font); }
    virtual std::string getTextFont() { return textFont; }
    virtual void setTextFont(std::string font) { textFont = std::move(font); }
    virtual std::string getButtonName() { return buttonName; }
    virtual void setButtonName(std::string name) { buttonName = std::move(name); }
    virtual sg::SGCallFunc* getListener() { return listener; }
    virtual void setListener(sg::SGCallFunc* callFunc);
    virtual bool isChecked() { return checked; }
    // The bare flag: no button or text changes; toggle shows the other state.
    virtual void setChecked(bool value) { checked = value; }
    virtual bool isShowingText() { return showingText; }
    virtual void setShowingText(bool value) { showingText = value; }
    virtual int getWidth() { return width; }
    virtual void setWidth(int value) { width = value; }
    virtual sg::SGArray* getTexts() { return texts; }
    virtual void setTexts(sg::SGArray* list) { texts = list; }
    virtual sg::SGNode* getUncheckedMenu() { return uncheckedMenu; }
    virtual void setUncheckedMenu(sg::SGNode* menu) { uncheckedMenu = menu; }
    virtual sg::SGNode* getCheckedMenu() { return checkedMenu; }
    virtual void setCheckedMenu(sg::SGNode* menu) { checkedMenu = menu; }
    virtual sg::SGNode* getSpareNode() { return spareNode; }
    virtual void setSpareNode(sg::SGNode* node) { spareNode = node; }
    virtual sg::SGNode* getUncheckedHover() { return uncheckedHover; }
    virtual void setUncheckedHover(sg::SGNode* hover) { uncheckedHover = hover; }
    virtual sg::SGNode* getCheckedHover() { return checkedHover; }
    virtual void setCheckedHover(sg::SGNode* hover) { checkedHover = hover; }
    virtual sg::SGLabelBMFont* getTitleLabel() { return titleLabel; }
    virtual void setTitleLabel(sg::SGLabelBMFont* label) { titleLabel = label; }
    virtual sg::SGLabelBMFont* getTextLabel() { return textLabel; }
    virtual void setTextLabel(sg::SGLabelBMFont* label) { textLabel = label; }
    // The other state shown and the listener told, as a click on the box
    // does: for a stored choice ticked as its screen is built.
    void flip();

private:
    virtual void toggle(sg::SGObject* sender);

    sg::SGNode* makeStateMenu(const char* state, sg::SGNode* hover, sg::SGNode* hoverParent);
    void showButton();

    std::string titleFont;
    std::string textFont;
    std::string buttonName;
    sg::SGCallFunc* listener = nullptr;
    bool checked = false;
    bool showingText = false;
    int width = 0;
    sg::SGArray* texts = nullptr;
    sg::SGNode* uncheckedMenu = nullptr;
    sg::SGNode* checkedMenu = nullptr;
    sg::SGNode* spareNode = nullptr;
    sg::SGNode* uncheckedHover = nullptr;
    sg::SGNode* checkedHover = nullptr;
    sg::SGLabelBMFont* titleLabel = nullptr;
    sg::SGLabelBMFont* textLabel = nullptr;
};
