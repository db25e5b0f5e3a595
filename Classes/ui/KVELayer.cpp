#include "ui/KVELayer.h"

#include <algorithm>

#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGRepeatForever.h"
#include "actions/SGSequence.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGBMFontConfiguration.h"
#include "labels/SGLabelBMFont.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVKeyRouter.h"
#include "ui/SGScrollViewHover.h"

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
    if (keyCode >= 48 && keyCode <= 57) {
        return static_cast<char>('0' + (keyCode - 48));
    }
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

// Whether the byte continues a UTF-8 sequence rather than starting one.
bool continuesCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Characters (not bytes) of UTF-8 text.
size_t characterCount(const std::string& text)
{
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char byte) { return !continuesCharacter(byte); }));
}

// The bytes of the first `characters` whole characters of the text.
size_t bytesOfCharacters(const std::string& text, size_t characters)
{
    size_t at = 0;
    size_t counted = 0;
    while (at < text.size()) {
        if (!continuesCharacter(text[at])) {
            if (counted == characters) {
                break;
            }
            ++counted;
        }
        ++at;
    }
    return at;
}

// The characters of the text that the font draws, in order: a code the font
// has no glyph for (a script it lacks, or an invisible mark such as a
// direction override or a zero-width space) would be stored and shown as
// nothing. Bytes that are no whole UTF-8 character go too. Without a font
// the text is kept as it is.
std::string drawableText(const std::string& text, const sg::SGBMFontConfiguration* font)
{
    if (font == nullptr) {
        return text;
    }
    std::string kept;
    size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        unsigned int code = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        bool whole = length > 0 && at + length <= text.size();
        for (size_t i = 1; whole && i < length; ++i) {
            whole = continuesCharacter(text[at + i]);
            code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
        }
        if (!whole) {
            ++at;
            continue;
        }
        // The labels look glyphs up by UTF-16 unit: a code past the first
        // plane never has one.
        if (code <= 0xFFFF && font->fontDefForCode(code) != nullptr) {
            kept.append(text, at, length);
        }
        at += length;
    }
    return kept;
}

}  // namespace

KVELayer::~KVELayer() = default;

