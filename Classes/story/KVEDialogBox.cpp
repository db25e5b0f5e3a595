/*
 * Plays a list of dialogue lines one click at a time over the whole window and tells its delegate
 * when the list is used up. The list itself is the state: lines that do not suit the crew are
 * filtered out first, then each line is taken off the front as it is shown, and an empty list
 * means the end. Advancing and skipping both lead to showNextLine, which either draws a line with
 * the speaker chosen by speakerOf or closes the box. Clicks count only after a short delay and
 * until the box has finished.
 */
#include "story/KVEDialogBox.h"

#include <cstdio>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGSequence.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/Contacts.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/story/KVEDialog2Model.h"
#include "models/world/KVEGameContactModel.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "story/KVStoryLineView.h"
#include "ui/KVEStoryBoxDelegates.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

constexpr int kNegotiateSkill = 15;

// Two ints of at most 11 characters, the slash and the terminator need 24 bytes, so the buffer
// cannot cut the text.
std::string counterText(int line, int total)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", line, total);
    return text;
}

std::string contactPortrait(int faceId)
{
    char path[64];
    std::snprintf(path, sizeof path, "dialogs/contact_%d.jpg", faceId);
    return path;
}

// Retains the new value before releasing the old one, so storing the object already held cannot
// destroy it in between. Passing null just lets go of the held one, as the destructor does.
void retainInto(KVEGameCharacterModel*& field, KVEGameCharacterModel* value)
{
    if (value != nullptr) {
        value->retain();
    }
    if (field != nullptr) {
        field->release();
    }
    field = value;
}

}  // namespace

