/*
 * Lays out a dialogue line by line: build makes two portrait columns and the pointers, then each
 * showLine adds a page of text at middle height, seats the speaker on one side and lifts the older
 * pages. Pages sit newest first in m_pages, and the index alone decides whether stackPages fades a
 * page in, dims it or drops it. m_rightActive remembers which side spoke last, so the columns
 * slide only when the speaker changes sides. build has to run before showLine or hideSpeakers, as
 * both use its nodes unchecked.
 */
#include "story/KVStoryLineView.h"

#include <algorithm>
#include <cmath>

#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveBy.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGScaleTo.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "base/SGArray.h"
#include "base/SGHeld.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "nodes/SGNode.h"
#include "nodes/SGRGBAProtocol.h"
#include "sprites/SGSprite.h"
#include "services/KVTextFit.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVLabelFit.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

constexpr const char* kSpeechFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kHeadingFont = "fonts/font_kv2_table4_title.fnt";
constexpr const char* kThoughtFont = "fonts/font_kv2_italics4.fnt";
constexpr const char* kNameFont = "fonts/kv2_body_yellow.fnt";
// A speaker's name the name face writes past the name's one line (a long
// name the player gave) is written in this narrower one.
constexpr const char* kNarrowNameFont = "fonts/kv2_speaker_name.fnt";
// Used both to create the name labels and to test whether a name fits; the two must agree, or a
// name judged to fit could still wrap.
constexpr float kNameWidth = 300.0f;
constexpr int kCaptainCrewType = 1;
constexpr int kOfficerCrewType = 2;

// A node without the opacity protocol is skipped, and so is a null one, since dynamic_cast gives
// null for both.
void setOpacityOf(sg::SGNode* node, uint8_t opacity)
{
    if (auto* rgba = dynamic_cast<sg::SGRGBAProtocol*>(node)) {
        rgba->setOpacity(opacity);
    }
}

sg::SGSprite* frameSprite(const char* frame, SGPoint position, SGPoint anchor, double scale, bool visible)
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame);
    sprite->setPosition(position);
    sprite->setAnchorPoint(anchor);
    sprite->setScale(static_cast<float>(scale));
    sprite->setVisible(visible);
    return sprite;
}

}  // namespace

KVStoryLineView::~KVStoryLineView()
{
    if (m_pages != nullptr) {
        m_pages->release();
    }
}

