/*
 * Plays three timed picture beats (court, departure, arrival) and then a council in orbit with
 * ordinary dialogue. stageScene dispatches on the stage index; each picture beat clears the stage
 * through frameBeat, fills it, sets the next index and schedules stageScene again. The beats share
 * m_stageNode, which the first one creates and adds to the scene. buildScript queues the council's
 * lines, which stay hidden until stageOrbit shows the dialogue layer. Some beats change the
 * weapons of the ship's real crew models, so the intro has to end through closeIntro, which resets
 * them.
 */
#include "story/cinemas/KVCinema5000Intro.h"

#include <cstdio>
#include <initializer_list>

#include "actions/SGCallFunc.h"
#include "actions/SGCallFuncND.h"
#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGEaseOut.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveBy.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGScaleBy.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "audio/SimpleAudioEngine.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Zones.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "particles/SGParticleSystemQuad.h"
#include "render/SGTextureCache.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "services/KVSoundEffects.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "story/KVCinemaRegistry.h"
#include "story/KVStoryLineView.h"
#include "ui/CCGTextWriterWidget.h"
#include "ui/KVCharacterFigure.h"
#include "ui/KVSpineManager.h"
#include "ui/SGShake.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

constexpr const char* kBubbleFont = "fonts/font_kv2_table4_title.fnt";
constexpr const char* kCreedFont = "fonts/font_kv2_table4_title.fnt";

// Puts a wait in front of an action. Delays passed here count from the moment the action is run,
// so within a beat they read as seconds since its start.
sg::SGFiniteTimeAction* after(float delay, sg::SGFiniteTimeAction* action)
{
    return sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(delay), action);
}

// A line that fades in, stays and fades out again, then leaves.
sg::SGFiniteTimeAction* creedShow(float delay, float stay)
{
    // The times add up: with a delay of 2.5 and a stay of 15, a line is fully visible at 2.8
    // seconds, begins to fade at 17.8 and is removed at 18.8, unless its parent is cleared
    // earlier.
    return sg::SGSequence::createWithVariableList(
        {sg::SGDelayTime::create(delay), sg::SGEaseIn::create(sg::SGFadeIn::create(0.3f), 1.0f),
         sg::SGDelayTime::create(stay), sg::SGEaseOut::create(sg::SGFadeOut::create(1.0f), 1.0f),
         sg::SGRemoveSelf::create(true)});
}

// Resets the first weapon slot and its id to an empty state, undoing what the beats put there for
// show. Null is accepted, so a ship without a captain needs no check at the call.
void takeWeaponBack(KVEGameCharacterModel* member)
{
    if (member == nullptr) {
        return;
    }
    member->setWeapon1(KVEWeaponModel::create());
    member->setWeapon1Id(0);
}

// The format must hold exactly one %s, since one value is passed. Results longer than 511
// characters are cut off by snprintf, which still terminates the text.
std::string formatted(const char* format, const std::string& value)
{
    char text[512];
    std::snprintf(text, sizeof text, format, value.c_str());
    return text;
}

// A pooled system removes itself whenever its particles run out; the
// endless ones (engines, sun, stars) stay with their node instead.
void keepBurning(sg::SGParticleSystemQuad* system) { system->setAutoRemoveOnFinish(false); }

// Takes what follows the last space as the family name: "Ana of Tarn" gives "Tarn", and a name
// without a space comes back whole.
std::string lastWord(const std::string& name)
{
    const size_t space = name.find_last_of(' ');
    return space == std::string::npos ? name : name.substr(space + 1);
}

}  // namespace

// Builds in two steps, since init can fail. Until autorelease is called nobody else owns the
// object, so a failed init deletes it by hand. A caller who wants to keep the result must retain
// it, usually by adding it to a parent.
KVCinema5000Intro* KVCinema5000Intro::create(int eventId, KVMapGameActivity* host)
{
    auto* cinema = new KVCinema5000Intro();
    if (!cinema->init(eventId, host)) {
        delete cinema;
        return nullptr;
    }
    cinema->autorelease();
    return cinema;
}

// Ties the event id to a maker, so the registry can build this cinema without knowing its class.
// The delegate is no argument of create and is therefore set afterwards, provided creation
// succeeded; a failure is passed on as null.
void KVCinema5000Intro::registerMaker()
{
    KVCinemaRegistry::setMaker(kEventId, [](int eventId, KVMapGameActivity* host,
                                            KVESelectBlockBoxDelegate* delegate) -> sg::SGNode* {
        KVCinema5000Intro* cinema = create(eventId, host);
        if (cinema != nullptr) {
            cinema->setBlockDelegate(delegate);
        }
        return cinema;
    });
}

// Four stages, indices 0 to 3. stageScene treats index 4 as the end, so adding a beat means
// changing both, along with the skip target.
KVCinema5000Intro::KVCinema5000Intro() { setStageCount(4); }

// Drops the intro's large pictures by file name. The names must match those the beats load, so a
// picture added to a beat belongs in this list too.
KVCinema5000Intro::~KVCinema5000Intro()
{
    sg::SGTextureCache* cache = sg::SGTextureCache::sharedTextureCache();
    cache->removeTextureForKey("planets/crewcombat_bg_1.jpg");
    cache->removeTextureForKey("planets/landed_court.jpg");
    // A run shows the banner of the captain's faction alone, but that is not remembered here, so
    // the nine possible names are gone through instead.
    for (int faction = 1; faction <= 9; ++faction) {
        char banner[48];
        std::snprintf(banner, sizeof banner, "planets/banner_%d_intro.png", faction);
        cache->removeTextureForKey(banner);
    }
    for (const char* image : {"planets/intro_charter.png", "planets/intro_bg2.jpg", "planets/intro_corners.png",
                              "planets/intro_ship.png", "planets/intro_captain.png", "planets/intro_planet.png"}) {
        cache->removeTextureForKey(image);
    }
}

