/*
 * Shows a progress screen that fills font, texture, sheet and sound caches in timed steps, then
 * hands the scene to the region map, a memorial or, on failure, the main menu. enterGame makes the
 * layer, gives it the game id and status and fades it in; when that fade ends, startLoadSteps
 * queues the steps as one action chain. Steps one to ten also grow the drawing through
 * addMapBranch, which starts from points in the array that init seeds with the screen centre. The
 * id and status must be set before the last step, which reads them to choose the destination and
 * word its messages.
 */
#include "app/KVLoadingSceneRegionMap.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveTo.h"
#include "db/CaptainHold.h"
#include "actions/SGPointArray.h"
#include "actions/SGScaleBy.h"
#include "actions/SGScaleTo.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "app/CCGMainMenu.h"
#include "db/DbFiles.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "director/SGLog.h"
#include "services/KVMenuScreens.h"
#include "services/KVSheetPages.h"
#include "services/KVSoundEffects.h"
#include "director/SGDirector.h"
#include "labels/SGBMFontConfiguration.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "particles/SGParticleSystemQuad.h"
#include "render/SGTextureCache.h"
#include "rules/KVRandom.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrameCache.h"

namespace {

constexpr const char* kLoadingTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr float kFirstStepDelay = 0.1f;
constexpr float kStepDelay = 0.2f;
constexpr float kIntoGameFade = 0.5f;
constexpr float kIntoMapFade = 0.01f;

void preloadFont(const char* file)
{
    // The description is cached by the loader; its page goes into the
    // texture cache so that the first label in the font reads no file.
    if (sg::SGBMFontConfiguration* config = sg::FNTConfigLoadFile(file)) {
        // A font description without a page name has no texture to load, so the texture cache is
        // left alone.
        if (config->getAtlasName()[0] != '\0') {
            sg::SGTextureCache::sharedTextureCache()->addImage(config->getAtlasName());
        }
    }
}

void preloadImage(const char* file) { sg::SGTextureCache::sharedTextureCache()->addImage(file); }

void preloadSheet(const char* file) { sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(file); }

// Gives the sign that leads away from the centre along one axis: with a centre of 512, a value of
// 300 gives -1 and 700 gives 1. A value exactly on the centre has no outward side, so a random
// draw picks one; the other two cases use up no random number.
int directionFromCentre(float value, float centre)
{
    if (value < centre) {
        return -1;
    }
    if (value > centre) {
        return 1;
    }
    return nextRandomValue() % 2 == 0 ? -1 : 1;
}

}  // namespace

KVLoadingSceneRegionMap* KVLoadingSceneRegionMap::create()
{
    auto* scene = new KVLoadingSceneRegionMap();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// Passing null drops the reference this layer holds on the point array.
KVLoadingSceneRegionMap::~KVLoadingSceneRegionMap() { setPoints(nullptr); }

// Takes a reference on the new array before giving up the old one. Setting the array that is
// already held would otherwise free it if this layer were its last owner. Null is accepted and
// leaves the layer without points.
void KVLoadingSceneRegionMap::setPoints(sg::SGPointArray* points)
{
    if (points != nullptr) {
        points->retain();
    }
    if (m_points != nullptr) {
        m_points->release();
    }
    m_points = points;
}

bool KVLoadingSceneRegionMap::enterGame(int gameId, int gameStatus)
{
    // A new captain is held from here; a launched one already is.
    captainhold::holdCaptainInPlay(gameId);
    KVLoadingSceneRegionMap* loading = create();
    if (loading == nullptr) {
        sg::SGLog("Error: the loading scene could not be made");
        // The hold taken at the top is let go here, because no loading screen will come up for
        // this captain.
        captainhold::releaseCaptainInPlay();
        return false;
    }
    // Setting these after create is early enough: init reads neither, and the steps wait until the
    // fade has finished.
    loading->setGameId(gameId);
    loading->setGameStatus(gameStatus);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(loading);
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(kIntoGameFade, scene));
    return true;
}