// The columns, arrow and bubbles go into columnParent at once; parent is only stored here and
// later receives the pages.
void KVStoryLineView::build(CCGInterfaceBuilder& kit, sg::SGNode* parent, sg::SGNode* columnParent, int w, int h)
{
    m_parent = parent;
    m_width = w;
    m_height = h;
    m_pages = sg::SGArray::create();
    m_pages->retain();

    // Below 1296 points of width the 432-point column shrinks to a third of the window. At w =
    // 1920 the scale is 1, the column 432 and the text 1920 - 944 = 976 wide; at w = 648 they are
    // 0.5, 216 and 136.
    const int third = w / 3;
    m_scale = third < 432 ? third / 432.0 : 1.0;
    m_columnWidth = static_cast<int>(m_scale * 432);
    m_textWidth = w - (2 * m_columnWidth + 80);

    m_rightFrame = sg::SGNode::create();
    m_rightFrame->setAnchorPoint(SGPoint(1.0f, 0.5f));
    m_rightFrame->setPosition(SGPoint(static_cast<float>(w - 10), static_cast<float>(h / 2)));
    columnParent->addChild(m_rightFrame);
    m_leftFrame = sg::SGNode::create();
    m_leftFrame->setAnchorPoint(SGPoint(0.0f, 0.5f));
    m_leftFrame->setPosition(SGPoint(10.0f, static_cast<float>(h / 2)));
    columnParent->addChild(m_leftFrame);

    m_leftBoxFrame = frameSprite("ui_blockplayer_dialogbox.png", SGPoint(0, 0), SGPoint(0.0f, 0.5f), m_scale, false);
    m_leftFrame->addChild(m_leftBoxFrame, 11);
    // From here on the column width is the frame's drawn width plus 20, and names, pointers and
    // pages are placed by it. m_textWidth keeps the value worked out from the first figure, so
    // moving this line up would change it.
    m_columnWidth = static_cast<int>(m_leftBoxFrame->getContentSize().width * m_leftBoxFrame->getScale() + 20);
    m_leftBackground = frameSprite("ui_blockplayer_dialogbg.png", SGPoint(23, 0), SGPoint(0.0f, 0.5f), m_scale, false);
    m_leftFrame->addChild(m_leftBackground, 9);
    m_rightBoxFrame = frameSprite("ui_blockplayer_dialogbox.png", SGPoint(0, 0), SGPoint(1.0f, 0.5f), m_scale, false);
    m_rightFrame->addChild(m_rightBoxFrame, 11);
    m_rightBackground =
        frameSprite("ui_blockplayer_dialogbg.png", SGPoint(-23, 0), SGPoint(1.0f, 0.5f), m_scale, false);
    m_rightFrame->addChild(m_rightBackground, 9);

    const float nameY = static_cast<float>(-196.0 * m_scale);
    m_rightName = kit.createLabel("", kNameWidth, -1, kNameFont);
    m_rightName->setAnchorPoint(SGPoint(0.5f, 1.0f));
    m_rightName->setPosition(SGPoint(static_cast<float>(-5 - m_columnWidth / 2), nameY));
    m_rightFrame->addChild(m_rightName, 12);
    m_leftName = kit.createLabel("", kNameWidth, -1, kNameFont);
    m_leftName->setAnchorPoint(SGPoint(0.5f, 1.0f));
    m_leftName->setPosition(SGPoint(static_cast<float>(m_columnWidth / 2 + 5), nameY));
    m_leftFrame->addChild(m_leftName, 12);

    const SGPoint arrowAt(static_cast<float>(m_columnWidth + 10), static_cast<float>(h / 2));
    m_arrow = frameSprite("ui_blockplayer_arrow1.png", arrowAt, SGPoint(1.0f, 0.5f), m_scale, true);
    columnParent->addChild(m_arrow, 12);
    m_bubbles = frameSprite("ui_blockplayer_bubbles.png", arrowAt, SGPoint(1.0f, 0.5f), m_scale, false);
    columnParent->addChild(m_bubbles, 12);
}

int KVStoryLineView::pageCount() const { return m_pages != nullptr ? static_cast<int>(m_pages->count()) : 0; }

// The left column stays as it is. placeRight turns the right-hand parts back on, and showLine
// brings back the arrow or the bubbles with the next line.
void KVStoryLineView::hideSpeakers()
{
    m_rightFrame->setVisible(false);
    m_rightBackground->setVisible(false);
    m_rightBoxFrame->setVisible(false);
    m_rightName->setString("");
    m_arrow->setVisible(false);
    m_bubbles->setVisible(false);
}

