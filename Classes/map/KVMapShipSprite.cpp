/*
 * Creates and frees the ship record, and does its small sums: limits, action points, cargo tally,
 * step costs and image name. Loaders put rows in through the retaining setters, and the methods
 * here read them, taking a missing row as nothing to do or as 0. Only updateShipLimits writes into
 * a row, the GameShip one.
 */
#include "map/KVMapShipSprite.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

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

// Each setter given null lets go of the row held for it, so a new retained member needs its line
// here.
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
    setCrewJobSkills(nullptr);
    setBonusJobSkills(nullptr);
    setCrew(nullptr);
    setEffects(nullptr);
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
    // Both maxima are set first because the caps below read them back: hull 80 under a maximum of
    // 60 becomes 60, while hull 40 stays 40.
    m_gameShip->setHullMax(m_shipType->getHullPoints());
    m_gameShip->setFuelMax(m_shipSummary->getFuelBonus() + m_shipType->getBaseFuel());
    m_gameShip->setHull(std::min(m_gameShip->getHull(), m_gameShip->getHullMax()));
    m_gameShip->setFuel(std::min(m_gameShip->getFuel(), m_gameShip->getFuelMax()));
}

bool KVMapShipSprite::spendActionPoints(int n)
{
    if (m_actionPointsLeft < n) {
        return false;
    }
    m_actionPointsLeft -= n;
    return true;
}

void KVMapShipSprite::resetActionPoints()
{
    const int reactor = m_shipEffect != nullptr ? m_shipEffect->getReactorBonus() : 0;
    const int engine = m_engine != nullptr ? m_engine->getActionPoints() : 0;
    m_actionPointsLeft = reactor + engine;
}

void KVMapShipSprite::addToTally(int n)
{
    m_cargoTotal += n;
    // Whole minutes since the clock's epoch: 119 seconds are stored as 1.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    m_lastTallyTime = static_cast<double>(seconds / 60);
}

float KVMapShipSprite::estimateDistance(float ax, float ay, float bx, float by)
{
    const int dx = static_cast<int>(ax - bx);
    const int dy = static_cast<int>(ay - by);
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

int KVMapShipSprite::stepCost(int ax, int ay, int bx, int by, int gid)
{
    const float dx = static_cast<float>(ax - bx);
    const float dy = static_cast<float>(ay - by);
    // A diagonal's 1.41 rounds up to 2 and gains 1 below, so onto GID 258 it costs 6.
    int cost = static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy)));
    if (dx * dx == 1.0f && dy * dy == 1.0f) {
        cost += 1;
    }
    if (gid == 258) {
        cost += 3;
    } else if (gid == 259) {
        cost += 2;
    }
    return cost;
}

std::string KVMapShipSprite::imageFileName() const
{
    return "ship_" + std::to_string(m_gameShip != nullptr ? m_gameShip->getShipTypeId() : 0) + ".png";
}
