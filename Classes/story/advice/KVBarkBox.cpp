/*
 * Shows short barks from crew and contacts over the screen, and plays officers' advice as a row of
 * highlight and dialogue steps. Barks wait in m_barks; showNextBark tells one and sets a timer on
 * the box that calls it again. For advice, showAdviceForResult empties the queues and lets a
 * script fill m_steps and m_linePool; openAdvice then starts stageScene, which plays one step per
 * call and ends in finishCinema when none is left. Clicks reach onAdvance, which moves on within a
 * dialogue or to the next step. init has to succeed first, since it makes the pool and the nodes.
 */
#include "db/gamedb/KVESavepoint.h"
#include "story/advice/KVBarkBox.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGRepeatForever.h"
#include "actions/SGScaleTo.h"
#include "actions/SGSequence.h"
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "nodes/SGRGBAProtocol.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/story/KVEDialog2Model.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameContactModel.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "host/KVMapOverlayDelegate.h"
#include "ui/KVOnTop.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

// Indexes into m_dim and into the array dimPanels returns. init and showHighlight walk them from 0
// to 3, so the numbers have to stay a gapless run from 0.
constexpr int kDimLeft = 0;
constexpr int kDimTop = 1;
constexpr int kDimRight = 2;
constexpr int kDimBottom = 3;
constexpr uint8_t kDimOpacity = 212;
// The crew portrait's layers.
constexpr int kPortraitFirstLayer = 100;
constexpr int kPortraitLastLayer = 104;
// The bark bubble: half its width (when its frame is missing), the margin its
// text keeps from its edge, where its remark begins (from the middle) and
// tops, and the line the portrait and the speaker's name stand on (both
// below the top of the bark band).
constexpr float kBubbleHalfWidth = 240.0f;
constexpr float kBubblePadding = 20.0f;
constexpr float kBarkTextLeft = -130.0f;
constexpr float kBarkTextTop = 149.0f;
constexpr float kBarkTextWidth = 340.0f;
constexpr float kBarkBaseline = 227.0f;
// A remark too long for the bubble's lines is drawn smaller, down to this.
constexpr float kSmallestBarkScale = 0.6f;

// Stopping the actions comes first: a fade still running would raise the opacity again after it
// was set to 0. A node without SGRGBAProtocol just loses its actions.
void hideNow(sg::SGNode* node)
{
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    if (auto* rgba = dynamic_cast<sg::SGRGBAProtocol*>(node)) {
        rgba->setOpacity(0);
    }
}

void hidePortrait(sg::SGNode* portrait)
{
    if (portrait == nullptr) {
        return;
    }
    hideNow(portrait);
    for (int tag = kPortraitFirstLayer; tag <= kPortraitLastLayer; ++tag) {
        hideNow(portrait->getChildByTag(tag));
    }
}

}  // namespace

