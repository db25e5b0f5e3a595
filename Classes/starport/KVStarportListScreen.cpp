#include "starport/KVStarportListScreen.h"

#include "db/gamedb/CCGGameDb.h"
#include "director/SGDirector.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "services/KVSoundEffects.h"
#include "state/KVMapShipSprite.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVScrollController.h"
#include "ui/SGScrollViewHover.h"

namespace {

constexpr int kListClickSound = 1;
constexpr int kListDropSound = 78;
constexpr float kListPopFade = 0.17f;

}  // namespace

KVStarportListCell* KVStarportListCell::create()
{
    auto* cell = new KVStarportListCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

KVStarportListScreen::~KVStarportListScreen()
{
    retainMember(scrollController, static_cast<KVScrollController*>(nullptr));
}

KVMapShipSprite* KVStarportListScreen::activeFigure()
{
    KVRegionMap* map = getRegionMap();
    return map != nullptr ? map->getShipFigure() : nullptr;
}

void KVStarportListScreen::refreshCreditTray()
{
    KV2GameDataModel* game = getGameData();
    KVMapShipSprite* active = activeFigure();
    CCGGameDb* db = getGameDb();
    KVEShipComponentModel* summary = active != nullptr ? active->getShipSummary() : nullptr;
    updateCreditTray(this, screenWidth, game != nullptr ? game->getMoney() : 0,
                     db != nullptr && active != nullptr && active->getGameShip() != nullptr
                         ? db->sumShipCargoCount(active->getGameShip()->getId())
                         : 0,
                     summary != nullptr ? summary->getHoldsCargo() : 0);
}

void KVStarportListScreen::placeDetailStack(KVELinearLayer* stack, sg::SGPoint origin, float contentWidth,
                                            sg::SGSize view, bool dropOldScroll)
{
    const int height = stack->getTotalHeight();
    if (detailContent == nullptr) {
        detailContent = sg::SGLayer::create();
    }
    detailContent->removeAllChildrenWithCleanup(true);
    detailContent->setAnchorPoint(sg::SGPoint(0, 0));
    stack->setPosition(sg::SGPoint(0, static_cast<float>(height)));
    detailContent->addChild(stack);
    const sg::SGSize content(contentWidth, static_cast<float>(height));
    detailContent->setContentSize(content);
    if (dropOldScroll) {
        setHasScrollView(false);
    }
    if (!detailBuilt) {
        createScrollView(detailContent, origin, this, view, content);
        detailBuilt = true;
    } else {
        resetScrollView(detailContent, origin, view, content);
    }
    if (getScrollView() != nullptr) {
        getScrollView()->setZOrder(10);
        if (scrollController != nullptr) {
            scrollController->setDetailView(getScrollView());
        }
    }
}

// ---- Handlers ----

void KVStarportListScreen::toggleFilterDropdown(sg::SGObject*)
{
    playSoundEffect(kListDropSound, false);
    menus.filterDropdown->setVisible(!menus.filterDropdown->isVisible());
    menus.sortDropdown->setVisible(false);
}

void KVStarportListScreen::toggleSortDropdown(sg::SGObject*)
{
    playSoundEffect(kListDropSound, false);
    menus.sortDropdown->setVisible(!menus.sortDropdown->isVisible());
    menus.filterDropdown->setVisible(false);
}

void KVStarportListScreen::onBackButton(sg::SGObject*)
{
    playSoundEffect(kListClickSound, false);
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kListPopFade);
}

void KVStarportListScreen::keyBackClicked()
{
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kListPopFade);
}

void KVStarportListScreen::keyReleased(int keyCode)
{
    if (scrollController != nullptr && (keyCode == 33 || keyCode == 34 || keyCode == 287 || keyCode == 288)) {
        scrollController->handleKey(keyCode);
    }
}

void KVStarportListScreen::showNotice(std::string text)
{
    noticeText = text;
    KVLayer::showNotice(std::move(text));
}

// ---- Lifecycle ----

void KVStarportListScreen::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
}

void KVStarportListScreen::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}
