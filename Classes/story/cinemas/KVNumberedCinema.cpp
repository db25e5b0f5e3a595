/*
 * Gives story cinemas their common tools: access to story states, scores and logs in the save, and
 * staging of titles, speakers and backdrops. Timed lines and beats run as actions on the cinema
 * layer itself, so one stopAllActions cancels whatever is still waiting. Closing goes through
 * finishCinema, reached from the skip button or from enterSingleBeat once the beats run out.
 * Database helpers fetch the game database at the time of the call and fall back to a neutral
 * result without one.
 */
#include "story/cinemas/KVNumberedCinema.h"

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include <cstdio>

#include "audio/SimpleAudioEngine.h"
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/Scores.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVEDialog2Model.h"
#include "models/story/KVEGameStateModel.h"
#include "models/story/KVESystemLogModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVERegionModel.h"
#include "render/SGTextureCache.h"
#include "sprites/SGSprite.h"
#include "story/KVCinemaRegistry.h"
#include "storyengine/KV2BlockEngineDelegate.h"
#include "ui/CCGTextWriterWidget.h"
#include "ui/KVEStoryBoxDelegates.h"

using sg::SGPoint;

void KVNumberedCinema::registerMaker(int eventId, Maker maker)
{
    // The lambda keeps its own copy of the maker pointer, so it stays valid after this call
    // returns. The delegate is set only once the maker has returned, so a cinema made through
    // make() cannot use it during init. A null cinema is passed back as null.
    KVCinemaRegistry::setMaker(eventId,
                               [maker](int id, KVMapGameActivity* host, KVESelectBlockBoxDelegate* delegate) -> sg::SGNode* {
                                   KVCinemaBase* cinema = maker(id, host);
                                   if (cinema != nullptr) {
                                       cinema->setBlockDelegate(delegate);
                                   }
                                   return cinema;
                               });
}

void KVNumberedCinema::onSkipAll(sg::SGObject*) { finishCinema(); }

void KVNumberedCinema::finishCinema()
{
    // Closing can be asked for twice, for example by a skip and then by the last beat, and the
    // second request must do nothing. The actions stop before the base closes, so an action the
    // base starts on this layer while closing is not cancelled with them.
    if (!isClosing()) {
        stopAllActions();
        KVCinemaBase::finishCinema();
    }
}

void KVNumberedCinema::onExitTransitionDidStart()
{
    KVCinemaBase::onExitTransitionDidStart();
    // An id of 0 means no looping sound is held. The shared audio engine plays the loop, not this
    // node, so leaving the scene would not silence it.
    if (m_loopSoundId != 0) {
        sgaudio::SimpleAudioEngine::sharedEngine()->stopEffect(m_loopSoundId);
    }
}

KVEGameStateModel* KVNumberedCinema::readState(int stateType)
{
    CCGGameDb* db = getGameDb();
    // Null here means there is no database; a missing row shows itself by an id of -1, so callers
    // need to check both, as hasState does.
    return db != nullptr ? db->readGameState(stateType) : nullptr;
}

bool KVNumberedCinema::hasState(int stateType)
{
    KVEGameStateModel* state = readState(stateType);
    return state != nullptr && state->getId() != -1;
}

void KVNumberedCinema::setState(int stateType, int status)
{
    CCGGameDb* db = getGameDb();
    if (db == nullptr) {
        return;
    }
    // The old row goes first: setting a type to 1 and later to 3 leaves one row with 3, not two
    // rows.
    db->deleteGameState(stateType);
    db->insertGameState(stateType, status);
}

int KVNumberedCinema::currentTurn()
{
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getTurn() : 0;
}

int KVNumberedCinema::currentRegionId()
{
    // The map's region wins over the one in the game record. With neither at hand the result is
    // -1, which callers must expect.
    KVRegionMap* map = getRegionMap();
    KVERegionModel* region = map != nullptr ? map->getRegion() : nullptr;
    if (region != nullptr) {
        return region->getId();
    }
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getRegionId() : -1;
}

void KVNumberedCinema::writeCaptainsLog(const std::string& text, int entryTypeId, int regionId)
{
    CCGGameDb* db = getGameDb();
    if (db == nullptr) {
        return;
    }
    KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
    // The entry is stamped with the turn at the moment of writing, or 0 when there is no game
    // data. Without a database the text is dropped silently.
    entry->setGameTurn(currentTurn());
    entry->setEntryTypeId(entryTypeId);
    entry->setRegionId(regionId);
    entry->setLogEntry(text);
    gamedb::insertCaptainsLog(*db, entry);
}

void KVNumberedCinema::writeSystemLog(const std::string& text, int entryTypeId, int regionId)
{
    CCGGameDb* db = getGameDb();
    if (db == nullptr) {
        return;
    }
    KVESystemLogModel* entry = KVESystemLogModel::create();
    entry->setGameTurn(currentTurn());
    entry->setEntryTypeId(entryTypeId);
    entry->setRegionId(regionId);
    entry->setLogEntry(text);
    gamedb::insertSystemLog(*db, entry);
}