// Builds in two stages: a failed init deletes the box and gives null. On success the box is
// autoreleased, so the caller has to retain it or add it to a parent to keep it.
KVBarkBox* KVBarkBox::create(int context, KVMapGameActivity* host)
{
    auto* box = new KVBarkBox();
    if (!box->init(context, host)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

// Gives KVHudBarkBox a way to make this box without naming the class. A null map yields a null
// node. The host is a local of the lambda, so the pointer passed to create is valid only during
// that call.
void KVBarkBox::registerMaker()
{
    KVHudBarkBox::setMaker([](int context, KVRegionMap* map) -> sg::SGNode* {
        if (map == nullptr) {
            return nullptr;
        }
        KVMapGameActivity host;
        host.borrowFrom(map, nullptr);
        return create(context, &host);
    });
}

KVBarkBox::KVBarkBox() = default;

KVBarkBox::~KVBarkBox()
{
    if (m_linePool != nullptr) {
        m_linePool->release();
    }
}

bool KVBarkBox::init(int context, KVMapGameActivity* host)
{
    if (!sg::SGLayer::init()) {
        return false;
    }
    // Before the base: its init ends by building the script and staging it.
    m_linePool = sg::SGArray::create();
    // Both the pool and the highlight layer are needed this early. m_steps is still empty when the
    // base stages the scene, so stageScene goes to finishCinema, which empties the pool through
    // clearQueues and hides the highlight layer. The retain keeps the autoreleased array beyond
    // this frame.
    m_linePool->retain();
    m_highlightLayer = sg::SGLayer::create();
    addChild(m_highlightLayer, 0);
    if (!KVCinemaBase::init(context, host)) {
        return false;
    }
    const SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    m_barkTop = static_cast<int>(win.height - 50.0f);
    m_barkWidth = static_cast<int>(win.width);
    const float mid = static_cast<float>(m_barkWidth / 2);
    const float top = static_cast<float>(m_barkTop);

    m_barkBubble = sg::SGSprite::createWithSpriteFrameName("ui_bark.png");
    if (m_barkBubble != nullptr) {
        m_barkBubble->setAnchorPoint(SGPoint(0.5f, 0.0f));
        m_barkBubble->setPosition(SGPoint(mid, top - 237.0f));
        m_barkBubble->setOpacity(0);
        addChild(m_barkBubble, 0);
    }
    // The remark starts beside the portrait; the speaker's name ends at the
    // bubble's inner edge.
    const float bubbleHalf = m_barkBubble != nullptr ? m_barkBubble->getContentSize().width / 2 : kBubbleHalfWidth;
    m_barkTextLabel = createLabel("", kBarkTextWidth, -1, "fonts/kv2_body_small_blue.fnt");
    m_barkTextLabel->setAnchorPoint(SGPoint(0.0f, 1.0f));
    m_barkTextLabel->setPosition(SGPoint(mid + kBarkTextLeft, top - kBarkTextTop));
    m_barkTextLabel->setOpacity(0);
    addChild(m_barkTextLabel, 5);
    m_barkNameLabel = createLabel("", 400, -1, "fonts/kv2_body_small_white.fnt");
    m_barkNameLabel->setAnchorPoint(SGPoint(1.0f, 0.0f));
    m_barkNameLabel->setPosition(SGPoint(mid + bubbleHalf - kBubblePadding, top - kBarkBaseline));
    m_barkNameLabel->setOpacity(0);
    addChild(m_barkNameLabel, 0);

    m_highlightFrame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_combat_selector_current.png");
    m_highlightFrame->setOpacity(0);
    m_highlightLayer->addChild(m_highlightFrame, 10);
    m_highlightTitle = createLabel("", 500, -1, "fonts/font_kv2_table4_title.fnt");
    m_highlightTitle->setOpacity(0);
    m_highlightLayer->addChild(m_highlightTitle, 10);
    m_highlightTitleBackground = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg5.png");
    m_highlightTitleBackground->setOpacity(0);
    m_highlightLayer->addChild(m_highlightTitleBackground, 9);

    const SGSize size(static_cast<float>(layerWidth), static_cast<float>(layerHeight));
    // An item as large as the layer turns a click anywhere into onAdvance while a highlight is up.
    // Menu items sit around the menu's position, so the menu stands in the middle of the layer.
    auto* catcherImage = sg::extension::SGScale9Sprite::createWithSpriteFrameName("clear.png");
    catcherImage->setContentSize(size);
    sg::SGMenuItemSprite* catcherItem = sg::SGMenuItemSprite::create(catcherImage, catcherImage, catcherImage, this,
                                                                     menu_selector(KVBarkBox::onAdvance));
    sg::SGMenu* catcher = sg::SGMenu::create(catcherItem, nullptr);
    catcher->setPosition(SGPoint(static_cast<float>(layerWidth / 2), static_cast<float>(layerHeight / 2)));
    catcher->setTouchPriority(kCatcherPriority);
    m_highlightLayer->addChild(catcher, 1, kHighlightCatcherTag);

    for (int side = 0; side < 4; ++side) {
        auto* dim = sg::extension::SGScale9Sprite::createWithSpriteFrameName("block2.png");
        dim->setContentSize(size);
        dim->setOpacity(kDimOpacity);
        // The anchors have to match dimPanels: the left and right panels are placed by their lower
        // right corner, the top and bottom ones by their lower left.
        dim->setAnchorPoint(side == kDimLeft || side == kDimRight ? SGPoint(1.0f, 0.0f) : SGPoint(0.0f, 0.0f));
        m_highlightLayer->addChild(dim, 0);
        m_dim[side] = dim;
    }
    m_highlightLayer->setVisible(false);
    return true;
}

void KVBarkBox::buildScript()
{
    auto* shade = sg::extension::SGScale9Sprite::createWithSpriteFrameName("block2.png");
    shade->setContentSize(SGSize(static_cast<float>(layerWidth), static_cast<float>(layerHeight)));
    shade->setAnchorPoint(SGPoint(0.0f, 0.0f));
    shade->setOpacity(kDimOpacity);
    getStageLayer()->addChild(shade, -1);
    getStageLayer()->setVisible(false);
    setStageIndex(10);
}

// ---- Barks ----

void KVBarkBox::addCrewBark(KVEGameCharacterModel* member, const std::string& text, bool interrupt)
{
    // Nobody to say it: nothing is shown.
    if (member == nullptr) {
        return;
    }
    // The bark keeps the member's id and not the pointer, because it may wait behind others.
    // showNextBark looks the id up on the ship when its turn comes.
    Bark bark;
    bark.kind = 1;
    bark.id = member->getGameCharacterId();
    bark.text = text;
    queueBark(std::move(bark), interrupt);
}

void KVBarkBox::addContactBark(KVEGameContactModel* contact, const std::string& text, bool interrupt)
{
    if (contact == nullptr) {
        return;
    }
    Bark bark;
    // Unlike a crew bark, this one takes the name and the portrait path now, so the contact isn't
    // needed again later. Face id 7 gives "dialogs/contact_7.jpg".
    bark.kind = 2;
    bark.id = contact->getId();
    bark.name = contact->getDisplayName();
    char path[64];
    std::snprintf(path, sizeof path, "dialogs/contact_%d.jpg", contact->getFaceId());
    bark.portraitPath = path;
    bark.text = text;
    queueBark(std::move(bark), interrupt);
}

void KVBarkBox::showBark(const std::string& text, KVEGameCharacterModel* speaker, int)
{
    addCrewBark(speaker, text, false);
}

// An empty text is dropped before interrupt is looked at, so it can't cut off the bark on screen.
// When a bark is showing, a new one without interrupt just waits: the running timer will call
// showNextBark.
void KVBarkBox::queueBark(Bark bark, bool interrupt)
{
    if (bark.text.empty()) {
        return;
    }
    if (interrupt) {
        // Cancels the pending showNextBark timer as well. Left running, it would fire during the
        // new bark and end its turn early.
        stopAllActions();
        m_barkShowing = false;
        m_barks.clear();
        clearShownBark();
    }
    m_barks.push_back(std::move(bark));
    if (!m_barkShowing) {
        showNextBark();
    }
}

void KVBarkBox::clearShownBark()
{
    hidePortrait(m_crewPortrait);
    hidePortrait(m_contactPortrait);
    hideNow(m_barkBubble);
    hideNow(m_barkNameLabel);
    hideNow(m_barkTextLabel);
}

// The node is back at opacity 0 after two fades and one hold. The turn set in showNextBark has to
// last at least that long, or the next bark restarts the fade half way.
void KVBarkBox::fadeBarkNode(sg::SGNode* node)
{
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    node->runAction(sg::SGSequence::createWithVariableList({sg::SGFadeIn::create(kBarkFade),
                                                            sg::SGDelayTime::create(kBarkHold),
                                                            sg::SGFadeOut::create(kBarkFade)}));
}

void KVBarkBox::showNextBark()
{
    if (m_barks.empty()) {
        m_barkShowing = false;
        return;
    }
    // The bark told leaves the queue with the last one queued taking its
    // place: while more than two wait, the later ones follow newest first.
    Bark bark = std::move(m_barks.front());
    // Say A is showing and B, C and D wait. B is told next and D takes its place, so the order is
    // B, D, C. With one bark left, front and back are the same and the move is skipped.
    if (m_barks.size() > 1) {
        m_barks.front() = std::move(m_barks.back());
    }
    m_barks.pop_back();
    m_barkShowing = true;
    const float mid = static_cast<float>(m_barkWidth / 2);
    const float top = static_cast<float>(m_barkTop);
    float turn = kCrewBarkTurn;
    if (bark.kind == 1) {
        KVMapShipSprite* ship = shipFigure();
        KVEGameCharacterModel* member = ship != nullptr ? ship->getCrewMember(bark.id) : nullptr;
        // A member who has left the ship since is skipped, in the usual time.
        if (member != nullptr) {
            if (m_crewPortrait != nullptr) {
                member->buildPortrait(2, m_crewPortrait);
            } else if ((m_crewPortrait = member->buildPortrait(2, nullptr)) != nullptr) {
                m_crewPortrait->setAnchorPoint(SGPoint(0.5f, 0.0f));
                m_crewPortrait->setPosition(SGPoint(mid - 180.0f, top - kBarkBaseline));
                m_crewPortrait->setScale(0.3f);
                addChild(m_crewPortrait, 0);
            }
            hidePortrait(m_crewPortrait);
            // The name has to be set before showBarkText, which measures this label to find the
            // room left for the remark.
            m_barkNameLabel->setString(member->getDisplayName().c_str());
            showBarkText(bark.text);
            m_shownBarkText = bark.text;
            fadeBarkNode(m_barkBubble);
            fadeBarkNode(m_crewPortrait);
            for (int tag = kPortraitFirstLayer; tag <= kPortraitLastLayer && m_crewPortrait != nullptr; ++tag) {
                fadeBarkNode(m_crewPortrait->getChildByTag(tag));
            }
            fadeBarkNode(m_barkNameLabel);
            fadeBarkNode(m_barkTextLabel);
        }
    } else {
        turn = kContactBarkTurn;
        sg::SGSprite* face = sg::SGSprite::create(bark.portraitPath.c_str());
        if (face != nullptr && m_contactPortrait != nullptr) {
            m_contactPortrait->setTexture(face->getTexture());
            m_contactPortrait->setTextureRect(face->getTextureRect());
        } else if (face != nullptr) {
            m_contactPortrait = face;
            m_contactPortrait->setAnchorPoint(SGPoint(0.5f, 0.0f));
            m_contactPortrait->setPosition(SGPoint(mid - 190.0f, top - kBarkBaseline));
            m_contactPortrait->setScale(0.25f);
            m_contactPortrait->setFlipX(true);
            m_contactPortrait->setOpacity(0);
            addChild(m_contactPortrait, 0);
        }
        m_barkNameLabel->setString(bark.name.c_str());
        showBarkText(bark.text);
        m_shownBarkText = bark.text;
        fadeBarkNode(m_barkBubble);
        // Without its image the portrait is left out this time.
        if (face != nullptr) {
            fadeBarkNode(m_contactPortrait);
        }
        fadeBarkNode(m_barkNameLabel);
        fadeBarkNode(m_barkTextLabel);
    }
    // The timer runs on the box itself, apart from the fades on the nodes, so stopAllActions on
    // the box is enough to halt the queue. It also runs for a skipped member, which keeps the
    // chain going.
    runAction(sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(turn),
                                                   sg::SGCallFunc::create(this, callfunc_selector(KVBarkBox::showNextBark))));
}

void KVBarkBox::showBarkText(const std::string& text)
{
    // The remark wraps inside the bubble; lines that would reach down to the
    // speaker's name are drawn smaller (and so wrap wider) until they clear it.
    const float room = kBarkBaseline - kBarkTextTop - m_barkNameLabel->getContentSize().height;
    float scale = 1.0f;
    m_barkTextLabel->setScale(scale);
    m_barkTextLabel->setString(text.c_str());
    while (m_barkTextLabel->getContentSize().height * scale > room && scale > kSmallestBarkScale) {
        scale = std::max(kSmallestBarkScale, scale - 0.05f);
        m_barkTextLabel->setScale(scale);
    }
}

std::string KVBarkBox::shownBarkText() const { return m_shownBarkText; }

void KVBarkBox::hideBark()
{
    stopAllActions();
    m_barkShowing = false;
    setInputReady(false);
    m_barks.clear();
    clearShownBark();
}

// ---- Advice: the machine ----

void KVBarkBox::stageScene()
{
    if (m_steps.empty()) {
        finishCinema();
        return;
    }
    Step step = m_steps.front();
    m_steps.pop_front();
    if (step.kind == kDialogueStep) {
        const unsigned take = std::min(static_cast<unsigned>(std::max(step.lineCount, 0)), m_linePool->count());
        sg::SGArray* lines = getLineQueue();
        for (unsigned i = 0; i < take; ++i) {
            lines->insertObject(m_linePool->objectAtIndex(i), i);
        }
        // Done in a second pass, so the indexes used above don't shift and the line queue already
        // holds the lines when the pool lets go of them.
        for (unsigned i = 0; i < take; ++i) {
            m_linePool->removeObjectAtIndex(0);
        }
        getStageLayer()->setVisible(true);
        m_highlightLayer->setVisible(false);
        setInputReady(true);
        showNextLine();
        return;
    }
    getStageLayer()->setVisible(false);
    m_highlightLayer->setVisible(true);
    setInputReady(false);
    showHighlight(rectOf(step.x, step.y, step.width, step.height), step.text);
}

sg::SGRect KVBarkBox::rectOf(int x, int y, int width, int height)
{
    return sg::SGRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                      static_cast<float>(height));
}

