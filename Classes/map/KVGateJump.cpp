/*
 * Shows a hyperwarp gate before and after a jump, and carries the jump out in the save. Opening
 * the screen looks up the gate, the quadrant at its other end and the arrival tile, then turns
 * ship, crew and gate figures into a preview of warnings and costs. The jump button or its key
 * resolves the jump inside a savepoint, with the screen itself passed to the resolver as the host
 * for talents, log entries and damage. Once the arrival is stored, a result box and a Continue
 * button take the preview's place, and Continue merely pops the scene. Two flags, jump started and
 * jump done, decide what the shared key action does.
 */
#include "map/KVGateJump.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>

#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Scores.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/TravelPath.h"
#include "services/KVSheetPages.h"
#include "services/KVSoundEffects.h"
#include "services/NativeInterface.h"
#include "base/SGDictionary.h"
#include "hud/KVHudBarkBox.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "input/SGTouchDispatcher.h"
#include "models/crew/KVERetainedMember.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "director/SGLog.h"
#include "state/KVMapShipSprite.h"
#include "host/KVMapOverlayDelegate.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGamePathStepModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionMapGateModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "turn/KVTurnProcessing.h"
#include "ui/KVELinearLayer.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "sprites/SGAnimation.h"
#include "actions/SGAnimate.h"
#include "actions/SGDelayTime.h"
#include "actions/SGMoveTo.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGRepeatForever.h"
#include "actions/SGRotateBy.h"
#include "actions/SGScaleBy.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "particles/SGParticleSystemQuad.h"
#include "rules/KVRandom.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "ui/KVSpineManager.h"
#include "render/SGTextureCache.h"

namespace {

// The rumour type that gateJumpRadiationStorm looks for; other rumours over the quadrant do not
// affect the jump.
constexpr int kGateJumpRadiationStorm = 6;
// The trait kind handed to the arrival traits in onJump and to traitDrift, so both work on the
// same trait.
constexpr int kGateJumpTraitKind = 35;

}  // namespace

// Works from the input struct alone, without reading the save or the screen. Rows are shown in the
// order they are pushed: hazards first, then the verdict. A storm or too little navigation adds a
// warning, while a weak drive or missing fuel also makes the jump an emergency.
KVGateJumpPreview gateJumpPreview(const KVGateJumpPreviewInput& in)
{
    KVGateJumpPreview p;
    if (in.radiationStorm) {
        p.rows.push_back({"icon_prop_danger.png",
                          panelText("The quadrant-wide radiation storm affecting %s greatly increases the risk of "
                                    "Hyperwarp travel.",
                                    in.quadrantName.c_str())});
    }
    if (in.crewNavigation < in.requiredNavigation) {
        p.rows.push_back({"ui_hud_warning_navigation.png",
                          "We are understaffed in skilled Navigators. This jump will be risky!"});
    }
    // The drive must at least match the ship's mass; equal is enough. The 2000 mark picks the
    // wording: drive 3000 against ship 3500 is called not powerful enough, drive 1500 against 3500
    // is called damaged, and drive 1500 against 1200 gives no warning.
    if (in.driveMass > 2000 && in.driveMass < in.shipMass) {
        p.emergency = true;
        p.rows.push_back({"ui_hud_warning_comps.png",
                          panelText("Our Hyperwarp Drive is not powerful enough to safely jump our ship's "
                                    "current Mass (%d Drive Mass and %d Ship Mass.)",
                                    in.driveMass, in.shipMass)});
    } else if (in.driveMass < in.shipMass) {
        p.emergency = true;
        p.rows.push_back({"ui_hud_warning_comps.png",
                          "Our Hyperwarp Drive is so damaged that it is not capable of powering a safe hyperwarp jump "
                          "(above 60% Dmg)."});
    }
    // Fuel equal to the cost is still enough, which agrees with the test for fuelText below. The
    // empty icon name gives this row text without a picture.
    if (in.fuel < in.jumpCost) {
        p.emergency = true;
        p.rows.push_back({"", "We lack the Water-Fuel required for safe hyperwarp jump."});
    }
    // The verdict comes after the tests above, since each of them may have set the flag. Ready
    // talents are mentioned for a normal jump alone.
    if (p.emergency) {
        p.rows.push_back({"ui_hud_warning_hyper_notok.png",
                          panelText("We are about to make an EMERGENCY hyperwarp jump along %s to %s.",
                                    in.gateName.c_str(), in.destinationName.c_str())});
        p.rows.push_back({"icon_prop_danger.png",
                          "Such a jump will risk damage to both ship and crew as well as taking much longer than the "
                          "usual."});
    } else {
        p.rows.push_back({"ui_hud_warning_hyper_ok.png",
                          panelText("We are about to hyperwarp jump along %s headed to %s.", in.gateName.c_str(),
                                    in.destinationName.c_str())});
        if (in.precisionTalentReady) {
            p.rows.push_back({"icon_prop_trait.png", "A Hyperwarp Jump Talent is at the ready."});
        }
        if (in.saveTalentReady) {
            p.rows.push_back({"icon_prop_navigation.png", "A Navigation Skill Save Talent is at the ready."});
        }
    }
    p.fuelText = in.fuel >= in.jumpCost ? panelText("Uses %d of %d Fuel", in.jumpCost, in.fuel)
                                        : panelText("Not Enough Fuel (%d)", in.jumpCost);
    // An emergency takes five times the gate's length: a gate of length 4 is announced as 20. The
    // ship's jump time percentage is not part of this estimate; it enters through jumpInputs.
    p.durationText =
        panelText("Duration %s", formatDuration(in.gateLength * (p.emergency ? 5 : 1), false));
    p.dangerText = panelText("Danger %d", in.gateDanger);
    return p;
}

namespace {

// A function-local static is built on first use, so a host may register its factory from another
// file's static initialiser without depending on the order of initialisation.
KVGateJump::HudBarFactory& gateJumpHudBarFactory()
{
    static KVGateJump::HudBarFactory factory;
    return factory;
}

// The rumour over the ship's quadrant: the map's own when it keeps one, else
// the save's row of the region.
bool gateJumpRadiationStorm(KVRegionMap* map, CCGGameDb* db, int regionId)
{
    // The save is asked just when the map returns null. A rumour whose id is -1 counts as none,
    // also when it is the map's own, and then the save is not consulted.
    KVERumorQuadrantModel* rumor = map->getQuadrantRumor();
    if (rumor == nullptr) {
        rumor = gamedb::readRumorQuadrantByRegion(*db, regionId);
    }
    return rumor != nullptr && rumor->getId() != -1 && rumor->getRumorType() == kGateJumpRadiationStorm;
}

}  // namespace