void KVStoryLineView::showLine(CCGInterfaceBuilder& kit, const std::string& line, int font,
                               const KVStorySpeaker& speaker)
{
    std::string text = line;
    const char* fontFile = kSpeechFont;
    bool thought = false;
    if (font == 1) {
        text = "< " + line + " >";
        fontFile = kHeadingFont;
    } else if (font == 2) {
        fontFile = kThoughtFont;
        thought = true;
    }
    m_arrow->setVisible(!thought);
    m_bubbles->setVisible(thought);

    sg::SGLabelBMFont* label = kit.createLabel(text.c_str(), static_cast<float>(m_textWidth), -1, fontFile);
    label->setAnchorPoint(SGPoint(0.0f, 0.5f));
    label->setPosition(SGPoint(static_cast<float>(m_columnWidth + 30), static_cast<float>(m_height / 2)));
    // Label and background start transparent; stackPages fades them in, and without that call the
    // line would stay unseen.
    label->setOpacity(0);
    label->setTag(kTextTag);

    kit.setSpriteImage(m_arrow, speaker.captain ? "ui_blockplayer_arrow1_left.png" : "ui_blockplayer_arrow1.png", true);
    const char* backgroundFrame = speaker.captain ? "ui_blockplayer_textbg_left.png" : "ui_blockplayer_textbg.png";
    auto* background = sg::extension::SGScale9Sprite::createWithSpriteFrameName(
        backgroundFrame, sg::SGRect(20.0f, 20.0f, 237.0f, 89.0f));
    background->setAnchorPoint(SGPoint(0.0f, 0.5f));
    background->setPosition(SGPoint(static_cast<float>(m_columnWidth + 10), static_cast<float>(m_height / 2)));
    // Sized from the finished label, so the height follows the wrapped text: a label 60 high gets
    // a box of 100. The text starts 20 points inside the box and has 4 to spare on the right.
    background->setContentSize(
        SGSize(static_cast<float>(m_textWidth + 24), label->getContentSize().height + 40.0f));
    background->setOpacity(0);
    background->setTag(kBackgroundTag);

    sg::SGNode* page = sg::SGNode::create();
    page->addChild(label, 10);
    page->addChild(background, 9);
    page->setContentSize(background->getContentSize());
    const int step = static_cast<int>(page->getContentSize().height + 20.0f);
    m_pages->insertObject(page, 0);
    m_parent->addChild(page, 9);

    // Without a portrait the columns, names and pointer position stay as the last speaker left
    // them; only the text and the artwork change.
    if (speaker.portrait != nullptr) {
        if (speaker.left) {
            placeLeft(speaker.portrait, speaker.name);
        } else {
            placeRight(speaker.portrait, speaker.name);
        }
    }
    stackPages(step);
}

// Seats a speaker in the right column. The slides compare with m_rightActive, which must keep the
// side of the previous line until both tests are done; a second line from the same side moves
// nothing.
void KVStoryLineView::placeRight(sg::SGSprite* portrait, const std::string& name)
{
    const bool replaced = m_rightPortrait != nullptr;
    if (replaced) {
        m_rightPortrait->removeFromParentAndCleanup(true);
    }
    m_rightPortrait = portrait;
    portrait->setPosition(SGPoint(-12.0f, 11.0f));
    portrait->setAnchorPoint(SGPoint(1.0f, 0.5f));
    portrait->setScale(static_cast<float>(m_scale));
    m_rightFrame->addChild(portrait, 10);
    m_rightFrame->setVisible(true);
    m_rightBackground->setVisible(true);
    m_rightBoxFrame->setVisible(true);
    writeName(m_rightName, name);
    const SGPoint arrowAt(static_cast<float>(m_width - m_columnWidth - 10), static_cast<float>(m_height / 2));
    for (sg::SGSprite* pointer : {m_arrow, m_bubbles}) {
        pointer->setPosition(arrowAt);
        pointer->setAnchorPoint(SGPoint(0.0f, 0.5f));
        pointer->setFlipX(true);
    }
    // A column used for the first time already stands at its home position and must not slide. One
    // that fell silent was moved 20 points outwards, so it comes back by the same 20.
    if (!m_rightActive && replaced) {
        m_rightFrame->runAction(sg::SGSpawn::create(sg::SGScaleTo::create(0.3f, static_cast<float>(m_scale)),
                                                    sg::SGMoveBy::create(0.3f, SGPoint(-kSilentSlide, 0.0f))));
    }
    // The left speaker falls silent. placeLeft later undoes this slide with its exact opposite;
    // with unequal distances the column would drift a little at each change of side.
    if (m_leftPortrait != nullptr && !m_rightActive) {
        m_leftFrame->runAction(sg::SGSpawn::create(sg::SGScaleTo::create(0.3f, static_cast<float>(0.9 * m_scale)),
                                                   sg::SGMoveBy::create(0.3f, SGPoint(-kSilentSlide, 0.0f))));
    }
    m_rightActive = true;
}