// The ship's figure on the region map, or null while there is no map. Captain, crew and ship type
// are reached through it, and callers must test the result.
KVMapShipSprite* KVCinema5000Intro::ship()
{
    KVRegionMap* map = getRegionMap();
    return map != nullptr ? map->getShipFigure() : nullptr;
}

// Finds the planet in two steps: a game state carries the planet's id as its status, and that id
// is looked up among the map planets. A missing database, state or planet, whether reported as
// null or as id -1, comes back as null, so callers have one case to test.
KVEMapPlanetModel* KVCinema5000Intro::orbitedPlanet()
{
    CCGGameDb* db = getGameDb();
    if (db == nullptr) {
        return nullptr;
    }
    KVEGameStateModel* state = db->readGameState(kOrbitState);
    if (state == nullptr || state->getId() == -1) {
        return nullptr;
    }
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, state->getStateStatus());
    return planet != nullptr && planet->getId() != -1 ? planet : nullptr;
}

// The article stands directly before the faction's short name in the prince's request, so the two
// must fit together. Faction 8 is the single exception.
const char* KVCinema5000Intro::factionArticle(int factionId) { return factionId == 8 ? "An" : "A"; }

// Factions 1 to 3 get a fixed sentence; 4 to 9 work the family name into theirs. stageCourt cuts
// that name from the captain's display name with lastWord.
std::string KVCinema5000Intro::heraldBlessing(int factionId, const std::string& familyName)
{
    switch (factionId) {
        case 1: return "You were chosen for your unrivalled skill and promise.";
        case 2: return "May your career be one of strength and honour.";
        case 3: return "You were chosen for greatness. Do not disappoint us.";
        case 4: return formatted("Make the house of %s proud, in deed and in word.", familyName);
        case 5: return formatted("May your deeds bring honour and wealth to the clan %s.", familyName);
        case 6: return formatted("Let your deeds be an ode to the clan %s.", familyName);
        case 7: return formatted("Repay the choice with wealth for the clan %s.", familyName);
        case 8: return formatted("Bring the clan %s honour through prowess and skill.", familyName);
        case 9: return formatted("Bring the clan %s honour, and be remembered in its hall of memories.", familyName);
        default: return "";
    }
}

// Queues the council that stageOrbit will show after the picture beats. Names come from the
// database where it has them; otherwise neutral words such as "the planet" keep the sentences
// whole.
void KVCinema5000Intro::buildScript()
{
    addFittedSprite(SGSize(static_cast<float>(layerWidth), static_cast<float>(layerHeight)), this, -1,
                    "tiles/Blue-planet-and-interior.jpg");
    CCGGameDb* db = getGameDb();
    KVEMapPlanetModel* planet = orbitedPlanet();
    const std::string planetName = planet != nullptr ? planet->getName() : "the planet";
    std::string zoneName = "the starport";
    if (db != nullptr) {
        KVEGameStateModel* state = db->readGameState(kPassengerZoneState);
        // Zone lookup takes the same two steps as the planet's, with null and -1 both meaning not
        // found. A failure at either step leaves the fallback name in place.
        if (state != nullptr && state->getId() != -1) {
            KVEMapZoneModel* zone = gamedb::readMapZone(*db, state->getStateStatus());
            if (zone != nullptr && zone->getId() != -1) {
                zoneName = zone->getName();
            }
        }
    }
    KVMapShipSprite* figure = ship();
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    // Faction 0 stands for having no captain, and the helpers for article and short name are
    // called with it all the same.
    const int faction = captain != nullptr ? captain->getFactionId() : 0;

    queueLine(formatted("Captain, we have reached a stable orbit over %s.", planetName).c_str(), 2);
    queueLine("Shall I engage the void engine?", 2);
    queueLine("Let the engines rest. Officers, gather round: we hold council.", 1);
    queueLine("At the starport a message was waiting for me.", 1);
    char prince[256];
    // formatted() takes a single value, and this line needs both article and faction name, so it
    // is printed directly. Text beyond 255 characters would be cut.
    std::snprintf(prince, sizeof prince,
                  "%s %s prince asks us to carry an Arbiter of the Vidud to his system. The pay is good.",
                  factionArticle(faction), factionShortName(faction));
    queueLine(prince, 1);
    queueLine("What do you make of it?", 1);
    queueLine("Captain, the woman is an Arbiter. They are among the most dangerous people in the galaxy.", 2);
    queueLine("And among the most powerful.", 2);
    queueLine("She is of the Vidud bloodline, like the Templars.", 2);
    queueLine("A captain is rarely asked to help an Arbiter. Arbiter Tamsyrel could be a valuable ally.", 2);
    queueLine("To work for a Vidud is a curse and a blessing both.", 2);
    queueLine("She needs only a short lift across the Quadrant, and the pay is good.", 2);
    queueLine("Thank you, officers. That will be all.", 1);
    queueLine(formatted("The Arbiter waits in %s and needs passage to a prince's court. Both could become "
                        "allies, or the ship can go its own way.",
                        zoneName)
                  .c_str(),
              1, 2);
    queueLine(formatted("A waypoint to %s is set. The Missions list holds the details, and can dismiss the "
                        "request.",
                        zoneName)
                  .c_str(),
              1, 1);
}