// Fails only when the base layer does. A missing sprite, particle file or label is skipped, and
// the methods that use the batch node or the label later check for null.
bool KVLoadingSceneRegionMap::init()
{
    if (!sg::SGLayer::init()) {
        return false;
    }
    const sg::SGSize size = sg::SGDirector::sharedDirector()->getWinSize();
    const sg::SGPoint centre(size.width / 2, size.height / 2);

    // Blips and streaks are children of this node. Its order of 1001 draws them above the galaxy
    // (1), the stars (2) and the label and borders (10).
    m_batchNode = sg::SGSpriteBatchNode::create(sheetpages::kMapBatch, 29);
    if (m_batchNode != nullptr) {
        addChild(m_batchNode, 1001);
    }
    // m_pointCount has to match the number of points in the array, since addMapBranch uses it as
    // the range of a random index. Point 0 is the screen centre, the root of the drawing.
    m_pointCount = 0;
    setPoints(sg::SGPointArray::create(10));
    m_points->insertControlPoint(centre, 0);
    m_pointCount = 1;
    addBlips(centre);

    if (sg::SGParticleSystemQuad* stars = sg::SGParticleSystemQuad::create("peffs/peff_kickstarter_starfield.plist")) {
        stars->setScale(5.0f);
        stars->setAutoRemoveOnFinish(true);
        stars->setPositionType(sg::kSGPositionTypeRelative);
        stars->setPosition(centre);
        addChild(stars, 2);
    }

    sg::SGLayer* galaxyLayer = sg::SGLayer::create();
    if (sg::SGSprite* galaxy = sg::SGSprite::create("tiles/qmap_galaxy.jpg")) {
        galaxy->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        galaxy->setPosition(centre);
        galaxyLayer->addChild(galaxy, -1);
    }
    addChild(galaxyLayer, 1);

    m_progressLabel = createLabel("0%", 0, -1, kLoadingTitleFont);
    if (m_progressLabel != nullptr) {
        m_progressLabel->setScale(1.5f);
        // The bottom edge is anchored, so the text stays at height 200 and centred whatever its
        // length.
        m_progressLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        m_progressLabel->setPosition(sg::SGPoint(size.width / 2, 200));
        addChild(m_progressLabel, 10);
    }

    if (sg::SGSprite* bottom = sg::SGSprite::createWithSpriteFrameName("ui_mainmenu_bottomborder.png")) {
        bottom->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        bottom->setPosition(sg::SGPoint(size.width / 2, 0));
        addChild(bottom, 10);
    }
    if (sg::SGSprite* top = sg::SGSprite::createWithSpriteFrameName("ui_mainmenu_topborder.png")) {
        top->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        top->setPosition(sg::SGPoint(size.width / 2, size.height));
        addChild(top, 10);
    }
    return true;
}

// Starting here rather than in init keeps the steps from running while the screen is still fading
// in.
void KVLoadingSceneRegionMap::onEnterTransitionDidFinish()
{
    sg::SGLayer::onEnterTransitionDidFinish();
    startLoadSteps();
}

void KVLoadingSceneRegionMap::startLoadSteps()
{
    using Step = void (KVLoadingSceneRegionMap::*)();
    // Steps run in table order. loadStep11 has to stay last, as it replaces the scene that the
    // other steps draw on. These are pointers to virtual methods, so a subclass's override of a
    // step is the one called.
    static constexpr Step kSteps[] = {
        &KVLoadingSceneRegionMap::loadStep1, &KVLoadingSceneRegionMap::loadStep2,
        &KVLoadingSceneRegionMap::loadStep3, &KVLoadingSceneRegionMap::loadStep4,
        &KVLoadingSceneRegionMap::loadStep5, &KVLoadingSceneRegionMap::loadStep6,
        &KVLoadingSceneRegionMap::loadStep7, &KVLoadingSceneRegionMap::loadStep8,
        &KVLoadingSceneRegionMap::loadStep9, &KVLoadingSceneRegionMap::loadStep10,
        &KVLoadingSceneRegionMap::loadStep11,
    };
    // Folds the steps into nested pairs: the first stands alone, then (1, 2), then ((1, 2), 3) and
    // so on. A step therefore cannot start before the previous one has returned.
    sg::SGFiniteTimeAction* chain = nullptr;
    for (size_t i = 0; i < sizeof kSteps / sizeof kSteps[0]; ++i) {
        sg::SGFiniteTimeAction* step = sg::SGSequence::createWithTwoActions(
            sg::SGDelayTime::create(i == 0 ? kFirstStepDelay : kStepDelay),
            sg::SGCallFunc::create(this, static_cast<sg::SEL_CallFunc>(kSteps[i])));
        chain = chain == nullptr ? step : sg::SGSequence::createWithTwoActions(chain, step);
    }
    runAction(chain);
}

