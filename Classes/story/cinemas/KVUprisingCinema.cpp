/*
 * Plays a scripted scene as a chain of beats whose position is kept in the stage index.
 * stageUprising plays the current beat, stores the next index and passes the beat's length to
 * stageAfter. Beat 0 builds the scene through stageOpening, beats 1 to 5 find the figures again by
 * tag and make them act, and beat 6 raises a curtain and starts the lines queued by buildScript.
 * Skipping and running out of beats both end in finishCinema, which hands over the follow-up block
 * once and leaves the scene.
 */
#include "story/cinemas/KVUprisingCinema.h"

#include <cstdio>

#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveBy.h"
#include "actions/SGSequence.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Zones.h"
#include "director/SGDirector.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "nodes/SGLayer.h"
#include "rules/KVMoneyTexts.h"
#include "services/KVSoundEffects.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "story/KVStoryLineView.h"
#include "ui/CCGTextWriterWidget.h"
#include "ui/KVEStoryBoxDelegates.h"

using sg::SGPoint;

namespace {

constexpr const char* kUprisingBackdrop = "planets/crewcombat_bg_1.jpg";
// In the opening's speech bubbles the fonts tell the sides apart: the officer speaks in kTitleFont
// and the rebels in kModalFont.
constexpr const char* kModalFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kTitleFont = "fonts/font_kv2_table4_title.fnt";

// Waits, then moves a node sideways by the given distance. A rate above 0 eases the move in and a
// rate of 0 leaves it plain. For the sniper, walkIn(15.75, 1, 570, 2) takes him from x -500 to x
// 70 between 15.75 and 16.75 seconds.
sg::SGFiniteTimeAction* walkIn(float wait, float seconds, float by, float rate)
{
    sg::SGActionInterval* move = sg::SGMoveBy::create(seconds, SGPoint(by, 0.0f));
    return sg::SGSequence::create(sg::SGDelayTime::create(wait),
                                  rate > 0.0f ? static_cast<sg::SGActionInterval*>(sg::SGEaseIn::create(move, rate)) : move);
}

// The listener acts only on the event it was made for; a skeleton without
// that event gets one that never acts.
template <class Spawn>
void listenFor(spine::SkeletonAnimation* figure, const char* eventName, const char* boneName, Spawn spawn)
{
    // Event and bone are looked up once and the listener keeps the raw pointers, so the figure and
    // its skeleton data must live as long as the listener can run.
    const spine::EventData* wanted = figure->getSkeletonData().findEvent(eventName);
    spine::Bone* bone = figure->findBone(boneName);
    figure->setEventListener([wanted, bone, figure, spawn](int, spine::Event* event) {
        // The name is compared when the pointers differ, so an equally named event with another
        // data object still counts. A missing bone silences the listener just as a missing event
        // does, and spawn is never given a null bone.
        if (wanted != nullptr && bone != nullptr && event != nullptr && event->data != nullptr &&
            (event->data == wanted || event->data->name == wanted->name)) {
            spawn(bone, figure);
        }
    });
}

}  // namespace

KVNumberedCinema::References KVUprisingCinema::references()
{
    // Weapons 2, 3 and 5 are those stageOpening gives to the officer, the sniper and the gunner; a
    // weapon id changed there has to be changed here too.
    return {{"Block2", kFollowUpBlock}, {"Weapon", 2}, {"Weapon", 3}, {"Weapon", 5}};
}

// Names the same path that stageOpening passes to addFittedSprite, so the backdrop's texture is
// dropped together with the cinema.
KVUprisingCinema::~KVUprisingCinema() { dropTextures({kUprisingBackdrop}); }

// Queues the report in the order it is spoken. Nothing shows yet: the lines wait until beat 6
// calls showFirstLineAfter.
void KVUprisingCinema::buildScript()
{
    queueText("Revolutionaries are attacking the starport!", kCrew);
    queueText("The rebels are looting, damaging ships and firing at random.", kCrew);
    queueText("The faction's defence forces were caught unprepared.", kCrew);
    queueText("They will not last once the security forces arrive.", kCaptain);
    queueText("Captain, we need orders.", kCrew);
}