void KVELayer::setKeyboardEnabled(bool on)
{
    if (keysOn == on) {
        return;
    }
    keysOn = on;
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

void KVELayer::onEnter()
{
    sg::SGLayer::onEnter();
    if (keysOn) {
        kvkeys::listenForKeys(this, true);
    }
    if (backOn) {
        kvkeys::listenForBack(this, true);
    }
    if (textEntryActive) {
        kvkeys::listenForText(this, true);
    }
}

void KVELayer::onExit()
{
    kvkeys::listenForKeys(this, false);
    kvkeys::listenForBack(this, false);
    // An open field keeps its text off stage but takes nothing typed there.
    kvkeys::listenForText(this, false);
    sg::SGLayer::onExit();
}

void KVELayer::answerBack()
{
    if (modalTag != 0) {
        onModalCancel(nullptr);
    } else {
        keyBackClicked();
    }
}

void KVELayer::listenForTypedText(bool on)
{
    kvkeys::listenForText(this, on && isRunning());
    keysThatTyped.clear();
    lastPressedKey = -1;
}

void KVELayer::setInputEnabled(bool on)
{
    sg::SGDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(on);
    setKeyboardEnabled(on);
    setKeypadEnabled(on);
}

void KVELayer::answerModalBox(int answer)
{
    // The answer may close the screen: stay alive until the box is cleaned up.
    retain();
    const unsigned answered = modalBoxesOpened;
    const auto closeAnswered = [this, answered] {
        // A box the answer opened in its place stays.
        if (modalBoxesOpened == answered) {
            modalTag = 0;
            if (modalLayer != nullptr && removesModalLayer) {
                modalLayer->removeFromParentAndCleanup(true);
                modalLayer = nullptr;
            }
        }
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
    if (modalTag != 0) {
        onModalCancel(nullptr);
    }
}

void KVELayer::keyPressed(int keyCode)
{
    if (!textEntryActive || !kvkeys::takesText(this)) {
        return;
    }
    lastPressedKey = keyCode;
    if (keyCode == kBackspaceKey) {
        if (cursorPosition >= 0) {
            // One character back, however many bytes it takes.
            size_t from = std::min(static_cast<size_t>(cursorPosition), enteredText.size());
            size_t length = 0;
            if (from > 0) {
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
                textFieldLabel->setString(enteredText.c_str());
            }
        }
    } else if (keyCode == kShiftKey) {
        shiftDown = true;
    }
}

void KVELayer::keyReleased(int keyCode)
{
    if (textEntryActive && kvkeys::takesText(this)) {
        // A key whose text event came already only refreshes the field.
        const bool typed = keysThatTyped.erase(keyCode) > 0;
        keyToChar(typed ? 0 : keyCode, cursorPosition);
    }
    if (!hasScrollView || scrollView == nullptr) {
        return;
    }
    const SGPoint offset = scrollView->getContentOffset();
    if (keyCode == kWheelUpKey) {
        const float lowest = scrollView->minContainerOffset().y;
        scrollView->setContentOffset(SGPoint(offset.x, std::max(offset.y - kWheelStep, lowest)), false);
    } else if (keyCode == kWheelDownKey) {
        scrollView->setContentOffset(SGPoint(offset.x, std::min(offset.y + kWheelStep, 0.0f)), false);
    }
}

bool KVELayer::keyToChar(int keyCode, int position)
{
    if (keyCode == kShiftKey) {
        shiftDown = false;
    }
    // The limit is the most characters the field holds: a character is
    // refused once the text has reached it (but the field is still refreshed).
    const char typed = characterForKey(keyCode, shiftDown);
    if (typed != 0 && roomForCharacters() > 0) {
        const size_t at = std::min(static_cast<size_t>(std::max(position, 0)), enteredText.size());
        enteredText.insert(at, 1, typed);
        cursorPosition = static_cast<int>(at) + 1;
    }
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
        if (static_cast<unsigned char>(c) < 32 || c == 127) {
            return;
        }
    }
    if (lastPressedKey >= 0) {
        keysThatTyped.insert(lastPressedKey);
    }
    // Only what the field's font draws is typed; text beyond the limit is cut
    // at a whole character: a paste or an input method's long commit keeps
    // only what the field holds.
    const std::string drawn =
        drawableText(typed, textFieldLabel != nullptr ? textFieldLabel->getConfiguration() : nullptr);
    const std::string kept = drawn.substr(0, bytesOfCharacters(drawn, roomForCharacters()));
    if (kept.empty()) {
        return;
    }
    const size_t at = std::min(static_cast<size_t>(std::max(cursorPosition, 0)), enteredText.size());
    enteredText.insert(at, kept);
    cursorPosition = static_cast<int>(at + kept.size());
    refreshTextField();
    textEntryChanged();
}

size_t KVELayer::roomForCharacters() const
{
    if (maxTextLength <= 0) {
        return std::string::npos;
    }
    const size_t held = characterCount(enteredText);
    const auto limit = static_cast<size_t>(maxTextLength);
    return held < limit ? limit - held : 0;
}

void KVELayer::refreshTextField()
{
    if (textFieldLabel == nullptr) {
        return;
    }
    textFieldLabel->setString(enteredText.c_str());
    if (cursorLabel != nullptr) {
        cursorLabel->setString((enteredText + getCursorText()).c_str());
    }
    if (textFieldFrame != nullptr) {
        const SGSize size = textFieldLabel->getContentSize();
        textFieldFrame->setContentSize(
            SGSize(size.width + getTextFieldPaddingX(), size.height + getTextFieldPaddingY()));
    }
}

bool KVELayer::activateTextField(int id, sg::SGLabelBMFont* label, std::string text)
{
    if (textEntryActive) {
        activateTextFieldWithTag(-1);
    }
    sg::SGNode* parent = label->getParent();
    const SGSize size = label->getContentSize();

    textFieldFrame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_text_activate.png");
    textFieldFrame->setContentSize(SGSize(size.width + getTextFieldPaddingX(), size.height + getTextFieldPaddingY()));
    textFieldFrame->setAnchorPoint(SGPoint(0.0f, 0.0f));
    textFieldFrame->setPosition(label->getPosition() - SGPoint(12.0f, 12.0f));
    textFieldFrame->setTag(kTextFieldFrameTag);
    // Over the label: the frame is an outline, so the text shows through it.
    if (parent != nullptr) {
        parent->addChild(textFieldFrame, label->getZOrder() + 1);
    }

    const std::string shown = std::string(label->getString()) + getCursorText();
    cursorLabel = sg::SGLabelBMFont::create(shown.c_str(), label->getFntFile());
    cursorLabel->setPosition(SGPoint(label->getPosition().x + getCursorOffsetX(), label->getPosition().y));
    cursorLabel->setAnchorPoint(label->getAnchorPoint());
    cursorLabel->setScale(label->getScale());
    cursorLabel->setTag(kTextFieldCursorTag);
    if (parent != nullptr) {
        parent->addChild(cursorLabel, label->getZOrder() - 1);
    }
    cursorLabel->runAction(sg::SGRepeatForever::create(sg::SGSequence::create(
        sg::SGFadeOut::create(0.5f), sg::SGDelayTime::create(0.2f), sg::SGFadeIn::create(0.5f))));

    textFieldId = id;
    enteredText = text;
    textFieldLabel = label;
    cursorPosition = static_cast<int>(text.size());
    textEntryActive = true;
    shiftDown = false;
    listenForTypedText(true);
    return true;
}

bool KVELayer::activateTextField(int id, sg::SGLabelBMFont* label)
{
    return activateTextField(id, label, label->getString());
}

bool KVELayer::activateTextFieldWithTag(int tag)
{
    if (tag == -1) {
        enteredText.clear();
        textEntryActive = false;
        textFieldId = -1;
        cursorPosition = -1;
        textFieldLabel = nullptr;
        shiftDown = false;
        listenForTypedText(false);
        return true;
    }
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(tag));
    if (label == nullptr) {
        return false;
    }
    return activateTextField(tag, label);
}

