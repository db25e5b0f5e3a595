/*
 * Plays dialogue as a loop over a queue of lines. After init has built the view and the input
 * catchers, buildScript fills the queue and stageScene shows the first line. An advance then takes
 * the line at the head, works out its speaker and hands both to the view. An empty queue raises
 * the stage index and runs stageScene again, until the index reaches the stage count and the scene
 * is popped. m_inputReady gates clicks and keys, and m_closing makes leaving happen once.
 */
#include "story/cinemas/KVCinemaBase.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "actions/SGFadeIn.h"
#include "base/SGHeld.h"
#include "db/gamedb/Contacts.h"
#include "services/KVSoundEffects.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/story/KVEDialog2Model.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVERegionModel.h"
#include "nodes/SGRGBAProtocol.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrameCache.h"
#include "story/KVStoryLineView.h"
#include "ui/KVSpineManager.h"

using sg::SGPoint;
using sg::SGSize;

namespace {


// A tag with no child gives null, which the cast passes on as null, so a cinema that adds no
// speakers of its own goes through here unchanged.
void setChildOpacity(sg::SGNode* parent, int tag, uint8_t opacity)
{
    if (auto* rgba = dynamic_cast<sg::SGRGBAProtocol*>(parent->getChildByTag(tag))) {
        rgba->setOpacity(opacity);
    }
}

}  // namespace

KVCinemaBase* KVCinemaBase::create(int cinemaId, KVMapGameActivity* host)
{
    auto* cinema = new KVCinemaBase();
    if (!cinema->init(cinemaId, host)) {
        delete cinema;
        return nullptr;
    }
    // From here the autorelease pool owns the starting reference, so the caller has to add the
    // cinema to a parent or retain it before the pool drains.
    cinema->autorelease();
    return cinema;
}

KVCinemaBase::KVCinemaBase() : m_view(std::make_unique<KVStoryLineView>()) {}

KVCinemaBase::~KVCinemaBase()
{
    setLineQueue(nullptr);
    if (m_doctorSpeaker != nullptr) {
        m_doctorSpeaker->release();
    }
    if (m_spineManager != nullptr) {
        m_spineManager->release();
    }
    if (m_particlePools != nullptr) {
        m_particlePools->release();
    }
}

void KVCinemaBase::setLineQueue(sg::SGArray* queue)
{
    // Retained before the old queue is released: if the same array is set again, releasing first
    // could destroy it while it is still wanted.
    if (queue != nullptr) {
        queue->retain();
    }
    if (m_lineQueue != nullptr) {
        m_lineQueue->release();
    }
    m_lineQueue = queue;
}

sg::SGArray* KVCinemaBase::getTextHistory() { return m_view->pages(); }

double KVCinemaBase::getUiScale() { return m_view->scale(); }

// The cinema id is not used here. The host's databases, game and region map are taken over before
// anything is built, because buildScript and speakerOf read them; with a null host those setters
// are skipped and the cinema still plays.
bool KVCinemaBase::init(int, KVMapGameActivity* host)
{
    if (!sg::SGLayer::init()) {
        return false;
    }
    const SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    const int w = layerWidth;
    const int h = layerHeight;
    m_inputReady = false;
    if (host != nullptr) {
        setGameDb(host->getGameDb());
        setCoreDb(host->getCoreDb());
        setDataDb(host->getDataDb());
        setActiveGame(host->getActiveGame());
        setGameData(host->getGameData());
        setRegionMap(host->getRegionMap());
    }
    // The destructor's release balances this retain, and both allow for a null manager.
    m_spineManager = KVSpineManager::create();
    if (m_spineManager != nullptr) {
        m_spineManager->retain();
    }
    setLineQueue(sg::SGArray::create());
    m_particlePools = sg::SGDictionary::create();
    m_particlePools->retain();

    // The effects' frames come from one sheet, drawn in one batch above the
    // stage; without the sheet the effects are left out.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kEffectSheet);
    m_effectBatch = sg::SGSpriteBatchNode::create("sheets/crewcombatbatch.png", 29);
    if (m_effectBatch != nullptr) {
        addChild(m_effectBatch, kEffectBatchZ);
    }

    m_stageLayer = sg::SGLayer::create();
    m_stageLayer->setAnchorPoint(SGPoint(0.0f, 0.0f));
    m_stageLayer->setPosition(SGPoint(0.0f, 0.0f));
    addChild(m_stageLayer, kStageZ);
    m_view->build(*this, m_stageLayer, m_stageLayer, w, h);
    // No arrow until the first line points it at its speaker.
    m_view->arrow()->setVisible(false);

    sg::SGLabelBMFont* hint = createLabel("<Click to advance>", size.width, -1, "fonts/kv2_body_small_blue.fnt");
    hint->setAnchorPoint(SGPoint(0.5f, 0.5f));
    hint->setPosition(SGPoint(static_cast<float>(w / 2), 42.0f));
    m_stageLayer->addChild(hint, 10);

    auto* catcherImage = sg::extension::SGScale9Sprite::createWithSpriteFrameName("clear.png");
    // Stretched over the whole layer, so a click anywhere that no other control takes counts as an
    // advance.
    catcherImage->setContentSize(size);
    sg::SGMenuItemSprite* catcherItem = sg::SGMenuItemSprite::create(catcherImage, catcherImage, catcherImage, this,
                                                                     menu_selector(KVCinemaBase::onAdvance));
    sg::SGMenu* catcher = sg::SGMenu::create(catcherItem, nullptr);
    catcher->setPosition(SGPoint(static_cast<float>(w / 2), static_cast<float>(h / 2)));
    catcher->setTouchPriority(kCatcherPriority);
    m_stageLayer->addChild(catcher, 1, kCatcherTag);

    sg::SGMenuItemSprite* skip = createButton("btn_minigameblue2", this, menu_selector(KVCinemaBase::onSkipAll));
    sg::SGMenu* skipMenu = KVStoryLineView::makeSkipAllMenu(m_stageLayer, skip, w, h, true);
    skipMenu->setAnchorPoint(SGPoint(0.0f, 0.0f));
    // One below the catcher's priority, and lower numbers are offered a touch first. With equal or
    // swapped values the full-screen catcher could take the click meant for Skip all.
    skipMenu->setTouchPriority(kSkipAllPriority);
    m_stageLayer->addChild(skipMenu, 11, kSkipAllTag);

    // The script has to come first: stageScene shows a line at once, and with nothing queued
    // showNextLine would step past stage 0.
    buildScript();
    stageScene();
    return true;
}

