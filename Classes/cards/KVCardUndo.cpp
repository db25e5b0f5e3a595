/*
 * Copies the turn, money, hull, fuel, crew health and spirit and compartment damage into plain
 * values, and writes them back on request. keep() fills the members and restore() reads them, so
 * keep() has to run before the card changes anything. A group that was not asked for, or whose
 * figure was null, stays empty and restore() passes over it.
 */
#include "cards/KVCardUndo.h"

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "state/KVMapShipSprite.h"

void KVCardUndo::keep(KV2GameDataModel* data, KVMapShipSprite* figure, Parts parts)
{
    m_data = data;
    m_turn = data != nullptr ? data->getTurn() : 0;
    // The money is read either way, but restore() writes it back only under this flag; the turn
    // goes back whenever there is data.
    m_keptMoney = parts.money;
    m_money = data != nullptr ? data->getMoney() : 0;
    if (parts.ship && figure != nullptr && figure->getGameShip() != nullptr) {
        m_ship = figure->getGameShip();
        m_hull = m_ship->getHull();
        m_fuel = m_ship->getFuel();
    }
    sg::SGDictionary* crew = parts.crew && figure != nullptr ? figure->getCrew() : nullptr;
    if (crew != nullptr) {
        m_crewFigure = figure;
        for (sg::SGDictElement* e = crew->firstElement(); e != nullptr; e = e->next()) {
            if (auto* m = dynamic_cast<KVEGameCharacterModel*>(e->getObject())) {
                // Keyed by character id, so restore() looks the member up afresh and skips one no
                // longer in the crew.
                m_crew[m->getGameCharacterId()] = {m->getHealth(), m->getSpirit()};
            }
        }
    }
    sg::SGArray* compartments = parts.compartments && figure != nullptr ? figure->getCompartments() : nullptr;
    for (unsigned i = 0; compartments != nullptr && i < compartments->count(); ++i) {
        if (auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i))) {
            m_compartments.emplace_back(c, c->getComponentDamage());
        }
    }
}

void KVCardUndo::restore() const
{
    if (m_data != nullptr) {
        m_data->setTurn(m_turn);
        if (m_keptMoney) {
            m_data->setMoney(m_money);
        }
    }
    if (m_ship != nullptr) {
        m_ship->setHull(m_hull);
        m_ship->setFuel(m_fuel);
    }
    // Calling an empty std::function throws, hence the test.
    if (m_hand) {
        m_hand();
    }
    if (sg::SGDictionary* crew = m_crewFigure != nullptr ? m_crewFigure->getCrew() : nullptr) {
        for (const auto& [id, values] : m_crew) {
            if (auto* m = dynamic_cast<KVEGameCharacterModel*>(crew->objectForKey(id))) {
                m->setHealth(values.first);
                m->setSpirit(values.second);
            }
        }
    }
    for (const auto& [c, damage] : m_compartments) {
        c->setComponentDamage(damage);
    }
}