void KVELayer::createScrollView(sg::SGNode* content, const SGPoint& position, sg::SGNode* parent, SGSize viewSize,
                                SGSize contentSize)
{
    content->setContentSize(contentSize);
    scrollView = SGScrollViewHover::create(viewSize, content);
    scrollView->setPosition(position);
    scrollView->setDirection(sg::extension::kSGScrollViewDirectionVertical);
    scrollView->setContentOffset(SGPoint(0.0f, viewSize.height - content->getContentSize().height), false);
    if (!hasScrollView && parent != nullptr) {
        parent->addChild(scrollView, 0);
    }
}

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
    if (content == nullptr) {
        content = sg::SGLayer::create();
        content->setAnchorPoint(SGPoint(0, 0));
        content->setContentSize(contentSize);
        content->addChild(page);
        createScrollView(content, position, parent != nullptr ? parent : this, viewSize, contentSize);
        hasScrollView = true;
    } else {
        content->setContentSize(contentSize);
        content->addChild(page);
        resetScrollView(content, position, viewSize, contentSize);
    }
    if (scrollView != nullptr) {
        scrollView->setTouchPriority(touchPriority);
        scrollView->setZOrder(10);
    }
}

void KVELayer::placeStackInScrollView(sg::SGNode*& content, KVELinearLayer* stack, const SGPoint& position,
                                      SGSize viewSize, float contentWidth, int controlPriority, sg::SGNode* parent)
{
    const float height = std::max(viewSize.height, static_cast<float>(stack->getTotalHeight()));
    stack->setPosition(SGPoint(0.0f, height));
    placeInScrollView(content, stack, position, viewSize, SGSize(contentWidth, height), controlPriority + 1, parent);
}