// The hub of the intro. The timers of the picture beats and the skip both land here, so whoever
// calls it must have set the stage index first.
void KVCinema5000Intro::stageScene()
{
    setInputReady(true);
    // The council sets no further index itself. Skipping during it moves the index from 3 to 4,
    // and that ends the intro.
    if (getStageIndex() >= 4) {
        closeIntro();
        return;
    }
    switch (getStageIndex()) {
        case 0: stageCourt(); break;
        case 1: stageDeparture(); break;
        case 2: stageArrival(); break;
        // Index 3 lands here, reached from the arrival beat's timer or directly by a skip.
        default: stageOrbit(); break;
    }
}

void KVCinema5000Intro::onSkipAll(sg::SGObject*)
{
    // Cancels the timers running on this node, above all the one that would call stageScene for
    // the next beat. Left running, it would stage the council a second time after the skip.
    stopAllActions();
    // Until the council is staged a skip goes to it (the arrival has already
    // moved the index on to the council's); during the council it closes.
    setStageIndex(m_staged ? getStageIndex() + 1 : 3);
    stageScene();
}

// The space key does the same as the Skip all button. There is no sender to pass, and onSkipAll
// ignores that argument anyway.
void KVCinema5000Intro::keyWentDown(int keyCode)
{
    if (keyCode == kSpaceKey) {
        onSkipAll(nullptr);
    }
}

// Nothing to do, as the skip already acts when the key goes down.
void KVCinema5000Intro::keyReleased(int) {}

void KVCinema5000Intro::onExitTransitionDidStart()
{
    KVCinemaBase::onExitTransitionDidStart();
    // An id of 0 means no loop is playing, as when the intro was skipped before the arrival.
    // Otherwise the loop runs on through the council and is stopped here; clearing the id keeps a
    // second exit from stopping it again.
    if (m_loopSoundId != 0) {
        sgaudio::SimpleAudioEngine::sharedEngine()->stopEffect(m_loopSoundId);
        m_loopSoundId = 0;
    }
}

// Ends the intro by resetting the weapons handed out for show, then finishing the cinema. The
// reset comes first because the models belong to the ship and stay in use after the scene.
void KVCinema5000Intro::closeIntro()
{
    KVMapShipSprite* figure = ship();
    if (figure != nullptr) {
        takeWeaponBack(figure->getCaptain());
        sg::SGDictionary* crew = figure->getCrew();
        for (sg::SGDictElement* e = crew != nullptr ? crew->firstElement() : nullptr; e != nullptr; e = e->next()) {
            auto* member = static_cast<KVEGameCharacterModel*>(e->getObject());
            // Crew type 2 is the same test by which stageArrival picks the officers it arms.
            // Resetting by type avoids having to remember which two were chosen.
            if (member->getCrewTypeId() == 2) {
                takeWeaponBack(member);
            }
        }
    }
    finishCinema();
}

// Prepares the stage for a picture beat: old background out, stage layer new or emptied, a fresh
// Skip all, borders, new background and, if wanted, the curtain. Returns the scale at which the
// background was fitted, so a beat can place art in the picture's own coordinates; it is 1 if no
// background was found.
float KVCinema5000Intro::frameBeat(int beat, const char* background, bool curtain)
{
    const int W = layerWidth;
    const int H = layerHeight;
    // The old background has to go before the new one is added under the same tag, or the lookup
    // below could find the old one and return its scale.
    if (sg::SGNode* old = getChildByTag(kBackgroundTag)) {
        old->removeFromParentAndCleanup(true);
    }
    // The first beat makes the layer, and stageCourt adds it to the scene once it is filled. Later
    // beats empty that same layer, which also takes their predecessor's Skip all away, so a new
    // one is made further down.
    if (beat == 0 || m_stageNode == nullptr) {
        m_stageNode = sg::SGLayer::create();
        m_stageNode->setAnchorPoint(SGPoint(0.0f, 0.0f));
        m_stageNode->setPosition(SGPoint(0.0f, 0.0f));
    } else {
        m_stageNode->removeAllChildrenWithCleanup(true);
    }
    // Wordless beats hide the dialogue layer and its menus: the stage gets
    // its own Skip all.
    sg::SGMenuItemSprite* skip = createButton("btn_minigameblue2", this, menu_selector(KVCinema5000Intro::onSkipAll));
    sg::SGNode* holder = sg::SGNode::create();
    sg::SGMenu* menu = KVStoryLineView::makeSkipAllMenu(holder, skip, W, H, true);
    menu->setAnchorPoint(SGPoint(0.0f, 0.0f));
    menu->setTouchPriority(kSkipAllPriority);
    // In the first beat the button is drawn above the curtain, which sits at 100.
    const int z = beat == 0 ? 101 : 0;
    m_stageNode->addChild(holder, z);
    m_stageNode->addChild(menu, z, kSkipAllTag);
    addMenuBorders(SGSize(static_cast<float>(W), static_cast<float>(H)), m_stageNode);
    // Hides the dialogue layer during the picture beats; stageOrbit turns it on again for the
    // council.
    getStageLayer()->setVisible(false);
    addFittedSprite(SGSize(static_cast<float>(W), static_cast<float>(H)), this, kBackgroundTag, background);
    float s = 1.0f;
    if (sg::SGNode* fitted = getChildByTag(kBackgroundTag)) {
        s = fitted->getScale();
    }
    if (curtain) {
        auto* cover = sg::extension::SGScale9Sprite::createWithSpriteFrameName("cin_curtain.png");
        if (cover != nullptr) {
            // A nine-part sprite can be stretched to the screen size without distorting its
            // corners, so one small image covers windows of different shapes.
            cover->setContentSize(SGSize(static_cast<float>(W), static_cast<float>(H)));
            cover->setAnchorPoint(SGPoint(0.5f, 0.5f));
            cover->setPosition(SGPoint(static_cast<float>(W / 2), static_cast<float>(H / 2)));
            m_stageNode->addChild(cover, 100);
        }
    }
    return s;
}