void KVBarkBox::showHighlight(sg::SGRect rect, const std::string& text)
{
    m_highlightLayer->setVisible(true);
    getStageLayer()->setVisible(false);
    sg::SGArray* history = getTextHistory();
    for (unsigned i = 0; history != nullptr && i < history->count(); ++i) {
        static_cast<sg::SGNode*>(history->objectAtIndex(i))->removeFromParentAndCleanup(true);
    }
    if (history != nullptr) {
        history->removeAllObjects();
    }
    const std::array<sg::SGRect, 4> panels = dimPanels(rect, layerWidth, layerHeight);
    for (int side = 0; side < 4; ++side) {
        m_dim[side]->setPosition(panels[side].origin);
        m_dim[side]->setContentSize(panels[side].size);
    }
    const float x = rect.origin.x;
    const float y = rect.origin.y;
    const float w = rect.size.width;
    const float h = rect.size.height;

    m_highlightFrame->setAnchorPoint(SGPoint(0.5f, 0.5f));
    m_highlightFrame->setPosition(SGPoint(x + w / 2, y + h / 2));
    m_highlightFrame->setContentSize(SGSize(w, h));
    m_highlightFrame->setOpacity(255);
    m_highlightFrame->stopAllActions();
    // The last highlight may have been stopped in the middle of its pulse, so the scale is put
    // back to 1 before the loop of 2.8 seconds starts.
    m_highlightFrame->setScale(1.0f);
    m_highlightFrame->runAction(sg::SGRepeatForever::create(sg::SGSequence::createWithVariableList(
        {sg::SGScaleTo::create(1.0f, 1.1f), sg::SGDelayTime::create(1.0f), sg::SGScaleTo::create(0.8f, 1.0f)})));

    m_highlightTitle->setString(text.c_str());
    m_highlightTitle->setAnchorPoint(SGPoint(0.5f, 0.5f));
    m_highlightTitle->setOpacity(0);
    // Measured after setString, because the caption's own size decides its place and the size of
    // the background, which reaches 20 units further at either side and 10 above and below.
    const SGSize titleSize = m_highlightTitle->getContentSize();
    const SGPoint at = captionPosition(rect, layerWidth, layerHeight, titleSize);
    const float titleX = at.x;
    const float titleY = at.y;
    m_highlightTitle->setPosition(SGPoint(titleX, titleY));
    m_highlightTitle->stopAllActions();
    m_highlightTitle->runAction(sg::SGFadeIn::create(0.55f));

    m_highlightTitleBackground->setAnchorPoint(SGPoint(0.5f, 0.5f));
    m_highlightTitleBackground->setOpacity(0);
    m_highlightTitleBackground->setPosition(SGPoint(titleX, titleY));
    m_highlightTitleBackground->setContentSize(SGSize(titleSize.width + 40.0f, titleSize.height + 20.0f));
    m_highlightTitleBackground->stopAllActions();
    m_highlightTitleBackground->runAction(sg::SGFadeIn::create(0.33f));
}

