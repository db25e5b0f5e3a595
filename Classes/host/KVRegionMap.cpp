#include "host/KVRegionMap.h"

#include "director/SGDirector.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"

#include <utility>

namespace {

KVRegionMapSceneFactory::Factory& regionMapFactory()
{
    static KVRegionMapSceneFactory::Factory factory;
    return factory;
}

KVStatusGameOver::Factory& gameOverFactory()
{
    static KVStatusGameOver::Factory factory;
    return factory;
}

KVStatusScreens::Maker& statusMaker(KVStatusScreens::Screen screen)
{
    static KVStatusScreens::Maker shipStatus;
    static KVStatusScreens::Maker craftStatus;
    static KVStatusScreens::Maker dryDock;
    switch (screen) {
    case KVStatusScreens::Screen::ShipStatus: return shipStatus;
    case KVStatusScreens::Screen::SmallCraftStatus: return craftStatus;
    case KVStatusScreens::Screen::DryDock: break;
    }
    return dryDock;
}

KVCrewListMaker::Factory& crewListFactory()
{
    static KVCrewListMaker::Factory factory;
    return factory;
}

}  // namespace

sg::SGScene* KVRegionMapSceneFactory::create()
{
    const Factory& factory = regionMapFactory();
    return factory ? factory() : nullptr;
}

void KVRegionMapSceneFactory::setFactory(Factory factory) { regionMapFactory() = std::move(factory); }

sg::SGNode* KVStatusGameOver::create(int gameId)
{
    const Factory& factory = gameOverFactory();
    return factory ? factory(gameId) : nullptr;
}

void KVStatusGameOver::setFactory(Factory factory) { gameOverFactory() = std::move(factory); }

sg::SGNode* KVStatusScreens::create(Screen screen, KVRegionMap* map)
{
    const Maker& maker = statusMaker(screen);
    return maker ? maker(map) : nullptr;
}

void KVStatusScreens::setMaker(Screen screen, Maker maker) { statusMaker(screen) = std::move(maker); }

bool KVStatusScreens::open(Screen screen, KVRegionMap* map, float fade, bool replace)
{
    sg::SGNode* status = create(screen, map);
    if (status == nullptr) {
        return false;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(status);
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    if (replace) {
        director->replaceScene(sg::SGTransitionFade::create(fade, scene));
    } else {
        director->pushScene(sg::SGTransitionFade::create(fade, scene));
    }
    return true;
}

sg::SGNode* KVCrewListMaker::create(KVRegionMap* regionMap)
{
    const Factory& factory = crewListFactory();
    return factory ? factory(regionMap) : nullptr;
}

void KVCrewListMaker::setFactory(Factory factory) { crewListFactory() = std::move(factory); }
