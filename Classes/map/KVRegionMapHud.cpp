/*
 * Builds the button layer over the region map and turns its clicks into requests to the map, which
 * it holds as its delegate. attachToScene sets it up and leaves the bar and buttons hidden;
 * showHud brings them out. Most handlers ask acceptWhenIdle first, then either queue a map action
 * or have the map open an overlay. The officers' advice is instead opened here, and the overlay
 * fields record what is open until overlayDidClose or closeMenuBox clears them.
 */
#include "map/KVRegionMapHud.h"

#include <vector>

#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGSequence.h"
#include "base/SGDictionary.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "hud/KVHudBarRules.h"
#include "hud/KVHudBarkBox.h"
#include "state/KVMapShipSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "rules/KVRandom.h"
#include "models/KVEGenericTableItem.h"
#include "state/KVMapAction.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "hud/KVHudEventList.h"
#include "services/KVSheetPages.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "ui/KVOnTop.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"

namespace {
// One frame of the HUD's buttons with its text sprite centred 40 points up.
sg::SGSprite* hudButtonImage(const char* frame, const char* textFrame)
{
    // Null when the frame itself is missing, while a missing text frame only leaves the button
    // face blank. The text's position counts from the image's lower left corner, so half the
    // image's width centres it: on a face 200 wide it stands at x 100.
    sg::SGSprite* image = sg::SGSprite::createWithSpriteFrameName(frame);
    if (image == nullptr) {
        return nullptr;
    }
    if (sg::SGSprite* text = sg::SGSprite::createWithSpriteFrameName(textFrame)) {
        text->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        text->setPosition(sg::SGPoint(image->getContentSize().width * 0.5f, 40.0f));
        image->addChild(text);
    }
    return image;
}


// Gives an empty string for an action with no key label.
std::string hudKeyName(const std::map<int, std::string>& keys, int action)
{
    auto found = keys.find(action);
    return found != keys.end() ? found->second : std::string();
}
}  // namespace

// The result is autoreleased, so the caller must add it to a parent or retain it to keep it. A HUD
// whose init fails was never handed to the pool and is deleted directly.
KVRegionMapHud* KVRegionMapHud::create(std::map<int, std::string> keyNames)
{
    auto* hud = new KVRegionMapHud();
    if (hud->init(std::move(keyNames))) {
        hud->autorelease();
        return hud;
    }
    delete hud;
    return nullptr;
}

// Balances the retain in init; the pool is no child node, so nothing else here lets go of it.
KVRegionMapHud::~KVRegionMapHud()
{
    if (particlePool != nullptr) {
        particlePool->release();
    }
}

// The scene keeps the HUD alive through addChild, and the returned pointer is only borrowed. Key
// labels go in through create because init runs before the delegate is set and cannot ask the map
// for them.
KVRegionMapHud* KVRegionMapHud::attachToScene(sg::SGNode* scene, KVRegionMap* map)
{
    if (scene == nullptr || map == nullptr) {
        return nullptr;
    }
    KVRegionMapHud* hud = create(map->keyLabels());
    if (hud == nullptr) {
        return nullptr;
    }
    scene->addChild(hud);
    hud->setDelegate(map);
    hud->buildHeader();
    // Hides the bar and the buttons but not the curtain, which hangs on the layer itself and can
    // still fade in.
    hud->hideHud();
    hud->fadeInCurtain();
    return hud;
}