// Returns false with touches working again when the screen or its scene cannot be made, so the
// caller can carry on where it was.
bool openGateJumpScreen(int direction, KVRegionMap* regionMap, KVTurnProcessing* turns, CCGDataDb* data)
{
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    sg::SGTouchDispatcher* touches = director->getTouchDispatcher();
    if (touches != nullptr) {
        // Touches are off while the screen is built, so a second tap on the gate cannot open
        // another one. Each way out has to restore them: the failure branch does it here, the
        // transition does it on success.
        touches->setDispatchEvents(false);
    }
    KVGateJump* screen = KVGateJump::create(direction, regionMap, turns, data);
    sg::SGScene* scene = screen != nullptr ? sg::SGScene::create() : nullptr;
    if (scene == nullptr) {
        if (touches != nullptr) {
            touches->setDispatchEvents(true);
        }
        return false;
    }
    scene->addChild(screen);
    // The transition turns touches on again when it ends.
    director->pushScene(sg::SGTransitionFade::create(0.18f, scene));
    return true;
}

// Affects screens opened afterwards. Passing an empty function brings back the built-in bar,
// because initWithGate tests the factory before calling it.
void KVGateJump::setHudBarFactory(HudBarFactory factory) { gateJumpHudBarFactory() = std::move(factory); }