void KVNumberedCinema::countScore(int scoreType)
{
    CCGGameDb* db = getGameDb();
    if (db == nullptr) {
        return;
    }
    KVEGameScoreModel* score = gamedb::readGameScore(*db, scoreType);
    // An id of -1 marks a score that has no row yet, so counting starts from 0 and the first call
    // saves 1; a stored 4 becomes 5.
    if (score->getId() == -1) {
        score->setScoreValue(0);
    }
    score->setScoreValue(score->getScoreValue() + 1);
    gamedb::saveGameScore(*db, score);
    // The story side is told after the save, so a handler that reads the score back from the
    // database finds the new value. Without a map the score is still saved, but nobody is told.
    KVRegionMap* map = getRegionMap();
    KV2BlockEngineDelegate* story = map != nullptr ? map->getBlockEngineDelegate() : nullptr;
    if (story != nullptr) {
        story->scoreDidChange(score);
    }
}

void KVNumberedCinema::queueImageLine(const std::string& text, const std::string& portrait, const std::string& name,
                                      int font)
{
    KVEDialog2Model* line = KVEDialog2Model::create();
    line->setDiagText(text);
    // Crew face 0 matches none of the speaker codes, which are 1 to 3 for people aboard and -1 and
    // -2 for scene speakers; the portrait and name below identify the speaker instead.
    line->setUseCrewFace(0);
    line->setPngPath(portrait);
    line->setPngTitle(name);
    line->setFont(font);
    getLineQueue()->addObject(line);
}

void KVNumberedCinema::typeTitle(const std::string& text, int style, double duration)
{
    CCGTextWriterWidget* title = CCGTextWriterWidget::create(SGPoint(0.0f, 0.0f), style);
    if (title == nullptr) {
        return;
    }
    title->setAnchorPoint(SGPoint(0.5f, 0.5f));
    // Centred across the window, 60 above the quarter height: a layer 768 high puts the title at
    // 252.
    title->setPosition(SGPoint(static_cast<float>(layerWidth / 2), static_cast<float>(layerHeight / 4 + 60)));
    title->setScale(1.5f);
    // A duration of 0 or less leaves the widget's own default. It has to be set before writeText
    // starts the typing.
    if (duration > 0.0) {
        title->setDuration(duration);
    }
    addChild(title, kTitleZ);
    title->writeText(text);
}

void KVNumberedCinema::addSpeakerName(int tag, const std::string& name, SGPoint at, int z)
{
    sg::SGLabelBMFont* label = createLabel(name.c_str(), -1, tag, "fonts/kv2_body_yellow.fnt");
    // The anchor is the middle of the bottom edge, so the scaled label grows upwards and to both
    // sides from the given point.
    label->setAnchorPoint(SGPoint(0.5f, 0.0f));
    label->setPosition(at);
    label->setScale(1.5f);
    label->setOpacity(0);
    addChild(label, z, tag);
}

void KVNumberedCinema::addSpeakerFigure(int tag, const char* file, SGPoint anchor, SGPoint at, int z)
{
    sg::SGSprite* figure = sg::SGSprite::create(file);
    if (figure == nullptr) {
        // A missing picture costs only the figure: the scene goes on without a child under this
        // tag, so a lookup by the tag can come back null.
        sg::SGLog("Cinema: the figure %s cannot be loaded", file);
        return;
    }
    figure->setAnchorPoint(anchor);
    figure->setPosition(at);
    figure->setOpacity(0);
    addChild(figure, z, tag);
}

void KVNumberedCinema::addSpaceBackdrop()
{
    char backdrop[48];
    // Even regions get picture 0 and odd ones picture 1, so region 7 uses Spacebox_1.jpg. The
    // check for an unknown region is needed because -1 % 2 is -1 in C++, which would name a file
    // Spacebox_-1.jpg.
    std::snprintf(backdrop, sizeof backdrop, "tiles/Spacebox_%d.jpg", currentRegionId() >= 0 ? currentRegionId() % 2 : 0);
    addFittedSprite(getContentSize(), this, -1, backdrop);
}

void KVNumberedCinema::showFirstLineAfter(float seconds)
{
    // The wait is an action on this layer, so closing or skipping with stopAllActions before it
    // ends means the line is not shown.
    runAction(sg::SGSequence::create(sg::SGDelayTime::create(seconds),
                                     sg::SGCallFunc::create(this, callfunc_selector(KVNumberedCinema::showNextLine))));
}

// Gives the timed call a plain member to target; stageScene is virtual, so the subclass's staging
// runs.
void KVNumberedCinema::stageLater() { stageScene(); }

void KVNumberedCinema::stageAfter(float seconds)
{
    runAction(sg::SGSequence::create(sg::SGDelayTime::create(seconds),
                                     sg::SGCallFunc::create(this, callfunc_selector(KVNumberedCinema::stageLater))));
}

void KVNumberedCinema::dropTextures(std::initializer_list<const char*> files)
{
    sg::SGTextureCache* cache = sg::SGTextureCache::sharedTextureCache();
    for (const char* file : files) {
        cache->removeTextureForKey(file);
    }
}

bool KVNumberedCinema::enterSingleBeat()
{
    // The count is checked first, so a cinema past its last beat closes without taking input
    // again.
    if (getStageIndex() >= getStageCount()) {
        finishCinema();
        return false;
    }
    setInputReady(true);
    // Meant to be called at the top of stageScene, which then re-enters here. With a count of 3
    // and index 1, the index moves to 2, then 3, and the check above closes the cinema. The caller
    // must return on false, since the nested call has already done the work.
    if (getStageIndex() != 0) {
        setStageIndex(getStageIndex() + 1);
        stageScene();
        return false;
    }
    return true;
}
