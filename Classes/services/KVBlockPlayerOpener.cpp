#include "services/KVBlockPlayerOpener.h"

#include <utility>

#include "director/SGDirector.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"

namespace {

constexpr float kBlockPlayerFade = 0.18f;

KVBlockPlayerOpener::Maker& blockPlayerMaker()
{
    static KVBlockPlayerOpener::Maker registered;
    return registered;
}

}  // namespace

void KVBlockPlayerOpener::setMaker(Maker m) { blockPlayerMaker() = std::move(m); }

sg::SGNode* KVBlockPlayerOpener::make(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing,
                                      KVEGameContactModel* contact, KVZoneDelegate* zone)
{
    return blockPlayerMaker() ? blockPlayerMaker()(host, blockId, standing, contact, zone) : nullptr;
}

bool KVBlockPlayerOpener::push(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing,
                               KVEGameContactModel* contact, KVZoneDelegate* zone)
{
    sg::SGNode* player = make(host, blockId, standing, contact, zone);
    if (player == nullptr) {
        return false;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(player);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kBlockPlayerFade, scene));
    return true;
}

bool KVBlockPlayerOpener::settleWithBlock(sg::SGNode* player, std::function<void()> writes)
{
    auto* settling = dynamic_cast<KVBlockSettling*>(player);
    if (settling == nullptr) {
        return false;
    }
    settling->settleWithBlock(std::move(writes));
    return true;
}