// Mirrors placeRight: the portrait itself is flipped, and offsets and slides change sign.
// m_rightActive starts false, so a left speaker on the very first line triggers neither slide.
void KVStoryLineView::placeLeft(sg::SGSprite* portrait, const std::string& name)
{
    const bool replaced = m_leftPortrait != nullptr;
    if (replaced) {
        m_leftPortrait->removeFromParentAndCleanup(true);
    }
    m_leftPortrait = portrait;
    portrait->setPosition(SGPoint(12.0f, 11.0f));
    portrait->setAnchorPoint(SGPoint(0.0f, 0.5f));
    portrait->setScale(static_cast<float>(m_scale));
    portrait->setFlipX(true);
    m_leftFrame->addChild(portrait, 10);
    m_leftBackground->setVisible(true);
    m_leftBoxFrame->setVisible(true);
    writeName(m_leftName, name);
    const SGPoint arrowAt(static_cast<float>(m_columnWidth + 10), static_cast<float>(m_height / 2));
    for (sg::SGSprite* pointer : {m_arrow, m_bubbles}) {
        pointer->setPosition(arrowAt);
        pointer->setAnchorPoint(SGPoint(1.0f, 0.5f));
        pointer->setFlipX(false);
    }
    if (m_rightActive && replaced) {
        m_leftFrame->runAction(sg::SGSpawn::create(sg::SGScaleTo::create(0.3f, static_cast<float>(m_scale)),
                                                   sg::SGMoveBy::create(0.3f, SGPoint(kSilentSlide, 0.0f))));
    }
    if (m_rightPortrait != nullptr && m_rightActive) {
        m_rightFrame->runAction(sg::SGSpawn::create(sg::SGScaleTo::create(0.3f, static_cast<float>(0.9 * m_scale)),
                                                    sg::SGMoveBy::create(0.3f, SGPoint(kSilentSlide, 0.0f))));
    }
    m_rightActive = false;
}

// The label is taken by reference because rewriteInFace may hand back another one; the member must
// follow it, or later calls would write to the old label.
void KVStoryLineView::writeName(sg::SGLabelBMFont*& label, const std::string& name)
{
    // The portrait's box holds one line under the portrait: a name the name
    // face would wrap to a second line takes the narrower face.
    label = rewriteInFace(label, name,
                          textfit::fittingFont(name, {kNameFont, kNarrowNameFont}, kNameWidth, {kNameWidth, 1}));
}

// Loads the file without resizing it; placeRight and placeLeft apply the window scale.
sg::SGSprite* KVStoryLineView::createPortrait(const std::string& path)
{
    return sg::SGSprite::create(path.c_str());
}

void KVStoryLineView::stackPages(int step)
{
    // Opacity out of 255 by page index; entry 0 goes unread, since the newest page fades in
    // instead.
    static constexpr uint8_t kDimmed[] = {0, 156, 128, 98};
    float rise = static_cast<float>(std::max(step, 150));
    // A tall page above a short new one would still reach down over it:
    // the pages go up far enough to leave the usual gap between the two.
    if (m_pages->count() > 1) {
        const float newest = static_cast<sg::SGNode*>(m_pages->objectAtIndex(0))->getContentSize().height;
        const float previous = static_cast<sg::SGNode*>(m_pages->objectAtIndex(1))->getContentSize().height;
        // Pages start centred on the same height, so two of them clear each other by half of each
        // height plus 20. With a new page of 100 below one of 300, the minimum rise of 150 becomes
        // 220.
        rise = std::max(rise, std::ceil((newest + previous) / 2.0f + 20.0f));
    }
    // Runs backwards, so that dropping a page does not shift the ones still to be visited. The
    // older pages that stay rise by the same amount, which keeps the gaps between them.
    for (int i = static_cast<int>(m_pages->count()) - 1; i >= 0; --i) {
        auto* page = static_cast<sg::SGNode*>(m_pages->objectAtIndex(static_cast<unsigned>(i)));
        sg::SGNode* text = page->getChildByTag(kTextTag);
        sg::SGNode* background = page->getChildByTag(kBackgroundTag);
        if (i == 0) {
            for (sg::SGNode* part : {text, background}) {
                part->runAction(sg::SGSequence::create(sg::SGDelayTime::create(0.1f), sg::SGFadeIn::create(0.25f)));
            }
        } else if (i < kMaxPages) {
            page->runAction(sg::SGEaseIn::create(sg::SGMoveBy::create(0.35f, SGPoint(0.0f, rise)), 4.0f));
            setOpacityOf(text, kDimmed[i]);
            setOpacityOf(background, kDimmed[i]);
        } else {
            dropPage(i);
        }
    }
}

