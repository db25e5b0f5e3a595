/*
 * Runs a screen's key listening, typed-text field, modal box answers and vertical scroll view. The
 * key and Back switches are kept as flags and registered with the key router only while the layer
 * runs, so onEnter and onExit carry them across stage changes. Typed text reaches enteredText by
 * two roads: insertText takes the platform's text event and marks the key that made it, and
 * keyReleased types through keyToChar only when the key is unmarked. Both roads redraw the label,
 * its cursor copy and the frame through refreshTextField. Box answers meet in answerModalBox,
 * which lets the screen react before the box is closed.
 */
#include "ui/KVELayer.h"

#include <algorithm>

#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGRepeatForever.h"
#include "actions/SGSequence.h"
#include "base/SGAffineTransform.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "base/SGArray.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVFieldHoverGuard.h"
#include "ui/KVKeyRouter.h"
#include "ui/KVOnTop.h"
#include "ui/KVScrollStep.h"
#include "ui/SGScrollViewHover.h"
#include "ui/KVLabelOrBlank.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

constexpr int kBackspaceKey = 8;
constexpr int kShiftKey = 16;

// The character a platform key code types, or 0 for none.
char characterForKey(int keyCode, bool shift)
{
    if (keyCode == 32) {
        return ' ';
    }
    // Digits ignore Shift: code 53 gives '5' either way.
    if (keyCode >= 48 && keyCode <= 57) {
        return static_cast<char>('0' + (keyCode - 48));
    }
    // Letter codes are those of the capitals, so Shift only picks the base: 67 gives 'C' with it
    // and 'c' without.
    if (keyCode >= 65 && keyCode <= 90) {
        return static_cast<char>((shift ? 'A' : 'a') + (keyCode - 65));
    }
    switch (keyCode) {
    case 188:
        return ',';
    case 189:
        return '-';
    case 190:
        return '.';
    default:
        return 0;
    }
}

// Whether a typed character is one the field's keys give.
bool isFieldCharacter(char c)
{
    return c == ' ' || c == ',' || c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z');
}

// Whether the byte continues a UTF-8 sequence rather than starting one.
bool continuesCharacter(char byte)
{
    // Continuation bytes have 10 as their top two bits. In C3 A9 (é), A9 & C0 is 80, a
    // continuation, while C3 & C0 is C0, a start. The cast keeps the test independent of whether
    // char is signed.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

// The release pairs with the one retain made in onEnter, so a layer that never entered the stage
// has no guard to give back.
KVELayer::~KVELayer()
{
    kvtop::forget(this);
    if (fieldHoverGuard != nullptr) {
        fieldHoverGuard->release();
    }
}

void KVELayer::setKeyboardEnabled(bool on)
{
    if (keysOn == on) {
        return;
    }
    keysOn = on;
    // Off stage only the flag changes; onEnter registers whatever it says by then.
    if (isRunning()) {
        kvkeys::listenForKeys(this, on);
    }
}

void KVELayer::setKeypadEnabled(bool on)
{
    if (backOn == on) {
        return;
    }
    backOn = on;
    if (isRunning()) {
        kvkeys::listenForBack(this, on);
    }
}

// Brings back every listener that the flags ask for, since onExit dropped them all. The text
// listener is among them because a field can be opened, or stay open, while the layer is off
// stage.
void KVELayer::onEnter()
{
    sg::SGLayer::onEnter();
    kvtop::watchTouches();
    if (keysOn) {
        kvkeys::listenForKeys(this, true);
    }
    if (backOn) {
        kvkeys::listenForBack(this, true);
    }
    if (textEntryActive) {
        kvkeys::listenForText(this, true);
    }
    // Made on the first entry and kept for later ones; the retain holds it between stays, when the
    // dispatcher no longer has it.
    if (fieldHoverGuard == nullptr) {
        fieldHoverGuard = KVFieldHoverGuard::create(this);
        fieldHoverGuard->retain();
    }
    sg::SGDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
        fieldHoverGuard, KVFieldHoverGuard::kTouchPriority, true);
}

// Unregisters without looking at the flags and leaves them unchanged, so the next onEnter finds
// the same switches and the same open field.
void KVELayer::onExit()
{
    kvkeys::listenForKeys(this, false);
    kvkeys::listenForBack(this, false);
    // An open field keeps its text off stage but takes nothing typed there.
    kvkeys::listenForText(this, false);
    if (fieldHoverGuard != nullptr) {
        sg::SGDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(fieldHoverGuard);
    }
    sg::SGLayer::onExit();
}