// Types a narration line over two seconds. The given point is the middle of the line's left end,
// so a centred look depends on the caller's offset: W / 2 - 420 puts the start at x 220 on a 1280
// wide layer.
sg::SGNode* KVCinema5000Intro::typeNarration(const std::string& text, SGPoint at, float scale, sg::SGNode* parent)
{
    CCGTextWriterWidget* writer =
        CCGTextWriterWidget::create(SGPoint(static_cast<float>(layerWidth), static_cast<float>(layerHeight)), 0);
    if (writer == nullptr) {
        return nullptr;
    }
    // Keeps the finished line on screen; it goes when the next beat clears the stage layer.
    writer->setRemovedWhenDone(false);
    writer->setDuration(2.0);
    writer->setAnchorPoint(SGPoint(0.0f, 0.5f));
    writer->setPosition(at);
    writer->setScale(scale);
    parent->addChild(writer, 100);
    writer->writeText(text);
    return writer;
}

void KVCinema5000Intro::spawnCharterSparkle(sg::SGNode*, void* data)
{
    // The callback's pointer argument carries a plain number instead of an address, and only 1
    // triggers the sparkle. stageCourt packs it with the matching casts.
    if (reinterpret_cast<intptr_t>(data) != 1 || m_stageNode == nullptr) {
        return;
    }
    if (sg::SGParticleSystemQuad* sparkle = obtainParticle("peffs/peffect_healing.plist", 1.0f)) {
        // Same point as the charter in stageCourt, so the two must be moved together. The sparkle
        // is not marked as endless and removes itself when its particles run out.
        sparkle->setPosition(SGPoint(static_cast<float>(layerWidth / 2), 150.0f));
        m_stageNode->addChild(sparkle);
    }
}

// Stages the chartering: the herald walks in, calls the captain, the charter appears and the
// captain accepts. Everything is started at once and spaced by delays from the beat's start, so
// moving one step means checking those that follow.
void KVCinema5000Intro::stageCourt()
{
    const float W = static_cast<float>(layerWidth);
    const float H = static_cast<float>(layerHeight);
    const float s = frameBeat(0, "planets/landed_court.jpg", true);
    KVMapShipSprite* figure = ship();
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    const int faction = captain != nullptr ? captain->getFactionId() : 0;

    char bannerFile[48];
    std::snprintf(bannerFile, sizeof bannerFile, "planets/banner_%d_intro.png", faction);
    const struct {
        float x, y;
        bool mirrored;
        // Positions are measured in the background picture and multiplied by its fitted scale, so
        // the banners stay in place at other window sizes. At a scale of 0.5 the first one lands
        // at (656, 285.5).
        float scale;
    } banners[] = {{1312 * s, 471 * s + 50, false, 1.0f}, {1477 * s, 558 * s + 70, false, 1.2f},
                   {641 * s, 471 * s + 50, true, 1.0f}, {486 * s, 558 * s + 50, true, 1.2f}};
    for (const auto& b : banners) {
        if (sg::SGSprite* banner = sg::SGSprite::create(bannerFile)) {
            banner->setAnchorPoint(SGPoint(0.0f, 0.0f));
            banner->setPosition(SGPoint(b.x, b.y));
            banner->setFlipX(b.mirrored);
            banner->setScale(b.scale);
            m_stageNode->addChild(banner);
        }
    }
    typeNarration("A year ago I became a Velmorran captain.", SGPoint(W / 2 - 420, H - 100), 1.8f, m_stageNode);

    if (captain != nullptr) {
        // Empties the captain's weapon slot before his figure is built from the model. This is the
        // ship's own captain, not a copy made here, hence the reset in closeIntro.
        captain->setWeapon1(KVEWeaponModel::create());
        if (spine::SkeletonAnimation* walker = spineForCharacter(captain, getSpineManager())) {
            walker->setAnchorPoint(SGPoint(0.5f, 0.5f));
            walker->setPosition(SGPoint(-250.0f, -528.0f));
            // The negative x scale mirrors the captain, so he faces right towards the herald. He
            // waits off screen at x -250 and, between seconds 4 and 5, moves 480 to x 230.
            walker->setScaleX(-1.6f);
            walker->setScaleY(1.6f);
            // The random delay keeps captain and herald from moving in step when they play the
            // same standing animation.
            walker->addAnimation(0, captain->getStandAnimationName(), true, static_cast<float>(randomBelow(3)));
            walker->runAction(after(4.0f, sg::SGEaseIn::create(sg::SGMoveBy::create(1.0f, SGPoint(480, 0)), 2.0f)));
            m_stageNode->addChild(walker, 10);
        }
    }
    // The herald exists for this scene alone and is not part of the crew, so closeIntro has
    // nothing to reset for him.
    KVEGameCharacterModel* herald = KVEGameCharacterModel::create();
    herald->setCharacterId(2);
    // Face and skin each switch to a second choice when the captain already has the first: a
    // captain with face 108 meets a herald with face 113. The two thus never share a face or a
    // skin.
    herald->setFaceId(captain != nullptr && captain->getFaceId() == 108 ? 113 : 108);
    herald->setCrewSkinId(captain != nullptr && captain->getCrewSkinId() == 107 ? 105 : 107);
    herald->setSkinAccessoryId(0);
    for (int slot = 0; slot < 2; ++slot) {
        KVEWeaponModel* none = KVEWeaponModel::create();
        none->setId(-1);
        slot == 0 ? herald->setWeapon1(none) : herald->setWeapon2(none);
    }
    if (spine::SkeletonAnimation* walker = spineForCharacter(herald, getSpineManager())) {
        walker->setAnchorPoint(SGPoint(0.5f, 0.5f));
        walker->setPosition(SGPoint(W + 250.0f, -528.0f));
        walker->setScale(1.6f);
        walker->addAnimation(0, herald->getStandAnimationName(), true, static_cast<float>(randomBelow(3)));
        // He arrives at x W - 230 at 2.5 seconds, the moment his first bubble appears.
        walker->runAction(after(1.5f, sg::SGEaseIn::create(sg::SGMoveBy::create(1.0f, SGPoint(-480, 0)), 2.0f)));
        m_stageNode->addChild(walker, 10);
    }

    const std::string name = captain != nullptr ? captain->getDisplayName() : "Captain";
    // Adds a speech bubble to the stage layer, with delay and hold in seconds. Depth 25 keeps
    // bubbles in front of the walkers at 10.
    auto bubble = [&](float x, float y, float delay, float hold, float width, bool pointer, const std::string& text) {
        sg::SGNode* node = createSpeechBubble(width, kBubbleFont, pointer, SGPoint(x, y), text, delay, hold);
        node->setScale(1.2f);
        m_stageNode->addChild(node, 25);
    };
    // The herald's three bubbles share a place, so their times must not overlap: 2.5 to 7, 7.5 to
    // 13.5 and 14.5 to 20.5 seconds. The captain's answer, starting at 11.5, stands on the other
    // side and may overlap them.
    bubble(W - 480, 416, 2.5f, 4.5f, 400, false, formatted("Step forward, %s.", name));
    bubble(W - 480, 448, 7.5f, 6.0f, 400, false,
           formatted("Your %s has chosen you to inherit the charter of your great-uncle.",
                     factionFamilyWord(faction)));
    if (sg::SGSprite* charter = sg::SGSprite::create("planets/intro_charter.png")) {
        charter->setAnchorPoint(SGPoint(0.5f, 0.5f));
        charter->setPosition(SGPoint(W / 2, 150.0f));
        charter->setOpacity(0);
        charter->runAction(after(9.5f, sg::SGFadeIn::create(0.5f)));
        m_stageNode->addChild(charter, 1);
    }
    // Timed to the last moment of the charter's fade, which runs from 9.5 to 10 seconds. The timer
    // runs on this node rather than on the charter, so a skip cancels it too.
    runAction(after(9.9f, sg::SGCallFuncND::create(this, callfuncND_selector(KVCinema5000Intro::spawnCharterSparkle),
                                                   reinterpret_cast<void*>(static_cast<intptr_t>(1)))));
    // The reply is kept short: its bubble, at its place by the captain, ends
    // before the nearest banner of the court at every window's fit.
    bubble(224, 512, 11.5f, 6.0f, 300, true, "I accept it.");
    bubble(W - 480, 448, 14.5f, 6.0f, 400, false, heraldBlessing(faction, lastWord(name)));
    if (sg::SGNode* court = getChildByTag(kBackgroundTag)) {
        // The background grows by a tenth over 20.5 seconds, the same span after which the last
        // bubble's hold ends.
        court->runAction(sg::SGScaleBy::create(20.5f, 1.1f));
    }
    // Done once, here. The later beats refill this layer where it hangs in the scene.
    addChild(m_stageNode, 10);
    // The index is set before the timer, since stageScene reads it when the timer fires. The other
    // picture beats follow the same pattern.
    setStageIndex(1);
    runAction(after(kCourtSeconds, sg::SGCallFunc::create(this, callfunc_selector(KVCinema5000Intro::stageScene))));
}

