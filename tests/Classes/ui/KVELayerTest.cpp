#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "input/SGIMEDispatcher.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "ui/KVKeyRouter.h"
#include "labels/SGLabelBMFont.h"
#include "nodes/SGNode.h"
#include "support/SGScreenHarness.h"
#include "ui/SGScrollViewHover.h"

#include "UiTestScreens.h"

using sg::SGPoint;
using sg::SGSize;
using uitest::RecordingScreen;

namespace {

// Key codes as the platform loop delivers them.
constexpr int kBackspace = 8;
constexpr int kShift = 16;
constexpr int kA = 65;

class KVELayerTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        screen = RecordingScreen::create();
        scene->addChild(screen);
    }

    // A body label on the screen, ready for text entry.
    sg::SGLabelBMFont* addField(int tag, const char* text = "")
    {
        sg::SGLabelBMFont* label = screen->createBodyLabel(text, tag);
        label->setPosition(SGPoint(200, 300));
        screen->addChild(label, 3);
        return label;
    }

    void typeLetters(const std::string& letters)
    {
        for (char c : letters) {
            typeKey(kA + (c - 'a'));
        }
    }

    // A scene of its own, pushed on top, for screens that take keys.
    sg::SGScene* pushStage()
    {
        sg::SGScene* stage = sg::SGScene::create();
        director->pushScene(stage);
        frame();
        return stage;
    }

    RecordingScreen* screen = nullptr;
};

TEST_F(KVELayerTest, BackKeyAnswersAnOpenBoxWithMinusOneAndIsIgnoredWithoutOne)
{
    pressBack();
    EXPECT_TRUE(screen->answers.empty()) << "no box, no answer";

    screen->showModalBox(7, {"btn_continue", "btn_cancel", ""}, "Title", "Body", "", screen);
    ASSERT_NE(screen->modal(), nullptr);
    pressBack();
    ASSERT_EQ(screen->answers.size(), 1u);
    EXPECT_EQ(screen->answers[0], std::make_pair(7, -1));
    EXPECT_EQ(screen->getModalTag(), 0);
    EXPECT_EQ(screen->modal(), nullptr) << "the box went away";
}

TEST_F(KVELayerTest, AnswerWithoutRemovalKeepsTheBoxOnScreen)
{
    screen->setRemovesModalLayer(false);
    screen->showModalBox(3, {"btn_continue", "btn_cancel", ""}, "Title", "Body", "", screen);
    sg::SGLayer* box = screen->modal();
    frame();
    ASSERT_TRUE(pressIcon(box, "btn_continue_normal.png"));
    EXPECT_EQ(screen->answers.back(), std::make_pair(3, 1));
    EXPECT_EQ(screen->getModalTag(), 0);
    EXPECT_EQ(screen->modal(), box);
    EXPECT_EQ(box->getParent(), screen) << "the screen removes it itself";

    // Dismissing removes it whatever the flag says, without an answer.
    screen->dismissModalBox();
    EXPECT_EQ(screen->modal(), nullptr);
    EXPECT_EQ(screen->answers.size(), 1u);
}

TEST_F(KVELayerTest, TypedKeysFollowTheShiftKeyAndTheCharacterTable)
{
    sg::SGLabelBMFont* label = addField(40);
    ASSERT_TRUE(screen->activateTextFieldWithTag(40));
    struct Step {
        int code;
        bool press;
    };
    // a, shift down, b, shift up, c; then space, digits, comma, dash, dot and
    // a code without a character.
    const Step steps[] = {{kA, true},      {kA, false},     {kShift, true}, {kA + 1, true}, {kA + 1, false},
                          {kShift, false}, {kA + 2, false}, {32, false},    {48, false},    {57, false},
                          {188, false},    {189, false},    {190, false},   {112, false}};
    for (const Step& step : steps) {
        step.press ? pressKey(step.code) : releaseKey(step.code);
    }
    EXPECT_EQ(screen->getEnteredText(), "aBc 09,-.");
    EXPECT_STREQ(label->getString(), "aBc 09,-.");
    EXPECT_STREQ(screen->cursorCopy()->getString(), "aBc 09,-.|");
    EXPECT_EQ(screen->getCursorPosition(), 9);
    EXPECT_EQ(screen->textRefreshes, 11) << "every released key refreshes, typed or not";
}