// Returns an autoreleased screen, so the caller must add it to a parent or retain it to keep it.
// When init fails the screen is deleted at once, which means the destructor also runs on one that
// was set up part of the way.
KVGateJump* KVGateJump::create(int direction, KVRegionMap* regionMap, KVTurnProcessing* turns, CCGDataDb* data)
{
    auto* screen = new KVGateJump();
    if (screen->initWithGate(direction, regionMap, turns, data)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

KVGateJump::~KVGateJump()
{
    // Setting each member to a null of its own type lets go of what initWithGate and buildScenery
    // retained.
    retainMember(m_gate, static_cast<KVEMapGateModel*>(nullptr));
    retainMember(m_destination, static_cast<KVEMapQuadrantModel*>(nullptr));
    retainMember(m_arrivalGate, static_cast<KVERegionMapGateModel*>(nullptr));
    retainMember(m_figure, static_cast<KVMapShipSprite*>(nullptr));
    retainMember(m_spineManager, static_cast<KVSpineManager*>(nullptr));
    // The backdrops and the ship are big and seldom shown again soon.
    if (sg::SGTextureCache* textures = sg::SGTextureCache::sharedTextureCache()) {
        // Which backdrop was loaded depends on the region's id, so both keys are dropped rather
        // than working out the one in use.
        for (const char* key : {"tiles/Spacebox_0.jpg", "tiles/Spacebox_1.jpg", "sprites/ship_approach.png"}) {
            textures->removeTextureForKey(key);
        }
    }
}

// Returns null when the effect cannot be made, and callers test for that, so a missing effect
// costs the picture but not the jump. Finished effects remove themselves, which is why the one-off
// bursts need no clean-up.
sg::SGParticleSystemQuad* KVGateJump::makeParticle(const char* plistFile, float scale)
{
    sg::SGParticleSystemQuad* particles = sg::SGParticleSystemQuad::create(plistFile);
    if (particles == nullptr) {
        return nullptr;
    }
    particles->setAutoRemoveOnFinish(true);
    particles->setPositionType(sg::kSGPositionTypeRelative);
    particles->setScale(scale);
    return particles;
}

// Needs the region map borrowed and m_figure set, as initWithGate does before the call. It leaves
// behind the skeleton, the gate batch and the gate's position, which the engine, streak and jump
// effects use later.
void KVGateJump::buildScenery()
{
    const sg::SGSize size = getContentSize();
    KVERegionModel* region = getRegionMap()->getRegion();
    const int regionId = region != nullptr ? region->getId() : 0;
    // Odd and even region ids alternate between the two pictures: region 7 gets Spacebox_1, region
    // 8 gets Spacebox_0, and a missing region counts as 0.
    addFittedSprite(size, this, -1, panelText("tiles/Spacebox_%d.jpg", regionId % 2));
    if (sg::SGParticleSystemQuad* stars = makeParticle("peffs/peff_kickstarter_starfield.plist", 5.0f)) {
        stars->setPosition(sg::SGPoint(size.width * 0.5f, size.height * 0.5f));
        addChild(stars);
    }

    // The ship comes in on its set-up animation; the event at its end lights
    // the engines, red when the drive is damaged.
    retainMember(m_spineManager, KVSpineManager::create());
    m_shipSkeleton = m_spineManager->loadSkeleton("sprites/ship_approach.json", "sprites/ship_approach.txt");
    // The screen also works without the ship's skeleton: later users of m_shipSkeleton test it for
    // null and skip their effect.
    if (m_shipSkeleton != nullptr) {
        const std::string skin =
            m_figure->getShipType() != nullptr ? m_figure->getShipType()->getSkinName() : std::string();
        m_shipSkeleton->setScale(1.0f);
        m_shipSkeleton->setDebugBones(false);
        m_shipSkeleton->setSkin("Universal");
        // The ship's own skin is set after the general one. A ship without a type keeps
        // "Universal".
        if (!skin.empty()) {
            m_shipSkeleton->setSkin(skin);
        }
        m_shipSkeleton->setPosition(sg::SGPoint(360, 260));
        addChild(m_shipSkeleton);
        m_shipSkeleton->setToSetupPose();
        // The intro animation is named after the skin. If it is not found, the ship stays in its
        // setup pose, and as no events arrive from that animation the engines are not lit by it.
        const std::string setup = "Setup " + skin;
        if (m_shipSkeleton->getSkeletonData().findAnimation(setup) != nullptr) {
            m_shipSkeleton->setAnimation(0, setup, false);
        } else {
            sg::SGLog("Spine: Animation not found: %s", setup.c_str());
        }
        // One damaged compartment of component type 3 is enough to turn the flag on. It is worked
        // out here once and read when startEngines runs, at the end of the intro.
        m_redEngine = false;
        if (sg::SGArray* compartments = m_figure->getCompartments()) {
            for (unsigned i = 0; i < compartments->count(); ++i) {
                auto* c = static_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
                m_redEngine = m_redEngine || (c->getComponentType() == 3 && c->getComponentDamage() != 0);
            }
        }
        // The events are looked up by name once, and the listener then compares pointers instead
        // of strings.
        const spine::SkeletonData& data = m_shipSkeleton->getSkeletonData();
        const spine::EventData* setupComplete = data.findEvent("Setup Complete");
        const spine::EventData* fireLines = data.findEvent("Fire Lines");
        // The skeleton is the screen's child: it never outlives the screen.
        m_shipSkeleton->setEventListener([this, setupComplete, fireLines](int, spine::Event* event) {
            // Besides guarding the reads below, this keeps an event without data from matching a
            // lookup above that found nothing, since both would be null.
            if (event == nullptr || event->data == nullptr) {
                return;
            }
            if (event->data == setupComplete) {
                startEngines();
            } else if (event->data == fireLines) {
                showFireLines(event->intValue);
            }
        });
    }

    // The gate, breathing through its frames and slowly turning.
    m_gateBatch = sg::SGSpriteBatchNode::create(sheetpages::kMapBatch, 29);
    // Set even when the batch is missing, because the glow and the jump burst use it too. On a
    // 1280 by 720 layer the gate sits at 832, 540.
    m_gatePosition = sg::SGPoint(size.width * 0.65f, size.height * 0.75f);
    if (m_gateBatch != nullptr) {
        addChild(m_gateBatch, 1);
        sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
        if (sg::SGSprite* gate = sg::SGSprite::createWithSpriteFrameName("frame_hyperwarp_0028.png")) {
            sg::SGArray* cycle = sg::SGArray::create();
            // The name pattern has two fixed zeros, so it fits two-digit indices. Frames the cache
            // lacks are left out and the cycle just gets shorter.
            auto addFrame = [frames, cycle](int index) {
                if (sg::SGSpriteFrame* frame = frames->spriteFrameByName(
                        panelText("frame_hyperwarp_00%d.png", index).c_str())) {
                    cycle->addObject(frame);
                }
            };
            for (int i = 29; i <= 70; ++i) {
                addFrame(i);
            }
            // The way back leaves out frames 70 and 29, so neither end is shown twice running.
            // That makes 42 frames up and 40 down, 82 in all, or 20.5 seconds a cycle at 0.25
            // each.
            for (int i = 69; i >= 30; --i) {
                addFrame(i);
            }
            // A cycle without frames would give the animation nothing to show, so the gate then
            // keeps its first frame and just turns.
            if (cycle->count() > 0) {
                gate->runAction(
                    sg::SGRepeatForever::create(sg::SGAnimate::create(sg::SGAnimation::create(cycle, 0.25f))));
            }
            // This draw comes from the game's shared generator, so opening the screen moves the
            // sequence on by one value. Adding or removing draws here changes later rolls for the
            // same seed.
            gate->setRotation(static_cast<float>(nextRandomValue() % 360));
            // About two degrees a second, slow enough to seem to drift.
            gate->runAction(sg::SGRepeatForever::create(sg::SGRotateBy::create(180.0f, 365.0f, 365.0f)));
            gate->setPosition(m_gatePosition);
            gate->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            gate->setScale(4.0f);
            m_gateBatch->addChild(gate);
        }
    }
    if (sg::SGParticleSystemQuad* glow = makeParticle("peffs/peffect_kv2_hyperwarp_gate1.plist", 0.6f)) {
        glow->setPosition(m_gatePosition);
        addChild(glow);
    }
    m_bottomStrip = addBottomStrip();
}

// Called once for the preview and again for the result. Returns null when the frame's art is
// missing, and nothing is added then.
sg::extension::SGScale9Sprite* KVGateJump::addBottomStrip()
{
    sg::extension::SGScale9Sprite* strip = sg::extension::SGScale9Sprite::createWithSpriteFrameName(
        "main_hud_stack_bg_small_side.png", sg::SGRect(84, 50, 5, 5));
    if (strip != nullptr) {
        strip->setContentSize(sg::SGSize(300, 100));
        strip->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        strip->setPosition(sg::SGPoint(getContentSize().width * 0.5f, -8.0f));
        addChild(strip);
    }
    return strip;
}

// Runs when the intro animation reports its "Setup Complete" event, so the flames do not burn
// while the ship is still being set up.
void KVGateJump::startEngines()
{
    if (m_shipSkeleton == nullptr) {
        return;
    }
    const char* file = m_redEngine ? "peffs/peff_engine_red.plist" : "peffs/peff_engine_blue.plist";
    // The flames are children of the skeleton and so move with the ship. Their tags 9000 and 9001
    // are how onJump finds them again to shut them down; a change here must be made there too.
    auto light = [this, file](const spine::Bone* bone, int tag) {
        sg::SGParticleSystemQuad* flame = bone != nullptr ? makeParticle(file, 1.0f) : nullptr;
        if (flame == nullptr) {
            return;
        }
        flame->setRotation(-135.0f);
        flame->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        // Replaces the scale of 1 passed to makeParticle, so the size of a flame is set by its
        // bone.
        flame->setScale(bone->scaleX);
        flame->setPosition(sg::SGPoint(bone->x, bone->y));
        m_shipSkeleton->addChild(flame, 1, tag);
    };
    light(m_shipSkeleton->findBone("Engine"), 9000);
    const spine::Bone* second = m_shipSkeleton->findBone("Engine 2");
    // A second engine bone that rests exactly on the skeleton's origin is treated as unused and
    // gets no flame.
    if (second != nullptr && (second->worldX != 0.0f || second->worldY != 0.0f)) {
        light(second, 9001);
    }
}

// Sends a volley of streaks from the ship into the gate. It is started by the "Fire Lines" event,
// whose integer value says whether a burst goes with it.
void KVGateJump::showFireLines(int eventValue)
{
    const spine::Bone* bone = m_shipSkeleton != nullptr ? m_shipSkeleton->findBone("bone2") : nullptr;
    if (bone == nullptr || m_gateBatch == nullptr) {
        return;
    }
    const sg::SGPoint ship = m_shipSkeleton->getPosition();
    // Turns the bone's place within the skeleton into the screen's coordinates, where the gate
    // position is kept. With the ship at 360, 260, scale 1 and the bone at 40, 30, the streaks
    // start around 400, 290.
    const sg::SGPoint from(ship.x + m_shipSkeleton->getScaleX() * bone->worldX,
                           ship.y + m_shipSkeleton->getScaleY() * bone->worldY);
    const float dx = from.x - m_gatePosition.x;
    const float dy = from.y - m_gatePosition.y;
    // Half the distance to the gate, counted in steps of 23 points. A distance of 460 gives 20
    // steps and a half of 10; anything under 46 gives 0.
    const int half = static_cast<int>(std::sqrt(dx * dx + dy * dy) / 23.0f) / 2;
    if (eventValue > 0) {
        if (sg::SGParticleSystemQuad* burst = makeParticle("peffs/peffect_kv2_hyperwarp_burst1.plist", 1.0f)) {
            burst->setPosition(from);
            addChild(burst, 2);
        }
    }
    for (int i = 0; i < 15; ++i) {
        const char* frame = nextRandomValue() % 2 == 0 ? "hwjump_stars1.png" : "hwjump_stars2.png";
        sg::SGSprite* streak = sg::SGSprite::createWithSpriteFrameName(frame);
        // Each streak starts beside the ship on a diagonal, up and to the left or down and to the
        // right, which spreads the volley. With a 50, b 3 and c 2, an upward one starts 47 to the
        // left and 48 higher.
        sg::SGPoint at = from;
        const bool up = nextRandomValue() % 2 == 0;
        const int a = 1 + nextRandomValue() % 100;
        const int b = 1 + nextRandomValue() % 5;
        at.x = up ? at.x - static_cast<float>(a) + static_cast<float>(b)
                  : at.x + static_cast<float>(a) - static_cast<float>(b);
        const int c = 1 + nextRandomValue() % 5;
        at.y = up ? at.y + static_cast<float>(a) - static_cast<float>(c)
                  : at.y - static_cast<float>(a) + static_cast<float>(c);
        // The test avoids a remainder by zero close to the gate. With a half of 10 the stretch is
        // 1 to 10, so the streak's scale factor below lies between 11 and 20.
        const int stretch = half > 0 ? 1 + nextRandomValue() % half : 0;
        // Tested after the draws on purpose of order: a missing picture still uses up the same
        // number of random values, so later rolls do not depend on the art.
        if (streak == nullptr) {
            continue;
        }
        streak->setPosition(at);
        streak->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        // Turns the streak along its line to the gate. The factor converts radians to degrees, and
        // the minus sign is there because node rotation runs clockwise while atan2 counts the
        // other way.
        streak->setRotation(-std::atan2(at.y - m_gatePosition.y, at.x - m_gatePosition.x) * 57.2958f);
        // Moving, stretching and the removal run side by side. The removal comes after 0.2 of the
        // 0.3 seconds, so a streak vanishes about two thirds of the way, while it is still
        // thinning out.
        streak->runAction(sg::SGSpawn::create(
            sg::SGMoveTo::create(0.3f, m_gatePosition),
            sg::SGScaleBy::create(0.3f, static_cast<float>(half + stretch), 0.0f),
            sg::SGSequence::create(sg::SGDelayTime::create(0.2f), sg::SGRemoveSelf::create(true), nullptr), nullptr));
        // A batch node draws its children from one texture, so the streak pictures have to be on
        // the same sheet as the gate's frames.
        m_gateBatch->addChild(streak);
    }
}

// Checks everything the jump will need before building anything visible, and returns false on the
// first thing that is absent. The turn processing may be null here: the preview still shows, but
// onJump then fails and is undone.
bool KVGateJump::initWithGate(int direction, KVRegionMap* regionMap, KVTurnProcessing* turns, CCGDataDb* data)
{
    if (!KVLayer::init() || regionMap == nullptr || regionMap->getGameDb() == nullptr ||
        regionMap->getShipFigure() == nullptr) {
        return false;
    }
    // Has to come before the first use of getGameDb, getGameData or getRegionMap, which the rest
    // of this method and buildScenery rely on.
    borrowFrom(regionMap, data);
    m_turns = turns;
    retainMember(m_figure, regionMap->getShipFigure());
    CCGGameDb* db = getGameDb();
    const sg::SGSize screen = getContentSize();
    // Despite the getter's name this value is used as a quadrant id: it looks up the gate and the
    // current quadrant. The region's own id is read from the quadrant.
    const int here = getGameData()->getRegionId();
    KVEMapGateModel* gate = gamedb::readMapGateForQuadDir(*db, here, direction);
    if (gate == nullptr || gate->getId() == -1) {
        sg::SGLog("Gate jump: no open gate leaves quadrant %d at gate %d", here, direction);
        return false;
    }
    int destinationId = 0;
    int arrivalDir = 0;
    // A gate is stored once with two ends, and the ship may be at either. With ends at quadrant 3,
    // direction 2 and quadrant 8, direction 5, a ship in 3 goes to 8 and arrives at direction 5;
    // from 8 it goes to 3 and arrives at direction 2.
    if (gate->getQuadrant1_id() == here) {
        destinationId = gate->getQuadrant2_id();
        arrivalDir = gate->getQuadrant2_dir();
    } else if (gate->getQuadrant2_id() == here) {
        destinationId = gate->getQuadrant1_id();
        arrivalDir = gate->getQuadrant1_dir();
    } else {
        sg::SGLog("Gate jump: gate %d does not end in quadrant %d", gate->getId(), here);
        return false;
    }
    KVEMapQuadrantModel* destination = gamedb::readMapQuadrant(*db, destinationId);
    if (destination == nullptr || destination->getId() == -1) {
        sg::SGLog("Gate jump: gate %d leads to quadrant %d, which the galaxy lacks", gate->getId(), destinationId);
        return false;
    }
    // The arrival tile belongs to the destination's region map, so it is looked up by the region
    // id of that quadrant, not by the quadrant's id.
    KVERegionMapGateModel* arrival = gamedb::readRegionMapGate(*db, destination->getRegionId(), arrivalDir);
    if (arrival == nullptr || arrival->getId() == -1) {
        sg::SGLog("Gate jump: region %d has no tile for gate %d", destination->getRegionId(), arrivalDir);
        return false;
    }
    // Kept for the life of the screen, because onJump and the bar need them long after this method
    // has returned.
    retainMember(m_gate, gate);
    retainMember(m_destination, destination);
    retainMember(m_arrivalGate, arrival);
    buildScenery();

    KVGateJumpPreviewInput in;
    KVEMapQuadrantModel* current = gamedb::readMapQuadrant(*db, here);
    // The storm that counts is the one over the quadrant being left, not the one at the
    // destination.
    in.radiationStorm = current != nullptr && gateJumpRadiationStorm(regionMap, db, current->getRegionId());
    in.quadrantName = current != nullptr ? current->getName() : std::string();
    in.crewNavigation = m_figure->getCrewJobSkills() != nullptr ? m_figure->getCrewJobSkills()->getSkNavigation() : 0;
    // Without a summary the masses and the cost stay 0. Then 0 is not below 0, and the preview
    // shows neither a drive nor a fuel emergency.
    const KVEShipComponentModel* summary = m_figure->getShipSummary();
    in.requiredNavigation = summary != nullptr ? summary->getSkNavigation() : 0;
    in.driveMass = summary != nullptr ? summary->getDriveMass() : 0;
    in.shipMass = summary != nullptr ? summary->getMass() : 0;
    in.jumpCost = summary != nullptr ? summary->getJumpCost() : 0;
    in.fuel = m_figure->getShip()->getFuel();
    in.gateName = gate->getName();
    in.destinationName = destination->getName();
    in.gateLength = gate->getLength();
    in.gateDanger = gate->getDanger();
    const int turn = getGameData()->getTurn();
    const int shipId = m_figure->getShip()->getId();
    // These two reads just tell whether a talent is ready, for the preview's rows. The talent that
    // acts is read anew through readyTalent during the jump.
    KVETalentModel* precision = gamedb::readShipTalentRandomByAction(*db, turn, 35, shipId);
    KVETalentModel* save = gamedb::readShipTalentRandomByAction(*db, turn, 4, shipId);
    in.precisionTalentReady = precision != nullptr && precision->getId() != -1;
    in.saveTalentReady = save != nullptr && save->getId() != -1;
    // From here on the preview is fixed. Its emergency flag picks the button and is passed on by
    // jumpInputs, so the jump is resolved as the kind the player was shown.
    m_preview = gateJumpPreview(in);
    // The navigation panel: the map and the way back always, orbit while the
    // ship is at a world; the status screen through the turn processing.
    addMainMenuTrio(true, true, regionMap->canReturnToOrbit(), menu_selector(KVGateJump::onStatusButton),
                    kitAction(KitAction::Back), kitAction(KitAction::ReturnToOrbit),
                    regionMap->keyLabels());
    (void)screen;
    // The HUD bar of the map screens, headed by the gate; a registered
    // factory makes it instead where a host wants its own.
    if (gateJumpHudBarFactory()) {
        // A registered factory replaces the built-in bar entirely: if it returns null there is no
        // bar. In both cases m_hudBar is not set here, and the refresh after the jump and the
        // cargo key skip it.
        if (sg::SGNode* bar = gateJumpHudBarFactory()(this, regionMap)) {
            addChild(bar, 23);
        }
    } else {
        buildHudBar(regionMap);
    }
    buildInfoBox();
    sg::SGNode* boxNode = nullptr;
    m_barkBox = KVHudBarkBox::make(3, regionMap, &boxNode);
    // The box object and the node to display are separate: make fills in boxNode. The order of 102
    // puts it above the bar at 23 and the buttons at 25.
    if (m_barkBox != nullptr) {
        m_barkBox->setOverlayDelegate(dynamic_cast<KVMapOverlayDelegate*>(regionMap));
        addChild(boxNode, 102);
    }
    return true;
}

// Needs m_gate, whose danger and name head the bar. The order matters: buildHeader returns the
// left edge that buildWarnings continues from, and the dirty flags are set before buildStatusLine
// so that it draws current values.
void KVGateJump::buildHudBar(KVRegionMap* regionMap)
{
    m_hudBar = KVRegionMapHudEverywhere::create();
    if (m_hudBar == nullptr) {
        return;
    }
    m_hudBar->setDelegate(regionMap);
    m_hudBar->setOverlayDelegate(dynamic_cast<KVMapOverlayDelegate*>(regionMap));
    const int faction = regionMap->localFactionId();
    const int left = m_hudBar->buildHeader(6, getGameData()->getTurn(), m_hudBar->reputationWith(faction),
                                           m_gate->getDanger(), faction, m_gate->getName());
    m_hudBar->setHudMode(1);
    m_hudBar->buildWarnings(left);
    // The money is handed over as a number, so the bar does not follow later changes by itself;
    // onJump builds the footer again after the jump.
    m_hudBar->buildFooter(KVRegionMapHudEverywhere::kHostPushes, getGameData()->getMoney());
    m_hudBar->setCaptainHealthDirty(true);
    m_hudBar->setHullDirty(true);
    m_hudBar->setFuelDirty(true);
    m_hudBar->buildStatusLine();
    addChild(m_hudBar, 23);
}

// Lays out the finished preview, so m_preview must have been filled first. The box and the jump
// button are added together here, and onJump removes both by their tags.
void KVGateJump::buildInfoBox()
{
    const sg::SGSize size = getContentSize();
    // Half the screen less a margin, at most 600. A width of 1280 gives a box of 540 and text 480
    // wide; at 1600 the limit applies and the text is 540 wide.
    const int boxWidth = std::min(static_cast<int>(size.width) / 2 - 100, 600);
    const int textWidth = boxWidth - 60;
    KVELinearLayer* layout = KVELinearLayer::create();
    if (layout == nullptr) {
        return;
    }
    layout->setSpacing(5);
    for (const KVGateJumpPreview::Row& row : m_preview.rows) {
        if (sg::SGNode* line = createTextBlock(row.text.c_str(), static_cast<float>(textWidth), -1,
                                               "fonts/kv2_body_small_white.fnt", 1, row.icon)) {
            layout->addNode(line);
        }
    }
    if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
        layout->addNode(spacer);
    }
    // Fuel, duration and danger: an icon with its figure beside it.
    sg::SGNode* figures = sg::SGNode::create();
    figures->setContentSize(sg::SGSize(static_cast<float>(textWidth), 100.0f));
    // The anchor keeps long texts inside the row: fuel grows rightwards from the left edge, danger
    // leftwards from the right edge, and the duration spreads from the middle on a lower line.
    auto addFigure = [this, figures](const char* icon, const std::string& text, sg::SGPoint at, sg::SGPoint anchor) {
        figures->addChild(createFigure(icon, text, at, anchor));
    };
    addFigure("icon_prop_fuel.png", m_preview.fuelText, sg::SGPoint(20, 60), sg::SGPoint(0.0f, 0.0f));
    addFigure("icon_prop_duration.png", m_preview.durationText,
              sg::SGPoint(static_cast<float>(textWidth / 2), 10.0f), sg::SGPoint(0.5f, 0.0f));
    addFigure("icon_prop_danger.png", m_preview.dangerText, sg::SGPoint(static_cast<float>(textWidth - 20), 60.0f),
              sg::SGPoint(1.0f, 0.0f));
    layout->addNode(figures);

    addFramedBox(layout, textWidth, "HYPERWARP JUMP", kBoxZ);
    addActionButton(false);
}

// The anchor is set after the item is made, so the given point means the item's left, middle or
// right edge as the caller chooses.
sg::SGNode* KVGateJump::createFigure(const char* icon, const std::string& text, sg::SGPoint at, sg::SGPoint anchor)
{
    sg::SGNode* item = createIconText(text.c_str(), -1, icon, at, 0, 1.0f);
    item->setAnchorPoint(anchor);
    return item;
}

// Shared by the preview and the result. The layout must already hold its rows, because the frame
// is sized from their total height and rows added later would not be counted.
void KVGateJump::addFramedBox(KVELinearLayer* layout, int textWidth, const char* title, int zOrder)
{
    const int laidOut = layout->getTotalHeight();
    const sg::SGSize size = getContentSize();
    const int screenHeight = static_cast<int>(size.height);
    // On a screen 720 high, rows of 300 give a box of 375, rows of 700 are held to 620, and rows
    // of 40 are raised to 132. The lower limit is applied last, so it wins on a very low screen.
    const int boxHeight = std::max(std::min(laidOut + 75, screenHeight - 100), 132);
    sg::SGNode* holder =
        sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_hoverbox_1.png", sg::SGRect(98, 99, 10, 2));
    if (holder == nullptr) {
        // Without the frame's art the box is a plain node of the same size.
        holder = sg::SGNode::create();
    }
    holder->setContentSize(sg::SGSize(static_cast<float>(textWidth + 60), static_cast<float>(boxHeight)));
    layout->setPosition(sg::SGPoint(20.0f, static_cast<float>(std::max(laidOut + 20, 70))));
    holder->addChild(layout, 5);
    if (sg::SGLabelBMFont* label = createLabel(title, static_cast<float>(textWidth), -1, "fonts/kv2_body_yellow.fnt")) {
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        label->setPosition(sg::SGPoint(static_cast<float>(textWidth + 60) * 0.5f, static_cast<float>(boxHeight - 16)));
        holder->addChild(label);
    }
    holder->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
    holder->setPosition(sg::SGPoint(size.width * 0.5f, kBoxBottom));
    // Both boxes get the same tag. The preview must therefore be removed before the result is
    // added, as onJump does, or a lookup by tag could find the wrong one.
    addChild(holder, zOrder, kInfoBoxTag);
}

// Adds the one button of the screen's current stage: jump, emergency jump or continue. The
// emergency wording is considered just before the jump, so an emergency also ends with the plain
// Continue.
void KVGateJump::addActionButton(bool jumped)
{
    const sg::SGSize size = getContentSize();
    KVRegionMap* map = getRegionMap();
    std::string title = "Hyperwarp Jump";
    std::string body = "Engage our hyperwarp drive and travel to our destination quadrant";
    std::string text = "btn_text_jump";
    if (jumped) {
        title = "Continue";
        body = "Arrive in the new quadrant after your hyperwarp jump";
        text = "btn_text_continue";
    } else if (m_preview.emergency) {
        title = "Emergency Jump";
        body = "Engage our hyperwarp in an extremely dangerous maneuver to travel to our destination quadrant";
        text = "btn_text_emergencyjump";
    }
    sg::SEL_MenuHandler selector =
        jumped ? menu_selector(KVGateJump::onContinue) : menu_selector(KVGateJump::onJump);
    // The label shown is the key bound to action 6001, the same action that onKeyAction answers
    // with a jump or with Continue.
    sg::SGMenuItemSprite* button =
        createButtonWithHover("btn_minigameblue3", this, selector, this, title, body, map->keyLabel(6001));
    sg::SGNode* menu = nullptr;
    if (button != nullptr) {
        // The caption is a picture of its own, laid on both states of the button. For a normal
        // jump the names become btn_text_jump_normal.png and btn_text_jump_pressed.png; a missing
        // caption leaves the button bare but working.
        for (auto [image, suffix] : {std::pair{button->getNormalImage(), "_normal.png"},
                                     std::pair{button->getSelectedImage(), "_pressed.png"}}) {
            if (image == nullptr) {
                continue;
            }
            if (sg::SGSprite* label = sg::SGSprite::createWithSpriteFrameName((text + suffix).c_str())) {
                label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
                label->setPosition(sg::SGPoint(154, 39));
                image->addChild(label);
            }
        }
        auto* buttons = sg::SGMenu::create(button, nullptr);
        buttons->alignItemsVerticallyWithPadding(0);
        menu = buttons;
    } else {
        // No button art: the place of the menu still answers to its tag.
        menu = sg::SGNode::create();
    }
    // Just over the HUD's status line (from y 1, 17 high) along the bottom edge.
    menu->setPosition(sg::SGPoint(size.width * 0.5f, 59.0f));
    // The jump menu carries the tag that onJump uses to remove it. The Continue menu gets -1
    // instead, so that removal cannot hit it.
    addChild(menu, 25, jumped ? -1 : kJumpMenuTag);
}

// Collects the state at the moment of the jump rather than reusing the preview's numbers, except
// for the emergency flag. It has to run before the arrival, while the game data still names the
// quadrant being left.
KVJumpInputs KVGateJump::jumpInputs() const
{
    KVJumpInputs in;
    in.gateLength = m_gate->getLength();
    in.gateDanger = m_gate->getDanger();
    // The getters are not const, hence the casts. This method changes nothing through them.
    KVRegionMap* map = const_cast<KVGateJump*>(this)->getRegionMap();
    in.threatLevel = map->hostilityLevel();
    CCGGameDb* db = const_cast<KVGateJump*>(this)->getGameDb();
    KV2GameDataModel* gameData = const_cast<KVGateJump*>(this)->getGameData();
    KVEMapQuadrantModel* here = gamedb::readMapQuadrant(*db, gameData->getRegionId());
    // Goes from the quadrant to its region. If either is missing the minimum level is 0, and
    // without the quadrant the storm is taken as absent.
    KVERegionModel* region = here != nullptr ? gamedb::readRegion(*db, here->getRegionId()) : nullptr;
    in.regionMinLevel = region != nullptr ? region->getMinLevel() : 0;
    in.radiationStorm = here != nullptr && gateJumpRadiationStorm(map, db, here->getRegionId());
    in.hostileIndex = gameData->getHostileIndex();
    in.crewNavigation = m_figure->getCrewJobSkills() != nullptr ? m_figure->getCrewJobSkills()->getSkNavigation() : 0;
    const KVEGameCharacterModel* captain = m_figure->getCaptain();
    in.captainResilience = captain != nullptr ? captain->getAttribute(6) : 0;
    in.jumpCost = m_figure->getShipSummary() != nullptr ? m_figure->getShipSummary()->getJumpCost() : 0;
    in.fuel = m_figure->getShip()->getFuel();
    in.jumpTimePercent = m_figure->getEffectTotals() != nullptr ? m_figure->getEffectTotals()->getJumpTime() : 0;
    in.emergency = m_preview.emergency;
    return in;
}

// Carries out the jump in three stages: the effects and the removal of the preview, the changes to
// the save inside one savepoint, and then the result display. The stages must stay in this order,
// as the result reads m_outcome and may be shown only for a jump that was stored.
void KVGateJump::onJump(sg::SGObject*)
{
    // One jump per screen, even when the key and the button both ask.
    if (m_jumpStarted) {
        return;
    }
    // Set before anything else and not reset, not even after a failure, so a repeated key press or
    // tap cannot charge the ship twice.
    m_jumpStarted = true;
    playSoundEffect(37, false);
    if (m_shipSkeleton != nullptr) {
        if (m_shipSkeleton->getSkeletonData().findAnimation("Jump") != nullptr) {
            m_shipSkeleton->setAnimation(0, "Jump", false);
        } else {
            sg::SGLog("Spine: Animation not found: %s", "Jump");
        }
    }
    if (sg::SGParticleSystemQuad* burst = makeParticle("peffs/peffect_kv2_hyperwarp_burst2.plist", 1.0f)) {
        burst->setPosition(m_gatePosition);
        addChild(burst, 2);
    }
    removeChildByTag(kJumpMenuTag, true);
    removeChildByTag(kInfoBoxTag, true);
    // The engines die down; their last particles fly on.
    for (int tag : {9000, 9001}) {
        // The flames exist only if the intro got as far as lighting them. A missing one comes back
        // as null, and the cast below passes the null on.
        sg::SGNode* engine = m_shipSkeleton != nullptr ? m_shipSkeleton->getChildByTag(tag) : nullptr;
        if (auto* flame = dynamic_cast<sg::SGParticleSystemQuad*>(engine)) {
            // Stopping the emission instead of removing the node lets the particles already in the
            // air finish; the effect then removes itself.
            flame->setEmissionRate(0.0f);
        }
    }

    CCGGameDb* db = getGameDb();
    KV2GameDataModel* gameData = getGameData();
    KVEGameShipModel* ship = m_figure->getShip();
    // Read before the turn is moved on. Both the new turn and the page view are based on it.
    const int turnBefore = gameData->getTurn();
    try {
        // Leaving this block through an exception before the release undoes the database changes
        // made since this point, including the jump count and the talents marked as used.
        KVESavepoint savepoint(*db->getDb(), "gate_jump");
        // The score is a running count of jumps: it is read, raised by one and saved, and the map
        // is then given the new value.
        KVEGameScoreModel* score = gamedb::readGameScore(*db, kJumpScoreType);
        score->setScoreType(kJumpScoreType);
        score->setScoreValue(score->getScoreValue() + 1);
        gamedb::saveGameScore(*db, score);
        getRegionMap()->applyBlockCode(score);

        // The page view goes out once the jump stands.
        KVESaveRollbackWatch::whenStepStands(
            [level = m_figure->getCaptain() != nullptr ? m_figure->getCaptain()->getLevel() : 0,
             difficulty = gameData->getDifficult(), gate = m_gate->getId(), turnBefore] {
                // The values were captured by copy and the screen itself was not, so this can run
                // later, even once the screen is gone. The turn reported is the one the jump began
                // on.
                NativeInterface native;
                native.trackPageView("qv_event_gamejump", level, difficulty, gate, turnBefore);
            });
        // The resolver calls back into this screen for talents, log entries, damage and trait
        // drift. During those calls the game still has its old turn, because the turn is moved on
        // only after the outcome is back.
        m_outcome = resolveHyperwarpJump(jumpInputs(), *this);
        ship->setFuel(m_outcome.fuelAfter);
        // Jumping on turn 100 with an outcome of 12 turns gives 112. This comes before the galaxy
        // updates and the arrival, which therefore run on the new turn.
        gameData->setTurn(turnBefore + m_outcome.turns);
        // Throwing instead of returning makes the savepoint take back the count and the talents
        // used, so no half-finished jump remains.
        if (m_turns == nullptr) {
            throw std::runtime_error("no turn processing to arrive through");
        }
        m_turns->updateGalaxy();
        m_turns->updateGalaxy();
        applyArrivalTraits(kGateJumpTraitKind);
        // The arrival stores the move and commits it, and the region map
        // below is rebuilt for the new quadrant while this screen still
        // shows: what is opened from here (the Ship Status) is already there.
        m_turns->arriveInQuadrant(m_destination->getId(), m_arrivalGate->getTileX(), m_arrivalGate->getTileY());
        // The arrival may have committed already, and the savepoint with it, so this call has to
        // accept both a savepoint still open and one that is gone.
        savepoint.releaseOrCommitted();
    } catch (const std::exception& e) {
        // The step is undone and the running map has heard of it: the map
        // makes the game again from the save, before the jump or past it when
        // the arrival's commit kept it, this screen goes with the play it
        // showed, and the map's box says which with the save's reason. What
        // this screen still holds is not the save's: it offers nothing more.
        sg::SGLog("The hyperwarp jump failed: %s", e.what());
        // The started flag stays set and the done flag stays unset, so action 6001 can neither
        // jump again nor continue from this screen.
        return;
    }
    buildResultBox();
    addActionButton(true);
    // From now on action 6001 means Continue. It is set after the button is in place, so the key
    // and the button agree.
    m_jumpDone = true;
    // The bar shows what the jump cost: the fuel, the hull, the hit points
    // and the money.
    if (m_hudBar != nullptr) {
        m_hudBar->setCaptainHealthDirty(true);
        m_hudBar->setHullDirty(true);
        m_hudBar->setFuelDirty(true);
        m_hudBar->buildStatusLine();
        m_hudBar->buildFooter(KVRegionMapHudEverywhere::kHostPushes, getGameData()->getMoney());
    }
}

// Built from m_outcome, so it must follow a resolved jump. It uses the same frame and tag as the
// preview, which onJump has removed by then.
void KVGateJump::buildResultBox()
{
    const sg::SGSize size = getContentSize();
    // Narrower than the preview: the limit is 500, so a screen 1280 wide gives text of 440 instead
    // of 480.
    const int textWidth = std::min(static_cast<int>(size.width) / 2 - 100, 500) - 60;
    KVELinearLayer* layout = KVELinearLayer::create();
    if (layout == nullptr) {
        return;
    }
    layout->setSpacing(5);
    // The test's outcome and the emergency's toll are plain lines of text; a
    // talent that acted stands on its plate with its icon.
    for (const KVJumpLine& line : m_outcome.lines) {
        const float width = static_cast<float>(textWidth);
        sg::SGNode* node = nullptr;
        if (line.kind == KVJumpLine::Kind::Talent) {
            node = createTextBlock(line.text.c_str(), width, -1, "fonts/kv2_body_small_blue.fnt", 1, line.iconName);
        } else {
            // Red is kept for bad news; the remaining kinds share the blue font of the talent
            // lines.
            const char* font =
                line.kind == KVJumpLine::Kind::Bad ? "fonts/font_body_red.fnt" : "fonts/kv2_body_small_blue.fnt";
            node = createLabel(line.text.c_str(), width, -1, font);
        }
        if (node != nullptr) {
            layout->addNode(node);
        }
    }
    if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
        layout->addNode(spacer);
    }
    std::string took = panelText("Jump took %s", formatDuration(m_outcome.turns, false));
    // A negative percentage means a shorter jump. At -15 the line ends with "(reduced by 15%)";
    // zero or a positive value adds no remark.
    const int jumpTime = m_figure->getEffectTotals() != nullptr ? m_figure->getEffectTotals()->getJumpTime() : 0;
    if (jumpTime < 0) {
        took = panelText("%s (reduced by %d%%)", took.c_str(), -jumpTime);
    }
    // The fuel used above the duration, each an icon with its figure, centred.
    sg::SGNode* figures = sg::SGNode::create();
    figures->setContentSize(sg::SGSize(static_cast<float>(textWidth), 60.0f));
    const struct {
        const char* icon;
        std::string text;
        float y;
    } rows[] = {{"icon_prop_fuel.png", panelText("Used %d Fuel", m_outcome.fuelUsed), 40.0f},
                {"icon_prop_duration.png", took, 10.0f}};
    for (const auto& row : rows) {
        figures->addChild(createFigure(row.icon, row.text, sg::SGPoint(static_cast<float>(textWidth / 2), row.y),
                                       sg::SGPoint(0.5f, 0.0f)));
    }
    layout->addNode(figures);
    // Where the preview stood, clear of the Continue button.
    addFramedBox(layout, textWidth, "JUMPED!", kBoxZ);
    // Laid over the first strip at the same place. Both remain children of the screen and are
    // removed with it.
    m_secondBottomStrip = addBottomStrip();
}