// Stages the farewell to the ground: two corner pieces slide apart, the ship sinks into view, and
// the captain's portrait appears along with his creed. The beat lasts 13 seconds.
void KVCinema5000Intro::stageDeparture()
{
    const float W = static_cast<float>(layerWidth);
    const float H = static_cast<float>(layerHeight);
    const float s = frameBeat(1, "planets/intro_bg2.jpg", true);
    typeNarration("I gave up a life bound to the ground for the stars.", SGPoint(W / 2 - 520, 220), 1.8f,
                  m_stageNode);
    sg::SGSprite* left = sg::SGSprite::create("planets/intro_corners.png");
    // Both corner pieces use the same image, so the width measured on the left one also sets how
    // far the right one slides.
    const float leftWidth = left != nullptr ? left->getContentSize().width : 0.0f;
    if (left != nullptr) {
        left->setFlipX(true);
        left->setAnchorPoint(SGPoint(0.0f, 0.0f));
        left->setPosition(SGPoint(-120.0f, 0.0f));
        left->setScale(s);
        left->runAction(after(1.0f, sg::SGEaseIn::create(sg::SGMoveBy::create(3.0f, SGPoint(-leftWidth, 0)), 4.0f)));
        m_stageNode->addChild(left, 2);
    }
    if (sg::SGSprite* right = sg::SGSprite::create("planets/intro_corners.png")) {
        right->setAnchorPoint(SGPoint(1.0f, 0.0f));
        right->setPosition(SGPoint(W, 0.0f));
        right->setScale(s);
        right->runAction(after(1.5f, sg::SGEaseIn::create(sg::SGMoveBy::create(3.5f, SGPoint(leftWidth, 0)), 4.0f)));
        m_stageNode->addChild(right, 2);
    }
    // Shaking and sinking are split over two nodes: the holder shakes while the ship inside it
    // moves down, so the two actions do not work on the same position.
    sg::SGNode* holder = sg::SGNode::create();
    if (sg::SGSprite* vessel = sg::SGSprite::create("planets/intro_ship.png")) {
        vessel->setAnchorPoint(SGPoint(0.5f, 0.0f));
        // The ship starts with its lower edge just above the screen and sinks by half its height:
        // at 720, from y 725 to 365.
        vessel->setPosition(SGPoint(W / 4, H + 5));
        vessel->setScale(s);
        vessel->runAction(sg::SGMoveBy::create(13.0f, SGPoint(0, -H / 2)));
        if (sg::SGParticleSystemQuad* flame = obtainParticle("peffs/peff_engine_blue.plist", 0.8f)) {
            keepBurning(flame);
            flame->setRotation(-90.0f);
            flame->setAnchorPoint(SGPoint(0.0f, 0.5f));
            flame->setPosition(SGPoint(40.0f, vessel->getContentSize().height / 3));
            // As a child of the ship, the flame follows its movement; depth -1 draws it behind the
            // hull.
            vessel->addChild(flame, -1);
        }
        holder->addChild(vessel);
    }
    holder->runAction(SGShake::create(13.0f, 1.5f, 1.5f));
    m_stageNode->addChild(holder);

    // Start time for the portrait and the first creed line. Each line adds 3 seconds, so the three
    // appear at 4, 7 and 10, each with its click.
    float t = 4.0f;
    if (sg::SGSprite* portrait = sg::SGSprite::create("planets/intro_captain.png")) {
        portrait->setAnchorPoint(SGPoint(0.0f, 0.0f));
        portrait->setPosition(SGPoint(0.0f, 0.0f));
        portrait->setScale(s);
        portrait->setOpacity(0);
        portrait->runAction(after(t, sg::SGFadeIn::create(0.75f)));
        m_stageNode->addChild(portrait, 2);
    }
    const char* creed[] = {"I am master of my ship.", "I answer to no one but my officers and crew.",
                           "In the void, we Velmorrans live by our own code."};
    const float rows[] = {140.0f, 100.0f, 60.0f};
    for (int i = 0; i < 3; ++i) {
        sg::SGLabelBMFont* line = createLabel(creed[i], W, -1, kCreedFont);
        line->setAnchorPoint(SGPoint(0.5f, 0.5f));
        line->setPosition(SGPoint(W / 2, rows[i]));
        line->setScale(1.4f);
        line->setOpacity(0);
        line->runAction(after(t, sg::SGEaseIn::create(sg::SGFadeIn::create(0.3f), 1.0f)));
        m_stageNode->addChild(line, 100);
        playSoundAfter(t, kClickSound);
        t += 3.0f;
    }
    // The counter, at 13 after the loop, now becomes the length of the zoom. Planet and sky grow
    // for 12 seconds, and the next beat starts one second after that.
    t = 12.0f;
    if (sg::SGSprite* planet = sg::SGSprite::create("planets/intro_planet.png")) {
        planet->setAnchorPoint(SGPoint(0.5f, 1.0f));
        planet->setPosition(SGPoint(W / 2, H - 160));
        planet->setScale(s);
        planet->runAction(sg::SGEaseIn::create(sg::SGScaleBy::create(t, 1.1f), 1.0f));
        m_stageNode->addChild(planet);
    }
    if (sg::SGNode* sky = getChildByTag(kBackgroundTag)) {
        // The sky grows by a fifth while the planet grows by a tenth, so the two layers drift
        // apart and give a sense of depth.
        sky->runAction(sg::SGEaseIn::create(sg::SGScaleBy::create(t, 1.2f), 1.0f));
    }
    setStageIndex(2);
    runAction(after(t + 1.0f, sg::SGCallFunc::create(this, callfunc_selector(KVCinema5000Intro::stageScene))));
}

