/*
 * Lays out the base of the HUD bar and keeps its figures in step with the map's save. init makes
 * the container, hover layer, range and alarm lines and name plates; header, footer and menu come
 * later from their own build calls. Both the frame step and the draw compare the map's save stamp
 * with drawnAt, and a difference runs redrawFromSave, which refreshes only the parts a host has
 * already built. The delegate is a plain pointer the bar does not own, and without it there are no
 * figures to read.
 */
#include "hud/KVRegionMapHudEverywhere.h"

#include <limits>
#include <tuple>

#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGRepeatForever.h"
#include "actions/SGSequence.h"
#include "db/gamedb/CCGGameDb.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "state/KVMapShipSprite.h"
#include "services/KVSheetPages.h"
#include "sprites/SGSpriteBatchNode.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHoverLateBindHUD.h"

namespace {
// The top of the captain's and ship's names below the window's top edge: the
// names hang from the foot of the corner strips, which are 36 high.
constexpr int kNamesBelowTop = 36;
// The names' plates: the corner strips' face, sliced to any size.
const char* const kNamePlateFrame = "main_hud_header_statbar.png";
const sg::SGRect kNamePlateInsets(8, 8, 104, 20);
// The name's 6 points from the window's edge, and 8 beyond its end.
constexpr float kNamePlateMargin = 14.0f;

KVRegionMapHudEverywhere::CargoListMaker& hudBarCargoListMaker()
{
    // Made on the first call, so a maker can be registered before any bar exists; the one maker
    // serves all bars.
    static KVRegionMapHudEverywhere::CargoListMaker maker;
    return maker;
}
}  // namespace

void KVRegionMapHudEverywhere::setCargoListMaker(CargoListMaker maker) { hudBarCargoListMaker() = std::move(maker); }

const KVRegionMapHudEverywhere::CargoListMaker& KVRegionMapHudEverywhere::cargoListMaker()
{
    return hudBarCargoListMaker();
}

KVRegionMapHudEverywhere::KVRegionMapHudEverywhere()
{
    shipNameDirty = false;
    captainNameDirty = false;
    captainHealthDirty = false;
    hullDirty = false;
    fuelDirty = true;
    cornerWidth = 0;
    hudMode = 0;
    alertHover = nullptr;
    overlayDelegate = nullptr;
    hostMode = 0;
}

KVRegionMapHudEverywhere::~KVRegionMapHudEverywhere() = default;

// Taking the stamp here counts the map's present state as drawn, so only a later write makes the
// bar redraw itself.
void KVRegionMapHudEverywhere::setDelegate(KVRegionMap* map)
{
    delegate = map;
    // The host builds the bar from what the map holds now.
    drawnAt = map != nullptr ? map->followSave() : 0;
}

void KVRegionMapHudEverywhere::followSave()
{
    // Asked before the pointer is followed, because the map is not owned here and a frame may
    // still run after it has gone.
    if (!KVRegionMap::isLive(delegate)) {
        return;
    }
    const std::uint64_t stamp = delegate->followSave();
    // Any difference counts, not just a higher stamp. With drawnAt 7 and a stamp of 8 the step
    // redraws once, and the draw of the same frame finds 8 again and does nothing. The stamp is
    // stored before the redraw, so a nested call at the same stamp does not start it again.
    if (stamp != drawnAt) {
        drawnAt = stamp;
        redrawFromSave();
    }
}

void KVRegionMapHudEverywhere::update(float) { followSave(); }

void KVRegionMapHudEverywhere::visit()
{
    // A write made after the frame's step (a timer's) is drawn in this frame
    // too.
    followSave();
    KVLayer::visit();
}

int KVRegionMapHudEverywhere::reputationWith(int factionId) const
{
    KVECharacterRankModel* rank = delegate != nullptr ? delegate->getCharacterRank(factionId) : nullptr;
    return rank != nullptr ? rank->getRep() : 0;
}