// The hole stays open between four panels that don't overlap. For a box at (100, 50) of 200 by 80
// on a 1280 by 720 layer, left covers x 0 to 100, right 300 to 1280, top y 130 to 720 and bottom y
// 0 to 50. Left and right give their right edge as origin to suit the anchors set in init.
std::array<sg::SGRect, 4> KVBarkBox::dimPanels(sg::SGRect rect, int w, int h)
{
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    const float x = rect.origin.x;
    const float y = rect.origin.y;
    const float rw = rect.size.width;
    const float rh = rect.size.height;
    std::array<sg::SGRect, 4> panels;
    panels[kDimLeft] = sg::SGRect(x, 0.0f, x, H);
    panels[kDimTop] = sg::SGRect(x, y + rh, rw, H - (y + rh));
    panels[kDimRight] = sg::SGRect(W, 0.0f, W - (x + rw), H);
    panels[kDimBottom] = sg::SGRect(x, 0.0f, rw, y);
    return panels;
}

SGPoint KVBarkBox::captionPosition(sg::SGRect rect, int w, int h, SGSize caption)
{
    const float y = rect.origin.y;
    const float top = y + rect.size.height;
    const int centre = static_cast<int>(rect.origin.x + rect.size.width / 2);
    // Keeps the caption's centre 260 from either side, since its label is made 500 wide: a box at
    // x 0 and 135 wide has its centre at 67 and gets 260.
    const float x = static_cast<float>(std::min(std::max(centre, 260), w - 260));
    // The caption goes above a box that starts in the lower half and ends below 0.8 of the height,
    // otherwise below it. At a height of 720, a box from 0 to 100 gets it above; one from 320 to
    // 631 starts low but ends past 576 and gets it below.
    const bool above = y < static_cast<float>(h / 2) && top < 0.8f * static_cast<float>(h);
    return SGPoint(x, above ? top + 20.0f + caption.height / 2 : y - 20.0f - caption.height / 2);
}