void KVLoadingSceneRegionMap::setProgress(const char* text)
{
    if (m_progressLabel != nullptr) {
        m_progressLabel->setString(text);
    }
}

std::string KVLoadingSceneRegionMap::progressText() const
{
    return m_progressLabel != nullptr ? std::string(m_progressLabel->getString()) : std::string();
}

// The new percentage is set first but can be drawn only after the method returns, so the player
// sees it once this step's loading is done. The following steps work the same way.
void KVLoadingSceneRegionMap::loadStep1()
{
    setProgress("10%");
    preloadFont("fonts/kv2_font_body.fnt");
    preloadSoundEffect(25);
    addMapBranch();
}

void KVLoadingSceneRegionMap::loadStep2()
{
    setProgress("20%");
    preloadFont("fonts/font_kv2_yellow.fnt");
    preloadImage("sprites/ship_combat_beta.png");
    preloadImage("sprites/ship_combat_alpha.png");
    addMapBranch();
}

void KVLoadingSceneRegionMap::loadStep3()
{
    setProgress("30%");
    preloadFont("fonts/kv2_body_yellow.fnt");
    preloadSheet("sheets/combatbatch.plist");
    addMapBranch();
}

void KVLoadingSceneRegionMap::loadStep4()
{
    setProgress("40%");
    preloadFont("fonts/kv2_body_small_blue.fnt");
    preloadSheet("sheets/crewcombatbatch.plist");
    addMapBranch();
}

void KVLoadingSceneRegionMap::loadStep5()
{
    setProgress("50%");
    // The progress label was created with this same font.
    preloadFont(kLoadingTitleFont);
    preloadImage("sprites/ship_approach.png");
    preloadLoadingSoundEffects();
    addMapBranch();
}

void KVLoadingSceneRegionMap::loadStep6()
{
    setProgress("60%");
    preloadFont("fonts/kv2_font_body_italics.fnt");
    for (const char* image :
         {"peffs/sgbParticleFire.png", "peffs/sgbParticleSmoke.png", "peffs/sgbParticleSnow.png",
          "peffs/sgbParticleStars.png", "peffs/part_blood_1.png", "peffs/part_bullet.png",
          "peffs/part_generic_circle.png", "peffs/part_generic_circletrans.png", "peffs/part_generic_ember.png",
          "peffs/part_generic_emberblue.png", "peffs/part_generic_embershot.png", "peffs/part_generic_flame.png",
          "peffs/part_generic_fullcircle.png", "peffs/part_generic_fullflame.png",
          "peffs/part_generic_halfcircle.png", "peffs/part_generic_lithalf.png", "peffs/part_generic_zuza.png",
          "peffs/peff_dust.png"}) {
        preloadImage(image);
    }
    addMapBranch();
}

void KVLoadingSceneRegionMap::loadStep7()
{
    setProgress("70%");
    preloadImage("tiles/rmap_galaxy_1.jpg");
    addMapBranch();
}

void KVLoadingSceneRegionMap::loadStep8()
{
    setProgress("80%");
    preloadFont("fonts/kv2_body_small_white.fnt");
    preloadImage("tiles/Blue-planet-and-interior.jpg");
    addMapBranch();
}

void KVLoadingSceneRegionMap::loadStep9()
{
    setProgress("90%");
    preloadFont("fonts/font_kv2_body_small_gold.fnt");
    preloadFont("fonts/font_body_gold.fnt");
    preloadImage("charactersprites/kv2_xeno.png");
    addMapBranch();
}

// Loads nothing: it draws the tenth branch, which brings the points to eleven with the centre, and
// lets 100% show before the last step changes the scene.
void KVLoadingSceneRegionMap::loadStep10()
{
    setProgress("100%");
    addMapBranch();
}