// Stages the ship's approach to a planet while captain and officers walk in beside the creed.
// Positions here derive from the layer's size, not from picture coordinates, so frameBeat's scale
// goes unused. The beat lasts 15 seconds.
void KVCinema5000Intro::stageArrival()
{
    const float W = static_cast<float>(layerWidth);
    const float H = static_cast<float>(layerHeight);
    frameBeat(2, "tiles/rmap_galaxy_1.jpg", false);
    if (sg::SGParticleSystemQuad* sun = obtainParticle("peffs/peff_burning_sun.plist", 0.25f)) {
        keepBurning(sun);
        sun->setPosition(SGPoint(W / 2 + 160, H - 120));
        m_stageNode->addChild(sun, -2);
    }
    if (sg::SGParticleSystemQuad* stars = obtainParticle("peffs/peff_kickstarter_starfield.plist", 5.0f)) {
        keepBurning(stars);
        stars->setPosition(SGPoint(W / 2, H / 2));
        // Hung on this node instead of the stage layer, so the starfield is not removed when
        // stageOrbit clears that layer.
        addChild(stars, -3);
    }
    if (KVEMapPlanetModel* planet = orbitedPlanet()) {
        char image[48];
        // Type and the parity of the id choose the picture, so a planet looks the same each time:
        // type 4 with id 17 uses planet_4_1.png. Without a planet, globe and station are both left
        // out.
        std::snprintf(image, sizeof image, "planets/planet_%d_%d.png", planet->getType(), planet->getId() % 2);
        float planetWidth = 0.0f;
        if (sg::SGSprite* globe = sg::SGSprite::create(image)) {
            globe->setAnchorPoint(SGPoint(0.5f, 0.5f));
            globe->setPosition(SGPoint(0.75f * W, 0.75f * H));
            globe->setScale(0.55f);
            globe->setFlipX(true);
            globe->setOpacity(0);
            globe->runAction(after(0.5f, sg::SGFadeIn::create(0.3f)));
            planetWidth = globe->getContentSize().width;
            m_stageNode->addChild(globe, -2);
        }
        if (sg::SGSprite* station = sg::SGSprite::create("planets/orbital_1.png")) {
            station->setAnchorPoint(SGPoint(0.5f, 0.5f));
            // Offsets the station by 0.3 of the globe's drawn width, with 0.55 being the globe's
            // scale. A globe image 400 wide shifts it by 66, still within the drawn radius of 110.
            station->setPosition(SGPoint(0.75f * W + 0.3f * 0.55f * planetWidth, 0.75f * H + 80));
            station->setScale(0.14f);
            station->setOpacity(0);
            station->runAction(after(0.5f, sg::SGFadeIn::create(0.3f)));
            m_stageNode->addChild(station, -1);
        }
    }
    // The id is kept because the sound loops until it is stopped, which onExitTransitionDidStart
    // does.
    m_loopSoundId = playSoundEffect(kLoopSound, true);
    typeNarration("Among the stars, my crew makes its own way.", SGPoint(90, H - 100), 1.5f, m_stageNode);

    KVMapShipSprite* figure = ship();
    KVEShipTypeModel* type = figure != nullptr ? figure->getShipType() : nullptr;
    const std::string skin = type != nullptr ? type->getSkinName() : "default";
    if (spine::SkeletonAnimation* vessel =
            getSpineManager()->loadSkeleton("sprites/ship_approach.json", "sprites/ship_approach.txt")) {
        vessel->setSkin(skin);
        // The setup animation is named after the skin, for instance "Setup default", and plays
        // once. Its "Setup Complete" event is the cue for the engine flames.
        vessel->setAnimation(0, formatted("Setup %s", skin), false);
        spine::Bone* engine = vessel->findBone("Engine");
        spine::Bone* engine2 = vessel->findBone("Engine 2");
        const spine::EventData* ready = vessel->getSkeletonData().findEvent("Setup Complete");
        // Events are told apart by comparing their data with the entry looked up beforehand. If
        // the skeleton has no such event, the listener does nothing and the ship flies without
        // flames.
        vessel->setEventListener([this, engine, engine2, ready, vessel](int, spine::Event* event) {
            if (ready != nullptr && event != nullptr && event->data == ready) {
                onShipEvent(vessel, engine, engine2);
            }
        });
        vessel->setAnchorPoint(SGPoint(0.5f, 0.5f));
        vessel->setPosition(SGPoint(360, 260));
        // Shrinking and drifting take 24 seconds, longer than the beat, so the ship is still
        // moving when the scene changes.
        vessel->runAction(sg::SGSpawn::createWithTwoActions(sg::SGScaleBy::create(24.0f, 0.8f),
                                                            sg::SGMoveBy::create(24.0f, SGPoint(350, 200))));
        m_stageNode->addChild(vessel);
    }

    auto creed = [&](const char* text, float y, float delay, float stay, int z) {
        sg::SGLabelBMFont* line = createLabel(text, W, -1, kCreedFont);
        line->setAnchorPoint(SGPoint(0.0f, 0.5f));
        line->setPosition(SGPoint(100.0f, y));
        line->setScale(1.2f);
        line->setOpacity(0);
        line->runAction(creedShow(delay, stay));
        m_stageNode->addChild(line, z);
    };
    // The three creed lines in this part are timed to start fading together at 17.8 seconds: 2.5 +
    // 0.3 + 15, 5 + 0.3 + 12.5 and 7.5 + 0.3 + 10. The beat's own end at 15 clears them first.
    creed("Whatever happens, we stay alive and we keep the ship.", H - 160, 2.5f, 15.0f, 100);
    playSoundAfter(2.5f, kClickSound);
    creed("A spacer's life is hard.", H - 190, 5.0f, 12.5f, 100);

    CCGDataDb* data = getDataDb();
    // Hands a weapon to a crew member for show. A missing member or an unknown weapon changes
    // nothing. With setId the stored weapon id is changed too, which is done for the captain
    // alone.
    auto arm = [&](KVEGameCharacterModel* member, int weaponId, bool setId) {
        KVEWeaponModel* weapon = data != nullptr ? data->readWeapon(weaponId) : nullptr;
        if (member == nullptr || weapon == nullptr) {
            return;
        }
        member->setWeapon1(weapon);
        if (setId) {
            member->setWeapon1Id(weaponId);
        }
    };
    // Brings a crew member in from beyond the right edge. The target is given as an offset from x
    // W + 500, so the captain's -570 ends at W - 70. A missing member or figure is skipped.
    auto walkIn = [&](KVEGameCharacterModel* member, float y, int opacity, int z, float delay, SGPoint by,
                      int delays, bool officer) {
        spine::SkeletonAnimation* walker = member != nullptr ? spineForCharacter(member, getSpineManager()) : nullptr;
        if (walker == nullptr) {
            return;
        }
        walker->setAnchorPoint(SGPoint(0.5f, 0.0f));
        walker->setPosition(SGPoint(W + 500, y));
        // The last three digits of the skin id decide the size: 2107 gives 107 and is drawn at
        // 0.92, while 2045 gives 45 and is not.
        if (member->getCrewSkinId() % 1000 >= 100) {
            walker->setScale(0.92f);
        } else if (officer) {
            walker->setScale(1.0f);
        }
        walker->setOpacity(static_cast<uint8_t>(opacity));
        walker->addAnimation(0, member->getStandAnimationName(), true, static_cast<float>(randomBelow(delays)));
        walker->runAction(after(delay, sg::SGEaseIn::create(sg::SGMoveBy::create(1.0f, by), 2.0f)));
        m_stageNode->addChild(walker, z);
    };
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    // Arming must come before walkIn, which builds the figure from the model as it is at that
    // moment.
    arm(captain, 1, true);
    walkIn(captain, 0, 255, 10, 4.75f, SGPoint(-570, 0), 3, false);
    playSoundAfter(5.0f, kClickSound);
    creed("My officers have my back.", H - 220, 7.5f, 10.0f, 100);

    KVEGameCharacterModel* officers[2] = {nullptr, nullptr};
    sg::SGDictionary* crew = figure != nullptr ? figure->getCrew() : nullptr;
    int found = 0;
    // Takes the first two members of crew type 2 in dictionary order. Stopping at two also keeps
    // the index within the array.
    for (sg::SGDictElement* e = crew != nullptr ? crew->firstElement() : nullptr; e != nullptr && found < 2;
         e = e->next()) {
        auto* member = static_cast<KVEGameCharacterModel*>(e->getObject());
        if (member->getCrewTypeId() == 2) {
            officers[found++] = member;
        }
    }
    // With fewer than two officers aboard the missing one is left out.
    arm(officers[0], 4, false);
    arm(officers[1], 3, false);
    // The officers end up further left and higher than the captain, with lower depth and opacity,
    // so they stand staggered behind him.
    walkIn(officers[0], 20, 232, 9, 7.25f, SGPoint(-695, 10), 5, true);
    walkIn(officers[1], 35, 212, 8, 7.25f, SGPoint(-775, 20), 5, true);
    playSoundAfter(7.5f, kClickSound);

    float t = 10.0f;
    const char* closing[] = {"Together, we face the void."};
    int k = 1;
    for (const char* text : closing) {
        // k sets the row and the stay: the first line sits at H - 250 and stays 8 seconds, and a
        // second one would sit at H - 280 and stay 6. A further line also lengthens the beat by 2
        // seconds, since the timer below builds on t.
        creed(text, H - 250 - 30 * (k - 1), t, 10.0f - 2.0f * static_cast<float>(k), 0);
        playSoundAfter(t, kClickSound);
        t += 2.0f;
        ++k;
    }
    setStageIndex(3);
    runAction(after(t + 3.0f, sg::SGCallFunc::create(this, callfunc_selector(KVCinema5000Intro::stageScene))));
}