bool KVRegionMapHud::init(std::map<int, std::string> keys)
{
    KVLayer::init();
    // Must come before the buttons are built, since their hover texts look up key labels here.
    keyNames = std::move(keys);
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    winHeight = static_cast<int>(win.height);
    winWidth = static_cast<int>(win.width);
    eventList = nullptr;
    // create hands back an autoreleased object, so without the retain the member would dangle once
    // the pool is drained.
    particlePool = sg::SGDictionary::create();
    particlePool->retain();

    // Whatever hideHud must hide goes in this container. The curtain (3) and the hover layer
    // (1000) are added to the HUD itself, so they stay out of its visibility and draw above it.
    container = sg::SGLayer::create();
    addChild(container);
    spriteBatch = sg::SGSpriteBatchNode::create(sheetpages::kInitial, 29);
    if (spriteBatch != nullptr) {
        container->addChild(spriteBatch, 24);
    }
    // Only the 4 by 4 patch at (60, 60) stretches both ways; the borders keep their thickness when
    // the curtain is sized to the window. It starts at opacity 0, so it covers nothing until
    // fadeInCurtain.
    curtain = sg::extension::SGScale9Sprite::createWithSpriteFrameName("cin_curtain.png",
                                                                       sg::SGRect(60.0f, 60.0f, 4.0f, 4.0f));
    if (curtain != nullptr) {
        curtain->setPosition(sg::SGPoint(0.0f, 0.0f));
        curtain->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        curtain->setContentSize(win);
        curtain->setOpacity(0);
        addChild(curtain, 3);
    }
    hudBar = KVRegionMapHudEverywhere::create();
    container->addChild(hudBar, 23);
    // The quadrant's header and the missions' mark follow the save with the
    // bar.
    if (hudBar != nullptr) {
        // The callback holds a bare this, so the bar must not call it after the HUD is gone.
        hudBar->setSaveRedraw([this] { refreshAll(); });
    }
    hoverLayer = KV2HoverLayer::create();
    if (hoverLayer != nullptr) {
        addChild(hoverLayer, 1000);
    }

    sg::SGSprite* normal = hudButtonImage("btn_minigameblue3_normal.png", "btn_text_navigate_normal.png");
    sg::SGSprite* pressed = hudButtonImage("btn_minigameblue3_pressed.png", "btn_text_navigate_pressed.png");
    // Only the normal face is required; a missing pressed face still gives a button.
    if (normal != nullptr) {
        travelButton = sg::SGMenuItemSprite::create(normal, pressed, this,
                                                    menu_selector(KVRegionMapHud::onTravelToWaypoint));
        travelButton->attachHover(createHover("Travel to Waypoint",
                                              "Fire up the engines for interstellar travel. Be sure to have enough fuel.",
                                              hudKeyName(keyNames, 6001)),
                                  this);
        sg::SGMenu* menu = sg::SGMenu::create(travelButton, nullptr);
        menu->alignItemsVerticallyWithPadding(0.0f);
        // Integer halving keeps the button on a whole coordinate: a window 1025 wide gives 512,
        // not 512.5.
        menu->setPosition(sg::SGPoint(static_cast<float>(winWidth / 2), 59.0f));
        hudBar->getContainer()->addChild(menu, 21);
    }

    if (spriteBatch != nullptr) {
        if (sg::SGSprite* trio = sg::SGSprite::createWithSpriteFrameName("main_menu_trio_bg.png")) {
            trio->setAnchorPoint(sg::SGPoint(1.0f, 0.0f));
            trio->setPosition(sg::SGPoint(static_cast<float>(winWidth), 0.0f));
            spriteBatch->addChild(trio, 21);
        }
    }
    struct TrioButton {
        const char* base;
        sg::SEL_MenuHandler selector;
        const char* title;
        const char* text;
        std::string key;
    };
    // Four entries despite the name, and their order counts: it is the order of the buttons in the
    // row, and index 2 is taken below as the landing-zone button.
    const TrioButton trio[4] = {
        {"btn_main_status", menu_selector(KVRegionMapHud::onShipStatus), "Ship Status",
         "Review your ship, other ships you own in dry dock or Captain's Log.", hudKeyName(keyNames, 6011)},
        {"btn_main_map", kitAction(KitAction::ReturnToQuadrant), "Return to Quadrant",
         "Immediately display the main map. You can return to the zone where your ship is currently landed at no cost "
         "of fuel or time.",
         ""},
        {"btn_main_land", menu_selector(KVRegionMapHud::onReturnToLandingZone), "Return to Landing Zone",
         "Return to the zone where your ship is currently landed at no cost of fuel or time.", ""},
        {"btn_main_menu", menu_selector(KVRegionMapHud::onGameMenu), "Game Menu",
         "Save and quit, view the lore library, fiddle with options", "Esc"},
    };
    sg::SGMenu* trioMenu = sg::SGMenu::create(nullptr);
    for (int i = 0; i < 4; ++i) {
        // Each shows its own off face when turned off: the landing-zone
        // button is off while the ship is in space, and must look it.
        trioButtons[i] = createButton(trio[i].base, this, trio[i].selector, -1, false);
        if (trioButtons[i] != nullptr) {
            trioButtons[i]->setEnabled(true);
            trioButtons[i]->attachHover(createHover(trio[i].title, trio[i].text, trio[i].key), this);
            trioMenu->addChild(trioButtons[i], i);
        }
    }
    // May be null if that button could not be made; setLandButtonEnabled checks for it.
    landButton = trioButtons[2];
    // Alignment places only the items already in the menu, so it has to follow the loop.
    trioMenu->alignItemsHorizontallyWithPadding(1.0f);
    trioMenu->setPosition(sg::SGPoint(win.width - 128.0f, 42.0f));
    // Shares order 24 with the sprite batch but is added later, so the buttons draw over the
    // backdrop in the batch.
    container->addChild(trioMenu, 24);
    return true;
}