void KVStoryLineView::dropPage(int index)
{
    auto* page = static_cast<sg::SGNode*>(m_pages->objectAtIndex(static_cast<unsigned>(index)));
    // Held because the array gives up its reference next, while the page is still used below.
    // pageCount drops at once; the node fades for 0.1 seconds and leaves the tree at 0.15.
    const sg::SGHeld heldPage(page);
    m_pages->removeObjectAtIndex(static_cast<unsigned>(index));
    for (sg::SGNode* part : {page->getChildByTag(kTextTag), page->getChildByTag(kBackgroundTag)}) {
        part->runAction(sg::SGFadeOut::create(0.1f));
    }
    page->runAction(sg::SGSequence::create(sg::SGDelayTime::create(0.15f), sg::SGRemoveSelf::create(true)));
}

// Walks the crew in order, so the earlier member wins a tie. An officer's positive skill raises
// the bar by 3: after an officer with 2 the bar is 5, so a later member with 5 loses and one with
// 6 is picked. The bar starts at -1, so a crew of zeros still yields its first member who is not
// the captain. A null list gives null.
KVEGameCharacterModel* KVStoryLineView::bestAtSkill(sg::SGArray* crew, int skill)
{
    KVEGameCharacterModel* pick = nullptr;
    int best = -1;
    for (unsigned i = 0; crew != nullptr && i < crew->count(); ++i) {
        auto* member = dynamic_cast<KVEGameCharacterModel*>(crew->objectAtIndex(i));
        if (member == nullptr || member->getCrewTypeId() == kCaptainCrewType) {
            continue;
        }
        const int value = member->getSkill(skill);
        if (value > best) {
            pick = member;
            best = value + (member->getCrewTypeId() == kOfficerCrewType && value > 0 ? 3 : 0);
        }
    }
    return pick;
}

sg::SGMenu* KVStoryLineView::makeSkipAllMenu(sg::SGNode* parent, sg::SGMenuItemSprite* skip, int w, int h,
                                             bool captionFades)
{
    for (auto [image, frame] : {std::pair{skip->getNormalImage(), "btn_text_skipall_normal.png"},
                                std::pair{skip->getSelectedImage(), "btn_text_skipall_pressed.png"}}) {
        sg::SGSprite* text = sg::SGSprite::createWithSpriteFrameName(frame);
        text->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        text->setPosition(sg::SGPoint(148.0f, 40.0f));
        if (captionFades && image == skip->getNormalImage()) {
            text->setOpacity(0);
            text->runAction(sg::SGFadeIn::create(0.5f));
        }
        if (image != nullptr) {
            image->addChild(text);
        }
    }
    skip->setOpacity(0);
    skip->runAction(sg::SGFadeIn::create(0.5f));
    // The bar is 312 wide, so a centre 156 from the right puts it flush with the edge: w = 1280, h
    // = 720 gives (1124, 678). The menu takes the same point to sit on the bar.
    const sg::SGPoint skipAt(static_cast<float>(w - 156), static_cast<float>(h - 42));
    auto* bar = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table9_menubar.png");
    bar->setContentSize(sg::SGSize(312.0f, 58.0f));
    bar->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    bar->setPosition(skipAt);
    bar->setOpacity(0);
    bar->runAction(sg::SGFadeIn::create(0.5f));
    parent->addChild(bar, 10, kSkipAllBarTag);
    sg::SGMenu* skipMenu = sg::SGMenu::create(skip, nullptr);
    skipMenu->alignItemsHorizontallyWithPadding(0.0f);
    skipMenu->setPosition(skipAt);
    return skipMenu;
}
