#pragma once

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class KV2GameDataModel;
class KVEGameShipModel;
class KVEShipDeckCompartmentModel;
class KVMapShipSprite;

// What a drawn card may change in memory, kept before the card is played
// and put back when its unit of the save is undone: the savepoint rolls the
// rows back, but not the models the screens hold. A resolution keeps the
// parts its cards can touch and restores them all at once.
class KVCardUndo {
public:
    // The parts kept besides the game's turn and the hand's slots, which
    // every card may change.
    struct Parts {
        bool money = false;         // the game's money
        bool ship = false;          // the ship's hull and fuel
        bool crew = false;          // each crew member's health and spirit, found again by id
        bool compartments = false;  // each compartment's damage
    };

    // Keeps the parts of the game, of the ship the figure holds and of the
    // hand's five slots.
    template <class Hand>
    KVCardUndo(KV2GameDataModel* data, KVMapShipSprite* figure, Hand* hand, Parts parts)
    {
        std::array<int, 5> slots{};
        for (int slot = 1; slot <= 5; ++slot) {
            slots[static_cast<std::size_t>(slot - 1)] = hand->slotId(slot);
        }
        m_hand = [hand, slots]() {
            for (int slot = 1; slot <= 5; ++slot) {
                hand->setSlotId(slot, slots[static_cast<std::size_t>(slot - 1)]);
            }
        };
        keep(data, figure, parts);
    }

    // Puts back every kept part.
    void restore() const;

private:
    void keep(KV2GameDataModel* data, KVMapShipSprite* figure, Parts parts);

    KV2GameDataModel* m_data = nullptr;
    int m_turn = 0;
    bool m_keptMoney = false;
    int m_money = 0;
    KVEGameShipModel* m_ship = nullptr;
    int m_hull = 0;
    int m_fuel = 0;
    std::function<void()> m_hand;
    KVMapShipSprite* m_crewFigure = nullptr;
    std::map<int, std::pair<int, int>> m_crew;
    std::vector<std::pair<KVEShipDeckCompartmentModel*, int>> m_compartments;
};