void KVBarkBox::onAdvance(sg::SGObject*)
{
    if (isInputReady()) {
        showNextLine();
    } else if (m_boxOpen) {
        stageScene();
    }
}

void KVBarkBox::onSkipAll(sg::SGObject*)
{
    if (isInputReady()) {
        finishCinema();
    }
}

// Closes the box during a highlight too, where onSkipAll does nothing. openAdvice also uses it as
// the close callback.
void KVBarkBox::keyBackClicked()
{
    if (m_boxOpen) {
        finishCinema();
    }
}

void KVBarkBox::keyReleased(int keyCode)
{
    // The box's own actions are the bark timers: paging must not stop them.
    if (keyCode == kSpaceKey && isInputReady()) {
        showNextLine();
    }
}

// The two flags at the top are read before the state is reset. wasOpen keeps the call during init,
// and a second close, from reaching the delegate. The delegate is told last, when the queues are
// empty and the layers hidden, so advice it might open from there isn't wiped.
void KVBarkBox::finishCinema()
{
    const bool tell = m_overlayDelegate != nullptr &&
                      (getStageIndex() >= getStageCount() || m_adviceContext == kRegionMap ||
                       m_adviceContext == kGalacticMap);
    const bool wasOpen = m_boxOpen;
    m_boxOpen = false;
    kvtop::leave(this);
    setInputReady(false);
    clearQueues();
    getStageLayer()->setVisible(false);
    m_highlightLayer->setVisible(false);
    if (tell && wasOpen) {
        m_overlayDelegate->overlayDidClose();
    }
}