void KVRegionMapHudEverywhere::refreshHeader()
{
    KV2GameDataModel* game = delegate != nullptr ? delegate->getGameData() : nullptr;
    // The date label shows that the header is built, and with it present buildHeader takes its
    // short path, which reads only the turn and the reputation. The zeros and the empty title
    // passed here are therefore never drawn.
    if (headerFactionId >= 0 && game != nullptr && container->getChildByTag(kHeaderDateTag) != nullptr) {
        buildHeader(0, game->getTurn(), reputationWith(headerFactionId), 0, headerFactionId, std::string());
    }
}

void KVRegionMapHudEverywhere::redrawFromSave()
{
    refreshHeader();
    redrawFigures();
    // Null until buildMenuPanel has run. The test is the same as there: a ready count of 0 hides
    // the mark, 1 or more shows it.
    if (crewHighlight != nullptr) {
        KVMapShipSprite* ship = figure();
        crewHighlight->setVisible(ship != nullptr && ship->getLevelReadyCount() >= 1);
    }
    if (saveRedraw) {
        saveRedraw();
    }
}

void KVRegionMapHudEverywhere::redrawFigures()
{
    // The cargo menu stands for a footer already built; without this test a refresh would add one
    // to a host that never asked for it. The -1 has the credits read from the game.
    if (container != nullptr && container->getChildByTag(kCargoMenuTag) != nullptr) {
        buildFooter(hostMode, -1);
    }
    captainNameDirty = captainHealthDirty = hullDirty = fuelDirty = true;
    if (hullBar != nullptr || captainHealthBar != nullptr || fuelBar != nullptr) {
        buildStatusLine();
    }
}