// Picks the destination from m_gameStatus and leaves the screen in one of three ways: a fade to
// the new scene, a message on this screen when the memorial fails, or a return to the main menu
// with a notice when the region map fails.
void KVLoadingSceneRegionMap::loadStep11()
{
    setProgress("100%");
    sg::SGScene* next = nullptr;
    if (m_gameStatus == kToMemorial) {
        // A memorial that cannot be made leaves next null, which the check after this block turns
        // into a message.
        if (sg::SGNode* memorial = KVMemorialMaker::create(m_gameId)) {
            next = sg::SGScene::create();
            next->addChild(memorial);
        }
    } else {
        // Any other stored status is taken as a game in play.
        try {
            // The factory is given no id. In this branch m_gameId serves just to find the save's
            // path for the messages.
            next = KVRegionMapSceneFactory::create();
        } catch (const CppSQLite3Exception& error) {
            // A full disk is the one database error handled here, since the player can do
            // something about it. The bare throw passes any other on unchanged.
            if (!dbfiles::isDiskFull(error)) {
                throw;
            }
            // The save stays as its last checkpoint left it; the player is
            // told what to free before loading the captain again.
            sg::SGLog("The game could not be opened: %s", error.what());
            m_failed = true;
            leaveGameForMainMenu({"Not opened", "The game could not be opened. " +
                                                    dbfiles::diskFullNotice(CCGGameDb::gameDatabasePath(m_gameId)) +
                                                    " Then load the captain again."});
            return;
        }
    }
    // Has to come before the general null check, whose messages speak of a save and a region map.
    if (next == nullptr && m_gameStatus == kToMemorial) {
        showFailure("The memorial of this captain could not be opened.");
        return;
    }
    if (next == nullptr) {
        // The player is told which file and why, in a box at the main menu
        // that stays until it is closed, and so is anyone reading the log.
        const std::string path = CCGGameDb::gameDatabasePath(m_gameId);
        std::string reason = KVRegionMapSceneFactory::lastFailure();
        // Keeps the messages below from ending in an empty reason when the factory recorded none.
        if (reason.empty()) {
            reason = "the region map could not be made";
        }
        m_failed = true;
        // The two paths are compared as text. An empty file name, or one equal to the save's path,
        // falls through to the message that blames the save itself.
        if (const std::string& file = KVRegionMapSceneFactory::lastFailureFile(); !file.empty() && file != path) {
            // Another file than the save (the profile) kept the game from
            // opening: the save was never opened.
            std::fprintf(stderr, "The launch of the saved game %s was dropped: %s\n", path.c_str(), reason.c_str());
            leaveGameForMainMenu({"Not opened", "The launch was dropped: " + reason + ". The captain's save " + path +
                                                    " was not opened; nothing in it was changed. Launch the captain "
                                                    "again from Load Captain."});
            return;
        }
        std::fprintf(stderr, "The saved game %s could not be opened: %s\n", path.c_str(), reason.c_str());
        leaveGameForMainMenu(
            {"Not opened", "The game could not be opened. The captain's save " + path + " could not be used: " +
                               reason + ". Nothing in it was changed."});
        return;
    }
    // At 0.01 seconds this fade is in effect a straight cut, unlike the half second used to come
    // in.
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(kIntoMapFade, next));
}

void KVLoadingSceneRegionMap::showFailure(const char* message)
{
    // Without a destination the screen would wait at 100% for ever: say so
    // and go back to the menu the player came from.
    m_failed = true;
    // The progress label doubles as the error line, so progressText returns the message from here
    // on.
    setProgress(message);
    if (m_progressLabel != nullptr) {
        // init enlarged the label to 1.5 for short percentages; at 1.0 a whole sentence takes a
        // third less width.
        m_progressLabel->setScale(1.0f);
    }
    playSoundEffect(24, false);
    runAction(sg::SGSequence::createWithTwoActions(
        sg::SGDelayTime::create(kErrorSeconds),
        sg::SGCallFunc::create(this, callfunc_selector(KVLoadingSceneRegionMap::backToMainMenu))));
}

void KVLoadingSceneRegionMap::backToMainMenu()
{
    sg::SGScene* scene = sg::SGScene::create();
    if (CCGMainMenu* menu = CCGMainMenu::create()) {
        scene->addChild(menu);
    }
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(kIntoGameFade, scene));
}

// Places two rings of growth on a point: both sprites start at a tenth of their size, one reaching
// full size in 1 second and the other double size in 1.5 seconds. Without a batch node it does
// nothing.
void KVLoadingSceneRegionMap::addBlips(const sg::SGPoint& at)
{
    if (m_batchNode == nullptr) {
        return;
    }
    const struct {
        const char* frame;
        float seconds;
        float scale;
    } blips[] = {{"new_map_blip1.png", 1.0f, 1.0f}, {"new_map_blip2.png", 1.5f, 2.0f}};
    for (const auto& blip : blips) {
        if (sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(blip.frame)) {
            sprite->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            sprite->setPosition(at);
            sprite->setScale(0.1f);
            sprite->runAction(sg::SGScaleTo::create(blip.seconds, blip.scale));
            m_batchNode->addChild(sprite);
        }
    }
}

