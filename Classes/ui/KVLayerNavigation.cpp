// Leaving a screen: the navigation panel of in-game screens, the floating
// back button outside a game, the callbacks that pop or replace scenes, the
// centred text-entry prompt and one-shot frame animations.

#include <cstdio>

#include "actions/SGAnimate.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGDelayTime.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGSequence.h"
#include "base/SGArray.h"
#include "host/KVMapGameActivity.h"
#include "host/KVRegionMap.h"
#include "services/KVMenuScreens.h"
#include "services/KVSoundEffects.h"
#include "director/SGDirector.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "sprites/SGAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KVLayer.h"

namespace {

// Fade times in seconds, one for each way of leaving: kBackFade in navigateBack, kPopFade in
// onPopScene, kMainMenuFade when the main menu replaces the scene.
constexpr float kBackFade = 0.17f;
constexpr float kPopFade = 0.25f;
constexpr float kMainMenuFade = 0.18f;

// Looks up with find because the map is const and a missing binding is normal: it yields an empty
// string, so a screen may pass only the key texts it has.
std::string keyTextOf(const std::map<int, std::string>& keyTexts, int binding)
{
    const auto found = keyTexts.find(binding);
    return found == keyTexts.end() ? std::string() : found->second;
}

}  // namespace

// Lets a screen name one of the shared callbacks by enum instead of by member pointer. The switch
// has no default, so a compiler can warn when a new KitAction is left out; a value outside the
// enum falls through to nullptr.
sg::SEL_MenuHandler KVLayer::kitAction(KitAction action)
{
    switch (action) {
    case KitAction::ReturnToQuadrant: return menu_selector(KVLayer::onReturnToRootScene);
    case KitAction::ReturnToOrbit: return menu_selector(KVLayer::onReturnToOrbit);
    case KitAction::ShipStatus: return menu_selector(KVLayer::onOpenShipStatus);
    case KitAction::Back: return menu_selector(KVLayer::onNavigateBack);
    case KitAction::PopScene: return menu_selector(KVLayer::onPopScene);
    case KitAction::MainMenu: return menu_selector(KVLayer::onReturnToMainMenu);
    }
    return nullptr;
}

// Pops down to the bottom scene of the stack, however many screens are open above it.
// returnToOrbit stops one level higher, so both rely on the quadrant being scene 1 and the orbit
// scene 2.
void KVLayer::returnToQuadrant()
{
    playSoundEffect(1, false);
    sg::SGDirector::sharedDirector()->popToSceneStackLevel(1);
}

void KVLayer::returnToOrbit()
{
    playSoundEffect(1, false);
    sg::SGDirector::sharedDirector()->popToSceneStackLevel(2);
}

void KVLayer::onReturnToRootScene(sg::SGObject*) { returnToQuadrant(); }

void KVLayer::onReturnToOrbit(sg::SGObject*) { returnToOrbit(); }

void KVLayer::onOpenShipStatus(sg::SGObject*)
{
    // A screen of play opens it through the game it was made for, any other
    // through the game running; the game's opener plays the click itself.
    auto* activity = dynamic_cast<KVMapGameActivity*>(this);
    // The cast is a cross-cast: it succeeds only when the concrete screen also inherits
    // KVMapGameActivity, as KVLayerHalfTable does. Such a screen uses its own map even if that is
    // null, without falling back to the running game; with no game found the click does nothing.
    KVRegionMap* game = activity != nullptr ? activity->getRegionMap() : KVRegionMap::runningGame();
    if (game != nullptr) {
        game->openShipStatus();
    }
}

void KVLayer::onNavigateBack(sg::SGObject*)
{
    playSoundEffect(1, false);
    navigateBack(false);
}

void KVLayer::onPopScene(sg::SGObject*)
{
    playSoundEffect(1, false);
    // Input goes off before the fade starts, so a second click during the transition can't pop
    // another scene as well.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kPopFade);
}

void KVLayer::onReturnToMainMenu(sg::SGObject*)
{
    playSoundEffect(1, false);
    returnToMainMenu();
}

// Makes no sound itself; the click belongs to onReturnToMainMenu, so code calling this directly
// leaves silently.
void KVLayer::returnToMainMenu()
{
    setInputEnabled(false);
    sg::SGScene* scene = sg::SGScene::create();
    if (sg::SGLayer* menu = createMainMenuScreen()) {
        scene->addChild(menu);
    }
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(kMainMenuFade, scene));
}

