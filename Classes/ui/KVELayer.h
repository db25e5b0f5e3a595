#pragma once

#include <set>
#include <string>

#include "base/SGGeometry.h"
#include "input/SGIMEDelegate.h"
#include "nodes/SGLayer.h"

class KVELinearLayer;

namespace sg {
class SGLabelBMFont;
namespace extension {
class SGScale9Sprite;
}
}  // namespace sg
class SGScrollViewHover;
class KVFieldHoverGuard;

// The layer under every game screen: one switch for all player input, the
// bookkeeping of the one modal box a screen can show, a vertical scroll view
// that the wheel moves, and one-line text entry into a bitmap-font label.
// The box itself is drawn by the screen base; the node tree owns every node
// named here and the layer keeps plain pointers.
//
// While a field is active the layer takes the platform's typed text, which
// carries the case and every character the keyboard layout makes; the key
// codes type only what no text event already typed. Both reach the field
// only while its screen is the top one on stage (ui/KVKeyRouter).
class KVELayer : public sg::SGLayer, public sg::SGIMEDelegate {
public:
    // Tags of the frame and the blinking cursor copy of an active text field.
    static constexpr int kTextFieldFrameTag = 55721;
    static constexpr int kTextFieldCursorTag = 55722;
    static constexpr int kWheelUpKey = 287;
    static constexpr int kWheelDownKey = 288;
    static constexpr int kWheelStep = 25;
    // The most characters a typed name holds (a ship, a captain, a crew
    // member, a map, a template): as long as the longest name the game makes
    // itself, and what the name labels of the screens have room for.
    static constexpr int kNameLengthLimit = 25;

    KVELayer() = default;
    ~KVELayer() override;

    // Touch dispatch for every screen, and this screen's keys and Back. Keys
    // and Back reach the screens in the order they are drawn (ui/KVKeyRouter),
    // so switching input off and on never moves a screen in that order.
    virtual void setInputEnabled(bool on);
    // A screen's keyboard and keypad switches: while on and on stage, the
    // screen listens through the key router rather than the engine's
    // dispatchers.
    bool isKeyboardEnabled() override { return keysOn; }
    void setKeyboardEnabled(bool on) override;
    bool isKeypadEnabled() override { return backOn; }
    void setKeypadEnabled(bool on) override;
    void onEnter() override;
    void onExit() override;
    // Whether a back press now is this screen's to answer; a screen drawn
    // over others that lets Back through in some state says so here.
    virtual bool answersBack() { return true; }
    // Whether this screen, taking keys, stands over the fields of the screens
    // drawn under it now. A box its owner keeps, which never takes typed text
    // and takes keys only to page what it shows while open, stands aside
    // while shut: a field under it types on. A box shown by showModalBox
    // stands over them whatever this says.
    virtual bool coversTyping() const { return true; }
    // A key this screen still takes while something stands over it (a box,
    // a list laid over it): one that only changes how it is seen and moves
    // no play on, as a zoom of a map. None by default.
    virtual bool takesKeyBeneath(int /*keyCode*/) const { return false; }
    // A back press that reached this screen: an open box takes it as its
    // cancel, then an open field that ends its typing on Back, otherwise the
    // screen's keyBackClicked. A screen whose Back leaves whatever box is
    // open overrides it.
    virtual void answerBack();
    // Ends the open field's typing as its screen ends it on Enter, and
    // answers true, on a screen whose Back would otherwise drop what is
    // being typed with the screen; by default Back goes on to keyBackClicked.
    virtual bool endTypingOnBack() { return false; }
    virtual void showModalBox(int tag, std::string button1, std::string button2, std::string button3,
                              std::string title, std::string body, std::string note, sg::SGNode* host) = 0;
    virtual int getModalTag() { return modalTag; }
    virtual void setModalTag(int tag) { modalTag = tag; }
    virtual sg::SGLayer* getModalLayer() { return modalLayer; }
    virtual void setModalLayer(sg::SGLayer* layer)
    {
        modalLayer = layer;
        ++modalBoxesOpened;
    }
    // Closes an open box without an answer.
    virtual void dismissModalBox();
    virtual bool getRemovesModalLayer() { return removesModalLayer; }
    virtual void setRemovesModalLayer(bool removes) { removesModalLayer = removes; }
    virtual bool getHasScrollView() { return hasScrollView; }
    virtual void setHasScrollView(bool has) { hasScrollView = has; }
    virtual SGScrollViewHover* getScrollView() { return scrollView; }
    virtual void setScrollView(SGScrollViewHover* view) { scrollView = view; }
    virtual bool keyToChar(int keyCode, int position);
    virtual int getTextFieldPaddingY() { return 24; }
    virtual int getTextFieldPaddingX() { return 24; }
    virtual int getCursorOffsetX() { return 4; }
    virtual std::string getCursorText() { return "|"; }
    // The length the field's text may reach before it takes one character
    // more and then no other; 0 or less: no limit.
    virtual int getMaxTextLength() { return maxTextLength; }
    virtual void setMaxTextLength(int length) { maxTextLength = length; }
    // Runs after every refresh of the active field.
    virtual void textEntryChanged() {}
    virtual bool activateTextField(int id, sg::SGLabelBMFont* label, std::string text);
    virtual bool activateTextField(int id, sg::SGLabelBMFont* label);
    // -1 ends text entry; any other tag activates this layer's label child of
    // that tag.
    virtual bool activateTextFieldWithTag(int tag);
    // The open entry goes on on another label that stands where its own
    // stood (its own built again in another face, say): the text, the
    // cursor and the keys being typed carry over, and the blinking cursor
    // takes the new label's face. Nothing without an open entry.
    void moveTextFieldTo(sg::SGLabelBMFont* label);