// A non-zero modalTag is what counts as an open box here, so a box shown under tag 0 would not
// take Back. endTypingOnBack is asked only while a field is open, and keyBackClicked follows if it
// answers false.
void KVELayer::answerBack()
{
    if (modalTag != 0) {
        onModalCancel(nullptr);
    } else if (!textEntryActive || !endTypingOnBack()) {
        keyBackClicked();
    }
}

bool KVELayer::fieldTakesTyping() const { return textEntryActive && kvkeys::takesText(this); }

namespace {

// A node's box in world points; empty for a node with no parent.
sg::SGRect worldBox(sg::SGNode* node)
{
    // boundingBox is in the parent's coordinates, so it is the parent's transform, not the node's
    // own, that takes it to the world. A null node also gives the empty box.
    sg::SGNode* parent = node != nullptr ? node->getParent() : nullptr;
    return parent != nullptr ? sg::SGRectApplyAffineTransform(node->boundingBox(), parent->nodeToWorldTransform())
                             : sg::SGRect();
}

}  // namespace

bool KVELayer::openFieldContains(const SGPoint& world) const
{
    if (!textEntryActive || textFieldLabel == nullptr) {
        return false;
    }
    const sg::SGRect frame = worldBox(textFieldFrame);
    if (frame.containsPoint(world) || worldBox(textFieldLabel).containsPoint(world)) {
        return true;
    }
    // The control drawn under the field (the field's own button, pressed to
    // open it) is the field too, wherever it reaches past the frame.
    sg::SGNode* parent = textFieldLabel->getParent();
    sg::SGArray* children = parent != nullptr ? parent->getChildren() : nullptr;
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        auto* menu = dynamic_cast<sg::SGMenu*>(children->objectAtIndex(i));
        // A hidden menu is passed over whole, since its items could still report themselves
        // visible.
        sg::SGArray* items = menu != nullptr && menu->isVisible() ? menu->getChildren() : nullptr;
        for (unsigned j = 0; items != nullptr && j < items->count(); ++j) {
            auto* item = dynamic_cast<sg::SGMenuItem*>(items->objectAtIndex(j));
            if (item == nullptr || !item->isVisible()) {
                continue;
            }
            const sg::SGRect box = worldBox(item);
            // Touching the frame is what ties an item to this field; without that test any other
            // button in a sibling menu would count as part of it.
            if (box.intersectsRect(frame) && box.containsPoint(world)) {
                return true;
            }
        }
    }
    return false;
}

void KVELayer::listenForTypedText(bool on)
{
    // With the layer off stage nothing is registered yet; onEnter does it from textEntryActive.
    kvkeys::listenForText(this, on && isRunning());
    // Key marks belong to one entry. A mark left from the last field would swallow the first
    // release of that key in the next one.
    keysThatTyped.clear();
    lastPressedKey = -1;
}

void KVELayer::setInputEnabled(bool on)
{
    // The dispatcher is shared, so this switches touches for every screen, while the two calls
    // after it touch this layer's keys alone.
    sg::SGDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(on);
    setKeyboardEnabled(on);
    setKeypadEnabled(on);
}

void KVELayer::answerModalBox(int answer)
{
    // The answer may close the screen: stay alive until the box is cleaned up.
    retain();
    // The count tells whether the answer opened another box. If it is 3 here and modalBoxClosed
    // shows a new box, setModalLayer makes it 4, the numbers differ, and closeAnswered leaves the
    // new tag and layer alone.
    const unsigned answered = modalBoxesOpened;
    const auto closeAnswered = [this, answered] {
        // A box the answer opened in its place stays.
        if (modalBoxesOpened == answered) {
            // The tag is cleared even when removesModalLayer is false; then only the drawn layer
            // stays. The layer may also be null already, if the answer called dismissModalBox.
            modalTag = 0;
            if (modalLayer != nullptr && removesModalLayer) {
                modalLayer->removeFromParentAndCleanup(true);
                modalLayer = nullptr;
            }
        }
        // Balances the retain above and may destroy this layer, so nothing may use a member after
        // it.
        release();
    };
    try {
        modalBoxClosed(modalTag, answer);
    } catch (...) {
        // An answer that failed still closes its box; the failure goes on
        // to whoever takes it.
        closeAnswered();
        throw;
    }
    closeAnswered();
}