// A key typed as the keyboard gives it (its press, its text and its release)
// tells the screen of one change, as a key without text does on its
// release: a screen that acts on every change (a search, a name kept) acts
// once a key.
TEST_F(KVELayerTest, EachKeyTellsTheScreenOfOneChange)
{
    sg::SGLabelBMFont* label = addField(48);
    ASSERT_TRUE(screen->activateTextFieldWithTag(48));
    struct Case {
        const char* name;
        std::function<void()> keys;
        int changes;
        const char* held;
    };
    const Case cases[] = {
        {"five keys with text", [this] { typeText("ada 7"); }, 5, "ada 7"},
        {"a capital and its Shift, two keys", [this] { typeText("V"); }, 2, "ada 7V"},
        {"backspace, which has no text", [this] { typeKey(kBackspace); }, 1, "ada 7"},
        {"a key without a character", [this] { typeKey(112); }, 1, "ada 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = screen->textRefreshes;
        c.keys();
        EXPECT_EQ(screen->getEnteredText(), c.held);
        EXPECT_STREQ(label->getString(), c.held);
        EXPECT_EQ(screen->textRefreshes - before, c.changes);
    }
}

// Typed text keeps the case the keyboard gives it, is typed once for its
// key, and keeps only the characters of the field's keys: letters, digits,
// space, comma, minus and period.
TEST_F(KVELayerTest, TypedTextKeepsItsCaseAndTheFieldsCharactersAndIsTypedOnce)
{
    struct Case {
        const char* start;
        const char* typed;
        int backspaces;  // pressed after typing
        int limit;
        const char* held;
    };
    const Case cases[] = {
        {"", "Ines Vark", 0, -1, "Ines Vark"},
        {"Captain ", "Ines", 0, -1, "Captain Ines"},
        {"", "Zoë Ångström-Ruiz, 3rd.", 0, -1, "Zo ngstrm-Ruiz, 3rd."},
        {"", "Ångström", 3, -1, "ngs"},
        {"", "ÅÅ", 1, -1, ""},
        {"", "ABCDEFG", 0, 4, "ABCDE"},
        {"", "O'Neil's \"Hope\" %s!", 0, -1, "ONeils Hope s"},
        {"Zoë", "ØÞ", 1, -1, "Zo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        sg::SGLabelBMFont* label = addField(44, c.start);
        screen->setMaxTextLength(c.limit);
        ASSERT_TRUE(screen->activateTextFieldWithTag(44));
        typeText(c.typed);
        for (int i = 0; i < c.backspaces; ++i) {
            typeKey(kBackspace);
        }
        EXPECT_EQ(screen->getEnteredText(), c.held);
        EXPECT_STREQ(label->getString(), c.held);
        EXPECT_EQ(screen->getCursorPosition(), static_cast<int>(std::string(c.held).size()));
        screen->activateTextFieldWithTag(-1);
        screen->removeChildByTag(44, true);
        screen->removeChildByTag(KVELayer::kTextFieldFrameTag, true);
        screen->removeChildByTag(KVELayer::kTextFieldCursorTag, true);
    }
}

// A character of no key of the field (another script, an invisible mark, a
// sign) is not typed, and it takes no room under the limit; one text event
// of many characters keeps those of the field's keys.
TEST_F(KVELayerTest, OnlyTheCharactersOfTheFieldsKeysAreTyped)
{
    struct Case {
        const char* start;
        const char* typed;
        int limit;
        const char* held;
    };
    const Case cases[] = {
        {"", "日本語", -1, ""},
        {"", "\u202E", -1, ""},
        {"", "\u200B\uFEFF", -1, ""},
        {"Oro", "\u202E\u200B\uFEFF", -1, "Oro"},
        {"", "Ada 日本 Vey", -1, "Ada  Vey"},
        {"", "Zoë\u202Eëz\U0001F680", -1, "Zoz"},
        {"", "日本abcd", 3, "abcd"},
        {"", "@#$%^&*()_+=[]{};:'\"<>/?\\|`~", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        sg::SGLabelBMFont* label = addField(47, c.start);
        screen->setMaxTextLength(c.limit);
        ASSERT_TRUE(screen->activateTextFieldWithTag(47));
        sg::SGIMEDispatcher::sharedDispatcher()->dispatchInsertText(c.typed, static_cast<int>(std::string(c.typed).size()));
        EXPECT_EQ(screen->getEnteredText(), c.held);
        EXPECT_STREQ(label->getString(), c.held);
        EXPECT_EQ(screen->getCursorPosition(), static_cast<int>(std::string(c.held).size()));
        screen->activateTextFieldWithTag(-1);
        screen->removeChildByTag(47, true);
        screen->removeChildByTag(KVELayer::kTextFieldFrameTag, true);
        screen->removeChildByTag(KVELayer::kTextFieldCursorTag, true);
    }
}

TEST_F(KVELayerTest, TypedTextGoesOnlyToAnActiveFieldAndEnterTypesNothing)
{
    sg::SGLabelBMFont* label = addField(45, "Old");
    typeText("lost");
    EXPECT_STREQ(label->getString(), "Old") << "no field is active";

    ASSERT_TRUE(screen->activateTextFieldWithTag(45));
    typeKey(13);
    // The platform hands Enter on as a new line of text as well.
    sg::SGIMEDispatcher::sharedDispatcher()->dispatchInsertText("\n", 1);
    EXPECT_EQ(screen->getEnteredText(), "Old") << "Enter's new line is not text";
    typeText(" Name");
    EXPECT_EQ(screen->getEnteredText(), "Old Name");
    EXPECT_STREQ(screen->cursorCopy()->getString(), "Old Name|");

    screen->activateTextFieldWithTag(-1);
    typeText("after");
    EXPECT_STREQ(label->getString(), "Old Name") << "an ended entry takes no more text";
}

// The limit is tested before a character goes in: a field of limit 25 takes
// a 26th character and refuses the 27th. A key past it does nothing at all:
// the field is not drawn again and its screen hears of no change.
TEST_F(KVELayerTest, TheLengthLimitTakesOneCharacterPastItAndNothingMore)
{
    struct Case {
        int limit;
        size_t typed;
        size_t held;
    };
    const Case cases[] = {{25, 30, 26}, {25, 26, 26}, {25, 25, 25}, {3, 5, 4}, {-1, 40, 40}, {0, 12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE("limit " + std::to_string(c.limit) + ", " + std::to_string(c.typed) + " typed");
        addField(41);
        screen->setMaxTextLength(c.limit);
        ASSERT_TRUE(screen->activateTextFieldWithTag(41));
        typeLetters(std::string(c.typed, 'k'));
        EXPECT_EQ(screen->getEnteredText().size(), c.held);
        if (c.limit > 0 && c.held > static_cast<size_t>(c.limit)) {
            // The cursor copy is drawn again with every refresh: marked, it
            // shows whether a refused key drew the field.
            screen->cursorCopy()->setString("marked");
            const int heard = screen->textRefreshes;
            for (int code : {kA, 32, 112, kShift}) {
                releaseKey(code);
            }
            sg::SGIMEDispatcher::sharedDispatcher()->dispatchInsertText("k", 1);
            EXPECT_EQ(screen->getEnteredText().size(), c.held);
            EXPECT_STREQ(screen->cursorCopy()->getString(), "marked") << "the full field is not drawn again";
            EXPECT_EQ(screen->textRefreshes, heard) << "nor told of a change";
        }
        screen->activateTextFieldWithTag(-1);
        screen->removeChildByTag(41, true);
        screen->removeChildByTag(KVELayer::kTextFieldFrameTag, true);
        screen->removeChildByTag(KVELayer::kTextFieldCursorTag, true);
    }
}

// A text event of many characters (a paste, an input method's commit) is cut
// where the limit refuses a character.
TEST_F(KVELayerTest, TextPastTheLimitIsCutAtTypingTime)
{
    struct Case {
        const char* start;
        std::string typed;
        int limit;
        std::string held;
    };
    const Case cases[] = {
        {"", std::string(9996, 'x'), KVELayer::kNameLengthLimit, std::string(26, 'x')},
        {"Kestrel", std::string(40, 'y'), 25, "Kestrel" + std::string(19, 'y')},
        {"", "ÅÅÅÅabcd", 3, "abcd"},
        // The limit counts the bytes the field shows: "Zoë" is four.
        {"Zoë", "abc", 5, "Zoëab"},
        {"abc", "defg", 3, "abcd"},
        {"", std::string(300, 'z'), -1, std::string(300, 'z')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + std::string(" + ") + c.typed.substr(0, 12));
        sg::SGLabelBMFont* label = addField(46, c.start);
        screen->setMaxTextLength(c.limit);
        ASSERT_TRUE(screen->activateTextFieldWithTag(46));
        sg::SGIMEDispatcher::sharedDispatcher()->dispatchInsertText(c.typed.c_str(),
                                                                    static_cast<int>(c.typed.size()));
        // And a key typed after it, which the full field refuses.
        if (c.limit > 0) {
            typeLetters("q");
        }
        EXPECT_EQ(screen->getEnteredText(), c.held);
        EXPECT_STREQ(label->getString(), c.held.c_str());
        EXPECT_EQ(screen->getCursorPosition(), static_cast<int>(c.held.size()));
        screen->activateTextFieldWithTag(-1);
        screen->removeChildByTag(46, true);
        screen->removeChildByTag(KVELayer::kTextFieldFrameTag, true);
        screen->removeChildByTag(KVELayer::kTextFieldCursorTag, true);
    }
}

TEST_F(KVELayerTest, BackspaceErasesBeforeTheCursorAndStopsAtAnEmptyField)
{
    sg::SGLabelBMFont* label = addField(42, "ab");
    ASSERT_TRUE(screen->activateTextFieldWithTag(42));
    EXPECT_EQ(screen->getCursorPosition(), 2);
    for (int i = 0; i < 3; ++i) {
        pressKey(kBackspace);
    }
    EXPECT_EQ(screen->getEnteredText(), "");
    EXPECT_STREQ(label->getString(), "");
    EXPECT_EQ(screen->getCursorPosition(), 0);
}

TEST_F(KVELayerTest, EndingEntryLeavesFrameAndCursorOnScreen)
{
    sg::SGLabelBMFont* label = addField(43, "abc");
    EXPECT_FALSE(screen->activateTextFieldWithTag(99)) << "no label of that tag";
    ASSERT_TRUE(screen->activateTextFieldWithTag(43));
    sg::SGNode* frame = screen->getChildByTag(KVELayer::kTextFieldFrameTag);
    ASSERT_NE(frame, nullptr);
    EXPECT_POINT_EQ(frame->getPosition(), label->getPosition() - SGPoint(12, 12));
    // Over the label, which shows through the outline; the cursor copy under both.
    EXPECT_EQ(frame->getZOrder(), label->getZOrder() + 1);
    const SGSize labelSize = label->getContentSize();
    // The screen base pads the field 48 across.
    EXPECT_SIZE_EQ(frame->getContentSize(), SGSize(labelSize.width + 48, labelSize.height + 24));
    EXPECT_EQ(screen->getChildByTag(KVELayer::kTextFieldCursorTag)->getZOrder(), label->getZOrder() - 1);

    EXPECT_TRUE(screen->activateTextFieldWithTag(-1));
    EXPECT_FALSE(screen->isTextEntryActive());
    EXPECT_EQ(screen->getTextFieldId(), -1);
    EXPECT_EQ(screen->getCursorPosition(), -1);
    EXPECT_NE(screen->getChildByTag(KVELayer::kTextFieldFrameTag), nullptr);
    EXPECT_NE(screen->getChildByTag(KVELayer::kTextFieldCursorTag), nullptr);
    typeLetters("x");
    EXPECT_STREQ(label->getString(), "abc") << "keys no longer reach the label";
}

// The prompt's frame is centred on a label anchored at its bottom centre: it
// takes the anchor (0.5, 0) and the label's position, and keeps them while
// its size follows the label as drawn (scaled) with the padding. A label
// anchored at its middle gets the frame at the same point of it, its foot.
TEST_F(KVELayerTest, ThePromptsFrameStandsCentredOnTheLabelsFoot)
{
    const struct {
        const char* name;
        SGPoint anchor;
        float scale;
    } cases[] = {
        {"anchored at its bottom centre", SGPoint(0.5f, 0), 1.0f},
        {"anchored at its bottom centre, drawn larger", SGPoint(0.5f, 0), 1.25f},
        {"anchored at its middle, drawn larger", SGPoint(0.5f, 0.5f), 1.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGLabelBMFont* label = addField(49, "Kestrel");
        label->setAnchorPoint(c.anchor);
        label->setScale(c.scale);
        ASSERT_TRUE(screen->addActivatePrompt(49, label, "Kestrel"));
        sg::SGNode* frame = screen->getChildByTag(KVELayer::kTextFieldFrameTag);
        ASSERT_NE(frame, nullptr);
        const auto standsOnTheFoot = [&] {
            const sg::SGRect drawn = label->boundingBox();
            EXPECT_POINT_EQ(frame->getAnchorPoint(), SGPoint(0.5f, 0));
            EXPECT_POINT_EQ(frame->getPosition(), SGPoint(drawn.getMidX(), drawn.getMinY()));
            if (c.anchor.y == 0) {
                EXPECT_POINT_EQ(frame->getPosition(), label->getPosition()) << "the label's own position";
            }
            EXPECT_SIZE_EQ(frame->getContentSize(), SGSize(drawn.size.width + 48, drawn.size.height + 24));
        };
        standsOnTheFoot();
        typeLetters("jay");
        EXPECT_STREQ(label->getString(), "Kestreljay");
        standsOnTheFoot();
        screen->removeChildByTag(KVELayer::kTextFieldFrameTag, true);
        screen->removeChildByTag(KVELayer::kTextFieldCursorTag, true);
        screen->activateTextFieldWithTag(-1);
        screen->removeChild(label, true);
    }
}

TEST_F(KVELayerTest, TheWheelScrollsThePageWithinItsEnds)
{
    sg::SGNode* page = sg::SGNode::create();
    page->setContentSize(SGSize(400, 1000));
    screen->setScrollContent(page, SGSize(1280, 528));  // a view 400 high
    SGScrollViewHover* view = screen->getScrollView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(screen->getHasScrollView());
    EXPECT_POINT_EQ(view->getPosition(), SGPoint(0, 64));
    EXPECT_EQ(view->getParent(), screen);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -600) << "opens on the top of the page";

    wheelUp();
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -600) << "the top is the lowest offset";
    for (int i = 0; i < 4; ++i) {
        wheelDown();
    }
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -500);
    wheelUp();
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -525);
    for (int i = 0; i < 30; ++i) {
        wheelDown();
    }
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0) << "the bottom stops at 0";

    // A page shorter than its view stands at the view's top and stays there.
    page->setContentSize(SGSize(400, 300));
    screen->setScrollContent(page, SGSize(1280, 528));
    ASSERT_FLOAT_EQ(view->getContentOffset().y, 100) << "its top at the view's top";
    for (const bool down : {true, false, true}) {
        down ? wheelDown() : wheelUp();
        EXPECT_FLOAT_EQ(view->getContentOffset().y, 100) << (down ? "down" : "up") << ": a page that fits does not move";
    }

    screen->setHasScrollView(false);
    view->setContentOffset(SGPoint(0, 0), false);
    wheelUp();
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0) << "no scrolling without the flag";
}