void KVRegionMapHud::hideHud() { container->setVisible(false); }

void KVRegionMapHud::showHud() { container->setVisible(true); }

// It is the curtain that fades in, from clear to opaque over half a second, so this covers the map
// and fadeOutCurtain uncovers it.
void KVRegionMapHud::fadeInCurtain()
{
    if (curtain != nullptr) {
        curtain->runAction(sg::SGFadeIn::create(0.5f));
    }
}

void KVRegionMapHud::fadeOutCurtain()
{
    if (curtain != nullptr) {
        curtain->runAction(sg::SGFadeOut::create(0.5f));
    }
}

void KVRegionMapHud::addWarningBackground(sg::SGPoint point)
{
    if (spriteBatch == nullptr) {
        return;
    }
    if (sg::SGSprite* background = sg::SGSprite::createWithSpriteFrameName("ui_hud_warning_bg.png")) {
        background->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        background->setPosition(point);
        spriteBatch->addChild(background, 21);
    }
}

// True also guarantees a delegate, which is why the handlers use it unchecked afterwards.
bool KVRegionMapHud::acceptWhenIdle()
{
    if (delegate == nullptr) {
        return false;
    }
    // A click while the map is busy is silent: the map's own action or
    // interruption is still playing.
    return delegate->isIdle();
}

// Uses the delegate unchecked: call it only after acceptWhenIdle has said yes.
void KVRegionMapHud::queueAction(int type)
{
    delegate->pushMapAction(MapAction::ofType(type));
}

// Does not ask whether the map is idle; the request reaches it in either case.
void KVRegionMapHud::onTravelToWaypoint(sg::SGObject*)
{
    if (delegate != nullptr) {
        delegate->travelToWaypoint(true);
    }
}

void KVRegionMapHud::onShipStatus(sg::SGObject*)
{
    if (acceptWhenIdle()) {
        queueAction(maptype::kShipStatus);
    }
}

// Zone id 0 means there is no landed zone to return to, and the click then does nothing.
void KVRegionMapHud::onReturnToLandingZone(sg::SGObject*)
{
    if (delegate == nullptr || delegate->getLandedZoneId() == 0) {
        return;
    }
    if (acceptWhenIdle()) {
        delegate->returnToLandingZone();
    }
}

// Skips the idle check, so the menu can be opened while the map is busy.
void KVRegionMapHud::onGameMenu(sg::SGObject*)
{
    if (delegate == nullptr) {
        return;
    }
    delegate->playMapSound(kClickSound);
    delegate->openMapOverlay(KVRegionMap::kGameMenu);
}

// The click sounds only once the map has accepted it, so a refused click stays silent.
void KVRegionMapHud::onGalacticMap(sg::SGObject*)
{
    if (acceptWhenIdle()) {
        delegate->playMapSound(kClickSound);
        queueAction(maptype::kGalacticMap);
    }
}

void KVRegionMapHud::onZuzaAtlas(sg::SGObject*)
{
    if (acceptWhenIdle()) {
        delegate->playMapSound(kClickSound);
        queueAction(maptype::kAtlas);
    }
}

void KVRegionMapHud::onFactionPolitics(sg::SGObject*)
{
    if (acceptWhenIdle()) {
        delegate->playMapSound(kClickSound);
        queueAction(maptype::kFactions);
    }
}

void KVRegionMapHud::onCrewManifest(sg::SGObject*)
{
    if (acceptWhenIdle()) {
        delegate->playMapSound(kClickSound);
        queueAction(maptype::kCrewManifest);
    }
}

// Opens its list as an overlay straight away instead of queueing an action, as the rumour and
// contact lists do.
void KVRegionMapHud::onCurrentMissions(sg::SGObject*)
{
    if (acceptWhenIdle()) {
        delegate->playMapSound(kClickSound);
        delegate->openMapOverlay(KVRegionMap::kMissionList);
    }
}

void KVRegionMapHud::onKnownRumors(sg::SGObject*)
{
    if (acceptWhenIdle()) {
        delegate->playMapSound(kClickSound);
        delegate->openMapOverlay(KVRegionMap::kRumorList);
    }
}