void KVELayer::onModalButton1(sg::SGObject* /*sender*/)
{
    answerModalBox(1);
}

void KVELayer::onModalButton2(sg::SGObject* /*sender*/)
{
    answerModalBox(2);
}

void KVELayer::onModalCancel(sg::SGObject* /*sender*/)
{
    answerModalBox(-1);
}

// Unlike an answer, this removes the layer whatever removesModalLayer says, and modalBoxClosed is
// not called. The opened count stays as it was.
void KVELayer::dismissModalBox()
{
    modalTag = 0;
    if (modalLayer != nullptr) {
        modalLayer->removeFromParentAndCleanup(true);
        modalLayer = nullptr;
    }
}

void KVELayer::keyBackClicked()
{
    // answerBack comes here only with no box open, so this test serves callers that reach
    // keyBackClicked directly.
    if (modalTag != 0) {
        onModalCancel(nullptr);
    }
}

void KVELayer::keyPressed(int keyCode) { keyWentDown(keyCode); }

void KVELayer::keyWentDown(int keyCode)
{
    if (!fieldTakesTyping()) {
        return;
    }
    // Remembered so that insertText can tell which key its text event came from.
    lastPressedKey = keyCode;
    if (keyCode == kBackspaceKey) {
        if (cursorPosition >= 0) {
            // One character back, however many bytes it takes.
            size_t from = std::min(static_cast<size_t>(cursorPosition), enteredText.size());
            size_t length = 0;
            if (from > 0) {
                // Steps back over continuation bytes to the start of the character. With "aé" (61
                // C3 A9) and the cursor at 3, it passes A9 and stops at C3: from is 1, length is
                // 2, and "a" remains.
                do {
                    --from;
                    ++length;
                } while (from > 0 && continuesCharacter(enteredText[from]));
            } else if (!enteredText.empty()) {
                length = 1;
                while (length < enteredText.size() && continuesCharacter(enteredText[length])) {
                    ++length;
                }
            }
            cursorPosition = static_cast<int>(from);
            enteredText.erase(from, length);
            if (textFieldLabel != nullptr) {
                // Only the label follows at once, so a held Backspace shows each step; the cursor
                // copy and the frame are redrawn by refreshTextField.
                textFieldLabel->setString(enteredText.c_str());
            }
        }
    } else if (keyCode == kShiftKey) {
        shiftDown = true;
    }
}

void KVELayer::keyReleased(int keyCode)
{
    // A key whose text event came already was typed, drawn and told to the
    // screen then: its release adds nothing.
    if (fieldTakesTyping() && keysThatTyped.erase(keyCode) == 0) {
        keyToChar(keyCode, cursorPosition);
    }
    if (!hasScrollView || scrollView == nullptr) {
        return;
    }
    if (keyCode == kWheelUpKey) {
        scrollWithinLimits(scrollView, -kWheelStep);
    } else if (keyCode == kWheelDownKey) {
        scrollWithinLimits(scrollView, kWheelStep);
    }
}

// Types one key at a byte position, for a release that no text event covered. Each path returns
// false, so the result says nothing about whether a character went in.
bool KVELayer::keyToChar(int keyCode, int position)
{
    // Shift is let go before the limit is tested; otherwise a full field would return first and
    // leave shiftDown set.
    if (keyCode == kShiftKey) {
        shiftDown = false;
    }
    if (pastTheLimit(shownTextBytes())) {
        return false;
    }
    const char typed = characterForKey(keyCode, shiftDown);
    if (typed != 0) {
        // A position of -1 becomes 0 and one past the end becomes the end. Code 66 without Shift
        // at position 1 of "ac" gives "abc" and leaves the cursor at 2.
        const size_t at = std::min(static_cast<size_t>(std::max(position, 0)), enteredText.size());
        enteredText.insert(at, 1, typed);
        cursorPosition = static_cast<int>(at) + 1;
    }
    // Runs for keys that type nothing too, which is how the release of Backspace brings the cursor
    // copy and frame up to date.
    refreshTextField();
    textEntryChanged();
    return false;
}

