#pragma once

#include <exception>
#include <map>
#include <string>
#include <string_view>

#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVELayer.h"

namespace sg {
class SGLabelBMFont;
class SGMenuItemSprite;
class SGSprite;
}
class KVELinearLayer;

// The buttons of a box, by frame base name ("" for none): the first answers
// 1, the second 2, the third -1, as a click beside the box does. A box draws
// its row only for the first two together, with or without the third, or for
// the third alone; any other set would leave the box without a button to
// press, so it is refused where the box is written: the set is checked as the
// program is compiled and a box that would draw none does not build.
class KVBoxButtons {
public:
    consteval KVBoxButtons(const char* first, const char* second, const char* third)
        : first(first), second(second), third(third)
    {
        if (!drawsARow(first, second, third)) {
            throw "a box with these buttons draws none to press";
        }
    }
    static constexpr bool drawsARow(std::string_view first, std::string_view second, std::string_view third)
    {
        return (!first.empty() && !second.empty()) || (first.empty() && second.empty() && !third.empty());
    }

    const char* first;
    const char* second;
    const char* third;
};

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
    // The button of a box that only tells something.
    static constexpr const char* kContinueButton = "btn_continue";
    // The box that tells of a refusal or a failure of the game's files, and
    // the title of one that tells of a step that did not happen.
    static constexpr int kRefusalBoxTag = 9209;
    static constexpr const char* kNotRecordedTitle = "Not recorded";

    KVLayer();
    ~KVLayer() override = default;

    // A confirmation box over host; its answer comes to modalBoxClosed.
    void showModalBox(int tag, KVBoxButtons buttons, std::string title, std::string body, std::string note,
                      sg::SGNode* host);
    // Whether the open box of that tag closes only by a button drawn in it:
    // a box whose closing cannot be undone (the program ends) or that comes
    // up as the screen before it ends, where a click or a back press meant
    // for that screen would close it unread. By default a click beside a box
    // and the back key close it too, but for a box whose only answer is
    // Continue: it tells the player something he must read (a refusal, a
    // failure, what the game kept), and a stray click beside it leaves it
    // standing; the back key, pressed to close it, still does.
    virtual bool boxClosesOnlyByItsButtons(int tag) const { return false; }
    int getTextFieldPaddingX() override { return 48; }

    virtual int getLayoutValue1() { return layoutValue1; }
    virtual void setLayoutValue1(int value) { layoutValue1 = value; }
    virtual int getLayoutValue2() { return layoutValue2; }
    virtual void setLayoutValue2(int value) { layoutValue2 = value; }
    virtual void buildMenuBox(int tag, KVBoxButtons buttons, KVELinearLayer* content, sg::SGNode* host,
                              int zOrder);
    virtual void setModalText(std::string text);
    virtual void setModalPartVisible(bool visible);
    virtual sg::SGPoint getModalBoxSize() { return modalBoxSize; }
    virtual void setModalBoxSize(sg::SGPoint size) { modalBoxSize = size; }
    virtual void screenCallback(sg::SGObject* sender) {}
    virtual void showNotice(std::string text);
    // A refusal or a failure the player must read, in a box on this screen
    // whose only answer is Continue; the screen takes input again to answer
    // it.
    void showRefusalBox(const std::string& title, const std::string& text);
    // A step taken on this screen that the save, the profile or another file
    // of the game refused, told once: the running game takes what its files
    // refused as it takes a failure that reaches the program's loop, and
    // tells it itself (a step of its save undone is told by the game made
    // again from the save), so that this screen adds nothing; else this
    // screen's box says what did not happen and why, naming the file.
    void tellRefusal(const std::string& what, const std::exception& failure);
    // A dimmed backdrop over the whole layer that takes every touch the
    // screen's own parts do not, so none reach the screen beneath.
    void addTouchBlockingBackdrop();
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
    // The navigation panel's Ship Status, the one of its buttons that goes
    // over this screen and comes back to it rather than leaving it.
    sg::SGMenuItemSprite* getTrioStatusButton() const { return trioStatusButton; }
    // The panel's Back when it takes the player back one screen, to the
    // screen beneath, and does nothing else; null when this screen's Back is
    // its own or it draws none.
    sg::SGMenuItemSprite* getTrioBackToScreenBeneath() const;
    // Whether the panel's Back, when drawn, only takes the player back one
    // screen: the kit's own Back does; a screen whose own Back does says so.
    virtual bool trioBackOnlyGoesBack() const;

    // Leaving a screen. The scene stack of a game: level 1 the region map,
    // level 2 the orbit or zone screen, every further screen pushed on top.
    static constexpr int kTrioImageTag = 41500;
    static constexpr int kTrioMenuTag = 41501;
    static constexpr int kTrioZOrder = 99;
    static constexpr int kTrioPriority = -2048;

    // The kit's own answers of the navigation controls, for a screen to give
    // the navigation panel or a button of its own; the handlers stay the kit's.
    enum class KitAction { ReturnToQuadrant, ReturnToOrbit, ShipStatus, Back, PopScene, MainMenu };

    // Input off, then a new main menu through a 0.18 s fade.
    void returnToMainMenu();
    // Immediate: one scene popped at once, input untouched; otherwise input
    // off and one scene popped through a 0.17 s fade.
    void navigateBack(bool immediate);
    // The navigation panel at the bottom right: Ship Status, Return to
    // Quadrant, Return to Orbit, Back. keyTexts maps binding ids to the text
    // of the key bound to them; a screen that must settle something as it
    // is left gives its own Return to Quadrant (null: the kit's).
    void addMainMenuTrio(bool mapEnabled, bool backEnabled, bool orbitEnabled, sg::SEL_MenuHandler statusSelector,
                         sg::SEL_MenuHandler backSelector, sg::SEL_MenuHandler orbitSelector,
                         const std::map<int, std::string>& keyTexts, sg::SEL_MenuHandler mapSelector = nullptr);
    void hideMainMenuTrio();
    void showMainMenuTrio();
    // The back button of screens outside a running game.
    void addFloatingBackButton();
    // Text entry on a label centred on its position.
    bool addActivatePrompt(int id, sg::SGLabelBMFont* label, std::string text);
    // A sprite that fades in, plays the frames "<base>NN.png" first+1..last,
    // fades out and removes itself; the caller adds it.
    static sg::SGSprite* createFrameAnimation(const char* baseName, int first, int last, float delayPerFrame,
                                              int loops, float delayBefore, float fadeTime);