// The crew-face code is read later by speakerOf: 1 is the captain, 2 or a negative code a random
// crew member, 3 the doctor. With 0 the speaker comes from the line's other fields.
void KVCinemaBase::queueLine(const char* text, int crewFace, int font)
{
    KVEDialog2Model* line = KVEDialog2Model::create();
    line->setDiagText(text);
    line->setUseCrewFace(crewFace);
    line->setFont(font);
    m_lineQueue->addObject(line);
}

void KVCinemaBase::buildScript()
{
    KVRegionMap* map = getRegionMap();
    KVERegionModel* region = map != nullptr ? map->getRegion() : nullptr;
    char backdrop[48];
    // The region's id picks one of two backdrops by parity: id 7 gives Spacebox_1 and id 8
    // Spacebox_0. Without a map or region it is Spacebox_0.
    std::snprintf(backdrop, sizeof backdrop, "tiles/Spacebox_%d.jpg", region != nullptr ? region->getId() % 2 : 0);
    addFittedSprite(getContentSize(), this, -1, backdrop);
    queueLine("This is an empty cinematic.", 1);
}

void KVCinemaBase::stageScene()
{
    // With the default count of 1, stage 0 plays its lines; the advance after the last one raises
    // the index to 1, and this test ends the cinema.
    if (m_stageIndex >= m_stageCount) {
        finishCinema();
        return;
    }
    // Drops timed actions left on this layer by the stage before, so that they do not fire during
    // the new one.
    stopAllActions();
    m_inputReady = true;
    showNextLine();
}

bool KVCinemaBase::beginClosing()
{
    if (m_closing) {
        return false;
    }
    m_closing = true;
    setInputEnabled(false);
    // Clicks and keys that still arrive during the fade are turned away by this flag; timed calls
    // do not look at it, which is why showNextLine tests m_closing as well.
    m_inputReady = false;
    return true;
}

void KVCinemaBase::finishCinema()
{
    if (beginClosing()) {
        sg::SGDirector::sharedDirector()->popSceneWithTransition(kCloseFade);
    }
}

void KVCinemaBase::playSoundCallback(sg::SGNode*, void* data)
{
    // The pointer carries the sound number itself, not an address, so it must be packed through
    // the same integer cast and never dereferenced.
    playSoundEffect(static_cast<int>(reinterpret_cast<intptr_t>(data)), false);
}

void KVCinemaBase::onSkipAll(sg::SGObject*)
{
    if (m_inputReady) {
        finishCinema();
    }
}

void KVCinemaBase::onAdvance(sg::SGObject*)
{
    if (m_inputReady) {
        showNextLine();
    }
}

void KVCinemaBase::keyReleased(int keyCode)
{
    if (keyCode == kSpaceKey && m_inputReady) {
        // Cancels the layer's pending timed actions first, so that one of them cannot follow right
        // behind this advance.
        stopAllActions();
        showNextLine();
    }
}

void KVCinemaBase::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    // Keys are taken only between the end of the entering transition and the start of the leaving
    // one, so a key press during a fade does not move the dialogue.
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
}

void KVCinemaBase::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}