// The skip button and the end of the beats can both lead here, so m_handedOver makes a second call
// return at once. Without it the block could be chosen twice and a second popScene could remove
// the scene underneath.
void KVUprisingCinema::finishCinema()
{
    if (m_handedOver) {
        return;
    }
    m_handedOver = true;
    // Stops the actions running on this node before the hand-over, so none of them acts while the
    // scene is being left.
    stopAllActions();
    // The block is chosen before the scene is popped. Without a delegate no block is chosen, but
    // the scene is still left.
    if (KVESelectBlockBoxDelegate* player = getBlockDelegate()) {
        player->selectBlockBoxChose(kFollowUpBlock);
    }
    sg::SGDirector::sharedDirector()->popScene();
}

// Skipping takes the same way out as a normal ending, so the follow-up block is handed over here
// as well.
void KVUprisingCinema::onSkipAll(sg::SGObject*) { finishCinema(); }

// Finds an actor by tag under the stage node. The result is null before the stage is set, when the
// figure could not be created, or when the tagged child is another kind of node, so callers test
// it.
spine::SkeletonAnimation* KVUprisingCinema::figure(int tag)
{
    sg::SGNode* stage = getStageNode();
    return stage != nullptr ? dynamic_cast<spine::SkeletonAnimation*>(stage->getChildByTag(tag)) : nullptr;
}

// One call plays one beat. Beats 0 to 5 store the next index before they call stageAfter, so the
// next call finds it already moved on; beat 6 leaves the index alone and passes control to the
// queued lines.
void KVUprisingCinema::stageUprising()
{
    // With seven beats, indexes 0 to 6 are played and 7 or more ends the cinema.
    if (getStageIndex() >= getStageCount()) {
        finishCinema();
        return;
    }
    setStageCount(kBeats);
    setInputReady(true);
    sg::SGNode* stage = getStageNode();
    // The attack plays once on track 0 and the looping stance is queued behind it, so the figure
    // does not freeze on the attack's last frame.
    auto fire = [](spine::SkeletonAnimation* f, const char* attack, const char* stand) {
        if (f != nullptr) {
            f->setAnimation(0, attack, false);
            f->addAnimation(0, stand, true, 0.0f);
        }
    };
    // The step starts two seconds after its beat and may run into the next one: beat 2 lasts 1.5
    // seconds, so the sniper's step from it begins half a second into beat 3.
    auto step = [](spine::SkeletonAnimation* f) {
        if (f != nullptr) {
            f->runAction(walkIn(2.0f, 0.5f, 100.0f, 1.0f));
        }
    };
    const int beat = getStageIndex();
    switch (beat) {
    case 0:
        stageOpening();
        setStageIndex(1);
        // The wait of 28 seconds outlasts the opening's last sound at 26. Longer waits carry on
        // into later beats: the spokesman's walk is due at 30 seconds, about two seconds into beat
        // 1 and after his hop of 300 units is over.
        stageAfter(kOpeningSeconds);
        return;
    case 1:
        step(figure(kSniperTag));
        fire(figure(kSniperTag), "Attack Sniper", "Stand weapon_sniper");
        fire(figure(kGunnerTag), "Attack Snubber", "Stand weapon_snubber");
        if (spine::SkeletonAnimation* spokesman = figure(kSpokesmanTag)) {
            spokesman->runAction(sg::SGMoveBy::create(0.5f, SGPoint(300.0f, 0.0f)));
            spokesman->setAnimation(0, "Hop Rifle", false);
        }
        if (stage != nullptr) {
            stage->addChild(createSpeechBubble(500, kModalFont, true, SGPoint(200, 840), "Free Drennvale! Take the port!",
                                               0.0f, 5.0f),
                            25);
        }
        setStageIndex(2);
        stageAfter(3.5f);
        return;
    case 2:
        step(figure(kSniperTag));
        fire(figure(kSniperTag), "Attack Sniper", "Stand weapon_sniper");
        playSoundAfter(0.0f, 38);
        setStageIndex(3);
        stageAfter(1.5f);
        return;
    case 3:
        if (stage != nullptr) {
            stage->addChild(createSpeechBubble(500, kModalFont, true, SGPoint(260, 740),
                                               "You cannot stop us! Nobody can stop us now!", 0.0f, 5.0f),
                            25);
        }
        step(figure(kGunnerTag));
        fire(figure(kGunnerTag), "Attack Snubber", "Stand weapon_snubber");
        setStageIndex(4);
        stageAfter(1.5f);
        return;
    case 4:
        fire(figure(kSniperTag), "Attack Sniper", "Stand weapon_sniper");
        playSoundAfter(0.0f, 38);
        setStageIndex(5);
        stageAfter(1.5f);
        return;
    case 5:
        fire(figure(kGunnerTag), "Attack Snubber", "Stand weapon_snubber");
        setStageIndex(6);
        stageAfter(1.5f);
        return;
    case 6: {
        // Undoes the hiding done in stageOpening, now that the lines are about to be shown.
        getStageLayer()->setVisible(true);
        if (sg::SGSprite* curtain = createTiledSprite(static_cast<float>(layerWidth), static_cast<float>(layerHeight),
                                                      "tiles/scene_bg_grid.png")) {
            curtain->setAnchorPoint(SGPoint(0.0f, 0.0f));
            curtain->setPosition(SGPoint(0.0f, 0.0f));
            // Starts clear and fades in over 0.25 seconds, the same time the first line waits, so
            // the text does not come before the curtain is up.
            curtain->setOpacity(0);
            curtain->runAction(sg::SGFadeIn::create(0.25f));
            addChild(curtain, 0);
        }
        // Stands outside the test of the curtain, so the report still starts when the sprite could
        // not be made.
        showFirstLineAfter(0.25f);
        return;
    }
    // Catches an index without a beat of its own and moves it up by one. A negative index climbs
    // to the opening this way: -2 becomes -1, then 0.
    default:
        setStageIndex(beat + 1);
        stageUprising();
    }
}