// Tells by the selector what the trio's back button does. A screen that gave its own back handler
// gets false, and so does one without the button, since a null selector matches neither callback.
bool KVLayer::trioBackOnlyGoesBack() const
{
    const sg::SEL_MenuHandler action = trioBackButton != nullptr ? trioBackButton->getSelector() : nullptr;
    return action == menu_selector(KVLayer::onNavigateBack) || action == menu_selector(KVLayer::onPopScene);
}

sg::SGMenuItemSprite* KVLayer::getTrioBackToScreenBeneath() const
{
    return trioBackButton != nullptr && trioBackOnlyGoesBack() ? trioBackButton : nullptr;
}

// The immediate form pops at once with no fade and leaves input alone, as there is no transition
// to guard. Neither form plays a sound.
void KVLayer::navigateBack(bool immediate)
{
    if (immediate) {
        sg::SGDirector::sharedDirector()->popScene();
        return;
    }
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kBackFade);
}

// Builds four buttons over a corner panel and is meant to run once per screen: each call adds
// another panel and menu under the same tags and widens layoutValue1 by 150 again. The panel is
// optional, and the buttons are built even if its image is missing.
void KVLayer::addMainMenuTrio(bool mapEnabled, bool backEnabled, bool orbitEnabled,
                              sg::SEL_MenuHandler statusSelector, sg::SEL_MenuHandler backSelector,
                              sg::SEL_MenuHandler orbitSelector, const std::map<int, std::string>& keyTexts,
                              sg::SEL_MenuHandler mapSelector)
{
    const float width = getContentSize().width;
    if (sg::SGSprite* panel = sg::SGSprite::createWithSpriteFrameName("main_menu_trio_bg.png")) {
        panel->setAnchorPoint(sg::SGPoint(1, 0));
        panel->setPosition(sg::SGPoint(width, 0));
        addChild(panel, kTrioZOrder, kTrioImageTag);
    }

    struct Entry {
        const char* base;
        sg::SEL_MenuHandler selector;
        bool enabled;
        const char* title;
        const char* body;
        std::string third;
    };
    // A null mapSelector falls back to the return to the root scene. The orbit button needs both
    // flags, so mapEnabled false with orbitEnabled true still builds it disabled.
    const Entry entries[] = {
        {"btn_main_status", statusSelector, true, "Ship Status",
         "Review your ship, other ships you own in dry dock or Captain's Log.", keyTextOf(keyTexts, 6011)},
        {"btn_main_map", mapSelector != nullptr ? mapSelector : menu_selector(KVLayer::onReturnToRootScene), mapEnabled,
         "Return to Quadrant",
         "Immediately display the main map. You can return to the zone where your ship is currently landed at no "
         "cost of fuel or time.",
         keyTextOf(keyTexts, 6044)},
        {"btn_main_orbit", orbitSelector, mapEnabled && orbitEnabled, "Return to Orbit",
         "Immediately display system orbit. You can return to the zone or orbit your ship is currently in at no "
         "cost of fuel or time.",
         ""},
        {"btn_main_back", backSelector, backEnabled, "Back", "Navigate back one screen.", "Esc"},
    };
    sg::SGArray* buttons = sg::SGArray::create();
    for (const Entry& entry : entries) {
        // Only a button built off shows its disabled face; one a screen turns
        // off later (the orbit button) keeps its normal one.
        sg::SGMenuItemSprite* button = createButton(entry.base, this, entry.selector, -1, entry.enabled);
        if (button == nullptr) {
            continue;
        }
        // The base pointers are compared, not their text. That works because entry refers into
        // this same array, so the order of the entries decides which member is set: 0 status, 2
        // orbit, 3 back.
        if (entry.base == entries[0].base) {
            trioStatusButton = button;
        }
        if (entry.base == entries[3].base) {
            trioBackButton = button;
        }
        button->attachHover(createHover(entry.title, entry.body, entry.third), this);
        if (entry.base == entries[2].base) {
            orbitButton = button;
        }
        buttons->addObject(button);
    }
    sg::SGMenu* menu = sg::SGMenu::createWithArray(buttons);
    menu->alignItemsHorizontallyWithPadding(1);
    // Alignment centres the row on the menu's position, so the buttons spread around a point 128
    // left of the right edge; a width of 1024 puts it at 896.
    menu->setPosition(sg::SGPoint(width - 128, 42));
    menu->setTouchPriority(kTrioPriority);
    addChild(menu, kTrioZOrder, kTrioMenuTag);
    layoutValue1 += 150;
}

