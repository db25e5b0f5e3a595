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

KVBlockPlayerOpener::QueuedMaker& queuedPlayerMaker()
{
    static KVBlockPlayerOpener::QueuedMaker registered;
    return registered;
}

KVBlockPlayerOpener::Maker& testedPlayerMaker()
{
    static KVBlockPlayerOpener::Maker registered;
    return registered;
}

}  // namespace

void KVBlockPlayerOpener::setMaker(Maker m)
{
    blockPlayerMaker() = std::move(m);
    queuedPlayerMaker() = nullptr;
    testedPlayerMaker() = nullptr;
}

void KVBlockPlayerOpener::setQueuedMaker(QueuedMaker m) { queuedPlayerMaker() = std::move(m); }

void KVBlockPlayerOpener::setTestedMaker(Maker m) { testedPlayerMaker() = std::move(m); }

sg::SGNode* KVBlockPlayerOpener::makeTested(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing,
                                            KVEGameContactModel* contact)
{
    if (testedPlayerMaker()) {
        return testedPlayerMaker()(host, blockId, standing, contact, nullptr);
    }
    return make(host, blockId, standing, contact);
}

sg::SGNode* KVBlockPlayerOpener::makeQueued(KVMapGameActivity* host, int blockId, int dueId,
                                            KVECharacterRankModel* standing, KVEGameContactModel* contact)
{
    return queuedPlayerMaker() ? queuedPlayerMaker()(host, blockId, dueId, standing, contact) : nullptr;
}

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