// Builds the stage and schedules the whole first act in one go. Moves, animations, bubbles and
// sounds are tied together only by their waits, counted from about this call, so moving one cue
// means moving those that belong with it.
void KVUprisingCinema::stageOpening()
{
    const int w = layerWidth;
    const int h = layerHeight;
    sg::SGLayer* stage = sg::SGLayer::create();
    // The later beats reach the actors through this node, by way of figure().
    setStageNode(stage);
    // The flashes' and splashes' frames.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kEffectSheet);

    sg::SGMenuItemSprite* skip = createButton("btn_minigameblue2", this, menu_selector(KVUprisingCinema::onSkipAll));
    sg::SGMenu* skipMenu = KVStoryLineView::makeSkipAllMenu(stage, skip, w, h, true);
    skipMenu->setAnchorPoint(SGPoint(0.0f, 0.0f));
    skipMenu->setTouchPriority(kSkipAllPriority);
    stage->addChild(skipMenu, 11, kSkipAllTag);

    KVRegionMap* map = getRegionMap();
    KVEMapZoneModel* zone = gamedb::readMapZone(*getGameDb(), map != nullptr ? map->getCurrentZoneId() : -1);

    CCGDataDb* data = getDataDb();
    // Gives a model in each case: an id of 0 or less, no data database or a failed read yields a
    // blank weapon with id -1. That lets person fill both weapon slots without testing for null.
    auto weapon = [data](int id) {
        KVEWeaponModel* model = id > 0 && data != nullptr ? data->readWeapon(id) : nullptr;
        if (model == nullptr) {
            model = KVEWeaponModel::create();
            model->setId(-1);
        }
        return model;
    };
    // Makes a model just for drawing a figure; nothing here writes it to the game database. The
    // second weapon is the blank one for everybody, and the spokesman, with weapon 0, has two
    // blanks.
    auto person = [&](int face, int skin, int accessory, int firstWeapon) {
        KVEGameCharacterModel* model = KVEGameCharacterModel::create();
        model->setCharacterId(2);
        model->setFaceId(face);
        model->setCrewSkinId(skin);
        model->setSkinAccessoryId(accessory);
        model->setWeapon1(weapon(firstWeapon));
        model->setWeapon2(weapon(0));
        return model;
    };
    KVEGameCharacterModel* sniperModel = person(22, 9, 0, 3);
    KVEGameCharacterModel* gunnerModel = person(117, 105, 3000000, 5);
    KVEGameCharacterModel* spokesmanModel = person(15, 3, 0, 0);
    KVEGameCharacterModel* officerModel = person(10, 6, 0, 2);

    addMenuBorders(getContentSize(), stage);
    // Stays hidden during the action until beat 6 shows it again.
    getStageLayer()->setVisible(false);
    addFittedSprite(getContentSize(), this, kBackdropTag, kUprisingBackdrop);

    if (CCGTextWriterWidget* title = CCGTextWriterWidget::create(SGPoint(0.0f, 0.0f), 0)) {
        title->setAnchorPoint(SGPoint(0.5f, 0.5f));
        title->setPosition(SGPoint(static_cast<float>(w / 2), static_cast<float>(h - 100)));
        title->setScale(1.5f);
        title->setRemovedWhenDone(false);
        title->setDuration(2.0);
        stage->addChild(title, 100);
        char text[160];
        // A zone name too long for the 160 bytes is cut short, and the text is still terminated.
        std::snprintf(text, sizeof text, "%s Starport", zone->getName().c_str());
        title->writeText(text);
    }
    char dateText[96];
    std::snprintf(dateText, sizeof dateText, "Date: %s", formatGameDate(currentTurn()));
    sg::SGLabelBMFont* date = createLabel(dateText, -1, -1, kTitleFont);
    date->setPosition(SGPoint(static_cast<float>(w / 2), static_cast<float>(h - 180)));
    date->setAnchorPoint(SGPoint(0.5f, 0.1f));
    date->setScale(1.25f);
    // Keeps the date unseen during its one-second wait; otherwise it would be on screen before the
    // fade-in begins.
    date->setOpacity(0);
    date->runAction(sg::SGSequence::create(sg::SGDelayTime::create(1.0f), sg::SGFadeIn::create(0.25f)));
    stage->addChild(date);
    playSoundEffect(3, false);

    spine::SkeletonAnimation* spokesman = createStandingFigure(spokesmanModel);
    spine::SkeletonAnimation* officer = createStandingFigure(officerModel);
    spine::SkeletonAnimation* sniper = createStandingFigure(sniperModel);
    spine::SkeletonAnimation* gunner = createStandingFigure(gunnerModel);
    if (spokesman != nullptr) {
        spokesman->setPosition(SGPoint(static_cast<float>(w - 150), 40.0f));
        // Negating the present scale mirrors the figure and keeps the size it was created with.
        spokesman->setScaleX(-spokesman->getScaleX());
        spokesman->runAction(walkIn(30.0f, 0.5f, 50.0f, 0.0f));
        stage->addChild(spokesman, 11, kSpokesmanTag);
    }
    if (officer != nullptr) {
        officer->setPosition(SGPoint(static_cast<float>(w - 500), 100.0f));
        officer->runAction(sg::SGSequence::create(sg::SGDelayTime::create(24.5f), sg::SGFadeOut::create(1.5f)));
        // The hit is queued with a delay of 23.5 seconds, half a second after the 23 given to the
        // sniper's attack. The death follows when the hit has played, while the fade runs from
        // 24.5 to 26 seconds.
        officer->addAnimation(0, "Hit Generic 2H", false, 23.5f);
        officer->addAnimation(0, "Death Stance2", false, 0.0f);
        listenFor(officer, "Bleed", "Torso_mesh_bone3",
                  [this](spine::Bone* bone, sg::SGNode* f) { spawnBloodSplash(bone, f); });
        // Has no tag because no later beat looks for the officer, who has faded out by then.
        stage->addChild(officer, 10);
    }
    struct Bubble {
        float at;
        float hold;
        SGPoint place;
        float width;
        const char* font;
        bool arrow;
        const char* text;
    };
    // The first two numbers of a row go to createSpeechBubble as its last two arguments. Rows may
    // overlap, since the first starts at 3 with a hold of 9 and the second starts at 6, so
    // neighbouring speakers need different places.
    const Bubble bubbles[] = {
        {3.0f, 9.0f, SGPoint(static_cast<float>(w - 680), 700), 600, kTitleFont, false,
         "I will search this transport, whoever its cargo is for."},
        {6.0f, 9.0f, SGPoint(static_cast<float>(w - 130), 840), 500, kModalFont, true,
         "There is no reason to search us, officer."},
        {12.5f, 6.0f, SGPoint(static_cast<float>(w - 680), 680), 600, kTitleFont, false, "It is protocol. No discussion."},
        {16.0f, 6.0f, SGPoint(static_cast<float>(w - 130), 840), 500, kModalFont, true,
         "Surely a reasonable man can be... compensated?"},
        {21.0f, 3.0f, SGPoint(360, 560), 250, kModalFont, false, "Now!"},
        {25.0f, 5.0f, SGPoint(static_cast<float>(w - 130), 840), 500, kModalFont, true, "For the Drenn! For the Drenn!"},
    };
    for (const Bubble& b : bubbles) {
        if (sg::SGNode* bubble = createSpeechBubble(b.width, b.font, b.arrow, b.place, b.text, b.at, b.hold)) {
            stage->addChild(bubble, 25);
        }
    }
    if (sniper != nullptr) {
        sniper->setPosition(SGPoint(-500.0f, 0.0f));
        sniper->runAction(walkIn(15.75f, 1.0f, 570.0f, 2.0f));
        // The listener stays on the figure, so the attacks in beats 1, 2 and 4 need no new one for
        // their flashes.
        listenFor(sniper, "Sniper Fire", "Firepoint Rifle",
                  [this](spine::Bone* bone, sg::SGNode* f) { spawnSniperFlash(bone, f); });
        sniper->addAnimation(0, "Attack Sniper", false, 23.0f);
        sniper->addAnimation(0, "Stand weapon_sniper", true, 0.0f);
        stage->addChild(sniper, 11, kSniperTag);
    }
    // This sound and the one at 18.5 each come a quarter of a second after a walk begins, the
    // sniper's at 15.75 and the gunner's at 18.25.
    playSoundAfter(16.0f, 51);
    if (gunner != nullptr) {
        gunner->setPosition(SGPoint(-500.0f, 80.0f));
        // The second wait counts from the end of the first walk: 18.25 + 1 + 5.75 makes 25
        // seconds, when the last bubble is due. The gunner goes from x -500 to 195, then on to
        // 295.
        gunner->runAction(sg::SGSequence::create(walkIn(18.25f, 1.0f, 695.0f, 2.0f), walkIn(5.75f, 0.75f, 100.0f, 1.0f)));
        listenFor(gunner, "Snubber Fire", "Firepoint Rifle",
                  [this](spine::Bone* bone, sg::SGNode* f) { spawnSnubberFlash(bone, f); });
        stage->addChild(gunner, 10, kGunnerTag);
    }
    playSoundAfter(18.5f, 51);
    playSoundAfter(21.0f, 49);
    playSoundAfter(23.85f, 66);
    playSoundAfter(26.0f, 38);
    addChild(stage, 0);
}