protected:
    static sg::SEL_MenuHandler kitAction(KitAction action);
    // What the panel's Return to Quadrant and Return to Orbit do, with their
    // click, for a key bound to them and a screen's own leaving.
    void returnToQuadrant();
    void returnToOrbit();

    // Whether the box open was drawn with a Continue as its only answer.
    bool openBoxOnlyContinues = false;
    int layoutValue1 = 100;
    int layoutValue2 = 30;
    sg::SGPoint modalBoxSize;
    bool screenFlag = false;
    sg::SGNode* contentNode = nullptr;
    sg::SGMenuItemSprite* orbitButton = nullptr;
    sg::SGMenuItemSprite* trioStatusButton = nullptr;
    sg::SGMenuItemSprite* trioBackButton = nullptr;

private:
    void modalBoxClosed(int tag, int answer) override {}
    void onModalButton1(sg::SGObject* sender) override;
    void onModalButton2(sg::SGObject* sender) override;
    void onModalCancel(sg::SGObject* sender) override;
    // The selector of the box backdrop: a click on the box beside its buttons
    // is swallowed here.
    virtual void onModalBoxTouched(sg::SGObject* sender) {}
    void onReturnToRootScene(sg::SGObject* sender);
    void onReturnToOrbit(sg::SGObject* sender);
    // The running game's Ship Status pushed over this screen: the panel's
    // Ship Status for a screen that has nothing to settle before it goes.
    void onOpenShipStatus(sg::SGObject* sender);
    void onNavigateBack(sg::SGObject* sender);
    void onPopScene(sg::SGObject* sender);
    void onReturnToMainMenu(sg::SGObject* sender);

    // The kit's box by any three names, drawing a row only as the buttons
    // give one; the screens ask for a box through the checked set above.
    void showModalBox(int tag, std::string button1, std::string button2, std::string button3, std::string title,
                      std::string body, std::string note, sg::SGNode* host) override;
    // Opens the modal layer with its screen-wide catcher, background, box
    // catcher and button row around the given column; shared by both boxes.
    void openBox(int tag, const std::string& button1, const std::string& button2, const std::string& button3,
                 KVELinearLayer* column, bool menuBox, sg::SGNode* host, int zOrder);
    void runNotice(const std::string& text, sg::SGPoint position, bool sizedFrame);
};