void KVELayer::insertText(const char* text, int length)
{
    if (!textEntryActive || text == nullptr || length <= 0) {
        return;
    }
    const std::string typed(text, static_cast<size_t>(length));
    // Enter ends an entry through its key; control characters type nothing.
    for (char c : typed) {
        // One control character drops the whole event, so "a" followed by a newline types nothing.
        // The cast matters: UTF-8 bytes above 127 could be negative as plain char and would pass
        // for control characters.
        if (static_cast<unsigned char>(c) < 32 || c == 127) {
            return;
        }
    }
    // The text event gives the character with the case the keyboard gave it;
    // only the characters of the field's keys are taken, one at a time under
    // the limit. Text with none of them leaves the key's release to type.
    bool ofTheKeys = false;
    // Two flags, because a character of the field's keys may be refused by the limit. The key is
    // still marked then, so its release does not try again, but nothing is redrawn.
    bool took = false;
    // Once a character goes in, the field shows the entered text.
    size_t shown = shownTextBytes();
    for (char c : typed) {
        if (!isFieldCharacter(c)) {
            continue;
        }
        ofTheKeys = true;
        // Tested before each character, since one event may bring several. With a limit of 3, an
        // empty field and "abcdef", a to d go in, and e is refused because 4 bytes are shown: the
        // field holds "abcd".
        if (pastTheLimit(shown)) {
            break;
        }
        const size_t at = std::min(static_cast<size_t>(std::max(cursorPosition, 0)), enteredText.size());
        enteredText.insert(at, 1, c);
        cursorPosition = static_cast<int>(at) + 1;
        shown = enteredText.size();
        took = true;
    }
    // Without a key press since the field opened there is no release to hold back, so nothing is
    // marked.
    if (ofTheKeys && lastPressedKey >= 0) {
        keysThatTyped.insert(lastPressedKey);
    }
    if (took) {
        refreshTextField();
        textEntryChanged();
    }
}

// Measures what the label shows rather than enteredText, because the two can differ:
// activateTextField takes its text separately and does not write it into the label. Without a
// label the entered text is counted.
size_t KVELayer::shownTextBytes() const
{
    const char* shown = textFieldLabel != nullptr ? textFieldLabel->getString() : nullptr;
    return shown != nullptr ? std::char_traits<char>::length(shown) : enteredText.size();
}

bool KVELayer::pastTheLimit(size_t shownBytes) const
{
    return maxTextLength > 0 && shownBytes > static_cast<size_t>(maxTextLength);
}

void KVELayer::refreshTextField()
{
    if (textFieldLabel == nullptr) {
        return;
    }
    // The label is written before the frame is sized, since the frame is measured from the label
    // as drawn.
    textFieldLabel->setString(enteredText.c_str());
    if (cursorLabel != nullptr) {
        cursorLabel->setString((enteredText + getCursorText()).c_str());
    }
    sizeTextFieldFrame();
}

void KVELayer::sizeTextFieldFrame()
{
    if (textFieldFrame == nullptr || textFieldLabel == nullptr) {
        return;
    }
    // The bounding box includes the label's scale. A label drawn 200 by 30 gets a frame of 224 by
    // 54 with the default padding of 24.
    const sg::SGSize drawn = textFieldLabel->boundingBox().size;
    textFieldFrame->setContentSize(SGSize(drawn.width + static_cast<float>(getTextFieldPaddingX()),
                                          drawn.height + static_cast<float>(getTextFieldPaddingY())));
    if (frameOnFoot) {
        // The label's position where it is anchored at its bottom centre; the
        // same point of it where it is not, which moves as it changes face.
        const SGPoint anchor = textFieldLabel->getAnchorPoint();
        textFieldFrame->setAnchorPoint(SGPoint(0.5f, 0.0f));
        // Moves from the label's anchor to its bottom centre. For a label 200 by 30 anchored at
        // (0, 0.5) the shift is (100, -15); anchored at (0.5, 0) it is nothing.
        textFieldFrame->setPosition(textFieldLabel->getPosition() +
                                    SGPoint((0.5f - anchor.x) * drawn.width, -anchor.y * drawn.height));
    }
}