TEST_F(KVELayerTest, SecondScrollContentReusesTheView)
{
    sg::SGNode* page = sg::SGNode::create();
    page->setContentSize(SGSize(400, 1000));
    screen->setScrollContent(page, SGSize(1280, 528));
    SGScrollViewHover* view = screen->getScrollView();
    page->setContentSize(SGSize(400, 700));
    screen->setScrollContent(page, SGSize(1280, 628));
    EXPECT_EQ(screen->getScrollView(), view);
    EXPECT_SIZE_EQ(view->getViewSize(), SGSize(1280, 500));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -200);
}

TEST_F(KVELayerTest, InputSwitchStopsTouchesAndKeys)
{
    sg::SGLabelBMFont* label = addField(44);
    ASSERT_TRUE(screen->activateTextFieldWithTag(44));
    screen->setInputEnabled(false);
    EXPECT_FALSE(director->getTouchDispatcher()->isDispatchEvents());
    typeLetters("a");
    EXPECT_STREQ(label->getString(), "");
    screen->setInputEnabled(true);
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    typeLetters("a");
    EXPECT_STREQ(label->getString(), "a");
}

// Typed text, and the characters keys type, reach the field of the top
// screen alone: a field under another screen that takes keys, or whose
// screen a pushed scene took off the stage, takes nothing until its screen
// is the top one again.
TEST_F(KVELayerTest, TypedTextReachesTheFieldOfTheTopScreenAlone)
{
    addField(46, "Kes");
    ASSERT_TRUE(screen->activateTextFieldWithTag(46));
    RecordingScreen* cover = RecordingScreen::create();
    ASSERT_NE(cover, nullptr);
    scene->addChild(cover, 5);
    frame();
    typeText("Lost");
    typeLetters("x");
    EXPECT_EQ(screen->getEnteredText(), "Kes") << "a covered field takes nothing";
    cover->removeFromParentAndCleanup(true);
    typeText("t");
    EXPECT_EQ(screen->getEnteredText(), "Kest");

    director->pushScene(sg::SGScene::create());
    frame();
    typeText("Gone");
    EXPECT_EQ(screen->getEnteredText(), "Kest") << "a field off the stage takes nothing";
    director->popScene();
    frame();
    ASSERT_TRUE(screen->isTextEntryActive()) << "the field stays open off the stage";
    typeText("rel");
    EXPECT_EQ(screen->getEnteredText(), "Kestrel");
}