// Tries the sources in a fixed order: a contact face wins over the crew-face code, which wins over
// a story character, and the line's own title and picture come last. A lookup that finds nobody
// leaves name and portrait at their defaults, and the line is still shown.
KVStorySpeaker KVCinemaBase::speakerOf(KVEDialog2Model* line)
{
    KVStorySpeaker speaker;
    KVRegionMap* map = getRegionMap();
    KVMapShipSprite* ship = map != nullptr ? map->getShipFigure() : nullptr;
    auto crewMember = [&](KVEGameCharacterModel* member, int mode, bool left) {
        if (member != nullptr) {
            speaker.name = member->getDisplayName();
            speaker.portrait = member->buildPortrait(mode, nullptr);
        }
        speaker.left = left;
    };
    const int crewFace = line->getUseCrewFace();
    if (line->getUseContactFace() > 0) {
        CCGGameDb* db = getGameDb();
        KVEGameContactModel* contact =
            db != nullptr ? gamedb::readGameContactByStoryId(*db, line->getUseContactFace()) : nullptr;
        if (contact != nullptr && contact->getId() != -1) {
            char path[64];
            std::snprintf(path, sizeof path, "dialogs/contact_%d.jpg", contact->getFaceId());
            speaker.name = contact->getDisplayName();
            speaker.portrait = KVStoryLineView::createPortrait(path);
        }
    } else if (crewFace == 1) {
        crewMember(ship != nullptr ? ship->getCaptain() : nullptr, 0, true);
        speaker.captain = true;
    } else if (crewFace == 2 || crewFace < 0) {
        crewMember(ship != nullptr ? ship->rollRandomCrewMember() : nullptr, 1, false);
    } else if (crewFace == 3) {
        // The doctor is picked at the first line that needs one and retained, so the same person
        // speaks for the rest of the cinema. If nobody was found, the next such line tries again.
        if (m_doctorSpeaker == nullptr && ship != nullptr) {
            sg::SGArray* crew = sg::SGArray::create();
            sg::SGDictionary* members = ship->getCrewMembers();
            for (sg::SGDictElement* e = members != nullptr ? members->firstElement() : nullptr; e != nullptr;
                 e = e->next()) {
                crew->addObject(e->getObject());
            }
            m_doctorSpeaker = KVStoryLineView::bestAtSkill(crew, KVStoryLineView::kDoctorSkill);
            if (m_doctorSpeaker != nullptr) {
                m_doctorSpeaker->retain();
            }
        }
        crewMember(m_doctorSpeaker, 1, false);
    } else if (line->getUseCharacterFace() > 0) {
        crewMember(ship != nullptr ? ship->getCrewMemberByStoryId(line->getUseCharacterFace()) : nullptr, 0, true);
    } else {
        speaker.name = line->getPngTitle();
        if (!line->getPngPath().empty()) {
            speaker.portrait = KVStoryLineView::createPortrait(line->getPngPath());
        }
    }
    return speaker;
}

// Works on direct children of the cinema layer, not of the stage layer, so a subclass must add its
// two speakers to the cinema itself. Code -1 gives A opacity 255 and B 0, code -2 the reverse, and
// other codes hide both.
void KVCinemaBase::showSceneSpeaker(int crewFace)
{
    if (crewFace == -1 || crewFace == -2) {
        m_view->hideSpeakers();
        const uint8_t a = crewFace == -1 ? 255 : 0;
        const uint8_t b = crewFace == -1 ? 0 : 255;
        setChildOpacity(this, kSpeakerBPortrait, b);
        setChildOpacity(this, kSpeakerBName, b);
        setChildOpacity(this, kSpeakerAPortrait, a);
        setChildOpacity(this, kSpeakerAName, a);
        return;
    }
    for (int tag : {kSpeakerAPortrait, kSpeakerAName, kSpeakerBPortrait, kSpeakerBName}) {
        setChildOpacity(this, tag, 0);
    }
}

void KVCinemaBase::showNextLine()
{
    if (m_closing) {
        return;
    }
    m_stageLayer->setVisible(true);
    if (m_lineQueue->count() == 0) {
        // stageScene calls back into this method, so a stage that queues nothing is passed over at
        // once. The index rises on each pass, which ends the recursion at the stage count.
        ++m_stageIndex;
        stageScene();
        return;
    }
    auto* line = static_cast<KVEDialog2Model*>(m_lineQueue->objectAtIndex(0));
    // Keeps the line alive until this method returns, even if the queue lets go of it while it is
    // being shown.
    const sg::SGHeld heldLine(line);
    // A scene speaker's line is laid out as a crew member's, on the right,
    // before the scene speaker's own figure takes that column's place.
    KVStorySpeaker speaker = speakerOf(line);
    m_view->showLine(*this, line->getDiagText(), line->getFont(), speaker);
    showSceneSpeaker(line->getUseCrewFace());
    m_lineQueue->removeObjectAtIndex(0);
}
