#pragma once

#include <string>

#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVELayer.h"

namespace sg {
class SGMenuItemSprite;
}
class KVELinearLayer;

// The base of every game screen: the kit layer joined with the widget
// factories. It draws the two kinds of modal box (a confirmation with title,
// body, note and up to three buttons; a menu box around a layout the screen
// built), shows short-lived notices and flash texts, and answers the modal
// buttons with a click.
class KVLayer : public KVELayer, public CCGInterfaceBuilder {
public:
    static constexpr int kModalLayerZOrder = 9999;
    static constexpr int kModalTextTag = 100;
    static constexpr int kModalPartTag = 101;
    static constexpr int kNoticeTag = 9999;
    static constexpr int kNoticeFrameTag = 9998;
    static constexpr int kScreenCatcherPriority = -2000;
    static constexpr int kBoxPriority = -2001;

    KVLayer();
    ~KVLayer() override = default;

    void showModalBox(int tag, std::string button1, std::string button2, std::string button3, std::string title,
                      std::string body, std::string note, sg::SGNode* host) override;
    void modalBoxClosed(int tag, int answer) override {}
    void onModalButton1(sg::SGObject* sender) override;
    void onModalButton2(sg::SGObject* sender) override;
    void onModalCancel(sg::SGObject* sender) override;
    int getTextFieldPaddingX() override { return 48; }

    virtual int getLayoutValue1() { return layoutValue1; }
    virtual void setLayoutValue1(int value) { layoutValue1 = value; }
    virtual int getLayoutValue2() { return layoutValue2; }
    virtual void setLayoutValue2(int value) { layoutValue2 = value; }
    virtual void buildMenuBox(int tag, std::string button1, std::string button2, std::string button3,
                              KVELinearLayer* content, sg::SGNode* host, int zOrder);
    virtual void setModalText(std::string text);
    virtual void setModalPartVisible(bool visible);
    virtual sg::SGPoint getModalBoxSize() { return modalBoxSize; }
    virtual void setModalBoxSize(sg::SGPoint size) { modalBoxSize = size; }
    virtual void screenCallback(sg::SGObject* sender) {}
    virtual void showNotice(std::string text);
    virtual void showNoticeAt(std::string text, sg::SGPoint position);
    using CCGInterfaceBuilder::showFlashText;
    virtual void showFlashText(std::string text, sg::SGPoint position, const char* fontFile);
    virtual bool screenQuery(int a, int b) { return false; }
    virtual bool getScreenFlag() { return screenFlag; }
    virtual void setScreenFlag(bool flag) { screenFlag = flag; }
    virtual sg::SGNode* getContentNode() { return contentNode; }
    virtual void setContentNode(sg::SGNode* node) { contentNode = node; }
    virtual void screenHook(int a, int b) {}
    virtual sg::SGMenuItemSprite* getOrbitButton() { return orbitButton; }
    virtual void setOrbitButton(sg::SGMenuItemSprite* button) { orbitButton = button; }
    // The selector of the box backdrop: a click on the box beside its buttons
    // is swallowed here.
    virtual void onModalBoxTouched(sg::SGObject* sender) {}

protected:
    int layoutValue1 = 100;
    int layoutValue2 = 30;
    sg::SGPoint modalBoxSize;
    bool screenFlag = false;
    sg::SGNode* contentNode = nullptr;
    sg::SGMenuItemSprite* orbitButton = nullptr;

private:
    // Opens the modal layer with its screen-wide catcher, background, box
    // catcher and button row around the given column; shared by both boxes.
    void openBox(int tag, const std::string& button1, const std::string& button2, const std::string& button3,
                 KVELinearLayer* column, bool menuBox, sg::SGNode* host, int zOrder);
    void runNotice(const std::string& text, sg::SGPoint position, bool sizedFrame);
};