// A box its owner keeps over the owner's field, taking keys but never typed
// text, that stands over what is under it only while it is open.
class KeptBox : public RecordingScreen {
public:
    static KeptBox* create()
    {
        auto* box = new KeptBox();
        if (!box->init()) {
            delete box;
            return nullptr;
        }
        box->autorelease();
        box->setKeyboardEnabled(true);
        box->setKeypadEnabled(true);
        return box;
    }
    bool coversTyping() const override { return open; }
    bool open = false;
};

// The field under a kept box takes what is typed while the box is shut, and
// nothing while it is open or shows a box of its own; a screen that takes
// keys over the same field stands over it whatever the kept box says.
TEST_F(KVELayerTest, AFieldTypesOnUnderAShutBoxItsScreenKeeps)
{
    const struct {
        const char* name;
        bool open;
        bool modalBox;
        bool coverOver;
        bool takes;
    } cases[] = {
        {"shut", false, false, false, true},
        {"open", true, false, false, false},
        {"shut, showing a box of its own", false, true, false, false},
        {"shut, under a screen that takes keys", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->removeAllChildrenWithCleanup(true);
        addField(46, "Kes");
        ASSERT_TRUE(screen->activateTextFieldWithTag(46));
        KeptBox* box = KeptBox::create();
        ASSERT_NE(box, nullptr);
        screen->addChild(box, 100);
        box->open = c.open;
        if (c.modalBox) {
            box->showModalBox(5, {"btn_continue", "btn_cancel", ""}, "Title", "Body", "", box);
        }
        RecordingScreen* cover = nullptr;
        if (c.coverOver) {
            cover = RecordingScreen::create();
            ASSERT_NE(cover, nullptr);
            scene->addChild(cover, 5);
        }
        frame();
        typeText("t");
        typeLetters("r");
        EXPECT_EQ(screen->getEnteredText(), c.takes ? "Kestr" : "Kes");
        EXPECT_EQ(screen->fieldTakesTyping(), c.takes);
        if (cover != nullptr) {
            cover->removeFromParentAndCleanup(true);
        }
        screen->activateTextFieldWithTag(-1);
    }
}

// A field whose screen cannot take typing now takes neither typed text nor
// the characters keys type, and Enter would not end its entry: under its own
// box, under a box its host draws over it, with its screen's input switched
// off, or while a pushed scene fades in over it. Once that is over, typing
// reaches the field again.
TEST_F(KVELayerTest, AFieldTakesNoTypingUnderABoxWithItsInputOffOrInAFade)
{
    enum class Hold { OwnBox, HostBox, InputOff, PushFade };
    const struct {
        const char* name;
        Hold hold;
    } cases[] = {
        {"its own box is open", Hold::OwnBox},
        {"its host's box is drawn over it", Hold::HostBox},
        {"its screen switched its input off", Hold::InputOff},
        {"a pushed scene fades in over it", Hold::PushFade},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGScene* stage = pushStage();
        RecordingScreen* host = RecordingScreen::create();
        RecordingScreen* field = RecordingScreen::create();
        ASSERT_NE(host, nullptr);
        ASSERT_NE(field, nullptr);
        stage->addChild(host);
        host->addChild(field, 22);
        sg::SGLabelBMFont* label = field->createBodyLabel("Kes", 46);
        label->setPosition(SGPoint(200, 300));
        field->addChild(label, 3);
        frame();
        ASSERT_TRUE(field->activateTextFieldWithTag(46));
        ASSERT_TRUE(field->fieldTakesTyping());
        switch (c.hold) {
        case Hold::OwnBox:
            field->showModalBox(5, {"btn_continue", "btn_cancel", ""}, "Title", "Body", "", field);
            break;
        case Hold::HostBox: host->showModalBox(5, {"btn_continue", "btn_cancel", ""}, "Title", "Body", "", host); break;
        case Hold::InputOff: field->setInputEnabled(false); break;
        case Hold::PushFade:
            director->pushScene(sg::SGTransitionFade::create(0.5f, sg::SGScene::create()));
            frame();
            frame();
            ASSERT_TRUE(field->isRunning()) << "the field's scene is still drawn in the fade";
            break;
        }
        typeText("qz");
        EXPECT_EQ(field->getEnteredText(), "Kes");
        EXPECT_FALSE(field->fieldTakesTyping()) << "Enter would end nothing";
        switch (c.hold) {
        case Hold::OwnBox:
        case Hold::HostBox: pressBack(); break;
        case Hold::InputOff: field->setInputEnabled(true); break;
        case Hold::PushFade:
            tick(0.6f);
            director->popScene();
            frame();
            frame();
            break;
        }
        ASSERT_TRUE(field->isTextEntryActive());
        typeText("trel");
        EXPECT_EQ(field->getEnteredText(), "Kestrel");
        director->popScene();
        frame();
    }
}

// A screen that notes in a shared log which key or back press reached it.
class LoggingScreen : public RecordingScreen {
public:
    static LoggingScreen* create(std::string name, std::vector<std::string>& log)
    {
        auto* screen = new LoggingScreen(std::move(name), log);
        if (!screen->init()) {
            delete screen;
            return nullptr;
        }
        screen->autorelease();
        screen->setKeyboardEnabled(true);
        screen->setKeypadEnabled(true);
        return screen;
    }
    void keyBackClicked() override { log.push_back(name + " back"); }
    void keyReleased(int keyCode) override
    {
        log.push_back(name + " key " + std::to_string(keyCode));
        if (keyCode == closingKey) {
            removeFromParentAndCleanup(true);
        } else if (keyCode == openingKey) {
            getParent()->addChild(LoggingScreen::create(name + "'s list", log), 30);
        }
    }
    bool answersBack() override { return takesBack; }

    bool takesBack = true;
    // A key on which the screen closes, as a list closes on the key that
    // opened it; one on which it opens a screen beside itself; one whose
    // press opens it, as a box's choice is taken as its key goes down.
    int closingKey = -1;
    int openingKey = -1;
    int pressOpeningKey = -1;

protected:
    void keyWentDown(int keyCode) override
    {
        if (keyCode == pressOpeningKey) {
            getParent()->addChild(LoggingScreen::create(name + "'s list", log), 30);
        }
    }

private:
    LoggingScreen(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}
    std::string name;
    std::vector<std::string>& log;
};

// A host with a screen over it (as the hub hosts a service): keys reach the
// one drawn on top first and Back reaches it alone, whatever order the two
// came on stage or switched their input in; a screen that lets Back through
// leaves it to the one below, and an open box takes Back before its screen
// and keeps every key but the wheel's notch, which its own screen hears,
// from both.
TEST_F(KVELayerTest, KeysReachTheTopScreenFirstAndBackReachesItAlone)
{
    enum class Step { None, HostSwitchesInput, HostedSwitchesInput, PushAndPop, HostedEnteredFirst };
    const struct {
        const char* name;
        Step step;
        bool hostedTakesBack;
        // Whose box is open: none, the hosted screen's, or the host's (drawn
        // over the hosted screen, as a sheet's box over its studio).
        const char* box;
        std::vector<std::string> expected;
    } cases[] = {
        {"as opened", Step::None, true, nullptr, {"hosted key 288", "host key 288", "hosted back"}},
        {"the host switched its input off and on", Step::HostSwitchesInput, true, nullptr,
         {"hosted key 288", "host key 288", "hosted back"}},
        {"the hosted screen switched its input off and on", Step::HostedSwitchesInput, true, nullptr,
         {"hosted key 288", "host key 288", "hosted back"}},
        {"a screen was pushed over both and popped", Step::PushAndPop, true, nullptr,
         {"hosted key 288", "host key 288", "hosted back"}},
        {"the hosted screen came on stage before its host", Step::HostedEnteredFirst, true, nullptr,
         {"hosted key 288", "host key 288", "hosted back"}},
        {"the hosted screen lets Back through", Step::PushAndPop, false, nullptr,
         {"hosted key 288", "host key 288", "host back"}},
        // Under a box only its screen hears the wheel, which scrolls what the
        // box shows, and the box takes Back alone.
        {"the hosted screen shows a box", Step::PushAndPop, true, "hosted", {"hosted key 288"}},
        {"the host shows a box over the hosted screen", Step::None, true, "host", {"host key 288"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        sg::SGScene* stage = pushStage();
        LoggingScreen* host = LoggingScreen::create("host", log);
        LoggingScreen* hosted = LoggingScreen::create("hosted", log);
        ASSERT_NE(host, nullptr);
        ASSERT_NE(hosted, nullptr);
        hosted->takesBack = c.hostedTakesBack;
        if (c.step == Step::HostedEnteredFirst) {
            // Entering, the host's children come on stage before the host.
            host->addChild(hosted, 22);
            stage->addChild(host);
        } else {
            stage->addChild(host);
            host->addChild(hosted, 22);
        }
        frame();
        switch (c.step) {
        case Step::HostSwitchesInput:
            host->setInputEnabled(false);
            host->setInputEnabled(true);
            break;
        case Step::HostedSwitchesInput:
            hosted->setInputEnabled(false);
            hosted->setInputEnabled(true);
            break;
        case Step::PushAndPop:
            director->pushScene(sg::SGScene::create());
            frame();
            director->popScene();
            frame();
            break;
        default: break;
        }
        LoggingScreen* boxOwner = c.box == nullptr ? nullptr : std::string(c.box) == "host" ? host : hosted;
        if (boxOwner != nullptr) {
            boxOwner->showModalBox(5, {"btn_continue", "btn_cancel", ""}, "Title", "Body", "", boxOwner);
        }
        ASSERT_EQ(kvkeys::keyOrder(), (std::vector<sg::SGLayer*>{hosted, host}));
        releaseKey(sg::kSGKeyWheelDown);
        pressBack();
        EXPECT_EQ(log, c.expected);
        if (boxOwner != nullptr) {
            EXPECT_EQ(boxOwner->answers, (std::vector<std::pair<int, int>>{{5, -1}})) << "the box answers Back";
            EXPECT_EQ(boxOwner->getModalTag(), 0);
            EXPECT_TRUE(hosted->isRunning()) << "the hosted screen stays";
        }
        director->popScene();
        frame();
        EXPECT_TRUE(kvkeys::backOrder().empty() || kvkeys::backOrder().front() == screen)
            << "screens off stage hear nothing";
    }
}

// A screen whose scene is let go while it still fades in (the player's next
// screen replaces the fade) never hears it leave the stage: gone, it is
// gone from the key router too, and a key or Back pressed afterwards
// reaches no freed screen.
TEST_F(KVELayerTest, AScreenDroppedInItsFadeHearsNoKeyAfterwards)
{
    std::vector<std::string> log;
    sg::SGScene* stage = pushStage();
    LoggingScreen* below = LoggingScreen::create("below", log);
    ASSERT_NE(below, nullptr);
    stage->addChild(below);
    frame();
    sg::SGScene* fadingIn = sg::SGScene::create();
    LoggingScreen* dropped = LoggingScreen::create("dropped", log);
    ASSERT_NE(dropped, nullptr);
    fadingIn->addChild(dropped);
    director->pushScene(sg::SGTransitionFade::create(0.5f, fadingIn));
    frame();
    frame();
    ASSERT_TRUE(dropped->isRunning()) << "the screen is on stage in the middle of its fade";
    director->replaceScene(sg::SGScene::create());
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    director->popScene();
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    releaseKey(288);
    pressBack();
    EXPECT_EQ(log, (std::vector<std::string>{"below key 288", "below back"})) << "the screen below hears them";
    director->popScene();
    frame();
}

// A key that closed or opened a screen was answered there: the screens under
// it do not take it again (the map would open again the list that its key
// just closed); a key that changed nothing goes on down.
TEST_F(KVELayerTest, AKeyThatClosedOrOpenedAScreenGoesNoFurther)
{
    const struct {
        const char* name;
        int key;
        std::vector<std::string> expected;
    } cases[] = {
        {"the key closes the top screen", 13, {"top key 13"}},
        {"the key opens a screen", 79, {"top key 79"}},
        {"the key changes nothing", 288, {"top key 288", "host key 288"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        sg::SGScene* stage = pushStage();
        LoggingScreen* host = LoggingScreen::create("host", log);
        LoggingScreen* top = LoggingScreen::create("top", log);
        ASSERT_NE(host, nullptr);
        ASSERT_NE(top, nullptr);
        host->openingKey = 13;
        top->closingKey = 13;
        top->openingKey = 79;
        stage->addChild(host);
        host->addChild(top, 22);
        frame();
        releaseKey(c.key);
        EXPECT_EQ(log, c.expected);
        director->popScene();
        frame();
    }
}

// A key's release reaches the screens its press reached and no other: a
// screen its press opened, or one that came on stage while it was down, did
// not see the stroke begin and does not take its end (a list that its key
// opens and closes would close again at once). A notch of the wheel comes as
// a release alone, a whole stroke, and reaches every screen.
TEST_F(KVELayerTest, AReleaseReachesOnlyTheScreensItsPressReached)
{
    enum class Between { Nothing, NewScreen, InputOffAndOn };
    const struct {
        const char* name;
        bool pressed;
        int key;
        Between between;
        std::vector<std::string> expected;
    } cases[] = {
        {"a list the key's press opened", true, kA, Between::Nothing, {"host key 65"}},
        {"a screen put on stage while the key was down", true, 66, Between::NewScreen, {"host key 66"}},
        {"the host switched its input off and on while the key was down", true, 66, Between::InputOffAndOn,
         {"host key 66"}},
        {"a notch of the wheel", false, sg::kSGKeyWheelDown, Between::NewScreen,
         {"newcomer key 288", "host key 288"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        sg::SGScene* stage = pushStage();
        LoggingScreen* host = LoggingScreen::create("host", log);
        ASSERT_NE(host, nullptr);
        host->pressOpeningKey = kA;
        stage->addChild(host);
        frame();
        if (c.pressed) {
            pressKey(c.key);
        }
        switch (c.between) {
        case Between::NewScreen: stage->addChild(LoggingScreen::create("newcomer", log), 40); break;
        case Between::InputOffAndOn:
            host->setInputEnabled(false);
            host->setInputEnabled(true);
            break;
        case Between::Nothing: break;
        }
        frame();
        releaseKey(c.key);
        EXPECT_EQ(log, c.expected);
        director->popScene();
        frame();
    }
}

}  // namespace
