#include "map/KVMapShipSprite.h"

#include <algorithm>

KVMapShipSprite* KVMapShipSprite::create()
{
    auto* sprite = new KVMapShipSprite();
    if (sprite->init()) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

KVMapShipSprite::~KVMapShipSprite()
{
    setGameShip(nullptr);
    setShipType(nullptr);
    setShipSummary(nullptr);
    setCaptain(nullptr);
    setCompartments(nullptr);
    setSmallCrafts(nullptr);
    setEngine(nullptr);
    setShipEffect(nullptr);
}

bool KVMapShipSprite::init()
{
    if (!sg::SGNode::init()) {
        return false;
    }
    setSmallCrafts(sg::SGArray::create());
    return true;
}

void KVMapShipSprite::updateShipLimits()
{
    if (m_gameShip == nullptr || m_shipType == nullptr || m_shipSummary == nullptr) {
        return;
    }
    m_gameShip->setHullMax(m_shipType->getHullPoints());
    m_gameShip->setFuelMax(m_shipSummary->getFuelBonus() + m_shipType->getBaseFuel());
    m_gameShip->setHull(std::min(m_gameShip->getHull(), m_gameShip->getHullMax()));
    m_gameShip->setFuel(std::min(m_gameShip->getFuel(), m_gameShip->getFuelMax()));
}