    void keyBackClicked() override;
    // The engine's press of a key goes on to keyWentDown. It is closed to the
    // screens because what the engine sends only as a release never comes
    // here: the wheel (287, 288), and so any key a player binds, which may be
    // the wheel. A screen's key handler, its bound keys and the wheel, is
    // keyReleased.
    void keyPressed(int keyCode) final;
    // A key let go, or one notch of the wheel: the open field types it, then
    // the wheel moves the layer's scroll view.
    void keyReleased(int keyCode) override;

    // Typed text (UTF-8) from the platform: its characters of the field's
    // keys go into the active field at the cursor.
    void insertText(const char* text, int length) override;
    // Backspace also arrives as a key, which does the erasing.
    void deleteBackward() override {}

    void createScrollView(sg::SGNode* content, const sg::SGPoint& position, sg::SGNode* parent, sg::SGSize viewSize,
                          sg::SGSize contentSize);
    void resetScrollView(sg::SGNode* content, const sg::SGPoint& position, sg::SGSize viewSize,
                         sg::SGSize contentSize);
    void setScrollContent(sg::SGNode* content, sg::SGSize area);
    // Puts the page into the layer's scroll view at the position, in place of
    // what it showed before: the layer that carries it (kept in content) and
    // the view are made on first use and reset after; the view takes the
    // touch priority and sits at z 10.
    // The view is added to parent (the layer itself when null), in whose
    // coordinates the position counts.
    void placeInScrollView(sg::SGNode*& content, sg::SGNode* page, const sg::SGPoint& position,
                           sg::SGSize viewSize, sg::SGSize contentSize, int touchPriority,
                           sg::SGNode* parent = nullptr);
    // Puts a stack of lines (which hangs down from its top-left corner) into
    // the scroll view so that it shows from its first line: the content is
    // as tall as the view or as the stack's counted lines, whichever is more.
    // The view takes a touch one step after the stack's own buttons and
    // sliders (at controlPriority), which it would otherwise swallow.
    void placeStackInScrollView(sg::SGNode*& content, KVELinearLayer* stack, const sg::SGPoint& position,
                                sg::SGSize viewSize, float contentWidth, int controlPriority,
                                sg::SGNode* parent = nullptr);