// Lights the engines once the setup animation reports that it is complete; before that the bones
// need not be in their places for the chosen skin. The flames are children of the ship and so move
// and shrink with it.
void KVCinema5000Intro::onShipEvent(spine::SkeletonAnimation* vessel, spine::Bone* engine, spine::Bone* engine2)
{
    if (vessel == nullptr || engine == nullptr) {
        return;
    }
    auto flame = [&](spine::Bone* at, int tag) {
        sg::SGParticleSystemQuad* fire = obtainParticle("peffs/peff_engine_blue.plist", 1.0f);
        if (fire == nullptr) {
            return;
        }
        // Engine flames are endless, so they must not remove themselves; they leave with the ship.
        keepBurning(fire);
        fire->setRotation(-135.0f);
        fire->setAnchorPoint(SGPoint(0.0f, 1.0f));
        // Both flames take their size from the first engine's bone, so a second engine burns at
        // the same scale.
        fire->setScale(engine->scaleX);
        fire->setPosition(SGPoint(at->x, at->y));
        vessel->addChild(fire, 1, tag);
    };
    flame(engine, kEngineTag);
    // A second engine whose bone sits exactly at the world origin counts as unused by this skin
    // and gets no flame.
    if (engine2 != nullptr && (engine2->worldX != 0.0f || engine2->worldY != 0.0f)) {
        flame(engine2, kEngine2Tag);
    }
}