// Adds one point to the drawing, joined to an earlier one. The first three branches leave the
// centre in fixed directions, up right, down left and down right, so the drawing spreads at once;
// later ones start from a random point.
void KVLoadingSceneRegionMap::addMapBranch()
{
    const sg::SGSize size = sg::SGDirector::sharedDirector()->getWinSize();
    const int n = m_pointCount;
    sg::SGPoint base = m_points->getControlPointAtIndex(0);
    if (n > 3) {
        // The remainder lies between 0 and n - 1, so it is a valid index as long as the count
        // matches the array.
        base = m_points->getControlPointAtIndex(static_cast<unsigned int>(nextRandomValue() % n));
    }
    int dx = 1;
    int dy = 1;
    if (n == 2) {
        dx = -1;
        dy = -1;
    } else if (n == 3) {
        dy = -1;
    } else if (n > 3) {
        // Starts with the direction away from the centre, then turns either axis round on an even
        // draw, so later branches can also run inward.
        dx = directionFromCentre(base.x, size.width / 2);
        dy = directionFromCentre(base.y, size.height / 2);
        if (nextRandomValue() % 2 == 0) {
            dy = -dy;
        }
        if (nextRandomValue() % 2 == 0) {
            dx = -dx;
        }
    }
    // The draws are separate statements so that their order is fixed: the first serves y, the
    // second x. Each axis moves by 101 to 200 units; a draw of 250 gives 101 + 50 = 151.
    const int r1 = nextRandomValue();
    const int r2 = nextRandomValue();
    const sg::SGPoint point(base.x + static_cast<float>(dx * (101 + r2 % 100)),
                            base.y + static_cast<float>(dy * (101 + r1 % 100)));
    // The point is stored and counted before the streak is made, so the early return below still
    // leaves a complete point for later branches to start from.
    m_points->addControlPoint(point);
    m_pointCount = n + 1;
    addBlips(point);

    const char* frame = nextRandomValue() % 2 == 0 ? "hwjump_stars1.png" : "hwjump_stars2.png";
    sg::SGSprite* streak = sg::SGSprite::createWithSpriteFrameName(frame);
    if (streak == nullptr || m_batchNode == nullptr) {
        return;
    }
    // The vector runs from the new point back to the base. For a base at (0, 0) and a point at
    // (150, 150) atan2 gives -135 degrees; the sign is turned for setRotation because atan2 counts
    // counterclockwise and the sprite's rotation clockwise.
    const float vx = base.x - point.x;
    const float vy = base.y - point.y;
    const float degrees = std::atan2(vy, vx) * 180.0f / 3.14159265f;
    // Length in units of 23, which sets both timing and stretch. Offsets of 101 to 200 on both
    // axes make lengths of about 143 to 283, so m runs from 6 to 12.
    const int m = static_cast<int>(std::sqrt(vx * vx + vy * vy) / 23.0f);
    const int k = m / 3;
    // The test keeps the remainder from dividing by zero when k is 0. With m at 12, k is 4 and
    // extra is 1 to 4.
    const int extra = k > 0 ? nextRandomValue() % k + 1 : 0;
    streak->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    streak->setPosition(base);
    streak->setRotation(-degrees);
    const float mf = static_cast<float>(m);
    // All three run together. With m at 12 the move takes 3 seconds, but the fade starts at 1.8
    // and ends at 2.4, so the streak vanishes four fifths of the way along. Meanwhile its length
    // grows by a factor of 4 to 7 and its height shrinks towards zero.
    streak->runAction(sg::SGSpawn::create(
        sg::SGMoveTo::create(0.25f * mf, point),
        sg::SGScaleBy::create(0.3f * mf, static_cast<float>(m / 4 + extra), 0.0f),
        sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(0.15f * mf), sg::SGFadeOut::create(0.05f * mf)),
        nullptr));
    // Order 6 puts the streak above the blips, which are added without an order of their own.
    m_batchNode->addChild(streak, 6);
}