// Null when the node cannot be initialised or when no line survives the filter. In the second case
// the delegate has already received dialogBoxFinished from inside this call, before the caller has
// any pointer to the box.
KVEDialogBox* KVEDialogBox::create(sg::SGArray* lines, KVEDialogBoxDelegate* delegate, KVRegionMap* host,
                                   const std::string& defaultPortraitPath, const std::string& defaultSpeakerName)
{
    auto* box = new KVEDialogBox();
    if (!box->initWithLines(lines, delegate, host, defaultPortraitPath, defaultSpeakerName)) {
        // Its timed actions hold it too: they go first, then the box.
        box->stopAllActions();
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

KVEDialogBox::KVEDialogBox() : m_view(std::make_unique<KVStoryLineView>()) {}

KVEDialogBox::~KVEDialogBox()
{
    // Still null when SGNode::init failed, as the list is set after it.
    if (m_lines != nullptr) {
        m_lines->release();
    }
    retainInto(m_chosenDoctor, nullptr);
    retainInto(m_chosenNegotiator, nullptr);
}

bool KVEDialogBox::initWithLines(sg::SGArray* lines, KVEDialogBoxDelegate* delegate, KVRegionMap* host,
                                 const std::string& defaultPortraitPath, const std::string& defaultSpeakerName)
{
    if (!sg::SGNode::init()) {
        return false;
    }
    m_delegate = delegate;
    m_host = host;
    m_defaultPortraitPath = defaultPortraitPath;
    m_defaultSpeakerName = defaultSpeakerName;
    // The caller's array is shared, not copied: filtering and showing lines removes them from it
    // for every holder. A null list becomes an empty one, which finishes at once.
    m_lines = lines != nullptr ? lines : sg::SGArray::create();
    m_lines->retain();
    // Needs m_host for the crew, and must run before the counter is made so that its total covers
    // only the lines that will be shown.
    filterLines();

    const SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    const int w = static_cast<int>(win.width);
    const int h = static_cast<int>(win.height);
    setContentSize(win);

    if (sg::SGSprite* grid = createTiledSprite(win.width, win.height, "tiles/scene_bg_grid.png")) {
        grid->setAnchorPoint(SGPoint(0.0f, 0.0f));
        grid->setPosition(SGPoint(0.0f, 0.0f));
        addChild(grid, -1);
    }
    addMenuBorders(win, this);
    m_view->build(*this, this, this, w, h);

    sg::SGLabelBMFont* hint = createLabel("<Click to advance>", win.width, -1, "fonts/kv2_body_small_blue.fnt");
    hint->setAnchorPoint(SGPoint(0.5f, 0.5f));
    hint->setPosition(SGPoint(static_cast<float>(w / 2), 42.0f));
    addChild(hint, 10);

    m_lineNumber = 1;
    m_counterLabel = createLabel(counterText(1, static_cast<int>(m_lines->count())).c_str(), win.width, -1,
                                 "fonts/font_kv2_modal_title.fnt");
    m_counterLabel->setAnchorPoint(SGPoint(0.5f, 0.5f));
    m_counterLabel->setPosition(SGPoint(static_cast<float>(w / 2), 72.0f));
    addChild(m_counterLabel, 10);

    // An item as large as the window, so that a click anywhere on the box advances it; the skip
    // button has a menu and touch priority of its own.
    auto* clear = sg::extension::SGScale9Sprite::createWithSpriteFrameName("clear.png");
    clear->setContentSize(win);
    sg::SGMenuItemSprite* catcherItem =
        sg::SGMenuItemSprite::create(clear, clear, clear, this, menu_selector(KVEDialogBox::onAdvance));
    sg::SGMenu* catcher = sg::SGMenu::create(catcherItem, nullptr);
    catcher->setPosition(SGPoint(static_cast<float>(w / 2), static_cast<float>(h / 2)));
    catcher->setTouchPriority(kCatcherPriority);
    addChild(catcher, 1, kCatcherTag);

    sg::SGMenuItemSprite* skip = createButton("btn_minigameblue2", this, menu_selector(KVEDialogBox::onSkipAll));
    sg::SGMenu* skipMenu = KVStoryLineView::makeSkipAllMenu(this, skip, w, h, false);
    skipMenu->setTouchPriority(kSkipAllPriority);
    addChild(skipMenu, 11, kSkipAllTag);

    // The first line is already on show while this delay runs; until setReady is called, advance
    // and onSkipAll do nothing.
    runAction(sg::SGSequence::create(sg::SGDelayTime::create(kReadyDelay),
                                     sg::SGCallFunc::create(this, callfunc_selector(KVEDialogBox::setReady))));
    // Comes last because it draws into the view built above. Its false, for a list with nothing
    // left, is what makes create return null.
    return showNextLine();
}

// The crew in the dictionary's own element order; an empty array, not null, when there is no host,
// ship or crew.
sg::SGArray* KVEDialogBox::crewInOrder()
{
    sg::SGArray* crew = sg::SGArray::create();
    KVMapShipSprite* ship = m_host != nullptr ? m_host->getShipFigure() : nullptr;
    sg::SGDictionary* members = ship != nullptr ? ship->getCrewMembers() : nullptr;
    for (sg::SGDictElement* e = members != nullptr ? members->firstElement() : nullptr; e != nullptr; e = e->next()) {
        crew->addObject(e->getObject());
    }
    return crew;
}

// Keeps a line by who is aboard. A flag of 12 keeps it only if the member with story id 12 is
// aboard, -12 only if that member is not, and 0 always. Without a ship nobody counts as aboard, so
// positive flags drop their lines and negative ones stay.
void KVEDialogBox::filterLines()
{
    KVMapShipSprite* ship = m_host != nullptr ? m_host->getShipFigure() : nullptr;
    // Runs from the back, so a removal does not shift the entries still to be checked.
    for (int i = static_cast<int>(m_lines->count()) - 1; i >= 0; --i) {
        auto* line = dynamic_cast<KVEDialog2Model*>(m_lines->objectAtIndex(static_cast<unsigned>(i)));
        // Dropping entries of other types here is what allows showNextLine to use an unchecked
        // static_cast.
        if (line == nullptr) {
            m_lines->removeObjectAtIndex(static_cast<unsigned>(i));
            continue;
        }
        const int v = line->getCharRequiredFlag();
        if (v == 0) {
            continue;
        }
        const bool aboard = ship != nullptr && ship->getCrewMemberByStoryId(v > 0 ? v : -v) != nullptr;
        if ((v < 0 && aboard) || (v > 0 && !aboard)) {
            m_lines->removeObjectAtIndex(static_cast<unsigned>(i));
        }
    }
}

// The first matching source wins: default face, contact, crew role, named character, then the
// line's own title and picture. A source that matches but finds nobody does not fall through to
// the next; the line is then shown without name or portrait.
KVStorySpeaker KVEDialogBox::speakerOf(KVEDialog2Model* line)
{
    KVStorySpeaker speaker;
    KVMapShipSprite* ship = m_host != nullptr ? m_host->getShipFigure() : nullptr;
    auto crewMember = [&](KVEGameCharacterModel* member, int mode, bool left) {
        // A speaker not aboard: no name and no portrait.
        if (member != nullptr) {
            speaker.name = member->getDisplayName();
            speaker.portrait = member->buildPortrait(mode, nullptr);
        }
        speaker.left = left;
    };
    // A line that asks for the default face while no default portrait was given goes on to the
    // tests below.
    if (line->getUseDefaultFace() != 0 && !m_defaultPortraitPath.empty()) {
        speaker.name = m_defaultSpeakerName;
        speaker.portrait = KVStoryLineView::createPortrait(m_defaultPortraitPath);
    } else if (line->getUseContactFace() > 0) {
        CCGGameDb* db = m_host != nullptr ? m_host->getGameDb() : nullptr;
        KVEGameContactModel* contact =
            db != nullptr ? gamedb::readGameContactByStoryId(*db, line->getUseContactFace()) : nullptr;
        if (contact != nullptr && contact->getId() != -1) {
            speaker.name = contact->getDisplayName();
            speaker.portrait = KVStoryLineView::createPortrait(contactPortrait(contact->getFaceId()));
        }
    } else if (line->getUseCrewFace() == 1) {
        crewMember(ship != nullptr ? ship->getCaptain() : nullptr, 0, true);
        speaker.captain = true;
    } else if (line->getUseCrewFace() == 2) {
        // Rolled again for every such line, so two in a row may show different members.
        crewMember(ship != nullptr ? ship->rollRandomCrewMember() : nullptr, 1, false);
    } else if (line->getUseCrewFace() == 3) {
        // Picked once and kept, so the same member speaks all doctor lines of this box; retained
        // in case the crew lets the member go meanwhile. If nobody was found, the next such line
        // searches again. The negotiator below is handled alike.
        if (m_chosenDoctor == nullptr) {
            retainInto(m_chosenDoctor, KVStoryLineView::bestAtSkill(crewInOrder(), KVStoryLineView::kDoctorSkill));
        }
        crewMember(m_chosenDoctor, 1, false);
    } else if (line->getUseCrewFace() == 4) {
        if (m_chosenNegotiator == nullptr) {
            retainInto(m_chosenNegotiator, KVStoryLineView::bestAtSkill(crewInOrder(), kNegotiateSkill));
        }
        crewMember(m_chosenNegotiator, 1, false);
    } else if (line->getUseCharacterFace() > 0) {
        crewMember(ship != nullptr ? ship->getCrewMemberByStoryId(line->getUseCharacterFace()) : nullptr, 1, false);
    } else {
        speaker.name = line->getPngTitle();
        if (!line->getPngPath().empty()) {
            speaker.portrait = KVStoryLineView::createPortrait(line->getPngPath());
        }
    }
    return speaker;
}

void KVEDialogBox::setReady() { m_ready = true; }

void KVEDialogBox::onAdvance(sg::SGObject*) { advance(); }

void KVEDialogBox::advance()
{
    if (!m_ready || m_finished) {
        return;
    }
    ++m_lineNumber;
    // Shown lines have left the list, so the total is rebuilt from the rest. With five lines, the
    // first advance finds four left and gives 4 + 2 - 1 = 5, hence "2/5".
    m_counterLabel->setString(
        counterText(m_lineNumber, static_cast<int>(m_lines->count()) + m_lineNumber - 1).c_str());
    showNextLine();
}

void KVEDialogBox::onSkipAll(sg::SGObject*)
{
    if (!m_ready || m_finished) {
        return;
    }
    // Emptying the list sends showNextLine down its closing path, so skipping ends the box exactly
    // as the last click does.
    m_lines->removeAllObjects();
    showNextLine();
}

bool KVEDialogBox::showNextLine()
{
    if (m_finished) {
        return false;
    }
    if (m_lines->count() == 0) {
        // Set before the delegate is called, so a call back into the box from there returns at
        // once and the end is reported only once.
        m_finished = true;
        // Keeps the box alive through the callback and its removal from the parent, either of
        // which may drop the last other reference; the autorelease below balances it.
        retain();
        if (m_delegate != nullptr) {
            m_delegate->dialogBoxFinished();
        }
        setVisible(false);
        // Kept to the end of the frame: the click that ended it is still
        // being handled by one of its menus.
        removeFromParentAndCleanup(true);
        autorelease();
        return false;
    }
    auto* line = static_cast<KVEDialog2Model*>(m_lines->objectAtIndex(0));
    m_view->showLine(*this, line->getDiagText(), line->getFont(), speakerOf(line));
    // Removed only after use, since the array may hold the last reference to the line.
    m_lines->removeObjectAtIndex(0);
    return true;
}