// To be called after the field is opened, and again for each opening, because activateTextField
// sets frameOnFoot back to false.
void KVELayer::standTextFieldFrameOnFoot()
{
    frameOnFoot = true;
    sizeTextFieldFrame();
}

bool KVELayer::activateTextField(int id, sg::SGLabelBMFont* label, std::string text)
{
    // The earlier entry is ended first, which clears enteredText. The new text is a parameter by
    // value, so it survives even if it was copied from there.
    if (textEntryActive) {
        activateTextFieldWithTag(-1);
    }
    sg::SGNode* parent = label->getParent();

    textFieldFrame = nineSliceOrBlank("ui_text_activate.png");
    textFieldFrame->setAnchorPoint(SGPoint(0.0f, 0.0f));
    // 12 is half of the default padding, which centres the frame around a label anchored at its
    // bottom left. A label at (100, 50), 200 by 30, gets a frame from (88, 38) to (312, 92).
    textFieldFrame->setPosition(label->getPosition() - SGPoint(12.0f, 12.0f));
    textFieldFrame->setTag(kTextFieldFrameTag);
    frameOnFoot = false;
    // Over the label: the frame is an outline, so the text shows through it.
    if (parent != nullptr) {
        parent->addChild(textFieldFrame, label->getZOrder() + 1);
    }

    addCursorLabel(label);

    textFieldId = id;
    enteredText = text;
    textFieldLabel = label;
    // Needs both the frame and textFieldLabel set; any earlier it would return without sizing.
    sizeTextFieldFrame();
    // In bytes, at the end of the text.
    cursorPosition = static_cast<int>(text.size());
    textEntryActive = true;
    shiftDown = false;
    listenForTypedText(true);
    return true;
}

void KVELayer::addCursorLabel(sg::SGLabelBMFont* label)
{
    // The copy carries the whole text, not just the cursor sign, so that the sign lands right
    // behind the last letter in any font. It shares the label's anchor and scale for the same
    // reason.
    const std::string shown = std::string(label->getString()) + getCursorText();
    cursorLabel = labelOrBlank(shown.c_str(), label->getFntFile());
    cursorLabel->setPosition(SGPoint(label->getPosition().x + getCursorOffsetX(), label->getPosition().y));
    cursorLabel->setAnchorPoint(label->getAnchorPoint());
    cursorLabel->setScale(label->getScale());
    cursorLabel->setTag(kTextFieldCursorTag);
    if (sg::SGNode* parent = label->getParent()) {
        parent->addChild(cursorLabel, label->getZOrder() - 1);
    }
    // One blink lasts 1.2 seconds: half a second out, 0.2 hidden, half a second in. The label
    // itself does not fade.
    cursorLabel->runAction(sg::SGRepeatForever::create(sg::SGSequence::create(
        sg::SGFadeOut::create(0.5f), sg::SGDelayTime::create(0.2f), sg::SGFadeIn::create(0.5f))));
}

void KVELayer::moveTextFieldTo(sg::SGLabelBMFont* label)
{
    // The old label is only compared by address and never used, so it may already have been
    // destroyed.
    if (!textEntryActive || label == nullptr || label == textFieldLabel) {
        return;
    }
    if (cursorLabel != nullptr) {
        cursorLabel->removeFromParentAndCleanup(true);
        cursorLabel = nullptr;
    }
    textFieldLabel = label;
    addCursorLabel(label);
    // Writes enteredText into the new label and its cursor copy, whatever string the label came
    // with, and fits the frame to it.
    refreshTextField();
}

bool KVELayer::activateTextField(int id, sg::SGLabelBMFont* label)
{
    return activateTextField(id, label, label->getString());
}

bool KVELayer::activateTextFieldWithTag(int tag)
{
    if (tag == -1) {
        // The typed text is gone after this, so a screen that wants it must read getEnteredText
        // first.
        enteredText.clear();
        textEntryActive = false;
        textFieldId = -1;
        cursorPosition = -1;
        textFieldLabel = nullptr;
        shiftDown = false;
        listenForTypedText(false);
        return true;
    }
    // Only a direct child is looked up, and the tag then doubles as the field's id. If there is no
    // such label, an entry already open goes on untouched.
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(tag));
    if (label == nullptr) {
        return false;
    }
    return activateTextField(tag, label);
}