// Also reached through key action 6011. Without turn processing the button does nothing.
void KVGateJump::onStatusButton(sg::SGObject*)
{
    if (m_turns != nullptr) {
        m_turns->openShipStatus();
    }
}

// The move was already stored in onJump, so this just closes the screen.
void KVGateJump::onContinue(sg::SGObject*)
{
    // Input goes off first, so a second tap or key press during the fade cannot pop the scene
    // below as well.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(0.17f);
}

// Keys are accepted from the end of the fade in to the start of the fade out. A key pressed during
// a transition therefore cannot start a jump on a screen that is not fully shown.
void KVGateJump::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
}

void KVGateJump::onExitTransitionDidStart()
{
    setKeyboardEnabled(false);
    KVLayer::onExitTransitionDidStart();
}

// The region map translates the key, so the player's key settings for the map hold here as well.
void KVGateJump::keyDown(int keyCode)
{
    if (getRegionMap() != nullptr) {
        onKeyAction(getRegionMap()->keyActionOf(keyCode));
    }
}

// Takes action numbers, not key codes. Numbers without a case here are ignored.
void KVGateJump::onKeyAction(int actionId)
{
    switch (actionId) {
    case 6001:
        // One action serves both stages. While a jump has started but is not done, it goes to
        // onJump, which returns at once.
        if (m_jumpDone) {
            onContinue(nullptr);
        } else {
            onJump(nullptr);
        }
        break;
    case 6009:
        if (m_hudBar != nullptr) {
            m_hudBar->openCargoList();
        }
        break;
    case 6011:
        onStatusButton(nullptr);
        break;
    case 6044:
        returnToQuadrant();
        break;
    default:
        break;
    }
}