void KVLayer::hideMainMenuTrio()
{
    for (const int tag : {kTrioImageTag, kTrioMenuTag}) {
        if (sg::SGNode* node = getChildByTag(tag)) {
            node->setVisible(false);
        }
    }
    // Tag 27001 stands for the whole group: if it is absent, 27002 to 27004 are left untouched.
    // showMainMenuTrio uses the same test, so the two must change together.
    if (getChildByTag(27001) != nullptr) {
        for (int tag = 27001; tag <= 27004; ++tag) {
            if (sg::SGNode* node = getChildByTag(tag)) {
                node->setVisible(false);
            }
        }
    }
}

// Undoes hideMainMenuTrio, which only hides the nodes, so button states and hovers survive. It
// doesn't remember earlier visibility: a tagged node hidden by other code is shown too.
void KVLayer::showMainMenuTrio()
{
    for (const int tag : {kTrioImageTag, kTrioMenuTag}) {
        if (sg::SGNode* node = getChildByTag(tag)) {
            node->setVisible(true);
        }
    }
    if (getChildByTag(27001) != nullptr) {
        for (int tag = 27001; tag <= 27004; ++tag) {
            if (sg::SGNode* node = getChildByTag(tag)) {
                node->setVisible(true);
            }
        }
    }
}

// Unlike the trio's usual back, this one goes to the main menu rather than one screen down. Its
// menu has no tag of its own, so hideMainMenuTrio doesn't reach it.
void KVLayer::addFloatingBackButton()
{
    sg::SGMenuItemSprite* back = createButton("btn_floating_back", this, menu_selector(KVLayer::onReturnToMainMenu));
    if (back == nullptr) {
        return;
    }
    sg::SGMenu* menu = sg::SGMenu::create(back, nullptr);
    menu->alignItemsVertically();
    menu->setAnchorPoint(sg::SGPoint(0, 0));
    const sg::SGSize size = getContentSize();
    menu->setPosition(sg::SGPoint(size.width - 120, size.height - 36));
    addChild(menu, 1);
}

bool KVLayer::addActivatePrompt(int id, sg::SGLabelBMFont* label, std::string text)
{
    // The qualified call runs KVELayer's own version, even where a subclass overrides it.
    KVELayer::activateTextField(id, label, text);
    // Centred on a label anchored at its bottom centre: its position.
    standTextFieldFrameOnFoot();
    return true;
}

// Returns a sprite that plays once added to a parent and then removes itself, or null if the first
// frame is missing. A caller that keeps the pointer must not use it after the run unless it
// retained the sprite.
sg::SGSprite* KVLayer::createFrameAnimation(const char* baseName, int first, int last, float delayPerFrame,
                                            int loops, float delayBefore, float fadeTime)
{
    char name[256];
    // Numbers are padded to two digits: base "spark_" with first 1 gives "spark_01.png".
    std::snprintf(name, sizeof name, "%s%02d.png", baseName, first);
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(name);
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    // Starts transparent so that nothing shows during delayBefore; the fade-in brings up the first
    // frame.
    sprite->setOpacity(0);
    sg::SGAnimation* animation = sg::SGAnimation::create();
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    // The sprite already shows the first frame, so the animation starts at the next. With first 1,
    // last 8 and 0.1 s per frame, seven frames take 0.7 s a loop, and later loops start again at
    // frame 2. A frame missing from the cache is skipped, which shortens the loop.
    for (int number = first + 1; number <= last; ++number) {
        std::snprintf(name, sizeof name, "%s%02d.png", baseName, number);
        if (sg::SGSpriteFrame* frame = frames->spriteFrameByName(name)) {
            animation->addSpriteFrame(frame);
        }
    }
    animation->setDelayPerUnit(delayPerFrame);
    animation->setLoops(static_cast<uint32_t>(loops));
    sprite->runAction(sg::SGSequence::createWithVariableList(
        {sg::SGDelayTime::create(delayBefore), sg::SGFadeIn::create(fadeTime), sg::SGAnimate::create(animation),
         sg::SGFadeOut::create(fadeTime), sg::SGRemoveSelf::create(true)}));
    return sprite;
}