void KVELayer::createScrollView(sg::SGNode* content, const SGPoint& position, sg::SGNode* parent, SGSize viewSize,
                                SGSize contentSize)
{
    // Set before the offset below, which is computed from it.
    content->setContentSize(contentSize);
    scrollView = SGScrollViewHover::create(viewSize, content);
    scrollView->setPosition(position);
    scrollView->setDirection(sg::extension::kSGScrollViewDirectionVertical);
    // Shows the content from its top. With a view 400 high and content 1000 high the offset is
    // -600, which brings the top edge of the content to the top of the view.
    scrollView->setContentOffset(SGPoint(0.0f, viewSize.height - content->getContentSize().height), false);
    // Callers set hasScrollView after this call. Set before it, the flag would leave the new view
    // without a parent.
    if (!hasScrollView && parent != nullptr) {
        parent->addChild(scrollView, 0);
    }
}

// Returns to the top of the content with new sizes. The content is measured here but not handed to
// the view, so it should be the node the view was created with.
void KVELayer::resetScrollView(sg::SGNode* content, const SGPoint& position, SGSize viewSize, SGSize contentSize)
{
    if (scrollView == nullptr) {
        return;
    }
    content->setContentSize(contentSize);
    scrollView->setPosition(position);
    scrollView->setDirection(sg::extension::kSGScrollViewDirectionVertical);
    scrollView->setViewSize(viewSize);
    scrollView->setContentOffset(SGPoint(0.0f, viewSize.height - content->getContentSize().height), false);
}

void KVELayer::setScrollContent(sg::SGNode* content, SGSize area)
{
    const SGPoint position(0.0f, 64.0f);
    // 128 is the 64 below the view plus the same above it: an area 768 high gives a view of 640,
    // from y 64 to 704.
    const SGSize viewSize(area.width, area.height - 128.0f);
    if (!hasScrollView) {
        createScrollView(content, position, this, viewSize, content->getContentSize());
        hasScrollView = true;
    } else {
        resetScrollView(content, position, viewSize, content->getContentSize());
    }
}

void KVELayer::placeInScrollView(sg::SGNode*& content, sg::SGNode* page, const SGPoint& position, SGSize viewSize,
                                 SGSize contentSize, int touchPriority, sg::SGNode* parent)
{
    // The caller's pointer, taken by reference, tells first use from later ones, so the caller
    // must keep it between calls and start it at null.
    if (content == nullptr) {
        content = sg::SGLayer::create();
        content->setAnchorPoint(SGPoint(0, 0));
        content->setContentSize(contentSize);
        content->addChild(page);
        createScrollView(content, position, parent != nullptr ? parent : this, viewSize, contentSize);
        hasScrollView = true;
    } else {
        content->setContentSize(contentSize);
        // The page stands alone in the view: whatever it showed before goes,
        // and a page placed again (refilled in place) is not added twice.
        sg::SGArray* children = content->getChildren();
        // Goes from the last child to the first, because each removal shifts the children after it
        // down by one and a forward walk would skip some.
        for (unsigned int i = children != nullptr ? children->count() : 0; i > 0; --i) {
            auto* child = static_cast<sg::SGNode*>(children->objectAtIndex(i - 1));
            if (child != page) {
                content->removeChild(child, true);
            }
        }
        if (page->getParent() != content) {
            content->addChild(page);
        }
        resetScrollView(content, position, viewSize, contentSize);
    }
    if (scrollView != nullptr) {
        // Applied on both paths, so a later call may pass another priority.
        scrollView->setTouchPriority(touchPriority);
        scrollView->setZOrder(10);
    }
}

void KVELayer::placeStackInScrollView(sg::SGNode*& content, KVELinearLayer* stack, const SGPoint& position,
                                      SGSize viewSize, float contentWidth, int controlPriority, sg::SGNode* parent)
{
    // Reads the stack's height now, so the stack must be filled before the call. In a view 400
    // high, a stack of 250 gets content of 400 and one of 900 gets 900.
    const float height = std::max(viewSize.height, static_cast<float>(stack->getTotalHeight()));
    // The stack hangs downward, so its origin goes to the top edge of the content; a short stack
    // then starts at the top of the view instead of its foot.
    stack->setPosition(SGPoint(0.0f, height));
    placeInScrollView(content, stack, position, viewSize, SGSize(contentWidth, height), controlPriority + 1, parent);
}