// ---- Advice: builders and entry point ----

void KVBarkBox::clearQueues()
{
    getLineQueue()->removeAllObjects();
    m_linePool->removeAllObjects();
    m_steps.clear();
}

int KVBarkBox::pooledLineCount() const { return static_cast<int>(m_linePool->count()); }

void KVBarkBox::addDialogLine(int speakerKind, const std::string& text)
{
    KVEDialog2Model* line = KVEDialog2Model::create();
    line->setUseCrewFace(speakerKind);
    line->setDiagText(text);
    m_linePool->addObject(line);
}

void KVBarkBox::addDialogueStep(int lineCount)
{
    Step step;
    step.kind = kDialogueStep;
    step.lineCount = lineCount;
    m_steps.push_back(step);
}

void KVBarkBox::addHighlightStep(sg::SGRect rect, const std::string& text)
{
    Step step;
    step.kind = kHighlightStep;
    step.text = text;
    step.x = static_cast<int>(rect.origin.x);
    step.y = static_cast<int>(rect.origin.y);
    step.width = static_cast<int>(rect.size.width);
    step.height = static_cast<int>(rect.size.height);
    m_steps.push_back(step);
}

// More than a question: a true result also goes with a write of the GameState row, so call it
// after other conditions have passed and tell the topic when it succeeds. The box remembers the
// numbers it was asked about, so a second call returns false without reading the database. Without
// a database no topic is granted, and the scripts that claim one add nothing.
bool KVBarkBox::claimAdviceTopic(int topic)
{
    if (m_claimedTopics.count(topic) != 0) {
        return false;
    }
    m_claimedTopics[topic] = 1;
    CCGGameDb* db = getGameDb();
    if (db == nullptr) {
        return false;
    }
    KVEGameStateModel* state = db->readGameState(topic);
    if (state != nullptr && state->getId() != -1) {
        return false;
    }
    gamedb::runUnderSavepoint(*db->getDb(), "advice_topic", [db, topic] { db->insertGameState(topic, 1); });
    return true;
}