void KVRegionMapHud::onKnownContacts(sg::SGObject*)
{
    if (acceptWhenIdle()) {
        delegate->playMapSound(kClickSound);
        delegate->openMapOverlay(KVRegionMap::kContactList);
    }
}

void KVRegionMapHud::onConsult(sg::SGObject*)
{
    if (barkBox == nullptr) {
        // No officers' box to fill: nothing is marked open that nothing
        // would close.
        return;
    }
    // Marked open first: advice that ends at once closes it again.
    overlayShift = true;
    overlayOpen = true;
    overlayKind = kConsult;
    barkBox->showAdvice(1);
    // The kind is tested as well because overlayDidClose may already have run inside showAdvice,
    // or another overlay may have taken over; its state must not be cleared here.
    if (!barkBox->isBoxOpen() && overlayKind == kConsult) {
        overlayDidClose();
    }
}


// Null without a delegate or a ship figure, so callers must be ready for no officer.
KVEGameCharacterModel* KVRegionMapHud::randomOfficer()
{
    KVMapShipSprite* ship = delegate != nullptr ? delegate->getShipFigure() : nullptr;
    return ship != nullptr ? ship->rollRandomOfficer() : nullptr;
}

void KVRegionMapHud::barkFromRandomCrew(std::string text)
{
    if (barkBox != nullptr) {
        barkBox->showBark(text, randomOfficer(), 1);
    }
}

// The officer is rolled once and kept, so the one whose line is fetched is also the one shown
// speaking it. Unlike barkFromRandomCrew, this needs an officer, as the text comes from him.
void KVRegionMapHud::barkQuadrantTalk()
{
    KVEGameCharacterModel* officer = randomOfficer();
    if (barkBox != nullptr && officer != nullptr && delegate != nullptr) {
        barkBox->showBark(officer->getQuadrantTalkLine(delegate->getQuadrantRumor()), officer, 1);
    }
}

void KVRegionMapHud::setLandButtonEnabled(bool enabled)
{
    if (landButton != nullptr) {
        landButton->setEnabled(enabled);
    }
}

// The three parts are marked stale before the rebuild, so that it finds them all due for renewal.
void KVRegionMapHud::refreshStatusLine()
{
    hudBar->setCaptainNameDirty(true);
    hudBar->setShipNameDirty(true);
    hudBar->setFuelDirty(true);
    hudBar->buildStatusLine();
}

// init leaves the list null, so this and the other list calls do nothing until one is set.
void KVRegionMapHud::resetEventList()
{
    if (eventList != nullptr) {
        eventList->resetEvents();
    }
}

void KVRegionMapHud::reloadEventList()
{
    if (eventList != nullptr) {
        eventList->refresh();
    }
}

void KVRegionMapHud::closeMenuBox()
{
    sg::SGNode* box = getChildByTag(kMenuBoxTag);
    if (box == nullptr) {
        return;
    }
    // The box stays a child until its fade ends. With its tag negated, a second call during the
    // fade finds no box and returns, and a new box under the usual tag is not mistaken for the old
    // one.
    box->setTag(-kMenuBoxTag);
    // Fading, it no longer stands over the map.
    kvtop::leave(box);
    box->runAction(sg::SGSequence::create(sg::SGFadeOut::create(kMenuBoxFade), sg::SGRemoveSelf::create(true)));
    // A menu closed this way never tells the map: its dim backdrop and the
    // hidden HUD would stay behind it with nothing left to close them.
    if (sg::SGNode* backdrop = getChildByTag(kMenuBackdropTag)) {
        backdrop->setTag(-kMenuBackdropTag);
        backdrop->runAction(
            sg::SGSequence::create(sg::SGFadeOut::create(kMenuBoxFade), sg::SGRemoveSelf::create(true)));
    }
    // Only the game menu's state is cleared here; if another kind of overlay is recorded, its
    // flags and the HUD's visibility are left as they are.
    if (overlayKind == kGameMenu) {
        overlayOpen = false;
        overlayKind = kNoOverlay;
        showHud();
    }
}

// Resets every overlay field whatever kind was open, then shows the HUD; onConsult also calls it
// when the advice ends at once.
void KVRegionMapHud::overlayDidClose()
{
    overlayOpen = false;
    overlayShift = false;
    overlayKind = kNoOverlay;
    overlayWidth = 0;
    showHud();
}

void KVRegionMapHud::onCargoButton() { hudBar->openCargoList(); }

void KVRegionMapHud::setEventListVisible(bool visible)
{
    if (eventList != nullptr) {
        eventList->setVisible(visible);
    }
}