// Switches from picture beats to dialogue: shows the dialogue layer, clears the stage together
// with its own Skip all, fades in the orbit view and starts the lines buildScript queued. It sets
// no timer for another stage, so the council is left through the dialogue or a skip.
void KVCinema5000Intro::stageOrbit()
{
    const float W = static_cast<float>(layerWidth);
    const float H = static_cast<float>(layerHeight);
    getStageLayer()->setVisible(true);
    if (m_stageNode != nullptr) {
        m_stageNode->removeAllChildrenWithCleanup(true);
    }
    // From now on a skip raises the index to 4 and closes the intro, where before it would have
    // led to this council.
    m_staged = true;
    // Uses its own tag, so the last beat's background is not replaced but stays in place while
    // this one fades in over a quarter of a second.
    addFittedSprite(SGSize(W, H), this, kOrbitBackgroundTag, "tiles/Blue-planet-and-interior.jpg");
    // The cast does two checks in one: it gives null if the sprite was not added, and also if the
    // node has no opacity to set.
    if (auto* orbit = dynamic_cast<sg::SGRGBAProtocol*>(getChildByTag(kOrbitBackgroundTag))) {
        orbit->setOpacity(0);
        getChildByTag(kOrbitBackgroundTag)->runAction(sg::SGFadeIn::create(0.25f));
    }
    KVEMapPlanetModel* planet = orbitedPlanet();
    CCGTextWriterWidget* title = CCGTextWriterWidget::create(SGPoint(W, H), 0);
    if (title != nullptr) {
        title->setAnchorPoint(SGPoint(0.5f, 0.5f));
        // Places the title a little above the lower quarter: at a height of 720, at y 180 + 60 =
        // 240.
        title->setPosition(SGPoint(W / 2, static_cast<float>(layerHeight / 4) + 60.0f));
        title->setScale(1.5f);
        addChild(title, 100);
        title->writeText(formatted("Orbiting %s", planet != nullptr ? planet->getName() : "the planet"));
    }
    // The timer runs on this node, so a skip during the delay cancels it and no line appears while
    // the intro closes.
    runAction(after(kFirstLineDelay, sg::SGCallFunc::create(this, callfunc_selector(KVCinemaBase::showNextLine))));
}