    const std::string& getEnteredText() const { return enteredText; }
    bool isTextEntryActive() const { return textEntryActive; }
    // Whether the open field takes what is typed now (ui/KVKeyRouter): not
    // under a box or another screen, nor with the screen's keys off or its
    // scene in a fade. Enter ends the typing only then.
    bool fieldTakesTyping() const;
    // Whether the point (in world points) lies on the open field: its frame,
    // its label as drawn, or a button beside the label that reaches into the
    // frame (the field's own). False with no field open.
    bool openFieldContains(const sg::SGPoint& world) const;
    int getTextFieldId() const { return textFieldId; }
    int getCursorPosition() const { return cursorPosition; }

protected:
    // A keyboard key went down (again at each repeat while held): for what
    // acts while a key is held, as panning a map. By default the open field's
    // press step: Backspace erases, Shift starts a capital.
    virtual void keyWentDown(int keyCode);

    int modalTag = 0;
    sg::SGLayer* modalLayer = nullptr;
    // Counts the boxes opened on this screen: a box opened in place of the
    // one answered is told apart by it, never by its layer's address, which
    // a layer made after the old one was freed may well take again.
    unsigned modalBoxesOpened = 0;
    bool removesModalLayer = true;
    bool hasScrollView = false;
    SGScrollViewHover* scrollView = nullptr;
    int maxTextLength = -1;
    std::string enteredText;
    bool textEntryActive = false;
    int textFieldId = -1;
    int cursorPosition = -1;
    sg::SGLabelBMFont* textFieldLabel = nullptr;
    sg::SGLabelBMFont* cursorLabel = nullptr;
    sg::extension::SGScale9Sprite* textFieldFrame = nullptr;
    bool shiftDown = false;
    // Called from modalBoxClosed: the box answered stays open with its tag, to
    // be answered again, as a box the answer opened in its place would.
    void keepAnsweredBox() { ++modalBoxesOpened; }
    // The open field's frame stands centred on its label's foot from now on,
    // following the label as it is typed into.
    void standTextFieldFrameOnFoot();

private:
    // The screen base draws the boxes and gives their buttons these answers;
    // a box is answered only through a button drawn in it, the back key or a
    // click beside it.
    friend class KVLayer;
    // Receives the answer of a box: 1 first button, 2 second, -1 third button,
    // a click outside the box or the back key.
    virtual void modalBoxClosed(int tag, int answer) = 0;
    virtual void onModalButton1(sg::SGObject* sender);
    virtual void onModalButton2(sg::SGObject* sender);
    virtual void onModalCancel(sg::SGObject* sender);

    bool keysOn = false;
    bool backOn = false;
    bool frameOnFoot = false;

    void answerModalBox(int answer);
    // The bytes of the text the active field shows.
    size_t shownTextBytes() const;
    // A field showing text longer than the limit takes nothing more. The
    // test comes before an insertion, so a limit of 25 lets a 26th character
    // in and refuses the 27th.
    bool pastTheLimit(size_t shownBytes) const;
    void refreshTextField();
    // The frame takes the size of the label as it is drawn (scaled), with
    // the padding; where it stands is set as the field opens, or follows the
    // label's foot once it stands there.
    void sizeTextFieldFrame();
    void listenForTypedText(bool on);
    // The blinking copy of the label's text and cursor, under the label.
    void addCursorLabel(sg::SGLabelBMFont* label);

    // Keys whose character a text event already typed: their release types
    // nothing more.
    std::set<int> keysThatTyped;
    int lastPressedKey = -1;
    // Registered while the screen is on stage (retained).
    KVFieldHoverGuard* fieldHoverGuard = nullptr;
};