KVRegionMapHudEverywhere* KVRegionMapHudEverywhere::create()
{
    auto* bar = new KVRegionMapHudEverywhere();
    if (bar->init()) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

sg::SGLabelBMFont* KVRegionMapHudEverywhere::makeLabel(const std::string& text, const char* font)
{
    return createLabel(text.c_str(), 0.0f, -1, font);
}

bool KVRegionMapHudEverywhere::init()
{
    if (!KVLayer::init()) {
        return true;
    }
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    winHeight = static_cast<int>(win.height);
    winWidth = static_cast<int>(win.width);
    container = sg::SGLayer::create();
    addChild(container);
    // Last of the frame's updates: whatever they wrote is counted.
    scheduleUpdateWithPriority(std::numeric_limits<int>::max());
    // A sibling of the container at a high z, so hovers are drawn over the container's content.
    hoverLayer = KV2HoverLayer::create();
    if (hoverLayer != nullptr) {
        addChild(hoverLayer, 1000);
    }
    spriteBatch = sg::SGSpriteBatchNode::create(sheetpages::kInitial, 29);
    if (spriteBatch != nullptr) {
        container->addChild(spriteBatch, 23);
    }
    const float c = static_cast<float>(winWidth / 2);
    rangeLabel = makeLabel("", kRangeLineFont);
    if (rangeLabel != nullptr) {
        rangeLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        rangeLabel->setPosition(sg::SGPoint(c, 1.0f));
        container->addChild(rangeLabel, 23);
    }
    alarmLabel = makeLabel("", kRangeAlarmFont);
    if (alarmLabel != nullptr) {
        alarmLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        alarmLabel->setPosition(sg::SGPoint(c, 4.0f));
        alarmLabel->setVisible(false);
        // The blink runs from the start, 1.5 seconds a round, even while hidden; raising the alarm
        // then takes no more than making the label visible.
        alarmLabel->runAction(sg::SGRepeatForever::create(sg::SGSequence::create(
            sg::SGDelayTime::create(1.0f), sg::SGFadeOut::create(0.25f), sg::SGFadeIn::create(0.25f))));
        container->addChild(alarmLabel, 23);
    }
    // The names stand below the status strips that run along the top edge,
    // each on a dark plate of the strips' own face: the galaxy's names and
    // marks slide under the bar there, and the bar's names read over them.
    const float namesTop = static_cast<float>(winHeight - kNamesBelowTop);
    // Each plate is anchored to its own window edge, so it grows inward as the name gets longer.
    // Both stay hidden until setCornerName gets a name that is not empty.
    for (auto [plate, anchorX, x] : {std::make_tuple(&captainNamePlate, 0.0f, 0.0f),
                                     std::make_tuple(&shipNamePlate, 1.0f, static_cast<float>(winWidth))}) {
        *plate = sg::extension::SGScale9Sprite::createWithSpriteFrameName(kNamePlateFrame, kNamePlateInsets);
        if (*plate != nullptr) {
            (*plate)->setAnchorPoint(sg::SGPoint(anchorX, 1.0f));
            (*plate)->setPosition(sg::SGPoint(x, namesTop + 1.0f));
            (*plate)->setVisible(false);
            container->addChild(*plate);
        }
    }
    // Added after the plates at the same z, which puts the names in front of them.
    captainNameLabel = makeLabel("", kTitleFont);
    if (captainNameLabel != nullptr) {
        captainNameLabel->setPosition(sg::SGPoint(6.0f, namesTop));
        captainNameLabel->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        container->addChild(captainNameLabel);
    }
    shipNameLabel = makeLabel("", kTitleFont);
    if (shipNameLabel != nullptr) {
        shipNameLabel->setPosition(sg::SGPoint(static_cast<float>(winWidth - 6), namesTop));
        shipNameLabel->setTag(kShipNameTag);
        shipNameLabel->setAnchorPoint(sg::SGPoint(1.0f, 1.0f));
        container->addChild(shipNameLabel);
    }
    return true;
}

void KVRegionMapHudEverywhere::setCornerName(sg::SGLabelBMFont* label, const std::string& name)
{
    if (label == nullptr) {
        return;
    }
    label->setString(name.c_str());
    sg::extension::SGScale9Sprite* plate = label == captainNameLabel ? captainNamePlate
                                           : label == shipNameLabel  ? shipNamePlate
                                                                     : nullptr;
    if (plate == nullptr) {
        return;
    }
    // From the window's edge to a few points past the name's far end, and a
    // point above and below its line.
    const sg::SGRect box = label->boundingBox();
    // The box is measured after the new text is set. A name 120 wide gives a plate of 134: it
    // starts at the window's edge, the name begins 6 in, and 8 are left past its end.
    plate->setContentSize(sg::SGSize(box.size.width + kNamePlateMargin, box.size.height + 2.0f));
    plate->setVisible(!name.empty());
}

KVMapShipSprite* KVRegionMapHudEverywhere::figure() const
{
    return delegate != nullptr ? delegate->getShipFigure() : nullptr;
}

void KVRegionMapHudEverywhere::registerHover(sg::SGNode* trigger, sg::SGNode* hover)
{
    // Null is accepted for either node, so callers can hand on a label that could not be made
    // without testing it first.
    if (hoverLayer != nullptr && trigger != nullptr && hover != nullptr) {
        hoverLayer->addHover(trigger, hover);
    }
}

void KVRegionMapHudEverywhere::toggleAlertList(sg::SGObject*)
{
    if (alertHover == nullptr) {
        return;
    }
    // The hover's own shown state is the only record of whether the list is open; the blocker
    // follows it and may be absent.
    if (alertHover->isShown()) {
        alertHover->setVisible(false);
        if (alertBlocker != nullptr) {
            alertBlocker->setVisible(false);
        }
        return;
    }
    alertHover->setVisible(true);
    alertHover->setPosition(sg::SGPoint(static_cast<float>(winWidth / 2), static_cast<float>(winHeight - 100)));
    alertHover->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
    if (alertBlocker != nullptr) {
        alertBlocker->setVisible(true);
    }
}