// Looks for a talent of the given action that can be used on the current turn. If there is none,
// the returned talent is left as constructed, and that is how the caller can tell.
KVJumpTalent KVGateJump::readyTalent(int talentAction)
{
    KVJumpTalent ready;
    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*getGameDb(), getGameData()->getTurn(), talentAction,
                                                                  m_figure->getShip()->getId());
    if (talent == nullptr || talent->getId() == -1) {
        return ready;
    }
    // The holder may be missing from the ship's crew. The talent is still returned then, with
    // skill 0 and an empty name.
    KVEGameCharacterModel* holder = m_figure->getCrewMember(talent->getGameCharacterId());
    ready.model = talent;
    ready.gameTalentId = talent->getGameTalentId();
    ready.gameCharacterId = talent->getGameCharacterId();
    ready.resultType = talent->getResultType();
    ready.skill = holder != nullptr ? holder->getSkillForTalent(talent) : 0;
    ready.holderName = holder != nullptr ? holder->getDisplayName() : std::string();
    ready.talentName = talent->getTalentName();
    ready.iconName = talent->getButtonImageName();
    // The job name is just for the log entry, so without the data database it stays empty and the
    // talent still works.
    if (CCGDataDb* data = getDataDb()) {
        ready.jobName = data->readJobConfigName(talent->getJobType(), false);
    }
    return ready;
}

