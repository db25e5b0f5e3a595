/*
 * Keeps a small craft's combat state and passes flags and action points on to its row while one is
 * set. create runs init, which supplies the empty effect list and totals, and the destructor
 * releases all that the retaining setters hold.
 */
#include "combat/KVCombatCraftSprite.h"

#include <algorithm>

namespace {

constexpr int kMostActionPoints = 5;
constexpr int kRecoveredActionPoints = 2;

}  // namespace

KVCombatCraftSprite* KVCombatCraftSprite::create()
{
    auto* sprite = new KVCombatCraftSprite();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

KVCombatCraftSprite::~KVCombatCraftSprite()
{
    setSkeleton(nullptr);
    setCraftModel(nullptr);
    setCraftEffects(nullptr);
    setCraftEffectList(nullptr);
    setCraftWeapon(nullptr);
    setCombatTalent(nullptr);
}

bool KVCombatCraftSprite::init()
{
    setCraftEffectList(sg::SGArray::createWithCapacity(3));
    setCraftEffects(KVEShipEffectModel::create());
    // No flight order until a turn's orders give one.
    setFlightOrder(-1);
    return true;
}

void KVCombatCraftSprite::setModelFlag(bool flag)
{
    m_modelFlag = flag;
    // Without a row the flag is kept on the sprite alone.
    if (m_craftModel != nullptr) {
        m_craftModel->setStateFlag(flag);
    }
}

bool KVCombatCraftSprite::isLaunchOrdered() const { return m_launchOrdered; }

void KVCombatCraftSprite::setLaunchOrdered(bool ordered)
{
    m_launchOrdered = ordered;
    if (m_craftModel != nullptr) {
        m_craftModel->setLaunchOrdered(ordered ? 1 : 0);
    }
}

bool KVCombatCraftSprite::spendActionPoints(int amount)
{
    if (m_craftModel != nullptr) {
        // The balance may go below zero: 1 point less 2 leaves -1. The result is true in every
        // case, even without a row.
        m_craftModel->setActionPoints(m_craftModel->getActionPoints() - amount);
    }
    return true;
}

void KVCombatCraftSprite::recoverActionPoints()
{
    if (m_craftModel != nullptr) {
        // From 1 point the craft goes to 3; from 4 the sum of 6 is cut to 5.
        m_craftModel->setActionPoints(
            std::min(m_craftModel->getActionPoints() + kRecoveredActionPoints, kMostActionPoints));
    }
}