void KVBarkBox::showAdvice(int context) { showAdviceForResult(context); }

void KVBarkBox::showDesertionAdvice(int deserted)
{
    m_deserted = deserted;
    showAdvice(kDesertion);
}

// Clears, builds by context, then opens. An empty script falls through to addMoneyAdvice and then
// to addFallbackAdvice, so there is a step to open with. A context without a case, such as kZone,
// starts at the money advice. The result is a tab for ship combat and 0 for the rest.
int KVBarkBox::showAdviceForResult(int context)
{
    m_adviceContext = context;
    clearQueues();
    switch (context) {
        case kRegionMap: addRegionMapAdvice(); break;
        case kGalacticMap: addGalacticMapAdvice(); break;
        case kOrbit: addOrbitAdvice(); break;
        case kDesertion: addDesertionAdvice(m_deserted); break;
        case kShipCombat:
            // The combat screen opens the box itself, once it has brought
            // the explained tab to the front.
            return addShipCombatAdvice();
        case kExplorationDraw:
        case kSpyingDraw:
        case kBlockadeDraw:
        case kPatrolDraw:
        case kBlackMarketDraw: addCardDrawAdvice(); break;
        case kCrewCombat:
            clearAdvice();
            openAdvice();
            return 0;
        default: break;
    }
    if (m_steps.empty()) {
        addMoneyAdvice();
    }
    if (m_steps.empty()) {
        addFallbackAdvice();
    }
    openAdvice();
    return 0;
}

// The order matters: barks off, script built, tab brought forward, box opened over it. The
// callback also gets 0 when no tab is meant. If the script is empty, openAdvice returns false and
// finishCinema closes a box still open.
int KVBarkBox::showCombatAdvice(const std::function<void(int)>& selectTab)
{
    hideBark();
    const int tab = showAdviceForResult(kShipCombat);
    if (selectTab) {
        selectTab(tab);
    }
    if (!openAdvice()) {
        finishCinema();
    }
    return tab;
}

sg::SGRect KVBarkBox::stepRectAt(int i) const
{
    // at() throws for an index out of range, a negative one included. The index counts the steps
    // still waiting, since stageScene removes those it plays.
    const Step& step = m_steps.at(static_cast<size_t>(i));
    return sg::SGRect(static_cast<float>(step.x), static_cast<float>(step.y), static_cast<float>(step.width),
                      static_cast<float>(step.height));
}

bool KVBarkBox::openAdvice()
{
    if (m_steps.empty()) {
        return false;
    }
    m_boxOpen = true;
    // Open, the advice stands over its screen: nothing beneath takes a touch
    // or a key, and the screen plays nothing on until it closes.
    kvtop::Standing standing;
    standing.kind = kvtop::Kind::Screen;
    standing.stands = [this] { return m_boxOpen; };
    standing.close = [this] { keyBackClicked(); };
    kvtop::stand(this, std::move(standing));
    setStageIndex(0);
    stageScene();
    return true;
}

KVMapShipSprite* KVBarkBox::shipFigure()
{
    KVRegionMap* map = getRegionMap();
    return map != nullptr ? map->getShipFigure() : nullptr;
}

// Claims no topic, so it can be used again and again. The dialogue step counts 1 or 2 lines to
// match what was added.
void KVBarkBox::addFallbackAdvice()
{
    addDialogLine(1, "Check back with your Officers as the situation changes. The Consult button provides "
                     "assistance on most screens.");
    KVMapShipSprite* ship = shipFigure();
    KVEGameCharacterModel* member = ship != nullptr ? ship->rollRandomCrewMember() : nullptr;
    KVRegionMap* map = getRegionMap();
    // Without a crew member to say it, the captain's line stands alone.
    if (member == nullptr || map == nullptr) {
        addDialogueStep(1);
        return;
    }
    addDialogLine(2, member->getQuadrantTalkLine(map->getQuadrantRumor()));
    addDialogueStep(2);
}