// Stores the current turn as the one the talent was used on. During a jump that is still the turn
// of departure, because onJump moves the turn on after the resolver returns.
void KVGateJump::markTalentUsed(const KVJumpTalent& talent)
{
    gamedb::updateGameTalentUsedTurn(*getGameDb(), getGameData()->getTurn(), talent.gameTalentId);
}

// Needs a talent filled by readyTalent, since the entry is made from its model and job name.
// Without turn processing nothing is logged.
void KVGateJump::logTalent(const KVJumpTalent& talent, const std::string& text)
{
    if (m_turns == nullptr) {
        return;
    }
    m_turns->postShipsLogEntry(KVEShipsLogModel::createTalentEntry(getGameData()->getTurn(), talent.model, text,
                                                                  talent.jobName),
                              false);
}

// Like the hooks below, it passes the effect on to the turn processing and does nothing without
// it. Such a jump does not stand anyway, because onJump throws when the turn processing is null.
void KVGateJump::traitDrift(bool positive)
{
    if (m_turns != nullptr) {
        m_turns->driftCrewTrait(nullptr, kGateJumpTraitKind, positive);
    }
}

void KVGateJump::damageRandomCompartment(int amount)
{
    if (m_turns != nullptr) {
        m_turns->damageRandomCompartment(amount);
    }
}

void KVGateJump::drainCrewSpirit(int amount, int count)
{
    // The region map's crew operation, as every other spirit loss of the map
    // takes it: its picks come from the game's generator, so a jump replays
    // from its seed.
    if (m_turns != nullptr) {
        m_turns->lowerSpiritOfCrewMembers(amount, count);
    }
}

// The number of crew, the damage and the random flag go through unchanged; who is hit is decided
// in the turn processing.
void KVGateJump::injureCrew(int count, int amount, bool random)
{
    if (m_turns != nullptr) {
        m_turns->damageRandomCrew(count, amount, random);
    }
}
